/*
 * Three tabs each show the month's timesheet of one shift, in grids bound to DataModule6's
 * H_Tabel_1, H_Tabel_2 and H_Tabel_3. A month or year change sets mnth, yea, date1 and date2 on
 * all three queries, re-marks the day columns and reopens them, and a draw hook styles each day
 * cell by its hours. The rebuild closes the grids, rebuilds the shift rows with progress on PB and
 * reopens them. Printing hands the month to Form15, and the Excel export reads Form15's H_Tabel,
 * which sums all shifts per worker.
 */
#include "shift_timesheet_window.h"

#include "data/data_module.h"
#include "domain/month_rebuild.h"
#include "reports/month_timesheet_report.h"
#include "domain/spreadsheet_export.h"
#include "timesheets/timesheet_month.h"

#include "platform/ui/application.h"
#include "platform/ui/handler.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TForm19* Form19 = nullptr;

using namespace timesheet;

namespace {

// Here the days start at column index 1, right after the name; ComboBox1Change passes that 1 to
// markDays.
QVector<pf::GridColumn> shiftColumns()
{
    QVector<pf::GridColumn> columns{{QStringLiteral("fio"), QStringLiteral("Фамилия И. О."), 208}};
    columns += dayColumns();
    pf::GridColumn total{QStringLiteral("summ"), QStringLiteral("Итого"), 47, Qt::AlignCenter};
    total.bold = true;
    total.background = kTotals;
    columns.append(total);
    return columns;
}

}   // namespace

QStringList TForm19::years(int first, int last)
{
    // Returns an empty list when first is after last.
    QStringList list;
    for (int y = first; y <= last; ++y)
        list << QString::number(y);
    return list;
}

