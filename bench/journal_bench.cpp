// Data access on a large plant database: the client's timings beside the
// server's own time for the same statements, measured in the same run.
//
//   journal_bench [--database NAME] [--server HOST] [--runs N] [--only abcdef]
//
// Client time is wall time through our stack (pf::Query's block-fetching ODBC
// cursor and pf::Command over Qt's QODBC, both on the PostgreSQL Unicode
// driver). Server time is planning + execution as EXPLAIN (ANALYZE, TIMING
// OFF) reports it, run on the same
// connection with the same bound parameters; it leaves out sending the rows.
// The libpq column runs the same text with the same parameter types straight
// through libpq and reads every value: server + wire, no ODBC or Qt. The bulk
// reads (a) also run through a plain ODBC block fetch in C (raw_odbc_fetch.c,
// in turns with the data set's), which the data set's fetch rate is held to
// (at least 0.8 of the plain fetch's).
// Beside its table it prints the measure lines scripts/bench collects.

#include "bench_kit.h"
#include "plant.h"
#include "app/startup.h"
#include "build_constants.h"
#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"
#include "domain/prices.h"
#include "platform/db/db_error.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/sql/sql_text.h"
#include "plain_odbc.h"
#include "utility/utility_journal_window.h"

#if TABEL_BENCH_LIBPQ
#include <libpq-fe.h>
#endif

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using bench::arg;

// Per-measurement timing summary in milliseconds; both fields stay 0 for no samples.
struct Stats {
    double median = 0;
    double p95 = 0;
};

// The p95 is the nearest-rank value. For 30 samples, ceil(28.5) is 29, so the 29th smallest is
// used, at index 28. For one sample both figures equal that sample.
Stats stats(std::vector<double> ms)
{
    Stats s;
    if (ms.empty())
        return s;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    s.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    s.p95 = ms[std::max<size_t>(1, size_t(std::ceil(0.95 * double(n)))) - 1];
    return s;
}

// The warm-up calls are not timed. Each later call is timed on its own, so the result holds
// exactly runs samples.
std::vector<double> repeat(int warmups, int runs, const std::function<void()>& step)
{
    for (int i = 0; i < warmups; ++i)
        step();
    std::vector<double> ms;
    ms.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        ms.push_back(bench::ms(t));
    }
    return ms;
}

using bench::serverMedian;
using bench::Stmt;
using bench::stmtOf;

#if TABEL_BENCH_LIBPQ
// The same statements straight through libpq, parameters typed the way the
// ODBC driver types them (timestamp for dates, varchar for text).
class Wire {
public:
    // Tested by wireMedian, so a build without libpq prints "-" instead of timings.
    static constexpr bool available = true;

    // Throws pf::DbError if the connection does not come up. The datestyle is set once per
    // session, before any statement runs.
    explicit Wire(const QString& conninfo) : conn_(PQconnectdb(conninfo.toUtf8().constData()))
    {
        if (PQstatus(conn_) != CONNECTION_OK)
            throw pf::DbError(QString::fromUtf8(PQerrorMessage(conn_)));
        PQclear(PQexec(conn_, "set datestyle = 'ISO, DMY'"));
    }
    ~Wire() { PQfinish(conn_); }
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;

