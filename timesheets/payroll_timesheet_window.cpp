/*
 * Shows the month's pay per worker, grouped by nomenclature group, with each amount also divided
 * by 1.2 as "without RK". The query adds up the day amounts of two views, v_nom_f and v_nom_s, for
 * a half-open month range. It feeds the in-memory copy H_Tabel_Mem, which the grouping grid shows
 * with per-group footers for both sums. Changing the month or the year binds four date parameters
 * and reloads. The Excel export and the chart both read the grid's group footers, so they show the
 * same totals as the grid.
 */
#include "payroll_timesheet_window.h"

#include "data/data_module.h"
#include "domain/spreadsheet_export.h"
#include "timesheets/timesheet_month.h"

#include "platform/ui/application.h"
#include "platform/ui/chart_window.h"
#include "platform/ui/handler.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TForm30* Form30 = nullptr;

using namespace timesheet;

// Each branch keeps only rows with lower bound <= d_date < upper bound, and the two branches have
// separate parameter pairs (data1/data2 and data3/data4). sum_all_12 is the summed amount divided
// by 1.2 and then rounded: 120.00 gives 100.00.
QString TForm30::payrollSql()
{
    // UNION ALL: equal day amounts of the two journals are both paid. Workers
    // and groups are told apart by id, so two of one name keep their lines.
    // Each worker's day in a group is one row of the day views, the group and
    // the worker being found by their keys, so a day's amount is that row's,
    // rounded, without grouping the month's days once more.
    return QStringList{
        QStringLiteral("select slct.fio, slct.s_caption s_nom, slct.id id_nom, sum(slct.sum)::numeric(15,2) sum_all, "
                       "(sum(slct.sum)/1.2)::numeric(15,2) sum_all_12 from "),
        QStringLiteral("(SELECT p.id id_p, p.fio,"),
        QStringLiteral("    i.s_caption,"),
        QStringLiteral("    i.id,"),
        QStringLiteral("    nf.f_sum::numeric(15,2) AS sum"),
        QStringLiteral("   FROM accounts_dep.v_nom_f nf,"),
        QStringLiteral("    cmn_classifier.item i,"),
        QStringLiteral("    accounts_dep.person p"),
        QStringLiteral("  WHERE i.id = nf.id_nom AND p.id::numeric = nf.id_p::numeric and nf.d_date<:data2 and "
                       "nf.d_date>=:data1 "),
        QStringLiteral("UNION ALL"),
        QStringLiteral(" SELECT p.id, p.fio,"),
        QStringLiteral("    i.s_caption,"),
        QStringLiteral("    i.id,"),
        QStringLiteral("    ns.f_sum::numeric(15,2) AS sum"),
        QStringLiteral("   FROM accounts_dep.v_nom_s ns,"),
        QStringLiteral("    cmn_classifier.item i,"),
        QStringLiteral("    accounts_dep.person p"),
        QStringLiteral("  WHERE i.id::numeric = ns.id_nom::numeric AND p.id = ns.id_p and ns.d_date<:data4 and "
                       "ns.d_date>=:data3) slct  group by slct.id_p, slct.fio, slct.s_caption, slct.id "
                       "order by slct.s_caption, slct.id, slct.fio, slct.id_p;")}
        .join(QLatin1Char('\n'));
}

