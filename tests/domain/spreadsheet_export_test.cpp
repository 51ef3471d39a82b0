/*
 * Tests ExcelLink, the module-wide workbook functions and the table and grouped export helpers. A
 * test opens a workbook and writes cells, then calls SetVisible(true). That saves a new xlsx file
 * in the export folder and hands its path to a recording opener. The test then reads the file back
 * to check values, number formats, bold and column widths. The fixture points the export folder at
 * a temporary subfolder and installs the opener before each test, then restores both afterwards.
 * messages expectations check each error dialog's text, caption and icon.
 */
#include "kit/kit.h"
#include "platform/memory_data_set.h"
#include "platform/xlsx_file.h"

#include "platform/ui/grouping_grid.h"
#include "platform/xlsx/opener.h"
#include "domain/spreadsheet_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Caption of every write failure except a sheet number the workbook lacks, which uses sheetError.
const QString excelError = QStringLiteral("Ошибка Microsoft Excel");
const QString sheetError = QStringLiteral("Ошибочный номер листа Microsoft Excel");

// A desktop whose spreadsheet application the test decides on.
class RecordingOpener : public pf::xlsx::Opener {
public:
    // False makes the export see no spreadsheet application, so OpenWorkbook fails with a message.
    bool registered = true;
    bool opens = true;
    // Paths in call order; tests compare its size before and after a call to see whether a file
    // was handed over.
    std::vector<QString> opened;

    bool available() override { return registered; }
    bool open(const QString& path) override
    {
        opened.push_back(path);
        return opens;
    }
};

class SpreadsheetExportTest : public kit::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Two folder levels that do not exist yet, so each export has to create them.
        folder = dir.filePath(QStringLiteral("Табель/выгрузки"));
        spreadsheet::setExportFolder(folder);
        // The opener is process-wide, so TearDown must clear it before this member is destroyed.
        // Otherwise later tests would reach a dangling pointer.
        pf::xlsx::setOpener(&opener);
    }
    void TearDown() override
    {
        pf::xlsx::setOpener(nullptr);
        // An empty folder restores the default, as the last test in this file checks.
        spreadsheet::setExportFolder({});
        UiTest::TearDown();
    }

    // Makes the link's workbook visible and reads the file the opener got.
    xlsxfile::Sheet exported(ExcelLink& link)
    {
        // Counting first means only a file handed over by this SetVisible call is read, not one
        // from an earlier export.
        const size_t before = opener.opened.size();
        EXPECT_EQ(link.SetVisible(true), 1);
        // An empty Sheet makes the caller's later ASSERTs fail instead of reading a stale path.
        if (opener.opened.size() != before + 1) {
            ADD_FAILURE() << "the opener got no file";
            return {};
        }
        const xlsxfile::File file = xlsxfile::read(opener.opened.back());
        EXPECT_TRUE(file.valid);
        if (file.sheets.size() != 1) {
            ADD_FAILURE() << file.sheets.size() << " sheets";
            return {};
        }
        // Kept for format(), since cells refer to these formats by style index.
        formats = file.formats;
        return file.sheets[0];
    }
    xlsxfile::Format format(const xlsxfile::Cell* cell) const
    {
        // A null cell or a style index past the list gives a default Format with no bold and an
        // empty numFormat, so such a cell reads as plain.
        return cell && cell->style < int(formats.size()) ? formats[cell->style] : xlsxfile::Format{};
    }
    // Lists only files, not subfolders, directly in the export folder.
    QStringList files() const { return QDir(folder).entryList(QDir::Files); }

    QTemporaryDir dir;
    QString folder;
    RecordingOpener opener;
    std::vector<xlsxfile::Format> formats;
};

TEST_F(SpreadsheetExportTest, WithoutASpreadsheetApplicationOpenFailsWithOneMessage)
{
    opener.registered = false;
    ExcelLink link;
    messages.expect("Невозможно открыть Microsoft Excel.", "Ошибка", pf::MsgIcon::Error);
    // The workbook is refused before any cell is written, and the dialog is shown once, not once
    // per later call.
    EXPECT_EQ(link.OpenWorkbook(""), -1);
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(link.hasWorkbook());

    messages.expect("Невозможно открыть Microsoft Excel.", "Ошибка", pf::MsgIcon::Error);
    // The module-wide functions behave the same; SetVisible still returns 1 and hands nothing to
    // the opener.
    EXPECT_EQ(OpenWorkbook(""), -1);
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(SetVisible(true), 1);
    EXPECT_TRUE(opener.opened.empty());
}

