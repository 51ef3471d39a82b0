/*
 * Formats and converts the values of a data set's columns. Free functions turn a QVariant into the
 * text a window shows, either plain or through a numeric mask. Field is a light handle made of a
 * data set, a column and an optional record index: it reads through DataSet::currentValue or
 * DataSet::value and converts on each call, and it writes through the data set's edit buffer.
 */
#include "field.h"

#include "data_set.h"
#include "db_error.h"

#include <cmath>

namespace pf {

namespace {

QString floatText(double v)
{
    // Whole numbers below 1e15 in size print with no fraction or exponent: 42.0 gives "42", while
    // 0.1 gives "0.1" with up to 15 significant digits.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

}   // namespace

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    // Bool counts as a number here; Long, ULong and the char types do not.
    case QMetaType::Bool: return true;
    default: return false;
    }
}

QString displayText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return floatText(value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A timestamp at exactly midnight prints as a bare date, so a date held as a timestamp
        // reads like a date.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy H:mm:ss"));
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

QString maskedText(const QVariant& value, const QString& mask)
{
    bool converts = false;
    const double number = value.toDouble(&converts);
    // Strings fall back to displayText even when they parse as numbers, so a mask formats only
    // numeric values.
    if (mask.isEmpty() || !value.isValid() || value.isNull() || !converts || value.typeId() == QMetaType::QString)
        return displayText(value);
    const int point = mask.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : mask.mid(point + 1);
    // In the fraction, each '0' is a digit always shown and each '#' a digit kept only when
    // nonzero. Example: mask "0.0#" gives least 1 and most 2; 3.5 prints as "3.50" and is trimmed
    // to "3.5", while 3 prints as "3.00" and keeps one decimal, "3.0". With "#.##", 3 becomes "3."
    // and then "3".
    const int least = int(fraction.count(QLatin1Char('0')));
    const int most = least + int(fraction.count(QLatin1Char('#')));
    QString text = QString::number(number, 'f', most);
    if (most > least) {
        const int keep = int(text.size()) - (most - least);
        while (text.size() > keep && text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Only the sign, zeros and the point are present: -0.004 with two decimals gives "-0.00",
    // which prints as "0.00".
    if (text.startsWith(QLatin1Char('-')) &&
        text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) + 1 == text.size())
        text.remove(0, 1);   // no "-0.00"
    return text;
}

Field::Field(DataSet* dataSet, int column, int row) : dataSet_(dataSet), column_(column), row_(row) { }

const QString& Field::name() const
{
    return dataSet_->fieldDef(column_).name;
}

FieldType Field::type() const
{
    return dataSet_->fieldDef(column_).type;
}

QVariant Field::value() const
{
    // A row_ below 0 means the current record, read through currentValue so that an edit buffer
    // shows; otherwise it is a visible record counted from 0.
    return row_ < 0 ? dataSet_->currentValue(column_) : dataSet_->value(row_, column_);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    return displayText(value());
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
    // A null reads as 0; doubles round to the nearest integer with halves away from zero, so 2.5
    // gives 3 and -2.5 gives -3.
    case QMetaType::Float: return std::llround(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        // Strings must hold a whole integer after trimming: " 12 " gives 12, while "12.5" throws.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' не является целым числом").arg(v.toString()));
        return n;
    }
    default: return v.toLongLong();
    }
}

int Field::asInteger() const
{
    return static_cast<int>(asLargeInt());
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' не является числом").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    // A plain date becomes its midnight through storedDateTime; any other value goes through
    // toDateTime.
    if (v.typeId() == QMetaType::QDate)
        return storedDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

QDate Field::asDate() const
{
    return asDateTime().date();
}

void Field::setValue(const QVariant& value)
{
    // Writes succeed only in Edit or Insert state, since setBufferValue throws otherwise; a Field
    // made by fieldAt still writes the buffer's column, not that record.
    dataSet_->setBufferValue(column_, value);
}

}   // namespace pf
