/*
 * Lays a data set's records out as one flat list of proxy rows (per group a group row, its lines,
 * then a footer) over a DataSetModel that shows the records, plus a grid that steers around the
 * non-record rows. regroup rebuilds the groups and their sums, the row list and the record-to-row
 * map. It runs inside a begin/end reset on every source change and every settings change, so views
 * only ever see whole resets. Line rows map to source indexes and take their data from there;
 * group and footer rows get their text, font and colours here. GroupingGrid spans captions across
 * the row and sends moves, clicks and drags that reach non-line rows on to the nearest line.
 */
#include "grouping_grid.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace pf {

GroupingModel::GroupingModel(QObject* parent) : QAbstractProxyModel(parent), lines_(new DataSetModel(this))
{
    setSourceModel(lines_);
    // The lines' model resets whenever the data set re-reads its rows or the
    // columns change; the groups are found again then.
    connect(lines_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // regroup runs after the source has reset and before endResetModel, so views ask for rows only
    // once the row list matches the new records.
    connect(lines_, &QAbstractItemModel::modelReset, this, [this] {
        regroup();
        endResetModel();
    });
    // Any other change of the lines may move a break or change a sum.
    const auto again = [this] {
        beginResetModel();
        regroup();
        endResetModel();
    };
    connect(lines_, &QAbstractItemModel::dataChanged, this, again);
    connect(lines_, &QAbstractItemModel::layoutChanged, this, again);
    connect(lines_, &QAbstractItemModel::rowsInserted, this, again);
    connect(lines_, &QAbstractItemModel::rowsRemoved, this, again);
    connect(lines_, &QAbstractItemModel::rowsMoved, this, again);
    // Header changes pass straight through, since headerData forwards horizontal sections to the
    // lines' model.
    connect(lines_, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void GroupingModel::setBaseFont(const QFont& font)
{
    baseFont_ = font;
    lines_->setBaseFont(font);
}

void GroupingModel::setGroupField(const QString& field, const QString& captionField)
{
    beginResetModel();
    groupField_ = field;
    captionField_ = captionField;
    regroup();
    endResetModel();
}

void GroupingModel::setFooter(const QString& textField, const QString& text, const QStringList& sumFields)
{
    beginResetModel();
    footerTextField_ = textField;
    footerText_ = text;
    sumFields_ = sumFields;
    regroup();
    endResetModel();
}

void GroupingModel::regroup()
{
    groups_.clear();
    rows_.clear();
    rowOfRecord_.clear();
    const DataSet* ds = dataSet();
    // A missing or inactive data set leaves the model with no rows at all.
    if (!ds || !ds->active())
        return;
    const int records = ds->recordCount();
    // With no group field, or one the data set lacks (a negative index), every record gets the
    // same invalid key.
    const int keyColumn = groupField_.isEmpty() ? -1 : ds->fieldIndex(groupField_);
    QVector<int> sumColumns;
    // A sum field the data set lacks keeps its negative index and gives invalid values, so the
    // positions of the sums still match sumFields_.
    for (const QString& f : std::as_const(sumFields_))
        sumColumns.append(ds->fieldIndex(f));
    groups_ = groupRows(
        records, [&](int r) { return keyColumn < 0 ? QVariant() : ds->value(r, keyColumn); }, int(sumColumns.size()),
        [&](int r, int k) { return sumColumns[k] < 0 ? QVariant() : ds->value(r, sumColumns[k]); });
    rowOfRecord_.resize(records);
    for (int g = 0; g < groups_.size(); ++g) {
        if (!groupField_.isEmpty())
            rows_.append({RowKind::Group, g, -1});
        for (int r = groups_[g].first; r <= groups_[g].last; ++r) {
            rowOfRecord_[r] = int(rows_.size());
            rows_.append({RowKind::Line, g, r});
        }
        // Footer rows exist only when there is footer text or at least one sum field.
        if (hasFooter())
            rows_.append({RowKind::Footer, g, -1});
    }
}

double GroupingModel::footerSum(int group, const QString& field) const
{
    if (group < 0 || group >= groups_.size())
        return 0;
    // Field names match case-insensitively; the order of sumFields_ is the order of the group's
    // sums.
    for (int k = 0; k < sumFields_.size(); ++k)
        if (sumFields_[k].compare(field, Qt::CaseInsensitive) == 0)
            return groups_[group].sums[k];
    return 0;
}

int GroupingModel::recordOf(int row) const
{
    return row < 0 || row >= rows_.size() ? -1 : rows_[row].record;
}

int GroupingModel::rowOfRecord(int record) const
{
    return record < 0 || record >= rowOfRecord_.size() ? -1 : rowOfRecord_[record];
}

int GroupingModel::nearestLine(int row, int direction) const
{
    // The given direction is searched first, then the opposite one from the same row. Example: in
    // rows Group, Line, Line, Footer, searching down from row 3 finds nothing, and searching up
    // then returns row 2.
    for (const int step : {direction, -direction})
        for (int r = row; r >= 0 && r < rows_.size(); r += step)
            if (rows_[r].kind == RowKind::Line)
                return r;
    return -1;
}

QModelIndex GroupingModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    const int record = recordOf(proxyIndex.row());
    // Group and footer rows have no source index.
    return record < 0 ? QModelIndex() : lines_->index(record, proxyIndex.column());
}

QModelIndex GroupingModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != lines_)
        return {};
    const int row = rowOfRecord(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex& parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex GroupingModel::parent(const QModelIndex&) const
{
    return {};
}

QModelIndex GroupingModel::sibling(int row, int column, const QModelIndex&) const
{
    // The table is flat, so the index passed in is ignored.
    return index(row, column);
}

bool GroupingModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

int GroupingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int GroupingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lines_->columnCount();
}

QString GroupingModel::maskOf(const QString& field) const
{
    for (const GridColumn& c : columns())
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.mask;
    return QString();
}

QVariant GroupingModel::data(const QModelIndex& index, int role) const
{
    // Guards against indexes left over after a regroup shrank the rows or columns.
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columnCount())
        return {};
    const Entry& e = rows_[index.row()];
    switch (e.kind) {
    // The base class maps a line to its source index and asks the lines' model, so lines show just
    // as in a plain grid.
    case RowKind::Line: return QAbstractProxyModel::data(index, role);
    case RowKind::Group: return groupData(e.group, index.column(), role);
    case RowKind::Footer: return footerData(e.group, index.column(), role);
    }
    return {};
}

