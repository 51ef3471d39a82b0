/*
 * Checks Form27, the per-worker timesheet window, in the modes opened by its menu commands:
 * piecework (N9, Tag 9), general (N17, Tag 17), average piece rate (N18, Tag 15) and utility work
 * (N20, Tag 14). It also checks the window's exports, its rebuild button and its SQL statements.
 * The base fixture seeds a February 2026 plant with shift positions, a utility entry, and the
 * h_tabel rows these stand for, so the windows read ready-made day cells. The derived fixture
 * writes entries followed by upkeep calls, so the cells follow the journal. Several tests check,
 * after the window is cancelled, that the columns, widths and queries of a mode are reset.
 */
#include "kit/journal_fixture.h"
#include "kit/kit.h"

#include "app/journal_window.h"
#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"
#include "platform/xlsx/opener.h"
#include "platform/xlsx_file.h"
#include "reference/first_written.h"
#include "domain/spreadsheet_export.h"
#include "timesheets/piecework_timesheet_window.h"
#include "timesheets/timesheet_month.h"

#include <QTemporaryDir>

namespace {

// February 2026 has 28 days, so the grid hides days 29 to 31.
const QDate kToday(2026, 2, 10);   // February 2026: 28 days

// The piecework and general timesheets, opened by their menu commands on a
// month where Ivanov has 8 h of piecework (125.00) and 2 h of utility work
// at 100.00, and Petrova piecework only.
class PieceworkTimesheetTest : public kit::ClientTest {
protected:
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
        // Ivanov's position brings 125.00 on 2 February in shift 1, and Petrova's brings 50.00 in
        // shift 2.
        plant->addPosition(plant->ivanov, QDate(2026, 2, 2), 1, 8);       // 10 × 12.5
        plant->addPosition(plant->petrova, QDate(2026, 2, 2), 2, 6, 4);   // 4 × 12.5
        // 2 h × 100 = 200 of utility work. There is no afterSave here, so its day cell is written
        // by hand at 574.
        plant->addEntry(plant->ivanov, 7777, plant->group, QDate(2026, 2, 3), 2, 100);
        // Shift rows: Ivanov has 8 h in shift 1 and Petrova 6 h in shift 2, both on day 2.
        db->exec(QString("insert into accounts_dep.h_tabel(w_id, smena, month, year, d2) values (%1, 1, 2, 2026, 8), "
                         "(%2, 2, 2, 2026, 6)")
                     .arg(plant->ivanov)
                     .arg(plant->petrova));
        // Ivanov's utility row, kind 7777 in the plant's group, with 2 h on day 3.
        db->exec(QString("insert into accounts_dep.h_tabel(w_id, i_type, id_nom, month, year, d3) values "
                         "(%1, 7777, %2, 2, 2026, 2)")
                     .arg(plant->ivanov)
                     .arg(plant->group));
    }
    // Runs the body in the window opened by a menu command of the journal window.
    void inTimesheet(QAction* TForm1::*command, std::function<void()> body)
    {
        // The month the window starts on follows from kToday.
        inJournal(kToday, [&] { open(command, body); });
    }
    void open(QAction* TForm1::*command, std::function<void()> body)
    {
        bool ran = false;
        // Every mode opens the same form, Form27. The body runs while it is open, and Cancel
        // closes it.
        modals.on("Form27", [&](pf::Form&) {
            ran = true;
            body();
            return pf::ModalResult::Cancel;
        });
        (Form1->*command)->trigger();
        // Fails if the command showed no Form27, in which case the body never ran.
        EXPECT_TRUE(ran);
    }
    // Reads a field of record `record` of the window's current query as text. A null field reads
    // as "".
    QString field(const char* name, int record = 0) { return Form27->cur->fieldAt(record, name).asString(); }
    QStringList totals()
    {
        // The four totals of the window, read from its DBText labels.
        return {Form27->DBText1->text(), Form27->DBText2->text(), Form27->DBText3->text(), Form27->DBText4->text()};
    }
    std::unique_ptr<JournalFixture> plant;
};