    // Runs the statement and reads every value; returns the rows.
    int run(const Stmt& s)
    {
        // The named parameters become '?' marks, with their names in order. Each mark is then
        // replaced left to right by $1, $2 and so on, as libpq expects.
        QStringList names;
        QString text = pf::Statement::positional(s.sql, &names);
        for (int n = 1; text.contains(QLatin1Char('?')); ++n)
            text.replace(text.indexOf(QLatin1Char('?')), 1, QLatin1Char('$') + QString::number(n));
        std::vector<QByteArray> values;
        std::vector<Oid> types;
        // Each placeholder name is matched case-insensitively against the statement's parameters;
        // a name with no match throws.
        for (const QString& name : std::as_const(names)) {
            const auto it = std::find_if(s.params.begin(), s.params.end(), [&](const pf::Param& p) {
                return p.name().compare(name, Qt::CaseInsensitive) == 0;
            });
            if (it == s.params.end())
                throw pf::DbError(QStringLiteral("Параметр '%1' не найден").arg(name));
            switch (it->type()) {
            case pf::ParamType::DateTime:
                // Dates are sent as text in ISO form, with the type given alongside so the server
                // does not have to infer it.
                values.push_back(it->value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
                types.push_back(1114);   // timestamp
                break;
            case pf::ParamType::Integer:
                values.push_back(QByteArray::number(it->value().toLongLong()));
                types.push_back(20);   // int8
                break;
            default: values.push_back(it->value().toString().toUtf8()); types.push_back(1043);   // varchar
            }
        }
        // The pointers refer into values, which stays alive until PQexecParams returns.
        std::vector<const char*> ptrs;
        for (const QByteArray& v : values)
            ptrs.push_back(v.constData());
        const QByteArray sql = text.toUtf8();
        // The text format is used for both parameters and results; every parameter is sent as text
        // with an explicit type.
        PGresult* res =
            PQexecParams(conn_, sql.constData(), int(ptrs.size()), types.data(), ptrs.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(res);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            const QString message = QString::fromUtf8(PQresultErrorMessage(res));
            PQclear(res);
            throw pf::DbError(message);
        }
        // Every value is touched, and its length added up into sink_, so that the timing includes
        // reading the rows and not just receiving them. One extra is counted per non-empty value.
        const int rows = PQntuples(res), cols = PQnfields(res);
        size_t bytes = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                bytes += size_t(PQgetlength(res, r, c)) + (PQgetvalue(res, r, c)[0] != 0);
        sink_ += bytes;
        PQclear(res);
        return rows;
    }

    // The result is cleared without being looked at.
    void exec(const char* sql) { PQclear(PQexec(conn_, sql)); }

private:
    PGconn* conn_;
    size_t sink_ = 0;
};
#else
// Built without libpq: no wire-level baseline.
class Wire {
public:
    static constexpr bool available = false;
    explicit Wire(const QString&) { }
    int run(const Stmt&) { return 0; }
    void exec(const char*) { }
};
#endif

// NaN when there is no libpq baseline; printed as "-".
double wireMedian(Wire& wire, const std::vector<Stmt>& group, int warmups, int runs)
{
    if (!Wire::available)
        return std::nan("");
    return stats(repeat(warmups, runs,
                        [&] {
                            for (const Stmt& s : group)
                                wire.run(s);
                        }))
        .median;
}

// One row of the printed table. wire and server are NaN where there is nothing to compare, and
// print as "-".
struct Line {
    QString name;
    int rows = 0;
    Stats client;
    double wire = 0;
    double server = 0;
    QString note;
};

// Milliseconds: three decimals below 1 ms, two above.
QByteArray ms(double v)
{
    if (std::isnan(v))
        return "-";
    return QByteArray::number(v, 'f', v < 1 ? 3 : 2);
}

// The cl/srv column is the client median over the server median; it shows 0.00 when the server
// time is zero or NaN.
void printLines(const std::vector<Line>& lines)
{
    std::printf("\n%-44s %8s %10s %10s %10s %10s %8s  %s\n", "measurement", "rows", "client med", "client p95",
                "libpq med", "server med", "cl/srv", "");
    std::printf("%-44s %8s %10s %10s %10s %10s %8s\n", "", "", "ms", "ms", "ms", "ms", "ratio");
    for (const Line& l : lines) {
        const QByteArray name = l.name.toUtf8();
        // Pad by characters, not bytes: the names may hold Cyrillic.
        const int pad = std::max(0, 44 - int(l.name.size()));
        std::printf("%s%*s %8d %10s %10s %10s %10s %8.2f  %s\n", name.constData(), pad, "", l.rows,
                    ms(l.client.median).constData(), ms(l.client.p95).constData(), ms(l.wire).constData(),
                    ms(l.server).constData(), l.server > 0 ? l.client.median / l.server : 0.0,
                    l.note.toUtf8().constData());
    }
}

using bench::loadAverage;
using bench::scalar;

pf::Param dateParam(const QString& name, const QDate& d)
{
    pf::Param p(name);
    p.setDate(d);
    return p;
}

pf::Param textParam(const QString& name, const QString& v)
{
    pf::Param p(name);
    p.setText(v);
    return p;
}

// Runs the sections the --only letters select and prints the table, then the measure lines. Any
// pf::DbError reaches main.
int run(const QStringList& args)
{
    const QString database = arg(args, QStringLiteral("--database"), QStringLiteral("tabel_bench"));
    const QString server = arg(args, QStringLiteral("--server"), QStringLiteral("127.0.0.1"));
    // Falls back to one run when --runs is not a number or not positive.
    const int runs = std::max(1, arg(args, QStringLiteral("--runs"), QStringLiteral("30")).toInt());
    // Server timings take a third as many runs, but at least 3: 30 runs give 10, 5 give 3, and 2
    // give 2.
    const int serverRuns = runs < 3 ? runs : std::max(3, runs / 3);
    const QString only = arg(args, QStringLiteral("--only"), QStringLiteral("abcdef"));
    const auto wanted = [&](char c) { return only.contains(QLatin1Char(c)); };

    // The real data module and its connection, so that the shift queries and upkeep run exactly as
    // in the client.
    TDataModule6 data;
    data.ADO_DB->setConnectionString(app::connectionString(database, server));
    data.ADO_DB->open();
    pf::Connection& db = *data.ADO_DB;
    Wire wire(QStringLiteral("host=%1 port=5432 dbname=%2 user=sys password=%3")
                  .arg(server, database, QString::fromLatin1(build::kDbPassword)));

    const double scale = bench::plantScale(db);
    const qint64 journalRows = scalar(db, QStringLiteral("select count(*) from accounts_dep.smena")).toLongLong();
    const QDate last = scalar(db, QStringLiteral("select max(data) from accounts_dep.smena")).toDate();
    // A database without journal rows stops the benchmark, since every date below is derived from
    // this one.
    if (!last.isValid())
        throw pf::DbError(QStringLiteral("%1 holds no journal").arg(database));
    const QVector<pf::Param> lastParam{dateParam(QStringLiteral("last"), last)};
    // The busiest date of the journal's last two months, as a foreman would open it.
    const QDate busy = scalar(db,
                              QStringLiteral("select data from accounts_dep.smena where data > :last::date - 60 "
                                             "group by data order by count(*) desc, data desc limit 1"),
                              lastParam)
                           .toDate();
    // The latest dates that together hold about 100 000 positions.
    const QDate from =
        scalar(db,
               QStringLiteral("select min(data) from (select data, sum(count(*)) over (order by data desc) c "
                              "from accounts_dep.smena where data > :last::date - 400 group by data) x "
                              "where c <= 100000"),
               lastParam)
            .toDate();

    std::printf("database %s (scale %g): %lld journal rows; busy date %s; bulk range %s..%s; load average %s\n",
                database.toUtf8().constData(), scale, journalRows, busy.toString(Qt::ISODate).toUtf8().constData(),
                from.toString(Qt::ISODate).toUtf8().constData(), last.toString(Qt::ISODate).toUtf8().constData(),
                loadAverage().toUtf8().constData());
    std::fflush(stdout);

    // Sections run with the short measurements first, before the bulk reads
    // churn the caches; they print in letter order.
    std::map<char, std::vector<Line>> sections;
    std::vector<bench::Measure> measures;
    // A measure of the run from a line of the table.
    const auto measureOf = [](const Line& l, const QString& name) {
        bench::Measure m;
        m.name = name;
        m.client = l.client.median;
        m.reference = l.server;
        m.against = QStringLiteral("server");
        m.rows = l.rows;
        if (!std::isnan(l.wire))
            m.note = QStringLiteral("libpq %1 ms").arg(QString::fromLatin1(ms(l.wire)));
        return m;
    };

    // b. The journal window's re-read of one date: close the four shift
    //    queries, set the date and the mark, open them in order 1..4.
    if (wanted('b')) {
        pf::Query* shifts[] = {data.Smena1, data.Smena2, data.Smena3, data.Smena4};
        std::vector<double> perShift[4];
        // Each run closes all four queries first, then times the parameter setting and opening of
        // each shift on its own.
        const auto reread = [&](bool keep) {
            for (pf::Query* q : shifts)
                q->close();
            for (int k = 0; k < 4; ++k) {
                QElapsedTimer t;
                t.start();
                shifts[k]->paramByName(QStringLiteral("data")).setDate(busy);
                shifts[k]->paramByName(QStringLiteral("ok")).setText(QStringLiteral("ta"));
                shifts[k]->open();
                if (keep)
                    perShift[k].push_back(bench::ms(t));
            }
        };
        // Three untimed re-reads before the timed ones.
        for (int i = 0; i < 3; ++i)
            reread(false);
        std::vector<double> total;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            reread(true);
            total.push_back(bench::ms(t));
        }
        // The statements are taken after the last re-read, so they carry the busy date and mark
        // the queries were opened with.
        std::vector<Stmt> group;
        int rows = 0;
        for (pf::Query* q : shifts) {
            group.push_back(stmtOf(*q));
            rows += q->recordCount();
        }
        Line l;
        l.name = QStringLiteral("b. re-read of shifts 1..4, one date");
        l.rows = rows;
        l.client = stats(total);
        l.wire = wireMedian(wire, group, 2, runs);
        l.server = serverMedian(db, group, serverRuns);
        // Between the two plants the limit is interpolated: at scale 3 it is 50 + 50 × 2 / 4 = 75
        // ms.
        const double limit = bench::limitAt(scale, 50, 100);
        // Both bounds must hold. For example, a server median of 20 ms allows 40 ms, so a client
        // median of 45 ms misses even under the 50 ms limit.
        const bool met = l.client.median <= 2 * l.server && l.client.median <= limit;
        l.note = met ? QStringLiteral("target met") : QStringLiteral("TARGET MISSED (<=2x server, <=%1 ms)").arg(limit);
        sections['b'].push_back(l);
        bench::Measure m = measureOf(l, QStringLiteral("journal: re-read of four shifts, busy date"));
        m.aim = QStringLiteral("≤ 2× server; ") + bench::limitText(50, 100);
        m.met = met;
        measures.push_back(m);
        for (int k = 0; k < 4; ++k) {
            Line s;
            s.name = QStringLiteral("   shift %1").arg(k + 1);
            s.rows = shifts[k]->recordCount();
            s.client = stats(perShift[k]);
            // Each shift's statement is timed alone through libpq and on the server.
            s.wire = wireMedian(wire, {group[size_t(k)]}, 1, serverRuns);
            s.server = serverMedian(db, {group[size_t(k)]}, serverRuns);
            sections['b'].push_back(s);
            measures.push_back(measureOf(s, QStringLiteral("journal: shift %1 of the busy date").arg(k + 1)));
        }
        for (pf::Query* q : shifts)
            q->close();
    }

