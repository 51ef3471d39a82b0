// scripts/server-setup, run as a plant's database administrator runs it:
// against a server of its own that holds nothing of the client yet, reached
// over TCP as the superuser.

#include "kit/core.h"
#include "kit/test_server.h"

#include "build_constants.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <memory>

namespace {

const QString kSourceDir = QStringLiteral(TABEL_SOURCE_DIR);
const QString kServerBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

using kit::Finished;

class ServerSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<kit::TestServer>(kit::TestServer::Contents::Bare);
        if (server->unavailable())
            GTEST_SKIP() << server->whyNot().toStdString();
        ASSERT_TRUE(server->ready()) << server->whyNot().toStdString();
    }

    // The superuser's password as psql finds it; the client's password as the
    // plant built it.
    static QProcessEnvironment environment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), QLatin1String(kit::TestServer::kSuperuserPassword));
        env.insert(QStringLiteral("TABEL_CMAKE_ARGS"),
                   QStringLiteral("-DTABEL_DB_PASSWORD=") + QLatin1String(build::kDbPassword));
        return env;
    }

    Finished run(const QString& program, const QStringList& args)
    {
        return kit::runProgram(program, args, environment(), 120000);
    }

    Finished setup(const QStringList& options = {})
    {
        return run(kSourceDir + QStringLiteral("/scripts/server-setup"),
                   QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(server->port())} +
                       options);
    }

    // A statement run by the superuser; its rows, one a line.
    QString superuser(const QString& database, const QString& sql)
    {
        const Finished f = run(kServerBin + QStringLiteral("psql"),
                               {QStringLiteral("-X"), QStringLiteral("-At"), QStringLiteral("-v"),
                                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                                QStringLiteral("-p"), QString::number(server->port()), QStringLiteral("-U"),
                                QStringLiteral("postgres"), QStringLiteral("-d"), database, QStringLiteral("-c"), sql});
        EXPECT_EQ(f.exitCode, 0) << f.output.toStdString();
        return f.output.trimmed();
    }

    // The whole cluster as pg_dumpall writes it (roles with their passwords'
    // hashes, every database with its objects, owners and rows), or one
    // database as pg_dump does. The lines of a dump's random guard key are
    // left out.
    QString dump(const QString& database = {})
    {
        QStringList args{QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("-p"), QString::number(server->port()),
                         QStringLiteral("-U"), QStringLiteral("postgres")};
        if (!database.isEmpty())
            args << QStringLiteral("-d") << database;
        const Finished f =
            run(kServerBin + (database.isEmpty() ? QStringLiteral("pg_dumpall") : QStringLiteral("pg_dump")), args);
        EXPECT_EQ(f.exitCode, 0) << f.output.toStdString();
        QString text = f.output;
        text.remove(QRegularExpression(QStringLiteral("^\\\\(un)?restrict .*$"), QRegularExpression::MultilineOption));
        return text;
    }

    // The client's own login: the role sys with the password of the build.
    std::unique_ptr<kit::TestDatabase> clientLogin(const QString& database)
    {
        return std::make_unique<kit::TestDatabase>(
            database, kit::serverAccess().connectionString(database, server->serverParam()));
    }

    std::unique_ptr<kit::TestServer> server;
};

// On a bare server: the client's role logs in to brusk_erp, which holds the
// rows every database needs and no demo rows; a database of another
// program's stays as it was.
TEST_F(ServerSetupTest, PreparesABareServerForTheClient)
{
    superuser("postgres", "CREATE DATABASE stores");
    superuser("stores", "CREATE TABLE shelf (id int); INSERT INTO shelf VALUES (1), (2)");
    const QString before = dump("stores");

    const Finished f = setup();
    ASSERT_EQ(f.exitCode, 0) << f.output.toStdString();

    std::unique_ptr<kit::TestDatabase> db;
    ASSERT_NO_THROW(db = clientLogin("brusk_erp"));
    EXPECT_EQ(db->count("accounts_dep.vid_oper WHERE id BETWEEN 7777 AND 7782"), 6);
    EXPECT_EQ(db->count("accounts_dep.oper WHERE id BETWEEN 7777 AND 7782"), 6);
    EXPECT_EQ(db->count("accounts_dep.norm"), 3);
    EXPECT_EQ(db->count("accounts_dep.ver"), 1);
    EXPECT_EQ(db->count("cmn_classifier.item"), 1);
    EXPECT_EQ(db->count("accounts_dep.person"), 0);
    EXPECT_EQ(db->count("accounts_dep.smena"), 0);
    // sys owns what was made, as on a database of scripts/db-up.
    EXPECT_EQ(db->count("pg_tables WHERE schemaname = 'accounts_dep' AND tableowner <> 'sys'"), 0);
    db.reset();

    EXPECT_EQ(superuser("postgres",
                        "SELECT pg_get_userbyid(datdba), pg_encoding_to_char(encoding), datcollate "
                        "FROM pg_database WHERE datname = 'brusk_erp'"),
              "sys|UTF8|C.UTF-8");
    // No setting on the role or the database: the client sets its own.
    EXPECT_EQ(superuser("postgres", "SELECT count(*) FROM pg_db_role_setting"), "0");
    EXPECT_EQ(dump("stores"), before);
}

// A second run on a server it prepared succeeds and changes nothing: not
// the roles, not their passwords, not one object or row.
TEST_F(ServerSetupTest, ASecondRunChangesNothing)
{
    ASSERT_EQ(setup().exitCode, 0);
    const QString before = dump();
    const Finished again = setup();
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_EQ(dump(), before);
    ASSERT_NO_THROW(clientLogin("brusk_erp"));
}

// A plant's database made by an older client, under a name of its own, and a
// role sys whose password is another than the build's: the database is
// brought up to date by sql/upgrade.sql and keeps its rows, and the client
// logs in with the build's password.
TEST_F(ServerSetupTest, UpgradesAnExistingDatabaseAndSetsThePassword)
{
    ASSERT_EQ(setup({"--database", "plant"}).exitCode, 0);
    superuser("plant",
              "ALTER TABLE accounts_dep.person_temp DROP COLUMN client_session;"
              "INSERT INTO accounts_dep.vid_oper (vid) VALUES ('Сборка')");
    superuser("postgres", "ALTER ROLE sys PASSWORD 'another'");
    ASSERT_THROW(clientLogin("plant"), pf::DbError);

    const Finished f = setup({"--database", "plant"});
    ASSERT_EQ(f.exitCode, 0) << f.output.toStdString();

    std::unique_ptr<kit::TestDatabase> db;
    ASSERT_NO_THROW(db = clientLogin("plant"));
    EXPECT_EQ(db->count("information_schema.columns WHERE table_schema = 'accounts_dep' "
                        "AND table_name = 'person_temp' AND column_name = 'client_session'"),
              1);
    EXPECT_EQ(db->count("accounts_dep.vid_oper WHERE vid = 'Сборка'"), 1);
    EXPECT_EQ(db->count("accounts_dep.ver"), 1);
    EXPECT_EQ(superuser("postgres", "SELECT count(*) FROM pg_database WHERE datname = 'brusk_erp'"), "0");
}

}   // namespace
