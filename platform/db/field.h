#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace pf {

enum class FieldType { Unknown, Integer, Float, Text, Date, DateTime, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int precision = 0;
    int scale = 0;
};

class DataSet;

// A field of a data set, read on the current row or on one given row.
// Reads convert the way the windows expect: null reads as 0 or "".
class Field {
public:
    Field(DataSet* dataSet, int column, int row = -1);

    const QString& name() const;
    FieldType type() const;

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    QDate asDate() const;

    // Writes go to the edit buffer of a data set in edit or insert state.
    void setValue(const QVariant& value);
    void setAsString(const QString& value) { setValue(value); }
    void setAsInteger(int value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void clear() { setValue(QVariant()); }

private:
    DataSet* dataSet_;
    int column_;
    int row_;
};

// True for a value held as a number (integers, floats, booleans).
bool isNumber(const QVariant& value);

// Text of a value as the windows show it: dates day-first, numbers with a point.
QString displayText(const QVariant& value);

// A number shown through a mask such as "#0.00#", "#0.000" or "#0": the
// zeros after the point are the decimals always shown, the hashes those
// shown when not zero; a point separates them. Other values as displayText.
QString maskedText(const QVariant& value, const QString& mask);

// A timestamp as the database keeps it: its digits, without a zone. Held as
// UTC so that no time-zone rule shifts its digits or costs a look-up.
inline QDateTime storedDateTime(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

}   // namespace pf
