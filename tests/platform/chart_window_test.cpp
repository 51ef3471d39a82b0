/*
 * Tests the chart window against charts built by chart(), once for side-by-side bars and once for
 * stacked bars. inChart registers a handler for the form named "ChartWindow" and then calls
 * pf::openChart, so each test body runs while the window is up; the handler then answers Cancel.
 * The tests check the QChart the window built: its series, bar sets, axes and legend. They also
 * count painted pixels near each series colour, so bar areas are checked to scale. Further tests
 * cover how category names are de-duplicated, wrapped and escaped, and how the chart is saved as a
 * PNG through file-dialog answers queued on `files`.
 */
#include "kit/core.h"
#include "kit/painted_chart.h"

#include "platform/ui/chart_window.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLegend>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QValueAxis>

namespace {

// kBlue and kOrange are the colours of the two series in chart(). No series uses kGreen, so its
// pixel count must stay at zero.
const QColor kBlue(31, 119, 180), kOrange(255, 127, 14), kGreen(44, 160, 44);

// Pixels of an image near a colour.
int near(const QImage& image, const QColor& colour)
{
    // A pixel counts when the absolute differences of its red, green and blue channels add up to
    // 30 or less. For example, (40, 119, 180) is 9 away from kBlue and counts. The comparison's
    // bool result adds 0 or 1 to n.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                    std::abs(p.blue() - colour.blue()) <=
                30;
        }
    return n;
}

// Two series over three months; the second is three times the first.
pf::Chart chart(pf::Chart::Kind kind)
{
    // Every value of the orange series is three times the matching blue value, so its painted area
    // should be about three times as large. Stacked, March reaches 30 + 90 = 120.
    pf::Chart c;
    c.kind = kind;
    c.title = "Выплаты по месяцам";
    c.categoryAxis = "Месяц";
    c.valueAxis = "Сумма, р.";
    c.categories = {"янв 2026", "фев 2026", "мар 2026"};
    c.series = {{"Сдельно", kBlue, {10, 20, 30}}, {"Хоз. работы", kOrange, {30, 60, 90}}};
    c.fileName = "Выплаты: январь-март 2026";
    return c;
}

class ChartWindowTest : public kit::UiTest, public ::testing::WithParamInterface<pf::Chart::Kind> {
protected:
    // The handler is registered before pf::openChart so that it catches the window when it is
    // shown. If no form named "ChartWindow" appears, ran stays false and the expectation fails.
    // Returning Cancel ends the window after the body.
    void inChart(const pf::Chart& data, std::function<void(pf::ChartWindow&)> body)
    {
        bool ran = false;
        modals.on("ChartWindow", [&](pf::Form& form) {
            ran = true;
            body(static_cast<pf::ChartWindow&>(form));
            return pf::ModalResult::Cancel;
        });
        pf::openChart(data);
        EXPECT_TRUE(ran);
    }
    // The temporary directory that the save test answers the file dialog with.
    QTemporaryDir dir;
};

TEST_P(ChartWindowTest, ShowsTheSeriesWithTitlesAndLegendAndPaintsTheirColoursToScale)
{
    inChart(chart(GetParam()), [&](pf::ChartWindow& window) {
        EXPECT_EQ(window.caption(), "Выплаты по месяцам");
        QChart* c = window.chart();
        EXPECT_EQ(c->title(), "Выплаты по месяцам");
        EXPECT_TRUE(c->legend()->isVisible());
        // Both bar sets live in a single bar series, not one series per set.
        ASSERT_EQ(c->series().size(), 1);
        auto* bars = static_cast<QAbstractBarSeries*>(c->series().front());
        EXPECT_EQ(bars->type(),
                  GetParam() == pf::Chart::Kind::Bars ? QAbstractSeries::SeriesTypeBar
                                                      : QAbstractSeries::SeriesTypeStackedBar);
        ASSERT_EQ(bars->count(), 2);
        EXPECT_EQ(bars->barSets()[0]->label(), "Сдельно");
        EXPECT_EQ(bars->barSets()[1]->at(2), 90);
        auto* months = static_cast<QBarCategoryAxis*>(c->axes(Qt::Horizontal).front());
        EXPECT_EQ(months->categories(), QStringList({"янв 2026", "фев 2026", "мар 2026"}));
        EXPECT_EQ(months->titleText(), "Месяц");
        auto* money = static_cast<QValueAxis*>(c->axes(Qt::Vertical).front());
        EXPECT_EQ(money->titleText(), "Сумма, р.");
        // The value axis must reach the tallest bar: 90 for side-by-side bars, 30 + 90 = 120 when
        // March is stacked.
        EXPECT_GE(money->max(), GetParam() == pf::Chart::Kind::Bars ? 90 : 120);

        const kit::PaintedChart painted(window);
        // Blue must be above 300 pixels, so the ratio is not taken on a handful of stray pixels.
        const int blue = painted.near(kBlue), orange = painted.near(kOrange);
        EXPECT_GT(blue, 300);
        // Three times the money, about three times the painted bars.
        EXPECT_GT(orange, 2.5 * blue);
        EXPECT_LT(orange, 3.5 * blue);
        EXPECT_EQ(painted.near(kGreen), 0);   // no series of that colour
    });
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartWindowTest,
                         ::testing::Values(pf::Chart::Kind::Bars, pf::Chart::Kind::StackedBars));