TEST_F(PieceworkTimesheetTest, PieceworkShowsTheShiftRowsAndItsColumns)
{
    inTimesheet(&TForm1::N9, [&] {
        EXPECT_EQ(Form27->caption(), "Табель сделка (27)");
        // Tag 9 is the piecework mode.
        EXPECT_EQ(Form27->Tag, 9);
        EXPECT_EQ(Form27->ComboBox1->currentText(), "Февраль");
        EXPECT_EQ(Form27->cb_year->currentText(), "2026");
        pf::DbGrid* grid = Form27->DBGrid;
        // The piecework mode has no day/night column. Column 0 holds the name, so day N is column
        // N, as d28 at 28 shows.
        EXPECT_EQ(grid->columnOf("s_night"), -1);
        EXPECT_EQ(grid->columnOf("d29"), -1);   // February: days 29 to 31 hidden
        EXPECT_EQ(grid->columnOf("d31"), -1);
        EXPECT_EQ(grid->columnOf("d28"), 28);
        // In February the first column is 60 wider than the 238 it has in a 31-day month.
        EXPECT_EQ(grid->columnWidth(0), 238 + 60);
        EXPECT_NE(grid->columnOf("average_price"), -1);
        EXPECT_EQ(grid->model()->headerData(grid->columnOf("d7"), Qt::Horizontal).toString(), "7");
        EXPECT_EQ(grid->model()->headerData(grid->columnOf("f_price"), Qt::Horizontal).toString(), "Итого (р.)");

        // Two records, Ivanov and Petrova. Ivanov's utility row is not part of this mode.
        ASSERT_EQ(Form27->cur->recordCount(), 2);
        EXPECT_EQ(field("fio"), "Иванов И.И.");
        EXPECT_EQ(field("d2"), "8");
        EXPECT_EQ(field("d3"), "");   // the utility row is not piecework
        EXPECT_EQ(field("i_time"), "8");
        EXPECT_EQ(field("f_price"), "125");
        // 125 / 8 = 15.625, shown as 15.63.
        EXPECT_EQ(field("average_price"), "15.63");
        // The second total is the month's utility money, 2 h × 100 = 200. The third is the shift
        // money, 125 + 50 = 175. The fourth is their sum, 375.
        EXPECT_EQ(totals(), (QStringList{"", "200.00", "175.00", "375.00"}));

        // A month with shift work only still has its plant total.
        Form27->ComboBox1->setCurrentIndex(0);
        // Petrova's position moves to 5 January, so January has 50.00 of shift work and no utility
        // money.
        db->exec(QString("update accounts_dep.smena set data='2026-01-05' where w_id=%1").arg(plant->petrova));
        Form27->ComboBox1Change();
        EXPECT_EQ(totals(), (QStringList{"", "", "50.00", "50.00"}));
        EXPECT_EQ(grid->columnWidth(0), 238);   // 31 days: the mode's own width
    });
    // After the window closes, the first column is back to 208, the day/night column is back and
    // H_Tabel0 is closed.
    EXPECT_EQ(Form27->DBGrid->columnWidth(0), 208);
    EXPECT_NE(Form27->DBGrid->columnOf("s_night"), -1);
    EXPECT_FALSE(Form27->H_Tabel0->active());
}

TEST_F(PieceworkTimesheetTest, GeneralAddsUtilityHoursAndMoney)
{
    // A row in May 2024 adds 2024 to the year list, which runs from 2024 to 2026 in ascending
    // order.
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, smena, month, year, d1) values (%1, 1, 5, 2024, 8)")
                 .arg(plant->ivanov));
    inTimesheet(&TForm1::N17, [&] {
        EXPECT_EQ(Form27->caption(), "Общий табель (27)");
        EXPECT_EQ(Form27->Tag, 17);
        EXPECT_EQ(Form27->DBGrid->columnOf("average_price"), -1);
        EXPECT_EQ(Form27->DBGrid->columnOf("s_night"), -1);
        // In the general mode the first column is 304, plus the 60 for February.
        EXPECT_EQ(Form27->DBGrid->columnWidth(0), 304 + 60);
        QStringList years;
        for (int i = 0; i < Form27->cb_year->count(); ++i)
            years << Form27->cb_year->itemText(i);
        EXPECT_EQ(years, (QStringList{"2024", "2026"}));
        ASSERT_EQ(Form27->cur->recordCount(), 2);
        // Ivanov's utility hours on day 3 join his shift hours: 8 + 2 = 10 h, and 125 + 200 = 325.
        EXPECT_EQ(field("d2"), "8");
        EXPECT_EQ(field("d3"), "2");
        EXPECT_EQ(field("i_time"), "10");
        EXPECT_EQ(field("f_price"), "325");
        EXPECT_EQ(field("i_time", 1), "6");   // Petrova: the same hours as in the piecework timesheet
        // December: every upper bound is 1 January of the next year.
        Form27->ComboBox1->setCurrentIndex(11);
        // December's upper bounds are 1 January of the next year, and its lower bound d_date8 is 1
        // December.
        Form27->ComboBox1Change();
        for (const char* upper : {"d_date1", "d_date7"})
            EXPECT_EQ(Form27->cur->paramByName(upper).value().toDateTime().date(), QDate(2027, 1, 1)) << upper;
        EXPECT_EQ(Form27->cur->paramByName("d_date8").value().toDateTime().date(), QDate(2026, 12, 1));
        EXPECT_EQ(Form27->all_price->paramByName("d_date3").value().toDateTime().date(), QDate(2027, 1, 1));
    });
    // Closing the general mode brings the average_price column back.
    EXPECT_NE(Form27->DBGrid->columnOf("average_price"), -1);
}