// Existing workbooks are not read: a named file is an error, and a failed
// open leaves no workbook behind, not even an earlier one.
TEST_F(SpreadsheetExportTest, NamedWorkbookIsNotOpened)
{
    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    messages.expect("Ошибка открытия файла Microsoft Excel.", "Ошибка", pf::MsgIcon::Error);
    // The earlier empty workbook is dropped too, so the following write reports the first sheet's
    // position under the general caption.
    EXPECT_EQ(link.OpenWorkbook(dir.filePath("книга.xlsx")), -1);
    EXPECT_FALSE(link.hasWorkbook());
    messages.expect("Ошибка при записи: лист 1, столбец 1, строка 1", excelError, pf::MsgIcon::Error);
    EXPECT_EQ(link.WriteCell(1, 1, 1, "x", false, false, false), -1);
}

// Values land where column and row say, as a spreadsheet takes typed input:
// the text format keeps the text as typed, other cells turn number texts
// (with a point) into numbers.
TEST_F(SpreadsheetExportTest, ValuesAreTakenAsASpreadsheetTakesTypedInput)
{
    // AsText is WriteCell with the text flag set, Plain is WriteCell without it, and Value is
    // WriteCellValue.
    enum Call { AsText, Plain, Value };
    struct Case {
        Call call;
        QString text;
        bool number;
        QString stored;   // text, or the number as the file writes it
    };
    // Parsing rules these cases pin down. A comma is never a decimal separator. Exponents are
    // accepted ("1e3" becomes 1000), but an overflowing one ("1e999") stays text. Hex, "inf",
    // trailing letters and two points stay text. A leading plus or point and surrounding spaces
    // are accepted.
    const std::vector<Case> cases = {
        {AsText, "007", false, "007"},      {AsText, "3.5", false, "3.5"},    {Plain, "007", true, "7"},
        {Plain, "Цех 1", false, "Цех 1"},   {Value, "007", true, "7"},        {Value, "3.5", true, "3.5"},
        {Value, "-12", true, "-12"},        {Value, "1e3", true, "1000"},     {Value, "3,5", false, "3,5"},
        {Value, "1,000", false, "1,000"},   {Value, "12a", false, "12a"},     {Value, "inf", false, "inf"},
        {Value, "Иванов", false, "Иванов"}, {Value, "+5", true, "5"},         {Value, ".5", true, "0.5"},
        {Value, " 12 ", true, "12"},        {Value, "1.2.3", false, "1.2.3"}, {Value, "1e999", false, "1e999"},
        {Value, "0x1A", false, "0x1A"},
    };
    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Each case gets its own row in column 3, starting at row 2, so the read-back can find it
        // by position.
        const int row = int(i) + 2;
        EXPECT_EQ(c.call == Value ? link.WriteCellValue(1, 3, row, c.text)
                                  : link.WriteCell(1, 3, row, c.text, c.call == AsText, false, false),
                  1);
    }
    const xlsxfile::Sheet sheet = exported(link);
    // Exactly one cell per case: no write creates extra cells.
    ASSERT_EQ(sheet.cells.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text.toStdString());
        const xlsxfile::Cell* cell = sheet.find(int(i) + 2, 3);
        ASSERT_TRUE(cell) << "not in C" << i + 2;
        EXPECT_EQ(cell->number, c.number);
        EXPECT_EQ(cell->value.toStdString(), c.stored.toStdString());
        // Only the text flag sets the "@" number format; WriteCellValue and plain WriteCell leave
        // it empty.
        EXPECT_EQ(format(cell).numFormat, c.call == AsText ? "@" : "");
        EXPECT_FALSE(format(cell).bold);
    }
}

