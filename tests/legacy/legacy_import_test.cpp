#include "kit/journal_fixture.h"
#include "kit/kit.h"

#include "app/journal_window.h"
#include "build_constants.h"
#include "legacy/legacy_import.h"
#include "platform/db/connection.h"
#include "platform/sql/sql_text.h"

#include <QFile>
#include <QDir>

#include <unistd.h>

#include <cstdlib>

namespace {

const QDate kMonday(2024, 6, 3);

// The driver manager reads where the user's data sources are once, at its
// first use: the test's own configuration is named before anything connects.
const QString kOdbcIni = [] {
    const QString path = QDir::temp().filePath(QStringLiteral("tabel_odbc_%1.ini").arg(getpid()));
    setenv("ODBCINI", path.toLocal8Bit().constData(), 1);
    return path;
}();

// The SQLite ODBC driver (libsqliteodbc) in one of the library folders.
QString sqliteDriver()
{
    for (const QString root : {"/usr/lib", "/usr/lib64", "/usr/local/lib"}) {
        QStringList dirs{root + "/odbc", root};
        for (const QString& sub : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            dirs.prepend(root + "/" + sub + "/odbc");
        for (const QString& dir : dirs)
            if (QFile::exists(dir + "/libsqlite3odbc.so"))
                return dir + "/libsqlite3odbc.so";
    }
    return {};
}

// What the older database is: a PostgreSQL database or a SQLite file.
enum class Older { PostgreSql, Sqlite };

std::string olderName(const ::testing::TestParamInfo<Older>& info)
{
    return info.param == Older::PostgreSql ? "PostgreSql" : "Sqlite";
}

// The client on its own database, an older database behind the data source
// "Tabel" and a target of the older layout behind "Tabel_PgSQL", both
// described in an ODBC configuration of the test's own. A SQLite file names
// its driver by path, so it needs no driver registered on the machine; the
// driver writes each statement it prepares to a trace file.
class LegacyImportTest : public kit::ClientTest, public ::testing::WithParamInterface<Older> {
protected:
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
        target = std::make_unique<kit::TestDatabase>();
        QString tabel;
        if (GetParam() == Older::PostgreSql) {
            old = std::make_unique<kit::TestDatabase>();
            tabel = QString("Driver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=5432\nDatabase=%1\n"
                            "Username=tabel_legacy\n")
                        .arg(old->name());
        } else {
            const QString driver = sqliteDriver();
            ASSERT_FALSE(driver.isEmpty()) << "the SQLite ODBC driver is missing: run scripts/install-deps";
            const QString stem = QDir::temp().filePath(QStringLiteral("tabel_older_%1").arg(getpid()));
            sqliteFile = stem + ".db";
            trace = stem + ".trace";
            QFile::remove(sqliteFile);
            QFile::remove(trace);
            // StepAPI: the driver steps through a result instead of reading it whole.
            tabel = QString("Driver=%1\nDatabase=%2\nStepAPI=1\nTraceFile=%3\n").arg(driver, sqliteFile, trace);
        }
        QFile ini(kOdbcIni);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[Tabel]\n%1\n[Tabel_PgSQL]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\n"
                          "Port=5432\nDatabase=%2\nUsername=sys\nPassword=%3\n")
                      .arg(tabel, target->name(), QString::fromLatin1(build::kDbPassword))
                      .toUtf8());
        ini.close();
        if (!old) {
            sqlite = std::make_unique<pf::Connection>();   // the driver makes the file
            sqlite->setConnectionString(QStringLiteral("DSN=Tabel;"));
            sqlite->open();
        }
        oldExec("create table H_TABEL (id integer primary key, w_id integer, month integer, year integer, smena "
                "integer, " +
                days("integer") + ")");
        oldExec("create table IZDEL (id integer primary key, marka varchar(254), nom varchar(255), massa double "
                "precision)");
        oldExec("create table NOMENKL (marka varchar(254), nom varchar(255))");
        oldExec("create table OPER (id integer, vid integer, naimen integer, cena double precision, i_id integer)");
        oldExec("create table VID_OPER (id integer primary key, vid varchar(128))");
        oldExec("create table WORKERS (id integer primary key, fio varchar(254), addr varchar(254))");
        if (old)
            old->exec("grant select on all tables in schema public to tabel_legacy");
        // The older layout: products and workers as tables, no unique timesheet key.
        target->exec("drop view accounts_dep.izdel cascade");
        target->exec("create table accounts_dep.izdel (id serial primary key, marka varchar(254), nom varchar(255), "
                     "massa numeric)");
        target->exec("drop index accounts_dep.h_tabel_key_idx");
    }
    void TearDown() override
    {
        QFile::remove(kOdbcIni);
        if (Form1) {
            Form1->MSA->close();
            Form1->PGSQL->close();
        }
        kit::ClientTest::TearDown();
        sqlite.reset();
        if (!sqliteFile.isEmpty()) {
            QFile::remove(sqliteFile);
            QFile::remove(trace);
        }
        old.reset();
        target.reset();
    }
    // A statement on the older database, whichever it is.
    void oldExec(const QString& sql)
    {
        if (old)
            old->exec(sql);
        else
            sqlite->execute(sql);
    }
    static QString days(const char* type)
    {
        QStringList d;
        for (int i = 1; i <= 31; ++i)
            d << QString("d%1 %2").arg(i).arg(type);
        return d.join(", ");
    }
    // Runs "Импорт"; a trace of the SQLite driver then holds the import's statements alone.
    void runImport()
    {
        if (sqlite) {
            sqlite->close();
            QFile::remove(trace);
        }
        inJournal(kMonday, [] { Form1->N12->trigger(); });
    }
    QString rows(kit::TestDatabase& in, const QString& sql) { return in.scalar(sql).toString(); }
    // The statements reading a table that the SQLite driver prepared, in order
    // (the driver manager's own probe of the connection left out).
    QStringList tableReads()
    {
        QFile file(trace);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        const QString mark = QStringLiteral("-- sqlite3_prepare_v2: ");
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(mark) && line.contains(QStringLiteral(" from ")))
                out << line.mid(mark.size());
        return out;
    }

    std::unique_ptr<JournalFixture> plant;
    std::unique_ptr<kit::TestDatabase> old, target;
    std::unique_ptr<pf::Connection> sqlite;
    QString sqliteFile, trace;
};

