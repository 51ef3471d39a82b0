/*
 * Tests the xlsx Workbook by filling cells, styles, column widths and sheets, saving into a
 * temporary directory and reading the file back through xlsxfile::read. Positions count from 0 in
 * the Workbook and from 1 in the read file, so each check adds one. Values and styles are set by
 * separate calls on the same cell, and the setters return false for a position, text, number or
 * width the sheet cannot hold. The last tests point PATH at a directory holding a fake xdg-mime to
 * check DesktopOpener, and swap the process-wide opener through setOpener.
 */
#include "xlsx_file.h"

#include "platform/xlsx/opener.h"
#include "platform/xlsx/workbook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

using pf::xlsx::Workbook;

class XlsxWorkbookTest : public ::testing::Test {
protected:
    // Without a valid temporary directory every save would fail, so the test stops here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Saves the workbook and reads the file back.
    xlsxfile::File saved(const Workbook& book)
    {
        const QString path = dir.filePath(QStringLiteral("книга.xlsx"));
        QString error;
        // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions
        // returning void. A failed save still goes on to read the file, which is then reported
        // invalid.
        EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
        xlsxfile::File file = xlsxfile::read(path);
        EXPECT_TRUE(file.valid);
        return file;
    }

    QTemporaryDir dir;
};

// A cell for the first test: row and column from 0, and text read as a double when number is set.
struct Written {
    int row, column;   // from 0
    QString text;      // a number when `number`
    bool number, textFormat, bold;
};

// Cells written in any order come out sorted, which both the streaming
// writer and spreadsheet applications require, each with its value and style.
TEST_F(XlsxWorkbookTest, CellsComeOutSortedWithTheirValuesAndFormats)
{
    // Covers XML-special characters, leading and trailing spaces, a newline, a surrogate-pair
    // emoji, a number kept as text, a large number and two blanks that carry only style.
    const std::vector<Written> cells = {
        {2, 0, "007", false, true, false},
        {0, 3, "3.5", true, false, false},
        {0, 1, "Иванов И.И.", false, false, true},
        {0, 0, "a & <b> \"c\"", false, false, false},
        {2, 2, "-12", true, true, true},
        {1, 4, "  два пробела  ", false, false, false},
        {1, 0, "строка\nвторая", false, false, false},
        {0, 2, "😀 смайлик", false, false, false},
        {3, 5, QString(), false, false, true},   // formatting only: a blank cell
        {4, 0, "", false, true, true},           // an empty text: a blank cell
        {2, 1, "1e+20", true, false, false},
    };
    Workbook book;
    ASSERT_EQ(book.addSheet("Лист1"), 0);
    for (const Written& w : cells) {
        // A null text writes no value, only formatting, and the cell still appears in the file.
        if (!w.text.isNull())
            EXPECT_TRUE(w.number ? book.setNumber(0, w.row, w.column, w.text.toDouble())
                                 : book.setText(0, w.row, w.column, w.text));
        book.setTextFormat(0, w.row, w.column, w.textFormat);
        book.setBold(0, w.row, w.column, w.bold);
    }
    // A block written bottom to top, right to left.
    for (int row = 199; row >= 10; --row)
        for (int column = 4; column >= 0; --column)
            book.setNumber(0, row, column, row * 10 + column);

    const xlsxfile::File file = saved(book);
    ASSERT_EQ(file.sheets.size(), 1u);
    const xlsxfile::Sheet& sheet = file.sheets[0];
    EXPECT_EQ(sheet.name, "Лист1");
    // The 11 listed cells plus rows 10 to 199 across five columns: 190 × 5 = 950 more.
    ASSERT_EQ(sheet.cells.size(), cells.size() + 190 * 5);
    // Strictly increasing in row, then column, which also proves no position appears twice.
    for (size_t i = 1; i < sheet.cells.size(); ++i) {
        const auto& a = sheet.cells[i - 1];
        const auto& b = sheet.cells[i];
        EXPECT_TRUE(a.row < b.row || (a.row == b.row && a.column < b.column))
            << a.row << ":" << a.column << " before " << b.row << ":" << b.column;
    }
    for (const Written& w : cells) {
        SCOPED_TRACE(w.text.toStdString());
        // The read file counts rows and columns from 1.
        const xlsxfile::Cell* c = sheet.find(w.row + 1, w.column + 1);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->number, w.number);
        if (w.number)
            EXPECT_DOUBLE_EQ(c->value.toDouble(), w.text.toDouble());
        else
            EXPECT_EQ(c->value.toStdString(), w.text.toStdString());
        EXPECT_EQ(file.format(*c).bold, w.bold);
        // Text format reads back as number format "@", and no format as General, which xlsxfile
        // gives as empty.
        EXPECT_EQ(file.format(*c).numFormat, w.textFormat ? "@" : "");
    }
    const xlsxfile::Cell* last = sheet.find(200, 5);
    ASSERT_TRUE(last);
    // Row 199, column 4 holds 199 × 10 + 4 = 1994, found at position 200:5 from 1.
    EXPECT_EQ(last->value, "1994");
}

