/*
 * Tests the helpers that build literals for SQL text. quote doubles apostrophes inside single
 * quotes, and beginsWith escapes like wildcards and the backslash before appending %. number
 * writes doubles and integers with a point and no exponent, and dates come out day first.
 * likeMatch, the client-side filter's matcher, is checked against escaped patterns, and maskedText
 * formats values through a # and 0 mask.
 */
#include "platform/db/field.h"
#include "platform/db/filter.h"
#include "platform/sql/sql_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlText, QuoteDoublesApostrophes)
{
    EXPECT_EQ(pf::sql::quote("O'Brien"), "'O''Brien'");
    EXPECT_EQ(pf::sql::quote("''"), "''''''");
    EXPECT_EQ(pf::sql::quote(""), "''");
    EXPECT_EQ(pf::sql::quote("Иванов И.И."), "'Иванов И.И.'");
    // The injected quote stays inside the literal because every apostrophe in it is doubled.
    EXPECT_EQ(pf::sql::quote("x'); drop table smena; --"), "'x''); drop table smena; --'");
}

TEST(SqlText, BeginsWithTakesTheTextLiterally)
{
    EXPECT_EQ(pf::sql::beginsWith("Ив"), "'Ив%'");
    EXPECT_EQ(pf::sql::beginsWith("O'B"), "'O''B%'");
    // %, _, * and backslash each get a leading backslash before the final % is added, so the given
    // text matches only as a literal prefix.
    EXPECT_EQ(pf::sql::beginsWith("5%_*\\"), "'5\\%\\_\\*\\\\%'");
    // What the pattern matches, through the client-side filter's like.
    EXPECT_TRUE(pf::likeMatch("100% хлопок", "100\\%%"));
    EXPECT_FALSE(pf::likeMatch("1000 хлопок", "100\\%%"));
    EXPECT_TRUE(pf::likeMatch("a_b", "a\\_b"));
    EXPECT_FALSE(pf::likeMatch("axb", "a\\_b"));
}

TEST(SqlText, NumbersUseAPointAndNoExponent)
{
    EXPECT_EQ(pf::sql::number(1.5), "1.5");
    EXPECT_EQ(pf::sql::number(-0.25), "-0.25");
    EXPECT_EQ(pf::sql::number(2.0), "2");
    EXPECT_EQ(pf::sql::number(1e-7), "0.0000001");
    EXPECT_EQ(pf::sql::number(123456789.125), "123456789.125");
    EXPECT_EQ(pf::sql::number(qint64(7777)), "7777");
}

TEST(MaskedText, ZerosAreAlwaysShownAndHashesOnlyWhenNotZero)
{
    // A 0 after the point is always written, and a # only when its digit is not zero. 2.5 under #0
    // rounds to 3, and -0.001 under #0.00 prints 0.00 with no sign. A null value prints empty, a
    // text passes through, and an empty mask prints the number as it is.
    const std::tuple<QVariant, const char*, const char*> cases[] = {
        {12.5, "#0.00#", "12.50"},        {7.125, "#0.00#", "7.125"}, {7.1256, "#0.00#", "7.126"},
        {10, "#0.00#", "10.00"},          {0.5, "#0.000", "0.500"},   {2.5, "#0", "3"},
        {-0.001, "#0.00", "0.00"},        {-3.5, "#0.00", "-3.50"},   {QVariant(), "#0.00", ""},
        {QString("abc"), "#0.00", "abc"}, {12.5, "", "12.5"}};
    for (const auto& [value, mask, text] : cases)
        EXPECT_EQ(pf::maskedText(value, QString::fromLatin1(mask)), QString::fromLatin1(text)) << mask;
}

TEST(SqlText, DatesAreDayFirst)
{
    EXPECT_EQ(pf::sql::dateText(QDate(2024, 6, 1)), "01.06.2024");
    EXPECT_EQ(pf::sql::dateTimeText(QDateTime(QDate(2024, 12, 31), QTime(7, 5, 9))), "31.12.2024 07:05:09");
}

}   // namespace
