/*
 * Builds pieces of SQL text from values: quoted strings, literal LIKE patterns that match at the
 * start or anywhere, numbers in plain decimal notation, and day-first dates. The pattern builders
 * escape the text first and then quote it.
 */
#include "sql_text.h"

#include <cmath>

namespace pf::sql {

QString quote(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        // Each apostrophe is written twice, and each NUL character is dropped.
        if (c == QLatin1Char('\''))
            out += QLatin1Char('\'');
        if (c == QChar(0))
            continue;   // the server refuses NUL in text
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

namespace {

// The text with the like wildcards and the escape character escaped.
QString literalPattern(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    for (const QChar c : text) {
        // A backslash goes before %, _, * and before the backslash itself, so these characters
        // match literally.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('*') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

}   // namespace

QString beginsWith(const QString& text)
{
    return quote(literalPattern(text) + QLatin1Char('%'));
}

QString contains(const QString& text)
{
    return quote(QLatin1Char('%') + literalPattern(text) + QLatin1Char('%'));
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString number(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Ten fixed decimals avoid exponents. Then trailing zeros and a bare point are trimmed: 2.0
    // gives "2.0000000000" and then "2", and 1.5 gives "1.5". Any smaller fraction is rounded
    // away.
    QString text = QString::number(value, 'f', 10);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative value such as -1e-12 trims to "-0", and that is written as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString dateTimeText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

}   // namespace pf::sql
