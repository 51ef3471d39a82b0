/*
 * Runs the data module's shift-journal and month-timesheet statements against a test database
 * filled by JournalFixture, checking which workers they show, the values they compute and the
 * marks they leave out. Workers are matched to the contractor register by id or by code, and
 * contractor adds register entries whose code can equal another worker's id. Two tests compare
 * each statement with its first_written wording: rowsAndNames collects the rows as a set and the
 * fio column in returned order, so both wordings must agree on rows and on order.
 */
#include "kit/journal_fixture.h"
#include "kit/kit.h"

#include "data/data_module.h"
#include "reference/first_written.h"

#include <algorithm>

namespace {

class ShiftQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.ADO_DB->setConnectionString(db.connectionString());
        module.ADO_DB->open();
    }
    // Binds the date and sets the mark parameter ok to "ta", then reopens; returns fio of each row
    // in query order.
    QStringList namesOf(pf::Query* q, const QDate& date)
    {
        q->close();
        q->paramByName("data").setDate(date);
        q->paramByName("ok").setText("ta");
        q->open();
        QStringList names;
        for (q->first(); !q->eof(); q->next())
            names << q->fieldByName("fio").asString();
        return names;
    }
    // The rows of a statement as a set, then the names in the order it gives
    // them: what its ORDER BY promises, ties left in any order.
    std::pair<std::vector<std::string>, QStringList> rowsAndNames(const QString& sql,
                                                                  const std::function<void(pf::Query&)>& bind)
    {
        // The first element keeps its place and only the rest are sorted, so row order does not
        // matter in the comparison.
        std::vector<std::string> rows = db.rows(sql, bind);
        std::sort(rows.begin() + 1, rows.end());
        pf::Query q;
        q.setConnection(&db.connection());
        q.setSql(sql);
        // The same statement is run again with the same bindings to collect the names in its own
        // order.
        bind(q);
        q.open();
        QStringList names;
        for (q.first(); !q.eof(); q.next())
            names << q.fieldByName("fio").asString();
        return {rows, names};
    }
    // A contractor of the register alone, with its code.
    void contractor(int id, const char* name, qint64 code)
    {
        // The name is pasted unquoted and the code is stored as text.
        db.exec(QString("insert into cmn_contractor.person(id, s_caption, s_code) values (%1, '%2', '%3')")
                    .arg(id)
                    .arg(name)
                    .arg(code));
    }
    kit::TestDatabase db;
    JournalFixture plant{db};
    TDataModule6 module;
    const QDate day{2024, 6, 3};
};

TEST_F(ShiftQueriesTest, ShowWorkersFoundByIdOrByCodeOnly)
{
    plant.addPosition(plant.ivanov, day, 1, 8, 10, 2);
    plant.addPosition(plant.codeOnly, day, 1, 4);
    // 999999 matches no person, so its position must not appear.
    plant.addPosition(999999, day, 1, 4);   // no such person: hidden
    plant.addPosition(plant.petrova, day, 2, 6);
    plant.addPosition(plant.petrova, day.addDays(1), 1, 6);

    // Each query covers one shift: shift 1 holds two positions, shift 2 one, shifts 3 and 4 none,
    // and the day after is not counted.
    EXPECT_EQ(namesOf(module.Smena1, day), QStringList({"Иванов И.И.", "Кодов К.К."}));
    EXPECT_EQ(namesOf(module.Smena2, day), QStringList({"Петрова А.С."}));
    EXPECT_TRUE(namesOf(module.Smena3, day).isEmpty());
    EXPECT_TRUE(namesOf(module.Smena4, day).isEmpty());

    pf::Query* q = module.Smena1;
    namesOf(q, day);
    q->first();
    EXPECT_EQ(q->fieldByName("marka").asString(), "КС-12");
    EXPECT_EQ(q->fieldByName("vid").asString(), "Формовка");
    EXPECT_EQ(q->fieldByName("nmn").asString(), "Готовая продукция");
    EXPECT_DOUBLE_EQ(q->fieldByName("summa").asFloat(), 100.0);   // (10 - 2) * 12.5
    EXPECT_EQ(q->fieldByName("time").asInteger(), 8);
    // Positions added without a mark come back marked "no", which differs from "ta", so the row is
    // kept.
    EXPECT_EQ(q->fieldByName("ok").asString(), "no");
    EXPECT_EQ(q->fieldByName("data").asDate(), day);
    EXPECT_GT(q->fieldByName("ID").asInteger(), 0);
}

