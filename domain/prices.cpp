/*
 * Prices work from norm prices with fixed day-off, shift and night factors, and rounds money half
 * to even, to four decimals for journal prices and to the cent for rates and pay. averageRateSql
 * builds the statement that sets each average-piece-rate entry of a month to its worker's money
 * per hour. The distribution window prices a helper through basisRate, payFactor,
 * distributedHourPrice and distributedPay, in that order.
 */
#include "prices.h"

#include "domain/special_codes.h"

#include "platform/sql/sql_text.h"

#include <cmath>

namespace prices {

using pf::sql::number;

// Only Saturday and Sunday count; no calendar of holidays is consulted.
bool isDayOff(const QDate& date)
{
    return date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
}

double roundHalfEven(double value, int decimals)
{
    // The product value × scale is a double, so a half that binary cannot hold exactly rounds by
    // its stored value, not by its decimal text.
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;   // the default rounding mode sends halves to even
}

// Shifts 3 and 4 exclude each other, and any other shift adds no factor. Example: lowest price 10
// on a day off in shift 3 gives 10 × 2 = 20, then 20 × 1.2 = 24.
double unitPrice(double lowestPrice, bool dayOff, int shift)
{
    double price = lowestPrice;
    if (dayOff)
        price *= kDayOffFactor;
    if (shift == 3)
        price *= kThirdShiftFactor;
    else if (shift == 4)
        price *= kOvertimeFactor;
    return price;
}

double journalPrice(double unitPrice)
{
    return roundHalfEven(unitPrice, 4);
}

double positionSum(double quantity, double unitPrice)
{
    return roundHalfEven(quantity * unitPrice, 4);
}

// Example: norm price 100 at night on a day off gives 100 × 2 = 200, then 200 × 1.2 = 240.
double utilityHourPrice(double normPrice, bool dayOff, bool night)
{
    double price = normPrice;
    if (dayOff)
        price *= kDayOffFactor;
    if (night)
        price *= kNightFactor;
    return price;
}

QString averageRateSql(int month, int year)
{
    // December rolls over to month 1 of the next year, so the half-open date range [01.month.year,
    // 01.next) always covers exactly one month.
    const int nextMonth = month == 12 ? 1 : month + 1;
    const int nextYear = month == 12 ? year + 1 : year;
    const QString monthText = number(qint64(month)), yearText = number(qint64(year));
    // Per entry: the worker's money per hour in the shift journal of the month,
    // with the entry's night and day-off factors; 0 without hours.
    return QStringLiteral("UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
                          "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  "
                          "coalesce(sum((s.kol_vo-s.brak)*((s.cena+s.cena*f.i_night*") +
        number(kNightSurcharge) + QStringLiteral(")*(case when f.i_holiday = 0 then 1 else ") + number(kDayOffFactor) +
        QStringLiteral(" end)))/sum(time),0)::numeric(10,2) end as price  from accounts_dep.smena s, "
                       "accounts_dep.person p where  s.data<'01.") +
        number(qint64(nextMonth)) + QLatin1Char('.') + number(qint64(nextYear)) + QStringLiteral("' and s.data>='01.") +
        monthText + QLatin1Char('.') + yearText +
        QStringLiteral("' and p.id=s.w_id and p.id=f.id_p group by p.id order by fio),0) where i_mnth = ") + monthText +
        QStringLiteral(" and i_year = ") + yearText + QStringLiteral(" and id_o =") + number(codes::kAverageRate);
}

double basisRate(double money, double hours)
{
    // Example: 10 money over 3 hours is 3.333…, which gives 3.33.
    return roundHalfEven(money / hours, 2);
}

double basisRate(double hourPrice)
{
    return roundHalfEven(hourPrice, 2);
}

double auxiliaryRate(double unitPrice, double quantity, double defects, double hours)
{
    // Example: unit price 10, quantity 12, defects 2, 5 hours gives 10 × 0.7 × 10 / 5 = 14.00.
    return roundHalfEven(unitPrice * kHelperShare * (quantity - defects) / hours, 2);
}

double payFactor(Distribution distribution)
{
    // Any value other than Brigade is paid as painting.
    return distribution == Distribution::Brigade ? kHelperShare : kPainterShare;
}

qint64 payKind(Distribution distribution)
{
    return distribution == Distribution::Brigade ? codes::kHelperPay : codes::kPainterPay;
}

double distributedHourPrice(double money, double hours, double factor)
{
    // Example: money 1000 over 8 hours at factor 0.7 gives 125 × 0.7 = 87.50.
    return hours == 0 ? 0 : roundHalfEven(money / hours * factor, 2);
}

double distributedPay(qint64 worked, double money, double hours, double factor)
{
    // The product worked × money is divided before rounding. Example: money 10, 3 hours, factor
    // 0.7, 7 worked gives 70 / 3 × 0.7 = 16.33, while the rounded hourly 2.33 × 7 would give
    // 16.31.
    return hours == 0 ? 0 : roundHalfEven(worked * money / hours * factor, 2);
}

}   // namespace prices
