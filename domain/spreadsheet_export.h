#pragma once

#include "platform/db/group_breaks.h"

#include <QString>

#include <functional>
#include <memory>

namespace pf::xlsx {
class Workbook;
}

// Copies a table into a new workbook and opens it in the user's spreadsheet
// application. Sheets, columns and rows count from 1, column before row.
// Every operation returns 1, or -1 after it has shown its error message.
class ExcelLink {
public:
    ExcelLink();
    ~ExcelLink();   // a workbook never made visible is dropped
    ExcelLink(const ExcelLink&) = delete;
    ExcelLink& operator=(const ExcelLink&) = delete;

    // Starts a new workbook of one sheet in place of any earlier one. Fails,
    // leaving the link without a workbook, when no application opens .xlsx
    // files on this desktop, and for a non-empty file name: existing
    // workbooks are not read.
    int OpenWorkbook(const QString& fileName);
    // true saves the workbook under a new name in the export folder, opens it
    // in the spreadsheet application and ends the link's workbook; a file
    // that cannot be saved or opened is reported. false, or a link without a
    // workbook, does nothing. Always 1.
    int SetVisible(bool visible);
    // Writes a non-empty text; an empty one writes nothing. asText gives the
    // cell the text format "@", so the text stays as typed; otherwise a
    // number's text becomes a number, unless the cell already has the text
    // format. autofit sizes the column to its widest value; bold is set or
    // cleared on every write.
    int WriteCell(int sheet, int column, int row, const QString& text, bool asText, bool autofit, bool bold);
    // Writes a value as typed into a cell: number texts become numbers
    // unless the cell has the text format; formats and width stay as they are.
    int WriteCellValue(int sheet, int column, int row, const QString& text);

    // Opened and not yet made visible.
    bool hasWorkbook() const { return bool(book_); }

private:
    bool writable(int sheet, int column, int row);
    bool writeValue(int sheet, int column, int row, const QString& text);

    std::unique_ptr<pf::xlsx::Workbook> book_;
};

// The same four operations on one link held for the whole run.
int OpenWorkbook(const QString& fileName);
int SetVisible(bool visible);
int WriteCell(int sheet, int column, int row, const QString& text, bool asText, bool autofit, bool bold);
int WriteCellValue(int sheet, int column, int row, const QString& text);

namespace spreadsheet {

// Where exports are saved: "Табель" in the user's documents folder unless
// set; made when missing. An empty folder restores the default.
QString exportFolder();
void setExportFolder(const QString& folder);

// A number as a spreadsheet reads typed input: digits with a sign, a point
// and an exponent, spaces around; no group separators or commas. false for
// any other text.
bool parseNumber(const QString& text, double* value);

// Where an export shows how far it has come: the export button's caption.
using Caption = std::function<void(const QString& text)>;

// A table copied into a new workbook on the module-wide link, one sheet row
// per record.
struct TableExport {
    int records = 0;    // line is called for records 0 .. records - 1
    int firstRow = 2;   // the sheet row of the first record
    // The full form: the spreadsheet application stays hidden while it is
    // filled, and the window repaints after every record.
    bool hiddenWhileFilled = false;
    Caption caption;                                 // none: the export shows no progress
    std::function<void()> head;                      // the title and header rows
    std::function<void(int record, int row)> line;   // a record into its sheet row
};

// Starts a new workbook, writes the head and then every record, with the
// caption "Excel (n из N)" after n records (n = 0 before the first, N the
// records), and shows the workbook. false, with nothing written and the
// caption as it was, when no workbook can be started.
bool exportTable(const TableExport& table);

// A table in groups as a grouping grid holds them, copied into a new
// workbook: the title in row 1 and the header in row 2; from row 3 each
// group's heading (trimmed, bold, in column 1), its records and its subtotal
// row, then the grand-total row one below the last subtotal. A table without
// groups gives one empty heading and one subtotal, of no group (-1). Always
// the full form; its caption counts the sheet rows written from row 3,
// headings and subtotals too, out of "...".
struct GroupedExport {
    QVector<pf::RowGroup> groups;   // their records, first to last
    QString title;
    Caption caption;
    std::function<void()> header;   // row 2
    std::function<QString(int group)> heading;
    std::function<void(int record, int row)> line;
    std::function<void(int group, int row)> subtotal;
    std::function<void(int row)> grandTotal;
};
bool exportGroups(const GroupedExport& table);

}   // namespace spreadsheet