// Bold is set or cleared on every WriteCell; WriteCellValue keeps the
// cell's font and format, so a text-format cell keeps a number text as text.
TEST_F(SpreadsheetExportTest, BoldFollowsEveryWriteCellAndWriteCellValueKeepsFormatting)
{
    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    link.WriteCell(1, 1, 1, "Итого", false, false, true);
    // Rewriting the same cell with bold false clears the bold set by the previous call.
    link.WriteCell(1, 1, 1, "Итого", false, false, false);   // cleared
    link.WriteCell(1, 2, 1, "Табельный №", false, false, true);
    link.WriteCell(1, 3, 1, "0012", true, false, true);
    link.WriteCellValue(1, 3, 1, "0042");
    link.WriteCell(1, 4, 1, "Сумма", false, false, true);
    // The number text becomes a number here because column 4 has no text format, while the bold
    // from WriteCell stays.
    link.WriteCellValue(1, 4, 1, "15");

    const xlsxfile::Sheet sheet = exported(link);
    struct Expected {
        int column;
        QString value;
        bool number, bold;
        QString numFormat;
    };
    // Expected cells: column 1 lost its bold, column 3 kept "@" so "0042" stays text with its
    // zeros, and column 4 holds the number 15 still bold.
    for (const Expected& e : std::vector<Expected>{{1, "Итого", false, false, ""},
                                                   {2, "Табельный №", false, true, ""},
                                                   {3, "0042", false, true, "@"},
                                                   {4, "15", true, true, ""}}) {
        SCOPED_TRACE(e.column);
        const xlsxfile::Cell* cell = sheet.find(1, e.column);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->value, e.value);
        EXPECT_EQ(cell->number, e.number);
        EXPECT_EQ(format(cell).bold, e.bold);
        EXPECT_EQ(format(cell).numFormat, e.numFormat);
    }
}

// An empty text writes nothing: no value, no format, no font, no width, no
// message even where a text could not be written.
TEST_F(SpreadsheetExportTest, EmptyTextWritesNothing)
{
    ExcelLink idle;
    // A link with no workbook still returns 1 for empty text, whereas a non-empty write there
    // gives -1 with a message.
    EXPECT_EQ(idle.WriteCell(1, 1, 1, "", true, true, true), 1);
    EXPECT_EQ(idle.WriteCellValue(1, 1, 1, ""), 1);

    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    EXPECT_EQ(link.WriteCell(1, 1, 1, "", true, true, true), 1);
    EXPECT_EQ(link.WriteCellValue(1, 2, 1, ""), 1);
    // Neither a sheet the workbook lacks nor a position outside the sheet matters when the text is
    // empty.
    EXPECT_EQ(link.WriteCell(2, 1, 1, "", false, false, false), 1);
    EXPECT_EQ(link.WriteCell(1, 0, 0, "", false, false, false), 1);
    link.WriteCell(1, 1, 2, "остается", false, false, true);
    // The earlier cell keeps its value and bold, gains no text format, and its column gets no
    // autofit width.
    EXPECT_EQ(link.WriteCell(1, 1, 2, "", true, true, false), 1);

    const xlsxfile::Sheet sheet = exported(link);
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.cells[0].value, "остается");
    EXPECT_EQ(sheet.cells[0].row, 2);
    EXPECT_TRUE(format(&sheet.cells[0]).bold);
    EXPECT_EQ(format(&sheet.cells[0]).numFormat, "");
    EXPECT_TRUE(sheet.widths.empty());
}

// Autofit sizes the column to its widest value so far, WriteCellValue's
// values included; columns never fitted keep the default width.
TEST_F(SpreadsheetExportTest, AutofitWidensTheColumnToItsWidestValue)
{
    const QString wide = "Наименование изделия длинное";
    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    link.WriteCell(1, 1, 1, wide, false, true, false);
    link.WriteCell(1, 2, 1, wide, false, false, false);   // never fitted
    // Written at row 5 before column 3's fit, so the fit counts this doubled text although
    // WriteCellValue never fits.
    link.WriteCellValue(1, 3, 5, wide + wide);
    link.WriteCell(1, 3, 1, "Код", true, true, false);
    // Fitted on the short text only, so column 4 ends narrower than 8.43.
    link.WriteCell(1, 4, 1, "Код", true, true, false);
    link.WriteCellValue(1, 4, 2, wide);   // after the fit: no effect

    const xlsxfile::Sheet sheet = exported(link);
    ASSERT_TRUE(sheet.widths.count(1));
    EXPECT_GT(sheet.widths.at(1), 2 * 8.43);
    EXPECT_FALSE(sheet.widths.count(2));
    ASSERT_TRUE(sheet.widths.count(3));
    // The doubled text makes column 3 more than 1.8 times column 1.
    EXPECT_GT(sheet.widths.at(3), 1.8 * sheet.widths.at(1));
    ASSERT_TRUE(sheet.widths.count(4));
    EXPECT_LT(sheet.widths.at(4), 8.43);
}

