#include "month_lock.h"

#include "data/data_module.h"
#include "platform/sql/sql_text.h"

namespace timesheet {

QString monthLockCall(int month, int year, MonthLock mode)
{
    // One key per month for both row families; its class differs from the
    // per-key locks of the day-cell steps.
    const QString function = mode == MonthLock::Shared ? QStringLiteral("pg_advisory_xact_lock_shared")
                                                       : QStringLiteral("pg_advisory_xact_lock");
    return function + "(hashtext(" + pf::sql::quote(QStringLiteral("accounts_dep.h_tabel month")) + "), " +
        pf::sql::number(qint64(year) * 100 + month) + ")";
}

void lockMonth(TDataModule6& data, int month, int year, MonthLock mode)
{
    data.ADO_DB->execute("select " + monthLockCall(month, year, mode));
}

}   // namespace timesheet
