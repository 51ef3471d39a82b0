#pragma once

#include <QColor>
#include <QDate>
#include <QStringList>
#include <QVector>

#include <functional>

class QComboBox;
class QObject;
class QPalette;
class QProgressBar;
class QWidget;
namespace pf {
struct GridColumn;
class Query;
}   // namespace pf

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

// The grid columns of days 1 to 31: fields d1..d31, 20 wide, centred.
QVector<pf::GridColumn> dayColumns();
// The month's totals after the days: "Итого (р.)" (f_price) and "Час (р.)"
// (average_price) in roubles and kopecks, "Итого (ч.)" (i_time); 66 wide, or
// as wide as their bold titles need on this screen.
QVector<pf::GridColumn> totalColumns(Qt::Alignment moneyAlignment, const QColor& background = {});
// The day sums of the timesheet queries, one line per day as they hold them:
// "sum(<TAB>h. dN<TAB>) as <TAB>dN<TAB>,<TAB>", the last line ending in `afterLast`.
QString daySumLines(const QString& afterLast);

// A timesheet query's period: i_month and i_year where it has them, every
// even-numbered d_dateN the month's first day (a lower bound, >=) and every
// odd-numbered one the next month's first day (an upper bound, <).
void setPeriod(pf::Query& query, int month, int year);

// Marks the 31 day columns starting at `dayOne`: weekend days red, their
// titles too; days past the month's end with values in the background colour
// (invisible) and silver titles. Returns the days of the month.
int markDays(QVector<pf::GridColumn>& columns, int dayOne, int month, int year, const QPalette& palette);

// The years with timesheet rows ("q_year"), which the year selectors offer.
pf::Query* newYearQuery(QObject* owner);

// "Перестроить" with its progress bar: shows the bar for the month's days,
// runs the rebuild (which hands on its progress) and then `reopen`, which
// shows the month again. A failed rebuild leaves the month as it was: the
// bar is hidden, the month shown again, and the error goes on to the caller.
void rebuildMonth(QProgressBar* bar, int month, int year,
                  const std::function<void(const std::function<void(int day)>& progress)>& rebuild,
                  const std::function<void()>& reopen);

// The month selector ("Январь" … "Декабрь") and an empty year selector of a window.
QComboBox* monthBox(QWidget* parent, const char* name);
QComboBox* yearBox(QWidget* parent, const char* name);

// Selects a month in the month selector and its year in the year selector,
// which offers the years of `years` (a query whose field `year` lists the
// years with timesheet rows) and today's, so that a new year's first month
// can be chosen; the month's year is added when missing.
void selectMonth(QComboBox* month, QComboBox* year, pf::Query& years, int monthNumber, int yearNumber);

// The colours of the day columns and totals.
inline const QColor kWeekend = QColor(255, 0, 0);
inline const QColor kSilver = QColor(192, 192, 192);
inline const QColor kMoneyGreen = QColor(192, 220, 192);
inline const QColor kTotals = QColor(225, 228, 255);

}   // namespace timesheet
