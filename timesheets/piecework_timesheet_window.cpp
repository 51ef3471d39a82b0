/*
 * One modal window shows whichever of four monthly per-worker timesheet queries a menu command
 * picks. openMode stores that query in cur and the Mode in mode_, selects today's month and blocks
 * in showModal. ComboBox1Change is the one place that loads data: it sets the period on cur and on
 * the four total queries, reopens them, fills the bottom labels and hides the day columns past the
 * month's end. FormActivate binds the grid to cur, the rebuild and Excel buttons work on cur, and
 * once the dialog closes openMode restores the grid and closes the queries.
 */
#include "piecework_timesheet_window.h"

#include "data/data_module.h"
#include "domain/month_rebuild.h"
#include "domain/spreadsheet_export.h"
#include "timesheets/timesheet_month.h"

#include "platform/db/field.h"
#include "platform/ui/accessible_widgets.h"
#include "platform/ui/application.h"
#include "platform/ui/handler.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TForm27* Form27 = nullptr;

using namespace timesheet;

namespace {

// Day d sits at columns[kDayColumn + d - 1], so day 1 is index 2 and day 31 is index 32;
// ComboBox1Change relies on that when it hides days.
constexpr int kDayColumn = 2;   // the grid column of day 1: name and day/night come first

// openMode and ComboBox1Change find s_night and average_price by field name and reach fio as
// columns[0], so those names and that order must hold.
QVector<pf::GridColumn> timesheetColumns()
{
    QVector<pf::GridColumn> columns{{QStringLiteral("fio"), QStringLiteral("Фамилия И. О."), 208},
                                    {QStringLiteral("s_night"), QStringLiteral(" "), 30}};
    columns += dayColumns();
    columns += totalColumns(Qt::AlignLeft | Qt::AlignVCenter, kTotals);
    return columns;
}

// Joins SQL fragments into one statement, one per line, so that each fragment's trailing comma or
// keyword stays apart from the next.
QString lines(const QStringList& text)
{
    return text.join(QLatin1Char('\n'));
}

// A total as the bottom panel shows it, in roubles and kopecks; empty when
// the month has none.
QString totalText(pf::Query* q)
{
    return q->isEmpty() ? QString()
                        : pf::maskedText(q->fieldByName(QStringLiteral("price")).value(), QStringLiteral("#0.00"));
}

}   // namespace

QString TForm27::byWorkerSql(bool utility)
{
    // A line is a worker, a kind and a night flag; its hours and money are
    // those of the line's kind, so lines of 7777 and 7782 add up.
    const QString kind = utility ? QStringLiteral("f.id_o=h.i_type") : QStringLiteral("f.id_o=7778");
    // Each correlated subquery takes its own pair of date parameters, lower bound inclusive and
    // upper exclusive. The average is money over hours, forced to 0 when the hours sum to 0: 10 h
    // at 150 plus 5 h at 120 gives (1500 + 600) / 15 = 140.00.
    return lines({QStringLiteral("select p.s_caption fio, p.id,h.i_type, case when h.i_night=0 then 'дн.' else 'ноч.' "
                                 "end as s_night, h.i_night,"),
                  QStringLiteral("(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and "
                                 "f.d_date>=:d_date2 and f.id_p=p.id and %1 and f.i_night=h.i_night) i_time,")
                      .arg(kind),
                  QStringLiteral("(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where "
                                 "f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=p.id and %1 and "
                                 "f.i_night=h.i_night) f_price,")
                      .arg(kind),
                  QStringLiteral("(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
                                 "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "),
                  QStringLiteral("from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and "
                                 "f.id_p=p.id and %1 and f.i_night=h.i_night) average_price,")
                      .arg(kind),
                  daySumLines(QStringLiteral("\t")),
                  QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h"),
                  utility ? QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id and "
                                           "(i_type=7777 or i_type=7782)")
                          : QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id and "
                                           "i_type=7778 "),
                  QStringLiteral("group by p.id, p.s_caption, h.i_type, h.i_night"), QStringLiteral("order by fio")});
}

// Shift money is (kol_vo - brak) * cena per row, so rejects are not paid. With the left join, a
// worker who has a timesheet line but no shifts gets a null i_time, and the coalesce turns his
// average_price into 0.
QString TForm27::pieceworkSql()
{
    // A worker's hours and money of the month are summed for all workers in
    // one pass over the month's positions, not three times over for each.
    return lines(
        {QStringLiteral("select p.s_caption fio, p.id,h.i_type,"), QStringLiteral("m.i_time,"),
         QStringLiteral("m.money::numeric(10,2) f_price,"),
         QStringLiteral("case when coalesce(m.i_time,0)::numeric(10,2)=0 then 0 else "
                        "coalesce(m.money/m.i_time,0)::numeric(10,2) end average_price,"),
         daySumLines(QStringLiteral("\t")),
         QStringLiteral("from  cmn_contractor.person p join accounts_dep.h_tabel h on h.w_id=p.id"),
         QStringLiteral("left join (select s.w_id, sum(s.time) i_time, sum((s.kol_vo-s.brak)*s.cena) money from "
                        "accounts_dep.smena s where s.data<:d_date1 and s.data>=:d_date2 group by s.w_id) m on "
                        "m.w_id=p.id"),
         QStringLiteral("where h.year=:i_year and h.month=:i_month and i_type=0"),
         QStringLiteral("group by p.id, p.s_caption, h.i_type, m.i_time, m.money"), QStringLiteral("order by fio")});
}

