/*
 * Tests the data-set classes (Query, Command, Table, OdbcCursor, Transaction) and
 * Connection::transact against a kit::TestDatabase. Each test builds its statements on the
 * fixture's connection, runs them, and compares what it reads back, or the error it catches, with
 * known values. The areas covered are named parameters, reopening after a reconnect, long texts
 * read whole, and streaming in blocks. Other tests check that the block cursor and the
 * value-by-value fallback give the same types, that tables keep their rows in place by id or by
 * every column, and that the server's SQLSTATE reaches every error. The last tests cover rollback
 * without commit and the retry rules of transact.
 */
#include "kit/core.h"

#include "platform/db/db_error.h"
#include "platform/db/odbc_cursor.h"
#include "platform/db/table.h"
#include "platform/sql/sql_text.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

class DataSetTest : public ::testing::Test {
protected:
    // Builds an unopened query bound to the fixture's connection and owned by the caller. Closing
    // that connection therefore affects every query made here.
    std::unique_ptr<pf::Query> query(const QString& sql)
    {
        auto q = std::make_unique<pf::Query>();
        q->setConnection(&db.connection());
        q->setSql(sql);
        return q;
    }
    kit::TestDatabase db;
};

TEST_F(DataSetTest, NamedParametersAreTypedAndSkipCastsAndQuotes)
{
    pf::Query q;
    q.setConnection(&db.connection());
    // Only :data, :n and :t are parameters. The "::" casts and the quoted 'x' are skipped, and :n,
    // used twice, is counted once. So the expectation below is 3.
    q.sql() << "select :data::date as d, :n + 1 as n, :t || 'x' as t, 1::numeric(5,2) as num,"
            << " to_char(:data::timestamp, 'DD.MM.YYYY HH24:MI:SS') as stamp, :n * 2 as twice";
    EXPECT_EQ(q.params().size(), 3);
    // The lookup by "DATA" finds :data, and "N" finds the field n further down: names match
    // without regard to case.
    q.paramByName("DATA").setDateTime(QDateTime(QDate(2024, 6, 1), QTime(7, 5, 9)));
    q.paramByName("n").setInteger(41);
    q.paramByName("t").setText("O'Brien");
    // An unknown name throws rather than creating a new parameter.
    EXPECT_THROW(q.paramByName("missing"), pf::DbError);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("d").asDate(), QDate(2024, 6, 1));
    EXPECT_EQ(q.fieldByName("N").asInteger(), 42);
    EXPECT_EQ(q.fieldByName("t").asString(), "O'Brienx");
    EXPECT_DOUBLE_EQ(q.fieldByName("num").asFloat(), 1.0);
    EXPECT_EQ(q.fieldByName("stamp").asString(), "01.06.2024 07:05:09");
    EXPECT_EQ(q.fieldByName("twice").asInteger(), 82);
}

TEST_F(DataSetTest, ReopeningRereadsWithNewValuesAndSurvivesAReconnect)
{
    // The test data has two rows from id 7781 on and one from 7782 on, which gives the counts 2
    // and 1 below.
    auto q = query("select w.id, w.vid, :d::date as d, null::integer as nothing from accounts_dep.vid_oper w "
                   "where w.id >= :from order by w.id");
    q->paramByName("d").setDate(QDate(2024, 6, 1));
    q->paramByName("from").setInteger(7781);
    q->open();
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_TRUE(q->fieldByName("nothing").isNull());
    q->close();
    q->paramByName("from").setInteger(7782);
    q->open();
    EXPECT_EQ(q->recordCount(), 1);
    // With its connection closed the query cannot open. Once the connection is opened again, the
    // same query opens with the parameter values it already had.
    db.connection().close();
    EXPECT_THROW(q->open(), pf::DbError);
    db.connection().open();
    q->open();
    EXPECT_EQ(q->fieldByName("id").asInteger(), 7782);
    EXPECT_EQ(q->fieldByName("d").asDate(), QDate(2024, 6, 1));
}

TEST_F(DataSetTest, LongTextIsReadWhole)
{
    // "order by n" puts the 10000-character row first, so the long text is the current value
    // straight after open.
    auto q = query("select repeat('я', 10000) as t, 1 as n union all select 'б', 2 order by n");
    q->open();
    ASSERT_EQ(q->recordCount(), 2);
    EXPECT_EQ(q->fieldByName("t").asString().size(), 10000);
    q->next();
    EXPECT_EQ(q->fieldByName("t").asString(), "б");
}

