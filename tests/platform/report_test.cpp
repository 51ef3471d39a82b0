/*
 * Tests the report engine in two ways. First, the expression language: each text is parsed into an
 * Expression, evaluated against a record looked up by field name, and printed through a mask.
 * Second, whole reports: prepare runs a Layout of title, group, detail, summary and page-footer
 * bands over a DataSetCursor of an in-memory data set. It returns Pages, whose text is compared
 * line by line. Each test opens the data set before prepare, and a filter set on it narrows the
 * rows the report runs through. One test writes the pages to a PDF and reads the text back with
 * pdftotext.
 */
#include "memory_data_set.h"

#include "platform/report/expression.h"
#include "platform/report/report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using pf::report::Band;
using pf::report::Item;

// Field names are lowered before lookup, so an expression may spell them in any case while the
// record keys stay lower-case. A field missing from the record gives an invalid QVariant.
QVariant evaluate(const QString& text, const QVariantMap& record = {})
{
    return pf::report::Expression(text).evaluate([&](const QString& f) { return record.value(f.toLower()); });
}

// One row of the parameterized table: the expression text, the text expected after printing, and
// the mask passed to printed, with empty meaning no mask.
struct ExpressionCase {
    const char* text;
    const char* printed;
    const char* mask;
};

class ExpressionCases : public ::testing::TestWithParam<ExpressionCase> { };

TEST_P(ExpressionCases, EvaluatesAndPrints)
{
    const ExpressionCase& c = GetParam();
    // summa 240 with sum_time 0 lets one case divide by zero, and color 3 takes the RAL branch of
    // the nested IF.
    const QVariantMap record{{"naimen", 1}, {"color", 3}, {"summa", 240.0}, {"sum_time", 0}, {"vid", "Формовка"}};
    EXPECT_EQ(pf::report::printed(evaluate(QString::fromUtf8(c.text), record), QString::fromLatin1(c.mask)),
              QString::fromUtf8(c.printed))
        << c.text;
}

// The cases cover nested IF, operator precedence, string concatenation with STR, and a leading
// minus. A division by zero prints 0.00 under its mask, and an unknown field adds nothing, so
// no_such_field + 1 prints 1.
INSTANTIATE_TEST_SUITE_P(
    Language, ExpressionCases,
    ::testing::Values(
        ExpressionCase{"IF(naimen=0,'Готовая продукция','Заготовки')", "Заготовки", ""},
        ExpressionCase{"if(color>0,if(color=1,' (грунт)',' (RAL: '+STR(color)+')'),' ')", " (RAL: 3)", ""},
        ExpressionCase{"1 + 2 * 3", "7", "#0"}, ExpressionCase{"(1 + 2) * 3", "9", "#0"},
        ExpressionCase{"summa/1.2", "200.00", "#0.00"}, ExpressionCase{"summa/sum_time", "0.00", "#0.00"},
        ExpressionCase{"'a' + 'b' + STR(2)", "ab2", ""}, ExpressionCase{"vid + ': ' + STR(summa)", "Формовка: 240", ""},
        ExpressionCase{"-summa + 0.5", "-239.500", "#0.000"}, ExpressionCase{"no_such_field + 1", "1", "#0"}));

// Construction alone throws std::runtime_error, for a dangling operator, IF with two arguments, an
// unclosed call or quote, and an unknown function.
TEST(ReportExpression, MalformedTextIsRefused)
{
    for (const char* bad : {"1 +", "IF(1,2)", "sum(", "'open", "foo(1)"})
        EXPECT_THROW(pf::report::Expression(QString::fromLatin1(bad)), std::runtime_error) << bad;
}

// Workers with their products: groups by worker and by product inside it.
MemoryDataSet journal()
{
    using pf::FieldType;
    // Иванов has two Кольца rows and one Плиты row, and Петров one Плиты row. f_sum7 is 7 on every
    // Иванов row and 0 on Петров's, so the worker footer shows 7 or 0.
    return MemoryDataSet(
        {{"fio", FieldType::Text}, {"nom", FieldType::Text}, {"summa", FieldType::Float}, {"f_sum7", FieldType::Float}},
        {{QString("Иванов"), QString("Кольца"), 100.0, 7.0},
         {QString("Иванов"), QString("Кольца"), 50.0, 7.0},
         {QString("Иванов"), QString("Плиты"), 30.0, 7.0},
         {QString("Петров"), QString("Плиты"), 20.0, 0.0}});
}

pf::report::Layout groupedLayout()
{
    pf::report::Layout l;
    // The title label is named QRLabel1 so a test can find it through Layout::item and change its
    // text.
    l.title.items = {{Item::Label, "Отчет", 0, 0, 0, Qt::AlignLeft, true, {}, "QRLabel1"}};
    // Groups nest in list order, fio outside and nom inside. Each group has a header band printing
    // its key and a footer whose sum(summa) covers only that group's rows, as the expected text
    // below shows.
    l.groups = {
        {"fio", Band{{{Item::Value, "fio"}}},
         Band{{{Item::Label, "Рабочий:"},
               {Item::Value, "sum(summa)", 40, 0, 0, Qt::AlignRight, false, "#0.00"},
               {Item::Value, "f_sum7", 80}}}},
        {"nom", Band{{{Item::Value, "nom"}}},
         Band{{{Item::Label, "Изделие:"}, {Item::Value, "sum(summa)", 40, 0, 0, Qt::AlignRight, false, "#0.00"}}}}};
    l.detail.items = {{Item::Value, "summa", 40, 0, 0, Qt::AlignRight, false, "#0.00"}};
    l.summary.items = {{Item::Label, "Итого:"}, {Item::Value, "sum(summa)", 40, 0, 0, Qt::AlignRight, false, "#0.00"}};
    // PAGENUMBER prints the number of the page it lands on, so a one-page report ends with 1.
    l.pageFooter.items = {{Item::Value, "PAGENUMBER", 0, 0, 0, Qt::AlignRight}};
    return l;
}

