/*
 * Exercises the timesheet-by-shifts window, Form19, which the journal window opens modally through
 * its N13 action on the month of its DateT date. Each test seeds accounts_dep.h_tabel rows with
 * row() or direct inserts, then runs its checks inside inTimesheet, whose body runs while Form19
 * is shown and which closes it with Cancel afterwards. The checks cover the day titles' colours
 * and the cell painting, the Excel export and print preview that sum a worker's shifts into one
 * line per worker id, and the rebuild that remakes the shift rows from the positions. Global hooks
 * such as the export folder, the xlsx opener and the preview driver are set before the window
 * opens and reset after.
 */
#include "kit/journal_fixture.h"
#include "kit/kit.h"
#include "kit/painted_grid.h"
#include "kit/pdf_text.h"

#include "app/journal_window.h"
#include "data/data_module.h"
#include "platform/report/preview_window.h"
#include "platform/report/report.h"
#include "platform/xlsx/opener.h"
#include "platform/xlsx_file.h"
#include "reports/month_timesheet_report.h"
#include "domain/spreadsheet_export.h"
#include "timesheets/shift_timesheet_window.h"
#include "timesheets/timesheet_month.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Any date of February 2026 would do, since the window opens on the journal date's month; the
// tests rely on days 1, 7 and 28 being weekends and on days 29 to 31 lying past the month's end.
const QDate kFebruary(2026, 2, 10);   // 1 February 2026 is a Sunday; 28 days

// The timesheet by shifts opened from the journal window's date.
class ShiftTimesheetTest : public kit::ClientTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the fixture is built on the database it provides.
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
    }
    // The Form19 handler is registered before N13 is triggered because the window is modal, so the
    // body can only run from inside it. Returning Cancel closes the window, and `ran` fails the
    // test if the action opened no Form19. DateT is set first so the window opens on that date's
    // month.
    void inTimesheet(const QDate& date, std::function<void()> body)
    {
        inJournal(date, [&] {
            Form1->DateT->setDate(date);
            bool ran = false;
            modals.on("Form19", [&](pf::Form&) {
                ran = true;
                body();
                return pf::ModalResult::Cancel;
            });
            Form1->N13->trigger();
            EXPECT_TRUE(ran);
        });
    }
    // A timesheet row of shift 1 in February 2026 with some day cells.
    void row(int worker, const QString& cells)
    {
        plant->addPosition(worker, QDate(2026, 2, 2), 1, 8);   // the grids list workers with positions in the month
        // The cells text splits at '=' into column names and values, and each ';' becomes ','. For
        // example, "d2;d3=8;10" gives columns (w_id, smena, month, year, d2,d3) with values
        // (worker, 1, 2, 2026, 8,10).
        db->exec(QString("insert into accounts_dep.h_tabel(w_id, smena, month, year, %1) values (%2, 1, 2, 2026, %3)")
                     .arg(cells.section('=', 0, 0).split(';').join(','))
                     .arg(worker)
                     .arg(cells.section('=', 1).split(';').join(',')));
    }
    QColor titleColour(pf::DbGrid* grid, int day)
    {
        // Finds the day's column by its dN field name and reads the horizontal header's foreground
        // colour from the grid model.
        return grid->model()
            ->headerData(grid->columnOf(QString("d%1").arg(day)), Qt::Horizontal, Qt::ForegroundRole)
            .value<QColor>();
    }
    std::unique_ptr<JournalFixture> plant;
};

