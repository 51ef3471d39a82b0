#pragma once

#include "db_error.h"

class QSqlError;
class QSqlQuery;

namespace pf {

// Turns a Qt Sql error into our error type, keeping the driver's SQLSTATE.
DbError toDbError(const QSqlError& error);
// The error of a failed statement; the SQLSTATE is read from the statement's
// own diagnostics when the Qt error does not carry it.
DbError toDbError(const QSqlQuery& query);

}   // namespace pf
