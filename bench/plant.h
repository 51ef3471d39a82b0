#pragma once

#include "bench_kit.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <vector>

// What the benchmarks on a plant database share: its scale, single values,
// and the server's own time for a statement.
namespace bench {

// One statement of a measurement: text and bound parameters.
struct Stmt {
    QString sql;
    QVector<pf::Param> params;
};

inline Stmt stmtOf(pf::Query& q)
{
    return {q.sqlText(), q.params()};
}

inline QVariant scalar(pf::Connection& db, const QString& sql, const QVector<pf::Param>& params = {})
{
    pf::Query q;
    q.setConnection(&db);
    q.setSql(sql);
    for (const pf::Param& p : params)
        q.paramByName(p.name()) = p;
    q.open();
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

// The scale scripts/plant-db made the database at, from its comment
// ("made … at scale 5"); 1 for a database made before there were scales.
inline double plantScale(pf::Connection& db)
{
    const QString made =
        scalar(db,
               QStringLiteral("select shobj_description(oid, 'pg_database') from pg_database where datname = "
                              "current_database()"))
            .toString();
    static const QRegularExpression scale(QStringLiteral("at scale ([0-9.]+)$"));
    const QRegularExpressionMatch m = scale.match(made);
    return m.hasMatch() ? m.captured(1).toDouble() : 1.0;
}

// Planning + execution time of one run of the statement, as EXPLAIN
// (ANALYZE, TIMING OFF) reports it on the same connection with the same
// parameters; it leaves out sending the rows.
inline double serverMs(pf::Connection& db, const Stmt& s)
{
    pf::Query q;
    q.setConnection(&db);
    q.setSql(QStringLiteral("explain (analyze, timing off) ") + s.sql);
    for (const pf::Param& p : s.params)
        q.paramByName(p.name()) = p;
    q.open();
    static const QRegularExpression timing(QStringLiteral("^(Planning|Execution) Time: ([0-9.]+) ms"));
    double total = 0;
    int found = 0;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QRegularExpressionMatch m = timing.match(q.value(r, 0).toString().trimmed());
        if (m.hasMatch()) {
            total += m.captured(2).toDouble();
            ++found;
        }
    }
    if (found != 2)
        throw pf::DbError(QStringLiteral("EXPLAIN gave no timing for: ") + s.sql);
    return total;
}

// The server's time for a group of statements run together, median over runs.
inline double serverMedian(pf::Connection& db, const std::vector<Stmt>& group, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < std::max(1, runs); ++i) {
        double sum = 0;
        for (const Stmt& s : group)
            sum += serverMs(db, s);
        ms.push_back(sum);
    }
    return median(ms);
}

// The host's load: other work on it skews the timings.
inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("unknown");
}

}   // namespace bench