TEST_F(ShiftTimesheetTest, OpensOnTheJournalMonthWithWeekendsRedAndDaysPastTheEndGreyed)
{
    // Ivanov gets one row with 8 hours on 2 February and 10 on the 3rd, so the shift-1 dataset
    // below has exactly one record.
    row(plant->ivanov, "d2;d3=8;10");
    inTimesheet(kFebruary, [&] {
        EXPECT_EQ(Form19->caption(), "Табель по времени");
        EXPECT_EQ(Form19->ComboBox1->currentText(), "Февраль");
        EXPECT_EQ(Form19->ComboBox2->currentText(), "2026");
        EXPECT_EQ(Form19->ComboBox2->itemText(0), "2007");
        EXPECT_EQ(Form19->ComboBox2->itemText(Form19->ComboBox2->count() - 1), "2027");   // today is in 2026
        EXPECT_EQ(DataModule6->H_Tabel_1->recordCount(), 1);
        for (pf::DbGrid* grid : {Form19->DBGrid1, Form19->DBGrid2, Form19->DBGrid3}) {
            EXPECT_EQ(titleColour(grid, 1), timesheet::kWeekend);    // Sunday
            EXPECT_EQ(titleColour(grid, 7), timesheet::kWeekend);    // Saturday
            EXPECT_EQ(titleColour(grid, 28), timesheet::kWeekend);   // Saturday, the last day
            EXPECT_NE(titleColour(grid, 2), timesheet::kWeekend);
            // February 2026 has only 28 days, so the three trailing columns get silver titles in
            // each of the three grids.
            for (int day : {29, 30, 31})
                EXPECT_EQ(titleColour(grid, day), timesheet::kSilver) << day;
        }
        const QVector<pf::GridColumn>& columns = Form19->DBGrid1->columns();
        EXPECT_EQ(columns[29].color, Form19->palette().color(QPalette::Base));   // values invisible
        EXPECT_EQ(columns.last().title, "Итого");
        // December: the journal bound is 1 January of the next year.
        Form19->ComboBox1->setCurrentIndex(11);
        Form19->ComboBox1Change();
        EXPECT_EQ(DataModule6->H_Tabel_2->paramByName("date1").value().toDateTime().date(), QDate(2026, 12, 1));
        EXPECT_EQ(DataModule6->H_Tabel_2->paramByName("date2").value().toDateTime().date(), QDate(2027, 1, 1));
        // 31 December 2026 is a Thursday inside the month, so its title uses the palette's text
        // colour rather than weekend red or past-end silver.
        EXPECT_EQ(titleColour(Form19->DBGrid1, 31), Form19->palette().color(QPalette::Text));
    });
    EXPECT_FALSE(DataModule6->H_Tabel_1->active());   // closed when the window closes
}

TEST_F(ShiftTimesheetTest, CellsAreMarkedAsPaintedAndTheSelectedRowKeepsTheSelectionColours)
{
    // Ivanov's row comes first and is the selected one; Petrova's has the same cells.
    row(plant->ivanov, "d2;d3;d4;d7=8;10;0;0");
    row(plant->petrova, "d2;d3;d4;d7=8;10;0;0");
    inTimesheet(kFebruary, [&] {
        pf::DbGrid* grid = Form19->DBGrid1;
        // A fixed size lets the columns up to d7 and the total be laid out before PaintedGrid
        // takes the painted grid.
        grid->resize(1000, 300);
        const kit::PaintedGrid painted(*grid);
        const auto font = [&](int row, int day) {
            return grid->model()->index(row, grid->columnOf(QString("d%1").arg(day))).data(Qt::FontRole).value<QFont>();
        };
        EXPECT_TRUE(font(1, 2).bold());    // 8
        EXPECT_TRUE(font(1, 3).bold());    // 10
        EXPECT_FALSE(font(1, 4).bold());   // 0
        const int d3 = grid->columnOf("d3"), d4 = grid->columnOf("d4"), d7 = grid->columnOf("d7");
        // Row 1 is Petrova's unselected row, so it shows the timesheet's own colours: green behind
        // the 10 hours, silver behind a weekday 0, red behind the Saturday 0 and the totals colour
        // in summ.
        EXPECT_GT(painted.near(1, d3, timesheet::kMoneyGreen), 100);
        EXPECT_GT(painted.near(1, d4, timesheet::kSilver), 0);   // 0 on a weekday
        EXPECT_EQ(painted.near(1, d4, Qt::black), 0);
        EXPECT_GT(painted.near(1, d7, timesheet::kWeekend), 0);   // 0 on a Saturday stays red
        EXPECT_GT(painted.near(1, grid->columnOf("summ"), timesheet::kTotals), 100);
        // The selected row: the selection's colours, no money green.
        EXPECT_LT(painted.near(0, d3, timesheet::kMoneyGreen), 20);
        // The selected cell's corner shows the palette's highlight colour instead of the value
        // colours.
        EXPECT_EQ(painted.corner(0, d3), grid->palette().color(QPalette::Highlight));
        // Selection does not repaint the column titles, so the Saturday d7 title keeps its weekend
        // red.
        EXPECT_GT(painted.near(painted.title(grid->columnOf("d7")), timesheet::kWeekend), 0);
    });
}

