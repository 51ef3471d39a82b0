/*
 * DataSetModel presents a DataSet as a table: columns_ holds every GridColumn, shown_ the indices
 * of the visible ones in order, and fieldOf_ each column's field index in the data set. reload
 * rebuilds shown_ and fieldOf_, always between beginResetModel and endResetModel. In editable mode
 * an extra trailing row is offered, and edits are not stored but emitted as cellEdited for the
 * owner to apply. GridDelegate paints selected cells either in the view's plain selection colours
 * or keeping each cell's own colours. RecordGrid keeps the view's current row and the data set's
 * one-based record number in step in both directions, with syncing_ breaking the loop between the
 * two. DbGrid combines all three and recovers editing when committing a value resets the model.
 */
#include "db_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace pf {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) { }

void DataSetModel::setDataSet(DataSet* dataSet)
{
    // The same data set causes no reset, so the view keeps its selection and scroll position.
    if (dataSet_ == dataSet)
        return;
    beginResetModel();
    // Dropped so the previous data set's row changes no longer reset this model.
    if (rowsConnection_)
        disconnect(rowsConnection_);
    dataSet_ = dataSet;
    if (dataSet_)
        rowsConnection_ = connect(dataSet_, &DataSet::rowsChanged, this, [this] {
            beginResetModel();
            reload();
            endResetModel();
        });
    // Runs inside the reset so the views query counts and cells again only after fieldOf_ matches
    // the new data set.
    reload();
    endResetModel();
}

void DataSetModel::setColumns(const QVector<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    reload();
    endResetModel();
}

void DataSetModel::reload()
{
    fieldOf_.clear();
    shown_.clear();
    for (int i = 0; i < columns_.size(); ++i) {
        // Fields are looked up only in an active data set; a missing or inactive one gives -1 for
        // every column, which textOf shows as empty text.
        fieldOf_.append(dataSet_ && dataSet_->active() ? dataSet_->fieldIndex(columns_[i].field) : -1);
        if (columns_[i].visible)
            shown_.append(i);
    }
}

int DataSetModel::columnOf(const QString& field) const
{
    // Returns a position among the shown columns, not in columns_; a hidden or unknown field gives
    // -1. Names compare case-insensitively.
    for (int c = 0; c < shown_.size(); ++c)
        if (columns_[shown_[c]].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool DataSetModel::setColumnVisible(const QString& field, bool visible)
{
    QVector<int> changed;
    bool found = false;
    // Every column whose field matches is considered, duplicates included.
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        if (columns_[i].visible != visible)
            changed.append(i);
    }
    // With nothing to change, the result tells only whether the field exists: false if unknown,
    // true if already in the requested state.
    if (changed.isEmpty())
        return found;
    // A reset rather than inserted or removed columns: the view, its header and
    // its accessible table rebuild every column, and the grid then lays out
    // the columns and selects the current row again.
    beginResetModel();
    for (int i : std::as_const(changed))
        columns_[i].visible = visible;
    reload();
    endResetModel();
    return true;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !dataSet_ || !dataSet_->active())
        return 0;
    // Example: ten records in editable mode give eleven rows, the last being the new row.
    return dataSet_->recordCount() + (editable_ ? 1 : 0);
}

void DataSetModel::setEditable(bool editable)
{
    // A reset, because the row count changes by one.
    beginResetModel();
    editable_ = editable;
    endResetModel();
}

bool DataSetModel::isNewRow(int row) const
{
    // Without a data set no row counts as new.
    return editable_ && dataSet_ && row >= dataSet_->recordCount();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!editable_ || role != Qt::EditRole || !index.isValid() || index.column() >= shown_.size())
        return false;
    // Compared with the displayed, masked text: confirming an editor without changing the text
    // emits nothing.
    if (value.toString() == textOf(index.row(), index.column()))
        return false;   // nothing typed
    // The model keeps nothing itself; it reports the row, the field name and the text, and returns
    // true so the view treats the edit as taken.
    emit cellEdited(index.row(), column(index.column()).field, value.toString());
    return true;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_.size();
}

