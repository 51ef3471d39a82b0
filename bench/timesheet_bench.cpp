// The month timesheet on the large plant database: the two rebuilds
// ("Перестроить") beside the statement-per-cell procedure they replace, the
// queries of every timesheet window beside the server's time for them, and
// each window's spreadsheet export of the whole month.
//
//   cmake --build build -j2 --target timesheet_bench
//   build/bench/timesheet_bench [--database NAME] [--server HOST] [--runs N]
//
// The database is tabel_bench as scripts/bench makes it; the month is the
// last full month of the shift journal. Every run is a transaction of its
// own that is rolled back, so the database is left as it was (the bench
// checks it); a database made before the month index of h_tabel gets that
// index inside each, which holds off other writers of h_tabel meanwhile.
// Per family: the per-cell procedure 3 times (N when fewer), the set-based
// rebuild N times (medians); the first per-cell run's table must equal the one the
// set-based rebuild makes on top of it. Times leave out the commit: one WAL
// flush for the set-based rebuild, while the per-cell procedure run on its
// own would commit every statement. Targets: at least 30x faster than per
// cell and under 150 ms (750 ms on a plant five times larger).
// The queries are read through our stack (client) beside planning +
// execution as EXPLAIN (ANALYZE, TIMING OFF) reports it with the same
// parameters (server), which leaves out sending the rows.
// Beside its tables it prints the measure lines scripts/bench collects.

#include "bench_kit.h"
#include "plant.h"
#include "app/startup.h"
#include "data/data_module.h"
#include "domain/month_rebuild.h"
#include "platform/db/db_error.h"
#include "reference/per_cell_rebuild.h"
#include "reports/month_timesheet_report.h"
#include "platform/xlsx/opener.h"
#include "domain/spreadsheet_export.h"
#include "timesheets/nomenclature_timesheet_window.h"
#include "timesheets/payroll_timesheet_window.h"
#include "timesheets/piecework_timesheet_window.h"
#include "timesheets/shift_timesheet_window.h"
#include "timesheets/timesheet_month.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::arg;
using bench::median;
using bench::ms;
using bench::scalar;

// The plant's scale and the measure lines of the run.
double plantScale = 1;
std::vector<bench::Measure> measures;

// The month's timesheet rows of both families, without ids, as a digest
// and a count: "rows/md5".
QString monthDigest(pf::Connection& db, int month, int year)
{
    QStringList cells;
    for (int d = 1; d <= 31; ++d)
        cells << QStringLiteral("d%1").arg(d);
    return scalar(db,
                  QStringLiteral("select count(*) || '/' || md5(coalesce(string_agg((w_id, month, year, smena, "
                                 "i_type, i_night, id_nom, %1)::text, ';' order by w_id, smena, i_type, i_night, "
                                 "id_nom), '')) from accounts_dep.h_tabel where month=%2 and year=%3")
                      .arg(cells.join(QStringLiteral(", ")))
                      .arg(month)
                      .arg(year))
        .toString();
}

// A transaction rolled back at its end. A database made before the schema
// had the month index of h_tabel gets it inside, so that the run measures
// the schema as it is now and leaves the database as it was.
class Scratch {
public:
    explicit Scratch(pf::Connection& db) : undo_(db)
    {
        if (!scalar(db, QStringLiteral("select to_regclass('accounts_dep.h_tabel_year_month_idx') is not null"))
                 .toBool())
            db.execute(QStringLiteral("create index h_tabel_year_month_idx on accounts_dep.h_tabel (year, month)"));
    }

private:
    pf::Transaction undo_;
};

using Rebuild = std::function<void(TDataModule6&, int, int)>;

struct Family {
    const char* name;
    const char* rows;   // the family's rows of h_tabel
    Rebuild perCell;
    Rebuild setBased;
};