TEST(Report, GroupFootersSumTheirGroupAndTheSummaryEverything)
{
    MemoryDataSet rows = journal();
    rows.open();
    pf::report::Layout layout = groupedLayout();
    layout.item("QRLabel1")->text = "Отчет за июнь";
    const QVector<pf::report::Page> pages = prepare(layout, pf::report::DataSetCursor(rows));
    ASSERT_EQ(pages.size(), 1);
    // Trace: headers Иванов and Кольца, details 100 and 50, then the Кольца footer 150.00; Плиты
    // 30 with its footer 30.00; the Иванов footer 180.00 and f_sum7 7. Петров adds 20, with both
    // footers 20.00 and f_sum7 0. The summary totals 200.00 and the page footer prints 1.
    EXPECT_EQ(
        pages[0].text(),
        QStringList(
            {"Отчет за июнь", "Иванов",   "Кольца",   "100.00", "50.00",  "Изделие:", "150.00", "Плиты", "30.00",
             "Изделие:",      "30.00",    "Рабочий:", "180.00", "7",      "Петров",   "Плиты",  "20.00", "Изделие:",
             "20.00",         "Рабочий:", "20.00",    "0",      "Итого:", "200.00",   "1"})
            .join('\n'));

    // A filter changes what the report runs through.
    rows.setFilter("fio='Петров'");
    // With the filter on, only Петров's row runs, so the report ends with the summary 20.00 and
    // page 1.
    rows.setFiltered(true);
    EXPECT_TRUE(prepare(layout, pf::report::DataSetCursor(rows))[0].text().endsWith("Итого:\n20.00\n1"));
}

TEST(Report, NoRecordsStillGiveTheTitleAndZeroTotals)
{
    MemoryDataSet rows = journal();
    rows.setFilter("fio='Сидоров'");
    rows.setFiltered(true);
    rows.open();
    const auto pages = prepare(groupedLayout(), pf::report::DataSetCursor(rows));
    ASSERT_EQ(pages.size(), 1);
    // With no rows, no group header, footer or detail band prints, but the title, the summary with
    // 0.00 and the page number still do.
    EXPECT_EQ(pages[0].text(), "Отчет\nИтого:\n0.00\n1");
}

TEST(Report, BandsThatDoNotFitMoveToTheNextPageWithItsNumber)
{
    using pf::FieldType;
    QVector<pf::Row> many;
    // Rows 1 to 120, whose sum is 120 × 121 / 2 = 7260.
    for (int i = 1; i <= 120; ++i)
        many.append(pf::Row{QVariant(i)});
    MemoryDataSet rows({{"n", FieldType::Integer}}, many);
    rows.open();
    pf::report::Layout layout;
    layout.detail.items = {{Item::Value, "n"}};
    layout.summary.items = {{Item::Value, "sum(n)"}};
    layout.pageFooter.items = {{Item::Value, "PAGENUMBER", 0, 0, 0, Qt::AlignRight}};
    const auto pages = prepare(layout, pf::report::DataSetCursor(rows));
    // 297 mm less 2 × 10 mm of margins and a 5 mm page footer hold 54 lines of 5 mm.
    ASSERT_EQ(pages.size(), 3);
    // At 54 rows a page, page 1 holds rows 1 to 54 and page 2 starts at 55. Three pages are
    // needed, and the last ends with row 120, the summary 7260 and page number 3.
    EXPECT_TRUE(pages[0].text().startsWith("1\n2\n"));
    EXPECT_TRUE(pages[0].text().endsWith("\n54\n1"));
    EXPECT_TRUE(pages[1].text().startsWith("55\n"));
    EXPECT_TRUE(pages[2].text().endsWith("\n120\n7260\n3"));
    // No item may reach below 287 mm, the page height less the bottom margin; the extra 0.001
    // absorbs floating-point rounding.
    for (const auto& page : pages)
        for (const auto& item : page.items)
            EXPECT_LE(item.rect.bottom(), 287.001);
}

TEST(Report, APdfHoldsThePreparedTexts)
{
    MemoryDataSet rows = journal();
    rows.open();
    pf::report::Layout layout = groupedLayout();
    // The PDF is written with landscape on, and only the group texts and totals are checked in it.
    layout.landscape = true;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    pf::report::writePdf(layout, prepare(layout, pf::report::DataSetCursor(rows)), pdf);
    QProcess text;
    // pdftotext is looked up on PATH; -layout keeps each line's words together and - sends the
    // text to standard output. The test fails if it does not finish within 20 seconds.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("Иванов")) << out.toStdString();
    EXPECT_TRUE(out.contains("180.00"));
    EXPECT_TRUE(out.contains("200.00"));
}

}   // namespace