QString DataSetModel::textOf(int row, int column) const
{
    // Empty for a column index outside the shown ones, a field the data set lacks, or the new row.
    if (!dataSet_ || column < 0 || column >= shown_.size() || fieldOf_.value(shown_[column], -1) < 0 || isNewRow(row))
        return QString();
    // The raw value is formatted through the column's mask before it is shown or edited.
    return maskedText(dataSet_->value(row, fieldOf_[shown_[column]]), this->column(column).mask);
}

CellStyle DataSetModel::styleOf(int row, int column) const
{
    // Starts from the base font and the column's bold flag and colours; the hook may then change
    // any of them.
    CellStyle style;
    style.font = baseFont_;
    const GridColumn& col = this->column(column);
    style.font.setBold(col.bold);
    style.foreground = col.color;
    style.background = col.background;
    if (hook_ && dataSet_ && !isNewRow(row)) {
        // Painting cannot show an error box: a failing hook leaves the default style.
        try {
            // The hook receives the column, the row and the style to modify in place.
            hook_(col, GridRow(dataSet_, row), style);
        } catch (const std::exception&) {
        }
    }
    return style;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !dataSet_ || !dataSet_->active())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
    // Tooltips and accessible text repeat the displayed text.
    case Qt::ToolTipRole: return textOf(index.row(), index.column());
    case Qt::TextAlignmentRole: return QVariant::fromValue(column(index.column()).alignment);
    case Qt::FontRole: return styleOf(index.row(), index.column()).font;
    case Qt::ForegroundRole: {
        // Font, foreground and background are separate roles, so styleOf, and the hook with it,
        // runs once for each of them.
        const QColor c = styleOf(index.row(), index.column()).foreground;
        // An invalid colour returns an empty variant, so the view falls back to its palette.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor c = styleOf(index.row(), index.column()).background;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return isNewRow(section) ? QVariant(QStringLiteral("*")) : QVariant(section + 1);
        return {};
    }
    if (section < 0 || section >= shown_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return column(section).title;
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::ForegroundRole: {
        const QColor c = column(section).titleColor;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        QFont f = baseFont_;
        f.setBold(true);
        return f;
    }
    default: return {};
    }
}

namespace {

// The colour a part of the way from one colour to another.
QColor blend(const QColor& from, const QColor& to, double part)
{
    // Moves each channel linearly: part 0 gives from, part 1 gives to. Example: a channel of 1.0
    // going toward 0.0 with part 0.35 gives 0.65.
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * part,
                            from.greenF() + (to.greenF() - from.greenF()) * part,
                            from.blueF() + (to.blueF() - from.blueF()) * part);
}

// How much of the highlight colour the selected row's tint takes.
constexpr double kSelectionTint = 0.35;

}   // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Unselected cells paint with the standard delegate.
    if (!(option.state & QStyle::State_Selected)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (!keepStyles_) {
        // Styles dropped: the cell is drawn with the view's font and text colour and no own
        // background, so every selected cell looks alike.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.font = option.font;
        opt.backgroundBrush = QBrush();
        opt.palette.setBrush(QPalette::Text, option.palette.brush(QPalette::Text));
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QVariant background = index.data(Qt::BackgroundRole);
    const bool ownBackground = background.canConvert<QBrush>() && background.value<QBrush>().style() != Qt::NoBrush;
    QStyleOptionViewItem opt(option);
    // All three groups are set so the selection looks the same in an inactive or disabled window.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor highlight = option.palette.color(group, QPalette::Highlight);
        // A cell with its own background keeps it; others get a tint 35% of the way from the base
        // colour to the highlight.
        const QColor fill = ownBackground
            ? background.value<QBrush>().color()
            : blend(option.palette.color(group, QPalette::Base), highlight, kSelectionTint);
        opt.palette.setColor(group, QPalette::Highlight, fill);
        // Selected text keeps the cell's foreground, or the normal text colour, instead of the
        // highlighted-text colour.
        opt.palette.setColor(group, QPalette::HighlightedText,
                             foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                             : option.palette.color(group, QPalette::Text));
    }
    QStyledItemDelegate::paint(painter, opt, index);
    if (ownBackground) {
        // The cell keeps its colour; the row's selection runs along its edges.
        const QColor edge = option.palette.color(QPalette::Highlight);
        // Two-pixel bands at the top and bottom in the highlight colour mark the selection on a
        // cell that kept its own fill.
        painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), 2), edge);
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom() - 1, option.rect.width(), 2), edge);
    }
}