// Returns false when a check failed.
bool benchRebuild(TDataModule6& data, const Family& f, int month, int year, int runs)
{
    pf::Connection& db = *data.ADO_DB;
    const QString before = monthDigest(db, month, year);
    const int rows = scalar(db,
                            QStringLiteral("select count(*) from accounts_dep.h_tabel where %1 and month=%2 and "
                                           "year=%3")
                                .arg(QLatin1String(f.rows))
                                .arg(month)
                                .arg(year))
                         .toInt();
    // Each timed run alone in a rolled-back transaction; the first per-cell
    // run's table is compared with the set-based one made on top of it.
    QString reference, ours;
    const auto timed = [&](const Rebuild& rebuild, bool compare) {
        Scratch undo(db);
        QElapsedTimer t;
        t.start();
        rebuild(data, month, year);
        const double elapsed = ms(t);
        if (compare) {
            reference = monthDigest(db, month, year);
            f.setBased(data, month, year);
            ours = monthDigest(db, month, year);
        }
        return elapsed;
    };
    std::vector<double> perCell, times;
    for (int i = 0; i < std::min(3, runs); ++i)
        perCell.push_back(timed(f.perCell, i == 0));
    for (int i = 0; i < runs; ++i)
        times.push_back(timed(f.setBased, false));
    const double perCellMs = median(perCell);
    const double setBasedMs = median(times);
    const bool same = reference == ours;
    const bool kept = monthDigest(db, month, year) == before;
    const double limit = bench::limitAt(plantScale, 150, 750);
    const bool met = setBasedMs * 30 <= perCellMs && setBasedMs <= limit;
    std::printf("%-9s %6d %12.1f %12.1f %12.1f %8.0fx  %s, %s, %s\n", f.name, rows, perCellMs, setBasedMs,
                *std::max_element(times.begin(), times.end()), perCellMs / setBasedMs,
                same ? "same table" : "TABLES DIFFER", kept ? "month left as it was" : "MONTH CHANGED",
                met ? "target met" : qPrintable(QStringLiteral("TARGET MISSED (>=30x, <=%1 ms)").arg(limit)));
    std::fflush(stdout);
    bench::Measure m;
    m.name = QStringLiteral("month rebuild: %1").arg(QLatin1String(f.name));
    m.client = setBasedMs;
    m.reference = perCellMs;
    m.against = QStringLiteral("per cell");
    m.rows = rows;
    m.aim = QStringLiteral("≥ 30× per cell; ") + bench::limitText(150, 750);
    m.met = met && same && kept;
    m.note =
        QStringLiteral("%1, %2").arg(same ? QStringLiteral("same table") : QStringLiteral("TABLES DIFFER"),
                                     kept ? QStringLiteral("month left as it was") : QStringLiteral("MONTH CHANGED"));
    measures.push_back(m);
    return same && kept;
}

void benchQuery(pf::Connection& db, const QString& name, pf::Query& q, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs + 1; ++i) {
        q.close();
        QElapsedTimer t;
        t.start();
        q.open();
        if (i > 0)   // the first run warms the caches
            times.push_back(ms(t));
    }
    const double client = median(times);
    const double srv = bench::serverMedian(db, {bench::stmtOf(q)}, runs < 3 ? runs : std::max(3, runs / 2));
    std::printf("%-28s %6d %12.2f %12.2f %8.2f\n", name.toUtf8().constData(), q.recordCount(), client, srv,
                client / srv);
    std::fflush(stdout);
    bench::Measure m;
    m.name = QStringLiteral("timesheet query: ") + name;
    m.client = client;
    m.reference = srv;
    m.against = QStringLiteral("server");
    m.rows = q.recordCount();
    // The aims hold for each window's queries together (window_bench); these are their parts.
    measures.push_back(m);
    q.close();
}

// Keeps exported workbooks where they were saved instead of opening them.
class SavedOnly : public pf::xlsx::Opener {
public:
    bool available() override { return true; }
    bool open(const QString&) override { return true; }
};

// One export of a full month, timed from the click to the saved workbook.
void benchExport(const QString& name, int rows, const std::function<void()>& click, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        click();
        times.push_back(ms(t));
    }
    std::printf("%-28s %6d %12.1f %12.1f\n", name.toUtf8().constData(), rows, median(times),
                *std::max_element(times.begin(), times.end()));
    std::fflush(stdout);
    bench::Measure m;
    m.name = QStringLiteral("month export: ") + name;
    m.client = median(times);
    m.rows = rows;
    m.aim = QStringLiteral("≤ 2 s per 50 000 rows");
    m.met = m.client <= 2000 * std::max(1.0, rows / 50000.0);
    measures.push_back(m);
}

