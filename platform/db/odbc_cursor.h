#pragma once

#include "field.h"
#include "params.h"

#include <QVector>
#include <functional>
#include <memory>

namespace pf {

class Connection;
using Row = QVector<QVariant>;

// A prepared statement on the connection's ODBC handle that reads its rows
// in blocks into bound column buffers. It stays prepared between runs of
// the same text, so reopening a query costs one round trip.
class OdbcCursor {
public:
    explicit OdbcCursor(Connection& connection);
    ~OdbcCursor();
    OdbcCursor(const OdbcCursor&) = delete;
    OdbcCursor& operator=(const OdbcCursor&) = delete;

    // Runs the positional text ("?" for each parameter) and reads every row.
    // Returns false (nothing read) when a text value did not fit its column
    // buffer; the caller then reads the statement another way.
    bool run(const QString& positionalSql, const QVector<Param>& values, QVector<FieldDef>& fields, QVector<Row>& rows);

    // Runs the text and hands its rows over one block at a time, as they are
    // fetched, so that a large result never sits in memory whole. Every text
    // column has room for the long-text size; a longer value is an error.
    using BlockSink = std::function<void(const QVector<FieldDef>& fields, const QVector<Row>& block)>;
    void stream(const QString& positionalSql, const QVector<Param>& values, const BlockSink& sink);

    bool usable() const;   // the connection it was made on is still open
    void release();        // frees the handle (the connection is closing)

private:
    // Reads the result block by block. Returns the column of a text value that
    // did not fit its buffer (the rows of that block are not handed over), or -1.
    int read(const QString& sql, const QVector<Param>& values, bool roomyText, QVector<FieldDef>& fields,
             const std::function<void(const QVector<Row>& block)>& onBlock);

    struct Impl;
    std::unique_ptr<Impl> d;
};

}   // namespace pf
