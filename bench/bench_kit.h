#pragma once

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <vector>

// What the benchmarks share: their options, timers and medians.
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

}   // namespace bench