TEST_F(PieceworkTimesheetTest, ExportsFollowTheMode)
{
    // This fixture installs no export hooks of its own, so the test sets them up and removes them
    // at 688.
    QTemporaryDir dir;
    spreadsheet::setExportFolder(dir.path());
    xlsxfile::KeepingOpener opener;
    pf::xlsx::setOpener(&opener);
    inJournal(kToday, [&] {
        open(&TForm1::N9, [&] {
            // Moving to the last record, Petrova, before exporting gives a counter of "2 из 2".
            // The grid returns to record 2 afterwards.
            Form27->cur->last();
            Form27->Button2->click();
            EXPECT_EQ(Form27->Button2->text(), "Excel (2 из 2)");
            EXPECT_EQ(Form27->cur->recNo(), 2);   // the grid stays on its row
        });
        // Once the window has closed, the button shows plain "Excel" again.
        EXPECT_EQ(Form27->Button2->text(), "Excel");
        open(&TForm1::N17, [&] { Form27->Button2->click(); });
    });
    pf::xlsx::setOpener(nullptr);
    spreadsheet::setExportFolder({});
    ASSERT_EQ(opener.opened.size(), 2u);

    // The piecework sheet leaves column 2 empty. Day N is in column N + 2, and days 29 to 31 are
    // written even though the grid hides them. Columns 34 to 36 hold the hours, the money and the
    // hourly rate, such as 125 / 8 = 15.63.
    const xlsxfile::Sheet piecework = xlsxfile::read(opener.opened[0]).sheets.front();
    EXPECT_EQ(piecework.text(1, 1), "Февраль 2026");
    EXPECT_EQ(piecework.text(2, 1), "Фамилия И.О.");
    EXPECT_EQ(piecework.text(2, 2), "");
    EXPECT_EQ(piecework.text(2, 3), "1");
    EXPECT_EQ(piecework.text(2, 33), "31");
    EXPECT_EQ(piecework.text(2, 34), "Итого (ч.)");
    EXPECT_EQ(piecework.text(2, 35), "Итого (р.)");
    EXPECT_EQ(piecework.text(2, 36), "Час (р.)");
    EXPECT_EQ(piecework.text(3, 1), "Иванов И.И.");
    EXPECT_EQ(piecework.text(3, 2), "");
    EXPECT_EQ(piecework.text(3, 4), "8");   // day 2
    EXPECT_EQ(piecework.text(3, 34), "8");
    EXPECT_EQ(piecework.text(3, 35), "125");
    EXPECT_EQ(piecework.text(3, 36), "15.63");
    EXPECT_EQ(piecework.text(4, 1), "Петрова А.С.");

    // The general sheet has no hourly-rate column. Day 3 holds the utility hours, in column 5, and
    // the totals are 10 h and 325.
    const xlsxfile::Sheet general = xlsxfile::read(opener.opened[1]).sheets.front();
    EXPECT_EQ(general.text(2, 36), "");
    EXPECT_EQ(general.text(3, 5), "2");   // day 3: utility work
    EXPECT_EQ(general.text(3, 34), "10");
    EXPECT_EQ(general.text(3, 35), "325");
    EXPECT_EQ(general.text(3, 36), "");
}

}   // namespace

