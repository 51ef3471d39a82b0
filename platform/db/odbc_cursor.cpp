/*
 * Runs a query through an ODBC statement handle taken from the connection's Qt SQL driver and
 * turns the result into rows of QVariants, block by block. read binds parameters, executes,
 * describes the columns and binds column-wise buffers that hold many rows at once, then hands each
 * fetched block to a callback. run gathers all blocks into one list, while stream passes each
 * block on as it comes. The statement handle, the column buffers and the remembered query texts in
 * Impl carry over between calls; release frees the handle, after which usable reports false.
 */
#include "odbc_cursor.h"

#include "connection.h"
#include "db_error.h"

#include <QDate>
#include <QPointer>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <vector>

namespace pf {

namespace {

// Rows fetched per block, within this many bytes of column buffers.
constexpr SQLULEN kMaxRowsPerBlock = 256;
// With 2-byte SQLWCHAR and 8-byte SQLLEN, one bigint column takes 16 bytes a row and is held to
// 256 rows; a text column of 8190 characters takes 16390 bytes a row and gets 255 rows.
constexpr size_t kBlockBytes = 4 * 1024 * 1024;
// Text columns of unknown or very large declared size get this many characters.
constexpr SQLULEN kLongTextChars = 8190;

QString stringOf(const SQLWCHAR* text, SQLLEN bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), bytes / SQLLEN(sizeof(SQLWCHAR)));
}

// Joins the text of every diagnostic record, one per line, reading from record 1 until the driver
// reports no more; the state comes from the first record only.
DbError diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QString message, state;
    SQLWCHAR sqlState[6] = {};
    SQLWCHAR text[2048];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1;; ++i) {
        const SQLRETURN r =
            SQLGetDiagRecW(type, handle, i, sqlState, &native, text, SQLSMALLINT(std::size(text)), &length);
        if (!SQL_SUCCEEDED(r))
            break;
        if (state.isEmpty())
            state = stringOf(sqlState, 5 * SQLLEN(sizeof(SQLWCHAR)));
        if (!message.isEmpty())
            message += QLatin1Char('\n');
        // length is the full message length even when the text was cut to fit, so it is held to
        // the buffer size less its terminator.
        message += stringOf(text, qMin<SQLLEN>(length, SQLSMALLINT(std::size(text)) - 1) * SQLLEN(sizeof(SQLWCHAR)));
    }
    if (message.isEmpty())
        message = QStringLiteral("Ошибка драйвера ODBC");
    return DbError(message, state);
}

enum class Kind { Integer, Float, Date, Timestamp, Time, Text };

// How each kind of column is bound and what a null of it reads as.
struct KindBinding {
    SQLSMALLINT cType;
    SQLLEN width;   // bytes per value; text columns size theirs by the column
    QMetaType::Type nullType;
};
constexpr KindBinding kBindings[] = {
    {SQL_C_SBIGINT, sizeof(SQLBIGINT), QMetaType::LongLong},
    {SQL_C_DOUBLE, sizeof(double), QMetaType::Double},
    {SQL_C_TYPE_DATE, sizeof(DATE_STRUCT), QMetaType::QDate},
    {SQL_C_TYPE_TIMESTAMP, sizeof(TIMESTAMP_STRUCT), QMetaType::QDateTime},
    {SQL_C_TYPE_TIME, sizeof(TIME_STRUCT), QMetaType::QTime},
    {SQL_C_WCHAR, 0, QMetaType::QString},
};

struct Column {
    FieldDef def;
    Kind kind = Kind::Text;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN width = 0;   // bytes per value in the buffer
    QMetaType::Type nullType = QMetaType::QString;
    char* buffer = nullptr;
    SQLLEN* indicator = nullptr;
};