// A stream hands its rows over a block at a time, in order; a sink that fails
// ends it and leaves the cursor ready for the next; a text longer than the
// long-text size is an error, not a shortened value.
TEST_F(DataSetTest, AStreamHandsRowsOverBlockByBlock)
{
    pf::OdbcCursor cursor(db.connection());
    const QString numbers = "select g as id, 'n' || g as name from generate_series(1, 1000) g order by g";
    // A sink that throws ends the stream, and the DbError reaches the caller. The same cursor is
    // then reused for a full stream.
    EXPECT_THROW(cursor.stream(numbers, {}, [](auto&, auto&) { throw pf::DbError("stop"); }), pf::DbError);
    int blocks = 0;
    QVector<int> ids;
    cursor.stream(numbers, {}, [&](const QVector<pf::FieldDef>& fields, const QVector<pf::Row>& block) {
        ++blocks;
        EXPECT_EQ(fields.value(1).name, "name");
        for (const pf::Row& row : block) {
            ids << row[0].toInt();
            EXPECT_EQ(row[1].toString(), "n" + row[0].toString());
        }
    });
    // More than one block for 1000 rows shows that the rows are handed over in parts, not all at
    // once.
    EXPECT_GT(blocks, 1);
    ASSERT_EQ(ids.size(), 1000);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 1000);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    QString text;
    // 8190 characters are read whole. One more (8191) in the second row fails with 22001, and the
    // message names the column, fio.
    cursor.stream("select repeat('я', 8190) as t", {},
                  [&](auto&, const QVector<pf::Row>& block) { text = block.value(0).value(0).toString(); });
    EXPECT_EQ(text.size(), 8190);
    try {
        cursor.stream("select 'Иванов' as fio union all select repeat('я', 8191)", {}, [](auto&, auto&) {});
        ADD_FAILURE() << "a text past the long-text size was read";
    } catch (const pf::DbError& e) {
        EXPECT_EQ(e.sqlState(), "22001");
        EXPECT_TRUE(e.message().contains("fio")) << e.message().toStdString();
    }
}

// The same typed values read by the block cursor and, beside a text longer
// than its column buffer, by the value-by-value fallback.
TEST_F(DataSetTest, BothReadPathsGiveTheSameTypesAndValues)
{
    const QDate day(2024, 6, 1);
    // Case i becomes column c<i>. Column t comes first, so case i is read at field index i + 1.
    const struct {
        const char* expr;
        QVariant expected;
    } cases[] = {
        {"timestamp '2024-06-01 07:05:09.123'", pf::storedDateTime(day, QTime(7, 5, 9, 123))},
        {"timestamp '2024-06-01 00:00'", pf::storedDateTime(day, QTime(0, 0))},
        {"date '2024-06-01'", day},
        {"time '07:05:09'", QTime(7, 5, 9)},
        {"42", 42},
        {"10000000000::bigint", qlonglong(10000000000LL)},
        {"2.5::numeric(5,2)", 2.5},
        {"'x'::varchar(3)", QString("x")},
        {"null::timestamp", QVariant(QMetaType(QMetaType::QDateTime))},
        {"null::date", QVariant(QMetaType(QMetaType::QDate))},
        {"null::integer", QVariant(QMetaType(QMetaType::Int))},
        {"null::bigint", QVariant(QMetaType(QMetaType::LongLong))},
        {"null::text", QVariant(QMetaType(QMetaType::QString))},
    };
    QStringList columns;
    for (size_t i = 0; i < std::size(cases); ++i)
        columns << QString("%1 as c%2").arg(cases[i].expr).arg(i);
    // Same columns both times: the short t lets the whole row be read by the block cursor, while
    // the 10000-character t needs the value-by-value fallback.
    auto block = query("select 'short' as t, " + columns.join(", "));
    auto fallback = query("select repeat('я', 10000) as t, " + columns.join(", "));
    block->open();
    fallback->open();
    ASSERT_EQ(fallback->fieldByName("t").asString().size(), 10000);   // only the fallback reads it whole
    for (pf::Query* q : {block.get(), fallback.get()}) {
        SCOPED_TRACE(q == block.get() ? "block cursor" : "fallback");
        ASSERT_EQ(q->fieldCount(), int(std::size(cases)) + 1);
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].expr);
            const QVariant v = q->value(0, int(i) + 1);
            const QVariant& expected = cases[i].expected;
            // Both the type name and the null flag are compared, so a null keeps the type of its
            // column instead of coming back as an untyped QVariant.
            EXPECT_STREQ(v.typeName(), expected.typeName());
            EXPECT_EQ(v.isNull(), expected.isNull());
            EXPECT_EQ(v, expected);
            if (expected.typeId() == QMetaType::QDateTime && !expected.isNull()) {
                EXPECT_EQ(v.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
                EXPECT_EQ(v.toDateTime().time(), expected.toDateTime().time());
            }
        }
        // A date read as a timestamp is the midnight timestamp.
        EXPECT_EQ(q->fieldByName("c2").asDateTime(), q->fieldByName("c1").value().toDateTime());
        EXPECT_EQ(q->fieldByName("c2").asDateTime().timeSpec(), q->fieldByName("c1").asDateTime().timeSpec());
    }
    // Field c holds case c - 1. Type, precision and scale must match between the two read paths.
    for (int c = 1; c < block->fieldCount(); ++c) {
        SCOPED_TRACE(cases[c - 1].expr);
        EXPECT_EQ(block->fieldDef(c).type, fallback->fieldDef(c).type);
        EXPECT_EQ(block->fieldDef(c).precision, fallback->fieldDef(c).precision);
        EXPECT_EQ(block->fieldDef(c).scale, fallback->fieldDef(c).scale);
    }
}

