/*
 * Drives the two grouped-timesheet windows through menu commands of the journal window: Form31,
 * which lists a month's utility-work lines under their nomenclature groups, and Form30, the
 * payroll over both journals. Each test checks the grid's rows and group footers, the chart, and
 * the workbook that each export writes. The fixture seeds a plant with a second group, "Уборка",
 * and sends exports to a temporary folder. A keeping opener records every workbook the windows
 * open, so exported() can read it back. inWindow runs the `before` step first and only then
 * triggers the command, so the window's first load sees that data. The last two tests compare the
 * windows' SQL, row for row, with the statements in reference/first_written.
 */
#include "kit/journal_fixture.h"
#include "kit/kit.h"
#include "kit/painted_chart.h"
#include "kit/painted_grid.h"

#include "app/journal_window.h"
#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"
#include "platform/xlsx/opener.h"
#include "platform/xlsx_file.h"
#include "reference/first_written.h"
#include "domain/spreadsheet_export.h"
#include "timesheets/nomenclature_timesheet_window.h"
#include "timesheets/payroll_timesheet_window.h"
#include "timesheets/timesheet_month.h"

#include <QTemporaryDir>

namespace {

// The windows that group a month by nomenclature group, over a small plant
// with a second group; exports are read back from the saved workbooks.
class GroupedTimesheetTest : public kit::ClientTest {
protected:
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        // The plant is built on db, which the base SetUp provides. The id of cleaning is kept
        // because most tests write entries into that group.
        plant = std::make_unique<JournalFixture>(*db);
        cleaning = db->scalar("insert into cmn_classifier.item(s_caption) values ('Уборка') returning id").toInt();
        // Both hooks stay in place for the whole test, so every export lands in dir and every
        // opened workbook is recorded by opener.
        spreadsheet::setExportFolder(dir.path());
        pf::xlsx::setOpener(&opener);
    }
    void TearDown() override
    {
        // TearDown undoes the hooks before the base TearDown, so no later test reaches the opener
        // or the folder, which are members destroyed with this fixture.
        pf::xlsx::setOpener(nullptr);
        spreadsheet::setExportFolder({});
        kit::ClientTest::TearDown();
    }
    // A utility-work entry of the month with its day cell kept.
    void entry(int worker, int kind, int group, const QDate& date, int hours, double price, int night = 0)
    {
        // The row is written first and afterSave runs after it, with the same worker, kind, night
        // flag, group and date. The windows' day columns come from those kept cells, so without
        // this call the entry's hours would not show.
        plant->addEntry(worker, kind, group, date, hours, price, night);
        upkeep::afterSave(*DataModule6, upkeep::UtilityCell{worker, kind, night, group, date});
    }
    // Runs the body in a window opened by a menu command on `today`.
    void inWindow(const QDate& today, const char* form, QAction* TForm1::*command, std::function<void()> before,
                  std::function<void()> body)
    {
        // Everything runs inside the journal opened on `today`, and the month and year the window
        // starts on follow from that date.
        inJournal(today, [&] {
            // Data is written before the command is triggered, so the window loads the month with
            // it already in place.
            before();
            bool ran = false;
            // The handler fires when the named form is shown modally. It runs the checks while the
            // window is open, then returns Cancel to close it.
            modals.on(form, [&](pf::Form&) {
                ran = true;
                body();
                return pf::ModalResult::Cancel;
            });
            (Form1->*command)->trigger();
            // Fails if the command opened no form with this name, in which case the body never
            // ran.
            EXPECT_TRUE(ran);
        });
    }
    int worker(const char* fio)
    {
        // Every call inserts a new person, so two calls with one name give two ids. The namesake
        // tests rely on this.
        return db->scalar(QString("insert into accounts_dep.person(fio) values ('%1') returning id").arg(fio)).toInt();
    }
    int newGroup(const char* name)
    {
        // Like worker(), every call adds a group even when the caption already exists, which gives
        // two groups of one name.
        return db->scalar(QString("insert into cmn_classifier.item(s_caption) values ('%1') returning id").arg(name))
            .toInt();
    }
    xlsxfile::Sheet exported(size_t at = 0)
    {
        // With fewer than at + 1 workbooks, the check fails and an empty Sheet is returned, so the
        // caller's cell checks fail instead of indexing past the end. Only the first sheet of a
        // workbook is read.
        EXPECT_GT(opener.opened.size(), at);
        return opener.opened.size() > at ? xlsxfile::read(opener.opened[at]).sheets.front() : xlsxfile::Sheet{};
    }
    std::unique_ptr<JournalFixture> plant;
    int cleaning = 0;
    QTemporaryDir dir;
    xlsxfile::KeepingOpener opener;
};