// Sorts an SQL type into how it is bound and into its field type; time columns read as QTime but
// report DateTime, and any unlisted type reads as text.
Kind kindOf(SQLSMALLINT sqlType, FieldType& fieldType)
{
    switch (sqlType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT: fieldType = FieldType::Integer; return Kind::Integer;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: fieldType = FieldType::Float; return Kind::Float;
    case SQL_TYPE_DATE:
    case SQL_DATE: fieldType = FieldType::Date; return Kind::Date;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: fieldType = FieldType::DateTime; return Kind::Timestamp;
    case SQL_TYPE_TIME:
    case SQL_TIME: fieldType = FieldType::DateTime; return Kind::Time;
    default: fieldType = FieldType::Text; return Kind::Text;
    }
}

// psqlODBC reads a whole result into memory before the first fetch unless it
// reads through a server-side cursor (its "UseDeclareFetch" option, which it
// also takes as a connection attribute of its own). A stream switches that on
// while it runs; other drivers are left as they are.
class ServerSideCursor {
public:
    // Acts only when the driver name starts with psqlodbc and the option is currently off; set_
    // records whether it was turned on, so the destructor undoes only its own change.
    explicit ServerSideCursor(SQLHDBC dbc) : dbc_(dbc)
    {
        SQLCHAR name[64] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DRIVER_NAME, name, SQLSMALLINT(sizeof name), &length)) ||
            std::strncmp(reinterpret_cast<const char*>(name), "psqlodbc", 8) != 0)
            return;
        if (SQL_SUCCEEDED(SQLGetConnectAttr(dbc, kUseDeclareFetch, &before_, 0, nullptr)) && before_ == 0)
            set_ = SQL_SUCCEEDED(SQLSetConnectAttr(dbc, kUseDeclareFetch, reinterpret_cast<SQLPOINTER>(1), 0));
    }
    ~ServerSideCursor()
    {
        if (set_)
            SQLSetConnectAttr(dbc_, kUseDeclareFetch, reinterpret_cast<SQLPOINTER>(SQLLEN(before_)), 0);
    }
    ServerSideCursor(const ServerSideCursor&) = delete;
    ServerSideCursor& operator=(const ServerSideCursor&) = delete;

private:
    static constexpr SQLINTEGER kUseDeclareFetch = 65539;   // SQL_ATTR_PGOPT_USE_DECLAREFETCH
    SQLHDBC dbc_;
    SQLINTEGER before_ = 0;
    bool set_ = false;
};

// Parameter buffers must live until the statement has run.
struct BoundParam {
    // One slot for each kind of value, bound by address; the vector holding these is sized before
    // any binding and must not grow afterwards.
    SQLBIGINT integer = 0;
    double real = 0;
    TIMESTAMP_STRUCT stamp{};
    std::u16string text;
    SQLLEN indicator = 0;
};

}   // namespace

struct OdbcCursor::Impl {
    QPointer<Connection> connection;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    QString prepared;
    QString lastDirect;
    // Column buffers, kept between runs and never cleared: the driver writes
    // every value it reports.
    std::unique_ptr<char[]> buffers;
    size_t buffersSize = 0;

    char* reserve(size_t bytes)
    {
        if (bytes > buffersSize) {
            buffers.reset(new char[bytes]);
            buffersSize = bytes;
        }
        return buffers.get();
    }

    // Throws what the connection's failed makes of the statement's diagnostics, or the diagnostics
    // themselves once the connection is gone.
    void check(SQLRETURN r)
    {
        if (SQL_SUCCEEDED(r))
            return;
        const DbError error = diagnostics(SQL_HANDLE_STMT, stmt);
        throw connection ? connection->failed(error) : error;
    }
};

OdbcCursor::OdbcCursor(Connection& connection) : d(std::make_unique<Impl>())
{
    d->connection = &connection;
    // The Qt driver hands out its ODBC connection handle inside a QVariant; without one, or when
    // no statement can be allocated, construction throws.
    const QVariant handle = connection.database().driver()->handle();
    SQLHDBC dbc = handle.isValid() ? *static_cast<SQLHDBC const*>(handle.data()) : SQL_NULL_HDBC;
    if (!dbc || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &d->stmt))) {
        d->stmt = SQL_NULL_HSTMT;
        throw DbError(QStringLiteral("Нет подключения к базе данных"));
    }
    d->dbc = dbc;
    connection.registerCursor(this);
}

