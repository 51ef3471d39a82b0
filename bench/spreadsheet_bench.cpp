// The spreadsheet export of a large table: rows of ten cells written through
// WriteCell (text format, autofit and bold mixed as the export windows mix
// them), then SetVisible(true) saving the .xlsx file. No database.
//
//   spreadsheet_bench [--rows N] [--runs N]
//
// Prints per run and as the median: the time of the writes, of the save and
// in total, the time per row, and the size of the file. Target: 50 000 rows
// in well under 2 s in total. Beside its table it prints the measure line
// scripts/bench collects.

#include "bench_kit.h"
#include "platform/ui/messages.h"
#include "platform/xlsx/opener.h"
#include "domain/spreadsheet_export.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;

// Keeps the saved file's path instead of starting an application.
class KeepingOpener : public pf::xlsx::Opener {
public:
    QString path;
    bool available() override { return true; }
    bool open(const QString& file) override
    {
        path = file;
        return true;
    }
};

// A message box here is a failed run: print it and carry on.
class PrintedMessages : public pf::MessageService {
public:
    int shown = 0;
    pf::MsgResult show(const QString& text, const QString& caption, pf::MsgIcon, pf::MsgButtons) override
    {
        ++shown;
        std::fprintf(stderr, "spreadsheet_bench: %s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
        return pf::MsgResult::Ok;
    }
};

struct Run {
    double writeMs = 0;
    double saveMs = 0;
    qint64 bytes = 0;
    double total() const { return writeMs + saveMs; }
};

double elapsedMs(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// A worker's row of a monthly report: personnel number kept as text, name
// and product fitted, seven amounts; every twentieth row a bold subtotal.
// The texts are made beforehand, as a window has them from its query.
std::vector<QString> tableTexts(int rows)
{
    const QStringList names = {"Иванов Иван Иванович", "Петрова Анна Сергеевна", "Сидоров Петр",
                               "Кузнецова Мария Александровна", "Смирнов Олег"};
    const QStringList products = {"Корпус 12-04", "Крышка К-7", "Вал приводной 45х300", "Втулка", "Фланец Ф-110"};
    std::vector<QString> texts;
    texts.reserve(size_t(rows) * 10);
    for (int r = 0; r < rows; ++r) {
        texts.push_back(QStringLiteral("%1").arg(r % 9000 + 1, 6, 10, QLatin1Char('0')));
        texts.push_back(names[r % names.size()]);
        texts.push_back(products[r % products.size()]);
        for (int c = 4; c <= 10; ++c)
            texts.push_back(QString::number((r * 7 + c * 13) % 10000 / 4.0, 'f', 2));
    }
    return texts;
}

Run exportRows(const std::vector<QString>& texts, KeepingOpener& opener)
{
    const int rows = int(texts.size() / 10);
    const QStringList header = {"Таб. №", "Ф.И.О.",   "Изделие", "Кол-во", "Норма",
                                "Часы",   "Расценка", "Сумма",   "Премия", "Итого"};
    QElapsedTimer timer;
    timer.start();
    ExcelLink link;
    link.OpenWorkbook(QString());
    for (int c = 0; c < header.size(); ++c)
        link.WriteCell(1, c + 1, 1, header[c], false, true, true);
    const QString* text = texts.data();
    for (int r = 0; r < rows; ++r) {
        const int row = r + 2;
        const bool subtotal = r % 20 == 19;
        link.WriteCell(1, 1, row, *text++, true, true, subtotal);
        link.WriteCell(1, 2, row, *text++, false, true, subtotal);
        link.WriteCell(1, 3, row, *text++, true, true, subtotal);
        for (int c = 4; c <= 10; ++c)
            link.WriteCell(1, c, row, *text++, false, false, subtotal);
    }
    Run run;
    run.writeMs = elapsedMs(timer);
    timer.restart();
    link.SetVisible(true);
    run.saveMs = elapsedMs(timer);
    run.bytes = QFileInfo(opener.path).size();
    return run;
}

int argument(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int rows = std::max(1, argument(args, QStringLiteral("--rows"), 50000));
    const int runs = std::max(1, argument(args, QStringLiteral("--runs"), 5));

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "spreadsheet_bench: no temporary folder\n");
        return 1;
    }
    spreadsheet::setExportFolder(folder.path());
    KeepingOpener opener;
    pf::xlsx::setOpener(&opener);
    PrintedMessages messages;
    pf::setMessageService(&messages);

    std::printf("%d rows x 10 cells through WriteCell, saved by SetVisible(true); %d runs\n\n", rows, runs);
    std::printf("%5s %10s %10s %10s %12s %10s\n", "run", "write ms", "save ms", "total ms", "us per row", "file KiB");
    std::vector<double> writes, saves, totals;
    qint64 bytes = 0;
    const std::vector<QString> texts = tableTexts(rows);
    for (int i = 0; i < runs; ++i) {
        const Run run = exportRows(texts, opener);
        writes.push_back(run.writeMs);
        saves.push_back(run.saveMs);
        totals.push_back(run.total());
        bytes = run.bytes;
        std::printf("%5d %10.1f %10.1f %10.1f %12.2f %10lld\n", i + 1, run.writeMs, run.saveMs, run.total(),
                    run.total() * 1000 / rows, run.bytes / 1024);
        QFile::remove(opener.path);
    }
    const double total = median(totals);
    std::printf("%5s %10.1f %10.1f %10.1f %12.2f %10lld\n", "med", median(writes), median(saves), total,
                total * 1000 / rows, bytes / 1024);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak memory %ld MiB; target: total under 2000 ms for 50 000 rows\n\n", usage.ru_maxrss / 1024);
    bench::Measure m;
    m.name = QStringLiteral("spreadsheet export of %1 rows").arg(rows);
    m.client = total;
    m.rows = rows;
    m.aim = QStringLiteral("≤ 2 s per 50 000 rows");
    m.met = total <= 2000 * std::max(1.0, rows / 50000.0);
    m.note = QStringLiteral("writes %1 ms, save %2 ms").arg(qRound(median(writes))).arg(qRound(median(saves)));
    bench::printMeasure(m);
    return messages.shown ? 1 : 0;
}