    // c. One upkeep step after a save, for a cell whose timesheet row exists.
    if (wanted('c')) {
        // The first worker, by w_id, in shift 1 on the busy date whose timesheet row for that
        // month already exists. Without one the benchmark throws.
        pf::Query pick;
        pick.setConnection(&db);
        pick.setSql(QStringLiteral(
            "select s.w_id, s.smena from accounts_dep.smena s where s.data=:d and s.smena=1 and exists "
            "(select 1 from accounts_dep.h_tabel h where h.w_id=s.w_id and h.smena=s.smena and "
            "h.month=extract(month from s.data) and h.year=extract(year from s.data)) order by s.w_id limit 1"));
        pick.paramByName(QStringLiteral("d")).setDate(busy);
        pick.open();
        if (pick.isEmpty())
            throw pf::DbError(QStringLiteral("no timesheet row for the busy date"));
        const upkeep::ShiftCell cell{pick.fieldByName(QStringLiteral("w_id")).asLargeInt(),
                                     pick.fieldByName(QStringLiteral("smena")).asInteger(), busy};
        pick.close();

        Line l;
        l.name = QStringLiteral("c. upkeep afterSave, existing row");
        l.rows = 1;
        // Three untimed calls come first; each timed call then runs the full upkeep step for that
        // one cell.
        l.client = stats(repeat(3, runs, [&] { upkeep::afterSave(data, cell); }));

        // The step's count, sum and update, as upkeep builds them.
        const QString W = pf::sql::number(cell.worker), S = pf::sql::number(qint64(cell.shift)),
                      N = pf::sql::number(qint64(busy.day())), M = pf::sql::number(qint64(busy.month())),
                      Y = pf::sql::number(qint64(busy.year()));
        // The update writes back the value the cell already holds, read here, so the statement is
        // the same one upkeep would send.
        const QString hours = scalar(db,
                                     "select coalesce(d" + N + ",0) from accounts_dep.h_tabel where w_id=" + W +
                                         " and smena=" + S + " and month=" + M + " and year=" + Y)
                                  .toString();
        const Stmt count{"select count(w_id) as cnt from accounts_dep.h_tabel where w_id=" + W + " and smena=" + S +
                             " and month=" + M + " and year=" + Y,
                         {}};
        const Stmt sum{"select sum(time) as tim from accounts_dep.smena where w_id=" + W + " and smena=" + S +
                           " and data=to_date('" + pf::sql::dateText(busy) +
                           "', 'DD.MM.YYYY') group by w_id, smena, data",
                       {}};
        const Stmt update{"update accounts_dep.h_tabel set d" + N + "=" + hours + " where w_id=" + W +
                              " and smena=" + S + " and month=" + M + " and year=" + Y,
                          {}};
        {
            // The update's EXPLAIN ANALYZE really runs it, so it sits inside this transaction and
            // is undone when the scope ends.
            pf::Transaction undo(db);   // the update's explain writes; roll it back
            l.server = serverMedian(db, {count, sum, update}, serverRuns);
        }
        // The libpq connection wraps its runs in its own transaction, so its updates are rolled
        // back too.
        wire.exec("begin");
        l.wire = wireMedian(wire, {count, sum, update}, 1, serverRuns);
        wire.exec("rollback");
        l.note = QStringLiteral("server: count+sum+update; client adds begin, lock, commit");
        sections['c'].push_back(l);
        bench::Measure m = measureOf(l, QStringLiteral("upkeep: one cell after a save"));
        m.note = l.note;
        measures.push_back(m);
    }

