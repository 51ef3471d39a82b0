#pragma once

#include "../db/data_set.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <optional>

namespace pf {

// Connects a data set to the grids that show it.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(DataSet* dataSet = nullptr, QObject* parent = nullptr) : QObject(parent), dataSet_(dataSet) { }
    DataSet* dataSet() const { return dataSet_; }
    void setDataSet(DataSet* dataSet) { dataSet_ = dataSet; }

private:
    QPointer<DataSet> dataSet_;
};

// One column of a grid: the field it shows and how.
struct GridColumn {
    QString field;
    QString title;
    int width = 0;   // 0: fit the contents
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
    bool bold = false;
    QColor color;        // invalid: the default text colour
    QString mask;        // numbers shown through it, e.g. "#0.00#"
    QColor background;   // invalid: the grid's own
    QColor titleColor;   // invalid: the default title colour
};

// Font and colours of one cell, decided by a grid's cell-drawing hook.
struct CellStyle {
    QFont font;
    QColor foreground;
    QColor background;
};

// The row a cell belongs to, for reading its other fields.
class GridRow {
public:
    GridRow(DataSet* dataSet, int index) : dataSet_(dataSet), index_(index) { }
    Field fieldByName(const QString& name) const { return dataSet_->fieldAt(index_, name); }
    int index() const { return index_; }

private:
    DataSet* dataSet_;
    int index_;
};

using DrawCellHook = std::function<void(const GridColumn& column, const GridRow& row, CellStyle& style)>;

// Table model over a data set's visible rows and a list of grid columns.
// Only the visible columns are model columns, so that a hidden one reaches
// neither the view nor assistive technology.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return dataSet_; }
    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return columns_; }   // hidden ones included
    const GridColumn& column(int modelColumn) const { return columns_[shown_[modelColumn]]; }
    int columnOf(const QString& field) const;   // model column of the field; -1 when hidden or absent
    // Shows or hides the columns of a field; false when no column has that field.
    bool setColumnVisible(const QString& field, bool visible);
    void setDrawCellHook(DrawCellHook hook) { hook_ = std::move(hook); }
    void setBaseFont(const QFont& font) { baseFont_ = font; }
    // In-place editing: cells take typed text, and a row past the last one
    // starts a new record. Typed text is handed on by cellEdited, not stored.
    void setEditable(bool editable);
    bool editable() const { return editable_; }
    bool isNewRow(int row) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Of a row and a model column.
    CellStyle styleOf(int row, int column) const;
    QString textOf(int row, int column) const;

signals:
    void cellEdited(int row, const QString& field, const QString& text);

private:
    void reload();
    QPointer<DataSet> dataSet_;
    QVector<GridColumn> columns_;
    QVector<int> shown_;     // the visible columns, as indexes into columns_
    QVector<int> fieldOf_;   // per column of columns_, its field in the data set
    QMetaObject::Connection rowsConnection_;
    DrawCellHook hook_;
    QFont baseFont_;
    bool editable_ = false;
};

// What every read-only grid of the client looks like: whole-row single
// selection, no row indicator, bold centred titles, narrow columns allowed.
void setUpReadOnlyGrid(QTableView& view);

// Paints a selected row in a light tint of the highlight colour and keeps each
// cell's own text and background colours there, so coloured marks stay
// readable on the selected row. Without kept styles a selected row is drawn
// in the plain selection colours and the grid's own font.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setKeepStylesWhenSelected(bool keep) { keepStyles_ = keep; }

private:
    bool keepStyles_ = true;
};

// A table view whose rows show the records of a data set, through a
// DataSetModel and, where rows are added around the records, a proxy over
// it: the row of the data set's cursor is the selected one, and a row the
// user makes current moves the cursor to its record. Rows that show no
// record (a proxy's own, a new row) leave the cursor where it is.
class RecordGrid : public QTableView {
    Q_OBJECT
public:
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }

    int recordOfRow(int row) const;      // -1 for a row that shows no record
    int rowOfRecord(int record) const;   // -1 when no row shows it

protected:
    explicit RecordGrid(QWidget* parent = nullptr) : QTableView(parent) { }
    // Shows the records' model, or the proxy over it; once, from the constructor.
    void showRecords(DataSetModel* records, QAbstractProxyModel* proxy = nullptr);
    // Lays out what a re-read or new columns drop: the column widths, and
    // whatever a grid adds to them.
    virtual void applyLayout();
    // Selects the row of the data set's cursor, in the current column.
    void followCursor();

private:
    void bind();

    DataSetModel* records_ = nullptr;
    QAbstractProxyModel* proxy_ = nullptr;
    QPointer<DataSource> source_;
    QMetaObject::Connection scrollConnection_;
    bool syncing_ = false;
    int keptColumn_ = 0;   // the current column across a re-read
};

// A read-only grid over a data source: whole-row selection that follows the
// data set's cursor both ways, bold centred titles, a cell-drawing hook whose
// colours show on the selected row too (see GridDelegate).
class DbGrid : public RecordGrid {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return model_->columns(); }   // hidden ones included
    // Shows or hides the column of a field at run time; false when the grid has none.
    bool setColumnVisible(const QString& field, bool visible);
    int columnOf(const QString& field) const { return model_->columnOf(field); }
    void setDrawCellHook(DrawCellHook hook) { model_->setDrawCellHook(std::move(hook)); }
    DataSetModel* gridModel() const { return model_; }
    // In-place editing with a row indicator and a new row at the end.
    void setEditable(bool editable);
    // Whether the selected row keeps its cells' own colours (the default) or
    // shows the plain selection colours.
    void setKeepStylesWhenSelected(bool keep);
    // Hands on the text of a cell still being typed, as leaving the cell does.
    void commitEditor();

signals:
    void rowDoubleClicked();
    // Text typed into a cell: the row (past the last record for a new one),
    // the column's field and the text. The window decides what is stored.
    void cellEdited(int row, const QString& field, const QString& text);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    DataSetModel* model_;
    GridDelegate* delegate_;
    bool committing_ = false;
    bool resetWhileCommitting_ = false;
};

}   // namespace pf