TEST_F(ShiftTimesheetTest, ExportWritesTheMonthSummedOverShifts)
{
    // Ivanov has shift 1 with 8 and 10 hours plus a shift-3 row with 4 on the 2nd. The export
    // should therefore show day 2 as 8 + 4 = 12, day 3 as 10 and a total of 22.
    row(plant->ivanov, "d2;d3=8;10");
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, smena, month, year, d2) values (%1, 3, 2, 2026, 4)")
                 .arg(plant->ivanov));
    QTemporaryDir dir;
    // Exports go to the temporary folder. The keeping opener records each written workbook's path
    // in `opened` instead of opening it.
    spreadsheet::setExportFolder(dir.path());
    xlsxfile::KeepingOpener opener;
    pf::xlsx::setOpener(&opener);
    inTimesheet(kFebruary, [&] {
        Form19->Button2->click();
        // The button's text counts exported worker lines against the total: one worker here,
        // however many shift rows it has.
        EXPECT_EQ(Form19->Button2->text(), "Excel (1 из 1)");
        Form19->ComboBox1->setCurrentIndex(0);   // January has no rows
        Form19->ComboBox1Change();
        Form19->Button2->click();
        // A month without rows still writes a workbook, which becomes the second entry of
        // `opened`.
        EXPECT_EQ(Form19->Button2->text(), "Excel (0 из 0)");
        // The export's dataset on Form15 is closed again after each run.
        EXPECT_FALSE(Form15->H_Tabel->active());
    });
    // The global hooks are reset before the asserts, so a failing ASSERT cannot leave them set for
    // later tests.
    pf::xlsx::setOpener(nullptr);
    spreadsheet::setExportFolder({});
    ASSERT_EQ(opener.opened.size(), 2u);
    // Cells are addressed as (row, column) from 1. Row 1 holds the month title, row 2 the headers,
    // and worker lines start at row 3. Column 1 is the name, columns 2 to 32 are days 1 to 31 even
    // for February, and column 33 is the total.
    const xlsxfile::Sheet february = xlsxfile::read(opener.opened[0]).sheets.front();
    EXPECT_EQ(february.text(1, 1), "Февраль 2026");
    EXPECT_EQ(february.text(2, 1), "Фамилия И.О.");
    EXPECT_EQ(february.text(2, 2), "1");
    EXPECT_EQ(february.text(2, 32), "31");
    EXPECT_EQ(february.text(2, 33), "Итого");
    EXPECT_EQ(february.text(3, 1), "Иванов И.И.");
    EXPECT_EQ(february.text(3, 3), "12");   // 8 of shift 1 and 4 of shift 3
    EXPECT_EQ(february.text(3, 4), "10");
    EXPECT_EQ(february.text(3, 5), "");
    EXPECT_EQ(february.text(3, 33), "22");
    const xlsxfile::Sheet january = xlsxfile::read(opener.opened[1]).sheets.front();
    EXPECT_EQ(january.text(1, 1), "Январь 2026");
    EXPECT_EQ(january.text(2, 33), "Итого");
    EXPECT_EQ(january.text(3, 1), "");
}

