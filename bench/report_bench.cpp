// The detailed report by worker on the large plant database: its query, the
// preparation of its pages and drawing them into a PDF, in one run.
//
//   report_bench [--database NAME] [--server HOST] [--days N] [--runs N]
//
// The period is the last N days of the journal before its last month began
// (10 by default), about 10 000 detail records on tabel_bench. The query
// column is the query read through our stack, beside the server's time for
// it. Target: preparing and drawing within 1 s beyond the query per 10 000
// records. Beside its table it prints the measure lines scripts/bench collects.

#include "bench_kit.h"
#include "plant.h"
#include "app/startup.h"
#include "data/data_module.h"
#include "reports/worker_detail_report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using bench::arg;
using bench::median;
using bench::ms;

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    const QString database = arg(args, QStringLiteral("--database"), QStringLiteral("tabel_bench"));
    const QString server = arg(args, QStringLiteral("--server"), QStringLiteral("127.0.0.1"));
    const int days = std::max(1, arg(args, QStringLiteral("--days"), QStringLiteral("10")).toInt());
    const int runs = std::max(1, arg(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());

    TDataModule6 data;
    DataModule6 = &data;
    data.ADO_DB->setConnectionString(app::connectionString(database, server));
    data.ADO_DB->open();
    pf::Query last;
    last.setConnection(data.ADO_DB);
    last.setSql(QStringLiteral("select max(data) as d from accounts_dep.smena"));
    last.open();
    const QDate end = QDate(last.fieldByName(QStringLiteral("d")).asDate().year(),
                            last.fieldByName(QStringLiteral("d")).asDate().month(), 1);
    const QDate start = end.addDays(-days);

    TForm20 report;
    pf::Query* q = report.query();
    for (int k = 1; k <= 11; ++k) {
        q->paramByName(QStringLiteral("data%1").arg(2 * k - 1)).setDate(start);
        q->paramByName(QStringLiteral("data%1").arg(2 * k)).setDate(end);
    }
    report.setLabel(QStringLiteral("QRLabel1"), QStringLiteral("   Детальный отчет по рабочим"));
    QTemporaryDir dir;
    std::printf("detailed report by worker, %s..%s\n", start.toString(Qt::ISODate).toUtf8().constData(),
                end.toString(Qt::ISODate).toUtf8().constData());
    std::printf("%6s %10s %12s %12s %12s %8s\n", "run", "records", "query ms", "prepare ms", "pdf ms", "pages");
    std::vector<double> queries, drawn;
    int records = 0;
    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer t;
        t.start();
        q->close();
        q->open();
        const double query = ms(t);
        t.restart();
        const auto& pages = report.prepare();
        const double prepare = ms(t);
        t.restart();
        pf::report::writePdf(report.layout, pages, dir.filePath(QStringLiteral("report.pdf")));
        const double pdf = ms(t);
        std::printf("%6d %10d %12.1f %12.1f %12.1f %8lld\n", run, q->recordCount(), query, prepare, pdf,
                    static_cast<long long>(pages.size()));
        std::fflush(stdout);
        queries.push_back(query);
        drawn.push_back(prepare + pdf);
        records = q->recordCount();
    }
    const double serverTime = bench::serverMedian(*data.ADO_DB, {bench::stmtOf(*q)}, std::min(3, runs));
    q->close();
    std::printf("\n");
    bench::Measure query;
    query.name = QStringLiteral("detailed report by worker, %1 days: query").arg(days);
    query.client = median(queries);
    query.reference = serverTime;
    query.against = QStringLiteral("server");
    query.rows = records;
    bench::printMeasure(query);
    bench::Measure draw;
    draw.name = QStringLiteral("detailed report by worker, %1 days: prepared and drawn").arg(days);
    draw.client = median(drawn);
    draw.reference = query.client;
    draw.against = QStringLiteral("its query");
    draw.rows = records;
    draw.aim = QStringLiteral("≤ 1 s beyond its query per 10 000 records");
    draw.met = draw.client <= 1000 * std::max(1.0, records / 10000.0);
    bench::printMeasure(draw);
    DataModule6 = nullptr;
    return 0;
}