TEST_F(DataSetTest, NameWithApostropheIsWrittenAndReadBack)
{
    // pf::sql::quote embeds the apostrophe in the SQL text itself, not as a parameter. The name is
    // then read back through the upper-case field name "FIO".
    db.exec("insert into accounts_dep.person(fio, s_staffpos_hl) values (" + pf::sql::quote("O'Brien Д.") + ", " +
            pf::sql::quote("Маляр") + ")");
    auto q = query("select * from accounts_dep.person where fio=" + pf::sql::quote("O'Brien Д."));
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("FIO").asString(), "O'Brien Д.");
    EXPECT_EQ(q->fieldByName("s_staffpos_hl").asString(), "Маляр");
    EXPECT_GT(q->fieldByName("id").asInteger(), 0);
}

TEST_F(DataSetTest, InsertReturningOpensAsAQuery)
{
    // A statement with "returning" opens like a select and yields the new row's id.
    auto q = query("insert into accounts_dep.vid_oper(vid) values ('Сварка') returning id");
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    const int id = q->fieldByName("id").asInteger();
    EXPECT_EQ(db.scalar(QString("select vid from accounts_dep.vid_oper where id=%1").arg(id)).toString(), "Сварка");
}

TEST_F(DataSetTest, DatabaseErrorsCarryTheServerText)
{
    auto q = query("select * from accounts_dep.no_such_table");
    try {
        q->open();
        FAIL() << "no error";
    } catch (const pf::DbError& e) {
        EXPECT_TRUE(e.message().contains("no_such_table")) << e.message().toStdString();
        EXPECT_EQ(e.sqlState(), "42P01");
    }
    // A failed open leaves the query inactive rather than half-open.
    EXPECT_FALSE(q->active());
    pf::Command bad;
    bad.setConnection(&db.connection());
    bad.setCommandText("update accounts_dep.smena set nonsense=1");
    EXPECT_THROW(bad.execute(), pf::DbError);
}

TEST_F(DataSetTest, TableEditsTheRowItRead)
{
    pf::Table ver;
    ver.setConnection(&db.connection());
    ver.setTableName("accounts_dep.ver");
    ver.open();
    ASSERT_EQ(ver.recordCount(), 1);
    ver.edit();
    // Only d and t are set. delim keeps its stored ".", as the joined text "20240601/25509/."
    // shows.
    ver.fieldByName("d").setAsInteger(20240601);
    ver.fieldByName("t").setAsInteger(25509);
    ver.post();
    EXPECT_EQ(ver.fieldByName("d").asInteger(), 20240601);
    EXPECT_EQ(db.scalar("select d || '/' || t || '/' || delim from accounts_dep.ver").toString(), "20240601/25509/.");

    // An empty table starts a new row on edit.
    db.exec("delete from accounts_dep.ver");
    // After the delete, the refresh shows an empty table. An edit on it starts a new row, which
    // post then inserts.
    ver.refresh();
    EXPECT_TRUE(ver.isEmpty());
    ver.edit();
    ver.fieldByName("d").setAsInteger(1);
    ver.fieldByName("t").setAsInteger(2);
    ver.post();
    EXPECT_EQ(db.count("accounts_dep.ver where d=1 and t=2"), 1);
}

