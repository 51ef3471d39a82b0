#include "kit/journal_fixture.h"

#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"
#include "domain/month_rebuild.h"
#include "platform/db/db_error.h"
#include "reference/per_cell_rebuild.h"

#include <QDeadlineTimer>
#include <thread>

namespace {

enum class Family { Shift, Utility };

using Rebuild = void (*)(TDataModule6&, int, int, const std::function<void(int)>&);

Rebuild setBased(Family f)
{
    return f == Family::Shift ? &rebuild::shiftRows : &rebuild::utilityRows;
}

Rebuild perCell(Family f)
{
    return f == Family::Shift ? &per_cell::shiftRows : &per_cell::utilityRows;
}

// The timesheet rows in key order as text, one line per row.
std::vector<std::string> rows(pf::Connection& c, const QString& where = QStringLiteral("true"), bool withId = false)
{
    QStringList cells;
    for (int d = 1; d <= 31; ++d)
        cells << QString("d%1").arg(d);
    pf::Query q;
    q.setConnection(&c);
    q.setSql(QString("select (%1w_id, month, year, smena, i_type, i_night, id_nom, %2)::text from accounts_dep.h_tabel "
                     "where %3 order by year, month, w_id, smena, i_type, i_night, id_nom")
                 .arg(withId ? "id, " : "", cells.join(", "), where));
    q.open();
    std::vector<std::string> out;
    for (int r = 0; r < q.recordCount(); ++r)
        out.push_back(q.value(r, 0).toString().toStdString());
    return out;
}

class MonthRebuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.ADO_DB->setConnectionString(db.connectionString());
        module.ADO_DB->open();
        groupB = db.scalar("insert into cmn_classifier.item(s_caption, b_excluded) values ('Плитка', 0) returning id")
                     .toInt();
    }

    // Both journals around the month (from three days before it to two days
    // after it), hand-counted cells of worker `solo`, and timesheet rows: stale
    // ones in the month, one of a worker without journal rows in the month,
    // and rows of the neighbouring months and of the month a year before.
    void seed(const QDate& month)
    {
        const QString days =
            QString("(select t::date as d from generate_series(timestamp '%1', timestamp '%2', "
                    "interval '1 day') t) days")
                .arg(month.addDays(-3).toString(Qt::ISODate), month.addMonths(1).addDays(1).toString(Qt::ISODate));
        db.exec(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time) "
                        "select w, %1, %2, 12.5, 10, 0, d, 1 + (extract(day from d)::int + w) % 4, "
                        "(extract(day from d)::int * w) % 9 from unnest(array[%3, %4, 900500]) w, " +
                        days + " where (extract(day from d)::int + w) % 5 <> 0")
                    .arg(plant.product)
                    .arg(plant.operation)
                    .arg(plant.ivanov)
                    .arg(plant.petrova));
        db.exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, i_smena, cnt, "
                        "price, i_holiday, i_night) select w, k, g, d, extract(month from d), extract(year from d), 1, "
                        "(extract(day from d)::int * w + k) % 7, 150, 0, (extract(day from d)::int + k) % 2 "
                        "from unnest(array[%1, %2]) w, unnest(array[7777, 7778, 7782]) k, unnest(array[%3, %4]) g, " +
                        days + " where (extract(day from d)::int + w + k + g) % 3 = 0")
                    .arg(plant.ivanov)
                    .arg(plant.petrova)
                    .arg(plant.group)
                    .arg(groupB));
        const int last = month.daysInMonth();
        const std::pair<int, int> soloHours[] = {{1, 3}, {1, 4}, {5, 0}, {5, 0}, {last, 6}};
        for (const auto& [day, hours] : soloHours) {
            plant.addPosition(solo, QDate(month.year(), month.month(), day), 4, hours);
            addUtility(solo, 7782, 1, groupB, QDate(month.year(), month.month(), day), hours);
        }
        // A key with journal rows only on the days next to the month.
        for (const QDate& d : {month.addDays(-1), month.addMonths(1)}) {
            plant.addPosition(solo, d, 3, 5);
            addUtility(solo, 7777, 0, groupB, d, 5);
        }
        const QDate before = month.addMonths(-1), after = month.addMonths(1);
        QStringList values;
        const std::pair<int, int> months[] = {{month.month(), month.year()},
                                              {before.month(), before.year()},
                                              {after.month(), after.year()},
                                              {month.month(), month.year() - 1}};
        for (const auto& [m, y] : months)
            for (const int w : {plant.ivanov, absent})
                values << QString("(%1, %2, %3, 1, 0, 0, 0, 99)").arg(w).arg(m).arg(y)
                       << QString("(%1, %2, %3, 0, 7777, 0, %4, 99)").arg(w).arg(m).arg(y).arg(plant.group);
        db.exec("insert into accounts_dep.h_tabel(w_id, month, year, smena, i_type, i_night, id_nom, d3) values " +
                values.join(", "));
    }

    void addUtility(int worker, qint64 kind, int night, int group, const QDate& date, int hours)
    {
        plant.addEntry(worker, kind, group, date, hours, 150, night);
    }

    kit::TestDatabase db;
    JournalFixture plant{db};
    TDataModule6 module;
    int groupB = 0;
    const int solo = 777;      // a worker with hand-counted cells
    const int absent = 4242;   // a worker with timesheet rows but no journal rows
};