INSTANTIATE_TEST_SUITE_P(Older, LegacyImportTest, ::testing::Values(Older::PostgreSql, Older::Sqlite), olderName);

TEST_P(LegacyImportTest, EveryFieldOfEveryStepIsCopiedAndRowsAtOrBelowZeroStay)
{
    oldExec("insert into H_TABEL (id, w_id, month, year, smena, d1, d31) values (5, 7, 6, 2024, 2, 8, 4), (6, 7, 6, "
            "2024, 2, null, 1)");
    oldExec("insert into IZDEL values (3, 'O''Нил-1', 'Кирпич', 2.75)");
    oldExec("insert into NOMENKL values ('Б-2', 'Блоки'), ('А-1', 'Арматура')");
    oldExec("insert into OPER values (9, 4, 1, 12.5, 3)");
    oldExec("insert into VID_OPER values (4, 'Формовка')");
    oldExec("insert into WORKERS values (7, 'O''Брайен Д.', 'ул. Ленина, 1')");
    target->exec("insert into accounts_dep.workers (id, fio) values (0, 'Служебный'), (50, 'Старый')");
    target->exec("insert into accounts_dep.h_tabel (id, w_id, month, year) values (-1, 1, 1, 2020), (77, 1, 1, 2020)");
    const int position = plant->addPosition(plant->ivanov, kMonday, 3, 7, 12.5, 2, "ok");
    runImport();

    EXPECT_EQ(rows(*target,
                   "select string_agg(id || ':' || w_id || ':' || smena || ':' || coalesce(d1::text, '-') || "
                   "':' || coalesce(d31::text, '-'), ' ' order by id) from accounts_dep.h_tabel"),
              "-1:1:0:-:- 5:7:2:8:4 6:7:2:-:1");
    EXPECT_EQ(rows(*target, "select id || ':' || marka || ':' || nom || ':' || massa from accounts_dep.izdel"),
              "3:O'Нил-1:Кирпич:2.75");
    EXPECT_EQ(rows(*target, "select string_agg(marka || ':' || nom, ' ' order by id) from accounts_dep.nomenkl"),
              "Б-2:Блоки А-1:Арматура");   // in the order stored
    EXPECT_EQ(rows(*target,
                   "select string_agg(id || ':' || vid || ':' || naimen || ':' || cena || ':' || i_id, ' ') "
                   "from accounts_dep.oper"),
              "9:4:1:12.5:3");
    EXPECT_EQ(rows(*target, "select string_agg(id || ':' || vid, ' ' order by id) from accounts_dep.vid_oper"),
              "4:Формовка");
    EXPECT_EQ(rows(*target,
                   "select string_agg(id || ':' || fio || ':' || coalesce(addr, '-'), ' ' order by id) from "
                   "accounts_dep.workers"),
              "0:Служебный:- 7:O'Брайен Д.:ул. Ленина, 1");
    const QString journal = "select id || ':' || w_id || ':' || i_id || ':' || o_id || ':' || kol_vo || ':' || brak "
                            "|| ':' || smena || ':' || cena || ':' || color || ':' || ok || ':' || data || ':' || time "
                            "|| ':' || to_char(vvod, 'YYYY-MM-DD HH24:MI:SS') from accounts_dep.smena";
    EXPECT_EQ(rows(*target, journal), rows(*db, journal + QString(" where id=%1").arg(position)));
    EXPECT_EQ(Form1->Label1->text(), "accounts_dep.smena: 1 из 1 записей");
    EXPECT_FALSE(Form1->Label1->isVisible());
}

