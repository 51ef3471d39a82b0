/*
 * Builds a window around a Qt Charts bar chart from a Chart description: one bar set per series, a
 * category axis with unique, wrapped labels, and a value axis that starts at zero when all data
 * are positive. The caller's series colours override the theme's once the series is in the chart,
 * and bar labels contrast with their fill. Below the chart sit "Сохранить PNG", which grabs the
 * view as painted into a file, and "Закрыть", which ends the modal run. openChart builds the
 * window on the stack and shows it modally.
 */
#include "chart_window.h"

#include "file_dialogs.h"
#include "handler.h"
#include "messages.h"
#include "widgets.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStackedBarSeries>
#include <QStyle>
#include <QVBoxLayout>
#include <QValueAxis>

namespace pf {

namespace {

// A category's label: its words in lines of about ten letters, as the axis
// cuts a line wider than its place short. The axis reads labels as HTML.
QString wrapped(const QString& text)
{
    // Example: "Кирпич красный облицовочный" gives "Кирпич" (6), then 6+1+7 = 14 exceeds ten, so
    // "красный" starts a new line, and so does "облицовочный"; the result is three lines joined by
    // <br>. A single word longer than ten stays whole.
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The empty-line test keeps a long first word from being preceded by an empty line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > 10) {
            lines << line.toHtmlEscaped();
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // Each line is escaped on its own before joining, so the <br> tags stay markup while text like
    // "<" or "&" does not.
    lines << line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

}   // namespace

ChartWindow::ChartWindow(const Chart& data, QWidget* parent) : Form(parent), fileName_(data.fileName)
{
    setObjectName(QStringLiteral("ChartWindow"));
    setCaption(data.title);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    auto* chart = new QChart();
    chart->setTitle(data.title);
    QFont heading = chart->titleFont();
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    heading.setBold(true);
    chart->setTitleFont(heading);
    chart->setAnimationOptions(QChart::NoAnimation);   // painted whole at once, for the eye and for a saved file

    // The cast gives both arms of the conditional the common base type.
    QAbstractBarSeries* bars = data.kind == Chart::Kind::StackedBars
        ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries())
        : new QBarSeries();
    for (const ChartSeries& s : data.series) {
        auto* set = new QBarSet(s.name);
        // Values pair with categories by position in the list.
        for (double v : s.values)
            set->append(v);
        bars->append(set);
    }
    // Bars side by side carry their values upright inside them, clear of their neighbours.
    if (data.kind == Chart::Kind::Bars) {
        bars->setLabelsVisible(true);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
        // Labels turned upright fit inside narrow bars; precision 12 keeps up to twelve
        // significant digits.
        bars->setLabelsAngle(-90);
        bars->setLabelsPrecision(12);
    }
    chart->addSeries(bars);
    // The theme colours the sets as they are added; the caller's colours win.
    for (int k = 0; k < data.series.size(); ++k) {
        QBarSet* set = bars->barSets().at(k);
        set->setColor(data.series[k].colour);
        // A factor of 130 divides the colour's brightness by 1.3 for a slightly darker border.
        set->setBorderColor(data.series[k].colour.darker(130));
        // Lightness runs 0–255; a fill above 160 is light enough for black labels, anything else
        // gets white.
        set->setLabelColor(data.series[k].colour.lightness() > 160 ? Qt::black : Qt::white);
    }

    // The axis takes each category once: one repeated gets its ordinal.
    QStringList names, labels;
    for (const QString& c : data.categories) {
        QString name = c;
        // Example: categories "Кирпич", "Кирпич", "Кирпич" become "Кирпич", "Кирпич (2)", "Кирпич
        // (3)"; the loop keeps counting if an earlier category already used the candidate name.
        for (int k = 2; names.contains(name); ++k)
            name = c + QStringLiteral(" (%1)").arg(k);
        names << name;
        labels << wrapped(name);
    }
    auto* categories = new QBarCategoryAxis();
    categories->append(labels);
    categories->setTitleText(data.categoryAxis);
    QFont small = categories->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    categories->setLabelsFont(small);
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    auto* values = new QValueAxis();
    values->setTitleText(data.valueAxis);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);
    // Rounded after the series is attached, so the range covers the data; a positive minimum is
    // then lowered so bars grow from zero, while a negative one is kept.
    values->applyNiceNumbers();
    if (values->min() > 0)
        values->setMin(0);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* box = new QVBoxLayout(this);
    // The view is given the chart built above and draws it.
    view = new QChartView(chart, this);
    view->setObjectName(QStringLiteral("view"));
    view->setAccessibleName(data.title);
    view->setRenderHint(QPainter::Antialiasing);
    box->addWidget(view, 1);
    auto* bar = new QHBoxLayout();
    savePng = ui::button(this, "savePng", QStringLiteral("Сохранить PNG"));
    closeButton = ui::button(this, "closeButton", QStringLiteral("Закрыть"));
    bar->addStretch();
    bar->addWidget(savePng);
    bar->addWidget(closeButton);
    box->addLayout(bar);

    setCancelButton(closeButton);
    setButtonResult(closeButton, ModalResult::Cancel);
    on(savePng, &QPushButton::clicked, this, [this] { savePngClick(); });

    // Falls back to the primary screen when no window is active; the window is centred and takes
    // 90% of that screen's free area in each direction.
    QScreen* screen =
        QApplication::activeWindow() ? QApplication::activeWindow()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, area.size() * 0.9, area));
}

QChart* ChartWindow::chart() const
{
    return view->chart();
}

QString ChartWindow::proposedPng() const
{
    // The proposal is built from the Chart's fileName through safeFileName, placed in the
    // documents folder, with ".png" added.
    return QDir(documentsFolder()).filePath(safeFileName(fileName_) + QStringLiteral(".png"));
}

void ChartWindow::savePngClick()
{
    QString path = askSaveFileName(QStringLiteral("Сохранить PNG"), proposedPng(), QStringLiteral("PNG (*.png)"));
    // An empty path ends the save without writing anything.
    if (path.isEmpty())
        return;
    // "report.PNG" is kept as it is; "report" becomes "report.png" and "report.jpg" becomes
    // "report.jpg.png".
    if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".png");
    // grab() copies the view as it is painted now, at its current size.
    if (!view->grab().save(path, "PNG"))
        showError(QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(path));
}

void openChart(const Chart& chart, QWidget* parent)
{
    // The window lives on the stack and is destroyed when showModal returns.
    ChartWindow window(chart, parent);
    window.showModal();
}

}   // namespace pf