struct Case {
    const char* name;
    Family family;
    QDate month;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class MatchesReference : public MonthRebuildTest, public ::testing::WithParamInterface<Case> { };

// The set-based rebuild leaves the table exactly as the per-cell reference
// does on the same state, which touches only its family's rows of the month.
TEST_P(MatchesReference, SameTableAsThePerCellRebuild)
{
    const Case& c = GetParam();
    const int M = c.month.month(), Y = c.month.year(), days = c.month.daysInMonth();
    seed(c.month);
    const QString family = c.family == Family::Shift ? "smena>0" : "smena=0";
    const QString others = QString("not (%1 and month=%2 and year=%3)").arg(family).arg(M).arg(Y);
    const auto before = rows(db.connection(), others);

    std::vector<std::string> reference;
    std::vector<int> referenceProgress;
    {
        pf::Transaction undo(*module.ADO_DB);
        perCell(c.family)(module, M, Y, [&](int day) { referenceProgress.push_back(day); });
        reference = rows(*module.ADO_DB);
    }
    ASSERT_EQ(referenceProgress.size(), size_t(days));

    std::vector<int> progress;
    setBased(c.family)(module, M, Y, [&](int day) { progress.push_back(day); });
    EXPECT_EQ(rows(db.connection()), reference);
    EXPECT_EQ(rows(db.connection(), others), before);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), days);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // The comparison covers the cases that matter: summed, zero and missing
    // cells, the month's last day, and the stale rows gone.
    const QString month = QString(" and month=%1 and year=%2 and %3").arg(M).arg(Y).arg(family);
    EXPECT_EQ(db.scalar(QString("select d1 || '/' || d5 || '/' || coalesce(d2::text, 'null') || '/' || d%1 from "
                                "accounts_dep.h_tabel where w_id=%2")
                            .arg(days)
                            .arg(solo) +
                        month)
                  .toString(),
              "7/0/null/6");
    EXPECT_EQ(db.count(QString("accounts_dep.h_tabel where (w_id=%1 or d3=99)").arg(absent) + month), 0);
    EXPECT_GT(db.count("accounts_dep.h_tabel where true" + month), 8);
}

INSTANTIATE_TEST_SUITE_P(Months, MatchesReference,
                         ::testing::Values(Case{"ShiftDecember", Family::Shift, QDate(2023, 12, 1)},
                                           Case{"ShiftFebruary", Family::Shift, QDate(2023, 2, 1)},
                                           Case{"UtilityDecember", Family::Utility, QDate(2023, 12, 1)},
                                           Case{"UtilityFebruary", Family::Utility, QDate(2023, 2, 1)}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A write refused after the delete leaves every row as it was, ids
// included, reports no day as written and leaves the connection free for
// the next attempt.
TEST_F(MonthRebuildTest, FailureMidwayLeavesTheMonthAsItWas)
{
    const QDate month(2023, 12, 1);
    seed(month);
    db.exec("create function accounts_dep.refuse() returns trigger language plpgsql as "
            "$$ begin raise exception 'refused day 20'; end $$");
    db.exec("create trigger refuse before insert on accounts_dep.h_tabel for each row when (new.d20 is not null) "
            "execute function accounts_dep.refuse()");
    const auto before = rows(db.connection(), "true", true);
    for (const Family family : {Family::Shift, Family::Utility}) {
        std::vector<int> progress;
        try {
            setBased(family)(module, 12, 2023, [&](int day) { progress.push_back(day); });
            ADD_FAILURE() << "the rebuild did not fail";
        } catch (const pf::DbError& e) {
            EXPECT_TRUE(QString(e.what()).contains("refused day 20")) << e.what();
        }
        EXPECT_TRUE(progress.empty());
        EXPECT_FALSE(module.ADO_DB->inTransaction());
        EXPECT_EQ(rows(db.connection(), "true", true), before);
    }
    db.exec("drop trigger refuse on accounts_dep.h_tabel");
    rebuild::shiftRows(module, 12, 2023);
    EXPECT_EQ(db.count("accounts_dep.h_tabel where d3=99 and smena>0 and month=12 and year=2023"), 0);
}

// A rebuild and the day-cell steps of other clients on the same month.
class MonthLockTest : public MonthRebuildTest {
protected:
    // The month lock of June 2024 as pg_locks shows it: "mode:granted, ...".
    QString monthLock()
    {
        return db
            .scalar("select string_agg(mode || ':' || granted, ', ' order by granted desc, mode) from pg_locks where "
                    "locktype='advisory' and objsubid=2 and objid=202406 and "
                    "database=(select oid from pg_database where datname=current_database())")
            .toString();
    }
    // Waits up to 20 s until pg_locks shows the month lock so.
    bool monthLockBecomes(const QString& expected)
    {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired())
            if (monthLock() == expected)
                return true;
        return false;
    }
    QString insertPosition(int worker, const QDate& date, int shift, int hours)
    {
        return QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time) values "
                       "(%1, %2, %3, 12.5, 10, 0, date '%4', %5, %6)")
            .arg(worker)
            .arg(plant.product)
            .arg(plant.operation)
            .arg(date.toString(Qt::ISODate))
            .arg(shift)
            .arg(hours);
    }
    QVariant shiftCell(int worker, int shift, int day)
    {
        return db.scalar(QString("select d%1 from accounts_dep.h_tabel where w_id=%2 and smena=%3 and month=6 and "
                                 "year=2024")
                             .arg(day)
                             .arg(worker)
                             .arg(shift));
    }
    // Runs `body` on a client of its own in another thread.
    std::thread client(std::function<void(TDataModule6&)> body, std::string& error)
    {
        return std::thread([this, body, &error] {
            try {
                TDataModule6 other;
                other.ADO_DB->setConnectionString(db.connectionString());
                other.ADO_DB->open();
                body(other);
            } catch (const std::exception& e) {
                error = e.what();
            }
        });
    }
};

