/*
 * Reads a whole table in a fixed order and writes single rows back through bound insert, update
 * and delete statements. readRows works out the order from the table's columns, once for each
 * table name. edit takes a snapshot of the current row into original_, and post compares the
 * buffer with that snapshot. post then runs the statement, reads the table again and moves to the
 * written row. The caller calls insert or edit first, then post or cancel; remove works only while
 * browsing.
 */
#include "table.h"

#include "connection.h"
#include "db_error.h"
#include "query.h"
#include "sql_error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace pf {

namespace {

// Values bind in order to the "?" marks, so binds must match the marks one for one. Failures pass
// through connection->failed before they are thrown.
void runBound(Connection* connection, const QString& sql, const QVariantList& binds)
{
    if (!connection)
        throw DbError(QStringLiteral("Нет подключения к базе данных"));
    connection->ready();   // before the query: a session opened anew replaces its handle
    QSqlQuery query(connection->database());
    if (!query.prepare(sql))
        throw connection->failed(toDbError(query));
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds[i]);
    if (!query.exec())
        throw connection->failed(toDbError(query));
}

// The order rows are read in: the index fields first, then the "id" column
// where there is one, otherwise every column in turn; by column number,
// which needs no quoting.
QString orderOf(const QVector<FieldDef>& fields, const QStringList& indexFields)
{
    // Index names are trimmed and matched case-insensitively, and a name that matches no column is
    // dropped. With fields (id, name, sum) and index "name", the result is "2, 1". With fields (a,
    // b) and index "b", it is "2, 1, 2".
    QStringList first;
    for (const QString& name : indexFields)
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                first << QString::number(i + 1);
    QStringList numbers;
    for (int i = 0; i < fields.size(); ++i) {
        // The first "id" column ends the list; the later columns are not added.
        if (fields[i].name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            return (first + QStringList{QString::number(i + 1)}).join(QStringLiteral(", "));
        numbers << QString::number(i + 1);
    }
    return (first + numbers).join(QStringLiteral(", "));
}

}   // namespace

void Table::readRows(QVector<FieldDef>& fields, QVector<Row>& rows)
{
    // The probe runs again only for a new table name, or after setIndexFieldNames has cleared
    // orderedFor_.
    if (orderedFor_ != tableName_) {
        Query columns;
        columns.setConnection(connection());
        // "where false" returns no rows but does return the column list.
        columns.setSql(QStringLiteral("select * from ") + tableName_ + QStringLiteral(" where false"));
        columns.open();
        QVector<FieldDef> defs;
        for (int i = 0; i < columns.fieldCount(); ++i)
            defs.append(columns.fieldDef(i));
        orderBy_ = orderOf(defs, indexFields_);
        orderedFor_ = tableName_;
    }
    Query query;
    query.setConnection(connection());
    query.setSql(QStringLiteral("select * from ") + tableName_ +
                 (orderBy_.isEmpty() ? QString() : QStringLiteral(" order by ") + orderBy_));
    query.open();
    for (int i = 0; i < query.fieldCount(); ++i)
        fields.append(query.fieldDef(i));
    for (int r = 0; r < query.recordCount(); ++r) {
        Row row(query.fieldCount());
        for (int c = 0; c < query.fieldCount(); ++c)
            row[c] = query.value(r, c);
        rows.append(std::move(row));
    }
    // Learns the order again from the columns actually read. The query above used the earlier
    // order.
    orderBy_ = orderOf(fields, indexFields_);   // follows a change of the table's columns
}

void Table::insert()
{
    if (!active())
        throw DbError(QStringLiteral("Таблица не открыта"));
    // The buffer holds invalid values, which post treats as unset columns.
    buffer() = Row(fieldCount());
    original_.clear();
    setState(State::Insert);
}

void Table::edit()
{
    if (!active())
        throw DbError(QStringLiteral("Таблица не открыта"));
    // Calling edit during an edit or insert keeps the current buffer.
    if (state() != State::Browse)
        return;
    if (isEmpty()) {
        insert();
        return;
    }
    // The snapshot gives post the columns to compare and the values for the where clause.
    original_ = rows()[currentRowIndex()];
    buffer() = original_;
    setState(State::Edit);
}