int run(const QStringList& args)
{
    const QString database = arg(args, QStringLiteral("--database"), QStringLiteral("tabel_bench"));
    const QString server = arg(args, QStringLiteral("--server"), QStringLiteral("127.0.0.1"));
    const int runs = std::max(1, arg(args, QStringLiteral("--runs"), QStringLiteral("10")).toInt());

    TDataModule6 data;
    DataModule6 = &data;
    data.ADO_DB->setConnectionString(app::connectionString(database, server));
    data.ADO_DB->open();
    pf::Connection& db = *data.ADO_DB;
    plantScale = bench::plantScale(db);

    const QDate last = scalar(db, QStringLiteral("select max(data) from accounts_dep.smena")).toDate();
    if (!last.isValid())
        throw pf::DbError(QStringLiteral("%1 holds no journal").arg(database));
    const QDate start = QDate(last.year(), last.month(), 1).addMonths(-1);
    const int M = start.month(), Y = start.year();
    const QDate next = start.addMonths(1);
    const QString range = QStringLiteral(" >= make_date(%1, %2, 1) and %3 < make_date(%4, %5, 1)");
    const qint64 shifts = scalar(db,
                                 QStringLiteral("select count(*) from accounts_dep.smena where data") +
                                     range.arg(Y).arg(M).arg(QStringLiteral("data")).arg(next.year()).arg(next.month()))
                              .toLongLong();
    const qint64 utility =
        scalar(db,
               QStringLiteral("select count(*) from accounts_dep.fatigue where d_date") +
                   range.arg(Y).arg(M).arg(QStringLiteral("d_date")).arg(next.year()).arg(next.month()))
            .toLongLong();
    const bool indexed =
        scalar(db, QStringLiteral("select to_regclass('accounts_dep.h_tabel_year_month_idx') is not null")).toBool();
    std::printf("database %s (scale %g), month %02d.%d: %lld shift positions, %lld utility entries; load average "
                "%s%s\n",
                database.toUtf8().constData(), plantScale, M, Y, shifts, utility,
                bench::loadAverage().toUtf8().constData(),
                indexed ? "" : "; the month index of h_tabel is made inside each rolled-back run");

    std::printf("\n%-9s %6s %12s %12s %12s %9s\n", "rebuild", "rows", "per cell ms", "set med ms", "set max ms",
                "speed-up");
    const Family families[] = {
        {"shifts", "smena>0", [](TDataModule6& d, int m, int y) { per_cell::shiftRows(d, m, y); },
         [](TDataModule6& d, int m, int y) { rebuild::shiftRows(d, m, y); }},
        {"utility", "smena=0", [](TDataModule6& d, int m, int y) { per_cell::utilityRows(d, m, y); },
         [](TDataModule6& d, int m, int y) { rebuild::utilityRows(d, m, y); }},
    };
    bool ok = true;
    for (const Family& f : families)
        ok = benchRebuild(data, f, M, Y, runs) && ok;

    std::printf("\n%-28s %6s %12s %12s %8s\n", "month timesheet query", "rows", "client ms", "server ms", "cl/srv");
    Scratch undo(db);
    const std::array<pf::Query*, 3> monthQueries{data.H_Tabel_1, data.H_Tabel_2, data.H_Tabel_3};
    for (int shift = 1; shift <= 3; ++shift) {
        pf::Query* q = monthQueries[size_t(shift - 1)];
        q->paramByName(QStringLiteral("mnth")).setInteger(M);
        q->paramByName(QStringLiteral("yea")).setInteger(Y);
        q->paramByName(QStringLiteral("date1")).setDate(start);
        q->paramByName(QStringLiteral("date2")).setDate(start.addMonths(1));
        benchQuery(db, QStringLiteral("DataModule6.H_Tabel_%1").arg(shift), *q, runs);
    }
    TForm15 report;
    report.H_Tabel->paramByName(QStringLiteral("mnth")).setInteger(M);
    report.H_Tabel->paramByName(QStringLiteral("yea")).setInteger(Y);
    benchQuery(db, QStringLiteral("Form15.H_Tabel"), *report.H_Tabel, runs);

    // The piecework, general, utility-work and average-piece-rate timesheets
    // per worker, and the plant totals of their bottom panel.
    TForm27 byWorker;
    const std::pair<const char*, pf::Query*> perWorker[] = {
        {"Form27.H_Tabel0", byWorker.H_Tabel0},       {"Form27.H_Tabel_all", byWorker.H_Tabel_all},
        {"Form27.H_Tabel7777", byWorker.H_Tabel7777}, {"Form27.H_Tabel7778", byWorker.H_Tabel7778},
        {"Form27.all_price", byWorker.all_price},     {"Form27.price", byWorker.price},
        {"Form27.price7", byWorker.price7},           {"Form27.price8", byWorker.price8}};
    for (auto [name, q] : perWorker) {
        timesheet::setPeriod(*q, M, Y);
        benchQuery(db, QString::fromLatin1(name), *q, runs);
    }

    // The timesheets by nomenclature group and the payroll timesheet.
    TForm31 byGroup;
    TForm30 payroll;
    for (auto [name, q] : {std::pair{"Form31.H_Tabel_7777", byGroup.H_Tabel_7777},
                           std::pair{"Form31.H_Tabel_7778", byGroup.H_Tabel_7778}}) {
        timesheet::setPeriod(*q, M, Y);
        benchQuery(db, QString::fromLatin1(name), *q, runs);
    }
    for (pf::Param& p : payroll.H_Tabel->params())
        p.setDate(p.name() == QLatin1String("data1") || p.name() == QLatin1String("data3") ? start : next);
    benchQuery(db, QStringLiteral("Form30.H_Tabel"), *payroll.H_Tabel, runs);

    // The exports of the month, into workbooks saved in a scratch folder.
    QTemporaryDir folder;
    spreadsheet::setExportFolder(folder.path());
    SavedOnly saved;
    pf::xlsx::setOpener(&saved);
    Form15 = &report;
    TForm19 byShift;
    byShift.ComboBox1->setCurrentIndex(M - 1);
    byShift.ComboBox2->setCurrentText(QString::number(Y));
    timesheet::selectMonth(byWorker.ComboBox1, byWorker.cb_year, *byWorker.q_year, M, Y);
    std::printf("\n%-28s %6s %12s %12s\n", "month export", "rows", "median ms", "max ms");
    const int exports = std::max(std::min(3, runs), runs / 3);
    report.H_Tabel->open();
    const int people = report.H_Tabel->recordCount();
    report.H_Tabel->close();
    benchExport(
        QStringLiteral("Form19 Excel"), people, [&] { byShift.Button2Click(); }, exports);
    for (auto [tag, q] : {std::pair{9, byWorker.H_Tabel0}, std::pair{17, byWorker.H_Tabel_all}}) {
        byWorker.Tag = tag;
        byWorker.cur = q;
        byWorker.ComboBox1Change();
        benchExport(
            QStringLiteral("Form27 Excel (mode %1)").arg(tag), q->recordCount(), [&] { byWorker.Button2Click(); },
            exports);
    }
    for (int tag : {7777, 7778}) {
        byGroup.Tag = tag;
        byGroup.cur = tag == 7777 ? byGroup.H_Tabel_7777 : byGroup.H_Tabel_7778;
        byGroup.H_Tabel_Eh->setSource(byGroup.cur);
        timesheet::selectMonth(byGroup.ComboBox1, byGroup.cb_year, *byGroup.q_year, M, Y);
        byGroup.ComboBox1Change();
        benchExport(
            QStringLiteral("Form31 Excel (%1)").arg(tag), byGroup.H_Tabel_Eh->recordCount(),
            [&] { byGroup.Button2Click(); }, exports);
    }
    timesheet::selectMonth(payroll.ComboBox1, payroll.cb_year, *payroll.q_year, M, Y);
    payroll.ComboBox1Change();
    benchExport(
        QStringLiteral("Form30 Excel"), payroll.H_Tabel_Mem->recordCount(), [&] { payroll.Button2Click(); }, exports);
    pf::xlsx::setOpener(nullptr);
    spreadsheet::setExportFolder({});
    Form15 = nullptr;
    DataModule6 = nullptr;
    std::printf("\n");
    for (const bench::Measure& m : measures)
        bench::printMeasure(m);
    return ok ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        return run(application.arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "timesheet_bench: %s\n", e.what());
        return 2;
    }
}
