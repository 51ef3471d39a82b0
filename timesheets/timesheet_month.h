#pragma once

#include <QColor>
#include <QDate>
#include <QStringList>

class QComboBox;
namespace pf {
class Query;
}

// What the month timesheets share: the month names of their selectors, the
// period a month spans and the colours of their day columns.
namespace timesheet {

// "Январь" … "Декабрь".
const QStringList& monthNames();

// The first day of the month and the first day of the month after it.
inline QDate firstDay(int month, int year)
{
    return QDate(year, month, 1);
}
inline QDate nextFirstDay(int month, int year)
{
    return firstDay(month, year).addMonths(1);
}
inline int daysIn(int month, int year)
{
    return firstDay(month, year).daysInMonth();
}
inline bool isWeekend(int day, int month, int year)
{
    return QDate(year, month, day).dayOfWeek() >= Qt::Saturday;
}

// The title of a month: "Март 2026".
QString monthTitle(int month, int year);

// Fills a year selector with the years of `years` (a query whose field
// `year` lists the years with timesheet rows) and today's year, so that a new
// year's first month can be chosen, and selects `selected` (added if missing).
void loadYears(QComboBox* box, pf::Query& years, int selected);

// The colours of the day columns and totals.
inline const QColor kWeekend = QColor(255, 0, 0);
inline const QColor kSilver = QColor(192, 192, 192);
inline const QColor kMoneyGreen = QColor(192, 220, 192);
inline const QColor kTotals = QColor(225, 228, 255);

}   // namespace timesheet