TEST_F(ChartWindowTest, CategoriesKeepTheirBarsAndReadWhole)
{
    pf::Chart data = chart(pf::Chart::Kind::Bars);
    // The repeated category keeps a bar of its own. The painted axis then reads "Кирпич (2)" for
    // the third one.
    data.categories = {"Кирпич", "Уборка", "Кирпич"};
    inChart(data, [&](pf::ChartWindow& window) {
        EXPECT_EQ(kit::PaintedChart(window).categories(), QStringList({"Кирпич", "Уборка", "Кирпич (2)"}));
    });
    // Long names go onto lines of their own; text that reads as markup stays text.
    data.categories = {"Блоки фундаментные", "Сваи и опоры", "<b>Плиты</b> & лотки"};
    inChart(data, [&](pf::ChartWindow& window) {
        auto* axis = static_cast<QBarCategoryAxis*>(window.chart()->axes(Qt::Horizontal).front());
        // The axis categories hold HTML: "<" and "&" are escaped and a line break goes at a space.
        // Read back from the painted chart, the same labels come out as the plain names.
        EXPECT_EQ(axis->categories(),
                  QStringList({"Блоки<br>фундаментные", "Сваи и<br>опоры", "&lt;b&gt;Плиты&lt;/b&gt;<br>&amp; лотки"}));
        EXPECT_EQ(kit::PaintedChart(window).categories(),
                  QStringList({"Блоки фундаментные", "Сваи и опоры", "<b>Плиты</b> & лотки"}));
    });
}

TEST_F(ChartWindowTest, SavesTheChartAsPngUnderTheNameTheUserChose)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Two answers are queued in order: the first click gets a path with no extension, and the
    // second gets an empty answer, which acts as a cancel. The file then appears as "график.png",
    // so ".png" is added to the name.
    files.answer(dir.filePath("график"));
    files.answer({});
    inChart(chart(pf::Chart::Kind::Bars), [&](pf::ChartWindow& window) {
        EXPECT_EQ(window.savePng->text(), "Сохранить PNG");
        window.savePng->click();
        window.savePng->click();   // cancelled
        const QImage saved(dir.filePath("график.png"));
        ASSERT_FALSE(saved.isNull());
        // The saved image is in device pixels, so its size is the view's size times its device
        // pixel ratio.
        EXPECT_EQ(saved.size(), window.view->size() * window.view->devicePixelRatio());
        EXPECT_GT(near(saved, kOrange), 300);
    });
    ASSERT_EQ(files.asked().size(), 2u);
    EXPECT_EQ(files.asked()[0].caption, "Сохранить PNG");
    // The proposed name is the chart's fileName in the documents folder, with ".png" added.
    // "Выплаты: январь-март 2026" becomes "Выплаты_ январь-март 2026.png": the colon is replaced
    // and the space after it is kept.
    EXPECT_EQ(files.asked()[0].proposed, documents + "/Выплаты_ январь-март 2026.png");
    EXPECT_EQ(files.asked()[0].filter, "PNG (*.png)");
}

}   // namespace
