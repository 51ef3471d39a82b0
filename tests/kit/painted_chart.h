#pragma once

#include "platform/ui/chart_window.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QTextDocument>

namespace kit {

// A chart window as painted: its plot area's pixels near a colour (the
// legend's marks left out), and its bar sets as the chart holds them.
struct PaintedChart {
    explicit PaintedChart(pf::ChartWindow& window)
        : window(window), image(window.view->grab().toImage()),
          plot(window.view->mapFromScene(window.chart()->plotArea()).boundingRect() & image.rect())
    {
    }

    int near(const QColor& colour) const
    {
        int n = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                n += std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                        std::abs(p.blue() - colour.blue()) <=
                    30;
            }
        return n;
    }
    QAbstractBarSeries* bars() const { return static_cast<QAbstractBarSeries*>(window.chart()->series().front()); }
    QBarSet* set(int k) const { return bars()->barSets().at(k); }
    // The categories as read on the axis, a label's lines joined by blanks.
    QStringList categories() const
    {
        QStringList read;
        for (const QString& label :
             static_cast<QBarCategoryAxis*>(window.chart()->axes(Qt::Horizontal).front())->categories()) {
            QTextDocument text;
            text.setHtml(label);
            read << text.toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        return read;
    }

    pf::ChartWindow& window;
    QImage image;
    QRect plot;
};

}   // namespace kit
