/*
 * Keeps a snapshot of rows that a subclass's readRows fills on open, a list of the row indexes the
 * compiled filter lets through, and a cursor over that list. open reads the rows, builds the
 * case-insensitive name index and compiles the filter, then calls applyFilter, which rebuilds the
 * visible list and puts the cursor on its first entry. The navigation methods move current_ within
 * visible_ and keep eof_ and bof_ in step with it. locate compares values through matches, which
 * sorts both sides by kind first. In Edit or Insert state, currentValue and setBufferValue work on
 * the buffer instead of the stored rows.
 */
#include "data_set.h"

#include "db_error.h"

#include <utility>

namespace pf {

DataSet::DataSet(QObject* parent) : QObject(parent) { }

DataSet::~DataSet() = default;

void DataSet::open()
{
    if (active())
        close();
    QVector<FieldDef> fields;
    QVector<Row> rows;
    // Rows are read into locals, and close has already run, so a DbError from readRows leaves the
    // data set Inactive with its previous field list.
    readRows(fields, rows);
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    fieldIndex_.clear();
    for (int i = 0; i < fields_.size(); ++i) {
        const QString key = fields_[i].name.toLower();
        // With names that differ only in case, the first column wins: fields "ID" at 0 and "id" at
        // 2 both look up as column 0.
        if (!fieldIndex_.contains(key))
            fieldIndex_.insert(key, i);
    }
    state_ = State::Browse;
    // A blank filter text compiles to an empty Filter, which applyFilter treats as letting every
    // row through.
    if (filtered_ && !filterText_.trimmed().isEmpty())
        compiled_ = Filter::parse(filterText_, [this](const QString& n) { return fieldIndex(n); });
    else
        compiled_ = Filter();
    applyFilter();
    emit opened();
}

void DataSet::close()
{
    if (!active())
        return;
    state_ = State::Inactive;
    rows_.clear();
    visible_.clear();
    buffer_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    emit closed();
    emit rowsChanged();
}

void DataSet::refresh()
{
    // recNo is 0 when no record is current, so an empty data set reopens at its first record.
    // Example: at record 7 with 5 rows after the reopen, the cursor lands on record 5.
    const int keep = recNo();
    open();
    if (keep > 0 && !isEmpty())
        setRecNo(qMin(keep, recordCount()));
}

void DataSet::applyFilter()
{
    // visible_ holds indexes into rows_ in stored order; the cursor goes back to the first visible
    // row whatever it was on before, and bof_ is set even when the list is empty.
    visible_.clear();
    visible_.reserve(rows_.size());
    for (int r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        if (compiled_.empty() || compiled_.matches([&row](int c) { return row.value(c); }))
            visible_.append(r);
    }
    current_ = visible_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.isEmpty();
    emit rowsChanged();
    emit scrolled();
}

void DataSet::setCurrent(int index)
{
    // scrolled is emitted only on a real move, so calling first() on the first record signals
    // nothing.
    if (index == current_)
        return;
    current_ = index;
    emit scrolled();
}

void DataSet::first()
{
    bof_ = true;
    eof_ = visible_.isEmpty();
    setCurrent(visible_.isEmpty() ? -1 : 0);
}

void DataSet::last()
{
    eof_ = true;
    bof_ = visible_.isEmpty();
    setCurrent(visible_.isEmpty() ? -1 : int(visible_.size()) - 1);
}

void DataSet::next()
{
    bof_ = false;
    // Past the last record the cursor stays on it and only eof_ turns true; on an empty list
    // current_ stays -1.
    if (current_ < 0 || current_ + 1 >= visible_.size()) {
        eof_ = true;
        return;
    }
    eof_ = false;
    setCurrent(current_ + 1);
}

void DataSet::prior()
{
    eof_ = false;
    // Before the first record the cursor stays on it and only bof_ turns true.
    if (current_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = false;
    setCurrent(current_ - 1);
}

void DataSet::setRecNo(int recNo)
{
    if (visible_.isEmpty())
        return;
    // Out-of-range numbers are clamped: with 4 visible rows, 0 goes to record 1 and 9 to record 4.
    const int index = qBound(1, recNo, int(visible_.size())) - 1;
    bof_ = index == 0;
    eof_ = false;
    setCurrent(index);
}

void DataSet::moveToRow(int rowIndex)
{
    // A row the filter hides is not in visible_, and the cursor then stays where it was.
    const int index = visible_.indexOf(rowIndex);
    if (index >= 0) {
        bof_ = index == 0;
        eof_ = false;
        setCurrent(index);
    }
}

bool DataSet::locate(const QString& field, const QVariant& value, bool caseInsensitive, bool partialKey)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("Поле '%1' не найдено").arg(field));
    // Visible rows are scanned in order, so the first match wins and hidden rows are never found;
    // when nothing matches, the cursor does not move.
    for (int i = 0; i < visible_.size(); ++i) {
        if (matches(rows_[visible_[i]].value(column), value, caseInsensitive, partialKey)) {
            bof_ = i == 0;
            eof_ = false;
            setCurrent(i);
            return true;
        }
    }
    return false;
}