// Every row of a table data set, as "field/field" texts in the order read.
std::string rowsOf(pf::Table& table, const QStringList& fields)
{
    // Rows are joined in read order. For example, rows (1, в) and (2, б) give "1/в, 2/б".
    QStringList out;
    for (int r = 0; r < table.recordCount(); ++r) {
        QStringList values;
        for (const QString& f : fields)
            values << table.fieldAt(r, f).asString();
        out << values.join('/');
    }
    return out.join(", ").toStdString();
}

TEST_F(DataSetTest, TableReadsRowsByIdAndKeepsThemInPlace)
{
    // The id is not the first column, and names run against it.
    db.exec("create table shelf(name text, id serial primary key)");
    db.exec("insert into shelf(name) values ('в'), ('б'), ('а')");
    pf::Table t;
    t.setConnection(&db.connection());
    t.setTableName("shelf");
    t.open();
    EXPECT_EQ(rowsOf(t, {"id", "name"}), "1/в, 2/б, 3/а");

    // An update made elsewhere moves the row to the end of the heap, not of the table.
    db.exec("update shelf set name = 'вв' where id = 1");
    // recNo counts from 1. After the refresh the current row is still id 1, even though the
    // server's update moved it.
    t.setRecNo(1);
    t.refresh();
    EXPECT_EQ(rowsOf(t, {"id", "name"}), "1/вв, 2/б, 3/а");
    EXPECT_EQ(t.fieldByName("id").asInteger(), 1);

    // A post stays on the row it wrote; a new row becomes the current one.
    t.setRecNo(2);
    t.edit();
    t.fieldByName("name").setAsString("ББ");
    t.post();
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(t.fieldByName("name").asString(), "ББ");
    // The inserted row gets id 4, becomes the last and current row, and recNo reads 4.
    t.insert();
    t.fieldByName("name").setAsString("г");
    t.post();
    EXPECT_EQ(rowsOf(t, {"id", "name"}), "1/вв, 2/ББ, 3/а, 4/г");
    EXPECT_EQ(t.recNo(), 4);
}

TEST_F(DataSetTest, TableWithoutIdReadsRowsByEveryColumnAndFollowsAnEditedRow)
{
    db.exec("create table pairs(code integer, name text)");
    // Without an id, rows are ordered by every column in turn: (1, а), (1, б), (2, а), (3, в).
    db.exec("insert into pairs values (3, 'в'), (1, 'б'), (2, 'а'), (1, 'а')");
    pf::Table t;
    t.setConnection(&db.connection());
    t.setTableName("pairs");
    t.open();
    EXPECT_EQ(rowsOf(t, {"code", "name"}), "1/а, 1/б, 2/а, 3/в");

    // (1, а) becomes (1, я), so after the refresh it sorts after (1, б) and the order becomes 1/б,
    // 1/я.
    db.exec("update pairs set name = 'я' where code = 1 and name = 'а'");
    t.setRecNo(2);
    t.refresh();
    EXPECT_EQ(rowsOf(t, {"code", "name"}), "1/б, 1/я, 2/а, 3/в");

    // The edit moves the row in that order; the cursor goes with it.
    t.setRecNo(1);
    // Row 1 is (1, б). Setting code to 9 sorts it last, and the cursor follows it to recNo 4.
    t.edit();
    t.fieldByName("code").setAsInteger(9);
    t.post();
    EXPECT_EQ(rowsOf(t, {"code", "name"}), "1/я, 2/а, 3/в, 9/б");
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_EQ(db.count("pairs where code = 9 and name = 'б'"), 1);
}

TEST_F(DataSetTest, TransactionRollsBackUnlessCommitted)
{
    // The second insert throws before commit, so the Transaction is destroyed uncommitted and the
    // first insert is undone: the count is 0. The next block commits, and the count is 1.
    try {
        pf::Transaction t(db.connection());
        db.exec("insert into accounts_dep.vid_oper(vid) values ('Пайка')");
        db.exec("insert into accounts_dep.no_such_table values (1)");
        t.commit();
    } catch (const pf::DbError&) {
    }
    EXPECT_EQ(db.count("accounts_dep.vid_oper where vid='Пайка'"), 0);
    {
        pf::Transaction t(db.connection());
        db.exec("insert into accounts_dep.vid_oper(vid) values ('Пайка')");
        t.commit();
    }
    EXPECT_EQ(db.count("accounts_dep.vid_oper where vid='Пайка'"), 1);
}

