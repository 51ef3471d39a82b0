/*
 * Tests filter expressions, locate and cursor movement on the in-memory data set, using small
 * fixed tables. workers() gives five rows whose names and marks differ in letter case, wildcards,
 * quotes and nulls. idsAfter sets a filter before opening and walks the cursor to collect ids, and
 * the parameterised suites run expression and locate cases through it or through kinds(). kinds()
 * has one row of values of each type and one all-null row, so locate's type rules can be checked
 * per kind. Unknown fields and malformed expressions are expected to throw pf::DbError, at open or
 * at locate.
 */
#include "memory_data_set.h"

#include "platform/db/db_error.h"

#include <gtest/gtest.h>

namespace {

// Row 2's lower-case surname, row 15's apostrophe and row 16's null name are what the case,
// quoting and null cases depend on; row 16 still passes naimen=0 although its fio is null.
MemoryDataSet workers()
{
    using pf::FieldType;
    return MemoryDataSet({{"id", FieldType::Integer},
                          {"fio", FieldType::Text},
                          {"marka", FieldType::Text},
                          {"naimen", FieldType::Integer},
                          {"id_level", FieldType::Float},
                          {"b_excluded", FieldType::Integer}},
                         {
                             {1, QString("Иванов И.И."), QString("КС-12"), 0, 2.0, 0},
                             {2, QString("ивашов П.П."), QString("ПБ-40"), 1, 2.0, 1},
                             {3, QString("Петров А.А."), QString("КС-120"), 0, 1.0, 0},
                             {15, QString("O'Brien J."), QString("12-М"), 1, 2.0, 0},
                             {16, QVariant(), QString("Б/н"), 0, 2.0, 0},
                         });
}

// Filter and filtered flag are set before open, so rows are filtered as the set opens. The id is
// read as "ID" while the field is declared "id", so field lookup here ignores letter case.
QList<int> idsAfter(const QString& filter)
{
    MemoryDataSet ds = workers();
    ds.setFilter(filter);
    ds.setFiltered(true);
    ds.open();
    QList<int> ids;
    for (ds.first(); !ds.eof(); ds.next())
        ids << ds.fieldByName("ID").asInteger();
    return ids;
}

// The ids are listed in table order, since idsAfter collects them as the cursor walks from first
// to eof.
struct FilterCase {
    const char* filter;
    QList<int> ids;
};

class FilterCases : public ::testing::TestWithParam<FilterCase> { };

TEST_P(FilterCases, KeepsMatchingRows)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(idsAfter(QString::fromUtf8(c.filter)), c.ids) << c.filter;
}

// For example, "marka like '%12%'" keeps 1 (КС-12), 3 (КС-120) and 15 (12-М), while "marka like
// 'КС-1_'" keeps only 1, because _ matches exactly one character and КС-120 has two after КС-1.
// The doubled quote in 'O''B%' stands for one apostrophe, and the empty filter keeps all five
// rows.
INSTANTIATE_TEST_SUITE_P(
    Expressions, FilterCases,
    ::testing::Values(FilterCase{"fio like 'Ив%'", {1, 2}},   // a search box: any letter case
                      FilterCase{"marka like '%12%'", {1, 3, 15}}, FilterCase{"marka like 'КС-12'", {1}},
                      FilterCase{"marka like 'КС-1_'", {1}}, FilterCase{"naimen=0", {1, 3, 16}},
                      FilterCase{"id=15", {15}}, FilterCase{"id_level=2 and b_excluded=0", {1, 15, 16}},
                      FilterCase{"fio like 'O''B%'", {15}}, FilterCase{"id>2 and not (naimen=1)", {3, 16}},
                      FilterCase{"id<>1 and id!=2 and id<=15", {3, 15}}, FilterCase{"", {1, 2, 3, 15, 16}}));

TEST(Filter, UnknownFieldOrBadSyntaxIsAnError)
{
    // A fresh data set is built for each bad expression, so one failed open cannot affect the next
    // case.
    for (const char* bad : {"o_id=15", "fio like", "id = = 1", "(id=1", "fio like 'abc"}) {
        MemoryDataSet ds = workers();
        ds.setFilter(QString::fromUtf8(bad));
        ds.setFiltered(true);
        EXPECT_THROW(ds.open(), pf::DbError) << bad;
    }
}

