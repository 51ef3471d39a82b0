#pragma once

#include <QString>

class TDataModule6;

// The month-wide lock on the timesheet rows of one month, held until the
// transaction ends. A rebuild of the month takes it exclusively and each
// day-cell step shared, so no step's cell falls between a rebuild's delete
// and its writes, while steps of the same month still run side by side.
namespace timesheet {

enum class MonthLock { Shared, Exclusive };

// Runs on the data module's connection; call inside a transaction.
void lockMonth(TDataModule6& data, int month, int year, MonthLock mode);
// The call that takes the lock, for a statement that takes more locks in the
// same round trip (the select list is taken from left to right).
QString monthLockCall(int month, int year, MonthLock mode);

}   // namespace timesheet
