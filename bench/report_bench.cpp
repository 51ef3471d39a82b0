// The detailed report by worker on the large plant database: its query, the
// preparation of its pages and drawing them into a PDF, in one run.
//
//   report_bench [--database NAME] [--server HOST] [--days N]
//
// The period is the last N days of the journal before its last month began
// (10 by default), about 10 000 detail records on tabel_bench. The query
// column is the query read through our stack. Target: preparing and drawing
// within 1 s beyond the query.

#include "bench_kit.h"
#include "app/startup.h"
#include "data/data_module.h"
#include "reports/worker_detail_report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using bench::arg;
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
    for (int run = 1; run <= 3; ++run) {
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
    }
    DataModule6 = nullptr;
    return 0;
}