// A client's open save holds the month lock shared; here it made the month's
// first timesheet row of a key the journal already has. The rebuild waits
// for it exclusively, then makes that key's one row with both days, instead
// of a second row beside the client's.
TEST_F(MonthLockTest, RebuildWaitsForAnOpenStepAndKeepsItsPosition)
{
    const QDate day(2024, 6, 4);
    db.exec(insertPosition(plant.ivanov, day.addDays(-1), 1, 5));   // no timesheet row yet
    TDataModule6 saving;
    saving.ADO_DB->setConnectionString(db.connectionString());
    saving.ADO_DB->open();
    pf::Transaction save(*saving.ADO_DB);
    saving.ADO_DB->execute(insertPosition(plant.ivanov, day, 1, 6));
    upkeep::afterSave(saving, upkeep::ShiftCell{plant.ivanov, 1, day});
    EXPECT_EQ(monthLock(), "ShareLock:true");

    std::string error;
    std::thread rebuilding = client([](TDataModule6& data) { rebuild::shiftRows(data, 6, 2024); }, error);
    const bool waited = monthLockBecomes("ShareLock:true, ExclusiveLock:false");
    save.commit();
    rebuilding.join();
    EXPECT_TRUE(waited) << monthLock().toStdString();
    EXPECT_EQ(error, "");
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 3).toInt(), 5);
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 4).toInt(), 6);
    EXPECT_EQ(db.count("accounts_dep.h_tabel"), 1);
}

// A save during a rebuild waits for its commit and then updates the row the
// rebuild made, instead of the row it deleted.
TEST_F(MonthLockTest, StepDuringARebuildWaitsAndLandsOnTheNewRows)
{
    const QDate day(2024, 6, 3);
    db.exec(insertPosition(plant.ivanov, day, 1, 5));
    upkeep::afterSave(module, upkeep::ShiftCell{plant.ivanov, 1, day});
    pf::Transaction rebuilding(*module.ADO_DB);
    rebuild::shiftRows(module, 6, 2024);   // joins the open transaction: the lock stays until its commit

    std::string error;
    std::thread saving = client(
        [&](TDataModule6& data) {
            pf::Transaction save(*data.ADO_DB);
            data.ADO_DB->execute(insertPosition(plant.ivanov, day.addDays(2), 1, 7));
            upkeep::afterSave(data, upkeep::ShiftCell{plant.ivanov, 1, day.addDays(2)});
            save.commit();
        },
        error);
    const bool waited = monthLockBecomes("ExclusiveLock:true, ShareLock:false");
    rebuilding.commit();
    saving.join();
    EXPECT_TRUE(waited) << monthLock().toStdString();
    EXPECT_EQ(error, "");
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 3).toInt(), 5);
    EXPECT_EQ(shiftCell(plant.ivanov, 1, 5).toInt(), 7);
    EXPECT_EQ(db.count("accounts_dep.h_tabel"), 1);
}

}   // namespace