// The server's SQLSTATE reaches the error of every way a statement runs, so
// that a deadlock, a lock timeout or a refusal is told as what it is.
TEST_F(DataSetTest, EveryStatementPathKeepsTheServersState)
{
    // Each state is raised on three paths: a direct execute, an unprepared Command, and a prepared
    // Command with a parameter that calls a function raising it.
    for (const char* state : {"40P01", "40001", "55P03", "23505", "P0001"}) {
        const QString raise =
            QString("do $$ begin raise exception 'refused' using errcode = '%1'; end $$").arg(state);
        for (int path = 0; path < 3; ++path) {
            try {
                if (path == 0) {
                    db.connection().execute(raise);
                } else if (path == 1) {
                    pf::Command c;
                    c.setConnection(&db.connection());
                    c.setCommandText(raise);
                    c.execute();
                } else {
                    pf::Command c;   // prepared, with a parameter
                    c.setConnection(&db.connection());
                    c.setCommandText(QString("select case when :n > 0 then accounts_dep.refuse_%1() end")
                                         .arg(QString(state).toLower()));
                    // The function is created after the command text is set but before execute.
                    // Its name ends in the lower-cased state, for example refuse_40p01.
                    db.exec(QString("create or replace function accounts_dep.refuse_%1() returns int language "
                                    "plpgsql as $$ begin raise exception 'refused' using errcode = '%2'; end $$")
                                .arg(QString(state).toLower(), state));
                    c.paramByName("n").setInteger(1);
                    c.execute();
                }
                ADD_FAILURE() << "no error on path " << path;
            } catch (const pf::DbError& e) {
                EXPECT_EQ(e.sqlState().toStdString(), state) << "path " << path;
            }
        }
    }
}

// transact runs the whole body again after a deadlock or a serialization
// failure, up to its bound, and at once gives up on anything else.
TEST_F(DataSetTest, TransactRunsTheWholeBodyAgainOnlyAfterAConflict)
{
    struct Case {
        const char* state;
        int failingRuns;
        int expectedRuns;
        bool committed;
    };
    // 40P01 failing once gives 2 runs and a commit. 40001 failing twice gives 3 runs. 40P01
    // failing every time stops at kTransactionTries runs, commits nothing and rethrows. 55P03 and
    // 23505 get no retry: 1 run, nothing written.
    for (const Case& c : {Case{"40P01", 1, 2, true}, Case{"40001", 2, 3, true},
                          Case{"40P01", 99, pf::Connection::kTransactionTries, false}, Case{"55P03", 1, 1, false},
                          Case{"23505", 1, 1, false}}) {
        // The delete runs before each case, so the count afterwards sees only this case's insert.
        db.exec("delete from accounts_dep.vid_oper where vid='Пайка'");
        int runs = 0;
        try {
            db.connection().transact([&] {
                ++runs;
                db.exec("insert into accounts_dep.vid_oper(vid) values ('Пайка')");
                // A failing run's insert is rolled back with it, so only the successful run's row
                // remains and the count is 1 when committed.
                if (runs <= c.failingRuns)
                    db.exec(QString("do $$ begin raise exception 'conflict' using errcode = '%1'; end $$")
                                .arg(c.state));
            });
        } catch (const pf::DbError& e) {
            EXPECT_EQ(e.sqlState().toStdString(), c.state);
        }
        EXPECT_EQ(runs, c.expectedRuns) << c.state << " failing " << c.failingRuns;
        EXPECT_EQ(db.count("accounts_dep.vid_oper where vid='Пайка'"), c.committed ? 1 : 0) << c.state;
        EXPECT_FALSE(db.connection().inTransaction());
    }

    // Inside an open transaction the body joins it; the outer one decides.
    pf::Transaction outer(db.connection());
    // Under the outer transaction the body runs once, despite the deadlock state: it joins the
    // open transaction, and the error reaches the caller.
    int runs = 0;
    EXPECT_THROW(db.connection().transact([&] {
        ++runs;
        db.exec("do $$ begin raise exception 'conflict' using errcode = '40P01'; end $$");
    }),
                 pf::DbError);
    EXPECT_EQ(runs, 1);
}

}   // namespace
