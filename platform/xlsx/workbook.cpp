/*
 * Holds workbook cells in memory as sorted per-row vectors of 16-byte cells; texts sit in each
 * sheet's UTF-8 arena. Every setter first checks the position with inside and then reaches the
 * cell through cellAt. Value and bold setters also pass the cell to measured, which keeps each
 * column's widest width in pixels. fitColumn turns that width into a column width. save writes
 * everything through libxlsxwriter in row order.
 */
#include "workbook.h"

#include <QFile>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace pf::xlsx {

namespace {

// Bold text is counted 10% wider, both in measured and in textPixels.
constexpr double boldFactor = 1.1;

// Advance of one character in pixels of Calibri 11 at 96 dpi, close enough
// to size a column the way a spreadsheet's own autofit does.
constexpr std::array<std::uint8_t, 128> asciiPixels = [] {
    std::array<std::uint8_t, 128> pixels{};
    // Any ASCII character not listed below, digits included, is 7 pixels.
    pixels.fill(7);
    for (char c = 'A'; c <= 'Z'; ++c)
        pixels[c] = 8;
    for (char c : std::string_view(" \tijlI'|!.,:;"))
        pixels[c] = 3;
    for (char c : std::string_view("ftr()[]{}-\"/\\"))
        pixels[c] = 4;
    for (char c : std::string_view("MW@%"))
        pixels[c] = 12;
    for (char c : std::string_view("mw"))
        pixels[c] = 10;
    return pixels;
}();

// The same for the Russian letters А..я (U+0410..U+044F).
constexpr std::array<std::uint8_t, 64> cyrillicPixels = [] {
    std::array<std::uint8_t, 64> pixels{};
    // Entries 0-31 are the capitals А..Я (8 pixels). Entries 32-63 are the small letters а..я (7
    // pixels), the same order shifted by 32.
    for (int i = 0; i < 32; ++i) {
        pixels[i] = 8;
        pixels[i + 32] = 7;
    }
    for (char16_t c : std::u16string_view(u"ЖШЩЮЫМФ")) {
        // Example: Ж (U+0416) is entry 6 and gets 12. ж (U+0436) is entry 38 and gets 10.
        pixels[c - u'А'] = 12;
        pixels[c - u'А' + 32] = 10;
    }
    return pixels;
}();

int charPixels(char32_t c)
{
    if (c < 0x80)
        return asciiPixels[c];
    if (c >= 0x410 && c < 0x450)
        return cyrillicPixels[c - 0x410];
    // East Asian wide characters and pictographs take two columns.
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x1F300 && c <= 0x1FAFF) ||
        (c >= 0x20000 && c <= 0x3FFFD))
        return 14;
    // Every other character, Ё (U+0401) included, counts as a capital (8) or a small letter (7).
    return QChar::isUpper(c) ? 8 : 7;
}

// The pixels of a number as the General format shows it: up to eleven
// significant digits; the shortest exact form is close enough for a width.
double numberPixels(double value)
{
    char buffer[32];
    // Example: 1234.5 prints as "1234.5": five digits at 7, plus 3 for the point, gives 38 pixels.
    // A minus adds 4.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    int pixels = 0;
    for (const char* c = buffer; c != end; ++c)
        pixels += asciiPixels[static_cast<unsigned char>(*c)];
    return pixels;
}

bool validSheetName(const QString& name)
{
    // Apostrophes are refused only at the ends. Inside a name they are allowed.
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (QChar c : name)
        if (QStringView(u"[]:*?/\\").contains(c))
            return false;
    return true;
}

}   // namespace

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

int Workbook::addSheet(const QString& name)
{
    if (!validSheetName(name))
        return -1;
    for (const Sheet& s : sheets_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return -1;
    // Duplicates were refused above case-insensitively, because "Data" and "DATA" would clash in
    // one workbook.
    sheets_.push_back(Sheet{name, {}, {}, {}});
    return int(sheets_.size()) - 1;
}

QString Workbook::sheetName(int sheet) const
{
    return sheet >= 0 && sheet < sheetCount() ? sheets_[sheet].name : QString();
}

bool Workbook::inside(int sheet, int row, int column) const
{
    return sheet >= 0 && sheet < sheetCount() && row >= 0 && row < maxRows && column >= 0 && column < maxColumns;
}

Workbook::Cell& Workbook::cellAt(int sheet, int row, int column)
{
    // The caller has already checked the position with inside(). The row vector grows up to the
    // needed row, so rows between stay empty.
    Sheet& s = sheets_[sheet];
    if (size_t(row) >= s.rows.size())
        s.rows.resize(size_t(row) + 1);
    std::vector<Cell>& cells = s.rows[row];
    const auto col = std::uint16_t(column);
    // Rows are mostly written left to right: appending is the common case.
    if (cells.empty() || cells.back().column < col) {
        cells.push_back(Cell{col, Blank, 0, 0, {0}});
        return cells.back();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const Cell& c, std::uint16_t value) { return c.column < value; });
    // A missing cell is inserted at its sorted place as a blank with no style.
    if (it == cells.end() || it->column != col)
        it = cells.insert(it, Cell{col, Blank, 0, 0, {0}});
    return *it;
}

