#pragma once

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// What the benchmarks share: their options, timers and medians, and the
// measure lines scripts/bench collects from them.
namespace bench {

// The value after `name` on the command line, or the fallback.
inline QString arg(const QStringList& args, const QString& name, const QString& fallback)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

inline double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One measure of a run. Beside its own table a benchmark prints each as a
// line that scripts/bench collects:
//   MEASURE<TAB>name<TAB>client ms<TAB>reference ms<TAB>reference<TAB>rows<TAB>aim<TAB>met<TAB>note
// with "-" for a missing reference, row count or aim; met is yes, no or -.
// The name stays the same on every plant so that the runner can set the
// plants side by side.
struct Measure {
    QString name;
    double client = std::nan("");
    double reference = std::nan("");   // what the client is held against, NaN when nothing
    QString against;                   // what the reference is: "server", "per cell", ...
    long long rows = -1;
    QString aim;    // as the reader sees it; empty when the measure has none
    int met = -1;   // 1 met, 0 missed, -1 no aim
    QString note;
};

inline QByteArray measureField(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.isEmpty() ? QByteArray("-") : text.toUtf8();
}

inline QByteArray measureNumber(double v)
{
    return std::isnan(v) ? QByteArray("-") : QByteArray::number(v, 'f', 3);
}

inline void printMeasure(const Measure& m)
{
    std::printf("MEASURE\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", measureField(m.name).constData(),
                measureNumber(m.client).constData(), measureNumber(m.reference).constData(),
                measureField(m.against).constData(), m.rows < 0 ? "-" : QByteArray::number(m.rows).constData(),
                measureField(m.aim).constData(),
                m.met < 0   ? "-"
                    : m.met ? "yes"
                            : "no",
                measureField(m.note).constData());
    std::fflush(stdout);
}

// A limit given for today's plant (scale 1) and for one five times larger:
// the first up to scale 1, the second from scale 5, straight between them.
inline double limitAt(double scale, double atOne, double atFive)
{
    if (scale <= 1)
        return atOne;
    if (scale >= 5)
        return atFive;
    return atOne + (atFive - atOne) * (scale - 1) / 4;
}

// "≤ 50 ms at 1×, ≤ 100 ms at 5×" as the aim texts put it.
inline QString limitText(double atOne, double atFive)
{
    return QStringLiteral("≤ %1 ms at 1×, ≤ %2 ms at 5×").arg(atOne).arg(atFive);
}

}   // namespace bench