TEST_P(LegacyImportTest, AnEmptySourceEmptiesTheTarget)
{
    target->exec("insert into accounts_dep.workers (id, fio) values (0, 'Служебный'), (50, 'Старый')");
    target->exec("insert into accounts_dep.nomenkl (marka, nom) values ('X', 'Y')");
    runImport();
    EXPECT_EQ(rows(*target, "select string_agg(id::text, ' ') from accounts_dep.workers"), "0");
    EXPECT_EQ(target->count("accounts_dep.nomenkl"), 0);
    EXPECT_EQ(Form1->Label1->text(), "accounts_dep.smena: 0 из 0 записей");
}

TEST_P(LegacyImportTest, AFailingStepIsLeftAsItWasAndTheLaterStepsDoNotRun)
{
    oldExec("insert into H_TABEL (id, w_id, month, year, smena) values (5, 7, 6, 2024, 1)");
    oldExec("insert into OPER values (9, 4, 1, 12.5, 3), (9, 5, 0, 1, 3)");   // the target's key refuses the second
    oldExec("insert into VID_OPER values (4, 'Формовка')");
    target->exec("insert into accounts_dep.h_tabel (id, w_id, month, year) values (77, 1, 1, 2020)");
    target->exec("insert into accounts_dep.oper (id, vid) values (100, 1)");
    target->exec("insert into accounts_dep.vid_oper (id, vid) values (100, 'Прежний')");
    messages.expectError("oper_pkey");
    runImport();
    EXPECT_EQ(rows(*target, "select string_agg(id::text, ' ') from accounts_dep.h_tabel"), "5");
    EXPECT_EQ(rows(*target, "select string_agg(id::text, ' ' order by id) from accounts_dep.oper where id < 7777"),
              "100");
    EXPECT_EQ(target->count("accounts_dep.vid_oper where id=100"), 1);
    EXPECT_EQ(Form1->Label1->text(), "NOMENKL: 0 из 0 записей");   // the last step that went through
}

// Any database may be the older one: each step reads its table with one plain
// statement of its fields, without a paging clause, and streams it through
// blocks of the cursor and batches of inserts.
TEST_P(LegacyImportTest, EachTableIsReadWithOnePlainStatementWhateverItsSize)
{
    oldExec("with recursive g(n) as (select 1 union all select n + 1 from g where n < 1234) insert into H_TABEL "
            "(id, w_id, month, year, smena, d1) select n, n % 7, 6, 2024, 1, n from g");
    oldExec("insert into WORKERS values (7, 'Иванов И.И.', null)");
    runImport();
    EXPECT_EQ(target->count("accounts_dep.h_tabel"), 1234);
    EXPECT_EQ(target->count("accounts_dep.h_tabel where d1 = id and w_id = id % 7"), 1234);
    EXPECT_EQ(rows(*target, "select string_agg(id || ':' || fio, ' ') from accounts_dep.workers"), "7:Иванов И.И.");
    if (GetParam() != Older::Sqlite)
        return;   // only the SQLite driver tells the statements it was given
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QString("d%1").arg(d);
    const QStringList reads = {
        "select count(*) as n from H_TABEL",
        "select id, w_id, month, year, smena, " + days.join(", ") + " from H_TABEL order by id asc",
        "select count(*) as n from IZDEL",
        "select id, marka, nom, massa from IZDEL order by id asc",
        "select count(*) as n from NOMENKL",
        "select marka, nom from NOMENKL",
        "select count(*) as n from OPER",
        "select id, vid, naimen, cena, i_id from OPER order by id asc",
        "select count(*) as n from VID_OPER",
        "select id, vid from VID_OPER order by id asc",
        "select count(*) as n from WORKERS",
        "select id, fio, addr from WORKERS order by id asc",
    };
    EXPECT_EQ(tableReads().join("\n").toStdString(), reads.join("\n").toStdString());
}

TEST(LegacyImport, ProgressTextNamesTheTableAndCounts)
{
    EXPECT_EQ(legacy::progressText(legacy::steps().front(), 5, 120), "H_TABEL: 5 из 120 записей");
    EXPECT_EQ(legacy::steps().size(), 7);
}

}   // namespace