// There is no i_type filter, so every timesheet line of the month joins in, and grouping by person
// folds them into one row per worker. Each side is coalesced to 0, so a worker with only shift
// work or only utility work still gets a sum rather than null.
QString TForm27::generalSql()
{
    // The same, with each worker's utility hours and money of the month
    // summed in one pass too.
    return lines(
        {QStringLiteral("select p.s_caption fio, p.id,"), QStringLiteral("coalesce(m.i_time,0)+coalesce(u.i_time,0) i_time,"),
         QStringLiteral("coalesce(m.money::numeric(10,2),0)+ coalesce(u.money::numeric(10,2),0) f_price,"),
         daySumLines(QStringLiteral("\t")),
         QStringLiteral("from  cmn_contractor.person p join accounts_dep.h_tabel h on h.w_id=p.id"),
         QStringLiteral("left join (select s.w_id, sum(s.time) i_time, sum((s.kol_vo-s.brak)*s.cena) money from "
                        "accounts_dep.smena s where s.data<:d_date1 and s.data>=:d_date2 group by s.w_id) m on "
                        "m.w_id=p.id"),
         QStringLiteral("left join (select f.id_p, sum(f.cnt) i_time, sum(f.cnt*f.price) money from "
                        "accounts_dep.fatigue f where f.d_date<:d_date7 and f.d_date>=:d_date8 group by f.id_p) u "
                        "on u.id_p=p.id"),
         QStringLiteral("where h.year=:i_year and h.month=:i_month"),
         QStringLiteral("group by p.id, p.s_caption, m.i_time, m.money, u.i_time, u.money"),
         QStringLiteral("order by fio")});
}

