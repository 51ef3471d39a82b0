#include "kit/journal_fixture.h"

#include "app/journal_window.h"
#include "build_constants.h"
#include "legacy/legacy_import.h"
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

// The client on its own database, an older database behind the data source
// "Tabel" and a target of the older layout behind "Tabel_PgSQL", both
// described in an ODBC configuration of the test's own.
class LegacyImportTest : public kit::ClientTest {
protected:
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
        old = std::make_unique<kit::TestDatabase>();
        target = std::make_unique<kit::TestDatabase>();
        old->exec("create table H_TABEL (id integer primary key, w_id integer, month integer, year integer, smena "
                  "integer, " +
                  days("integer") + ")");
        old->exec("create table IZDEL (id integer primary key, marka varchar(254), nom varchar(255), massa double "
                  "precision)");
        old->exec("create table NOMENKL (marka varchar(254), nom varchar(255))");
        old->exec("create table OPER (id integer, vid integer, naimen integer, cena double precision, i_id integer)");
        old->exec("create table VID_OPER (id integer primary key, vid varchar(128))");
        old->exec("create table WORKERS (id integer primary key, fio varchar(254), addr varchar(254))");
        old->exec("grant select on all tables in schema public to tabel_legacy");
        // The older layout: products and workers as tables, no unique timesheet key.
        target->exec("drop view accounts_dep.izdel cascade");
        target->exec("create table accounts_dep.izdel (id serial primary key, marka varchar(254), nom varchar(255), "
                     "massa numeric)");
        target->exec("drop index accounts_dep.h_tabel_key_idx");
        QFile ini(kOdbcIni);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[Tabel]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=5432\nDatabase=%1\n"
                          "Username=tabel_legacy\n\n[Tabel_PgSQL]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\n"
                          "Port=5432\nDatabase=%2\nUsername=sys\nPassword=%3\n")
                      .arg(old->name(), target->name(), QString::fromLatin1(build::kDbPassword))
                      .toUtf8());
        ini.close();
    }
    void TearDown() override
    {
        QFile::remove(kOdbcIni);
        if (Form1) {
            Form1->MSA->close();
            Form1->PGSQL->close();
        }
        kit::ClientTest::TearDown();
        old.reset();
        target.reset();
    }
    static QString days(const char* type)
    {
        QStringList d;
        for (int i = 1; i <= 31; ++i)
            d << QString("d%1 %2").arg(i).arg(type);
        return d.join(", ");
    }
    void runImport()
    {
        inJournal(kMonday, [] { Form1->N12->trigger(); });
    }
    QString rows(kit::TestDatabase& in, const QString& sql) { return in.scalar(sql).toString(); }

    std::unique_ptr<JournalFixture> plant;
    std::unique_ptr<kit::TestDatabase> old, target;
};

TEST_F(LegacyImportTest, EveryFieldOfEveryStepIsCopiedAndRowsAtOrBelowZeroStay)
{
    old->exec("insert into H_TABEL (id, w_id, month, year, smena, d1, d31) values (5, 7, 6, 2024, 2, 8, 4), (6, 7, 6, "
              "2024, 2, null, 1)");
    old->exec("insert into IZDEL values (3, 'O''Нил-1', 'Кирпич', 2.75)");
    old->exec("insert into NOMENKL values ('Б-2', 'Блоки'), ('А-1', 'Арматура')");
    old->exec("insert into OPER values (9, 4, 1, 12.5, 3)");
    old->exec("insert into VID_OPER values (4, 'Формовка')");
    old->exec("insert into WORKERS values (7, 'O''Брайен Д.', 'ул. Ленина, 1')");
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

TEST_F(LegacyImportTest, AnEmptySourceEmptiesTheTarget)
{
    target->exec("insert into accounts_dep.workers (id, fio) values (0, 'Служебный'), (50, 'Старый')");
    target->exec("insert into accounts_dep.nomenkl (marka, nom) values ('X', 'Y')");
    runImport();
    EXPECT_EQ(rows(*target, "select string_agg(id::text, ' ') from accounts_dep.workers"), "0");
    EXPECT_EQ(target->count("accounts_dep.nomenkl"), 0);
    EXPECT_EQ(Form1->Label1->text(), "accounts_dep.smena: 0 из 0 записей");
}

TEST_F(LegacyImportTest, AFailingStepIsLeftAsItWasAndTheLaterStepsDoNotRun)
{
    old->exec("insert into H_TABEL (id, w_id, month, year, smena) values (5, 7, 6, 2024, 1)");
    old->exec("insert into OPER values (9, 4, 1, 12.5, 3), (9, 5, 0, 1, 3)");   // the target's key refuses the second
    old->exec("insert into VID_OPER values (4, 'Формовка')");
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

TEST(LegacyImport, ProgressTextNamesTheTableAndCounts)
{
    EXPECT_EQ(legacy::progressText(legacy::steps().front(), 5, 120), "H_TABEL: 5 из 120 записей");
    EXPECT_EQ(legacy::steps().size(), 7);
}

}   // namespace
