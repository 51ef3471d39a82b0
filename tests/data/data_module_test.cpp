/*
 * Checks TDataModule6 helpers both with and without a database. FixDelim swaps the first decimal
 * separator found in typed text for the module's Delim. CheckCount runs a count query on the
 * Control query, shows the given error when the count is non-zero and closes the query again. A
 * further test checks that the client's session sets its own date style and JIT rather than taking
 * the role's defaults.
 */
#include "kit/kit.h"

#include "data/data_module.h"
#include "platform/db/query.h"

namespace {

struct DelimCase {
    const char* delim;
    const char* typed;
    const char* fixed;
};

class FixDelimCases : public ::testing::TestWithParam<DelimCase> { };

TEST_P(FixDelimCases, ReplacesOnlyTheFirstSeparator)
{
    TDataModule6 module;
    // Delim is set directly before the call, since FixDelim reads it.
    module.Delim = QString::fromLatin1(GetParam().delim);
    EXPECT_EQ(module.FixDelim(QString::fromLatin1(GetParam().typed)).toStdString(), GetParam().fixed);
}

INSTANTIATE_TEST_SUITE_P(Typed, FixDelimCases,
                         ::testing::Values(DelimCase{".", "1,5", "1.5"}, DelimCase{",", "1.5", "1,5"},
                                           DelimCase{".", "1,5,7", "1.5,7"}, DelimCase{".", "15", "15"},
                                           DelimCase{",", "1.5,7", "1.5,7"},   // a comma is found first
                                           DelimCase{"", "2,25", "2.25"},      // empty Delim becomes "."
                                           DelimCase{".", "", ""}));

TEST(FixDelim, EmptyDelimIsSetToPointOnFirstUse)
{
    TDataModule6 module;
    // Text without a separator leaves an empty Delim as it is; only text holding one makes
    // FixDelim fill it with ".".
    EXPECT_EQ(module.FixDelim("15"), "15");
    EXPECT_EQ(module.Delim, "");
    module.FixDelim("1,5");
    EXPECT_EQ(module.Delim, ".");
}

class CheckCountTest : public kit::UiTest {
protected:
    void SetUp() override
    {
        kit::UiTest::SetUp();
        // The module's connection is opened on the test database before each test, so Control runs
        // there.
        module.ADO_DB->setConnectionString(db.connectionString());
        module.ADO_DB->open();
    }
    kit::TestDatabase db;
    TDataModule6 module;
};

// Every test database gives the role month-first dates, no public schema and
// JIT; the client's session sets what its statements need for itself.
TEST_F(CheckCountTest, TheSessionSetsItsOwnDateStyleSearchPathAndJit)
{
    // Reads the first column of a one-row statement and closes the query, so one query can be
    // reused for the next statement.
    const auto read = [](pf::Query& q, const QString& sql) {
        q.close();
        q.setSql(sql);
        q.open();
        const QString value = q.currentValue(0).toString();
        q.close();
        return value;
    };
    pf::Connection plain;   // a session that sets nothing gets the role's defaults
    plain.setConnectionString(db.connectionString());
    plain.open();
    pf::Query bare;
    bare.setConnection(&plain);
    EXPECT_EQ(read(bare, "show datestyle"), "ISO, MDY");
    EXPECT_EQ(read(bare, "show jit"), "on");

    pf::Query& client = *module.Control;
    EXPECT_EQ(read(client, "show datestyle"), "ISO, DMY");
    EXPECT_EQ(read(client, "show jit"), "off");
    // Day-first parsing: 14.12 can only be 14 December, and the text comes back in ISO order.
    EXPECT_EQ(read(client, "select '14.12.2026'::date::text"), "2026-12-14");
    // t_money rounds 1.005 to two places, giving 1.01.
    EXPECT_EQ(read(client, "select 1.005::t_money::text"), "1.01");

    // The settings come back with a session opened anew.
    module.ADO_DB->close();
    module.ADO_DB->open();
    EXPECT_EQ(read(client, "select '01.4.2024'::date::text"), "2024-04-01");
}

TEST_F(CheckCountTest, ZeroCountShowsNothing)
{
    EXPECT_FALSE(module.CheckCount("select count(*) as cnt from accounts_dep.smena", "Уже есть"));
    // Control is closed again, the same as after a non-zero count.
    EXPECT_FALSE(module.Control->active());
}

TEST_F(CheckCountTest, DuplicateShowsTheMessageOnce)
{
    messages.expect("Позиция с такими параметрами уже заведена!", "Ошибка", pf::MsgIcon::Error);
    EXPECT_TRUE(module.CheckCount("select count(*) as cnt from accounts_dep.vid_oper where id=7777",
                                  "Позиция с такими параметрами уже заведена!"));
    EXPECT_FALSE(module.Control->active());
}

TEST_F(CheckCountTest, EmptyMessageGivesAnEmptyBox)
{
    messages.expect("", "Ошибка", pf::MsgIcon::Error);
    EXPECT_TRUE(module.CheckCount("select 2 as cnt", ""));
}

}   // namespace
