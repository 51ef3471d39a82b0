#pragma once

#include "domain/day_cell_upkeep.h"

#include <QDate>
#include <QString>

#include <vector>

class TDataModule6;

namespace pf {
class Query;
}

// One row of the shift journal (accounts_dep.smena), all 18 columns, as
// every window writes it: not accepted ('no'), no bonus, no document.
namespace journal_rows {

struct Row {
    qint64 worker = 0;
    qint64 product = 0;
    qint64 operation = 0;
    double price = 0;                         // per unit
    QString quantity = QStringLiteral("1");   // a plain numeric literal; a pay row is one unit
    qint64 defects = 0;
    QDate date;
    int shift = 1;
    qint64 colour = 0;
    double hours = 0;
    QDate entered;   // written as vvod; without one, the server's now()
};

// The insert of the row, which reads back its id as cur_id.
QString insertSql(const Row& row);
// Inserts the row through the data module's Control and returns its id.
qint64 insert(TDataModule6& data, const Row& row);

}   // namespace journal_rows

// The writes of the shift position dialog, on any data module: a position
// with its timesheet cells, and the pay of its helpers. Each is one
// transaction that takes its locks first, in the order every client uses,
// and runs again whole after a deadlock; none shows a message, the caller
// tells the user what came of it once the transaction has ended.
namespace position {

// What the dialog writes for one position: its price rounded to four
// decimals, entered today.
using Values = journal_rows::Row;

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

// "Сохранить" of the auxiliary workers: each helper's journal row (operation 7779),
// his timesheet cell and the scratch row's removal; all of them or none.
void payHelpers(TDataModule6& data, qint64 product, int colour, const QDate& date, int shift,
                const std::vector<HelperPay>& helpers);

}   // namespace position
