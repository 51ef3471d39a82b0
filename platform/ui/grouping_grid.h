#pragma once

#include "../db/group_breaks.h"
#include "db_grid.h"

#include <QStringList>

namespace pf {

// Rows of a data set in groups, as a view over the data set's model: each
// group a group row with its key, then its lines, then a footer row with a
// static text and the group's sums. Lines are the records, shown by the
// source DataSetModel and mapped to it both ways; group and footer rows are
// the proxy's own, no records, and cannot be selected.
class GroupingModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    enum class RowKind { Group, Line, Footer };

    explicit GroupingModel(QObject* parent = nullptr);

    void setDataSet(DataSet* dataSet) { lines_->setDataSet(dataSet); }
    DataSet* dataSet() const { return lines_->dataSet(); }
    DataSetModel* lineModel() const { return lines_; }   // the source model
    void setColumns(const QVector<GridColumn>& columns) { lines_->setColumns(columns); }
    const QVector<GridColumn>& columns() const { return lines_->columns(); }   // hidden ones included
    const GridColumn& column(int modelColumn) const { return lines_->column(modelColumn); }
    int columnOf(const QString& field) const { return lines_->columnOf(field); }
    void setBaseFont(const QFont& font);

    // Consecutive records with equal values of the field form a group; the
    // field need not be a shown column. Empty: no group rows, one group. The
    // group row shows captionField of the group's first record (the field
    // itself when empty), so groups that share a caption stay apart by key.
    void setGroupField(const QString& field, const QString& captionField = {});
    const QString& groupField() const { return groupField_; }
    // A footer row under every group: the text under the column of textField
    // (the first column when it is not shown), the sums of sumFields under
    // theirs, through the column's mask or with 2 decimals.
    void setFooter(const QString& textField, const QString& text, const QStringList& sumFields);

    // The groups as they are shown: their records (first and last), keys and
    // sums in the order of the footer's fields.
    const QVector<RowGroup>& groups() const { return groups_; }
    int groupCount() const { return int(groups_.size()); }
    const RowGroup& group(int group) const { return groups_[group]; }
    // The text of a group's row.
    QString groupCaption(int group) const;
    // The sum of a footer field over a group; 0 for a field not summed.
    double footerSum(int group, const QString& field) const;
    RowKind rowKind(int row) const { return rows_[row].kind; }
    int groupOf(int row) const { return rows_[row].group; }
    int recordOf(int row) const;         // record index (from 0) of a line; -1 for other rows
    int rowOfRecord(int record) const;   // -1 when there is no such record
    // The line nearest a row, looking first in the direction (+1 down, -1 up); -1 when there are no lines.
    int nearestLine(int row, int direction) const;

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Entry {
        RowKind kind;
        int group;
        int record;   // -1 for group and footer rows
    };
    void regroup();
    QVariant groupData(int group, int column, int role) const;
    QVariant footerData(int group, int column, int role) const;
    QString maskOf(const QString& field) const;
    bool hasFooter() const { return !footerText_.isEmpty() || !sumFields_.isEmpty(); }

    DataSetModel* lines_;
    QString groupField_;
    QString captionField_;
    QString footerTextField_;
    QString footerText_;
    QStringList sumFields_;
    QVector<RowGroup> groups_;
    QVector<Entry> rows_;
    QVector<int> rowOfRecord_;
    QFont baseFont_;
};

// A read-only grid of grouped rows over a data source (often a MemTable whose
// rows are ordered by the group field): bold centred titles, whole-row
// selection of lines that follows the data set's cursor both ways, bold group
// and footer rows that the keyboard and the mouse step over.
class GroupingGrid : public RecordGrid {
    Q_OBJECT
public:
    using RowKind = GroupingModel::RowKind;

    explicit GroupingGrid(QWidget* parent = nullptr);

    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return model_->columns(); }   // hidden ones included
    void setGroupField(const QString& field, const QString& captionField = {})
    {
        model_->setGroupField(field, captionField);
    }
    void setFooter(const QString& textField, const QString& text, const QStringList& sumFields)
    {
        model_->setFooter(textField, text, sumFields);
    }

    int columnOf(const QString& field) const { return model_->columnOf(field); }
    int groupCount() const { return model_->groupCount(); }
    double footerSum(int group, const QString& field) const { return model_->footerSum(group, field); }
    RowKind rowKind(int row) const { return model_->rowKind(row); }
    GroupingModel* gridModel() const { return model_; }

signals:
    void rowDoubleClicked();   // on a line

protected:
    void applyLayout() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool onLine(const QPoint& pos) const;

    GroupingModel* model_;
};

}   // namespace pf