// A value and the cell's formatting are set apart: writing one keeps the other.
TEST_F(XlsxWorkbookTest, ValueAndFormattingAreSetApart)
{
    Workbook book;
    book.addSheet("Лист1");
    book.setTextFormat(0, 0, 0, true);
    book.setBold(0, 0, 0, true);
    book.setText(0, 0, 0, "первый");
    book.setText(0, 0, 0, "0042");   // overwrites the value, keeps the style
    book.setNumber(0, 0, 1, 5);
    book.setBold(0, 0, 1, true);
    book.setText(0, 0, 1, "текст");   // a number cell turned text
    // Clearing bold after the value changed clears the bold that was set while the cell was a
    // number.
    book.setBold(0, 0, 1, false);
    book.setText(0, 0, 2, "текст");
    book.setNumber(0, 0, 2, 2.25);   // a text cell turned number

    EXPECT_TRUE(book.style(0, 0, 0).textFormat);
    EXPECT_TRUE(book.style(0, 0, 0).bold);
    EXPECT_FALSE(book.style(0, 0, 1).bold);
    EXPECT_FALSE(book.style(0, 5, 5).bold);   // never written

    const xlsxfile::File file = saved(book);
    const xlsxfile::Sheet& sheet = file.sheets.at(0);
    // The two writes to column 0 and the three to column 1 each leave a single cell.
    ASSERT_EQ(sheet.cells.size(), 3u);
    EXPECT_EQ(sheet.cells[0].value, "0042");
    EXPECT_FALSE(sheet.cells[0].number);
    EXPECT_TRUE(file.format(sheet.cells[0]).bold);
    EXPECT_EQ(file.format(sheet.cells[0]).numFormat, "@");
    EXPECT_EQ(sheet.cells[1].value, "текст");
    EXPECT_FALSE(sheet.cells[1].number);
    EXPECT_FALSE(file.format(sheet.cells[1]).bold);
    EXPECT_TRUE(sheet.cells[2].number);
    EXPECT_EQ(sheet.cells[2].value, "2.25");
}

