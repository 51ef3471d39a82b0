#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

// What a unit of work or an hour is worth, and the shares of it that helpers
// and painting operators are paid. The windows price through these, so a
// factor changed here changes all of them.
namespace prices {

// Factors of the operation price and of the utility-work hour.
inline constexpr double kDayOffFactor = 2;
inline constexpr double kThirdShiftFactor = 1.2;
inline constexpr double kOvertimeFactor = 1.5;   // shift 4
inline constexpr double kNightSurcharge = 0.2;   // on top of the day rate
inline constexpr double kNightFactor = 1 + kNightSurcharge;

// The share of the supported work's money per hour that a brigade helper,
// and an auxiliary worker of a position, is paid per hour of his own.
inline constexpr double kHelperShare = 0.7;
// The share a painting operator is paid.
inline constexpr double kPainterShare = 1.2;

// A weekend day: the journals' day-off marks follow it when the date changes.
bool isDayOff(const QDate& date);

// A number rounded to `decimals`, exact halves to even (0.03125 → 0.0312).
double roundHalfEven(double value, int decimals);

// The unit price of a position: the lowest norm price ×2 on a day off, then
// ×1.2 in shift 3 or ×1.5 in overtime (shift 4).
double unitPrice(double lowestPrice, bool dayOff, int shift);

// The unit price as the journal keeps and shows it: to four decimals, halves to even.
double journalPrice(double unitPrice);
// A position's money as shown: quantity × unit price, to four decimals.
double positionSum(double quantity, double unitPrice);

// The price of one utility-work or average-piece-rate hour as entered: the
// kind's norm price ×2 on a day off, then ×1.2 at night.
double utilityHourPrice(double normPrice, bool dayOff, bool night);

// "Расчитать ср.сд.": the statement that prices every average-piece-rate
// entry of month/year at its worker's money per hour in the shift journal of
// that month, with the entry's night and day-off factors; 0 without hours.
QString averageRateSql(int month, int year);

// The money per hour of a basis for helpers' pay, to the cent: a group of
// positions' money over its hours, or an average-piece-rate entry's price.
double basisRate(double money, double hours);
double basisRate(double hourPrice);

// Pay per hour of an auxiliary worker of a position: the helper share of the
// position's value ((quantity − defects) × unit price) per hour of its worker,
// to the cent.
double auxiliaryRate(double unitPrice, double quantity, double defects, double hours);

// Whom the distribution window pays.
enum class Distribution { Brigade, Painting };
// The share of the basis this distribution pays.
double payFactor(Distribution distribution);
// The kind written as product, operation and colour of the pay row.
qint64 payKind(Distribution distribution);
// The hourly price: basis money over basis hours × the factor, to the cent;
// 0 without basis hours.
double distributedHourPrice(double money, double hours, double factor);
// The pay for `worked` hours, rounded on its own: not the rounded hourly
// price × hours.
double distributedPay(qint64 worked, double money, double hours, double factor);

}   // namespace prices