namespace {

// The utility-work and average-piece-rate timesheets per worker, on entries
// written as the entry dialog writes them, with their day cells kept.
class ByWorkerTimesheetTest : public PieceworkTimesheetTest {
protected:
    // One more group, and two persons with no journal rows yet.
    void SetUp() override
    {
        PieceworkTimesheetTest::SetUp();
        cleaning = db->scalar("insert into cmn_classifier.item(s_caption) values ('Уборка') returning id").toInt();
        sidorov = db->scalar("insert into accounts_dep.person(fio) values ('Сидоров С.С.') returning id").toInt();
        orlov = db->scalar("insert into accounts_dep.person(fio) values ('Орлов О.О.') returning id").toInt();
    }
    void entry(int worker, int kind, int group, int day, int hours, double price, int night = 0)
    {
        // Every entry falls on a February day and is kept by afterSave, so it shows up without a
        // rebuild.
        plant->addEntry(worker, kind, group, QDate(2026, 2, day), hours, price, night);
        upkeep::afterSave(*DataModule6, upkeep::UtilityCell{worker, kind, night, group, QDate(2026, 2, day)});
    }
    // The line of a worker and day/night text.
    int line(const QString& fio, const QString& night, const QString& kind = {})
    {
        // Linear search over the loaded records. An empty kind matches any kind. Returns -1 when
        // no line matches.
        for (int r = 0; r < Form27->cur->recordCount(); ++r)
            if (field("fio", r) == fio && field("s_night", r) == night &&
                (kind.isEmpty() || field("i_type", r) == kind))
                return r;
        return -1;
    }
    int cleaning = 0, sidorov = 0, orlov = 0;
};

TEST_F(ByWorkerTimesheetTest, AveragePieceRateLinesPerWorkerAndDayOrNight)
{
    inJournal(kToday, [&] {
        // Petrova by day: 6 × 100 on day 4 and 2 × 140 on day 5 in another group. By night: 3 ×
        // 120 on day 6. Sidorov has 2 h and 3 h on day 4, in two groups.
        entry(plant->petrova, 7778, plant->group, 4, 6, 100);
        entry(plant->petrova, 7778, cleaning, 5, 2, 140);
        entry(plant->petrova, 7778, plant->group, 6, 3, 120, 1);
        entry(sidorov, 7778, plant->group, 4, 2, 50);
        entry(sidorov, 7778, cleaning, 4, 3, 50);
        // Orlov's only entry was deleted: his row keeps a 0 cell.
        entry(orlov, 7778, plant->group, 4, 5, 50);
        // The entry is deleted and afterDelete keeps the cell, which leaves Orlov's row with 0 on
        // day 4.
        db->exec(QString("delete from accounts_dep.fatigue where id_p=%1").arg(orlov));
        upkeep::afterDelete(*DataModule6, upkeep::UtilityCell{orlov, 7778, 0, plant->group, QDate(2026, 2, 4)});
        open(&TForm1::N18, [&] {
            EXPECT_EQ(Form27->caption(), "Табель ср. сдельная (27)");
            EXPECT_EQ(Form27->Tag, 15);
            // In this mode the day/night column is column 1.
            EXPECT_EQ(Form27->DBGrid->columnOf("s_night"), 1);
            EXPECT_NE(Form27->DBGrid->columnOf("average_price"), -1);
            EXPECT_EQ(Form27->DBGrid->columnWidth(0), 208 + 60);
            // Four lines: Petrova by day and by night, Sidorov, and Orlov.
            EXPECT_EQ(Form27->cur->recordCount(), 4);
            const int day = line("Петрова А.С.", "дн."), night = line("Петрова А.С.", "ноч.");
            ASSERT_GE(day, 0);
            ASSERT_GE(night, 0);
            EXPECT_EQ(field("i_time", day), "8");
            // 6 × 100 + 2 × 140 = 880 over 8 h, so the average is 110.
            EXPECT_EQ(field("f_price", day), "880");
            EXPECT_EQ(field("average_price", day), "110");
            EXPECT_EQ(field("d4", day), "6");
            EXPECT_EQ(field("d5", day), "2");
            EXPECT_EQ(field("d6", day), "");
            EXPECT_EQ(field("i_time", night), "3");
            EXPECT_EQ(field("d6", night), "3");
            EXPECT_EQ(field("d4", line("Сидоров С.С.", "дн.")), "5");   // two groups in one cell
            const int orlovLine = line("Орлов О.О.", "дн.");
            ASSERT_GE(orlovLine, 0);
            // Orlov's row keeps a 0 cell but has no hours, and its average is 0.
            EXPECT_EQ(field("d4", orlovLine), "0");
            EXPECT_EQ(field("i_time", orlovLine), "");
            EXPECT_EQ(field("average_price", orlovLine), "0");
        });
    });
}

TEST_F(ByWorkerTimesheetTest, UtilityWorkLinesFollowTheirKind)
{
    QTemporaryDir dir;
    spreadsheet::setExportFolder(dir.path());
    xlsxfile::KeepingOpener opener;
    pf::xlsx::setOpener(&opener);
    inJournal(kToday, [&] {
        // 1 h × 50 of kind 7782 on day 3, and 3 h × 100 of kind 7777 by night on day 4.
        entry(plant->ivanov, 7782, plant->group, 3, 1, 50);
        entry(plant->ivanov, 7777, plant->group, 4, 3, 100, 1);
        open(&TForm1::N20, [&] {
            EXPECT_EQ(Form27->caption(), "Табель хоз. работы (27)");
            EXPECT_EQ(Form27->Tag, 14);
            // Three lines: the day line of kind 7777 from SetUp, the day line of kind 7782, and
            // the night line of kind 7777.
            ASSERT_EQ(Form27->cur->recordCount(), 3);
            const int utility = line("Иванов И.И.", "дн.", "7777"), other = line("Иванов И.И.", "дн.", "7782");
            ASSERT_GE(utility, 0);
            ASSERT_GE(other, 0);
            // The SetUp entry gives 2 h and 200.
            EXPECT_EQ(field("i_time", utility), "2");
            EXPECT_EQ(field("f_price", utility), "200");
            EXPECT_EQ(field("i_time", other), "1");
            EXPECT_EQ(field("f_price", other), "50");
            EXPECT_EQ(field("d3", other), "1");
            EXPECT_EQ(field("i_time", line("Иванов И.И.", "ноч.")), "3");
            Form27->Button2->click();
        });
    });
    pf::xlsx::setOpener(nullptr);
    spreadsheet::setExportFolder({});
    ASSERT_EQ(opener.opened.size(), 1u);
    const xlsxfile::Sheet sheet = xlsxfile::read(opener.opened[0]).sheets.front();
    // The utility sheet has the hourly-rate column. Row 3 is the day line of kind 7777: 200 / 2 =
    // 100.
    EXPECT_EQ(sheet.text(2, 36), "Час (р.)");
    EXPECT_EQ(sheet.text(3, 2), "дн.");
    EXPECT_EQ(sheet.text(3, 36), "100");
}

}   // namespace