// A sheet the workbook lacks names the position under its own caption; the
// workbook stays usable.
TEST_F(SpreadsheetExportTest, WrongSheetNumberShowsThePosition)
{
    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    // The workbook has one sheet, so 2, 0 and -1 all fail; each of the six calls shows its own
    // message, counted below.
    for (int sheet : {2, 0, -1}) {
        const QString position = QStringLiteral("Ошибка при записи: лист %1, столбец 3, строка 4").arg(sheet);
        messages.expect(position, sheetError, pf::MsgIcon::Error);
        EXPECT_EQ(link.WriteCell(sheet, 3, 4, "x", true, true, true), -1);
        messages.expect(position, sheetError, pf::MsgIcon::Error);
        EXPECT_EQ(link.WriteCellValue(sheet, 3, 4, "7"), -1);
    }
    EXPECT_EQ(messages.shown().size(), 6u);
    // The failed calls left nothing behind: the one cell and an empty widths map show none of them
    // wrote a value or applied autofit.
    EXPECT_EQ(link.WriteCell(1, 3, 4, "на месте", false, false, false), 1);

    const xlsxfile::Sheet sheet = exported(link);
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.cells[0].row, 4);
    EXPECT_EQ(sheet.cells[0].column, 3);
    EXPECT_TRUE(sheet.widths.empty());
}

// Any other failure names the position under "Ошибка Microsoft Excel":
// positions outside a sheet, a text longer than a cell holds, no workbook.
TEST_F(SpreadsheetExportTest, OtherWriteFailuresShowThePosition)
{
    struct Case {
        int column, row;
        QString text;
    };
    // Column 16385 and row 1048577 are one past the sheet's last column and row. 32768 characters
    // is one more than a cell holds. Column or row 0 is below the first.
    const std::vector<Case> cases = {
        {0, 1, "x"}, {1, 0, "x"}, {16385, 1, "x"}, {1, 1048577, "x"}, {2, 3, QString(32768, u'я')},
    };
    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    for (const Case& c : cases) {
        const QString position =
            QStringLiteral("Ошибка при записи: лист 1, столбец %1, строка %2").arg(c.column).arg(c.row);
        messages.expect(position, excelError, pf::MsgIcon::Error);
        // Autofit and bold are requested too, yet each case fails with the position message.
        EXPECT_EQ(link.WriteCell(1, c.column, c.row, c.text, false, true, true), -1);
        messages.expect(position, excelError, pf::MsgIcon::Error);
        EXPECT_EQ(link.WriteCellValue(1, c.column, c.row, c.text), -1);
    }
    // The last column and row together are accepted, so the limits above are exact.
    EXPECT_EQ(link.WriteCell(1, 16384, 1048576, "угол", false, false, false), 1);
    const xlsxfile::Sheet sheet = exported(link);
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.cells[0].value, "угол");

    // The export ended the workbook; so does a link never opened.
    ExcelLink idle;
    // After SetVisible(true) the link holds no workbook, so it fails just as a link that was never
    // opened.
    for (ExcelLink* l : {&link, &idle}) {
        messages.expect("Ошибка при записи: лист 1, столбец 2, строка 7", excelError, pf::MsgIcon::Error);
        EXPECT_EQ(l->WriteCell(1, 2, 7, "x", false, false, false), -1);
        messages.expect("Ошибка при записи: лист 1, столбец 2, строка 7", excelError, pf::MsgIcon::Error);
        EXPECT_EQ(l->WriteCellValue(1, 2, 7, "x"), -1);
    }
}

// Each export is a new file in the export folder, made when missing, and
// the opener gets its path; an earlier export is never overwritten.
TEST_F(SpreadsheetExportTest, EveryExportIsANewFileHandedToTheOpener)
{
    // The export folder must not exist yet, so the export has to create it.
    ASSERT_FALSE(QFileInfo::exists(folder));
    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    link.WriteCell(1, 1, 1, "первая", false, false, false);
    ASSERT_EQ(link.SetVisible(true), 1);
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    link.WriteCell(1, 1, 1, "вторая", false, false, false);
    ASSERT_EQ(link.SetVisible(true), 1);

    ASSERT_EQ(opener.opened.size(), 2u);
    // Two exports from one link give distinct paths and two files; the second does not replace the
    // first.
    EXPECT_NE(opener.opened[0], opener.opened[1]);
    EXPECT_EQ(files().size(), 2);
    for (size_t i = 0; i < 2; ++i) {
        const QFileInfo info(opener.opened[i]);
        EXPECT_EQ(info.absolutePath(), QDir(folder).absolutePath());
        EXPECT_EQ(info.suffix(), "xlsx");
        const xlsxfile::File file = xlsxfile::read(opener.opened[i]);
        ASSERT_TRUE(file.valid);
        // Each new workbook has one sheet with this default name.
        EXPECT_EQ(file.sheets.at(0).name, "Лист1");
        EXPECT_EQ(file.sheets.at(0).cells.at(0).value, i == 0 ? "первая" : "вторая");
    }
}