QString GroupingModel::groupCaption(int group) const
{
    if (group < 0 || group >= groups_.size())
        return QString();
    // With no caption field the key itself is shown, through the mask of the group field's column;
    // maskOf gives an empty mask when no column has that field.
    if (captionField_.isEmpty())
        return maskedText(groups_[group].key, maskOf(groupField_));
    const DataSet* ds = dataSet();
    const int caption = ds ? ds->fieldIndex(captionField_) : -1;
    // The caption is read from the group's first record, so two adjacent groups with equal
    // captions but different keys still get separate rows.
    return maskedText(caption < 0 ? QVariant() : ds->value(groups_[group].first, caption), maskOf(captionField_));
}

QVariant GroupingModel::groupData(int group, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // The group's caption spans the row from its first column.
        return column == 0 ? groupCaption(group) : QString();
    case Qt::AccessibleDescriptionRole: return QStringLiteral("Группа");
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::FontRole: {
        QFont f = baseFont_;
        f.setBold(true);
        return f;
    }
    default: return {};
    }
}

QVariant GroupingModel::footerData(int group, int column, int role) const
{
    const GridColumn& col = this->column(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: {
        // A summed column shows its group's sum through its mask, or through "#0.00" when it has
        // none.
        for (int k = 0; k < sumFields_.size(); ++k)
            if (sumFields_[k].compare(col.field, Qt::CaseInsensitive) == 0)
                return maskedText(groups_[group].sums[k], col.mask.isEmpty() ? QStringLiteral("#0.00") : col.mask);
        const int textColumn = columnOf(footerTextField_);
        // The text goes under the text field's column, or under column 0 when that field is hidden
        // or absent (columnOf gives -1); every other column stays empty.
        return column == (textColumn < 0 ? 0 : textColumn) ? footerText_ : QString();
    }
    case Qt::AccessibleDescriptionRole: return QStringLiteral("Итог группы");
    case Qt::TextAlignmentRole: return QVariant::fromValue(col.alignment);
    case Qt::FontRole: {
        QFont f = baseFont_;
        f.setBold(true);
        return f;
    }
    case Qt::ForegroundRole: return col.color.isValid() ? QVariant(col.color) : QVariant();
    case Qt::BackgroundRole: return col.background.isValid() ? QVariant(col.background) : QVariant();
    default: return {};
    }
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return orientation == Qt::Horizontal ? lines_->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return Qt::NoItemFlags;
    // Group and footer rows are enabled but not selectable, so a selection can never rest on them.
    return rows_[index.row()].kind == RowKind::Line ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

GroupingGrid::GroupingGrid(QWidget* parent) : RecordGrid(parent), model_(new GroupingModel(this))
{
    // The base font is set before the records are shown, so group and footer rows use the grid's
    // own font in bold.
    model_->setBaseFont(font());
    showRecords(model_->lineModel(), model_);
    setItemDelegate(new GridDelegate(this));
    setUpReadOnlyGrid(*this);
}

void GroupingGrid::setColumns(const QVector<GridColumn>& columns)
{
    model_->setColumns(columns);   // the model's reset lays the columns out again
}

void GroupingGrid::applyLayout()
{
    // Spans are tied to row numbers, so they are cleared and set again after each layout.
    // Otherwise a span left from an earlier row list could cover a line.
    RecordGrid::applyLayout();
    // A group's caption spans its row.
    const int columns = model_->columnCount();
    clearSpans();
    // With a single column a span would have nothing to join.
    if (columns > 1)
        for (int r = 0; r < model_->rowCount(); ++r)
            if (model_->rowKind(r) == RowKind::Group)
                setSpan(r, 0, 1, columns);
}

QModelIndex GroupingGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex to = QTableView::moveCursor(cursorAction, modifiers);
    if (!to.isValid() || model_->rowKind(to.row()) == RowKind::Line)
        return to;
    // Group and footer rows are no records: go on to a line the way the cursor went.
    const bool up =
        cursorAction == MoveUp || cursorAction == MovePageUp || cursorAction == MoveEnd || cursorAction == MovePrevious;
    const int line = model_->nearestLine(to.row(), up ? -1 : 1);
    // When no line exists in either direction, the current cell stays.
    if (line < 0)
        return currentIndex();
    // The current column is kept when the cursor jumps to the line.
    return model_->index(line, currentIndex().isValid() ? currentIndex().column() : 0);
}

bool GroupingGrid::onLine(const QPoint& pos) const
{
    const QModelIndex at = indexAt(pos);
    // A point outside every cell counts as on a line, so clicks on empty space get the view's
    // normal handling.
    return !at.isValid() || model_->rowKind(at.row()) == RowKind::Line;
}

void GroupingGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (onLine(event->position().toPoint())) {
        QTableView::mousePressEvent(event);
        return;
    }
    // A click on a group row goes to the group's first line, on a footer to its last.
    const int line = model_->nearestLine(at.row(), model_->rowKind(at.row()) == RowKind::Group ? 1 : -1);
    if (line >= 0) {
        setFocus(Qt::MouseFocusReason);
        setCurrentIndex(model_->index(line, currentIndex().isValid() ? currentIndex().column() : 0));
    }
    // The press is consumed, so the view never selects the group or footer row.
    event->accept();
}

void GroupingGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging the selection stops short of group and footer rows.
    if (event->buttons() != Qt::NoButton && !onLine(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void GroupingGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!onLine(event->position().toPoint())) {
        // A double click on a group or footer row acts as a single click there: it moves to the
        // nearest line and does not emit rowDoubleClicked.
        mousePressEvent(event);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}

}   // namespace pf