TForm30::TForm30(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form30"));
    setCaption(QStringLiteral("Общий табель ЗП (30)"));

    H_Tabel = DataModule6->newQuery(this, "H_Tabel", payrollSql());
    H_Tabel_Mem = new pf::MemTable(this);
    H_Tabel_Mem->setObjectName(QStringLiteral("H_Tabel_Mem"));
    // Unlike the nomenclature window, the source is fixed once here, so the query is never null
    // when the handlers run.
    H_Tabel_Mem->setSource(H_Tabel);
    q_year = newYearQuery(this);

    auto* layout = new QVBoxLayout(this);
    DBGridEh1 = new pf::GroupingGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("Общий табель ЗП"));
    pf::GridColumn name{QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 438};
    pf::GridColumn sum{QStringLiteral("sum_all"), QStringLiteral("Сумма"), 150, Qt::AlignRight | Qt::AlignVCenter};
    sum.mask = QStringLiteral("#0.00");
    pf::GridColumn group{QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр."), 50};
    group.visible = false;
    // The copy keeps sum's width, right alignment and "#0.00" mask; only the field and the title
    // change.
    pf::GridColumn net = sum;
    net.field = QStringLiteral("sum_all_12");
    net.title = QStringLiteral("Сумма без РК");
    DBGridEh1->setColumns({name, sum, group, net});
    // Groups are keyed by id_nom, matching the query's order (s_caption, then id), so each group's
    // rows stay contiguous even when two groups share a caption.
    DBGridEh1->setGroupField(QStringLiteral("id_nom"), QStringLiteral("s_nom"));
    DBGridEh1->setFooter(QStringLiteral("fio"), QStringLiteral("ИТОГО:"),
                         {QStringLiteral("sum_all"), QStringLiteral("sum_all_12")});
    DataSource1 = new pf::DataSource(H_Tabel_Mem, this);
    DBGridEh1->setDataSource(DataSource1);
    DBGridEh1->setMinimumSize(820, 460);   // the frame is fixed at what the layout asks
    layout->addWidget(DBGridEh1, 1);

    auto* bottom = new QHBoxLayout();
    ComboBox1 = monthBox(this, "ComboBox1");
    cb_year = yearBox(this, "cb_year");
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Excel"));
    Button3 = pf::ui::button(this, "Button3", QStringLiteral("График"));
    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Выход"));
    bottom->addWidget(ComboBox1);
    bottom->addWidget(cb_year);
    bottom->addStretch();
    bottom->addWidget(Button2);
    bottom->addWidget(Button3);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);

    setCancelButton(Button1);
    setButtonResult(Button1, pf::ModalResult::Cancel);
    makeDialogFrame();

    pf::on(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    pf::on(cb_year, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    pf::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    pf::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

// Loads today's month inside pf::guarded and then shows the window modally. After the window
// closes, the memory table is closed before its source, and then q_year is closed.
void TForm30::openPayroll()
{
    const QDate today = pf::Application::today();
    pf::guarded([&] {
        selectMonth(ComboBox1, cb_year, *q_year, today.month(), today.year());
        ComboBox1Change();
    });
    showModal();
    H_Tabel_Mem->close();
    H_Tabel->close();
    q_year->close();
}

// H_Tabel_Mem is closed first and reopened last, so it copies the query as opened with the new
// dates. Both lower bounds get the same first day and both upper bounds get the same next first
// day, so the two journals cover one range.
void TForm30::ComboBox1Change()
{
    H_Tabel_Mem->close();
    H_Tabel->close();
    const int monthNumber = month(), yearNumber = year();
    for (const char* lower : {"data1", "data3"})
        H_Tabel->paramByName(QLatin1String(lower)).setDate(firstDay(monthNumber, yearNumber));
    for (const char* upper : {"data2", "data4"})
        H_Tabel->paramByName(QLatin1String(upper)).setDate(nextFirstDay(monthNumber, yearNumber));
    H_Tabel->open();
    H_Tabel_Mem->open();
}

// Does nothing when the memory table is closed. Columns 1 to 4 hold the header; each line leaves
// column 1 empty and fills columns 2 to 4.
void TForm30::Button2Click()
{
    pf::DataSet* rows = H_Tabel_Mem;
    if (!rows->active())
        return;
    // The subtotals are the grid's footers; the grand totals add them up.
    const pf::GroupingModel& groups = *DBGridEh1->gridModel();
    const auto number = [](double v) { return QString::number(v, 'g', 15); };
    const auto text = [rows](int record, const char* field) {
        return rows->fieldAt(record, QLatin1String(field)).asString();
    };
    spreadsheet::GroupedExport table;
    table.groups = groups.groups();
    table.title = monthTitle(month(), year());
    table.caption = [this](const QString& caption) { Button2->setText(caption); };
    table.header = [] {
        const QString header[] = {QStringLiteral("Общая ЗП"), QStringLiteral("Фамилия И.О."),
                                  QStringLiteral("Сумма (р.)"), QStringLiteral("Сумма без РК (р.)")};
        for (int c = 1; c <= 4; ++c)
            WriteCell(1, c, 2, header[c - 1], true, true, true);
    };
    table.heading = [&groups](int group) { return groups.groupCaption(group); };
    table.line = [&](int record, int row) {
        WriteCell(1, 2, row, text(record, "fio").trimmed(), true, true, false);
        WriteCell(1, 3, row, text(record, "sum_all"), false, true, false);
        WriteCell(1, 4, row, text(record, "sum_all_12"), false, true, false);
    };
    table.subtotal = [&](int group, int row) {
        WriteCell(1, 2, row, QStringLiteral("ИТОГО:"), true, true, true);
        WriteCell(1, 3, row, number(groups.footerSum(group, QStringLiteral("sum_all"))), false, true, true);
        WriteCell(1, 4, row, number(groups.footerSum(group, QStringLiteral("sum_all_12"))), false, true, true);
    };
    // Adding up the group footers gives the same total as adding up every line, since each line
    // belongs to exactly one group.
    table.grandTotal = [&](int row) {
        double sum = 0, net = 0;
        for (int g = 0; g < groups.groupCount(); ++g) {
            sum += groups.footerSum(g, QStringLiteral("sum_all"));
            net += groups.footerSum(g, QStringLiteral("sum_all_12"));
        }
        WriteCell(1, 1, row, QStringLiteral("ИТОГО:"), true, true, true);
        WriteCell(1, 3, row, number(sum), false, true, true);
        WriteCell(1, 4, row, number(net), false, true, true);
    };
    spreadsheet::exportGroups(table);
}

// Draws one bar pair per grid group, in group order: the footer sums of sum_all and sum_all_12.
// Returns early when nothing is loaded, and the chart's file name carries the month title.
void TForm30::Button3Click()
{
    if (!H_Tabel_Mem->active())
        return;
    const pf::GroupingModel& groups = *DBGridEh1->gridModel();
    const QString month = monthTitle(this->month(), year());
    pf::Chart chart;
    chart.kind = pf::Chart::Kind::Bars;
    chart.title = QStringLiteral("Общая ЗП по номенклатурным группам, ") + month;
    chart.categoryAxis = QStringLiteral("Номенклатурная группа");
    chart.valueAxis = QStringLiteral("Сумма, р.");
    pf::ChartSeries sum{QStringLiteral("Сумма"), kSumColour, {}};
    pf::ChartSeries net{QStringLiteral("Сумма без РК"), kNetColour, {}};
    for (int g = 0; g < groups.groupCount(); ++g) {
        chart.categories << groups.groupCaption(g).trimmed();
        sum.values << groups.footerSum(g, QStringLiteral("sum_all"));
        net.values << groups.footerSum(g, QStringLiteral("sum_all_12"));
    }
    chart.series = {sum, net};
    chart.fileName = QStringLiteral("Общая ЗП ") + month;
    pf::openChart(chart, this);
}