// SetVisible(false) and a link without a workbook do nothing; a workbook
// made visible once is not saved again.
TEST_F(SpreadsheetExportTest, OnlyAVisibleWorkbookIsSavedAndOnlyOnce)
{
    ExcelLink idle;
    // With no workbook, SetVisible returns 1 for either argument and saves nothing.
    EXPECT_EQ(idle.SetVisible(true), 1);
    EXPECT_EQ(idle.SetVisible(false), 1);

    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    link.WriteCell(1, 1, 1, "до", false, false, false);
    // SetVisible(false) saves and hands over nothing, and the workbook keeps taking writes, as the
    // two cells below show.
    EXPECT_EQ(link.SetVisible(false), 1);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(files().isEmpty());
    link.WriteCell(1, 1, 2, "после", false, false, false);
    const xlsxfile::Sheet sheet = exported(link);
    EXPECT_EQ(sheet.cells.size(), 2u);
    // The workbook ended with the first SetVisible(true), so this call returns 1 but hands over no
    // second file.
    EXPECT_EQ(link.SetVisible(true), 1);
    EXPECT_EQ(opener.opened.size(), 1u);

    {
        ExcelLink released;   // released without being made visible
        ASSERT_EQ(released.OpenWorkbook(""), 1);
        released.WriteCell(1, 1, 1, "брошена", false, false, false);
    }
    // The discarded link left no file, so only the one export is in the folder.
    EXPECT_EQ(files().size(), 1);
}

// The module-wide link lives for the run; a later OpenWorkbook starts anew.
TEST_F(SpreadsheetExportTest, ModuleWideLinkIsReplacedByALaterOpen)
{
    // The free functions share one module-wide link; the second OpenWorkbook discards "старая", so
    // only two cells reach the file.
    ASSERT_EQ(OpenWorkbook(""), 1);
    EXPECT_EQ(WriteCell(1, 1, 1, "старая", false, false, false), 1);
    ASSERT_EQ(OpenWorkbook(""), 1);
    EXPECT_EQ(WriteCell(1, 2, 3, "0101", true, true, true), 1);
    EXPECT_EQ(WriteCellValue(1, 1, 3, "2.5"), 1);
    messages.expect("Ошибка при записи: лист 2, столбец 1, строка 1", sheetError, pf::MsgIcon::Error);
    // A failed write on a missing sheet leaves the link's workbook usable.
    EXPECT_EQ(WriteCellValue(2, 1, 1, "x"), -1);
    EXPECT_EQ(SetVisible(false), 1);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(SetVisible(true), 1);

    ASSERT_EQ(opener.opened.size(), 1u);
    const xlsxfile::File file = xlsxfile::read(opener.opened[0]);
    const xlsxfile::Sheet& sheet = file.sheets.at(0);
    ASSERT_EQ(sheet.cells.size(), 2u);
    // Cells come back by position, not write order: A3 precedes B3 although B3 was written first.
    EXPECT_EQ(sheet.cells[0].value, "2.5");
    EXPECT_TRUE(sheet.cells[0].number);
    EXPECT_EQ(sheet.cells[1].value, "0101");
    EXPECT_EQ(file.format(sheet.cells[1]).numFormat, "@");
    EXPECT_TRUE(file.format(sheet.cells[1]).bold);
    // WriteCell's autofit request gave column 2 a width.
    EXPECT_TRUE(sheet.widths.count(2));
}

