/*
 * Unit tests for the price arithmetic in prices and the reserved codes in codes, plus one database
 * test that runs the statement averageRateSql builds. Most tests are table-driven: each
 * instantiation lists inputs with a hand-worked result, and EXPECT_DOUBLE_EQ allows only a few
 * ulps, so every rounding must land on the exact decimal. The average-rate test seeds positions
 * and entries in June 2024 through JournalFixture, runs the statement through SQL_exec and reads
 * prices back as text, so their scale is checked too.
 */
#include "kit/journal_fixture.h"

#include "data/data_module.h"
#include "domain/prices.h"
#include "domain/special_codes.h"

namespace {

// A number rounded to some decimals, halves to even.
struct RoundingCase {
    double value;
    int decimals;
    double rounded;
};

class HalfEvenCases : public ::testing::TestWithParam<RoundingCase> { };

TEST_P(HalfEvenCases, ExactHalvesGoToTheEvenDigit)
{
    const RoundingCase& c = GetParam();
    EXPECT_DOUBLE_EQ(prices::roundHalfEven(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;
}

// 0.03125, 0.125 and 2.5 are exact binary halves, so each goes to its even neighbour, while
// 0.09375 and 3.5 go up to an even digit. 1.23456 and 186.648 are not halves and round normally,
// and -0.125 mirrors 0.125.
INSTANTIATE_TEST_SUITE_P(Rounding, HalfEvenCases,
                         ::testing::Values(RoundingCase{0.03125, 4, 0.0312}, RoundingCase{0.09375, 4, 0.0938},
                                           RoundingCase{1.23456, 4, 1.2346}, RoundingCase{2, 4, 2},
                                           RoundingCase{0.125, 2, 0.12}, RoundingCase{0.375, 2, 0.38},
                                           RoundingCase{-0.125, 2, -0.12}, RoundingCase{2.5, 0, 2},
                                           RoundingCase{3.5, 0, 4}, RoundingCase{186.648, 2, 186.65},
                                           RoundingCase{0, 2, 0}));

// Days 3 to 7 are weekdays, and 8 and 9 are Saturday and Sunday.
TEST(DayOff, SaturdayAndSundayAreDaysOff)
{
    // 3 June 2024 is a Monday.
    for (int day = 3; day <= 9; ++day)
        EXPECT_EQ(prices::isDayOff(QDate(2024, 6, day)), day >= 8) << day;
}

// The unit price of an operation of lowest norm price 10.
struct UnitPriceCase {
    bool dayOff;
    int shift;
    double price;
};

class UnitPriceCases : public ::testing::TestWithParam<UnitPriceCase> { };

TEST_P(UnitPriceCases, DayOffAndShiftFactorsApplyTogether)
{
    const UnitPriceCase& c = GetParam();
    EXPECT_DOUBLE_EQ(prices::unitPrice(10, c.dayOff, c.shift), c.price);
}

// Shifts 1 and 2 keep the price, shift 3 adds 20% and shift 4 adds 50%. A day off doubles it, so
// shift 4 on a day off is 10 × 2 × 1.5 = 30.
INSTANTIATE_TEST_SUITE_P(Factors, UnitPriceCases,
                         ::testing::Values(UnitPriceCase{false, 1, 10}, UnitPriceCase{false, 2, 10},
                                           UnitPriceCase{false, 3, 12}, UnitPriceCase{false, 4, 15},
                                           UnitPriceCase{true, 1, 20}, UnitPriceCase{true, 2, 20},
                                           UnitPriceCase{true, 3, 24}, UnitPriceCase{true, 4, 30}));

TEST(JournalPrice, UnitPriceAndSumAreKeptToFourDecimals)
{
    // 0.03125 is an exact half, so the price drops to the even 0.0312.
    EXPECT_DOUBLE_EQ(prices::journalPrice(0.03125), 0.0312);
    EXPECT_DOUBLE_EQ(prices::journalPrice(12.5), 12.5);
    EXPECT_DOUBLE_EQ(prices::positionSum(3, 0.03125), 0.0938);   // 0.09375: the sum is rounded, not the price × 3
    EXPECT_DOUBLE_EQ(prices::positionSum(10.5, 2), 21);
}

// The hour of a utility-work kind of norm price 150.
struct HourPriceCase {
    bool dayOff;
    bool night;
    double price;
};

class HourPriceCases : public ::testing::TestWithParam<HourPriceCase> { };

TEST_P(HourPriceCases, DayOffDoublesAndNightAddsAFifth)
{
    const HourPriceCase& c = GetParam();
    EXPECT_DOUBLE_EQ(prices::utilityHourPrice(150, c.dayOff, c.night), c.price);
}

// A night adds 20% to the hour and a day off doubles it: 150 × 2 × 1.2 = 360.
INSTANTIATE_TEST_SUITE_P(Factors, HourPriceCases,
                         ::testing::Values(HourPriceCase{false, false, 150}, HourPriceCase{false, true, 180},
                                           HourPriceCase{true, false, 300}, HourPriceCase{true, true, 360}));

TEST(HelperPay, AnAuxiliaryWorkerGetsTheHelperShareOfThePositionPerHour)
{
    // (quantity − defects) × unit price over the position's hours, × 0.7, to the cent.
    EXPECT_DOUBLE_EQ(prices::auxiliaryRate(2, 10, 0, 8), 1.75);
    // With unit price 2, quantity 10 and 2 defects over 8 hours: (10 − 2) × 2 / 8 × 0.7 = 1.4.
    // With all ten defective the result is 0.
    EXPECT_DOUBLE_EQ(prices::auxiliaryRate(2, 10, 2, 8), 1.4);
    EXPECT_DOUBLE_EQ(prices::auxiliaryRate(1, 10, 10, 8), 0);
}

TEST(HelperPay, ABasisIsItsMoneyPerHourToTheCent)
{
    EXPECT_DOUBLE_EQ(prices::basisRate(500, 5), 100);
    // 100 / 3 rounds to 33.33. Given only the money, the value is just rounded, and the exact half
    // 150.125 goes to the even 150.12.
    EXPECT_DOUBLE_EQ(prices::basisRate(100, 3), 33.33);
    EXPECT_DOUBLE_EQ(prices::basisRate(150.125), 150.12);
    EXPECT_DOUBLE_EQ(prices::basisRate(150.5), 150.5);
}

// The distribution window's hourly price and pay for a basis of `money` over `hours`.
struct DistributionCase {
    prices::Distribution paid;
    double money;
    double hours;
    qint64 worked;
    double hourPrice;
    double pay;
};

class DistributionCases : public ::testing::TestWithParam<DistributionCase> { };

TEST_P(DistributionCases, PaysTheShareOfTheBasisPerHourWorked)
{
    const DistributionCase& c = GetParam();
    const double factor = prices::payFactor(c.paid);
    EXPECT_DOUBLE_EQ(prices::distributedHourPrice(c.money, c.hours, factor), c.hourPrice);
    EXPECT_DOUBLE_EQ(prices::distributedPay(c.worked, c.money, c.hours, factor), c.pay);
}

using prices::Distribution;

// Brigade pays 0.7 of 500 / 5 = 100 an hour, so 70, and 8 × 70 = 560. Painting's 120 is a share of
// 1.2. 1806 / 12 = 150.5 gives 105.35 and 842.8, and zero hours give 0 instead of a division.
INSTANTIATE_TEST_SUITE_P(Shares, DistributionCases,
                         ::testing::Values(DistributionCase{Distribution::Brigade, 500, 5, 8, 70, 560},
                                           DistributionCase{Distribution::Painting, 500, 5, 8, 120, 960},
                                           // An average piece-rate entry of 12 hours at 150.50.
                                           DistributionCase{Distribution::Brigade, 1806, 12, 8, 105.35, 842.8},
                                           // The pay is rounded on its own: 186.648, not 8 × 23.33.
                                           DistributionCase{Distribution::Brigade, 99.99, 3, 8, 23.33, 186.65},
                                           DistributionCase{Distribution::Painting, 500, 0, 8, 0, 0}));

TEST(HelperPay, TheKindOfThePayRowFollowsTheDistribution)
{
    EXPECT_DOUBLE_EQ(prices::payFactor(Distribution::Brigade), prices::kHelperShare);
    EXPECT_DOUBLE_EQ(prices::payFactor(Distribution::Painting), prices::kPainterShare);
    // The two distributions map to two distinct codes, and the reserved-code test below counts
    // neither of them as reserved.
    EXPECT_EQ(prices::payKind(Distribution::Brigade), 7781);
    EXPECT_EQ(prices::payKind(Distribution::Painting), 7780);
}

TEST(ReservedCodes, OnlyTheUtilityWorkKindsAreReserved)
{
    // Only these three kinds are reserved. Their neighbours on both sides and 0 are not.
    for (qint64 id : {7777, 7778, 7782})
        EXPECT_TRUE(codes::isReserved(id)) << id;
    for (qint64 id : {0, 1, 7776, 7779, 7780, 7781, 7783})
        EXPECT_FALSE(codes::isReserved(id)) << id;
}

TEST(AverageRate, TheStatementNamesTheMonthAndItsFactors)
{
    // The whole text is compared, so any change of spacing or case breaks the test. Each entry of
    // the month's average-rate kind gets its worker's (quantity − defects) × price per hour, with
    // night adding 20% and a day off doubling, or 0 when there are no hours or no positions.
    EXPECT_EQ(prices::averageRateSql(3, 2024),
              "UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
              "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  "
              "coalesce(sum((s.kol_vo-s.brak)*((s.cena+s.cena*f.i_night*0.2)*(case when f.i_holiday = 0 then 1 else "
              "2 end)))/sum(time),0)::numeric(10,2) end as price  from accounts_dep.smena s, accounts_dep.person p "
              "where  s.data<'01.4.2024' and s.data>='01.3.2024' and p.id=s.w_id and p.id=f.id_p group by p.id "
              "order by fio),0) where i_mnth = 3 and i_year = 2024 and id_o =7778");
    // December's upper bound rolls over into January of the next year.
    EXPECT_TRUE(prices::averageRateSql(12, 2024).contains("s.data<'01.1.2025' and s.data>='01.12.2024'"));
    EXPECT_TRUE(prices::averageRateSql(12, 2024).endsWith("where i_mnth = 12 and i_year = 2024 and id_o =7778"));
}

class AverageRateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.ADO_DB->setConnectionString(db.connectionString());
        module.ADO_DB->open();
    }
    // An entry of the worker in June 2024, as a day off or not.
    int entry(int worker, qint64 kind, int night, bool dayOff)
    {
        // Every entry is on 10 June with price 99, so a price still at 99 shows that the statement
        // skipped the entry.
        const int id = plant.addEntry(worker, kind, plant.group, QDate(2024, 6, 10), 4, 99, night);
        // The day-off flag is set on the stored row because the statement reads i_holiday from it.
        db.exec(QString("update accounts_dep.fatigue set i_holiday=%1 where id=%2").arg(dayOff ? 1 : 0).arg(id));
        return id;
    }
    QString price(int id)
    {
        // Read as text, so the two decimals of prices the statement wrote are checked too. The
        // untouched 99 and the fallback 0 show no decimals.
        return db.scalar(QString("select price::text from accounts_dep.fatigue where id=%1").arg(id)).toString();
    }
    void run(int month, int year)
    {
        module.SQL_exec->setCommandText(prices::averageRateSql(month, year));
        module.SQL_exec->execute();
    }
    kit::TestDatabase db;
    JournalFixture plant{db};
    TDataModule6 module;
};

TEST_F(AverageRateTest, EntriesGetTheirWorkersMoneyPerHourWithTheirFactors)
{
    // 10 × 12.5 for 4 hours and 10 × 12.5 with 2 defects for 6: 225 over 10 hours.
    plant.addPosition(plant.ivanov, QDate(2024, 6, 3), 1, 4);
    plant.addPosition(plant.ivanov, QDate(2024, 6, 28), 2, 6, 10, 2);
    // 1 July lies outside the statement's upper date bound, so this position counts for nothing.
    plant.addPosition(plant.ivanov, QDate(2024, 7, 1), 1, 1);   // another month
    const int day = entry(plant.ivanov, codes::kAverageRate, 0, false);
    const int night = entry(plant.ivanov, codes::kAverageRate, 1, false);
    const int dayOff = entry(plant.ivanov, codes::kAverageRate, 0, true);
    const int both = entry(plant.ivanov, codes::kAverageRate, 1, true);
    const int utility = entry(plant.ivanov, codes::kUtilityWork, 0, false);
    const int idle = entry(plant.petrova, codes::kAverageRate, 0, false);   // no positions in the month

    run(6, 2024);
    // 225 / 10 = 22.50, night × 1.2 = 27.00, day off × 2 = 45.00 and both = 54.00. The
    // utility-work entry has another kind and keeps 99, and the worker without positions gets 0.
    EXPECT_EQ(price(day), "22.50");
    EXPECT_EQ(price(night), "27.00");
    EXPECT_EQ(price(dayOff), "45.00");
    EXPECT_EQ(price(both), "54.00");
    EXPECT_EQ(price(utility), "99");
    EXPECT_EQ(price(idle), "0");
}

}   // namespace