const Workbook::Cell* Workbook::findCell(int sheet, int row, int column) const
{
    if (!inside(sheet, row, column))
        return nullptr;
    const Sheet& s = sheets_[sheet];
    // Unlike cellAt, this only reads: no row or cell is created for a lookup.
    if (size_t(row) >= s.rows.size())
        return nullptr;
    const std::vector<Cell>& cells = s.rows[row];
    const auto col = std::uint16_t(column);
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const Cell& c, std::uint16_t value) { return c.column < value; });
    return it != cells.end() && it->column == col ? &*it : nullptr;
}

void Workbook::measured(Sheet& sheet, const Cell& cell)
{
    // A blank that is only styled has no width to count.
    if (cell.kind == Blank)
        return;
    if (cell.column >= sheet.columns.size())
        sheet.columns.resize(size_t(cell.column) + 1);
    const float pixels = cell.style & BoldBit ? float(cell.pixels * boldFactor) : cell.pixels;
    Column& c = sheet.columns[cell.column];
    // widest only grows. Overwriting a value with a shorter one leaves the column as wide as
    // before.
    c.widest = std::max(c.widest, pixels);
}

bool Workbook::setText(int sheet, int row, int column, const QString& text)
{
    // The length is counted in UTF-16 units, the same count QString::size gives.
    if (!inside(sheet, row, column) || text.size() > maxTextLength)
        return false;
    Sheet& s = sheets_[sheet];
    Cell& cell = cellAt(sheet, row, column);
    // An overwritten text stays in the arena: overwrites are rare.
    cell.kind = Text;
    // An offset is stored, not a pointer, because the arena may reallocate when it grows.
    cell.offset = s.texts.size();
    // Encoded straight into the arena: at most three bytes a UTF-16 unit.
    s.texts.resize(cell.offset + size_t(text.size()) * 3 + 1);
    QStringEncoder utf8(QStringEncoder::Utf8);
    char* end = utf8.appendToBuffer(s.texts.data() + cell.offset, text);
    *end = '\0';
    s.texts.resize(size_t(end - s.texts.data()) + 1);
    cell.pixels = float(textPixels(text, false));
    measured(s, cell);
    return true;
}

bool Workbook::setNumber(int sheet, int row, int column, double value)
{
    if (!inside(sheet, row, column) || !std::isfinite(value))
        return false;
    Cell& cell = cellAt(sheet, row, column);
    cell.kind = Number;
    // -0.0 == 0 is true, so a negative zero is stored as +0.0.
    cell.number = value == 0 ? 0.0 : value;   // no negative zero
    cell.pixels = float(numberPixels(value));
    measured(sheets_[sheet], cell);
    return true;
}

bool Workbook::setTextFormat(int sheet, int row, int column, bool on)
{
    if (!inside(sheet, row, column))
        return false;
    Cell& cell = cellAt(sheet, row, column);
    cell.style = on ? cell.style | TextFormatBit : cell.style & ~TextFormatBit;
    return true;
}

bool Workbook::setBold(int sheet, int row, int column, bool on)
{
    if (!inside(sheet, row, column))
        return false;
    Cell& cell = cellAt(sheet, row, column);
    cell.style = on ? cell.style | BoldBit : cell.style & ~BoldBit;
    // Width is measured again because bold makes the same value wider.
    measured(sheets_[sheet], cell);
    return true;
}

Style Workbook::style(int sheet, int row, int column) const
{
    const Cell* cell = findCell(sheet, row, column);
    if (!cell)
        return {};
    return {bool(cell->style & TextFormatBit), bool(cell->style & BoldBit)};
}

