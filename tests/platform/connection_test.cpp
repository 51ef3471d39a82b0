#include "kit/core.h"
#include "kit/test_server.h"

#include "platform/db/db_error.h"
#include "platform/db/table.h"

namespace {

using Kind = pf::DbError::Kind;

// What the ODBC driver and the server say when a session is gone, and what
// only looks like it.
TEST(LostConnection, IsToldByTheDriversStatesAndTexts)
{
    struct Case {
        const char* state;
        const char* message;
        Kind kind;
    } cases[] = {
        {"08S01", "FATAL:  terminating connection due to administrator command", Kind::ConnectionLost},
        {"08S01", "SQLExecute unable due to the connection lost", Kind::ConnectionLost},
        {"08001", "connection to server at \"127.0.0.1\", port 5432 failed: Connection refused", Kind::ConnectionLost},
        {"08003", "connection does not exist", Kind::ConnectionLost},
        {"57P01", "terminating connection due to administrator command", Kind::ConnectionLost},
        {"57P02", "terminating connection because of crash of another server process", Kind::ConnectionLost},
        {"57P03", "the database system is starting up", Kind::ConnectionLost},
        {"HY000", "Could not send Query(connection dead)", Kind::ConnectionLost},
        {"HY000", "The connection has been lost", Kind::ConnectionLost},
        {"", "SQLExecDirectW unable due to the connection lost", Kind::ConnectionLost},
        {"", "server closed the connection unexpectedly", Kind::ConnectionLost},
        {"57014", "canceling statement due to user request", Kind::Other},
        {"HY000", "Error while executing the query", Kind::Other},
        {"", "Нет подключения к базе данных", Kind::Other},   // never opened: nothing to restore
        // A server's own error about a text that mentions a lost connection is still that error.
        {"P0001", "connection lost while writing", Kind::Refused},
    };
    for (const Case& c : cases) {
        const pf::DbError error(QString::fromUtf8(c.message), QString::fromLatin1(c.state));
        EXPECT_EQ(int(error.kind()), int(c.kind)) << c.state << " " << c.message;
    }
}

// Qt's ODBC driver drops the SQLSTATE from its errors; every path a statement
// takes keeps it, so that a deadlock, a lock wait or a lost session is told
// from other errors whichever way the statement ran.
TEST(StatementErrors, CarryTheServersStateOnEveryPath)
{
    kit::TestDatabase db;
    auto stateOf = [](const std::function<void()>& statement) {
        try {
            statement();
        } catch (const pf::DbError& e) {
            return e.sqlState();
        }
        return QStringLiteral("(no error)");
    };
    EXPECT_EQ(stateOf([&] { db.exec("select 1/0"); }), "22012");   // run directly

    pf::Command command;
    command.setConnection(&db.connection());
    command.setCommandText("update accounts_dep.ver set d = d / :zero");
    command.paramByName("zero").setInteger(0);
    EXPECT_EQ(stateOf([&] { command.execute(); }), "22012");   // prepared with parameters

    pf::Query query;
    query.setConnection(&db.connection());
    query.setSql("select 1/0 as n");
    EXPECT_EQ(stateOf([&] { query.open(); }), "22012");   // read in blocks

    pf::Table ver;
    ver.setConnection(&db.connection());
    ver.setTableName("accounts_dep.ver");
    ver.open();
    ver.edit();
    ver.fieldByName("delim").setAsString(QString(300, 'x'));
    EXPECT_EQ(stateOf([&] { ver.post(); }), "22001");   // a table's own update
}

// A connection to a server of the test's own, which the test stops and starts.
class RestartedServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (server.unavailable())
            GTEST_SKIP() << server.whyNot().toStdString();
        ASSERT_TRUE(server.ready()) << server.whyNot().toStdString();
        connection.setSessionSettings(kit::serverAccess().sessionSettings);
        connection.setConnectionString(server.connectionString());
        connection.open();
    }
    QVariant scalar(const QString& sql)
    {
        pf::Query q;
        q.setConnection(&connection);
        q.setSql(sql);
        q.open();
        return q.value(0, 0);
    }
    void restart()
    {
        ASSERT_TRUE(server.stop());
        ASSERT_TRUE(server.start());
    }

    kit::TestServer server;
    pf::Connection connection;
};

TEST_F(RestartedServerTest, TheNextStatementOpensANewSessionWithTheClientsSettings)
{
    pf::Query kinds;   // a data set read through a statement kept prepared
    kinds.setConnection(&connection);
    kinds.setSql("select count(*) from accounts_dep.vid_oper where id >= :from");
    kinds.paramByName("from").setInteger(7777);
    kinds.open();
    const QVariant before = kinds.value(0, 0);
    int reopened = 0;
    QObject::connect(&connection, &pf::Connection::reopened, [&] { ++reopened; });

    restart();
    try {
        kinds.refresh();
        FAIL() << "the lost session went unnoticed";
    } catch (const pf::DbError& e) {
        EXPECT_EQ(int(e.kind()), int(Kind::ConnectionLost))
            << e.sqlState().toStdString() << " " << e.message().toStdString();
    }
    EXPECT_TRUE(connection.lost());
    EXPECT_EQ(kinds.recordCount(), 0);

    kinds.refresh();
    EXPECT_EQ(kinds.value(0, 0), before);
    EXPECT_FALSE(connection.lost());
    EXPECT_EQ(reopened, 1);
    // The role's own defaults are month-first dates and no public schema.
    EXPECT_EQ(scalar("show datestyle").toString(), "ISO, DMY");
    EXPECT_EQ(scalar("select count(*) from accounts_dep.ver").toInt(), 1);
    EXPECT_EQ(scalar("select to_date('03.06.2024', 'DD.MM.YYYY') = '03.06.2024'::date").toBool(), true);
}

TEST_F(RestartedServerTest, WhileTheServerIsAwayEveryStatementSaysTheConnectionIsLost)
{
    ASSERT_TRUE(server.stop());
    for (int i = 0; i < 2; ++i) {
        try {
            connection.execute("select 1");
            FAIL() << "ran without a server";
        } catch (const pf::DbError& e) {
            EXPECT_EQ(int(e.kind()), int(Kind::ConnectionLost)) << e.message().toStdString();
        }
    }
    ASSERT_TRUE(server.start());
    EXPECT_EQ(connection.execute("update accounts_dep.ver set t = t"), 1);
}

// A transaction whose session is lost fails to its end: none of its
// statements runs on a new session, where it would be written without the
// rest.
TEST_F(RestartedServerTest, ATransactionOpenWhenTheSessionIsLostWritesNothing)
{
    const int before = scalar("select count(*) from accounts_dep.vid_oper").toInt();
    bool secondRan = false;
    try {
        pf::Transaction transaction(connection);
        connection.execute("insert into accounts_dep.vid_oper(vid) values ('Первая')");
        restart();
        try {
            connection.execute("insert into accounts_dep.vid_oper(vid) values ('Вторая')");
        } catch (const pf::DbError&) {
        }
        // A handler that went on after the error still gets nowhere.
        connection.execute("insert into accounts_dep.vid_oper(vid) values ('Третья')");
        secondRan = true;
        transaction.commit();
    } catch (const pf::DbError& e) {
        EXPECT_EQ(int(e.kind()), int(Kind::ConnectionLost)) << e.message().toStdString();
    }
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(scalar("select count(*) from accounts_dep.vid_oper").toInt(), before);
}

}   // namespace
