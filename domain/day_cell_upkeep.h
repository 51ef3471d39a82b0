#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <set>
#include <utility>

class TDataModule6;

// Keeps one timesheet day cell (accounts_dep.h_tabel.dN) equal to the hours
// its journal holds for one worker, date and key, after a journal row was
// saved or deleted. Each step holds a lock on its key, so that two clients
// creating the same worker's row for a month end with one row, and its
// month's lock in shared mode, so that it waits for a rebuild of the month.
// A transaction that runs several steps takes all their locks at its start
// (Locks, write), so that the steps find them held.
namespace upkeep {

// A cell fed by the shift journal: worker, shift 1..4, date.
struct ShiftCell {
    qint64 worker = 0;
    int shift = 1;
    QDate date;
};

// A cell fed by the utility-work journal: worker, operation kind (7777,
// 7778, 7782), night flag, nomenclature group, date.
struct UtilityCell {
    qint64 worker = 0;
    qint64 kind = 0;
    int night = 0;
    qint64 group = 0;
    QDate date;
};

// After a save: the cell gets the journal's hours; the row is inserted when
// the worker has none for that key and month.
void afterSave(TDataModule6& data, const ShiftCell& cell);
void afterSave(TDataModule6& data, const UtilityCell& cell);

// After a delete, or for the cell an edited row left: the cell gets the
// hours left (0 when none); a missing timesheet row stays missing.
void afterDelete(TDataModule6& data, const ShiftCell& cell);
void afterDelete(TDataModule6& data, const UtilityCell& cell);

// The keys one transaction locks, taken together at its start in the one
// order every client uses: the months (shared), then the keys by their
// texts. Two clients then never hold one key each while waiting for the
// other's; the locks last until the transaction ends.
class Locks {
public:
    // A cell's timesheet row and its month.
    Locks& cell(const ShiftCell& c);
    Locks& cell(const UtilityCell& c);
    // The key a shift-journal position is refused as a duplicate on, so that
    // the check and the write of two clients do not interleave.
    Locks& position(qint64 worker, qint64 operation, qint64 product, const QDate& date, int shift, int colour);

    bool empty() const { return months_.empty() && keys_.empty(); }
    // Takes them all in one round trip; call inside a transaction.
    void take(TDataModule6& data) const;

private:
    std::set<int> months_;                         // year * 100 + month
    std::set<std::pair<QString, QString>> keys_;   // lock class, key
};

// Runs `body` as one transaction on the data module's connection, the locks
// taken first; after a deadlock or a serialization failure all of it runs
// again (pf::Connection::transact). The body shows no message.
void write(TDataModule6& data, const Locks& locks, const std::function<void()>& body);

}   // namespace upkeep