bool Workbook::fitColumn(int sheet, int column)
{
    // Row 0 is used only so inside() can check the sheet and column.
    if (!inside(sheet, 0, column))
        return false;
    Sheet& s = sheets_[sheet];
    if (size_t(column) >= s.columns.size())
        s.columns.resize(size_t(column) + 1);
    Column& c = s.columns[column];
    // An empty column goes back to the default width, as a spreadsheet's autofit does.
    c.width = c.widest > 0 ? float(widthForPixels(c.widest)) : -1;
    return true;
}

bool Workbook::setColumnWidth(int sheet, int column, double width)
{
    // The comparison is written negated so NaN, for which every comparison is false, is refused
    // too.
    if (!inside(sheet, 0, column) || !(width >= 0 && width <= maxColumnWidth))
        return false;
    Sheet& s = sheets_[sheet];
    if (size_t(column) >= s.columns.size())
        s.columns.resize(size_t(column) + 1);
    s.columns[column].width = float(width);
    return true;
}

double Workbook::columnWidth(int sheet, int column) const
{
    // -1 also covers a column that was never sized or measured.
    if (!inside(sheet, 0, column) || size_t(column) >= sheets_[sheet].columns.size())
        return -1;
    return sheets_[sheet].columns[column].width;
}

double Workbook::textPixels(const QString& text, bool bold)
{
    int widest = 0;
    int line = 0;
    for (auto it = text.cbegin(), end = text.cend(); it != end; ++it) {
        char32_t c = it->unicode();
        if (it->isHighSurrogate() && it + 1 != end && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        // Each line is measured on its own and the widest counts. Example: "ab\nMMM" gives max(14,
        // 36) = 36, or 39.6 in bold.
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if (c != '\r') {
            line += charPixels(c);
        }
    }
    widest = std::max(widest, line);
    return bold ? widest * boldFactor : widest;
}

double Workbook::widthForPixels(double pixels)
{
    // Seven pixels a character of the default font, and a margin either side.
    const double width = std::ceil((pixels + 10) / 7 * 100) / 100;
    return std::min(width, maxColumnWidth);
}

bool Workbook::save(const QString& path, QString* error) const
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Cells go out sorted by row and column, so the library may stream them.
    lxw_workbook_options options{};
    // In constant-memory mode the library writes rows as they come and needs them in ascending
    // order. The rows loop and the sorted cells of each row give that order.
    options.constant_memory = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(fileName.constData(), &options);
    if (!book)
        return fail(QStringLiteral("cannot start the workbook"));

    // Indexed by a cell's style bits: 0 has no format (nullptr), 1 is text "@", 2 is bold, 3 is
    // both.
    lxw_format* formats[4] = {nullptr, workbook_add_format(book), workbook_add_format(book), workbook_add_format(book)};
    format_set_num_format_index(formats[TextFormatBit], 49);   // the built-in "@"
    format_set_bold(formats[BoldBit]);
    format_set_num_format_index(formats[TextFormatBit | BoldBit], 49);
    format_set_bold(formats[TextFormatBit | BoldBit]);

    lxw_error failure = LXW_NO_ERROR;
    // Only the first error is kept. Later calls still run, but their results do not replace it.
    auto check = [&failure](lxw_error e) {
        if (failure == LXW_NO_ERROR)
            failure = e;
    };
    for (const Sheet& s : sheets_) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, s.name.toUtf8().constData());
        if (!sheet) {
            check(LXW_ERROR_SHEETNAME_ALREADY_USED);
            // After a failed sheet the loop stops, but the book is still closed below so the
            // library frees it.
            break;
        }
        for (size_t c = 0; c < s.columns.size(); ++c)
            if (s.columns[c].width >= 0)
                check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), s.columns[c].width, nullptr));
        for (size_t r = 0; r < s.rows.size(); ++r) {
            for (const Cell& cell : s.rows[r]) {
                lxw_format* format = formats[cell.style];
                switch (cell.kind) {
                case Text:
                    check(
                        worksheet_write_string(sheet, lxw_row_t(r), cell.column, s.texts.data() + cell.offset, format));
                    break;
                case Number:
                    check(worksheet_write_number(sheet, lxw_row_t(r), cell.column, cell.number, format));
                    break;
                case Blank:
                    // A blank with style 0 maps to nullptr and is not written. A styled blank
                    // keeps its format.
                    if (format)
                        check(worksheet_write_blank(sheet, lxw_row_t(r), cell.column, format));
                    break;
                }
            }
        }
    }
    // The file is only put together on close, so close failures are reported like write failures.
    check(workbook_close(book));
    if (failure != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(failure)));
    return true;
}

}   // namespace pf::xlsx