TEST_F(ShiftQueriesTest, MarkEqualToTheOkParameterIsLeftOut)
{
    plant.addPosition(plant.ivanov, day, 3, 8, 10, 0, "ok");
    plant.addPosition(plant.petrova, day, 3, 8, 10, 0, "");
    pf::Query* q = module.Smena3;
    // With ok set to "ta" both marks are kept, giving 2 rows; with ok set to "ok" the position
    // marked "ok" is dropped, leaving 1.
    EXPECT_EQ(namesOf(q, day).size(), 2);
    q->close();
    q->paramByName("ok").setText("ok");
    q->open();
    EXPECT_EQ(q->recordCount(), 1);
}

TEST_F(ShiftQueriesTest, BlanksAreShownAsBlanks)
{
    plant.addPosition(plant.ivanov, day, 4, 2, 5, 0, "no", plant.bareOperation);
    namesOf(module.Smena4, day);
    EXPECT_EQ(module.Smena4->fieldByName("nmn").asString(), "Заготовки");
}

TEST_F(ShiftQueriesTest, OperationsWithoutNormsAreNotListed)
{
    module.Oper->open();
    EXPECT_TRUE(module.Oper->locate("id", plant.operation));
    EXPECT_EQ(module.Oper->fieldByName("norma").asInteger(), 2);
    EXPECT_DOUBLE_EQ(module.Oper->fieldByName("cena").asFloat(), 10.0);
    EXPECT_EQ(module.Oper->fieldByName("s_caption").asString(), "Кирпич");
    EXPECT_EQ(module.Oper->fieldByName("MARKA").asString(), "КС-12");
    EXPECT_FALSE(module.Oper->locate("id", plant.bareOperation));
}

TEST_F(ShiftQueriesTest, CataloguesAndMonthTimesheetOpen)
{
    module.Workers->open();
    EXPECT_TRUE(module.Workers->locate("fio", QString("Петрова А.С.")));
    module.Izdel->open();
    ASSERT_TRUE(module.Izdel->locate("marka", QString("КС-12")));
    EXPECT_EQ(module.Izdel->fieldByName("nom").asString(), "Кирпич");
    module.Vid_oper->open();
    EXPECT_TRUE(module.Vid_oper->locate("VID", QString("Формовка")));

    plant.addPosition(plant.ivanov, day, 1, 8, 10, 2);
    // 8 hours on day 3 of June, shift 1.
    db.exec(QString("insert into accounts_dep.h_tabel(smena, w_id, month, year, d3) values (1, %1, 6, 2024, 8)")
                .arg(plant.ivanov));
    pf::Query* t = module.H_Tabel_1;
    // Month and year select the timesheet rows; date1 and date2 bound the positions whose money is
    // counted.
    t->paramByName("mnth").setInteger(6);
    t->paramByName("yea").setInteger(2024);
    t->paramByName("date1").setDate(QDate(2024, 6, 1));
    t->paramByName("date2").setDate(QDate(2024, 7, 1));
    t->open();
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->fieldByName("fio").asString(), "Иванов И.И.");
    // summ 8 is the hours of day 3, cena_all 100 is the one position's money, and average_price
    // 12.5 equals 100 over the 8 hours.
    EXPECT_EQ(t->fieldByName("summ").asInteger(), 8);
    EXPECT_DOUBLE_EQ(t->fieldByName("cena_all").asFloat(), 100.0);
    EXPECT_DOUBLE_EQ(t->fieldByName("average_price").asFloat(), 12.5);
    // A day without hours comes back null, not 0.
    EXPECT_TRUE(t->fieldByName("d1").isNull());
}