void setUpReadOnlyGrid(QTableView& view)
{
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setAlternatingRowColors(false);
    view.verticalHeader()->setVisible(false);
    // Rows are six pixels taller than a line of the view's font.
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    QHeaderView* titles = view.horizontalHeader();
    titles->setHighlightSections(false);
    titles->setMinimumSectionSize(8);   // narrow day columns keep their width
    titles->setDefaultAlignment(Qt::AlignCenter);
    QFont titleFont = titles->font();
    titleFont.setBold(true);
    titles->setFont(titleFont);
}

void RecordGrid::showRecords(DataSetModel* records, QAbstractProxyModel* proxy)
{
    records_ = records;
    proxy_ = proxy;
    // With a proxy, the view shows the proxy, and every row number goes through mapToSource or
    // mapFromSource.
    QAbstractItemModel* rows = proxy ? static_cast<QAbstractItemModel*>(proxy) : records;
    setModel(rows);
    // Moving the view's current row moves the data set's record; rows count from 0, record numbers
    // from 1. syncing_ keeps followCursor, run by the data set's scrolled signal, from moving the
    // view back.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (syncing_ || !current.isValid())
            return;
        DataSet* ds = records_->dataSet();
        const int record = recordOfRow(current.row());
        // The new row maps to -1 and leaves the record alone, and an unchanged record number is
        // not set again.
        if (record >= 0 && ds && ds->active() && ds->recNo() != record + 1) {
            syncing_ = true;
            ds->setRecNo(record + 1);
            syncing_ = false;
        }
    });
    // A reset clears the current index, so its column is kept beforehand for followCursor to
    // reuse.
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { keptColumn_ = currentIndex().isValid() ? currentIndex().column() : 0; });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        applyLayout();
        followCursor();
    });
}

int RecordGrid::recordOfRow(int row) const
{
    QModelIndex at = model() ? model()->index(row, 0) : QModelIndex();
    if (proxy_)
        at = proxy_->mapToSource(at);
    // -1 for a row outside the model or the new row.
    return at.isValid() && !records_->isNewRow(at.row()) ? at.row() : -1;
}

int RecordGrid::rowOfRecord(int record) const
{
    QModelIndex at = records_ ? records_->index(record, 0) : QModelIndex();
    if (proxy_)
        at = proxy_->mapFromSource(at);
    return at.isValid() ? at.row() : -1;
}

void RecordGrid::setDataSource(DataSource* source)
{
    source_ = source;
    bind();
}

void RecordGrid::bind()
{
    // The previous data set's scrolled signal must no longer move this grid.
    if (scrollConnection_)
        disconnect(scrollConnection_);
    DataSet* ds = source_ ? source_->dataSet() : nullptr;
    records_->setDataSet(ds);
    if (ds)
        scrollConnection_ = connect(ds, &DataSet::scrolled, this, &RecordGrid::followCursor);
    applyLayout();
    followCursor();
}

void RecordGrid::applyLayout()
{
    // Only positive widths are applied; the index counts shown columns.
    for (int i = 0; i < records_->columnCount(); ++i)
        if (records_->column(i).width > 0)
            setColumnWidth(i, records_->column(i).width);
}