// The grid's rows as read on the screen: "G" group, "L" line, "F" footer,
// then the cells of the given fields.
std::vector<std::string> gridRows(pf::GroupingGrid* grid, const QStringList& fields)
{
    std::vector<std::string> rows;
    const QAbstractItemModel* m = grid->model();
    // The loop covers every model row, whether group heading, line or footer. The cells are the
    // model's display strings, so the grid's formatting, such as "10.00", is what gets compared.
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells{grid->rowKind(r) == pf::GroupingGrid::RowKind::Group      ? "G"
                              : grid->rowKind(r) == pf::GroupingGrid::RowKind::Line ? "L"
                                                                                    : "F"};
        for (const QString& f : fields)
            cells << m->index(r, grid->columnOf(f)).data().toString();
        // Cells are joined with " | ". An empty cell therefore leaves two spaces between the
        // separators, as in "G | Кирпич |  | ".
        rows.push_back(cells.join(" | ").toStdString());
    }
    return rows;
}

// Rows of a sheet, the given columns of each joined by " | ".
std::vector<std::string> sheetRows(const xlsxfile::Sheet& sheet, int first, int last, const QVector<int>& columns)
{
    std::vector<std::string> rows;
    // first and last are both included. Rows and columns count from 1, where row 1 holds the month
    // title and row 2 the headers.
    for (int r = first; r <= last; ++r) {
        QStringList cells;
        for (int c : columns)
            cells << sheet.text(r, c);
        rows.push_back(cells.join(" | ").toStdString());
    }
    return rows;
}

// November 2026 has 30 days, so it shows how the window treats the missing day 31.
const QDate kNovember(2026, 11, 20);   // 30 days
// December is the month whose upper bound crosses into the next year, 1 January 2027.
const QDate kDecember(2026, 12, 10);

