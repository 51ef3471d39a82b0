#pragma once

#include "data_set.h"

namespace pf {

// A table data set: all rows of one table, with insert, edit, post and delete.
// Rows are found for update and delete by their "id" column where the table
// has one, otherwise by all the values read. Rows are read ordered the same
// way, by id or else by every column in turn, so that a refresh finds its
// record number on the same row however the server stores them.
class Table : public DataSet {
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr) : DataSet(parent) { }

    void setTableName(const QString& name) { tableName_ = name; }
    const QString& tableName() const { return tableName_; }
    // Fields, separated by ";", that order the rows before the key.
    void setIndexFieldNames(const QString& names)
    {
        indexFields_ = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        orderedFor_.clear();
    }

    void insert();   // starts a new row
    void append() { insert(); }
    void edit();   // an empty table starts a new row instead
    void post();   // writes the edited or new row and moves to it; throws DbError
    void cancel();
    void remove();   // deletes the current row

protected:
    void readRows(QVector<FieldDef>& fields, QVector<Row>& rows) override;

private:
    QString whereOf(const Row& row, QVariantList& binds) const;
    void moveToWritten(const Row& written, bool inserted);

    QString tableName_;
    QString orderBy_;      // column numbers to sort by, learnt from the table's columns
    QString orderedFor_;   // the table orderBy_ was learnt for
    QStringList indexFields_;
    Row original_;
};

}   // namespace pf