    // d. The fixed cost of one statement: select 1 through the same stack.
    if (wanted('d')) {
        pf::Query q;
        q.setConnection(&db);
        q.setSql(QStringLiteral("select 1 as one"));
        Line l;
        l.name = QStringLiteral("d. round trip: select 1");
        // Short enough to take many samples; few samples catch the host idling.
        const int many = std::max(300, runs * 10);
        l.client = stats(repeat(20, many, [&] { q.open(); }));
        l.rows = q.recordCount();
        l.wire = wireMedian(wire, {stmtOf(q)}, 20, many);
        l.server = serverMedian(db, {stmtOf(q)}, serverRuns);
        sections['d'].push_back(l);
        measures.push_back(measureOf(l, QStringLiteral("round trip: select 1")));
    }

    // e. The month's average piece rate, beside the statement older clients
    //    send, which also joins every product; each run is rolled back.
    if (wanted('e')) {
        const int M = last.month(), Y = last.year();
        // The month after the journal's last one, with a year change at December: month 12 of Y
        // gives month 1 of Y + 1.
        const int M2 = M == 12 ? 1 : M + 1, Y2 = M == 12 ? Y + 1 : Y;
        const QString ours = prices::averageRateSql(M, Y);
        const QString older =
            QStringLiteral("UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
                           "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  "
                           "coalesce(sum((s.kol_vo-s.brak)*((s.cena+s.cena*f.i_night*0.2)*(case when f.i_holiday = 0 "
                           "then 1 else 2 end)))/sum(time),0)::numeric(10,2) end as price  from accounts_dep.smena s, "
                           "accounts_dep.izdel gas, accounts_dep.person p where  s.data<'01.%1.%2' and "
                           "s.data>='01.%3.%4' and p.id=s.w_id and p.id=f.id_p group by p.id order by fio),0) where "
                           "i_mnth = %3 and i_year = %4 and id_o =7778")
                .arg(M2)
                .arg(Y2)
                .arg(M)
                .arg(Y);
        // A snapshot of every price the update wrote, taken before rollback, so the two
        // statements' results can be compared as text.
        const QString prices = QStringLiteral("select string_agg(id || ':' || price, ',' order by id) from "
                                              "accounts_dep.fatigue where id_o=7778 and i_mnth=%1 and i_year=%2")
                                   .arg(M)
                                   .arg(Y);
        const qint64 entries = scalar(db,
                                      QStringLiteral("select count(*) from accounts_dep.fatigue where id_o=7778 "
                                                     "and i_mnth=%1 and i_year=%2")
                                          .arg(M)
                                          .arg(Y))
                                   .toLongLong();
        QString result[2];
        // Each call runs inside a transaction that rolls back at the end of the lambda, so every
        // run starts from the same table contents.
        const auto once = [&](const QString& sql, QString* out) {
            pf::Transaction undo(db);
            db.execute(sql);
            if (out)
                *out = scalar(db, prices).toString();
        };
        Line l;
        l.name = QStringLiteral("e. average piece rate of %1.%2").arg(M).arg(Y);
        l.rows = int(entries);
        // A fifth of the runs, but at least min(3, runs): 30 runs give 6, and 2 give 2.
        l.client = stats(repeat(1, std::max(std::min(3, runs), runs / 5), [&] { once(ours, nullptr); }));
        once(ours, &result[0]);
        QElapsedTimer t;
        t.start();
        once(older, &result[1]);
        const double olderMs = bench::ms(t);
        // This section has no libpq or server figure; the comparison is with the older statement's
        // single wall-time run.
        l.wire = std::nan("");
        l.server = std::nan("");
        l.note = QStringLiteral("with the product join: %1 ms, once; prices %2")
                     .arg(qRound64(olderMs))
                     .arg(result[0] == result[1] ? QStringLiteral("the same") : QStringLiteral("DIFFER"));
        sections['e'].push_back(l);
        bench::Measure m;
        m.name = QStringLiteral("average piece rate of a month");
        m.client = l.client.median;
        m.reference = olderMs;
        m.against = QStringLiteral("first written");
        m.rows = l.rows;
        m.aim = QStringLiteral("same prices as first written; ≥ 10× faster");
        // Met only when both statements leave the same prices and the older one takes at least ten
        // times the client median.
        m.met = result[0] == result[1] && olderMs >= 10 * l.client.median;
        m.note = result[0] == result[1] ? QStringLiteral("same prices") : QStringLiteral("PRICES DIFFER");
        measures.push_back(m);
    }