TEST_F(GroupedTimesheetTest, GroupWindowListsDayAndNightLinesUnderTheirGroups)
{
    // Entries go on 2 and 3 November, both inside the month the window opens on.
    const QDate d(2026, 11, 2);
    inWindow(
        kNovember, "Form31", &TForm1::N19,
        [&] {
            // Every entry has kind 7778, the Tag checked below. Petrova in Кирпич earns 6 h × 100
            // = 600 by day on 2 November and 2 h × 50 = 100 by night on 3 November.
            entry(plant->petrova, 7778, plant->group, d, 6, 100);
            entry(plant->petrova, 7778, plant->group, d.addDays(1), 2, 50, 1);
            // In Уборка, Petrova has 1 × 80 by day and 3 × 60 = 180 by night, and Ivanov has 4 ×
            // 10 = 40. The group's footer is therefore 300.
            entry(plant->petrova, 7778, cleaning, d, 1, 80);
            entry(plant->petrova, 7778, cleaning, d, 3, 60, 1);
            entry(plant->ivanov, 7778, cleaning, d, 4, 10);
        },
        [&] {
            EXPECT_EQ(Form31->caption(), "Табель по ном. гр. ср. сдельная (31)");
            EXPECT_EQ(Form31->Tag, 7778);
            pf::GroupingGrid* grid = Form31->DBGridEh1;
            EXPECT_EQ(grid->columnOf("s_nom"), -1);   // the groups are the grid's group rows
            ASSERT_EQ(grid->groupCount(), 2);
            // Five records: one for each worker, group and day/night combination that has an entry
            // (two in Кирпич, three in Уборка).
            EXPECT_EQ(Form31->H_Tabel_Eh->recordCount(), 5);
            // f_price is hours times price: 6 × 100 = 600 and 2 × 50 = 100.
            EXPECT_DOUBLE_EQ(grid->footerSum(0, "f_price"), 600 + 100);       // Кирпич: Petrova day and night
            EXPECT_DOUBLE_EQ(grid->footerSum(1, "f_price"), 40 + 80 + 180);   // Уборка
            // Record 0 is Кирпич's day line and record 1 its night line, so the night flag shows
            // as "дн." or "ноч.".
            EXPECT_EQ(Form31->H_Tabel_Eh->fieldAt(0, "s_nom").asString(), "Кирпич");
            EXPECT_EQ(Form31->H_Tabel_Eh->fieldAt(0, "s_night").asString(), "дн.");
            EXPECT_EQ(Form31->H_Tabel_Eh->fieldAt(1, "s_night").asString(), "ноч.");
            // November: day 31 keeps its column, with a silver title and no values.
            const int d31 = grid->columnOf("d31");
            // ASSERT stops the test here, because the header lookups below would be meaningless
            // for column -1.
            ASSERT_NE(d31, -1);
            EXPECT_EQ(grid->model()->headerData(d31, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                      timesheet::kSilver);
            EXPECT_EQ(
                grid->model()->headerData(grid->columnOf("d1"), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                timesheet::kWeekend);   // 1 November 2026 is a Sunday
            EXPECT_EQ(grid->columnWidth(grid->columnOf("s_night")), 50);
            // The export writes the workbook. The button's counter stops at 8, which is the count
            // of sheet rows 3 to 10, ending at the last worker line.
            Form31->Button2->click();
            EXPECT_EQ(Form31->Button2->text(), "Excel (8 из ...)");
        });
    // Row 1 holds the month, and row 2 holds the headers with the kind's caption in column 1. Day
    // N is in column N + 3 (day 1 in column 4, day 31 in column 34). Hours, money and the hourly
    // rate are in columns 35 to 37.
    const xlsxfile::Sheet sheet = exported();
    EXPECT_EQ(sheet.text(1, 1), "Ноябрь 2026");
    EXPECT_EQ(sheet.text(2, 1), "СР. СДЕЛЬНАЯ");
    EXPECT_EQ(sheet.text(2, 2), "Фамилия И.О.");
    EXPECT_EQ(sheet.text(2, 4), "1");   // header and lines agree: day N in column N + 3
    EXPECT_EQ(sheet.text(2, 34), "31");
    EXPECT_EQ(sheet.text(2, 35), "Итого (ч.)");
    EXPECT_EQ(sheet.text(2, 36), "Итого (р.)");
    EXPECT_EQ(sheet.text(2, 37), "Час (р.)");
    // Row 3 is Кирпич's heading, rows 4 and 5 are Petrova's day and night lines, and row 6 is the
    // group total, 600 + 100 = 700.
    EXPECT_EQ(sheet.text(3, 1), "Кирпич");
    EXPECT_EQ(sheet.text(4, 2), "Петрова А.С.");
    EXPECT_EQ(sheet.text(4, 3), "дн.");
    EXPECT_EQ(sheet.text(4, 5), "6");   // day 2
    EXPECT_EQ(sheet.text(4, 35), "6");
    EXPECT_EQ(sheet.text(4, 36), "600");
    EXPECT_EQ(sheet.text(6, 2), "ИТОГО:");
    EXPECT_EQ(sheet.text(6, 36), "700");   // the group's money over all its workers
    // Уборка takes rows 7 to 11, with Ivanov first, and its total is 40 + 80 + 180 = 300. Row 12
    // is the grand total, 700 + 300 = 1000.
    EXPECT_EQ(sheet.text(7, 1), "Уборка");
    EXPECT_EQ(sheet.text(8, 2), "Иванов И.И.");
    EXPECT_EQ(sheet.text(11, 2), "ИТОГО:");
    EXPECT_EQ(sheet.text(11, 36), "300");
    EXPECT_EQ(sheet.text(12, 1), "ИТОГО:");
    EXPECT_EQ(sheet.text(12, 36), "1000");
}

TEST_F(GroupedTimesheetTest, UtilityGroupLinesFollowTheirKindAndAnEmptyMonthExportsZeroTotals)
{
    // 1 December, the first day of the month the window opens on.
    const QDate d(2026, 12, 1);
    inWindow(
        kDecember, "Form31", &TForm1::N22,
        [&] {
            // Kinds 7777 and 7782 in one group both appear in the window opened by N22: 2 h × 100
            // = 200 and 1 h × 50 = 50, so the footer is 250.
            entry(plant->ivanov, 7777, plant->group, d, 2, 100);
            entry(plant->ivanov, 7782, plant->group, d, 1, 50);
        },
        [&] {
            EXPECT_EQ(Form31->caption(), "Табель по ном. гр. хоз. работы (31)");
            ASSERT_EQ(Form31->H_Tabel_Eh->recordCount(), 2);
            QStringList lines;
            for (int r = 0; r < 2; ++r)
                lines << Form31->H_Tabel_Eh->fieldAt(r, "i_type").asString() + ":" +
                        Form31->H_Tabel_Eh->fieldAt(r, "i_time").asString() + "/" +
                        Form31->H_Tabel_Eh->fieldAt(r, "f_price").asString();
            // The lines are sorted so that the check does not depend on the order of the records.
            lines.sort();
            EXPECT_EQ(lines, (QStringList{"7777:2/200", "7782:1/50"}));
            EXPECT_DOUBLE_EQ(Form31->DBGridEh1->footerSum(0, "f_price"), 250);
            // For December, d_date7 is 1 January 2027, not a 13th month.
            EXPECT_EQ(Form31->cur->paramByName("d_date7").value().toDateTime().date(), QDate(2027, 1, 1));

            // Index 0 is January. The year box is not changed, so the export's title reads "Январь
            // 2026".
            Form31->ComboBox1->setCurrentIndex(0);   // January: nothing
            // ComboBox1Change is called directly so that the query reloads for the newly chosen
            // month.
            Form31->ComboBox1Change();
            EXPECT_EQ(Form31->DBGridEh1->groupCount(), 0);
            Form31->Button2->click();
        });
    // An empty month still writes the headers, a blank row 3, a group total of 0 in row 4 and a
    // grand total of 0 in row 5.
    const xlsxfile::Sheet sheet = exported();
    EXPECT_EQ(sheet.text(1, 1), "Январь 2026");
    EXPECT_EQ(sheet.text(2, 1), "ХОЗ. РАБОТЫ");
    EXPECT_EQ(sheet.text(3, 1), "");
    EXPECT_EQ(sheet.text(4, 2), "ИТОГО:");
    EXPECT_EQ(sheet.text(4, 36), "0");
    EXPECT_EQ(sheet.text(5, 1), "ИТОГО:");
    EXPECT_EQ(sheet.text(5, 36), "0");
}

TEST_F(GroupedTimesheetTest, PayrollCountsBothJournalsAndItsSubtotalsMatchTheGrid)
{
    inWindow(
        kDecember, "Form30", &TForm1::N23,
        [&] {
            // 125.00 from each journal on the same day in the same group: both are paid.
            plant->addPosition(plant->ivanov, QDate(2026, 12, 3), 1, 8);   // 10 × 12.5
            // The journal entry of 1 × 125 falls on the day and group of the 125.00 position. Both
            // count, so Ivanov's line is 250.
            entry(plant->ivanov, 7777, plant->group, QDate(2026, 12, 3), 1, 125);
            entry(plant->petrova, 7778, plant->group, QDate(2026, 12, 31), 2, 30);
            // 1 January 2027 is on the upper bound data2 and is left out, so Petrova has only 2 ×
            // 30 = 60.
            entry(plant->petrova, 7778, plant->group, QDate(2027, 1, 1), 2, 30);   // next month
            // The padded caption sorts before "Кирпич", so Уборка is group 0. The export shows the
            // caption without its spaces.
            db->exec(QString("update cmn_classifier.item set s_caption='  Уборка  ' where id=%1").arg(cleaning));
            const int sidorov =
                db->scalar("insert into accounts_dep.person(fio) values ('  Сидоров С.С. ') returning id").toInt();
            // A padded name too, which the sheet also shows trimmed. Sidorov earns 3 × 10 = 30 in
            // Уборка.
            entry(sidorov, 7782, cleaning, QDate(2026, 12, 4), 3, 10);
        },
        [&] {
            EXPECT_EQ(Form30->caption(), "Общий табель ЗП (30)");
            // The period runs from 1 December, included, up to 1 January 2027, left out, as the
            // entry at 222 shows.
            EXPECT_EQ(Form30->H_Tabel->paramByName("data1").value().toDateTime().date(), QDate(2026, 12, 1));
            EXPECT_EQ(Form30->H_Tabel->paramByName("data2").value().toDateTime().date(), QDate(2027, 1, 1));
            pf::GroupingGrid* grid = Form30->DBGridEh1;
            ASSERT_EQ(grid->groupCount(), 2);
            EXPECT_DOUBLE_EQ(grid->footerSum(1, "sum_all"), 250 + 60);   // Кирпич, after "  Уборка  "
            // sum_all_12 is the sum divided by 1.2: 250 / 1.2 = 208.33 and 60 / 1.2 = 50.
            EXPECT_DOUBLE_EQ(grid->footerSum(1, "sum_all_12"), 208.33 + 50);
            EXPECT_DOUBLE_EQ(grid->footerSum(0, "sum_all"), 30);
            Form30->Button2->click();
            EXPECT_EQ(Form30->Button2->text(), "Excel (6 из ...)");   // rows written from row 3, group rows too
        });
    // Column 3 holds the sum and column 4 the sum without РК. Уборка's total is 30 with 30 / 1.2 =
    // 25.
    const xlsxfile::Sheet sheet = exported();
    EXPECT_EQ(sheet.text(1, 1), "Декабрь 2026");
    EXPECT_EQ(sheet.text(2, 1), "Общая ЗП");
    EXPECT_EQ(sheet.text(2, 4), "Сумма без РК (р.)");
    EXPECT_EQ(sheet.text(3, 1), "Уборка");
    EXPECT_EQ(sheet.text(4, 2), "Сидоров С.С.");
    EXPECT_EQ(sheet.text(4, 3), "30");
    EXPECT_EQ(sheet.text(5, 2), "ИТОГО:");
    EXPECT_EQ(sheet.text(5, 3), "30");
    EXPECT_EQ(sheet.text(5, 4), "25");
    EXPECT_EQ(sheet.text(6, 1), "Кирпич");
    EXPECT_EQ(sheet.text(7, 2), "Иванов И.И.");
    EXPECT_EQ(sheet.text(7, 3), "250");
    EXPECT_EQ(sheet.text(8, 2), "Петрова А.С.");
    EXPECT_EQ(sheet.text(8, 3), "60");
    // Кирпич totals 250 + 60 = 310, and 208.33 + 50 = 258.33.
    EXPECT_EQ(sheet.text(9, 2), "ИТОГО:");
    EXPECT_EQ(sheet.text(9, 3), "310");
    EXPECT_EQ(sheet.text(9, 4), "258.33");
    // The grand total adds the group totals: 30 + 310 = 340 and 25 + 258.33 = 283.33.
    EXPECT_EQ(sheet.text(10, 1), "ИТОГО:");
    EXPECT_EQ(sheet.text(10, 3), "340");
    EXPECT_EQ(sheet.text(10, 4), "283.33");
}

// "График" shows each group's footers as a pair of bars, "Сумма" and "Сумма
// без РК"; a group's "Сумма" is its month in both journals.
TEST_F(GroupedTimesheetTest, PayrollChartShowsEachGroupsFootersAsBars)
{
    // Filled in `before`, so that the chart check can find the second group's id.
    int namesake = 0;
    inWindow(
        kDecember, "Form30", &TForm1::N23,
        [&] {
            plant->addPosition(plant->ivanov, QDate(2026, 12, 3), 1, 8);   // 125 in "Кирпич"
            entry(plant->ivanov, 7777, plant->group, QDate(2026, 12, 3), 1, 125);
            entry(plant->petrova, 7778, plant->group, QDate(2026, 12, 31), 2, 30);
            entry(plant->petrova, 7778, plant->group, QDate(2027, 1, 1), 2, 30);   // next month
            entry(plant->petrova, 7782, cleaning, QDate(2026, 12, 4), 3, 10);
            // A second group with the caption "Кирпич". Ivanov's 1 × 40 there becomes its own
            // category, "Кирпич (2)".
            namesake = newGroup("Кирпич");
            entry(plant->ivanov, 7777, namesake, QDate(2026, 12, 5), 1, 40);
        },
        [&] {
            // month(group) totals f_sum from both views, v_nom_s and v_nom_f, over December,
            // independently of the window. It returns 0 when there is no row.
            const auto month = [&](int group) {
                return db
                    ->scalar(QString("select coalesce(sum(f_sum), 0) from (select id_nom, f_sum, d_date from "
                                     "accounts_dep.v_nom_s union all select id_nom, f_sum, d_date from "
                                     "accounts_dep.v_nom_f) v where id_nom=%1 and d_date>='2026-12-01' and "
                                     "d_date<'2027-01-01'")
                                 .arg(group))
                    .toDouble();
            };
            pf::GroupingGrid* grid = Form30->DBGridEh1;
            // Three groups: Кирпич, its namesake and Уборка.
            ASSERT_EQ(grid->groupCount(), 3);
            bool shown = false;
            // The chart as shown, checked inside its window.
            const auto check = [&](pf::Form& form) {
                shown = true;
                // The cast relies on the handler being registered for "ChartWindow" only.
                const kit::PaintedChart chart(static_cast<pf::ChartWindow&>(form));
                EXPECT_EQ(form.caption(), "Общая ЗП по номенклатурным группам, Декабрь 2026");
                EXPECT_EQ(chart.bars()->type(), QAbstractSeries::SeriesTypeBar);
                EXPECT_EQ(chart.categories(), QStringList({"Кирпич", "Кирпич (2)", "Уборка"}));
                ASSERT_EQ(chart.bars()->count(), 2);
                EXPECT_EQ(chart.set(0)->label(), "Сумма");
                EXPECT_EQ(chart.set(1)->label(), "Сумма без РК");
                // The groups are in the order of the categories. The sums are 125 + 125 + 60 =
                // 310, then 40, then 3 × 10 = 30.
                const int groups[] = {plant->group, namesake, cleaning};
                const double sums[] = {310, 40, 30};
                for (int g = 0; g < 3; ++g) {
                    // Each bar must equal the grid's footer exactly and the database total to
                    // within 0.005. The net bar is about the sum / 1.2, for example 310 / 1.2 ≈
                    // 258.33, which is allowed 0.01 because of rounding.
                    EXPECT_DOUBLE_EQ(chart.set(0)->at(g), grid->footerSum(g, "sum_all")) << g;
                    EXPECT_DOUBLE_EQ(chart.set(1)->at(g), grid->footerSum(g, "sum_all_12")) << g;
                    EXPECT_NEAR(chart.set(0)->at(g), month(groups[g]), 0.005) << g;
                    EXPECT_NEAR(chart.set(0)->at(g), sums[g], 0.005) << g;
                    EXPECT_NEAR(chart.set(1)->at(g), sums[g] / 1.2, 0.01) << g;
                }
                // "Сумма" over "Сумма без РК": more of its colour is painted.
                const int sum = chart.near(TForm30::kSumColour), net = chart.near(TForm30::kNetColour);
                // More than 100 pixels near the net colour shows that the net bars were really
                // painted.
                EXPECT_GT(net, 100);
                EXPECT_GT(sum, net);
            };
            modals.on("ChartWindow", [&](pf::Form& form) {
                check(form);
                return pf::ModalResult::Cancel;
            });
            // Button3 opens the chart as a modal window, which the handler above checks and
            // cancels.
            Form30->Button3->click();
            EXPECT_TRUE(shown);
        });
}

TEST_F(GroupedTimesheetTest, PayrollOfAMonthWithoutAmounts)
{
    // No data is written, so December has no amounts at all.
    inWindow(
        kDecember, "Form30", &TForm1::N23, [] {},
        [&] {
            EXPECT_EQ(Form30->DBGridEh1->groupCount(), 0);
            Form30->Button2->click();
        });
    // Even with no groups, the sheet keeps its headers, a blank row 3, a group total of 0 in row 4
    // and a grand total of 0 in row 5.
    const xlsxfile::Sheet sheet = exported();
    EXPECT_EQ(sheet.text(2, 2), "Фамилия И.О.");
    EXPECT_EQ(sheet.text(3, 1), "");
    EXPECT_EQ(sheet.text(4, 2), "ИТОГО:");
    EXPECT_EQ(sheet.text(4, 3), "0");
    EXPECT_EQ(sheet.text(5, 1), "ИТОГО:");
    EXPECT_EQ(sheet.text(5, 4), "0");
}

// Two groups and two workers of one name: each keeps its own lines, heading
// and total, and the grand total counts each group once.
TEST_F(GroupedTimesheetTest, GroupWindowKeepsGroupsAndWorkersOfOneNameApart)
{
    const QDate d(2026, 11, 2);
    inWindow(
        kNovember, "Form31", &TForm1::N19,
        [&] {
            // Two persons with one name have different ids. Each keeps its own day and night
            // lines, in the order of the rows below.
            const int smirnov = worker("Смирнов С.С."), namesake = worker("Смирнов С.С.");
            // cleaning2 repeats the caption of cleaning. Each becomes its own heading with its own
            // footer.
            const int cleaning2 = newGroup("Уборка");
            entry(smirnov, 7778, plant->group, d, 1, 10);
            entry(smirnov, 7778, plant->group, d, 1, 20, 1);
            entry(namesake, 7778, plant->group, d, 2, 10);
            entry(namesake, 7778, plant->group, d, 2, 20, 1);
            entry(plant->petrova, 7778, cleaning, d, 6, 100);
            entry(plant->ivanov, 7778, cleaning2, d, 2, 50);
            entry(plant->petrova, 7778, cleaning2, d, 1, 10);
        },
        [&] {
            // Кирпич: 1 × 10, 1 × 20, 2 × 10 = 20 and 2 × 20 = 40, which total 90. The first
            // Уборка has 6 × 100 = 600. The second has 2 × 50 = 100 and 1 × 10 = 10, which total
            // 110.
            EXPECT_EQ(gridRows(Form31->DBGridEh1, {"fio", "s_night", "f_price"}),
                      (std::vector<std::string>{
                          "G | Кирпич |  | ",
                          "L | Смирнов С.С. | дн. | 10.00",
                          "L | Смирнов С.С. | ноч. | 20.00",
                          "L | Смирнов С.С. | дн. | 20.00",
                          "L | Смирнов С.С. | ноч. | 40.00",
                          "F | ИТОГО: |  | 90.00",
                          "G | Уборка |  | ",
                          "L | Петрова А.С. | дн. | 600.00",
                          "F | ИТОГО: |  | 600.00",
                          "G | Уборка |  | ",
                          "L | Иванов И.И. | дн. | 100.00",
                          "L | Петрова А.С. | дн. | 10.00",
                          "F | ИТОГО: |  | 110.00",
                      }));
            Form31->Button2->click();
        });
    // Sheet rows 3 to 16 in columns 1, 2, 3 and 36 (money). The sheet writes plain numbers where
    // the grid shows two decimals. The grand total is 90 + 600 + 110 = 800, with each group
    // counted once.
    EXPECT_EQ(sheetRows(exported(), 3, 16, {1, 2, 3, 36}),
              (std::vector<std::string>{
                  "Кирпич |  |  | ",
                  " | Смирнов С.С. | дн. | 10",
                  " | Смирнов С.С. | ноч. | 20",
                  " | Смирнов С.С. | дн. | 20",
                  " | Смирнов С.С. | ноч. | 40",
                  " | ИТОГО: |  | 90",
                  "Уборка |  |  | ",
                  " | Петрова А.С. | дн. | 600",
                  " | ИТОГО: |  | 600",
                  "Уборка |  |  | ",
                  " | Иванов И.И. | дн. | 100",
                  " | Петрова А.С. | дн. | 10",
                  " | ИТОГО: |  | 110",
                  "ИТОГО: |  |  | 800",
              }));
}

TEST_F(GroupedTimesheetTest, PayrollKeepsGroupsAndWorkersOfOneNameApart)
{
    const QDate d(2026, 12, 3);
    inWindow(
        kDecember, "Form30", &TForm1::N23,
        [&] {
            const int smirnov = worker("Смирнов С.С."), namesake = worker("Смирнов С.С.");
            const int cleaning2 = newGroup("Уборка");
            // Kinds 7777 and 7778 both count. Кирпич has 100, 3 × 10 = 30 and 5 × 10 = 50, so its
            // total is 180.
            entry(plant->ivanov, 7777, plant->group, d, 1, 100);
            entry(smirnov, 7778, plant->group, d, 3, 10);
            entry(namesake, 7778, plant->group, d, 5, 10);
            entry(plant->petrova, 7778, cleaning, d, 1, 10);
            entry(plant->ivanov, 7778, cleaning2, d, 2, 10);
            entry(plant->petrova, 7778, cleaning2, d, 1, 5);
        },
        [&] {
            // Each line's net value is rounded first: 100 / 1.2 = 83.33. The footers add those
            // rounded values, so the last group has 16.67 + 4.17 = 20.84, not 25 / 1.2 = 20.83.
            EXPECT_EQ(gridRows(Form30->DBGridEh1, {"fio", "sum_all", "sum_all_12"}),
                      (std::vector<std::string>{
                          "G | Кирпич |  | ",
                          "L | Иванов И.И. | 100.00 | 83.33",
                          "L | Смирнов С.С. | 30.00 | 25.00",
                          "L | Смирнов С.С. | 50.00 | 41.67",
                          "F | ИТОГО: | 180.00 | 150.00",
                          "G | Уборка |  | ",
                          "L | Петрова А.С. | 10.00 | 8.33",
                          "F | ИТОГО: | 10.00 | 8.33",
                          "G | Уборка |  | ",
                          "L | Иванов И.И. | 20.00 | 16.67",
                          "L | Петрова А.С. | 5.00 | 4.17",
                          "F | ИТОГО: | 25.00 | 20.84",
                      }));
            Form30->Button2->click();
        });
    // The grand total is 180 + 10 + 25 = 215. Its net value, 150 + 8.33 + 20.84 = 179.17, also
    // adds rounded figures.
    EXPECT_EQ(sheetRows(exported(), 3, 15, {1, 2, 3, 4}),
              (std::vector<std::string>{
                  "Кирпич |  |  | ",
                  " | Иванов И.И. | 100 | 83.33",
                  " | Смирнов С.С. | 30 | 25",
                  " | Смирнов С.С. | 50 | 41.67",
                  " | ИТОГО: | 180 | 150",
                  "Уборка |  |  | ",
                  " | Петрова А.С. | 10 | 8.33",
                  " | ИТОГО: | 10 | 8.33",
                  "Уборка |  |  | ",
                  " | Иванов И.И. | 20 | 16.67",
                  " | Петрова А.С. | 5 | 4.17",
                  " | ИТОГО: | 25 | 20.84",
                  "ИТОГО: |  | 215 | 179.17",
              }));
}

// A month of both journals with what the group statements must tell apart:
// groups with several workers, kinds 7777, 7782 and 7778 in one group, night
// hours, an entry without a price, entries just outside the month, two groups
// of one name, and a stale line whose group has no entry in the month.
TEST_F(GroupedTimesheetTest, GroupStatementsGiveTheRowsOfTheirFirstWording)
{
    // No window is opened. The statements run on the database inside the journal for November.
    inJournal(kNovember, [&] {
        const int sidorov = worker("Сидоров С.С.");
        const int bricks2 = newGroup("Кирпич");
        const int empty = newGroup("Плитка");
        // Day 30 is the month's last day. day % 5 + 1 gives Sidorov 3, 4, 3 and 1 hours. day % 2
        // makes the bricks2 lines night lines on days 3 and 17 only.
        for (int day : {2, 3, 17, 30}) {
            const QDate d(2026, 11, day);
            entry(plant->ivanov, 7777, plant->group, d, 8, 180);
            entry(plant->petrova, 7782, plant->group, d, 4, 150);
            entry(plant->petrova, 7777, plant->group, d, 2, 216, 1);
            entry(sidorov, 7777, cleaning, d, day % 5 + 1, 180);
            entry(sidorov, 7778, plant->group, d, 8, 412.37);
            entry(plant->ivanov, 7778, bricks2, d, 3, 97.5, day % 2);
        }
        // Entries on 31 October and 1 December must be left out.
        entry(plant->ivanov, 7777, bricks2, QDate(2026, 10, 31), 8, 180);   // the months around
        entry(plant->ivanov, 7777, bricks2, QDate(2026, 12, 1), 8, 180);
        entry(plant->petrova, 7778, cleaning, QDate(2026, 12, 1), 8, 99);
        // The price is null here. afterSave is called by hand because the row does not go through
        // entry().
        db->exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, cnt, price) "
                         "values (%1, 7777, %2, date '2026-11-05', 11, 2026, 6, null)")
                     .arg(plant->ivanov)
                     .arg(cleaning));
        upkeep::afterSave(*DataModule6, upkeep::UtilityCell{plant->ivanov, 7777, 0, cleaning, QDate(2026, 11, 5)});
        // Stale h_tabel rows of both kinds for "Плитка", a group with no entry in November.
        for (int kind : {7777, 7778})
            db->exec(QString("insert into accounts_dep.h_tabel(w_id, month, year, smena, i_type, i_night, id_nom, d9) "
                             "values (%1, 11, 2026, 0, %2, 0, %3, 4)")
                         .arg(plant->petrova)
                         .arg(kind)
                         .arg(empty));
        // setPeriod fills the statement's parameters for November 2026.
        const auto november = [](pf::Query& q) { timesheet::setPeriod(q, 11, 2026); };
        for (bool utility : {true, false}) {
            const std::vector<std::string> ours = db->rows(TForm31::groupSql(utility), november);
            EXPECT_EQ(ours, db->rows(first_written::groupSql(utility), november)) << utility;
            // The row count includes the row of column names, and it differs between the two
            // variants.
            EXPECT_EQ(ours.size(), utility ? 7u : 5u) << utility;   // the column names and the lines
        }
    });
}