// "Печать" shows the month landscape in the preview, which saves it as PDF
// under the report's title and the month.
TEST_F(ShiftTimesheetTest, PrintShowsTheMonthInThePreviewWhichSavesItAsPdf)
{
    row(plant->ivanov, "d2;d3=8;10");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("month.pdf");
    // The file dialog that the preview's PDF action opens is answered with this path, and `files`
    // records the name it proposed.
    files.answer(pdf);
    bool shown = false;
    inTimesheet(kFebruary, [&] {
        modals.on("ReportPreview", [&](pf::Form& form) {
            shown = true;
            auto& preview = static_cast<pf::report::PreviewWindow&>(form);
            EXPECT_EQ(preview.caption(), "Табель");
            EXPECT_EQ(preview.view->pageCount(), 1);
            EXPECT_EQ(preview.view->orientation(), QPageLayout::Landscape);
            // Triggering the PDF action writes the page to the answered path while the preview is
            // still shown.
            preview.pdfAction->trigger();
            return pf::ModalResult::Cancel;
        });
        Form19->Button6->click();
    });
    EXPECT_TRUE(shown);
    ASSERT_EQ(files.asked().size(), 1u);
    // The proposed name joins the documents folder, the report's title and the month's first and
    // last day.
    EXPECT_EQ(files.asked()[0].proposed,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                  "/Табель 01.02.2026-28.02.2026.pdf");
    const QString out = kit::pdfText(pdf);
    EXPECT_TRUE(out.contains("Февраль 2026 г.")) << out.toStdString();
    EXPECT_TRUE(out.contains("Итого"));
    // Runs of spaces separate the name, the two day values and the total 8 + 10 = 18.
    EXPECT_TRUE(out.contains(QRegularExpression("Иванов И.И. +8 +10 +18"))) << out.toStdString();
}

// Two workers of one name are two lines of the printed and exported month,
// each with its own hours summed over its shifts.
TEST_F(ShiftTimesheetTest, PrintAndExportKeepTwoWorkersOfOneNameApart)
{
    // Each call inserts a new person with the same name, so the two ids differ while the printed
    // and exported names match.
    const auto worker = [&] {
        return db->scalar("insert into accounts_dep.person(fio) values ('Смирнов С.С.') returning id").toInt();
    };
    const int smirnov = worker(), namesake = worker();
    // Smirnov gets 8 on day 2 in shift 1 plus 2 on day 3 in shift 3 below, for a total of 10. The
    // namesake gets 4 and 5 in shift 1, for a total of 9.
    row(smirnov, "d2=8");
    row(namesake, "d2;d3=4;5");
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, smena, month, year, d3) values (%1, 3, 2, 2026, 2)")
                 .arg(smirnov));
    QTemporaryDir dir;
    spreadsheet::setExportFolder(dir.path());
    xlsxfile::KeepingOpener opener;
    pf::xlsx::setOpener(&opener);
    pf::report::Layout printed;
    QVector<pf::report::Page> pages;
    // The driver replaces the preview window and keeps the layout and pages that Button6 would
    // show, so they can be written to PDF afterwards.
    pf::report::setPreviewDriver(
        [&](const pf::report::Layout& layout, const QVector<pf::report::Page>& shown, const QString&) {
            printed = layout;
            pages = shown;
        });
    inTimesheet(kFebruary, [&] {
        Form19->Button6->click();
        Form19->Button2->click();
        EXPECT_EQ(Form19->Button2->text(), "Excel (2 из 2)");
    });
    pf::report::setPreviewDriver({});
    pf::xlsx::setOpener(nullptr);
    spreadsheet::setExportFolder({});

    ASSERT_EQ(opener.opened.size(), 1u);
    const xlsxfile::Sheet sheet = xlsxfile::read(opener.opened[0]).sheets.front();
    // Row 3 must be Smirnov's line and row 4 the namesake's. An empty row 5 proves no third line
    // was exported.
    for (auto [r, d2, d3, total] : {std::tuple{3, "8", "2", "10"}, std::tuple{4, "4", "5", "9"}}) {
        EXPECT_EQ(sheet.text(r, 1), "Смирнов С.С.") << r;
        EXPECT_EQ(sheet.text(r, 3), d2) << r;
        EXPECT_EQ(sheet.text(r, 4), d3) << r;
        EXPECT_EQ(sheet.text(r, 33), total) << r;
    }
    EXPECT_EQ(sheet.text(5, 1), "");

    ASSERT_EQ(pages.size(), 1);
    const QString pdf = dir.filePath("month.pdf");
    pf::report::writePdf(printed, pages, pdf);
    QProcess text;
    // With -layout, pdftotext keeps each printed line on one text line, so the patterns below can
    // end in a newline and prove that the total closes the line.
    text.start("pdftotext", {"-layout", pdf, "-"});
    // Waits up to 20 seconds for pdftotext; a timeout stops the test.
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(out.count("Смирнов С.С."), 2) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression("Смирнов С.С. +8 +2 +10\\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression("Смирнов С.С. +4 +5 +9\\n"))) << out.toStdString();
}

}   // namespace

