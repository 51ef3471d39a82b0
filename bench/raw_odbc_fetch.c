/* The plain ODBC block fetch: see raw_odbc_fetch.h. Columns are bound as the
 * data sets bind them (platform/db/odbc_cursor.cpp): integers as 64-bit
 * integers, numbers as doubles, dates and times as their structs, the rest
 * as wide text sized by the column; as many rows per block as fit in 4 MB,
 * at most 256. */

#include "raw_odbc_fetch.h"

#include <sql.h>
#include <sqlext.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Text columns whose size the driver reports as 0 or above kLongTextChars are bound at
   kLongTextChars characters. */
enum { kMaxRowsPerBlock = 256, kBlockBytes = 4 * 1024 * 1024, kLongTextChars = 8190 };

/* One environment, one connection and one statement handle reused by every fetch; prepared holds
   the last prepared text so fetching the same SQL again skips SQLPrepareW, and error holds the
   last diagnostic. */
struct RawOdbc {
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT stmt;
    char* prepared;     /* the text last prepared on stmt */
    char error[1024];
};

/* UTF-8 to UTF-16, enough for statement texts and parameters; the caller frees. */
static SQLWCHAR* wide(const char* text, SQLLEN* units)
{
    const size_t n = strlen(text);
    /* Room for 2n units and the terminator; no UTF-8 sequence yields more UTF-16 units than it has
       bytes. */
    SQLWCHAR* out = malloc((2 * n + 1) * sizeof(SQLWCHAR));
    size_t o = 0;
    for (size_t i = 0; i < n;) {
        const unsigned char c = (unsigned char)text[i];
        unsigned long cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else {
            cp = c & 0x07;
            extra = 3;
        }
        ++i;
        /* A sequence cut short by the end of the text keeps the bits read so far. */
        for (int k = 0; k < extra && i < n; ++k, ++i)
            cp = (cp << 6) | ((unsigned char)text[i] & 0x3F);
        /* Code points above the BMP become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
           giving 0xD83D and 0xDE00. */
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[o++] = (SQLWCHAR)(0xD800 + (cp >> 10));
            out[o++] = (SQLWCHAR)(0xDC00 + (cp & 0x3FF));
        } else {
            out[o++] = (SQLWCHAR)cp;
        }
    }
    out[o] = 0;
    if (units)
        *units = (SQLLEN)o;
    return out;
}

/* Keeps only the first diagnostic record as "STATE: text", or a fixed message when there is none. */
static void diagnose(RawOdbc* db, SQLSMALLINT type, SQLHANDLE handle)
{
    SQLCHAR state[6] = "", text[900] = "";
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, (SQLSMALLINT)sizeof text, &length)))
        snprintf(db->error, sizeof db->error, "%s: %s", (const char*)state, (const char*)text);
    else
        snprintf(db->error, sizeof db->error, "ODBC call failed");
}

/* Returns NULL with the driver's message copied into error when connecting or allocating the
   statement fails; on success the caller owns the handles until raw_odbc_close. */
RawOdbc* raw_odbc_connect(const char* connection, char* error, size_t error_size)
{
    RawOdbc* db = calloc(1, sizeof *db);
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &db->env);
    SQLSetEnvAttr(db->env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, db->env, &db->dbc);
    SQLLEN units = 0;
    SQLWCHAR* text = wide(connection, &units);
    const SQLRETURN r =
        SQLDriverConnectW(db->dbc, NULL, text, (SQLSMALLINT)units, NULL, 0, NULL, SQL_DRIVER_NOPROMPT);
    free(text);
    if (!SQL_SUCCEEDED(r) || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, db->dbc, &db->stmt))) {
        diagnose(db, SQL_HANDLE_DBC, db->dbc);
        if (error && error_size)
            snprintf(error, error_size, "%s", db->error);
        SQLFreeHandle(SQL_HANDLE_DBC, db->dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, db->env);
        free(db);
        return NULL;
    }
    return db;
}

int raw_odbc_exec(RawOdbc* db, const char* sql)
{
    /* A statement of its own, so db->stmt keeps its prepared text. */
    SQLHSTMT stmt;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, db->dbc, &stmt)))
        return -1;
    SQLWCHAR* text = wide(sql, NULL);
    const SQLRETURN r = SQLExecDirectW(stmt, text, SQL_NTS);
    free(text);
    /* SQL_NO_DATA, a statement that touched no rows, counts as success. */
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
        diagnose(db, SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return SQL_SUCCEEDED(r) || r == SQL_NO_DATA ? 0 : -1;
}

typedef struct {
    SQLSMALLINT c_type;
    SQLLEN width;
    char* buffer;
    SQLLEN* indicator;
} Column;