// Both journals over a month and its neighbours, with what the payroll must
// keep: amounts of a day rounded before they are added up, the same day in
// both journals, workers in two groups, a worker of utility work only, a
// position of a worker who is only a contractor, of a product without a
// group, and an entry without a price.
TEST_F(GroupedTimesheetTest, PayrollStatementGivesTheRowsOfItsFirstWording)
{
    inJournal(kNovember, [&] {
        const int sidorov = worker("Сидоров С.С.");
        // A product without a group, which the position at 515 is moved to.
        const int loose = db->scalar("insert into cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs) "
                                     "values ('Без группы', '', 6) returning id")
                              .toInt();
        for (int day : {1, 2, 15, 30})
            for (int shift = 1; shift <= 2; ++shift) {
                const QDate d(2026, 11, day);
                // Four days, including both ends of the month, times two shifts. On odd days the
                // position's flag is set.
                const int a = plant->addPosition(plant->ivanov, d, shift, 4, 3 + day, day % 2);
                // The price is reset to 0.3333 on odd days and 17.125 on even days, so a day's
                // amount needs rounding before it is added up.
                db->exec(QString("update accounts_dep.smena set cena = %1 where id = %2")
                             .arg(day % 2 ? "0.3333" : "17.125")
                             .arg(a));
                plant->addPosition(plant->petrova, d, shift, 8, 7);
                // Positions of codeOnly, a worker who is only a contractor. Petrova's utility
                // entries use the price 0.335.
                plant->addPosition(plant->codeOnly, d, shift, 8, 5);
                entry(plant->petrova, 7777, cleaning, d, 3, 0.335);
                entry(sidorov, 7782, plant->group, d, 8, 150);
            }
        const int off = plant->addPosition(plant->ivanov, QDate(2026, 11, 3), 1, 8, 4);
        // The position's product becomes the one without a group.
        db->exec(QString("update accounts_dep.smena set i_id = %1 where id = %2").arg(loose).arg(off));
        // Positions and entries on 31 October and 1 December, both outside the period.
        for (const QDate& d : {QDate(2026, 10, 31), QDate(2026, 12, 1)}) {
            plant->addPosition(plant->ivanov, d, 1, 8, 100);
            entry(sidorov, 7777, cleaning, d, 8, 180);
        }
        db->exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, cnt, price) "
                         "values (%1, 7777, %2, date '2026-11-20', 11, 2026, 5, null)")
                     .arg(sidorov)
                     .arg(cleaning));
        // The payroll statement has two pairs of bounds: data1 and data3 are the lower bound, 1
        // November, and data2 and data4 are the upper bound, 1 December.
        const auto november = [](pf::Query& q) {
            for (const char* lower : {"data1", "data3"})
                q.paramByName(QLatin1String(lower)).setDate(QDate(2026, 11, 1));
            for (const char* upper : {"data2", "data4"})
                q.paramByName(QLatin1String(upper)).setDate(QDate(2026, 12, 1));
        };
        const std::vector<std::string> ours = db->rows(TForm30::payrollSql(), november);
        EXPECT_EQ(ours, db->rows(first_written::payrollSql(), november));
        EXPECT_EQ(ours.size(), 6u);   // the column names and five lines
    });
}

}   // namespace
