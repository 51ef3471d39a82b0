#pragma once

#include "domain/day_cell_upkeep.h"

#include <QDate>
#include <QString>

#include <vector>

class TDataModule6;

namespace pf {
class Query;
}

// The writes of the shift position dialog, on any data module: a position
// with its timesheet cells, and the pay of its helpers. Each is one
// transaction that takes its locks first, in the order every client uses,
// and runs again whole after a deadlock; none shows a message, the caller
// tells the user what came of it once the transaction has ended.
namespace position {

// What the dialog writes for one position.
struct Values {
    qint64 worker = 0;
    qint64 product = 0;
    qint64 operation = 0;
    QString quantity;   // a plain numeric literal
    qint64 defects = 0;
    qint64 hours = 0;
    double price = 0;   // rounded to four decimals
    QDate date;
    int shift = 1;
    int colour = 0;
    QDate entered;   // today, written as vvod
};

// A position as it was read when the dialog opened it for a change.
struct Opened {
    qint64 id = 0;
    QString version;          // its xmin then
    upkeep::ShiftCell cell;   // its worker, shift and date then
};

enum class Outcome {
    Saved,
    Duplicate,   // another position has the same worker, operation, product, date, shift and colour
    Changed,     // someone else changed the row since it was opened
    Gone,        // someone else deleted it since it was opened
};

// A new position; `id` receives its id when saved.
Outcome insert(TDataModule6& data, const Values& v, qint64& id);
// The opened position changed to `v`; the cell it leaves is recomputed too.
Outcome update(TDataModule6& data, const Opened& row, const Values& v);

// Reads the position as it is now, with the fields the dialog shows; false
// when it is gone.
bool readCurrent(TDataModule6& data, qint64 id, pf::Query& into);

// One helper of a position: the scratch row, the helper, pay per hour and hours.
struct HelperPay {
    qint64 scratchId = 0;
    qint64 helper = 0;
    double pay = 0;
    double hours = 0;
};

// "Сохранить" of the auxiliary workers: each helper's journal row (7779),
// his timesheet cell and the scratch row's removal; all of them or none.
void payHelpers(TDataModule6& data, qint64 product, int colour, const QDate& date, int shift,
                const std::vector<HelperPay>& helpers);

}   // namespace position