namespace {

TEST_F(PieceworkTimesheetTest, RebuildMakesTheUtilityRowsAnewAndLeavesTheShiftRows)
{
    // A night entry on 28 February without afterSave, so it has no cell until the rebuild.
    plant->addEntry(plant->petrova, 7778, plant->group, QDate(2026, 2, 28), 4, 50, 1);
    // A stale utility row of a combination without journal rows.
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, i_type, id_nom, month, year, d9) values "
                     "(%1, 7782, %2, 2, 2026, 9)")
                 .arg(plant->petrova)
                 .arg(plant->group));
    inTimesheet(&TForm1::N17, [&] {
        // Button3 rebuilds the month's utility rows from the journal.
        Form27->Button3->click();
        // Two rows with smena 0 remain: Ivanov's kind 7777 and Petrova's night row of kind 7778.
        // The stale row of kind 7782 is gone.
        EXPECT_EQ(db->count("accounts_dep.h_tabel where month=2 and smena=0"), 2);
        EXPECT_EQ(
            db->scalar(QString("select d3 from accounts_dep.h_tabel where w_id=%1 and i_type=7777").arg(plant->ivanov))
                .toInt(),
            2);
        EXPECT_EQ(db->scalar(QString("select d28 from accounts_dep.h_tabel where w_id=%1 and i_type=7778 and "
                                     "i_night=1")
                                 .arg(plant->petrova))
                      .toInt(),
                  4);
        // The two shift rows are untouched.
        EXPECT_EQ(db->count("accounts_dep.h_tabel where month=2 and smena>0"), 2);
        // After the rebuild the progress bar is hidden and the query is open again.
        EXPECT_FALSE(Form27->PB->isVisibleTo(Form27));
        EXPECT_TRUE(Form27->cur->active());
        // Record 1 is Petrova, whose night hours on day 28 now show.
        EXPECT_EQ(field("d28", 1), "4");   // the general timesheet shows it at once
    });
}