    // f. The utility-work journal of its busiest date, beside the statement
    //    that joins every operation with every entry.
    if (wanted('f')) {
        const QDate day =
            scalar(db,
                   QStringLiteral("select d_date from accounts_dep.fatigue where d_date > :last::date - 60 "
                                  "group by d_date order by count(*) desc, d_date desc limit 1"),
                   lastParam)
                .toDate();
        // The comparison statement is derived from the current one by text replacement. If the
        // text it looks for is gone, the benchmark throws rather than compare two unrelated
        // statements.
        QString older = TForm25::journalSql();
        const QString exists = QStringLiteral("exists (select 1 from accounts_dep.oper o where o.i_id >=7777)");
        if (!older.contains(exists))
            throw pf::DbError(QStringLiteral("the utility journal statement changed; update the benchmark"));
        older.replace(exists, QStringLiteral("(o.i_id >=7777 or o.i_id >=7782)"));
        older.replace(QStringLiteral("accounts_dep.vid_oper vo "),
                      QStringLiteral("accounts_dep.vid_oper vo, accounts_dep.oper o "));
        older.replace(QStringLiteral("select vo.vid"), QStringLiteral("select distinct vo.vid"));
        QStringList listed;
        for (const auto& [name, sql, first] :
             {std::tuple{QStringLiteral("f. utility journal of one date"), TForm25::journalSql(), false},
              std::tuple{QStringLiteral("   joined with every operation"), older, true}}) {
            pf::Query q;
            q.setConnection(&db);
            q.setSql(sql);
            q.paramByName(QStringLiteral("d_date")).setDate(day);
            // The statement as first written takes seconds, a minute and more
            // on a large plant: it runs once, and once for its server time.
            const int times = first ? 1 : std::max(std::min(3, runs), runs / 3);
            Line l;
            l.name = name;
            l.client = stats(repeat(first ? 0 : 2, times, [&] { q.open(); }));
            l.rows = q.recordCount();
            QStringList ids;
            // The ids in fetch order, so that the comparison covers both the entries and their
            // order.
            for (q.first(); !q.eof(); q.next())
                ids << q.fieldByName(QStringLiteral("id")).asString();
            listed << ids.join(QLatin1Char(','));
            l.wire = first ? std::nan("") : wireMedian(wire, {stmtOf(q)}, 1, times);
            l.server = serverMedian(db, {stmtOf(q)}, first ? 1 : serverRuns);
            sections['f'].push_back(l);
        }
        const bool same = listed.size() == 2 && listed[0] == listed[1];
        sections['f'].front().note =
            same ? QStringLiteral("same entries, same order") : QStringLiteral("ENTRIES DIFFER");
        // References into the section's vector are used here, after its last push, so they stay
        // valid.
        const Line& ours = sections['f'][0];
        const Line& joined = sections['f'][1];
        bench::Measure m;
        m.name = QStringLiteral("utility journal of the busiest date");
        m.client = ours.client.median;
        m.reference = joined.client.median;
        m.against = QStringLiteral("first written");
        m.rows = ours.rows;
        m.aim = QStringLiteral("same entries as first written");
        m.met = same;
        m.note = QStringLiteral("server %1 ms; first written: server %2 ms")
                     .arg(QString::fromLatin1(ms(ours.server)), QString::fromLatin1(ms(joined.server)));
        measures.push_back(m);
    }