// Workers found by id, by code only, by both at once (one contractor's code
// is another's id), and not at all; marks left out; the days around.
TEST_F(ShiftQueriesTest, ShiftStatementsGiveTheRowsOfTheirFirstWording)
{
    // A register entry whose code equals the first worker's id, so his positions are found once by
    // id and once through this code.
    contractor(900002, "Двойнов Д.Д.", plant.ivanov);
    for (int shift = 1; shift <= 4; ++shift) {
        for (int worker : {plant.ivanov, plant.petrova, plant.codeOnly, 999999}) {
            plant.addPosition(worker, day, shift, 8, 10 + shift, shift % 3);
            // A second position per worker on the operation without norms, marked "да", which the
            // ok parameter "ta" does not exclude.
            plant.addPosition(worker, day, shift, 2, 3, 0, "да", plant.bareOperation);
        }
        // Marked "ta", so it is left out.
        plant.addPosition(plant.petrova, day, shift, 4, 7, 0, "ta");
        // Positions on the days before and after must not be returned.
        plant.addPosition(plant.ivanov, day.addDays(1), shift, 8);
        plant.addPosition(plant.ivanov, day.addDays(-1), shift, 8);
    }
    const auto onDay = [&](pf::Query& q) {
        q.paramByName("data").setDate(day);
        q.paramByName("ok").setText("ta");
    };
    for (int shift = 1; shift <= 4; ++shift) {
        // Per shift, the first worker's two positions found twice each give 4, and the other two
        // listed workers add 2 each, making 8.
        const auto ours = rowsAndNames(TDataModule6::shiftSql(shift), onDay);
        EXPECT_EQ(ours, rowsAndNames(first_written::shiftSql(shift), onDay)) << shift;
        EXPECT_EQ(ours.second.size(), 8) << shift;   // Иванов twice over: by his id and as Двойнов's code
    }
}

// The month's money of each timesheet row: positions of every shift and
// both ends of the month, a worker found by code, one whose id is another
// contractor's code (a row each), one whose code two contractors of one
// name share (their money twice), a row without positions, and a row
// without hours.
TEST_F(ShiftQueriesTest, MonthTimesheetStatementsGiveTheRowsOfTheirFirstWording)
{
    // A register entry whose code is the second worker's id.
    contractor(900002, "Двойнов Д.Д.", plant.petrova);
    // A second register entry bearing the code-only worker's name.
    contractor(900003, "Кодов К.К.", 900500);
    // An id made from the fixture ids plus 7, used as both id and code, for a timesheet row
    // without positions.
    const int idle = plant.ivanov + plant.petrova + 7;
    contractor(idle, "Простоев П.П.", idle);
    for (const QDate& d : {QDate(2024, 6, 1), QDate(2024, 6, 14), QDate(2024, 6, 30)})
        for (int shift = 1; shift <= 4; ++shift) {
            // The money depends on the day, so rows from different days give different sums.
            plant.addPosition(plant.ivanov, d, shift, 8, 10 + d.day(), shift % 2);
            plant.addPosition(plant.petrova, d, shift, 6, 3 * shift);
            plant.addPosition(plant.codeOnly, d, shift, 4, 5);
        }
    // Positions just outside June, which must not be counted.
    for (const QDate& d : {QDate(2024, 5, 31), QDate(2024, 7, 1)})
        plant.addPosition(plant.ivanov, d, 1, 8, 99);
    for (int shift = 1; shift <= 3; ++shift)
        for (int worker : {plant.ivanov, plant.petrova, plant.codeOnly, idle})
            db.exec(QString("insert into accounts_dep.h_tabel(smena, w_id, month, year, d1, d14, d30) "
                            "values (%1, %2, 6, 2024, %3, 8, null)")
                        .arg(shift)
                        .arg(worker)
                        .arg(worker == plant.petrova && shift == 2 ? "null" : "4"));
    // With day 1 and day 30 already null, this leaves that row without hours.
    db.exec(QString("update accounts_dep.h_tabel set d14 = 0 where w_id = %1 and smena = 2").arg(plant.petrova));
    const auto june = [](pf::Query& q) {
        q.paramByName("mnth").setInteger(6);
        q.paramByName("yea").setInteger(2024);
        q.paramByName("date1").setDate(QDate(2024, 6, 1));
        q.paramByName("date2").setDate(QDate(2024, 7, 1));
    };
    for (int shift = 1; shift <= 3; ++shift) {
        const auto ours = rowsAndNames(TDataModule6::monthTimesheetSql(shift), june);
        EXPECT_EQ(ours, rowsAndNames(first_written::monthTimesheetSql(shift), june)) << shift;
        EXPECT_EQ(ours.second.size(), 4) << shift;   // Двойнов beside Петрова, the two Кодовы in one row
    }
}

}   // namespace
