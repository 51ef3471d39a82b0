/*
 * Checks how upkeep::afterSave and upkeep::afterDelete keep single day cells of the
 * accounts_dep.h_tabel timesheet in step with the journals. Each test adds journal rows through
 * JournalFixture, calls one upkeep step for one cell key, then reads the d<day> column back with
 * SQL. Shift cells are keyed by worker, shift, month and year, and utility cells by worker, kind,
 * night flag and group, whose rows carry smena 0. The module's connection must be open on the test
 * database before any step runs, because the steps write through it. The last test runs two
 * clients in threads against a held table lock.
 */
#include "kit/journal_fixture.h"

#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"

#include <QDeadlineTimer>
#include <latch>
#include <thread>

namespace {

class UpkeepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.ADO_DB->setConnectionString(db.connectionString());
        module.ADO_DB->open();
    }
    // A missing row and an unset cell both come back as a null QVariant, so tests compare with
    // QVariant(0) when a written zero must be told apart from an absent cell.
    QVariant shiftCell(int worker, int shift, int day, int month = 6)
    {
        return db.scalar(QString("select d%1 from accounts_dep.h_tabel where w_id=%2 and smena=%3 and month=%4 and "
                                 "year=2024")
                             .arg(day)
                             .arg(worker)
                             .arg(shift)
                             .arg(month));
    }
    void addUtility(int worker, qint64 kind, int night, int group, const QDate& date, int hours)
    {
        // Passes the group before the date and the night flag last, which is the order addEntry
        // takes, with 150 fixed in between.
        plant.addEntry(worker, kind, group, date, hours, 150, night);
    }
    // A utility row is found by kind in i_type, night flag in i_night and group in id_nom, within
    // June 2024 and with no shift filter.
    QVariant utilityCell(int worker, qint64 kind, int night, int group, int day)
    {
        return db.scalar(QString("select d%1 from accounts_dep.h_tabel where w_id=%2 and i_type=%3 and i_night=%4 and "
                                 "id_nom=%5 and month=6 and year=2024")
                             .arg(day)
                             .arg(worker)
                             .arg(kind)
                             .arg(night)
                             .arg(group));
    }
    kit::TestDatabase db;
    JournalFixture plant{db};
    TDataModule6 module;
    // Monday 3 June 2024, so its cell is d3 and day.addDays(1) lands in d4.
    const QDate day{2024, 6, 3};
};

// The month's first save creates the row with only d3 set, and d4 stays null rather than 0. A
// shift row keeps i_type and i_night at 0.
TEST_F(UpkeepTest, FirstPositionOfTheMonthInsertsOnlyThatDay)
{
    plant.addPosition(plant.ivanov, day, 2, 8);
    upkeep::afterSave(module, upkeep::ShiftCell{plant.ivanov, 2, day});
    EXPECT_EQ(db.count("accounts_dep.h_tabel"), 1);
    EXPECT_EQ(shiftCell(plant.ivanov, 2, 3).toInt(), 8);
    EXPECT_TRUE(shiftCell(plant.ivanov, 2, 4).isNull());
    EXPECT_EQ(db.scalar("select i_type || '/' || i_night from accounts_dep.h_tabel").toString(), "0/0");
}

// Two shift-1 positions on one day give 4 + 3 = 7. The shift-2 position is never passed to
// afterSave, so the row count stays 1.
TEST_F(UpkeepTest, PositionsOfADayAddUpAndZeroHoursAreWritten)
{
    plant.addPosition(plant.ivanov, day, 1, 4);
    upkeep::afterSave(module, upkeep::ShiftCell{plant.ivanov, 1, day});
    plant.addPosition(plant.ivanov, day, 1, 3, 5);
    plant.addPosition(plant.ivanov, day, 2, 6);   // another shift: its own row
    upkeep::afterSave(module, upkeep::ShiftCell{plant.ivanov, 1, day});
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 3).toInt(), 7);
    EXPECT_EQ(db.count("accounts_dep.h_tabel"), 1);

    // A position of zero hours still writes 0 into the cell, not null.
    plant.addPosition(plant.petrova, day, 1, 0);
    upkeep::afterSave(module, upkeep::ShiftCell{plant.petrova, 1, day});
    EXPECT_EQ(shiftCell(plant.petrova, 1, 3), QVariant(0));
}