// Positions outside the sheet, over-long texts and non-finite numbers are
// refused and change nothing; the last row, column and length are taken.
TEST_F(XlsxWorkbookTest, RefusesWhatACellCannotHoldAndTakesTheLimits)
{
    struct Case {
        const char* what;
        int sheet, row, column;
        QString text;   // a text value unless `number` is set
        double number;
        bool ok;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // longest holds exactly maxTextLength characters, so one more is refused.
    const QString longest(Workbook::maxTextLength, u'я');
    const std::vector<Case> cases = {
        {"second sheet", 1, 0, 0, "x", 0, false},
        {"negative sheet", -1, 0, 0, "x", 0, false},
        {"negative row", 0, -1, 0, "x", 0, false},
        {"negative column", 0, 0, -1, "x", 0, false},
        {"row past the last", 0, Workbook::maxRows, 0, "x", 0, false},
        {"column past the last", 0, 0, Workbook::maxColumns, "x", 0, false},
        {"text over the length", 0, 1, 1, longest + "я", 0, false},
        {"not a number", 0, 1, 2, {}, nan, false},
        {"infinity", 0, 1, 3, {}, -inf, false},
        {"last row and column", 0, Workbook::maxRows - 1, Workbook::maxColumns - 1, "угол", 0, true},
        {"longest text", 0, 2, 0, longest, 0, true},
    };
    Workbook book;
    book.addSheet("Лист1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null text picks setNumber, so the nan and -inf cases go through the number path.
        const bool number = c.text.isNull();
        EXPECT_EQ(number ? book.setNumber(c.sheet, c.row, c.column, c.number)
                         : book.setText(c.sheet, c.row, c.column, c.text),
                  c.ok);
    }
    // Formatting is refused outside the sheet as well.
    EXPECT_FALSE(book.setBold(0, Workbook::maxRows, 0, true));
    EXPECT_FALSE(book.setTextFormat(1, 0, 0, true));
    // fitColumn refuses a column past the last, and setColumnWidth refuses a width above
    // maxColumnWidth.
    EXPECT_FALSE(book.fitColumn(0, Workbook::maxColumns));
    EXPECT_FALSE(book.setColumnWidth(0, 0, Workbook::maxColumnWidth + 1));

    const xlsxfile::Sheet sheet = saved(book).sheets.at(0);
    // Only the two accepted cases are written, and the longest text at row 2 sorts before the
    // corner in the last row.
    ASSERT_EQ(sheet.cells.size(), 2u);
    EXPECT_EQ(sheet.cells[0].value.size(), Workbook::maxTextLength);
    // maxRows and maxColumns are counts: the last index from 0 is one less, which reads back as
    // maxRows and maxColumns from 1.
    EXPECT_EQ(sheet.cells[1].row, Workbook::maxRows);
    EXPECT_EQ(sheet.cells[1].column, Workbook::maxColumns);
    EXPECT_EQ(sheet.cells[1].value, "угол");
}

// A fitted column takes the width of its widest value at the time of the
// fit; a column never fitted keeps the default width.
TEST_F(XlsxWorkbookTest, FittedColumnFollowsItsWidestValue)
{
    const QString wide = "Заработная плата за месяц";
    Workbook book;
    book.addSheet("Лист1");
    book.setText(0, 0, 0, "ab");
    book.setText(0, 5, 0, wide);
    book.setText(0, 1, 0, "cd");
    // The fit measures the values the column holds now, so the wide text at row 5 decides and the
    // later longer text does not.
    ASSERT_TRUE(book.fitColumn(0, 0));
    const double fitted = book.columnWidth(0, 0);
    book.setText(0, 9, 0, wide + wide);   // after the fit: the width stays
    EXPECT_EQ(book.columnWidth(0, 0), fitted);

    book.setText(0, 0, 1, wide);   // never fitted
    book.setText(0, 0, 2, wide);
    book.setBold(0, 0, 2, true);
    book.fitColumn(0, 2);
    book.setText(0, 0, 3, "Заработная плата\nза месяц");   // widest line counts
    book.fitColumn(0, 3);
    book.fitColumn(0, 4);   // empty
    book.setText(0, 0, 5, QString(5000, u'Ш'));
    book.fitColumn(0, 5);
    book.setNumber(0, 0, 6, 1234567.25);
    book.setNumber(0, 1, 6, 1);
    book.fitColumn(0, 6);

    // columnWidth gives -1 for a column with no width set, including one fitted while empty. A
    // bold copy of the same text fits wider, and a two-line text fits to its longer line.
    EXPECT_GT(fitted, Workbook::defaultColumnWidth * 2);
    EXPECT_EQ(book.columnWidth(0, 1), -1);
    EXPECT_GT(book.columnWidth(0, 2), fitted);
    EXPECT_LT(book.columnWidth(0, 3), fitted);
    EXPECT_EQ(book.columnWidth(0, 4), -1);
    // 5000 characters would need more than the limit, so the fitted width is capped at
    // maxColumnWidth.
    EXPECT_EQ(book.columnWidth(0, 5), Workbook::maxColumnWidth);
    // The number column fits to the wider 1234567.25, not to 1.
    EXPECT_GT(book.columnWidth(0, 6), Workbook::widthForPixels(Workbook::textPixels("1", false)));

    const xlsxfile::Sheet sheet = saved(book).sheets.at(0);
    ASSERT_TRUE(sheet.widths.count(1));
    // The saved width is checked only to within 1 of the computed one.
    EXPECT_NEAR(sheet.widths.at(1), fitted, 1);
    // Column 2 from 1 was never fitted and column 5 from 1 was fitted while empty, so the file
    // sets a width for neither.
    EXPECT_FALSE(sheet.widths.count(2));
    EXPECT_GT(sheet.widths.at(3), sheet.widths.at(1));
    EXPECT_FALSE(sheet.widths.count(5));
    EXPECT_NEAR(sheet.widths.at(6), Workbook::maxColumnWidth, 1);
}

TEST_F(XlsxWorkbookTest, TextWidthCountsCharactersNotCodeUnits)
{
    // Characters beyond the first plane are one character, though two UTF-16 units.
    EXPECT_EQ(Workbook::textPixels("𝐀", false), Workbook::textPixels("A", false));
    EXPECT_EQ(Workbook::textPixels("😀", false), Workbook::textPixels("漢", false));
    EXPECT_GT(Workbook::textPixels("ШШШ", false), Workbook::textPixels("iii", false));
    EXPECT_GT(Workbook::textPixels("Итого", true), Workbook::textPixels("Итого", false));
    // \r\n counts as one line break, and the wider line decides, so "ab\r\nabc" measures as "abc".
    EXPECT_EQ(Workbook::textPixels("ab\r\nabc", false), Workbook::textPixels("abc", false));
}

// Sheets keep their names and order; names a spreadsheet refuses are refused.
TEST_F(XlsxWorkbookTest, SheetsKeepTheirNamesAndCells)
{
    Workbook book;
    EXPECT_EQ(book.addSheet("Лист1"), 0);
    EXPECT_EQ(book.addSheet("Итоги за май"), 1);
    // Refused: empty, Лист1 in another case, 32 characters, the signs / [ ] ? and a name in
    // apostrophes. Each returns -1 and adds no sheet, as the count of 2 confirms.
    for (const QString& refused : {QString(), QString("лист1"), QString(32, u'x'), QString("a/b"), QString("a[1]"),
                                   QString("что?"), QString("'кавычка'")})
        EXPECT_EQ(book.addSheet(refused), -1) << refused.toStdString();
    EXPECT_EQ(book.sheetCount(), 2);
    book.setText(0, 0, 0, "первый");
    book.setText(1, 0, 0, "второй");

    const xlsxfile::File file = saved(book);
    ASSERT_EQ(file.sheets.size(), 2u);
    EXPECT_EQ(file.sheets[0].name, "Лист1");
    EXPECT_EQ(file.sheets[1].name, "Итоги за май");
    ASSERT_EQ(file.sheets[1].cells.size(), 1u);
    EXPECT_EQ(file.sheets[1].cells[0].value, "второй");
}

TEST_F(XlsxWorkbookTest, SaveReplacesAFileAndReportsOneItCannotWrite)
{
    Workbook book;
    book.addSheet("Лист1");
    book.setText(0, 0, 0, "новый");

    const QString path = dir.filePath("старый.xlsx");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a workbook");
    old.close();
    // A file that is not a workbook is overwritten, and the read-back shows only the new cell.
    ASSERT_TRUE(book.save(path));
    const xlsxfile::File file = xlsxfile::read(path);
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(file.sheets.at(0).cells.at(0).value, "новый");

    QString error;
    // A path inside a directory that does not exist fails and fills the error text.
    EXPECT_FALSE(book.save(dir.filePath("нет такой папки/книга.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The desktop's opener asks xdg-mime for the .xlsx type's default application.
class DesktopOpenerTest : public ::testing::Test {
protected:
    // PATH is set to the temporary directory alone, so only the fake xdg-mime can be found;
    // TearDown restores the saved value.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", path); }

    // An xdg-mime that answers the query for the .xlsx type with `answer`.
    void fakeXdgMime(const QString& answer)
    {
        QFile script(dir.filePath("xdg-mime"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script prints its answer only for the exact query for the xlsx MIME type, and printf
        // turns the \n passed in into a newline.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "if [ \"$*\" = \"query default "
                                    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\" ]; then\n"
                                    "  printf '%1'\nfi\n")
                         .arg(answer)
                         .toUtf8());
        script.close();
        // Without the owner-execute bit the shell would refuse to run the script.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    QTemporaryDir dir;
    QByteArray path;
};

TEST_F(DesktopOpenerTest, RegisteredWhenXdgMimeNamesAnApplication)
{
    pf::xlsx::DesktopOpener opener;
    // Before the script exists no xdg-mime is on PATH, and an answer of just a newline also counts
    // as no application.
    EXPECT_FALSE(opener.available()) << "no xdg-mime at all";
    fakeXdgMime("\\n");
    EXPECT_FALSE(opener.available()) << "no default application";
    fakeXdgMime("calc.desktop\\n");
    EXPECT_TRUE(opener.available());
}

TEST(XlsxOpener, NullRestoresTheDesktopsOwn)
{
    struct Fake : pf::xlsx::Opener {
        bool available() override { return true; }
        bool open(const QString&) override { return true; }
    } fake;
    // setOpener replaces the process-wide opener that opener() returns. The fake lives on this
    // test's stack, so nullptr is set before it goes out of scope, which brings back a
    // DesktopOpener.
    pf::xlsx::setOpener(&fake);
    EXPECT_EQ(&pf::xlsx::opener(), &fake);
    pf::xlsx::setOpener(nullptr);
    EXPECT_TRUE(dynamic_cast<pf::xlsx::DesktopOpener*>(&pf::xlsx::opener()));
}

}   // namespace
