// The figures of a scripts/bench run: reads the measure lines the benchmarks
// printed on each plant, prints them side by side with the growth of each
// measure from the first plant to the last, and writes them as CSV and as a
// PNG chart (each measure against plant size, client beside reference).
//
//   bench_figures --in MEASURES.tsv --csv FIGURES.csv --growth GROWTH.csv --png FIGURES.png
//
// Each input line is "scale<TAB>database<TAB>benchmark<TAB>" followed by a
// measure line (see bench_kit.h). A measure may grow from the first plant to
// the last by at most 1.1 times the plants' size ratio (5.5× from 1× to 5×):
// nothing may grow faster than the data.

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Example: plants x1 and x5 give a data growth of 5, so a measure may grow at most 5.5 times from
// the first plant to the last.
constexpr double kGrowthAllowance = 1.1;   // beyond the data's own growth

// One measure on one plant as read from a line. A missing number is NaN, a missing row count is
// -1, and a "-" text field becomes empty.
struct Figure {
    double scale = 0;
    QString database, benchmark;
    qint64 rows = -1;
    double client = NAN, reference = NAN;
    QString against, aim, met, note;
};

// A series always holds at least one figure, because read creates one only together with its first
// figure. The growth methods compare the figure read first with the one read last, not the
// smallest and largest scale.
struct Series {
    QString name, aim;
    std::vector<Figure> figures;   // in the order of the plants

    // The growth of client and reference from the first plant to the last.
    double dataGrowth() const { return figures.back().scale / figures.front().scale; }
    // Example: client 10 ms at x1 and 60 ms at x5 gives a growth of 6, which is above 5.5, so
    // growthMet is false.
    double clientGrowth() const { return figures.back().client / figures.front().client; }
    double referenceGrowth() const { return figures.back().reference / figures.front().reference; }
    // At least two figures are needed, and a positive first scale, which keeps dataGrowth from
    // dividing by zero.
    bool hasGrowth() const { return figures.size() > 1 && figures.front().scale > 0; }
    // Written as a negated comparison so that a NaN client growth, from a missing client figure,
    // counts as met rather than as grown.
    bool growthMet() const { return !(clientGrowth() > kGrowthAllowance * dataGrowth()); }
};

// Anything that does not parse, "-" included, becomes NaN.
double number(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : NAN;
}

QString field(const QString& text)
{
    return text == QLatin1String("-") ? QString() : text;
}

// The measures in the order the run first met them, each with its plants.
std::vector<Series> read(const QString& path, std::vector<double>* scales)
{
    // A file that cannot be opened gives no series, which main reports as having no measure lines.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::vector<Series> all;
    std::map<QString, size_t> at;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Twelve fields are needed: scale, database and benchmark, "MEASURE", then the eight
        // fields of the measure line. Table lines and anything else in the file are skipped.
        const QStringList p = in.readLine().split(QLatin1Char('\t'));
        if (p.size() < 12 || p[3] != QLatin1String("MEASURE"))
            continue;
        Figure fig;
        fig.scale = number(p[0]);
        fig.database = p[1];
        fig.benchmark = p[2];
        fig.client = number(p[5]);
        fig.reference = number(p[6]);
        fig.against = field(p[7]);
        fig.rows = p[8] == QLatin1String("-") ? -1 : p[8].toLongLong();
        fig.aim = field(p[9]);
        fig.met = field(p[10]);
        fig.note = field(p[11]);
        // Each distinct scale is kept once, in the order first met; main sorts them afterwards.
        if (std::find(scales->begin(), scales->end(), fig.scale) == scales->end())
            scales->push_back(fig.scale);
        // Series are keyed by exact measure name. The first line with a new name fixes the series'
        // place in the output and its aim.
        const QString& name = p[4];
        auto it = at.find(name);
        if (it == at.end()) {
            it = at.emplace(name, all.size()).first;
            all.push_back({name, fig.aim, {}});
        }
        all[it->second].figures.push_back(fig);
    }
    return all;
}

