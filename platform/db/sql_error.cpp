#include "sql_error.h"

#include <QRegularExpression>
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

DbError toDbError(const QSqlQuery& query)
{
    const DbError error = toDbError(query.lastError());
    if (!error.sqlState().isEmpty() || !query.result())
        return error;
    // Qt's ODBC driver gives the driver's native number as the error code;
    // the server's SQLSTATE stays in the statement's first diagnostic record.
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(SQLHANDLE)))
        return error;
    const SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData());
    if (!statement)
        return error;
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, statement, 1, state, &native, nullptr, 0, &length)))
        return error;
    return DbError(error.message(), QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5));
}

}   // namespace pf