OdbcCursor::~OdbcCursor()
{
    if (d->connection)
        d->connection->unregisterCursor(this);
    release();
}

bool OdbcCursor::usable() const
{
    return d->stmt != SQL_NULL_HSTMT && d->connection && d->connection->connected();
}

// Freeing the handle also forgets the prepared text, since that preparation belonged to the
// handle.
void OdbcCursor::release()
{
    if (d->stmt != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, d->stmt);
    d->stmt = SQL_NULL_HSTMT;
    d->prepared.clear();
}

// Appends to fields and rows. When a text value does not fit its column, rows is cleared, fields
// is left untouched and the call returns false.
bool OdbcCursor::run(const QString& sql, const QVector<Param>& values, QVector<FieldDef>& fields, QVector<Row>& rows)
{
    QVector<FieldDef> described;
    const int truncated = read(sql, values, false, described, [&](const QVector<Row>& block) { rows += block; });
    if (truncated >= 0) {
        rows.clear();
        return false;
    }
    fields += described;
    return true;
}

void OdbcCursor::stream(const QString& sql, const QVector<Param>& values, const BlockSink& sink)
{
    // Held for the whole read, so the driver option returns to its earlier value even when read
    // throws.
    const ServerSideCursor serverSide(d->dbc);
    QVector<FieldDef> fields;
    const int truncated = read(sql, values, true, fields, [&](const QVector<Row>& block) { sink(fields, block); });
    // stream reports the overflow as an error with SQL state 22001; the blocks before it have
    // already gone to the sink.
    if (truncated >= 0)
        throw DbError(
            QStringLiteral("Значение поля %1 длиннее %2 знаков").arg(fields[truncated].name).arg(kLongTextChars),
            QStringLiteral("22001"));
}