// After a delete the cell is recomputed from the rows that remain: 4 + 3 drops to 3, then to 0
// once no journal row of the day is left, while d4 keeps its 6.
TEST_F(UpkeepTest, DeleteUpdatesButNeverInserts)
{
    const int a = plant.addPosition(plant.ivanov, day, 1, 4);
    plant.addPosition(plant.ivanov, day, 1, 3, 5);
    plant.addPosition(plant.ivanov, day.addDays(1), 1, 6);
    upkeep::afterSave(module, upkeep::ShiftCell{plant.ivanov, 1, day});
    upkeep::afterSave(module, upkeep::ShiftCell{plant.ivanov, 1, day.addDays(1)});

    db.exec(QString("delete from accounts_dep.smena where id=%1").arg(a));
    upkeep::afterDelete(module, upkeep::ShiftCell{plant.ivanov, 1, day});
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 3).toInt(), 3);
    // Removes every remaining journal row of this worker on 3 June. The cell then becomes 0, not
    // null.
    db.exec(QString("delete from accounts_dep.smena where w_id=%1 and data=to_date('03.06.2024', 'DD.MM.YYYY')")
                .arg(plant.ivanov));
    upkeep::afterDelete(module, upkeep::ShiftCell{plant.ivanov, 1, day});
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 3), QVariant(0));
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 4).toInt(), 6);

    // A delete for a key that has no timesheet row writes nothing.
    upkeep::afterDelete(module, upkeep::ShiftCell{plant.petrova, 1, day});   // no row: stays missing
    EXPECT_EQ(db.count(QString("accounts_dep.h_tabel where w_id=%1").arg(plant.petrova)), 0);
}

// Saves in June and July go to separate rows even with the same worker, shift and day number, and
// neither overwrites the other's d3.
TEST_F(UpkeepTest, CellsOfOtherRowsAreNotTouched)
{
    plant.addPosition(plant.ivanov, day, 1, 8);
    plant.addPosition(plant.ivanov, QDate(2024, 7, 3), 1, 5);
    upkeep::afterSave(module, upkeep::ShiftCell{plant.ivanov, 1, day});
    upkeep::afterSave(module, upkeep::ShiftCell{plant.ivanov, 1, QDate(2024, 7, 3)});
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 3, 6).toInt(), 8);
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 3, 7).toInt(), 5);
    EXPECT_EQ(db.count("accounts_dep.h_tabel"), 2);
}