// Here the filter is set on an already open set: turning it on drops to the two naimen=1 rows (ids
// 2 and 15), and turning it off brings back all five without reopening.
TEST(Filter, SwitchingOffShowsAllRowsAgain)
{
    MemoryDataSet ds = workers();
    ds.open();
    ds.setFilter("naimen=1");
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 2);
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 5);
}

// Rows with a value of every kind, the last one all null; the first row is
// not the one looked for, so a comparison that always holds is caught.
MemoryDataSet kinds()
{
    using pf::FieldType;
    // Both stamps are UTC; the locate cases below match them with local or UTC values alike, by
    // their digits.
    const QDateTime midnight(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC);
    const QDateTime morning(QDate(2024, 6, 3), QTime(7, 5, 9, 123), Qt::UTC);
    // The two "big" values differ by one but round to the same double, so a locate that compared
    // through double would stop on row 1 instead of row 2. The third row's nulls are typed, as a
    // database cursor gives them.
    return MemoryDataSet({{"id", FieldType::Integer},
                          {"day", FieldType::Date},
                          {"stamp", FieldType::DateTime},
                          {"at", FieldType::DateTime},
                          {"flag", FieldType::Boolean},
                          {"excluded", FieldType::Integer},
                          {"amount", FieldType::Float},
                          {"big", FieldType::Integer},
                          {"name", FieldType::Text}},
                         {
                             {1, QDate(2024, 6, 1), midnight, QTime(8, 0), false, 0, 2.5, qlonglong(9007199254740993LL),
                              QString("Иванов")},
                             {2, QDate(2024, 6, 3), morning, QTime(16, 0), true, 1, 10.0, qlonglong(9007199254740992LL),
                              QString("Петров")},
                             {3, QVariant(QMetaType(QMetaType::QDate)), QVariant(QMetaType(QMetaType::QDateTime)),
                              QVariant(QMetaType(QMetaType::QTime)), QVariant(QMetaType(QMetaType::Bool)),
                              QVariant(QMetaType(QMetaType::Int)), QVariant(QMetaType(QMetaType::Double)),
                              QVariant(QMetaType(QMetaType::LongLong)), QVariant(QMetaType(QMetaType::QString))},
                         });
}

struct LocateCase {
    const char* field;
    QVariant value;
    // A miss is written as 0 because no row in kinds() has id 0.
    int id;   // the row found, 0 when none
};

// Lets gtest name a failing case by its field, the value's type and its text.
void PrintTo(const LocateCase& c, std::ostream* os)
{
    *os << c.field << " = " << c.value.typeName() << " " << c.value.toString().toStdString();
}

class LocateCases : public ::testing::TestWithParam<LocateCase> { };

TEST_P(LocateCases, FindsTheRowOfAnEqualValue)
{
    const LocateCase& c = GetParam();
    MemoryDataSet ds = kinds();
    ds.open();
    // Starting on record 2 makes a miss visible as the cursor staying on id 2, and a hit on id 1
    // shows the search also covers rows before the cursor.
    ds.setRecNo(2);
    const bool found = ds.locate(QString::fromUtf8(c.field), c.value);
    EXPECT_EQ(found, c.id != 0);
    EXPECT_EQ(ds.fieldByName("id").asInteger(), found ? c.id : 2);   // a miss leaves the cursor
}