/* Storage for one bound parameter; its address is bound, so it lives until done, and only the
   field of its kind is used. */
typedef struct {
    TIMESTAMP_STRUCT stamp;
    SQLBIGINT integer;
    double real;
    SQLWCHAR* text;
    SQLLEN indicator;
} Param;

/* Reads one cell so every fetched value is actually touched; NULL gives 0, a date its day, a
   timestamp or time its second, text the sum of its code units. */
static double touch(const Column* col, SQLULEN row)
{
    const SQLLEN ind = col->indicator[row];
    if (ind == SQL_NULL_DATA)
        return 0;
    const char* cell = col->buffer + (size_t)col->width * row;
    switch (col->c_type) {
    case SQL_C_SBIGINT: {
        SQLBIGINT v;
        memcpy(&v, cell, sizeof v);
        return (double)v;
    }
    case SQL_C_DOUBLE: {
        double v;
        memcpy(&v, cell, sizeof v);
        return v;
    }
    case SQL_C_TYPE_DATE: {
        DATE_STRUCT v;
        memcpy(&v, cell, sizeof v);
        return v.day;
    }
    case SQL_C_TYPE_TIMESTAMP: {
        TIMESTAMP_STRUCT v;
        memcpy(&v, cell, sizeof v);
        return v.second;
    }
    case SQL_C_TYPE_TIME: {
        TIME_STRUCT v;
        memcpy(&v, cell, sizeof v);
        return v.second;
    }
    default: {
        /* Every character read, as a copy out of the buffer would. */
        const SQLWCHAR* text = (const SQLWCHAR*)cell;
        unsigned long sum = 0;
        /* The indicator is the length in bytes, so it is divided into units. */
        for (SQLLEN i = 0; i < ind / (SQLLEN)sizeof(SQLWCHAR); ++i)
            sum += text[i];
        return (double)sum;
    }
    }
}

/* Returns the row count, or -1 with the diagnostic in db->error; every path after binding leaves
   through done. */