// A file that cannot be made or opened is reported; SetVisible still gives 1.
TEST_F(SpreadsheetExportTest, ExportThatCannotBeSavedOrOpenedIsReported)
{
    // A plain file stands where the export folder's parent should be, so the folder cannot be
    // created.
    QFile blocker(dir.filePath("файл"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    spreadsheet::setExportFolder(dir.filePath("файл/папка"));
    ExcelLink link;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    link.WriteCell(1, 1, 1, "x", false, false, false);
    messages.expectError("Невозможно создать файл Microsoft Excel");
    // The failure is reported by message, but SetVisible still returns 1 and the opener is never
    // called.
    EXPECT_EQ(link.SetVisible(true), 1);
    EXPECT_TRUE(opener.opened.empty());

    spreadsheet::setExportFolder(folder);
    // With opens false the file is still saved and its path recorded before the open fails.
    opener.opens = false;
    ASSERT_EQ(link.OpenWorkbook(""), 1);
    link.WriteCell(1, 1, 1, "x", false, false, false);
    messages.expect("Невозможно открыть Microsoft Excel.", "Ошибка", pf::MsgIcon::Error);
    EXPECT_EQ(link.SetVisible(true), 1);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(opener.opened[0]));
}

// A table export: the caption runs from 0 before the head to the record
// count, one step after each record's row; a table without records leaves
// "Excel (0 из 0)"; without a spreadsheet application nothing is written and
// the caption stays as it was.
TEST_F(SpreadsheetExportTest, TableExportRunsItsCaptionOverTheRecordsItWrites)
{
    std::vector<std::string> steps;
    spreadsheet::TableExport table;
    // Records are written from this row on: record r goes to row firstRow + r.
    table.firstRow = 3;
    // Receives each progress caption text as exportTable produces it.
    table.caption = [&](const QString& text) { steps.push_back(text.toStdString()); };
    table.head = [&] {
        steps.push_back("head");
        // The callbacks write through the module-wide functions, into the workbook exportTable
        // opens.
        WriteCell(1, 1, 1, "Март 2026", true, true, true);
    };
    table.line = [&](int record, int row) {
        steps.push_back(QString("record %1 in row %2").arg(record).arg(row).toStdString());
        WriteCellValue(1, 1, row, QString::number(10 * (record + 1)));
    };

    table.records = 3;
    ASSERT_TRUE(spreadsheet::exportTable(table));
    // The caption is set once before the head and once after each record's line, with the done
    // count and the total.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"Excel (0 из 3)", "head", "record 0 in row 3", "Excel (1 из 3)",
                                        "record 1 in row 4", "Excel (2 из 3)", "record 2 in row 5", "Excel (3 из 3)"}));
    ASSERT_EQ(opener.opened.size(), 1u);
    xlsxfile::Sheet sheet = xlsxfile::read(opener.opened[0]).sheets.at(0);
    EXPECT_EQ(sheet.text(1, 1), "Март 2026");
    EXPECT_EQ(sheet.text(3, 1), "10");
    EXPECT_EQ(sheet.text(5, 1), "30");
    // Head cell plus one cell per record; nothing else is written.
    EXPECT_EQ(sheet.cells.size(), 4u);

    steps.clear();
    table.records = 0;
    ASSERT_TRUE(spreadsheet::exportTable(table));
    // With no records, only the first caption and the head run. The file is still saved and opened
    // with the head's single cell.
    EXPECT_EQ(steps, (std::vector<std::string>{"Excel (0 из 0)", "head"}));
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(xlsxfile::read(opener.opened[1]).sheets.at(0).cells.size(), 1u);

    steps.clear();
    opener.registered = false;
    table.records = 3;
    messages.expect("Невозможно открыть Microsoft Excel.", "Ошибка", pf::MsgIcon::Error);
    // Without an application, exportTable returns false before any caption or callback, and no
    // file is made.
    EXPECT_FALSE(spreadsheet::exportTable(table));
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(opener.opened.size(), 2u);
}

