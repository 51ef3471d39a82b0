#include "memory_data_set.h"

#include "platform/db/db_error.h"
#include "platform/db/group_breaks.h"
#include "platform/db/mem_table.h"

#include <gtest/gtest.h>

namespace {

using pf::FieldType;

const QVariant kNullSum{QMetaType(QMetaType::Double)};   // a null as the database cursor gives it

const QVector<pf::FieldDef> kFields{
    {"fio", FieldType::Text}, {"nom", FieldType::Text}, {"summa", FieldType::Float}, {"kol", FieldType::Integer}};

// Lines of three workers, ordered by worker; one sum is null, one negative.
const QVector<pf::Row> kPieces{{QString("Иванов"), QString("Кольца"), 100.0, 2},
                               {QString("Иванов"), QString("Плиты"), kNullSum, 1},
                               {QString("Иванов"), QString("Блоки"), -30.5, 3},
                               {QString("Петров"), QString("Плиты"), 20.25, 4},
                               {QString("Сидоров"), QString("Кольца"), 7.0, 1}};

TEST(GroupingBreaks, ConsecutiveEqualKeysFormAGroupWithItsSums)
{
    // Keys and amounts per row; a null or a text that is no number adds 0.
    const QVector<QVariant> keys{1, 1.0, QString("a"), QString("a"), 1, QVariant(), QVariant()};
    const QVector<QVariant> amounts{2.5, 3, QString("4"), kNullSum, -1.25, QString("x"), 5};
    const QVector<pf::RowGroup> groups = pf::groupRows(
        int(keys.size()), [&](int r) { return keys[r]; }, 2,
        [&](int r, int k) { return k == 0 ? amounts[r] : QVariant(1); });
    struct Expected {
        int first, last;
        QVariant key;
        double sum;
    };
    const Expected expected[] = {{0, 1, 1, 5.5}, {2, 3, QString("a"), 4}, {4, 4, 1, -1.25}, {5, 6, QVariant(), 5}};
    ASSERT_EQ(groups.size(), qsizetype(std::size(expected)));
    for (int g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(groups[g].first, expected[g].first);
        EXPECT_EQ(groups[g].last, expected[g].last);
        EXPECT_EQ(groups[g].key, expected[g].key);
        EXPECT_DOUBLE_EQ(groups[g].sums[0], expected[g].sum);
        EXPECT_DOUBLE_EQ(groups[g].sums[1], expected[g].last - expected[g].first + 1);
    }
    EXPECT_TRUE(pf::groupRows(0, [](int) { return QVariant(1); }).isEmpty());
}

TEST(GroupingBreaks, AnOuterBreakBreaksTheLevelsInsideIt)
{
    // Worker, then product: the product changes with the worker, or stays as he changes.
    const QStringList rows[] = {{"Иванов", "Кольца"}, {"Иванов", "Плиты"}, {"Петров", "Блоки"},
                                {"Петров", "Блоки"},  {"Петров", "Плиты"}, {"Сидоров", "Плиты"}};
    pf::GroupBreaks breaks(2);
    std::vector<int> levels;
    for (const QStringList& row : rows)
        levels.push_back(breaks.next([&](int level) { return row[level]; }));
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 0, 2, 1, 0}));
    EXPECT_EQ(breaks.key(0).toString(), "Сидоров");
    EXPECT_EQ(breaks.key(1).toString(), "Плиты");
}

TEST(GroupingMemTable, CopiesTheSourceAndKeepsTheCopyWhenTheSourceCloses)
{
    MemoryDataSet source(kFields, kPieces);
    pf::MemTable copy;
    EXPECT_THROW(copy.open(), pf::DbError);   // no source yet

    copy.setSource(&source);
    copy.open();   // opens the source too
    ASSERT_TRUE(source.active());
    ASSERT_EQ(copy.fieldCount(), source.fieldCount());
    for (int c = 0; c < copy.fieldCount(); ++c) {
        EXPECT_EQ(copy.fieldDef(c).name, source.fieldDef(c).name);
        EXPECT_EQ(copy.fieldDef(c).type, source.fieldDef(c).type);
    }
    ASSERT_EQ(copy.recordCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < copy.fieldCount(); ++c)
            EXPECT_EQ(copy.value(r, c), source.value(r, c)) << r << ":" << c;
    EXPECT_TRUE(copy.fieldAt(1, "summa").isNull());

    // Each keeps a cursor of its own, and the copy outlives the source's rows.
    copy.setRecNo(4);
    EXPECT_EQ(source.recNo(), 1);
    source.close();
    EXPECT_EQ(copy.recordCount(), 5);
    EXPECT_EQ(copy.fieldByName("fio").asString(), "Петров");
    EXPECT_DOUBLE_EQ(copy.fieldByName("summa").asFloat(), 20.25);

    // Opening again copies what the source shows now; closing drops the copy.
    source.setFilter("fio='Иванов'");
    source.setFiltered(true);
    copy.open();
    EXPECT_EQ(copy.recordCount(), 3);
    copy.close();
    EXPECT_EQ(copy.recordCount(), 0);
    EXPECT_EQ(copy.value(0, 0), QVariant());
}

}   // namespace
