#pragma once

#include "form.h"

#include <QColor>
#include <QStringList>
#include <QVector>

class QChart;
class QChartView;
class QPushButton;

namespace pf {

// One series of a chart: its name in the legend, its colour, a value per category.
struct ChartSeries {
    QString name;
    QColor colour;
    QVector<double> values;
};

// What a chart window shows: per category the series' bars side by side, or
// stacked into one bar.
struct Chart {
    enum class Kind { Bars, StackedBars };
    Kind kind = Kind::Bars;
    QString title;          // the window's caption and the chart's heading
    QString categoryAxis;   // the title under the categories
    QString valueAxis;      // the title beside the values
    QStringList categories;   // a name repeated is shown with its ordinal: "Кирпич (2)"
    QVector<ChartSeries> series;
    QString fileName;   // what "Сохранить PNG" proposes, without folder and extension
};

// A chart in a window of its own, with its title, axis titles and legend;
// "Сохранить PNG" writes the chart as painted to a file the user names,
// proposed in the documents folder.
class ChartWindow : public Form {
    Q_OBJECT
public:
    explicit ChartWindow(const Chart& chart, QWidget* parent = nullptr);

    QChartView* view;
    QPushButton* savePng;       // "Сохранить PNG"
    QPushButton* closeButton;   // "Закрыть"

    QChart* chart() const;
    // The file "Сохранить PNG" proposes.
    QString proposedPng() const;
    void savePngClick();

private:
    QString fileName_;
};

// Shows the chart in its window, modally.
void openChart(const Chart& chart, QWidget* parent = nullptr);

}   // namespace pf