// Builds all queries up front, one per mode plus the four totals; nothing is opened here, since
// openMode and ComboBox1Change do that once a mode is known.
TForm27::TForm27(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form27"));
    setCaption(QStringLiteral("Табель сделка (27)"));

    H_Tabel0 = DataModule6->newQuery(this, "H_Tabel0", pieceworkSql());

    H_Tabel_all = DataModule6->newQuery(this, "H_Tabel_all", generalSql());

    H_Tabel7777 = DataModule6->newQuery(this, "H_Tabel7777", byWorkerSql(true));
    H_Tabel7778 = DataModule6->newQuery(this, "H_Tabel7778", byWorkerSql(false));

    q_year = newYearQuery(this);

    // A month with shift work only, or utility work only, still has a total.
    all_price = DataModule6->newQuery(
        this, "all_price",
        lines({QStringLiteral("select("),
               QStringLiteral("(coalesce((select sum((s.kol_vo-s.brak)*s.cena) from accounts_dep.smena s where "
                              "s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0),0)+"),
               QStringLiteral("coalesce((select sum(f.cnt*f.price) from accounts_dep.fatigue f where f.d_date<:d_date3 "
                              "and f.d_date>=:d_date4 and f.cnt>0 and f.price>0),0))::numeric(20,2)) price")}));
    price = DataModule6->newQuery(
        this, "price",
        QStringLiteral("select sum((s.kol_vo-s.brak)*s.cena)::numeric(100,2) as price from accounts_dep.smena s where "
                       "s.data<:d_date1 and s.data>=:d_date2 and s.cena>0 and s.kol_vo>0"));
    price7 = DataModule6->newQuery(
        this, "price7",
        QStringLiteral("select sum(f.cnt*f.price)::numeric(100,2) as price from accounts_dep.fatigue f where "
                       "f.d_date<:d_date1 and f.d_date>=:d_date2 and f.cnt>0 and f.price>0 and (f.id_o=7777 or "
                       "f.id_o=7782)"));
    price8 = DataModule6->newQuery(
        this, "price8",
        QStringLiteral("select sum(f.cnt*f.price)::numeric(100,2) as price from accounts_dep.fatigue f where "
                       "f.d_date<:d_date1 and f.d_date>=:d_date2 and f.cnt>0 and f.price>0 and f.id_o=7778"));

    auto* layout = new QVBoxLayout(this);
    DBGrid = new pf::DbGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setAccessibleName(QStringLiteral("Табель"));
    DBGrid->setTextElideMode(Qt::ElideNone);   // two-digit hours in the narrow day columns
    DBGrid->setColumns(timesheetColumns());
    DataSource1 = new pf::DataSource(nullptr, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid->setDataSource(DataSource1);
    layout->addWidget(DBGrid, 1);

    auto* bottom = new QHBoxLayout();
    ComboBox1 = monthBox(this, "ComboBox1");
    cb_year = yearBox(this, "cb_year");
    bottom->addWidget(ComboBox1);
    bottom->addWidget(cb_year);
    // Adds a caption and a selectable value label to the bottom row for each total and returns the
    // value label, which openTotals later fills.
    const auto total = [this, bottom](const char* name, const QString& caption) {
        auto* value = new pf::AmountLabel(caption, this);
        value->setObjectName(QString::fromLatin1(name));
        value->setMinimumWidth(80);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        bottom->addWidget(pf::ui::label(this, "", caption, value));
        bottom->addWidget(value);
        return value;
    };
    DBText1 = total("DBText1", QStringLiteral("Ср. сдел.:"));
    DBText2 = total("DBText2", QStringLiteral("Хоз. работы:"));
    DBText3 = total("DBText3", QStringLiteral("Сделка:"));
    DBText4 = total("DBText4", QStringLiteral("Итого:"));
    bottom->addStretch();
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Excel"));
    Button5 = pf::ui::button(this, "Button5", QStringLiteral("Обновить"));
    Button3 = pf::ui::button(this, "Button3", QStringLiteral("Перестроить"));
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setAccessibleName(QStringLiteral("Перестроение табеля"));
    PB->setMinimum(1);
    PB->setVisible(false);
    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Выход"));
    for (QWidget* w : std::initializer_list<QWidget*>{Button2, Button5, Button3, PB, Button1})
        bottom->addWidget(w);
    layout->addLayout(bottom);

    setCancelButton(Button1);
    setButtonResult(Button1, pf::ModalResult::Cancel);
    DBGrid->setMinimumSize(1100, 460);   // the frame is fixed at what the layout asks
    makeDialogFrame();

    // QComboBox::activated fires only when the user picks an item, so the programmatic selection
    // in openMode must call ComboBox1Change itself.
    pf::on(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    pf::on(cb_year, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    pf::on(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    pf::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    pf::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// showModal blocks, so everything after it runs once the window closes. Name width and column
// visibility are put back to the defaults so that the next mode starts from a known grid. cur
// stays set after it is closed, which is why Button2Click also checks active().
void TForm27::openMode(const Mode& mode)
{
    const QDate today = pf::Application::today();
    Tag = mode.tag;
    setCaption(mode.caption);
    cur = mode.query;
    mode_ = mode;
    DBGrid->setColumnVisible(QStringLiteral("s_night"), mode.nightColumn);
    DBGrid->setColumnVisible(QStringLiteral("average_price"), mode.rateColumn);
    pf::guarded([&] {
        selectMonth(ComboBox1, cb_year, *q_year, today.month(), today.year());
        ComboBox1Change();
    });
    showModal();

    QVector<pf::GridColumn> columns = DBGrid->columns();
    columns[0].width = 208;
    DBGrid->setColumns(columns);
    DBGrid->setColumnVisible(QStringLiteral("s_night"), true);
    DBGrid->setColumnVisible(QStringLiteral("average_price"), true);
    cur->close();
    q_year->close();
}

void TForm27::openPiecework()
{
    // Piecework: no day/night column, the hourly rate shown, name column 238 wide before hidden
    // days widen it.
    openMode({9, QStringLiteral("Табель сделка (27)"), H_Tabel0, 238, false, true});
}

void TForm27::openUtilityByWorker()
{
    openMode({14, QStringLiteral("Табель хоз. работы (27)"), H_Tabel7777, 208, true, true});
}

void TForm27::openAverageRateByWorker()
{
    openMode({15, QStringLiteral("Табель ср. сдельная (27)"), H_Tabel7778, 208, true, true});
}

void TForm27::openGeneral()
{
    // The general query selects neither s_night nor average_price, so this mode hides both
    // columns.
    openMode({17, QStringLiteral("Общий табель (27)"), H_Tabel_all, 304, false, false});
}

void TForm27::ComboBox1Change()
{
    // cur is null until a menu command has opened the window in a mode.
    if (!cur)
        return;
    const int monthNumber = month(), yearNumber = year();
    cur->close();
    setPeriod(*cur, monthNumber, yearNumber);
    cur->open();
    // The totals are only closed and re-parameterised here; openTotals reopens them.
    for (pf::Query* q : {all_price, price, price7, price8}) {
        q->close();
        setPeriod(*q, monthNumber, yearNumber);
    }
    openTotals();

    // Days past the month's end are hidden, the name column wider by their width.
    QVector<pf::GridColumn> columns = DBGrid->columns();
    const int days = markDays(columns, kDayColumn, monthNumber, yearNumber, palette());
    for (int d = 1; d <= 31; ++d)
        columns[kDayColumn + d - 1].visible = d <= days;
    // Example: with nameWidth 208 and a 28-day month, 208 + 20 * (31 - 28) = 268.
    columns[0].width = mode_.nameWidth + 20 * (31 - days);
    DBGrid->setColumns(columns);
}

// Each total query is paired with its label. An empty result leaves the label blank through
// totalText.
void TForm27::openTotals()
{
    const std::pair<pf::Query*, QLabel*> totals[] = {
        {price8, DBText1}, {price7, DBText2}, {price, DBText3}, {all_price, DBText4}};
    for (auto [q, label] : totals) {
        q->open();
        label->setText(totalText(q));
    }
}

void TForm27::Button5Click()
{
    // Reopening reruns cur with the period it already has, picking up rows changed elsewhere.
    if (!cur)
        return;
    cur->close();
    cur->open();
}

void TForm27::Button3Click()
{
    // Whatever the mode, only the utility rows are rebuilt. cur is closed first and reopened only
    // in the final callback.
    if (!cur)
        return;
    const int monthNumber = month(), yearNumber = year();
    cur->close();
    rebuildMonth(
        PB, monthNumber, yearNumber,
        [monthNumber, yearNumber](const rebuild::Progress& progress) {
            // Month and year are captured by value, so the rebuild uses the period as it was when
            // the button was pressed.
            rebuild::utilityRows(*DataModule6, monthNumber, yearNumber, progress);
        },
        [this] { cur->open(); });
}

void TForm27::Button2Click()
{
    // A closed cur has no records to export.
    if (!cur || !cur->active())
        return;
    // Whether the night and rate columns are written follows the mode, so the sheet matches the
    // grid.
    const bool night = mode_.nightColumn, rate = mode_.rateColumn;   // as the grid shows them
    spreadsheet::TableExport table;
    table.records = cur->recordCount();
    // Sheet layout: row 1 holds the month title, row 2 the headers, and data starts at row 3.
    // Column 1 is the name, columns 3 to 33 are days 1 to 31, 34 is hours, 35 is money, and 36 is
    // the rate when the mode shows it.
    table.firstRow = 3;
    table.hiddenWhileFilled = true;
    // The export reports progress through Button2's text; FormClose sets it back to "Excel".
    table.caption = [this](const QString& caption) { Button2->setText(caption); };
    table.head = [&] {
        WriteCell(1, 1, 1, monthTitle(month(), year()), true, true, true);
        WriteCell(1, 1, 2, QStringLiteral("Фамилия И.О."), true, true, true);
        for (int d = 1; d <= 31; ++d)
            WriteCell(1, d + 2, 2, QString::number(d), false, true, true);
        WriteCell(1, 34, 2, QStringLiteral("Итого (ч.)"), true, true, true);
        WriteCell(1, 35, 2, QStringLiteral("Итого (р.)"), true, true, true);
        if (rate)
            WriteCell(1, 36, 2, QStringLiteral("Час (р.)"), true, true, true);
    };
    // The rows are read in place: the grid's current row does not move.
    table.line = [&](int record, int row) {
        const auto text = [&](const QString& field) { return cur->fieldAt(record, field).asString(); };
        WriteCell(1, 1, row, text(QStringLiteral("fio")), true, true, false);
        // The day/night mark goes into column 2, between the name and day 1.
        if (night)
            WriteCell(1, 2, row, text(QStringLiteral("s_night")), true, true, false);
        for (int d = 1; d <= 31; ++d)
            WriteCell(1, d + 2, row, text(QStringLiteral("d%1").arg(d)), false, true, false);
        WriteCell(1, 34, row, text(QStringLiteral("i_time")), false, true, false);
        WriteCell(1, 35, row, text(QStringLiteral("f_price")), false, true, false);
        if (rate)
            WriteCell(1, 36, row, text(QStringLiteral("average_price")), false, true, false);
    };
    spreadsheet::exportTable(table);
}

void TForm27::FormActivate()
{
    // cur changes with the mode, so the grid is rebound on every activation rather than once in
    // the constructor.
    DataSource1->setDataSet(cur);
    DBGrid->setDataSource(DataSource1);
}

void TForm27::hideEvent(QHideEvent* event)
{
    // Runs FormClose on every hide, whether from Выход or from closing the frame, so the Excel
    // caption is reset in each case.
    pf::Form::hideEvent(event);
    FormClose();
}

void TForm27::FormClose()
{
    Button2->setText(QStringLiteral("Excel"));
}
