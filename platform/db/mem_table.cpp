/*
 * Fills a memory table by reading its source cell by cell, through the source's fieldDef,
 * recordCount and value.
 */
#include "mem_table.h"

#include "db_error.h"

namespace pf {

MemTable::MemTable(QObject* parent) : DataSet(parent) { }

void MemTable::readRows(QVector<FieldDef>& fields, QVector<Row>& rows)
{
    if (!source_)
        throw DbError(QStringLiteral("Не задан источник данных таблицы в памяти"));
    // A closed source is opened here and stays open afterwards.
    if (!source_->active())
        source_->open();
    const int columns = source_->fieldCount();
    fields.reserve(columns);
    for (int c = 0; c < columns; ++c)
        fields.append(source_->fieldDef(c));
    const int count = source_->recordCount();
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        // Each copied row gets one cell per source column.
        Row row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = source_->value(r, c);
        rows.append(std::move(row));
    }
}

}   // namespace pf