// Beside the month of the fixture: a worker's rows of two shifts, positions
// of every shift and on both ends of the month, positions without hours, a
// row without positions, utility work on both ends of the month, with a
// price missing, and of a worker without positions.
TEST_F(PieceworkTimesheetTest, PieceworkAndGeneralStatementsGiveTheRowsOfTheirFirstWording)
{
    // idle has an h_tabel row but no positions.
    const int sidorov = db->scalar("insert into accounts_dep.person(fio) values ('Сидоров С.С.') returning id").toInt();
    const int idle = db->scalar("insert into accounts_dep.person(fio) values ('Простоев П.П.') returning id").toInt();
    // Each of four shifts: Ivanov on the month's last day, with the flag on odd shifts; Petrova on
    // its first day; Sidorov with 0 hours.
    for (int shift = 1; shift <= 4; ++shift) {
        plant->addPosition(plant->ivanov, QDate(2026, 2, 28), shift, 3, 7 + shift, shift % 2);
        plant->addPosition(plant->petrova, QDate(2026, 2, 1), shift, 5, 2 * shift);
        plant->addPosition(sidorov, QDate(2026, 2, 14), shift, 0, 4);
    }
    // Positions on 31 January and 1 March, outside February.
    plant->addPosition(plant->ivanov, QDate(2026, 1, 31), 1, 8, 50);
    plant->addPosition(plant->petrova, QDate(2026, 3, 1), 2, 8, 50);
    // Ivanov has a row in shift 3. Sidorov's row has 0 on day 14 and null on day 28. Idle's row
    // has no positions behind it.
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, smena, month, year, d14, d28) values (%1, 3, 2, 2026, 3, "
                     "3), (%2, 1, 2, 2026, 0, null), (%3, 1, 2, 2026, 8, null)")
                 .arg(plant->ivanov)
                 .arg(sidorov)
                 .arg(idle));
    const int cleaner = db->scalar("insert into accounts_dep.person(fio) values ('Чистов Ч.Ч.') returning id").toInt();
    // Utility entries on both ends of February and just outside it, including one for cleaner, a
    // worker with no positions.
    for (const QDate& d : {QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2026, 2, 28), QDate(2026, 3, 1)}) {
        plant->addEntry(cleaner, 7782, plant->group, d, 8, 150);
        plant->addEntry(plant->petrova, 7778, plant->group, d, 4, 212.5, 1);
    }
    // A utility entry with a null price.
    db->exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, cnt, price) values "
                     "(%1, 7777, %2, date '2026-02-11', 2, 2026, 3, null)")
                 .arg(sidorov)
                 .arg(plant->group));
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, i_type, id_nom, month, year, d1) values (%1, 7782, %2, 2, "
                     "2026, 8)")
                 .arg(cleaner)
                 .arg(plant->group));
    // setPeriod fills the statements' parameters for February 2026.
    const auto february = [](pf::Query& q) { timesheet::setPeriod(q, 2, 2026); };
    const std::vector<std::string> ours = db->rows(TForm27::pieceworkSql(), february);
    EXPECT_EQ(ours, db->rows(first_written::pieceworkSql(), february));
    EXPECT_EQ(ours.size(), 5u);   // the column names and four workers
    const std::vector<std::string> general = db->rows(TForm27::generalSql(), february);
    EXPECT_EQ(general, db->rows(first_written::generalSql(), february));
    // The general statement has one more row than piecework, the line of cleaner, the utility
    // worker.
    EXPECT_EQ(general.size(), 6u);   // and the utility worker
}

}   // namespace
