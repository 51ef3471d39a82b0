#pragma once

#include "db_error.h"

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace pf {

// Turns a Qt Sql error into our error type, keeping the driver's SQLSTATE.
DbError toDbError(const QSqlError& error);
// The error of a statement that failed, or of a transaction call (begin,
// commit) on the connection, with the SQLSTATE of the driver's first
// diagnostic record: Qt's ODBC driver keeps only the driver's native code.
DbError toDbError(const QSqlQuery& query);
DbError toDbError(const QSqlDatabase& db);

}   // namespace pf