TForm19::TForm19(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form19"));
    setCaption(QStringLiteral("Табель по времени"));
    resize(1000, 560);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    ComboBox1 = monthBox(this, "ComboBox1");
    ComboBox2 = yearBox(this, "ComboBox2");
    Button5 = pf::ui::button(this, "Button5", QStringLiteral("Обновить"));
    Button6 = pf::ui::button(this, "Button6", QStringLiteral("Печать"));
    Button4 = pf::ui::button(this, "Button4", QStringLiteral("Выход"));
    top->addWidget(ComboBox1);
    top->addWidget(ComboBox2);
    top->addWidget(Button5);
    top->addWidget(Button6);
    top->addStretch();
    top->addWidget(Button4);
    layout->addLayout(top);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The three pages are built the same way. s picks which member pointer gets the grid, and only
    // the first page gets Перестроить, the progress bar and Excel.
    const QVector<pf::Query*> shifts = queries();
    for (int s = 0; s < 3; ++s) {
        auto* page = new QWidget(PageControl1);
        auto* pageLayout = new QVBoxLayout(page);
        auto* grid = new pf::DbGrid(page);
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(s + 1));
        grid->setAccessibleName(QStringLiteral("Смена №%1").arg(s + 1));
        grid->setColumns(shiftColumns());
        grid->setDataSource(new pf::DataSource(shifts[s], grid));
        grid->setKeepStylesWhenSelected(false);
        grid->setTextElideMode(Qt::ElideNone);   // two-digit hours in the narrow day columns
        grid->setDrawCellHook([this](const pf::GridColumn& c, const pf::GridRow& r, pf::CellStyle& st) {
            DBGrid1DrawColumnCell(c, r, st);
        });
        pageLayout->addWidget(grid);
        (s == 0 ? DBGrid1 : s == 1 ? DBGrid2 : DBGrid3) = grid;
        if (s == 0) {
            auto* bar = new QHBoxLayout();
            Button1 = pf::ui::button(page, "Button1", QStringLiteral("Перестроить"));
            PB = new QProgressBar(page);
            PB->setObjectName(QStringLiteral("PB"));
            PB->setAccessibleName(QStringLiteral("Перестроение табеля"));
            PB->setMinimum(1);
            PB->setVisible(false);
            Button2 = pf::ui::button(page, "Button2", QStringLiteral("Excel"));
            bar->addWidget(Button1);
            bar->addWidget(PB, 1);
            bar->addStretch();
            bar->addWidget(Button2);
            pageLayout->addLayout(bar);
        }
        PageControl1->addTab(page, QStringLiteral("Смена №%1").arg(s + 1));
    }
    layout->addWidget(PageControl1, 1);

    setCancelButton(Button4);
    setButtonResult(Button4, pf::ModalResult::Cancel);

    pf::on(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    pf::on(ComboBox2, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    pf::on(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    pf::on(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    pf::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

QVector<pf::Query*> TForm19::queries() const
{
    return {DataModule6->H_Tabel_1, DataModule6->H_Tabel_2, DataModule6->H_Tabel_3};
}

void TForm19::openMonth(const QDate& date)
{
    ComboBox1->setCurrentIndex(date.month() - 1);
    // 2007 to next year, and a year outside them when the date lies there.
    const int y = date.year(), next = pf::Application::today().year() + 1;
    ComboBox2->clear();
    ComboBox2->addItems(years(std::min(2007, y), std::max(next, y)));
    ComboBox2->setCurrentIndex(ComboBox2->findText(QString::number(y)));
    pf::guarded([this] { ComboBox1Change(); });
    showModal();
    closeGrids();
}

void TForm19::openGrids()
{
    for (pf::Query* q : queries())
        q->open();
}

void TForm19::closeGrids()
{
    for (pf::Query* q : queries())
        q->close();
}

void TForm19::ComboBox1Change()
{
    const int monthNumber = month(), yearNumber = year();
    // days_ is read by the draw hook to blank the day cells past the month's end.
    days_ = daysIn(monthNumber, yearNumber);
    for (pf::Query* q : queries()) {
        q->close();
        q->paramByName(QStringLiteral("mnth")).setValue(monthNumber);
        q->paramByName(QStringLiteral("yea")).setValue(yearNumber);
        // date1 is the month's first day and date2 the first day of the next month, so the month
        // is the range between them.
        q->paramByName(QStringLiteral("date1")).setDate(firstDay(monthNumber, yearNumber));
        q->paramByName(QStringLiteral("date2")).setDate(nextFirstDay(monthNumber, yearNumber));
    }
    // Days past the month's end are also read-only (see the cell marks).
    for (pf::DbGrid* grid : grids()) {
        QVector<pf::GridColumn> columns = grid->columns();
        markDays(columns, 1, monthNumber, yearNumber, palette());
        grid->setColumns(columns);
    }
    openGrids();
}

// Only fields d1 to d31 are styled. A zero is grey, unless the column carries the weekend colour.
// Past the month's end a zero takes the base colour, even on a weekend, so it vanishes. Exactly 8
// hours is bold, and more than 8 is bold on a green background.
void TForm19::DBGrid1DrawColumnCell(const pf::GridColumn& column, const pf::GridRow& row, pf::CellStyle& style) const
{
    if (!column.field.startsWith(QLatin1Char('d')))
        return;
    const int day = column.field.mid(1).toInt();
    if (day < 1 || day > 31)
        return;
    const qint64 value = row.fieldByName(column.field).asLargeInt();
    const bool red = column.color == kWeekend;
    if (value == 0) {
        if (!red)
            style.foreground = kSilver;
        if (day > days_)
            style.foreground = palette().color(QPalette::Base);
    } else if (value == 8) {
        style.font.setBold(true);
        if (!red)
            style.foreground = palette().color(QPalette::Text);
    } else if (value > 8) {
        style.font.setBold(true);
        style.background = kMoneyGreen;
    }
}

void TForm19::Button5Click()
{
    closeGrids();
    openGrids();
}

void TForm19::Button1Click()
{
    // The month and year are read before the grids close and are captured by value for the
    // rebuild. The grids reopen in the final callback.
    const int monthNumber = month(), yearNumber = year();
    closeGrids();
    rebuildMonth(
        PB, monthNumber, yearNumber,
        [monthNumber, yearNumber](const rebuild::Progress& progress) {
            rebuild::shiftRows(*DataModule6, monthNumber, yearNumber, progress);
        },
        [this] { openGrids(); });
}

void TForm19::Button6Click()
{
    // Form15 shows the month with its title followed by " г.".
    Form15->openMonth(month(), year(), monthTitle(month(), year()) + QStringLiteral(" г."));
}

void TForm19::Button2Click()
{
    pf::Query* q = Form15->H_Tabel;
    q->close();
    // Only mnth and yea are set, the parameters this query is given here.
    q->paramByName(QStringLiteral("mnth")).setValue(month());
    q->paramByName(QStringLiteral("yea")).setValue(year());
    q->open();
    spreadsheet::TableExport table;
    table.records = q->recordCount();
    table.firstRow = 3;
    table.hiddenWhileFilled = true;
    table.caption = [this](const QString& caption) { Button2->setText(caption); };
    table.head = [this] {
        WriteCell(1, 1, 1, monthTitle(month(), year()), true, true, true);
        WriteCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true);
        for (int d = 1; d <= 31; ++d)
            WriteCell(1, d + 1, 2, QString::number(d), false, true, true);
        WriteCell(1, 33, 2, QStringLiteral("Итого"), true, true, true);
    };
    table.line = [q](int record, int row) {
        WriteCell(1, 1, row, q->fieldAt(record, QStringLiteral("fio")).asString(), true, true, false);
        // The total is summed here from sd1 to sd31, not taken from the query. Days are written to
        // columns 2 to 32 and the total to column 33.
        qint64 total = 0;
        for (int d = 1; d <= 31; ++d) {
            const pf::Field f = q->fieldAt(record, QStringLiteral("sd%1").arg(d));
            WriteCell(1, d + 1, row, f.asString(), false, true, false);
            total += f.asLargeInt();
        }
        WriteCell(1, 33, row, QString::number(total), false, true, false);
    };
    spreadsheet::exportTable(table);
    // The query is closed again so Form15 finds it closed the next time it is used.
    q->close();
}

void TForm19::FormActivate()
{
    // Resets the caption that the export changes while it runs.
    Button2->setText(QStringLiteral("Excel"));
}
