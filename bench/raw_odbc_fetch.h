#ifndef RAW_ODBC_FETCH_H
#define RAW_ODBC_FETCH_H

/* The plain ODBC block fetch the data sets are held to: a statement prepared
 * and run through the driver manager, every column bound to a row array of
 * the C type the data sets bind it to, the rows read with SQLFetchScroll and
 * every value touched once. Nothing is kept. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RawOdbc RawOdbc;

/* Opens a session with an ODBC connection string; NULL on failure, with the
 * driver's message in error. */
RawOdbc* raw_odbc_connect(const char* connection, char* error, size_t error_size);

/* Runs a statement that returns no rows (a session setting); 0 on success. */
int raw_odbc_exec(RawOdbc* db, const char* sql);

/* Prepares the statement (its parameters written as ?) when its text is new,
 * binds the parameters, each "date:YYYY-MM-DD" (bound as a timestamp),
 * "int:N", "real:X" or "text:..." (UTF-8, bound as wide text), as the data
 * sets bind them, runs it and fetches every row.
 * Returns the rows read, or -1 on failure. The checksum sums what was read,
 * so that nothing is left unread. */
long raw_odbc_fetch(RawOdbc* db, const char* sql, const char* const* params, int count, double* checksum);

/* The driver's message of the last failure. */
const char* raw_odbc_error(const RawOdbc* db);

void raw_odbc_close(RawOdbc* db);

#ifdef __cplusplus
}
#endif

#endif