// Returns -1 when every row was read, or else the column of the first text value that did not fit,
// which stops the read at once.
int OdbcCursor::read(const QString& sql, const QVector<Param>& values, bool roomyText, QVector<FieldDef>& fields,
                     const std::function<void(const QVector<Row>& block)>& onBlock)
{
    SQLHSTMT stmt = d->stmt;
    // Clears whatever a previous read left on the reused statement: its open result, column
    // bindings, parameters and block size.
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    auto* text = reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(sql.utf16()));
    // A text without parameters runs directly the first time; one run again
    // (a list reopened) is prepared and kept.
    const bool direct = values.isEmpty() && sql != d->prepared && sql != d->lastDirect;
    // For a text without parameters, the first run goes direct and is remembered in lastDirect, a
    // second run prepares it, and later runs reuse that preparation. A text with parameters is
    // prepared again only when the text changes.
    if (!direct && sql != d->prepared) {
        d->prepared.clear();
        d->check(SQLPrepareW(stmt, text, SQL_NTS));
        d->prepared = sql;
    }

    // Resets the statement on every way out, a throw or an early return included; the rows-fetched
    // pointer is cleared because fetched lives only in this call.
    struct Cleanup {
        SQLHSTMT stmt;
        ~Cleanup()
        {
            SQLFreeStmt(stmt, SQL_CLOSE);
            SQLFreeStmt(stmt, SQL_UNBIND);
            SQLFreeStmt(stmt, SQL_RESET_PARAMS);
            SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        }
    } cleanup{stmt};
    std::vector<BoundParam> params(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const Param& p = values[i];
        BoundParam& b = params[i];
        const SQLUSMALLINT n = SQLUSMALLINT(i + 1);
        const bool null = !p.value().isValid() || p.value().isNull();
        b.indicator = null ? SQL_NULL_DATA : 0;
        switch (p.type()) {
        case ParamType::Integer:
            b.integer = p.value().toLongLong();
            d->check(SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.integer, 0,
                                      &b.indicator));
            break;
        case ParamType::Float:
            b.real = p.value().toDouble();
            d->check(
                SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.real, 0, &b.indicator));
            break;
        case ParamType::DateTime: {
            const QDateTime t = p.value().toDateTime();
            b.stamp.year = SQLSMALLINT(t.date().year());
            b.stamp.month = SQLUSMALLINT(t.date().month());
            b.stamp.day = SQLUSMALLINT(t.date().day());
            b.stamp.hour = SQLUSMALLINT(t.time().hour());
            b.stamp.minute = SQLUSMALLINT(t.time().minute());
            b.stamp.second = SQLUSMALLINT(t.time().second());
            // 19 is the length of a timestamp written down to the second; the fraction stays 0, so
            // milliseconds are not sent.
            d->check(SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0,
                                      &b.stamp, 0, &b.indicator));
            break;
        }
        default: {
            b.text = p.value().toString().toStdU16String();
            if (!null)
                b.indicator = SQLLEN(b.text.size() * sizeof(SQLWCHAR));
            // An empty text still declares a size of 1 while its indicator gives 0 bytes.
            d->check(SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                      SQLULEN(qMax<size_t>(1, b.text.size())), 0, b.text.data(),
                                      SQLLEN(b.text.size() * sizeof(SQLWCHAR)), &b.indicator));
        }
        }
    }
    if (direct) {
        d->lastDirect = sql;
        // Running directly replaces whatever was prepared on this statement, so that preparation
        // is forgotten.
        d->prepared.clear();
        d->check(SQLExecDirectW(stmt, text, SQL_NTS));
    } else {
        d->check(SQLExecute(stmt));
    }

    SQLSMALLINT count = 0;
    d->check(SQLNumResultCols(stmt, &count));
    if (count <= 0) {
        throw DbError(QStringLiteral("Запрос не вернул набор данных"));
    }

    std::vector<Column> columns(count);
    size_t rowBytes = 0;
    for (SQLSMALLINT c = 0; c < count; ++c) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, sqlType = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        d->check(SQLDescribeColW(stmt, SQLUSMALLINT(c + 1), name, SQLSMALLINT(std::size(name)), &nameLength, &sqlType,
                                 &size, &scale, &nullable));
        Column& col = columns[c];
        col.def.name = stringOf(name, qMin<SQLLEN>(nameLength, 255) * SQLLEN(sizeof(SQLWCHAR)));
        col.def.precision = int(size);
        col.def.scale = scale;
        col.kind = kindOf(sqlType, col.def.type);
        const KindBinding& binding = kBindings[int(col.kind)];
        col.cType = binding.cType;
        col.width = binding.width;
        // Integers narrower than bigint read as int, nulls included.
        col.nullType = col.kind == Kind::Integer && size < 19 ? QMetaType::Int : binding.nullType;
        // A text buffer holds the declared length plus a terminator; a stream, or a column of
        // unknown or very large size, gets kLongTextChars instead. A column declared as 50
        // characters gets 51 times the size of SQLWCHAR.
        if (col.kind == Kind::Text) {
            const SQLULEN chars = (roomyText || size == 0 || size > kLongTextChars) ? kLongTextChars : size;
            col.width = SQLLEN((chars + 1) * sizeof(SQLWCHAR));
        }
        rowBytes += size_t(col.width) + sizeof(SQLLEN);
    }

    const SQLULEN block = qBound<SQLULEN>(1, kBlockBytes / qMax<size_t>(1, rowBytes), kMaxRowsPerBlock);
    SQLULEN fetched = 0;
    d->check(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN, 0));
    d->check(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(block), 0));
    d->check(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0));
    // Each column adds room for its own alignment padding, since its indicators follow value
    // arrays of any width.
    size_t total = 0;
    for (const Column& col : columns)
        total += (size_t(col.width) + sizeof(SQLLEN)) * block + alignof(SQLLEN);
    char* next = d->reserve(total);
    for (SQLSMALLINT c = 0; c < count; ++c) {
        Column& col = columns[c];
        // Each column's area is its indicator array, aligned for SQLLEN, followed by its value
        // array of width times block bytes; the next column starts right after it.
        const size_t pad = (alignof(SQLLEN) - reinterpret_cast<uintptr_t>(next) % alignof(SQLLEN)) % alignof(SQLLEN);
        col.indicator = reinterpret_cast<SQLLEN*>(next + pad);
        col.buffer = next + pad + sizeof(SQLLEN) * block;
        next = col.buffer + size_t(col.width) * block;
        d->check(SQLBindCol(stmt, SQLUSMALLINT(c + 1), col.cType, col.buffer, col.width, col.indicator));
    }

    // Field definitions are filled in before the first block, so a stream's sink sees them
    // together with its rows.
    fields.reserve(count);
    for (const Column& col : columns)
        fields.append(col.def);
    QVector<Row> rows;
    for (;;) {
        const SQLRETURN r = SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0);
        if (r == SQL_NO_DATA)
            break;
        d->check(r);
        // rows is reused for each block; the driver writes fetched on every fetch, and it counts
        // the rows of this block, fewer on the last one.
        rows.clear();
        rows.reserve(int(fetched));
        for (SQLULEN i = 0; i < fetched; ++i) {
            Row row(count);
            for (SQLSMALLINT c = 0; c < count; ++c) {
                const Column& col = columns[c];
                const SQLLEN ind = col.indicator[i];
                const char* cell = col.buffer + size_t(col.width) * i;
                // A null cell becomes a null QVariant of the column's type, so a null int column
                // still reads as int.
                if (ind == SQL_NULL_DATA) {
                    row[c] = QVariant(QMetaType(col.nullType));
                    continue;
                }
                switch (col.kind) {
                case Kind::Integer: {
                    SQLBIGINT v;
                    std::memcpy(&v, cell, sizeof v);
                    // An Integer column declared under 19 digits holds int where the value fits,
                    // so INTEGER with size 10 reads as int and a value past the int range reads as
                    // qlonglong.
                    if (v >= INT_MIN && v <= INT_MAX && col.nullType == QMetaType::Int)
                        row[c] = int(v);
                    else
                        row[c] = qlonglong(v);
                    break;
                }
                case Kind::Float: {
                    double v;
                    std::memcpy(&v, cell, sizeof v);
                    row[c] = v;
                    break;
                }
                case Kind::Date: {
                    DATE_STRUCT v;
                    std::memcpy(&v, cell, sizeof v);
                    row[c] = QDate(v.year, v.month, v.day);
                    break;
                }
                case Kind::Timestamp: {
                    TIMESTAMP_STRUCT v;
                    std::memcpy(&v, cell, sizeof v);
                    // The fraction is in billionths of a second, so 123456789 becomes 123
                    // milliseconds; the digits are kept without a zone.
                    row[c] = storedDateTime(QDate(v.year, v.month, v.day),
                                            QTime(v.hour, v.minute, v.second, int(v.fraction / 1000000)));
                    break;
                }
                case Kind::Time: {
                    TIME_STRUCT v;
                    std::memcpy(&v, cell, sizeof v);
                    row[c] = QTime(v.hour, v.minute, v.second);
                    break;
                }
                case Kind::Text:
                    // The width leaves room for a terminator after the largest value allowed, so
                    // an indicator equal to the width or above means the value was cut; a length
                    // the driver cannot tell counts as cut too. That column's index is returned at
                    // once.
                    if (ind == SQL_NO_TOTAL || ind >= col.width)
                        return c;
                    row[c] = stringOf(reinterpret_cast<const SQLWCHAR*>(cell), ind);
                    break;
                }
            }
            rows.append(std::move(row));
        }
        onBlock(rows);
    }
    return -1;
}

}   // namespace pf