long raw_odbc_fetch(RawOdbc* db, const char* sql, const char* const* params, int count, double* checksum)
{
    SQLHSTMT stmt = db->stmt;
    /* Clears the cursor, column bindings and parameters left by the previous fetch; the row array
       is one row until the columns are described and the block size is set below. */
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)1, 0);
    /* Cleared before preparing, so a failed prepare leaves no cached text and the next call
       prepares again. */
    if (!db->prepared || strcmp(db->prepared, sql) != 0) {
        free(db->prepared);
        db->prepared = NULL;
        SQLWCHAR* text = wide(sql, NULL);
        const SQLRETURN r = SQLPrepareW(stmt, text, SQL_NTS);
        free(text);
        if (!SQL_SUCCEEDED(r)) {
            diagnose(db, SQL_HANDLE_STMT, stmt);
            return -1;
        }
        db->prepared = strdup(sql);
    }

    long rows = -1;
    /* At least one zeroed entry, so count 0 still has something to free and every text pointer
       starts NULL. */
    Param* bound = calloc((size_t)(count > 0 ? count : 1), sizeof *bound);
    Column* columns = NULL;
    char* buffers = NULL;
    SQLSMALLINT ncols = 0;
    for (int i = 0; i < count; ++i) {
        Param* p = &bound[i];
        const SQLUSMALLINT n = (SQLUSMALLINT)(i + 1);
        SQLRETURN r;
        if (strncmp(params[i], "date:", 5) == 0) {
            int y = 0, m = 0, d = 0;
            sscanf(params[i] + 5, "%d-%d-%d", &y, &m, &d);
            p->stamp.year = (SQLSMALLINT)y;
            p->stamp.month = (SQLUSMALLINT)m;
            p->stamp.day = (SQLUSMALLINT)d;
            /* A date is bound as a timestamp at midnight, column size 19. */
            r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &p->stamp,
                                 0, &p->indicator);
        } else if (strncmp(params[i], "int:", 4) == 0) {
            p->integer = strtoll(params[i] + 4, NULL, 10);
            r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p->integer, 0,
                                 &p->indicator);
        } else if (strncmp(params[i], "real:", 5) == 0) {
            p->real = strtod(params[i] + 5, NULL);
            r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &p->real, 0, &p->indicator);
        } else {
            /* A value without a known prefix is taken whole as text. */
            const char* value = strncmp(params[i], "text:", 5) == 0 ? params[i] + 5 : params[i];
            SQLLEN units = 0;
            p->text = wide(value, &units);
            /* The text's byte length serves as both its buffer length and its indicator. */
            p->indicator = units * (SQLLEN)sizeof(SQLWCHAR);
            r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                 (SQLULEN)(units > 0 ? units : 1), 0, p->text, p->indicator, &p->indicator);
        }
        if (!SQL_SUCCEEDED(r)) {
            diagnose(db, SQL_HANDLE_STMT, stmt);
            goto done;
        }
    }
    if (!SQL_SUCCEEDED(SQLExecute(stmt)) || !SQL_SUCCEEDED(SQLNumResultCols(stmt, &ncols)) || ncols <= 0) {
        diagnose(db, SQL_HANDLE_STMT, stmt);
        goto done;
    }

    columns = calloc((size_t)ncols, sizeof *columns);
    size_t row_bytes = 0;
    for (SQLSMALLINT c = 0; c < ncols; ++c) {
        SQLSMALLINT type = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(stmt, (SQLUSMALLINT)(c + 1), NULL, 0, NULL, &type, &size, &scale, &nullable);
        Column* col = &columns[c];
        switch (type) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
        case SQL_BIGINT: col->c_type = SQL_C_SBIGINT; col->width = sizeof(SQLBIGINT); break;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE: col->c_type = SQL_C_DOUBLE; col->width = sizeof(double); break;
        case SQL_TYPE_DATE:
        case SQL_DATE: col->c_type = SQL_C_TYPE_DATE; col->width = sizeof(DATE_STRUCT); break;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP: col->c_type = SQL_C_TYPE_TIMESTAMP; col->width = sizeof(TIMESTAMP_STRUCT); break;
        case SQL_TYPE_TIME:
        case SQL_TIME: col->c_type = SQL_C_TYPE_TIME; col->width = sizeof(TIME_STRUCT); break;
        default: {
            /* A text column gets its characters plus the terminator: varchar(50) is 51 units, 102
               bytes with 2-byte SQLWCHAR. */
            const SQLULEN chars = size == 0 || size > kLongTextChars ? kLongTextChars : size;
            col->c_type = SQL_C_WCHAR;
            col->width = (SQLLEN)((chars + 1) * sizeof(SQLWCHAR));
        }
        }
        /* Each column adds its value width and its indicator to a row. */
        row_bytes += (size_t)col->width + sizeof(SQLLEN);
    }
    /* Three bigint columns take 48 bytes a row, 87381 rows of 4 MB, capped to 256; twenty
       8190-character columns take 327800 bytes, 12 rows a block. */
    SQLULEN block = kBlockBytes / (row_bytes ? row_bytes : 1);
    if (block < 1)
        block = 1;
    if (block > kMaxRowsPerBlock)
        block = kMaxRowsPerBlock;
    SQLULEN fetched = 0;
    /* Column-wise binding: each column has its own arrays of block values and indicators. */
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)block, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    size_t total = 0;
    for (SQLSMALLINT c = 0; c < ncols; ++c)
        total += ((size_t)columns[c].width + sizeof(SQLLEN)) * block;
    buffers = malloc(total);
    char* next = buffers;
    /* Each column's indicator array comes first, then its values, padded so the next indicator
       array starts on an SQLLEN boundary. */
    for (SQLSMALLINT c = 0; c < ncols; ++c) {
        Column* col = &columns[c];
        col->indicator = (SQLLEN*)next;
        next += sizeof(SQLLEN) * block;
        col->buffer = next;
        next += (size_t)col->width * block;
        /* Keep the next indicator array aligned. */
        next += (sizeof(SQLLEN) - (size_t)(next - buffers) % sizeof(SQLLEN)) % sizeof(SQLLEN);
        SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), col->c_type, col->buffer, col->width, col->indicator);
    }

    double sum = 0;
    rows = 0;
    for (;;) {
        const SQLRETURN r = SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r)) {
            diagnose(db, SQL_HANDLE_STMT, stmt);
            rows = -1;
            break;
        }
        /* fetched is the rows of this block, fewer than block on the last one. */
        for (SQLULEN i = 0; i < fetched; ++i)
            for (SQLSMALLINT c = 0; c < ncols; ++c)
                sum += touch(&columns[c], i);
        rows += (long)fetched;
    }
    if (checksum)
        *checksum = sum;

/* Unbinding and clearing the rows-fetched pointer leaves the statement referring to none of the
   freed buffers or the local fetched after return. */
done:
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, NULL, 0);
    for (int i = 0; i < count; ++i)
        free(bound[i].text);
    free(bound);
    free(columns);
    free(buffers);
    return rows;
}

const char* raw_odbc_error(const RawOdbc* db)
{
    return db->error;
}

void raw_odbc_close(RawOdbc* db)
{
    /* NULL is accepted and ignored. */
    if (!db)
        return;
    SQLFreeHandle(SQL_HANDLE_STMT, db->stmt);
    SQLDisconnect(db->dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, db->dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, db->env);
    free(db->prepared);
    free(db);
}