    // a. Bulk fetch into the snapshot: the journal columns joined as in the
    //    shift queries, and a plain select of the journal table.
    if (wanted('a')) {
        // Turns shift 1 on one date into every shift over the bulk range, ordered by date and
        // shift first. It throws if the text it rewrites has changed.
        QString joined = TDataModule6::shiftSql(1);
        const QString where = QStringLiteral("smena.smena=1 and smena.data=:data");
        const QString order = QStringLiteral("order by  fio,");
        if (!joined.contains(where) || !joined.contains(order))
            throw pf::DbError(QStringLiteral("the shift statement changed; update the bulk statement"));
        joined.replace(where, QStringLiteral("smena.data>=:d1 and smena.data<=:d2"));
        joined.replace(order, QStringLiteral("order by smena.data, smena.smena, fio,"));
        const QString plain =
            QStringLiteral("select * from accounts_dep.smena where data>=:d1 and data<=:d2 and ok<>:ok");
        // A fifth of the runs, but at least min(3, runs): 30 runs give 6.
        const int bulkRuns = std::max(std::min(3, runs), runs / 5);
        // The plain fetch uses the same connection string and session settings as the data module,
        // so both read under the same conditions.
        bench::PlainOdbc raw(app::connectionString(database, server), TDataModule6::sessionSettings());
        for (const auto& [name, sql] : {std::pair{QStringLiteral("a. bulk: journal joined as shift queries"), joined},
                                        std::pair{QStringLiteral("a. bulk: plain select of smena"), plain}}) {
            pf::Query q;
            q.setConnection(&db);
            q.setSql(sql);
            q.paramByName(QStringLiteral("d1")).setDate(from);
            q.paramByName(QStringLiteral("d2")).setDate(last);
            q.paramByName(QStringLiteral("ok")).setText(QStringLiteral("ta"));
            const Stmt s = stmtOf(q);
            // The data set's fetch and the plain ODBC block fetch of the same
            // rows take turns, so that the host's load weighs on both alike.
            std::vector<double> ours, plain;
            // One untimed fetch on each side before the timed turns.
            long rawRows = raw.fetch(s);
            q.open();
            for (int i = 0; i < bulkRuns; ++i) {
                QElapsedTimer t;
                t.start();
                q.open();
                ours.push_back(bench::ms(t));
                t.start();
                rawRows = raw.fetch(s);
                plain.push_back(bench::ms(t));
            }
            Line l;
            l.name = name;
            l.client = stats(ours);
            l.rows = q.recordCount();
            q.close();
            l.wire = wireMedian(wire, {s}, 1, bulkRuns);
            l.server = serverMedian(db, {s}, std::max(std::min(3, bulkRuns), bulkRuns / 2));
            // Example: 100 000 rows in a 500 ms median give 200 000 rows/s.
            l.note = QStringLiteral("%1 rows/s").arg(qRound64(l.rows / (l.client.median / 1000.0)));
            sections['a'].push_back(l);
            // mid(3) drops the "a. " prefix, and mid(9) below drops "a. bulk: ".
            bench::Measure m = measureOf(l, name.mid(3));
            m.note += QStringLiteral("; ") + l.note;
            measures.push_back(m);

            Line r;
            r.name = QStringLiteral("   plain ODBC block fetch, same rows");
            r.rows = int(rawRows);
            r.client = stats(plain);
            r.wire = std::nan("");
            r.server = l.server;
            // The data set's rate against the plain fetch's: its time over ours.
            const double rate = r.client.median / l.client.median;
            const bool met = rawRows == l.rows && rate >= 0.8;
            r.note = QStringLiteral("data set at %1x its rate%2")
                         .arg(rate, 0, 'f', 2)
                         .arg(rawRows == l.rows ? QString() : QStringLiteral(", ROWS DIFFER"));
            sections['a'].push_back(r);
            bench::Measure f;
            f.name = QStringLiteral("data-set fetch vs plain ODBC: ") + name.mid(9);
            f.client = l.client.median;
            f.reference = r.client.median;
            f.against = QStringLiteral("plain ODBC");
            f.rows = l.rows;
            f.aim = QStringLiteral("≥ 0.8× the rate of a plain ODBC block fetch");
            f.met = met;
            f.note = r.note;
            measures.push_back(f);
        }
    }

    std::vector<Line> lines;
    for (const auto& [letter, part] : sections)
        lines.insert(lines.end(), part.begin(), part.end());
    printLines(lines);
    std::printf("\n");
    // Measure lines come out in the order the sections ran (b, c, d, e, f, then a), not in the
    // table's letter order.
    for (const bench::Measure& m : measures)
        bench::printMeasure(m);
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    try {
        // The program name is dropped, so args holds only the options.
        return run(QCoreApplication::arguments().mid(1));
    } catch (const pf::DbError& e) {
        std::fprintf(stderr, "journal_bench: %s\n", e.message().toUtf8().constData());
        // Only database errors are caught here; they print one line and exit with 1.
        return 1;
    }
}
