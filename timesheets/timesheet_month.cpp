/*
 * Supplies what the month timesheet windows share: month names and titles, grid columns for days
 * 1–31 and for the totals, the per-day sum lines of their queries, the period parameters,
 * day-column colouring, and the month and year selectors. dayColumns and daySumLines use the same
 * field names d1..d31, so a query built with daySumLines feeds a grid built with dayColumns.
 * selectMonth refills the year selector from the query that newYearQuery creates.
 */
#include "timesheet_month.h"

#include "data/data_module.h"
#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/handler.h"
#include "platform/ui/application.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPalette>
#include <QProgressBar>
#include <QCoreApplication>

namespace timesheet {

const QStringList& monthNames()
{
    static const QStringList names{QStringLiteral("Январь"),  QStringLiteral("Февраль"), QStringLiteral("Март"),
                                   QStringLiteral("Апрель"),  QStringLiteral("Май"),     QStringLiteral("Июнь"),
                                   QStringLiteral("Июль"),    QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
                                   QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    return names;
}

QString monthTitle(int month, int year)
{
    // QList::value gives an empty string for a month outside 1–12, so monthTitle(13, 2026) yields
    // " 2026"; monthTitle(3, 2026) yields "Март 2026".
    return monthNames().value(month - 1) + QLatin1Char(' ') + QString::number(year);
}

QVector<pf::GridColumn> dayColumns()
{
    QVector<pf::GridColumn> columns;
    for (int d = 1; d <= 31; ++d)
        columns.append({QStringLiteral("d%1").arg(d), QString::number(d), 20, Qt::AlignCenter});
    return columns;
}

QVector<pf::GridColumn> totalColumns(Qt::Alignment moneyAlignment, const QColor& background)
{
    QFont bold;
    bold.setBold(true);
    // All three totals share one width: at least 66, and wider when the bold "Итого (р.)" plus 12
    // pixels of padding does not fit in that.
    const int width = std::max(66, QFontMetrics(bold).horizontalAdvance(QStringLiteral("Итого (р.)")) + 12);
    QVector<pf::GridColumn> columns;
    for (auto [field, title, align, mask] :
         {std::tuple{"f_price", "Итого (р.)", moneyAlignment, "#0.00"},
          std::tuple{"i_time", "Итого (ч.)", Qt::Alignment(Qt::AlignCenter), ""},
          std::tuple{"average_price", "Час (р.)", Qt::Alignment(Qt::AlignCenter), "#0.00"}}) {
        pf::GridColumn c{QString::fromLatin1(field), QString::fromUtf8(title), width, align};
        c.background = background;
        c.mask = QString::fromLatin1(mask);
        columns.append(c);
    }
    return columns;
}

QString daySumLines(const QString& afterLast)
{
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("sum(\th. d%1\t) as \td%1").arg(d) + (d < 31 ? QStringLiteral("\t,\t") : afterLast);
    return days.join(QLatin1Char('\n'));
}

void setPeriod(pf::Query& query, int month, int year)
{
    for (pf::Param& p : query.params()) {
        if (p.name().startsWith(QLatin1String("d_date")))
            p.setDate(p.name().mid(6).toInt() % 2 == 0 ? firstDay(month, year) : nextFirstDay(month, year));
        else if (p.name() == QLatin1String("i_month"))
            p.setInteger(month);
        else if (p.name() == QLatin1String("i_year"))
            p.setInteger(year);
    }
}

int markDays(QVector<pf::GridColumn>& columns, int dayOne, int month, int year, const QPalette& palette)
{
    const int days = daysIn(month, year);
    for (int d = 1; d <= 31; ++d) {
        // columns must hold 31 day columns from index dayOne on; for February 2025 (28 days),
        // d29–d31 get the base colour as text, which hides their values, and silver titles.
        pf::GridColumn& c = columns[dayOne + d - 1];
        if (d <= days) {
            c.color = c.titleColor = isWeekend(d, month, year) ? kWeekend : palette.color(QPalette::Text);
        } else {
            c.color = palette.color(QPalette::Base);
            c.titleColor = kSilver;
        }
    }
    return days;
}

pf::Query* newYearQuery(QObject* owner)
{
    return DataModule6->newQuery(owner, "q_year",
                                 QStringLiteral("select distinct ht.year from accounts_dep.h_tabel ht order by year"));
}

void rebuildMonth(QProgressBar* bar, int month, int year,
                  const std::function<void(const std::function<void(int day)>& progress)>& rebuild,
                  const std::function<void()>& reopen)
{
    bar->setMaximum(daysIn(month, year));
    bar->setValue(1);
    bar->setVisible(true);
    try {
        rebuild([bar](int day) {
            bar->setValue(day);
            // Lets the bar repaint during a long rebuild while clicks and keys stay queued until
            // it returns.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        bar->setVisible(false);
        pf::guarded(reopen);   // the month as it was, before the error box
        // Rethrows the original exception only after the bar is hidden and the month reopened.
        throw;
    }
    reopen();
    bar->setVisible(false);
}

QComboBox* monthBox(QWidget* parent, const char* name)
{
    auto* box = yearBox(parent, name);
    box->addItems(monthNames());
    box->setAccessibleName(QStringLiteral("Месяц"));
    return box;
}

QComboBox* yearBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QStringLiteral("Год"));
    return box;
}

void selectMonth(QComboBox* month, QComboBox* year, pf::Query& years, int monthNumber, int yearNumber)
{
    month->setCurrentIndex(monthNumber - 1);
    years.close();
    years.open();
    // Today's year and the requested year are always offered: with stored years 2023 and 2024,
    // today in 2025 and yearNumber 2024, the list 2025, 2024, 2023, 2024 sorts and deduplicates to
    // 2023, 2024, 2025.
    QList<int> list{pf::Application::today().year(), yearNumber};
    for (years.first(); !years.eof(); years.next())
        list << years.fieldByName(QStringLiteral("year")).asInteger();
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    year->clear();
    for (int y : list)
        year->addItem(QString::number(y));
    year->setCurrentIndex(year->findText(QString::number(yearNumber)));
}

}   // namespace timesheet
