/*
 * Keeps one timesheet day cell equal to the sum of its journal rows, inside a transaction that
 * first takes the month's shared advisory lock and then a lock on the cell's row key. Each cell
 * kind is turned into a Statements value: a sum over the journal, a count of the timesheet row,
 * and an update and an insert that still carry %1 for the hours. Locks gathers months and keys
 * into sorted sets and takes them all in one select, and write runs a body after them through the
 * connection's transact.
 */
#include "day_cell_upkeep.h"

#include "data/data_module.h"
#include "month_lock.h"
#include "platform/sql/sql_text.h"

#include <QStringList>

namespace upkeep {

namespace {

using pf::sql::dateText;
using pf::sql::number;

// The lock classes of the keys: a timesheet row, a journal position.
const QString kCellClass = QStringLiteral("accounts_dep.h_tabel");
// The lock class of Locks::position keys, kept apart from the timesheet row keys by its class
// text.
const QString kPositionClass = QStringLiteral("accounts_dep.smena");

// month and year feed the month lock; update and insert keep %1, which saveStep and deleteStep
// fill with the hours read.
struct Statements {
    int month = 0, year = 0;
    QString lockKey;
    QString sum, count, update, insert;
};

// The key of a cell's timesheet row: one per worker, key and month.
QString cellKey(const ShiftCell& c)
{
    // The day is left out, so every day of a month shares one key, as it shares one h_tabel row;
    // worker 42, shift 2, month 3 of year 2025 gives "s/42/2/3/2025".
    return QStringLiteral("s/%1/%2/%3/%4")
        .arg(number(c.worker), number(qint64(c.shift)), number(qint64(c.date.month())), number(qint64(c.date.year())));
}

QString cellKey(const UtilityCell& c)
{
    // The "u/" prefix keeps utility keys from ever matching a shift key in the same lock class.
    return QStringLiteral("u/%1/%2/%3/%4/%5/%6")
        .arg(number(c.worker), number(c.kind), number(qint64(c.night)), number(c.group), number(qint64(c.date.month())),
             number(qint64(c.date.year())));
}

QString keyLockCall(const QString& lockClass, const QString& key)
{
    // hashtext turns both texts into the two int4 keys of the two-key lock form; the lock is
    // released when the transaction ends.
    return "pg_advisory_xact_lock(hashtext(" + pf::sql::quote(lockClass) + "), hashtext(" + pf::sql::quote(key) + "))";
}

Statements shiftStatements(const ShiftCell& c)
{
    const QString worker = number(c.worker), shift = number(qint64(c.shift)), day = number(qint64(c.date.day())),
                  month = number(qint64(c.date.month())), year = number(qint64(c.date.year()));
    Statements s{c.date.month(), c.date.year()};
    s.lockKey = cellKey(c);
    // Grouped by the key, so no journal rows give no row at all and readNumber yields 0 hours.
    s.sum = "select sum(time) as tim from accounts_dep.smena where w_id=" + worker + " and smena=" + shift +
        " and data=to_date('" + dateText(c.date) + "', 'DD.MM.YYYY') group by w_id, smena, data";
    s.count = "select count(w_id) as cnt from accounts_dep.h_tabel where w_id=" + worker + " and smena=" + shift +
        " and month=" + month + " and year=" + year;
    // The day picks the column, so day 7 writes d7.
    s.update = "update accounts_dep.h_tabel set d" + day + "=%1 where w_id=" + worker + " and smena=" + shift +
        " and month=" + month + " and year=" + year;
    s.insert = "insert into accounts_dep.h_tabel(smena, w_id, month, year, d" + day + ") values(" + shift + ", " +
        worker + ", " + month + ", " + year + ", %1)";
    return s;
}

Statements utilityStatements(const UtilityCell& c)
{
    const QString worker = number(c.worker), kind = number(c.kind), night = number(qint64(c.night)),
                  group = number(c.group), day = number(qint64(c.date.day())), month = number(qint64(c.date.month())),
                  year = number(qint64(c.date.year()));
    Statements s{c.date.month(), c.date.year()};
    s.lockKey = cellKey(c);
    // The same hours lookup as for shifts, but over the fatigue journal, narrowed by night flag
    // and group.
    s.sum = "select sum(f.cnt) as tim from accounts_dep.fatigue f where f.id_p =" + worker + "  and f.id_o=" + kind +
        " and i_night=" + night + " and id_nom=" + group + " and f.d_date =to_date('" + dateText(c.date) +
        "', 'DD.MM.YYYY') group by f.id_p, f.d_date";
    // The timesheet row is identified by kind, night and group as well as worker and month.
    s.count = "select count(w_id) as cnt from accounts_dep.h_tabel where w_id=" + worker + " and i_type=" + kind +
        " and month=" + month + " and year=" + year + " and id_nom=" + group + " and i_night=" + night;
    s.update = "update accounts_dep.h_tabel set d" + day + "=%1 where w_id=" + worker + " and i_type=" + kind +
        " and month=" + month + " and year=" + year + " and i_night=" + night + " and id_nom=" + group;
    s.insert = "insert into accounts_dep.h_tabel(i_type, w_id, month, year, d" + day + ", i_night, id_nom) values(" +
        kind + ", " + worker + ", " + month + ", " + year + ", %1, " + night + ", " + group + ")";
    return s;
}

// H_Tabel_ins is a shared holder, so its text is replaced on every write.
void write(TDataModule6& data, const QString& sql)
{
    data.H_Tabel_ins->setCommandText(sql);
    data.H_Tabel_ins->execute();
}

// Serialises the steps of all clients on one timesheet key until commit,
// after the month's shared lock, which waits for a rebuild of the month;
// both in one round trip. A transaction that took them at its start holds
// them already, and the server grants them again at once.
void lockCell(TDataModule6& data, const Statements& s)
{
    // The month lock is listed first, so it is taken before the key lock, the same order
    // Locks::take uses.
    data.ADO_DB->execute("select " + timesheet::monthLockCall(s.month, s.year, timesheet::MonthLock::Shared) + ", " +
                         keyLockCall(kCellClass, s.lockKey));
}

// The count is read under the key lock, so a second client creating the same row waits, then sees
// cnt 1 and updates instead of inserting.
void saveStep(TDataModule6& data, const Statements& s)
{
    pf::Transaction transaction(*data.ADO_DB);
    lockCell(data, s);
    const qint64 cnt = data.readNumber(s.count, "cnt");
    const qint64 hours = data.readNumber(s.sum, "tim");
    write(data, (cnt != 0 ? s.update : s.insert).arg(number(hours)));
    transaction.commit();
}

// Only the update is run, so a missing timesheet row stays missing, and a cell whose journal rows
// are all gone gets 0.
void deleteStep(TDataModule6& data, const Statements& s)
{
    pf::Transaction transaction(*data.ADO_DB);
    lockCell(data, s);
    const qint64 hours = data.readNumber(s.sum, "tim");
    write(data, s.update.arg(number(hours)));
    transaction.commit();
}

}   // namespace

void afterSave(TDataModule6& data, const ShiftCell& cell)
{
    saveStep(data, shiftStatements(cell));
}

void afterSave(TDataModule6& data, const UtilityCell& cell)
{
    saveStep(data, utilityStatements(cell));
}

void afterDelete(TDataModule6& data, const ShiftCell& cell)
{
    deleteStep(data, shiftStatements(cell));
}

void afterDelete(TDataModule6& data, const UtilityCell& cell)
{
    deleteStep(data, utilityStatements(cell));
}

Locks& Locks::cell(const ShiftCell& c)
{
    // Packed as year * 100 + month, so the set orders months in time: month 3 of year 2025 becomes
    // 202503.
    months_.insert(c.date.year() * 100 + c.date.month());
    // The same key lockCell takes, so a later step finds it held; two cells of one row add a
    // single entry.
    keys_.insert({kCellClass, cellKey(c)});
    return *this;
}

Locks& Locks::cell(const UtilityCell& c)
{
    months_.insert(c.date.year() * 100 + c.date.month());
    keys_.insert({kCellClass, cellKey(c)});
    return *this;
}

Locks& Locks::position(qint64 worker, qint64 operation, qint64 product, const QDate& date, int shift, int colour)
{
    // The key holds exactly the columns sameKeyCount compares, so duplicate checks on one key run
    // one at a time.
    keys_.insert({kPositionClass,
                  QStringLiteral("%1/%2/%3/%4/%5/%6")
                      .arg(number(worker), number(operation), number(product), dateText(date), number(qint64(shift)),
                           number(qint64(colour)))});
    return *this;
}

void Locks::take(TDataModule6& data) const
{
    // Nothing to lock means no round trip at all.
    if (empty())
        return;
    // The select list is evaluated from left to right.
    QStringList calls;
    // Unpacked again: 202503 % 100 is month 3 and 202503 / 100 is year 2025.
    for (const int month : months_)
        calls << timesheet::monthLockCall(month % 100, month / 100, timesheet::MonthLock::Shared);
    // std::set orders pairs by class and then key text, which gives every client the same order.
    for (const auto& [lockClass, key] : keys_)
        calls << keyLockCall(lockClass, key);
    data.ADO_DB->execute("select " + calls.join(QStringLiteral(", ")));
}

void write(TDataModule6& data, const Locks& locks, const std::function<void()>& body)
{
    // On a rerun the locks are taken again, since the failed transaction released them.
    data.ADO_DB->transact([&] {
        locks.take(data);
        body();
    });
}

}   // namespace upkeep