// A grouped export over a grouping grid of two groups: headings, lines and
// subtotals in the grid's order, the subtotals the grid's footers; the
// caption counts every sheet row written from row 3 on.
TEST_F(SpreadsheetExportTest, GroupedExportWritesTheGridsGroupsWithItsFooters)
{
    // Two records share id_nom 1, so the grid forms two groups. The second group's s_nom carries
    // surrounding spaces that the sheet's heading row shows without them.
    MemoryDataSet rows({{"id_nom", pf::FieldType::Integer},
                        {"s_nom", pf::FieldType::Text},
                        {"fio", pf::FieldType::Text},
                        {"summa", pf::FieldType::Float}},
                       {{1, QString("Кирпич"), QString("Иванов"), 100.5},
                        {1, QString("Кирпич"), QString("Петров"), 20.25},
                        {2, QString("  Уборка "), QString("Сидоров"), 7.0}});
    pf::GroupingGrid grid;
    pf::GridColumn sum{"summa", "Сумма", 90};
    // The mask shapes the grid's display only; line writes the field's own string, so the sheet
    // shows 100.5, not 100.50.
    sum.mask = "#0.00";
    grid.setColumns({{"fio", "Фамилия", 120}, sum});
    grid.setGroupField("id_nom", "s_nom");
    grid.setFooter("fio", "ИТОГО:", {"summa"});
    pf::DataSource source(&rows);
    grid.setDataSource(&source);
    rows.open();
    const pf::GroupingModel& groups = *grid.gridModel();
    ASSERT_EQ(groups.groupCount(), 2);

    std::vector<std::string> captions;
    spreadsheet::GroupedExport table;
    // Layout traced below: title in row 1, header in row 2, then each group's heading, lines and
    // subtotal from row 3, with the grand total last.
    table.groups = groups.groups();
    table.title = "Март 2026";
    table.caption = [&](const QString& text) { captions.push_back(text.toStdString()); };
    table.header = [] { WriteCell(1, 2, 2, "Фамилия И.О.", true, true, true); };
    // Headings come from the grid's group captions and land in column 1.
    table.heading = [&](int group) { return groups.groupCaption(group); };
    table.line = [&](int record, int row) {
        WriteCell(1, 2, row, rows.fieldAt(record, "fio").asString(), true, true, false);
        WriteCell(1, 3, row, rows.fieldAt(record, "summa").asString(), false, true, false);
    };
    table.subtotal = [&](int group, int row) {
        WriteCell(1, 2, row, "ИТОГО:", true, true, true);
        WriteCell(1, 3, row, QString::number(groups.footerSum(group, "summa")), false, true, true);
    };
    // The grand total writes only its label in column 1, no sum.
    table.grandTotal = [](int row) { WriteCell(1, 1, row, "ИТОГО:", true, true, true); };
    ASSERT_TRUE(spreadsheet::exportGroups(table));

    // The caption follows each record's line, counting sheet rows written so far from row 3;
    // headings and earlier subtotals are included. After Иванов that is rows 3–4, so 2; after
    // Петров rows 3–5, so 3; after Сидоров rows 3–8, so 6. The total stays "...".
    EXPECT_EQ(
        captions,
        (std::vector<std::string>{"Excel (0 из ...)", "Excel (2 из ...)", "Excel (3 из ...)", "Excel (6 из ...)"}));
    ASSERT_EQ(opener.opened.size(), 1u);
    const xlsxfile::Sheet sheet = xlsxfile::read(opener.opened[0]).sheets.at(0);
    std::vector<std::string> written;
    // Reads rows 1–10, three columns each; a missing cell reads as empty text.
    for (int r = 1; r <= 10; ++r)
        written.push_back(QStringList{sheet.text(r, 1), sheet.text(r, 2), sheet.text(r, 3)}.join(" | ").toStdString());
    EXPECT_EQ(written,
              (std::vector<std::string>{
                  "Март 2026 |  | ",
                  " | Фамилия И.О. | ",
                  "Кирпич |  | ",
                  " | Иванов | 100.5",
                  " | Петров | 20.25",
                  " | ИТОГО: | 120.75",
                  "Уборка |  | ",
                  " | Сидоров | 7",
                  " | ИТОГО: | 7",
                  "ИТОГО: |  | ",
              }));
    // Each subtotal is what the grid's footer shows.
    const QAbstractItemModel& shown = *grid.model();
    // In the grid's model, rows 3 and 6 are the two group footers, and column 1 is summa. They
    // must equal the subtotals in sheet rows 6 and 9.
    for (const auto& [footerRow, sheetRow] : {std::pair{3, 6}, std::pair{6, 9}})
        EXPECT_DOUBLE_EQ(shown.index(footerRow, 1).data().toDouble(), sheet.text(sheetRow, 3).toDouble());
}

TEST(SpreadsheetExportFolder, DefaultsToTabelInTheUsersDocuments)
{
    // An empty folder falls back to the default under the user's documents location.
    spreadsheet::setExportFolder({});
    EXPECT_TRUE(spreadsheet::exportFolder().endsWith("/Табель"));
    EXPECT_TRUE(
        spreadsheet::exportFolder().startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

}   // namespace