// For example, "day" against 2024-06-03 10:00 misses because a date counts as its midnight, and
// "stamp" against the date 2024-06-03 misses because row 2's stamp is 07:05:09.123, not midnight.
INSTANTIATE_TEST_SUITE_P(ByKind, LocateCases,
                         ::testing::Values(
                             // Dates against date and timestamp fields: a date stands for its midnight.
                             LocateCase{"day", QDate(2024, 6, 3), 2}, LocateCase{"day", QDate(2024, 6, 5), 0},
                             LocateCase{"day", QDate(2024, 6, 1), 1},
                             LocateCase{"day", QDateTime(QDate(2024, 6, 3), QTime(0, 0)), 2},
                             LocateCase{"day", QDateTime(QDate(2024, 6, 3), QTime(10, 0)), 0},
                             LocateCase{"stamp", QDate(2024, 6, 1), 1}, LocateCase{"stamp", QDate(2024, 6, 3), 0},
                             // Timestamps by their digits, milliseconds included, local or UTC alike.
                             LocateCase{"stamp", QDateTime(QDate(2024, 6, 3), QTime(7, 5, 9, 123)), 2},
                             LocateCase{"stamp", QDateTime(QDate(2024, 6, 3), QTime(7, 5, 9, 123), Qt::UTC), 2},
                             LocateCase{"stamp", QDateTime(QDate(2024, 6, 3), QTime(7, 5, 9)), 0},
                             LocateCase{"at", QTime(16, 0), 2}, LocateCase{"at", QTime(12, 0), 0},
                             // Booleans against booleans and 0/1 flags.
                             LocateCase{"flag", true, 2}, LocateCase{"flag", false, 1}, LocateCase{"excluded", true, 2},
                             LocateCase{"excluded", false, 1},
                             // Numbers by value, whole numbers without rounding through double.
                             LocateCase{"amount", 10, 2}, LocateCase{"amount", 10.5, 0}, LocateCase{"id", 2.0, 2},
                             LocateCase{"big", qlonglong(9007199254740992LL), 2},
                             // Text as shown; a null value finds a null.
                             LocateCase{"day", QString("03.06.2024"), 2}, LocateCase{"name", QString("Петров"), 2},
                             LocateCase{"name", QVariant(), 3}, LocateCase{"day", QVariant(), 3},
                             // Values of another kind never match.
                             LocateCase{"day", 0, 0}, LocateCase{"flag", QDate(2024, 6, 3), 0},
                             LocateCase{"at", QDate(2024, 6, 3), 0}, LocateCase{"stamp", 0.0, 0}));

// The third argument makes the match ignore letter case and the fourth makes it a prefix match:
// "ИВАШ" with both finds id 2, whose name starts in lower case, and "Пет" as a case-sensitive
// prefix finds id 3.
TEST(Locate, TextFlagsAndUnknownField)
{
    MemoryDataSet ds = workers();
    ds.open();
    EXPECT_FALSE(ds.locate("fio", QString("иванов и.и.")));
    EXPECT_TRUE(ds.locate("fio", QString("иванов и.и."), true));
    EXPECT_EQ(ds.fieldByName("id").asInteger(), 1);
    EXPECT_TRUE(ds.locate("fio", QString("ИВАШ"), true, true));
    EXPECT_EQ(ds.fieldByName("id").asInteger(), 2);
    EXPECT_TRUE(ds.locate("fio", QString("Пет"), false, true));
    EXPECT_EQ(ds.fieldByName("id").asInteger(), 3);
    // An unknown field throws instead of just returning false.
    EXPECT_THROW(ds.locate("o_id", 1), pf::DbError);
}

// Record numbers start at 1. prior on the first record sets bof and leaves it at 1, next on the
// last sets eof and leaves it at 5, a failed locate keeps the current record, and close leaves eof
// set with no records.
TEST(DataSetCursor, MovesLikeASnapshotCursor)
{
    MemoryDataSet ds = workers();
    ds.open();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.setRecNo(5);
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 5);
    EXPECT_TRUE(ds.locate("fio", QString("Петров А.А.")));
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_FALSE(ds.locate("fio", QString("Сидоров")));
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_TRUE(ds.locate("id", 15));
    EXPECT_EQ(ds.fieldByName("MARKA").asString(), "12-М");
    // A null reads as empty text and as 0.
    ds.last();
    EXPECT_TRUE(ds.fieldByName("fio").isNull());
    EXPECT_EQ(ds.fieldByName("fio").asString(), "");
    EXPECT_EQ(ds.fieldByName("fio").asInteger(), 0);
    // Unlike a null field, which reads as empty text and 0, a field name that does not exist
    // throws.
    EXPECT_THROW(ds.fieldByName("no_such_field"), pf::DbError);
    ds.close();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recordCount(), 0);
}

}   // namespace
