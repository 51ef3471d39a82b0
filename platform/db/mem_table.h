#pragma once

#include "data_set.h"

#include <QPointer>

namespace pf {

// A data set over an in-memory copy of another one: opening it copies the
// source's field definitions and the rows its filter lets through (opening
// the source first when it is closed); closing it drops the copy. The copy
// does not follow later changes of the source, nor its closing.
class MemTable : public DataSet {
    Q_OBJECT
public:
    explicit MemTable(QObject* parent = nullptr);

    void setSource(DataSet* source) { source_ = source; }
    DataSet* source() const { return source_; }

protected:
    // Throws DbError when there is no source, or the source fails to open.
    void readRows(QVector<FieldDef>& fields, QVector<Row>& rows) override;

private:
    QPointer<DataSet> source_;
};

}   // namespace pf