QString Table::whereOf(const Row& row, QVariantList& binds) const
{
    QStringList terms;
    // With an id column, only that column goes into the where clause. Otherwise every column does,
    // and nulls become "is null", since "=?" with a null would match nothing. Binds are appended
    // after any already in the list, so an update's set values come first.
    const int id = fieldIndex(QStringLiteral("id"));
    for (int c = 0; c < fieldCount(); ++c) {
        if (id >= 0 && c != id)
            continue;
        const QVariant v = row.value(c);
        if (!v.isValid() || v.isNull()) {
            terms << fieldDef(c).name + QStringLiteral(" is null");
        } else {
            terms << fieldDef(c).name + QStringLiteral("=?");
            binds << v;
        }
    }
    return terms.join(QStringLiteral(" and "));
}

void Table::post()
{
    if (state() == State::Browse || state() == State::Inactive)
        return;
    const Row row = buffer();
    QVariantList binds;
    QString sql;
    if (state() == State::Insert) {
        QStringList cols, marks;
        for (int c = 0; c < fieldCount(); ++c) {
            const QVariant v = row.value(c);
            // A valid null is still sent, as an explicit null.
            if (!v.isValid())
                continue;   // unset columns take the server's default
            cols << fieldDef(c).name;
            marks << QStringLiteral("?");
            binds << v;
        }
        if (cols.isEmpty())
            sql = QStringLiteral("insert into %1 default values").arg(tableName_);
        else
            sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(tableName_, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (int c = 0; c < fieldCount(); ++c) {
            // A column counts as unchanged only when both its value and its nullness match. When
            // nothing changed, no statement runs.
            if (row.value(c) == original_.value(c) && row.value(c).isNull() == original_.value(c).isNull())
                continue;
            sets << fieldDef(c).name + QStringLiteral("=?");
            binds << row.value(c);
        }
        if (sets.isEmpty()) {
            setState(State::Browse);
            return;
        }
        sql = QStringLiteral("update %1 set %2 where ").arg(tableName_, sets.join(QStringLiteral(", ")));
        sql += whereOf(original_, binds);
    }
    // Taken before setState leaves the Insert state.
    const bool inserted = state() == State::Insert;
    runBound(connection(), sql, binds);
    setState(State::Browse);
    buffer().clear();
    // The table is read again so that the written row and its server defaults show. moveToWritten
    // then searches the new rows.
    refresh();
    moveToWritten(row, inserted);
}

// Finds the row just written among the rows read again: by its id where it
// has one, otherwise by the values written; a new row is the last that matches.
void Table::moveToWritten(const Row& written, bool inserted)
{
    QVector<int> key;
    const int id = fieldIndex(QStringLiteral("id"));
    // A new row whose id was left unset is matched on the columns it set.
    if (id >= 0 && written.value(id).isValid() && !written.value(id).isNull()) {
        key.append(id);
    } else {
        for (int c = 0; c < fieldCount(); ++c)
            if (!inserted || written.value(c).isValid())   // unset columns of a new row took defaults
                key.append(c);
    }
    if (key.isEmpty())
        return;
    const QVector<Row>& all = rows();
    int found = -1;
    for (int r = 0; r < all.size(); ++r) {
        bool same = true;
        for (int c : std::as_const(key))
            same = same && matches(all[r].value(c), written.value(c));
        if (same) {
            found = r;
            // An insert keeps scanning to the end of the rows.
            if (!inserted)
                break;
        }
    }
    // When nothing matches, the position stays where refresh left it.
    if (found >= 0)
        moveToRow(found);
}

void Table::cancel()
{
    if (state() == State::Edit || state() == State::Insert) {
        setState(State::Browse);
        buffer().clear();
    }
}

void Table::remove()
{
    // The where clause is built from the row as it was read, not from the buffer.
    if (state() != State::Browse || isEmpty())
        return;
    QVariantList binds;
    const QString sql =
        QStringLiteral("delete from %1 where ").arg(tableName_) + whereOf(rows()[currentRowIndex()], binds);
    runBound(connection(), sql, binds);
    refresh();
}

}   // namespace pf
