#include "sql_error.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace pf {

DbError toDbError(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // The ODBC driver reports the SQLSTATE as the native error code or
    // inside its text; keep whichever five-character state it gives.
    QString state;
    static const QRegularExpression stateRe(QStringLiteral("^[0-9A-Z]{5}$"));
    for (const QString& part : error.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (stateRe.match(part.trimmed()).hasMatch()) {
            state = part.trimmed();
            break;
        }
    }
    return DbError(text, state);
}

namespace {

// The SQLSTATE of the first diagnostic record an ODBC handle holds, read
// before any other call on the handle clears it; empty when there is none.
QString diagnosticState(SQLSMALLINT type, const QVariant& handle)
{
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<void*>())
        return {};
    SQLHANDLE h = *static_cast<SQLHANDLE const*>(handle.constData());
    if (!h)
        return {};
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR text[2];
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, h, 1, state, &native, text, SQLSMALLINT(std::size(text)), &length)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
}

DbError withState(const QSqlError& error, const QString& state)
{
    const DbError e = toDbError(error);
    return state.isEmpty() || !e.sqlState().isEmpty() ? e : DbError(e.message(), state);
}

}   // namespace

DbError toDbError(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    return withState(query.lastError(), result ? diagnosticState(SQL_HANDLE_STMT, result->handle()) : QString());
}

DbError toDbError(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    return withState(db.lastError(), driver ? diagnosticState(SQL_HANDLE_DBC, driver->handle()) : QString());
}

}   // namespace pf