namespace {

enum class ValueKind { Null, Text, Integer, Real, Boolean, Moment, Time, Other };

// A null or invalid variant is Null whatever its type; byte arrays and chars count as text.
ValueKind kindOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return ValueKind::Null;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray: return ValueKind::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return ValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return ValueKind::Real;
    case QMetaType::Bool: return ValueKind::Boolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return ValueKind::Moment;
    case QMetaType::QTime: return ValueKind::Time;
    default: return ValueKind::Other;
    }
}

bool isNumber(ValueKind k)
{
    return k == ValueKind::Integer || k == ValueKind::Real || k == ValueKind::Boolean;
}

// A date is its midnight; a timestamp is compared by its digits, held as local
// time or as UTC alike, as the database keeps them without a zone.
std::pair<QDate, QTime> momentOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return {v.toDate(), QTime(0, 0)};
    const QDateTime t = v.toDateTime();
    return {t.date(), t.time()};
}

}   // namespace

bool DataSet::matches(const QVariant& have, const QVariant& wanted, bool caseInsensitive, bool partialKey)
{
    const ValueKind h = kindOf(have);
    const ValueKind w = kindOf(wanted);
    // A wanted null matches only a null field, whereas a null field compared with text falls into
    // the text branch below and reads as "".
    if (w == ValueKind::Null)
        return h == ValueKind::Null;
    // Text on either side compares the texts the windows show; a null reads as "".
    if (h == ValueKind::Text || w == ValueKind::Text) {
        const QString a = displayText(have);
        // Wanted text is used as given; any other wanted value is formatted like the field, so an
        // Integer 5 against a field "5" compares "5" with "5".
        const QString b = w == ValueKind::Text ? wanted.toString() : displayText(wanted);
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return partialKey ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
    }
    if (h == ValueKind::Null)
        return false;
    // A boolean pairs only with numbers, compared as zero or nonzero: true matches 3, false
    // matches 0.0, and true never matches a date.
    if (h == ValueKind::Boolean || w == ValueKind::Boolean) {
        if (!isNumber(h) || !isNumber(w))
            return false;
        return (have.toDouble() != 0) == (wanted.toDouble() != 0);
    }
    // Two integers compare as qint64, which keeps large values exact where a double would round
    // them.
    if (h == ValueKind::Integer && w == ValueKind::Integer)
        return have.toLongLong() == wanted.toLongLong();
    if (isNumber(h) && isNumber(w))
        return have.toDouble() == wanted.toDouble();
    if (h == ValueKind::Moment && w == ValueKind::Moment)
        return momentOf(have) == momentOf(wanted);
    if (h == ValueKind::Time && w == ValueKind::Time)
        return have.toTime() == wanted.toTime();
    // Values of other types compare by QVariant equality, and only with each other; a date against
    // a time is false.
    return h == ValueKind::Other && w == ValueKind::Other && have == wanted;
}

int DataSet::fieldIndex(const QString& name) const
{
    return fieldIndex_.value(name.toLower(), -1);
}

Field DataSet::fieldByName(const QString& name)
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("Поле '%1' не найдено").arg(name));
    return Field(this, column);
}

Field DataSet::fieldAt(int recordIndex, const QString& name)
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("Поле '%1' не найдено").arg(name));
    return Field(this, column, recordIndex);
}

QVariant DataSet::value(int recordIndex, int column) const
{
    // recordIndex counts visible records from 0; an index out of range gives an invalid QVariant,
    // not an exception.
    if (recordIndex < 0 || recordIndex >= visible_.size())
        return QVariant();
    return rows_[visible_[recordIndex]].value(column);
}

QVariant DataSet::currentValue(int column) const
{
    // While editing or inserting, fields read the buffer, so a value set through setBufferValue
    // shows at once; a column beyond the buffer's size reads as invalid.
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_.value(column);
    if (current_ < 0)
        return QVariant();
    return rows_[visible_[current_]].value(column);
}

void DataSet::setFilter(const QString& expression)
{
    filterText_ = expression;
    // While inactive or unfiltered, the text is only stored; open or setFiltered compiles it
    // later.
    if (active() && filtered_) {
        compiled_ = Filter::parse(filterText_, [this](const QString& n) { return fieldIndex(n); });
        applyFilter();
    }
}

void DataSet::setFiltered(bool on)
{
    filtered_ = on;
    if (!active())
        return;
    if (on)
        compiled_ = Filter::parse(filterText_, [this](const QString& n) { return fieldIndex(n); });
    else
        compiled_ = Filter();
    applyFilter();
}

void DataSet::setBufferValue(int column, const QVariant& value)
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(QStringLiteral("Набор данных не в режиме редактирования"));
    // The buffer grows to the field count on the first write; column must be below fieldCount().
    if (buffer_.size() < fields_.size())
        buffer_.resize(fields_.size());
    buffer_[column] = value;
}

}   // namespace pf
