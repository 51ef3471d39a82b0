#pragma once

#include <QString>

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

}   // namespace spreadsheet