namespace {

TEST_F(ShiftTimesheetTest, RebuildMakesTheShiftRowsAnewAndAFailureLeavesTheMonth)
{
    // Two shift-1 positions on 2 February, of 5 and 3 hours, should rebuild into one row with d2 =
    // 8.
    plant->addPosition(plant->ivanov, QDate(2026, 2, 2), 1, 5);
    plant->addPosition(plant->ivanov, QDate(2026, 2, 2), 1, 3);
    plant->addPosition(plant->ivanov, QDate(2026, 2, 27), 4, 7);   // shift 4: no tab shows it
    // Petrova's row has no journal rows left; the utility row is not the shift rebuild's.
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, smena, month, year, d1) values (%1, 1, 2, 2026, 8)")
                 .arg(plant->petrova));
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, i_type, id_nom, month, year, d1) values "
                     "(%1, 7777, %2, 2, 2026, 3)")
                 .arg(plant->petrova)
                 .arg(plant->group));
    // Lists February's rows as name/shift/kind:d1,d2,d27, ordered so the comparison is stable. Any
    // worker id other than Ivanov's prints as petrova.
    const auto month = [&] {
        QStringList rows;
        pf::Query q;
        q.setConnection(&db->connection());
        q.setSql("select w_id, smena, i_type, d1, d2, d27 from accounts_dep.h_tabel where month=2 order by w_id, "
                 "smena, i_type");
        q.open();
        for (q.first(); !q.eof(); q.next())
            rows << QString("%1/%2/%3:%4,%5,%6")
                        .arg(q.fieldByName("w_id").asInteger() == plant->ivanov ? "ivanov" : "petrova")
                        .arg(q.fieldByName("smena").asString(), q.fieldByName("i_type").asString(),
                             q.fieldByName("d1").asString(), q.fieldByName("d2").asString(),
                             q.fieldByName("d27").asString());
        return rows;
    };
    // After a rebuild, Ivanov's kind-0 shift rows are remade from the positions. Petrova's shift
    // row is gone because no position backs it, and her utility row of kind 7777 is left as it
    // was.
    const QStringList rebuilt{"ivanov/1/0:,8,", "ivanov/4/0:,,7", "petrova/0/7777:3,,"};
    inTimesheet(kFebruary, [&] {
        Form19->Button1->click();
        EXPECT_EQ(month(), rebuilt);
        EXPECT_FALSE(Form19->PB->isVisibleTo(Form19));
        // The progress bar runs over the 28 days of February and is hidden once the rebuild ends.
        EXPECT_EQ(Form19->PB->maximum(), 28);
        EXPECT_TRUE(DataModule6->H_Tabel_1->active());
        // Only Ivanov has a shift-1 row after the rebuild, so the first grid's dataset has one
        // record.
        EXPECT_EQ(DataModule6->H_Tabel_1->recordCount(), 1);

        // A refused write: the error box, and the month as it was.
        plant->addPosition(plant->petrova, QDate(2026, 2, 20), 2, 8);
        db->exec("create function accounts_dep.refuse() returns trigger language plpgsql as "
                 "$$ begin raise exception 'refused day 20'; end $$");
        db->exec("create trigger refuse before insert on accounts_dep.h_tabel for each row when (new.d20 is not "
                 "null) execute function accounts_dep.refuse()");
        messages.expectError("refused day 20");
        Form19->Button1->click();
        messages.verifyDone();
        // The refused rebuild leaves February exactly as the previous rebuild left it, keeping
        // none of its deletions or inserts, and the grid's dataset is open again.
        EXPECT_EQ(month(), rebuilt);
        EXPECT_FALSE(Form19->PB->isVisibleTo(Form19));
        EXPECT_TRUE(DataModule6->H_Tabel_1->active());
    });
}

}   // namespace