void RecordGrid::followCursor()
{
    if (syncing_)
        return;
    const DataSet* ds = records_->dataSet();
    // No data set, an inactive one or a record number below 1 clears the selection.
    const int row = ds && ds->active() && ds->recNo() > 0 ? rowOfRecord(ds->recNo() - 1) : -1;
    syncing_ = true;
    if (row >= 0) {
        const int column = currentIndex().isValid() ? currentIndex().column() : keptColumn_;
        // The column is clamped into range: a kept column 5 with three shown columns becomes
        // column 2.
        const QModelIndex index = model()->index(row, qBound(0, column, model()->columnCount() - 1));
        // syncing_ is still set, so the currentRowChanged handler does not write the record number
        // back.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
    }
    syncing_ = false;
}

DbGrid::DbGrid(QWidget* parent) : RecordGrid(parent), model_(new DataSetModel(this)), delegate_(new GridDelegate(this))
{
    // The base font serves for cells and, bold, for the column titles.
    model_->setBaseFont(font());
    showRecords(model_);
    setItemDelegate(delegate_);
    setUpReadOnlyGrid(*this);
    connect(model_, &DataSetModel::cellEdited, this, &DbGrid::cellEdited);
    // A reset during commitData is noted so closeEditor knows the editor was dropped.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (committing_)
            resetWhileCommitting_ = true;
    });
}

void DbGrid::setEditable(bool editable)
{
    model_->setEditable(editable);
    // Editing starts by double click, the platform's edit key or simply typing into a cell.
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    // The row header with its numbers and the "*" row appears only when editable.
    verticalHeader()->setVisible(editable);
}

void DbGrid::setKeepStylesWhenSelected(bool keep)
{
    delegate_->setKeepStylesWhenSelected(keep);
    // The delegate emits nothing when its setting changes, so the viewport is repainted here.
    viewport()->update();
}

void DbGrid::commitEditor()
{
    // Does nothing unless an editor is open.
    if (state() != QAbstractItemView::EditingState)
        return;
    // The cell editor is a child of the viewport.
    const auto editors = viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The first visible direct child of the viewport is taken as the open editor.
    for (QWidget* editor : editors)
        if (editor->isVisible()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
}

void DbGrid::setColumns(const QVector<GridColumn>& columns)
{
    model_->setColumns(columns);   // the model's reset lays the columns out again
}

bool DbGrid::setColumnVisible(const QString& field, bool visible)
{
    return model_->setColumnVisible(field, visible);   // the model's reset applies the columns again
}

void DbGrid::commitData(QWidget* editor)
{
    // cellEdited is delivered during the base commitData, so a reset it causes sets
    // resetWhileCommitting_ before this flag is cleared.
    committing_ = true;
    resetWhileCommitting_ = false;
    QTableView::commitData(editor);
    committing_ = false;
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Without a reset, closing goes the usual way.
    if (!resetWhileCommitting_) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The typed text was stored and the rows re-read, which dropped the
    // editor; go on from the row the cursor followed, as Tab would.
    resetWhileCommitting_ = false;
    // The editor was dropped by the reset, so focus returns to the grid itself.
    setFocus();
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return;
    QModelIndex next;
    // EditNextItem moves to the next column, or from the last column to column 0 of the next row;
    // EditPreviousItem moves the other way. Past the first or last row, or with any other hint,
    // editing stops.
    if (hint == QAbstractItemDelegate::EditNextItem)
        next = at.column() + 1 < model_->columnCount() ? at.sibling(at.row(), at.column() + 1)
                                                       : model_->index(at.row() + 1, 0);
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        next = at.column() > 0 ? at.sibling(at.row(), at.column() - 1)
                               : model_->index(at.row() - 1, model_->columnCount() - 1);
    if (next.isValid()) {
        setCurrentIndex(next);
        edit(next);
    }
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Reported only for the left button, after the base handler, which may already have opened an
    // editor.
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}

}   // namespace pf
