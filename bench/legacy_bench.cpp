// The hidden legacy import between two local databases: an older database of
// 100 000 timesheet rows (and small catalogue tables) and a client journal of
// 1 000 000 positions, copied into a target of the older layout. Prints the
// time and the rows per second of each step, and the peak memory so far: the
// sources stream, so it stays flat however many rows a step copies.
//
//   legacy_bench [--server HOST] [--timesheet N] [--journal N]
//
// Needs the roles sys and tabel_legacy of scripts/db-up and the template
// database tabel_template; makes its three databases and drops them after.

#include "bench_kit.h"
#include "app/startup.h"
#include "build_constants.h"
#include "legacy/legacy_import.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using bench::arg;

// Returns 0 on success and 1 if setup, any step or any drop fails. The three databases and the ini
// file carry the process id, so concurrent runs don't collide. admin lives outside the try block
// so the cleanup loop can still drop the databases after a failure.
int run(const QStringList& args, const QString& ini)
{
    const QString server = arg(args, QStringLiteral("--server"), QStringLiteral("127.0.0.1"));
    // A non-numeric count becomes 0 through toInt, and generate_series(1, 0) then inserts no rows.
    const int timesheet = arg(args, QStringLiteral("--timesheet"), QStringLiteral("100000")).toInt();
    const int journal = arg(args, QStringLiteral("--journal"), QStringLiteral("1000000")).toInt();
    const QString tag = QString::number(getpid());
    const QString oldDb = "tabel_lb_old_" + tag, clientDb = "tabel_lb_client_" + tag, targetDb = "tabel_lb_new_" + tag;

    pf::Connection admin;
    admin.setConnectionString(app::connectionString(QStringLiteral("postgres"), server));
    admin.open();
    const auto connect = [&](pf::Connection& c, const QString& db) {
        c.setConnectionString(app::connectionString(db, server));
        c.open();
    };
    std::printf("making the databases (%d timesheet rows, %d positions)...\n", timesheet, journal);
    std::fflush(stdout);
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("d%1 integer").arg(d);
    // The old database is created without a template, so it starts empty. The client and target
    // databases copy tabel_template's schema.
    admin.execute("create database " + oldDb);
    admin.execute("create database " + clientDb + " template tabel_template");
    admin.execute("create database " + targetDb + " template tabel_template");
    int rc = 0;
    try {
        pf::Connection old, client, target;
        connect(old, oldDb);
        old.execute("create table H_TABEL (id integer primary key, w_id integer, month integer, year integer, smena "
                    "integer, " +
                    days.join(", ") + ")");
        // The modulo signs are written doubled, and after arg fills %1 they are halved back. Row g
        // = 13 gets w_id 13, month 2, year 2023 and smena 2. The 31 literals fill d1 to d31.
        old.execute(QStringLiteral("insert into H_TABEL select g, g %% 300, 1 + g %% 12, 2020 + g %% 5, 1 + g %% 3, "
                                   "8, 8, 8, 8, 8, 0, 0, 8, 8, 8, 8, 8, 0, 0, 8, 8, 8, 8, 8, 0, 0, 8, 8, 8, 8, 8, 0, "
                                   "0, 8, 8, 8 from generate_series(1, %1) g")
                        .arg(timesheet)
                        .replace(QStringLiteral("%%"), QStringLiteral("%")));
        old.execute("create table IZDEL (id integer primary key, marka varchar(254), nom varchar(255), massa double "
                    "precision)");
        // NOMENKL below repeats the same marka values, 'КС-1' to 'КС-2000'.
        old.execute("insert into IZDEL select g, 'КС-' || g, 'Кольца', 0.25 from generate_series(1, 2000) g");
        old.execute("create table NOMENKL (marka varchar(254), nom varchar(255))");
        old.execute("insert into NOMENKL select 'КС-' || g, 'Кольца' from generate_series(1, 2000) g");
        old.execute("create table OPER (id integer, vid integer, naimen integer, cena double precision, i_id integer)");
        // i_id wraps through 1 to 2000, so every operation points at an existing IZDEL id.
        old.execute(
            "insert into OPER select g, 1 + g % 12, g % 2, 12.5, 1 + g % 2000 from generate_series(1, 20000) g");
        old.execute("create table VID_OPER (id integer primary key, vid varchar(128))");
        old.execute("insert into VID_OPER select g, 'Операция ' || g from generate_series(1, 12) g");
        old.execute("create table WORKERS (id integer primary key, fio varchar(254), addr varchar(254))");
        old.execute(
            "insert into WORKERS select g, 'Работник ' || g, 'ул. Ленина, ' || g from generate_series(1, 300) g");
        // tabel_legacy is the user of the [Tabel] section written below, so it needs read access
        // to every source table.
        old.execute("grant select on all tables in schema public to tabel_legacy");
        connect(client, clientDb);
        // Each id wraps inside its catalogue range: w_id 1 to 300, i_id 1 to 2000 and o_id 1 to
        // 20000.
        client.execute(QStringLiteral("insert into accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, "
                                      "smena, color, time, ok) select 1 + g % 300, 1 + g % 2000, 1 + g % 20000, 12.5, "
                                      "10, g % 3, date '2020-01-01' + g % 1800, 1 + g % 4, 0, 8, 'no' from "
                                      "generate_series(1, %1) g")
                           .arg(journal));
        connect(target, targetDb);
        // The target is reshaped before the copy. The template's izdel view gives way to a plain
        // table with a serial id, and the h_tabel_key_idx index is dropped. cascade also drops
        // anything that depends on the view.
        target.execute("drop view accounts_dep.izdel cascade");
        target.execute("create table accounts_dep.izdel (id serial primary key, marka varchar(254), nom "
                       "varchar(255), massa numeric)");
        target.execute("drop index accounts_dep.h_tabel_key_idx");
        target.close();

        // The file is the one ODBCINI names in main. Its [Tabel] section points at the old
        // database as tabel_legacy, and its [Tabel_PgSQL] section points at the target as sys.
        QFile file(ini);
        if (!file.open(QIODevice::WriteOnly))
            throw pf::DbError("cannot write " + ini);
        file.write(QString("[Tabel]\nDriver=PostgreSQL Unicode\nServername=%1\nPort=5432\nDatabase=%2\n"
                           "Username=tabel_legacy\n\n[Tabel_PgSQL]\nDriver=PostgreSQL Unicode\nServername=%1\n"
                           "Port=5432\nDatabase=%3\nUsername=sys\nPassword=%4\n")
                       .arg(server, oldDb, targetDb, QString::fromLatin1(build::kDbPassword))
                       .toUtf8());
        file.close();

        pf::Connection source, into;
        source.setConnectionString(legacy::sourceConnectionString());
        source.open();
        into.setConnectionString(legacy::targetConnectionString());
        into.open();
        std::printf("\n%-20s %10s %10s %12s %10s\n", "step", "rows", "s", "rows/s", "peak MiB");
        // Each step is timed from the start of copyStep to its return.
        for (const legacy::Step& step : legacy::steps()) {
            int rows = 0;
            QElapsedTimer t;
            t.start();
            // Steps marked fromClient read the client journal over its own connection, and the
            // rest read the old database. The callback keeps only the latest copied count and
            // ignores its second argument.
            legacy::copyStep(step.fromClient ? client : source, into, step, [&](int copied, int) { rows = copied; });
            const double s = double(t.nsecsElapsed()) / 1e9;
            rusage usage{};
            // ru_maxrss is the peak resident size in KiB on Linux, so dividing by 1024 gives MiB.
            // Because it never falls, a flat column means no step buffered its rows.
            getrusage(RUSAGE_SELF, &usage);
            // The rate falls back to 0 when a step takes no measurable time, which avoids dividing
            // by zero.
            std::printf("%-20s %10d %10.2f %12.0f %10ld\n", step.source.toUtf8().constData(), rows, s,
                        s > 0 ? rows / s : 0.0, usage.ru_maxrss / 1024);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        // After a failure the run still falls through to the cleanup below.
        std::fprintf(stderr, "legacy_bench: %s\n", e.what());
        rc = 1;
    }
    // The ini is removed on success and on failure alike.
    QFile::remove(ini);
    // A closed connection's server process may still be ending, and sys may not
    // end one of tabel_legacy's: a few tries before giving up on a database.
    for (const QString& db : {oldDb, clientDb, targetDb}) {
        // Each database gets up to 20 tries, 250 ms apart, which is about 4.75 s of waiting at
        // most.
        for (int attempt = 1;; ++attempt) {
            try {
                admin.execute("drop database if exists " + db + " with (force)");
                break;
            } catch (const pf::DbError& e) {
                // On the last failure the run reports the database, marks itself failed and moves
                // on to the next one.
                if (attempt == 20) {
                    std::fprintf(stderr, "legacy_bench: database %s left behind: %s\n", db.toUtf8().constData(),
                                 e.what());
                    rc = 1;
                    break;
                }
                QThread::msleep(250);
            }
        }
    }
    return rc;
}

}   // namespace

int main(int argc, char** argv)
{
    // The driver manager reads where the user's data sources are at its first use.
    const QString ini = QDir::temp().filePath(QStringLiteral("legacy_bench_%1.ini").arg(getpid()));
    // The variable is set before any connection opens and overrides any ODBCINI the user already
    // has.
    setenv("ODBCINI", ini.toLocal8Bit().constData(), 1);
    QCoreApplication application(argc, argv);
    return run(application.arguments(), ini);
}