// Four distinct kind, night and group keys give four rows with smena 0. Two entries of one key on
// one day add up to 4 + 1 = 5.
TEST_F(UpkeepTest, UtilityCellsAreKeptPerGroupKindAndNight)
{
    const int groupB = db.scalar("insert into cmn_classifier.item(s_caption, b_excluded) values ('Плитка', 0) "
                                 "returning id")
                           .toInt();
    addUtility(plant.ivanov, 7777, 0, plant.group, day, 5);
    upkeep::afterSave(module, upkeep::UtilityCell{plant.ivanov, 7777, 0, plant.group, day});
    addUtility(plant.ivanov, 7777, 0, groupB, day, 2);
    upkeep::afterSave(module, upkeep::UtilityCell{plant.ivanov, 7777, 0, groupB, day});
    addUtility(plant.ivanov, 7777, 1, plant.group, day, 3);
    upkeep::afterSave(module, upkeep::UtilityCell{plant.ivanov, 7777, 1, plant.group, day});
    addUtility(plant.ivanov, 7778, 0, plant.group, day, 4);
    addUtility(plant.ivanov, 7778, 0, plant.group, day, 1);
    upkeep::afterSave(module, upkeep::UtilityCell{plant.ivanov, 7778, 0, plant.group, day});

    EXPECT_EQ(utilityCell(plant.ivanov, 7777, 0, plant.group, 3).toInt(), 5);   // group B did not change it
    EXPECT_EQ(utilityCell(plant.ivanov, 7777, 0, groupB, 3).toInt(), 2);
    EXPECT_EQ(utilityCell(plant.ivanov, 7777, 1, plant.group, 3).toInt(), 3);
    EXPECT_EQ(utilityCell(plant.ivanov, 7778, 0, plant.group, 3).toInt(), 5);
    EXPECT_EQ(db.count("accounts_dep.h_tabel where smena=0"), 4);

    // Deleting the only entry of one key sets its cell to 0, while the other group's cell of the
    // same kind keeps its 2.
    db.exec(QString("delete from accounts_dep.fatigue where id_o=7777 and id_nom=%1 and i_night=0").arg(plant.group));
    upkeep::afterDelete(module, upkeep::UtilityCell{plant.ivanov, 7777, 0, plant.group, day});
    EXPECT_EQ(utilityCell(plant.ivanov, 7777, 0, plant.group, 3), QVariant(0));
    EXPECT_EQ(utilityCell(plant.ivanov, 7777, 0, groupB, 3).toInt(), 2);
}

// Two clients saving the first positions of one worker, shift and month at
// once end with one timesheet row holding both days, even without a unique
// key on the table. The table is locked while both clients start, so both
// reach the count before either can insert.
TEST_F(UpkeepTest, ConcurrentFirstSavesMakeOneRow)
{
    // With the key index dropped, only the upkeep step itself can stop each client from inserting
    // its own row.
    db.exec("drop index accounts_dep.h_tabel_key_idx");
    plant.addPosition(plant.ivanov, day, 1, 4);
    plant.addPosition(plant.ivanov, day.addDays(2), 1, 3);

    pf::Connection blocker;
    blocker.setConnectionString(db.connectionString());
    blocker.open();
    blocker.beginTransaction();
    // SHARE mode conflicts with the row-exclusive lock that inserts and updates take, so a client
    // blocks once it writes the table, until blocker commits.
    blocker.execute("lock table accounts_dep.h_tabel in share mode");

    // Released once both clients have opened their connections. A client that throws stores its
    // message at its own index, and the test expects both messages to be empty.
    std::latch ready(2);
    std::vector<std::string> errors(2);
    auto client = [&](int index, QDate date) {
        try {
            TDataModule6 other;
            other.ADO_DB->setConnectionString(db.connectionString());
            other.ADO_DB->open();
            ready.count_down();
            upkeep::afterSave(other, upkeep::ShiftCell{plant.ivanov, 1, date});
        } catch (const std::exception& e) {
            errors[index] = e.what();
            ready.count_down();
        }
    };
    std::thread first(client, 0, day);
    std::thread second(client, 1, day.addDays(2));
    ready.wait();
    // Release the table once both clients wait on a lock.
    QDeadlineTimer deadline(20000);
    int waiting = 0;
    // Polls until two sessions of this database wait on a lock, or 20 s pass. Committing earlier
    // could let one client finish before the other starts its step.
    while (!deadline.hasExpired() && waiting < 2)
        waiting = db.scalar("select count(*) from pg_stat_activity where datname=current_database() and "
                            "wait_event_type='Lock'")
                      .toInt();
    blocker.commit();
    first.join();
    second.join();
    EXPECT_EQ(waiting, 2);
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    // A single row holding 4 in d3 and 3 in d5 shows that the second client updated the row the
    // first one inserted.
    EXPECT_EQ(db.count("accounts_dep.h_tabel"), 1);
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 3).toInt(), 4);
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 5).toInt(), 3);
}

}   // namespace
