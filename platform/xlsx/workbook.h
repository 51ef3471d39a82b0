#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace pf::xlsx {

// The formatting a cell may carry: the text number format "@" and a bold font.
struct Style {
    bool textFormat = false;
    bool bold = false;
};

// A workbook kept in memory and written once as an .xlsx file. Cells may
// arrive in any order; sheets, rows and columns count from 0. A value and its
// formatting are set apart, so writing a value keeps the cell's formatting.
class Workbook {
public:
    static constexpr int maxRows = 1048576;
    static constexpr int maxColumns = 16384;
    static constexpr int maxTextLength = 32767;   // characters a cell holds
    static constexpr double defaultColumnWidth = 8.43;
    static constexpr double maxColumnWidth = 255;

    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Adds a sheet and returns its index; -1 for a name a workbook refuses
    // (empty, over 31 characters, one of []:*?/\, edge apostrophes, or taken).
    int addSheet(const QString& name);
    int sheetCount() const { return int(sheets_.size()); }
    QString sheetName(int sheet) const;

    // The setters return false, and change nothing, for a position outside
    // the sheet, a text longer than a cell holds or a number that is not finite.
    bool setText(int sheet, int row, int column, const QString& text);
    bool setNumber(int sheet, int row, int column, double value);
    bool setTextFormat(int sheet, int row, int column, bool on);
    bool setBold(int sheet, int row, int column, bool on);
    // The formatting of a cell; a cell never written has none.
    Style style(int sheet, int row, int column) const;

    // Sizes the column to the widest value written into it so far.
    bool fitColumn(int sheet, int column);
    bool setColumnWidth(int sheet, int column, double width);
    // The width in characters of the default font; -1 for the default width.
    double columnWidth(int sheet, int column) const;

    // Writes the .xlsx file; an existing file is replaced. On failure returns
    // false with the reason in `error`.
    bool save(const QString& path, QString* error = nullptr) const;

    // The width a text takes, in pixels of the default font (Calibri 11).
    static double textPixels(const QString& text, bool bold);
    // The column width, in characters, that shows a text of that many pixels.
    static double widthForPixels(double pixels);

private:
    enum Kind : std::uint8_t { Blank, Text, Number };
    enum StyleBits : std::uint8_t { TextFormatBit = 1, BoldBit = 2 };

    // 16 bytes a cell; texts live in the sheet's UTF-8 arena, 0-terminated.
    struct Cell {
        std::uint16_t column;
        Kind kind;
        std::uint8_t style;
        float pixels;   // width of the value in the regular font
        union {
            double number;
            std::uint64_t offset;
        };
    };
    static_assert(sizeof(Cell) == 16);
    struct Column {
        float widest = 0;   // pixels of the widest value, bold counted
        float width = -1;   // characters; -1 for the default
    };
    struct Sheet {
        QString name;
        std::vector<std::vector<Cell>> rows;
        std::vector<Column> columns;
        std::string texts;
    };

    bool inside(int sheet, int row, int column) const;
    Cell& cellAt(int sheet, int row, int column);
    const Cell* findCell(int sheet, int row, int column) const;
    void measured(Sheet& sheet, const Cell& cell);

    std::vector<Sheet> sheets_;
};

}   // namespace pf::xlsx