// Fields holding a comma, quote or newline are quoted with inner quotes doubled: a,b"c becomes
// "a,b""c".
QString csvField(QString text)
{
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

// An empty cell stands for NaN, and also for infinity, which a ratio to a zero reference gives.
QString csvNumber(double v, int decimals = 3)
{
    return std::isnan(v) || std::isinf(v) ? QString() : QString::number(v, 'f', decimals);
}

// Six significant digits and no trailing zeros: 1 gives "x1" and 0.5 gives "x0.5".
QString scaleText(double s)
{
    return QStringLiteral("x") + QString::number(s, 'g', 6);
}

// Only the row cells pass through csvField; the header is written as given. The return value
// reports only whether the file could be opened.
bool writeCsv(const QString& path, const QStringList& header, const std::vector<QStringList>& rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out << header.join(QLatin1Char(',')) << '\n';
    for (const QStringList& r : rows) {
        QStringList cells;
        for (const QString& c : r)
            cells << csvField(c);
        out << cells.join(QLatin1Char(',')) << '\n';
    }
    return true;
}

// Example: 3.456 prints as "3.46" and 12.34 as "12.3".
QByteArray ms(double v)
{
    return std::isnan(v) ? QByteArray("-") : QByteArray::number(v, 'f', v < 10 ? 2 : 1);
}

QByteArray times(double v)
{
    return std::isnan(v) || std::isinf(v) ? QByteArray("-") : QByteArray::number(v, 'f', 2) + "×";
}

// Pads by characters, not bytes: names and aims hold ≤ and ×.
void printPadded(const QString& text, int width)
{
    // Qt counts the characters ≤ and × as one unit each, while in UTF-8 they take several bytes,
    // so the padding is worked out from the QString length.
    std::printf("%s%*s", text.toUtf8().constData(), std::max(0, width - int(text.size())), "");
}

// For each series it prints a heading line, one row per plant, and a growth line when there are
// two plants or more. It closes with totals and the names of misses.
void printTable(const std::vector<Series>& all)
{
    std::printf("%-52s %8s %11s %11s %-14s %7s  %s\n", "measure / plant", "rows", "client ms", "ref ms", "reference",
                "ratio", "aim met");
    int aims = 0, missed = 0, grown = 0;
    QStringList missedNames, grownNames;
    for (const Series& s : all) {
        std::printf("%s%s\n", s.name.toUtf8().constData(),
                    s.aim.isEmpty() ? "" : ("   [aim: " + s.aim + "]").toUtf8().constData());
        for (const Figure& f : s.figures) {
            printPadded(QStringLiteral("  ") + scaleText(f.scale), 52);
            std::printf(" %8s %11s %11s ", f.rows < 0 ? "-" : QByteArray::number(f.rows).constData(),
                        ms(f.client).constData(), ms(f.reference).constData());
            printPadded(f.against.isEmpty() ? QStringLiteral("-") : f.against, 14);
            // The ratio is client over reference. It prints "-" when the reference is missing
            // (NaN) or zero (infinite ratio).
            std::printf(" %7s  %s\n", times(f.client / f.reference).constData(),
                        f.met.isEmpty()                     ? "-"
                            : f.met == QLatin1String("yes") ? "met"
                                                            : "MISSED");
            // Only figures that carry a met value count as having an aim; any value other than
            // "yes" counts as missed.
            if (!f.met.isEmpty()) {
                ++aims;
                if (f.met != QLatin1String("yes")) {
                    ++missed;
                    missedNames << s.name + QLatin1Char(' ') + scaleText(f.scale);
                }
            }
        }
        if (s.hasGrowth()) {
            const bool met = s.growthMet();
            std::printf("  growth %s→%s (data %s): client %s, reference %s; aim ≤ %s: %s\n",
                        scaleText(s.figures.front().scale).toUtf8().constData(),
                        scaleText(s.figures.back().scale).toUtf8().constData(), times(s.dataGrowth()).constData(),
                        times(s.clientGrowth()).constData(), times(s.referenceGrowth()).constData(),
                        times(kGrowthAllowance * s.dataGrowth()).constData(),
                        met ? "met" : "GROWS FASTER THAN THE DATA");
            if (!met) {
                ++grown;
                grownNames << s.name;
            }
        }
    }
    std::printf("\n%d measures; %d figures with an aim, %d missed; %d grow faster than the data\n", int(all.size()),
                aims, missed, grown);
    for (const QString& n : std::as_const(missedNames))
        std::printf("  missed: %s\n", n.toUtf8().constData());
    for (const QString& n : std::as_const(grownNames))
        std::printf("  grows faster than the data: %s\n", n.toUtf8().constData());
}

// --- the chart ----------------------------------------------------------------

const QColor kClient(31, 119, 180);
const QColor kReference(255, 127, 14);
const QColor kGuide(150, 150, 150);
const QColor kMissed(200, 30, 30);

// Example: 123.4 gives "123", 5.67 gives "5.7" and 0.0456 gives "0.046".
QString shortMs(double v)
{
    if (v >= 100)
        return QString::number(qRound64(v));
    if (v >= 1)
        return QString::number(v, 'f', 1);
    return QString::number(v, 'g', 2);
}

// One measure's panel: milliseconds against plant size, both on log scales.
void drawPanel(QPainter& p, const QRectF& box, const Series& s, const std::vector<double>& scales)
{
    const QFont normal = p.font();
    QFont small = normal;
    small.setPixelSize(std::max(8, normal.pixelSize() - 2));
    QFont bold = normal;
    bold.setBold(true);

    // A panel is flagged if any plant missed its aim or the series grows faster than allowed;
    // either turns the title red.
    bool anyMissed = false;
    for (const Figure& f : s.figures)
        anyMissed = anyMissed || (!f.met.isEmpty() && f.met != QLatin1String("yes"));
    const bool grows = s.hasGrowth() && !s.growthMet();

    p.setPen(QColor(210, 210, 210));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(2, 2, -2, -2));

    p.setFont(bold);
    p.setPen(grows || anyMissed ? kMissed : Qt::black);
    const QFontMetrics boldMetrics(bold);
    p.drawText(QRectF(box.left() + 8, box.top() + 6, box.width() - 16, 16), Qt::AlignLeft | Qt::AlignVCenter,
               boldMetrics.elidedText(s.name, Qt::ElideRight, int(box.width() - 16)));

    // The margins leave 52 px on the left for the value labels, 30 px above for the title, and 46
    // px below for the plant labels and the footer.
    const QRectF plot(box.left() + 52, box.top() + 30, box.width() - 68, box.height() - 76);
    // Only positive values can go on a log scale, so zero and NaN figures are left out of the
    // range.
    double lo = INFINITY, hi = 0;
    for (const Figure& f : s.figures)
        for (double v : {f.client, f.reference})
            if (v > 0) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    const Figure& first = s.figures.front();
    const double sLo = scales.front(), sHi = scales.back();
    // The guide: the first client figure growing as the data.
    if (s.hasGrowth() && first.client > 0)
        hi = std::max(hi, first.client * sHi / first.scale);
    // With no positive value hi stays 0, and the panel keeps only its frame and title.
    if (!(hi > 0))
        return;
    // A margin of 0.15 decades on each side. It also keeps the range from being zero when every
    // figure has the same value.
    const double yLo = std::log10(lo) - 0.15, yHi = std::log10(hi) + 0.15;
    const double xLo = std::log10(sLo), xHi = std::log10(sHi);
    // With one plant xLo equals xHi, so every point sits at the centre. With plants x1 and x5 the
    // axis spans log10 5, about 0.7 decades.
    const auto X = [&](double scale) {
        return xHi > xLo ? plot.left() + (std::log10(scale) - xLo) / (xHi - xLo) * plot.width() : plot.center().x();
    };
    const auto Y = [&](double v) { return plot.bottom() - (std::log10(v) - yLo) / (yHi - yLo) * plot.height(); };

    // Axes with the plants and the extremes of the figures.
    p.setFont(small);
    p.setPen(QColor(120, 120, 120));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    for (double sc : scales) {
        const double x = X(sc);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
        p.drawText(QRectF(x - 30, plot.bottom() + 3, 60, 14), Qt::AlignCenter, scaleText(sc));
    }
    for (double v : {lo, hi}) {
        const double y = Y(v);
        p.drawLine(QPointF(plot.left() - 3, y), QPointF(plot.left(), y));
        p.drawText(QRectF(box.left() + 4, y - 7, 44, 14), Qt::AlignRight | Qt::AlignVCenter, shortMs(v));
    }

    // The guide runs from the first client figure to the value it would reach growing exactly as
    // the plant size.
    if (s.hasGrowth() && first.client > 0) {
        p.setPen(QPen(kGuide, 1, Qt::DotLine));
        p.drawLine(QPointF(X(first.scale), Y(first.client)), QPointF(X(sHi), Y(first.client * sHi / first.scale)));
    }
    // The member pointer chooses client or reference. Points without a positive value are skipped,
    // and the line is drawn straight across any gap.
    const auto line = [&](double Figure::*value, const QColor& colour, Qt::PenStyle style) {
        QPainterPath path;
        bool started = false;
        for (const Figure& f : s.figures) {
            const double v = f.*value;
            if (!(v > 0))
                continue;
            const QPointF at(X(f.scale), Y(v));
            if (started)
                path.lineTo(at);
            else
                path.moveTo(at);
            started = true;
        }
        p.setPen(QPen(colour, 2, style));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        for (const Figure& f : s.figures) {
            const double v = f.*value;
            if (!(v > 0))
                continue;
            // Only client dots turn red on a missed aim; the reference has no aim of its own.
            const bool missed = value == &Figure::client && !f.met.isEmpty() && f.met != QLatin1String("yes");
            p.setBrush(missed ? kMissed : colour);
            p.drawEllipse(QPointF(X(f.scale), Y(v)), 3.5, 3.5);
        }
    };
    // The reference is drawn first, so the client line and dots lie on top where they cross.
    line(&Figure::reference, kReference, Qt::DashLine);
    line(&Figure::client, kClient, Qt::SolidLine);

    // The growth, or the one plant's figures.
    p.setFont(small);
    QString foot;
    // With a single plant there is no growth, so the footer shows that plant's two figures
    // instead.
    if (s.hasGrowth())
        foot = QStringLiteral("client %1, ref %2 (data %3)")
                   .arg(QString::fromUtf8(times(s.clientGrowth())), QString::fromUtf8(times(s.referenceGrowth())),
                        QString::fromUtf8(times(s.dataGrowth())));
    else
        foot = QStringLiteral("client %1 ms, ref %2 ms").arg(shortMs(first.client), shortMs(first.reference));
    p.setPen(grows ? kMissed : Qt::black);
    p.drawText(QRectF(box.left() + 8, box.bottom() - 26, box.width() - 16, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(small).elidedText(foot, Qt::ElideRight, int(box.width() - 16)));
    p.setFont(normal);
}

bool drawChart(const QString& path, const std::vector<Series>& all, const std::vector<double>& scales)
{
    // The image is five panels wide. For example, 12 measures need 3 rows, giving a 1520 × 680
    // image.
    constexpr int columns = 5, panelW = 300, panelH = 200, header = 70;
    const int rows = (int(all.size()) + columns - 1) / columns;
    QImage image(columns * panelW + 20, header + rows * panelH + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    QFont title = font;
    title.setPixelSize(16);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::black);
    QStringList plants;
    for (double s : scales)
        plants << scaleText(s);
    p.drawText(QRectF(10, 8, image.width() - 20, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Each measure against plant size (%1), milliseconds, both axes logarithmic")
                   .arg(plants.join(QStringLiteral(", "))));
    p.setFont(font);
    const auto legend = [&](double x, const QColor& c, Qt::PenStyle style, const QString& text) {
        p.setPen(QPen(c, 2, style));
        p.drawLine(QPointF(x, 47), QPointF(x + 28, 47));
        p.setPen(Qt::black);
        p.drawText(QRectF(x + 34, 38, 420, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    legend(10, kClient, Qt::SolidLine, QStringLiteral("client"));
    legend(110, kReference, Qt::DashLine, QStringLiteral("reference (server, per cell, first written, …)"));
    legend(470, kGuide, Qt::DotLine, QStringLiteral("the client's first figure growing as the data"));
    p.setPen(kMissed);
    p.drawText(QRectF(840, 38, 600, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("red: an aim missed, or growing more than 1.1× the data"));
    // Panel i goes to column i % 5 and row i / 5, in the order the measures were first read.
    for (size_t i = 0; i < all.size(); ++i) {
        const QRectF box(10 + double(i % columns) * panelW, header + double(i / columns) * panelH, panelW, panelH);
        drawPanel(p, box, all[i], scales);
    }
    p.end();
    // A failed save is reported by main, which then exits with 1.
    return image.save(path, "PNG");
}

// An absent option, or one given last with no value, gives an empty string, which main treats as
// not asked for.
QString option(const QStringList& args, const QString& name)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

}   // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the chart be painted with no display. It has to be set before
    // the application object exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const QString in = option(args, QStringLiteral("--in"));
    if (in.isEmpty()) {
        std::fprintf(stderr, "usage: bench_figures --in MEASURES.tsv [--csv F.csv] [--growth G.csv] [--png F.png]\n");
        return 2;
    }
    std::vector<double> scales;
    const std::vector<Series> all = read(in, &scales);
    // Exit codes: 2 for a missing --in, 1 when the input has no measure lines or an output cannot
    // be written.
    if (all.empty()) {
        std::fprintf(stderr, "bench_figures: no measure lines in %s\n", qPrintable(in));
        return 1;
    }
    // The chart takes scales.front() and scales.back() as the smallest and largest plant, so the
    // list must be sorted here.
    std::sort(scales.begin(), scales.end());
    printTable(all);

    // A failed output sets 1, but the remaining outputs are still written.
    int rc = 0;
    if (const QString csv = option(args, QStringLiteral("--csv")); !csv.isEmpty()) {
        std::vector<QStringList> rows;
        for (const Series& s : all)
            for (const Figure& f : s.figures)
                rows.push_back({QString::number(f.scale, 'g', 6), f.database, f.benchmark, s.name,
                                f.rows < 0 ? QString() : QString::number(f.rows), csvNumber(f.client),
                                csvNumber(f.reference), f.against, csvNumber(f.client / f.reference, 3), f.aim, f.met,
                                f.note});
        if (!writeCsv(csv,
                      {"scale", "database", "benchmark", "measure", "rows", "client_ms", "reference_ms", "reference",
                       "ratio", "aim", "met", "note"},
                      rows)) {
            std::fprintf(stderr, "bench_figures: cannot write %s\n", qPrintable(csv));
            rc = 1;
        }
    }
    // Only series with a growth get a row: at least two plants and a positive first scale.
    if (const QString growth = option(args, QStringLiteral("--growth")); !growth.isEmpty()) {
        std::vector<QStringList> rows;
        for (const Series& s : all)
            if (s.hasGrowth())
                rows.push_back({s.name, QString::number(s.figures.front().scale, 'g', 6),
                                QString::number(s.figures.back().scale, 'g', 6), csvNumber(s.dataGrowth()),
                                csvNumber(s.clientGrowth()), csvNumber(s.referenceGrowth()),
                                csvNumber(kGrowthAllowance * s.dataGrowth()), s.growthMet() ? "yes" : "no"});
        if (!writeCsv(growth,
                      {"measure", "first_scale", "last_scale", "data_growth", "client_growth", "reference_growth",
                       "allowed_growth", "met"},
                      rows)) {
            std::fprintf(stderr, "bench_figures: cannot write %s\n", qPrintable(growth));
            rc = 1;
        }
    }
    if (const QString png = option(args, QStringLiteral("--png")); !png.isEmpty()) {
        if (!drawChart(png, all, scales)) {
            std::fprintf(stderr, "bench_figures: cannot write %s\n", qPrintable(png));
            rc = 1;
        }
    }
    return rc;
}
