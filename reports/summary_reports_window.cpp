/*
 * Builds the summary reports window and runs its actions on two inputs: the product-kind radio
 * group and a period whose end picker holds the first day after the period. The four print buttons
 * pass a report form to printReport, which fills its numbered date parameters in start/end pairs,
 * applies the kind filter, opens, titles and previews it. The export button writes one query's
 * rows to a new workbook through spreadsheet::exportTable. The chart button adds two queries' rows
 * into twelve monthly stacked bars. Each query is closed before its parameters are set, so a run
 * never reuses rows from an earlier one.
 */
#include "summary_reports_window.h"

#include "data/data_module.h"
#include "domain/product_kinds.h"
#include "domain/special_codes.h"
#include "reports/product_detail_report.h"
#include "reports/product_summary_report.h"
#include "domain/spreadsheet_export.h"
#include "reports/worker_detail_report.h"
#include "reports/worker_summary_report.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/application.h"
#include "platform/ui/chart_window.h"
#include "platform/ui/handler.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TForm18* Form18 = nullptr;

namespace {

// The accessible name repeats the row label ("с" or "по") that the form layout shows beside the
// picker.
QDateEdit* makeDate(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* d = new QDateEdit(pf::Application::today(), parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setAccessibleName(accessibleName);
    return d;
}

}   // namespace

TForm18::TForm18(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form18"));
    setCaption(QStringLiteral("Отчеты (8)"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    // Item 0 is "Все" and items 1 and 2 are product kinds 0 and 1, which is why applyKindFilter
    // maps index 1 to naimen=0 and index 2 to naimen=1.
    RadioGroup1 = new pf::RadioGroup(QStringLiteral("Вид продукции"),
                                     {QStringLiteral("Все"), product_kind::text(0), product_kind::text(1)}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setItemIndex(0);
    top->addWidget(RadioGroup1);

    GroupBox1 = new QGroupBox(QStringLiteral("Период отбора"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* period = new QFormLayout(GroupBox1);
    DTPicker1 = makeDate(GroupBox1, "DTPicker1", QStringLiteral("с"));
    DTPicker2 = makeDate(GroupBox1, "DTPicker2", QStringLiteral("по"));
    period->addRow(QStringLiteral("с"), DTPicker1);
    period->addRow(QStringLiteral("по"), DTPicker2);
    top->addWidget(GroupBox1);
    layout->addLayout(top);

    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Отчет по продукции"));
    Button4 = pf::ui::button(this, "Button4", QStringLiteral("Отчет по рабочим"));
    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Детальный отчет по рабочим"));
    Button3 = pf::ui::button(this, "Button3", QStringLiteral("Детальный отчет по продукции"));
    Button6 = pf::ui::button(this, "Button6", QStringLiteral("Excel (0 из 0)"));
    Button7 = pf::ui::button(this, "Button7", QStringLiteral("График"));
    Button5 = pf::ui::button(this, "Button5", QStringLiteral("Выход"));
    for (QPushButton* b : {Button2, Button4, Button1, Button3, Button6, Button7, Button5})
        layout->addWidget(b);

    // Button5 is the cancel button, and its click ends the modal dialog with the Cancel result, so
    // no click handler is connected for it below.
    setCancelButton(Button5);
    setButtonResult(Button5, pf::ModalResult::Cancel);
    makeDialogFrame();

    // XLS_Rep takes the period as data1 (inclusive) and data2 (exclusive). It returns naimen so
    // that the kind filter can act on its rows.
    XLS_Rep = DataModule6->newQuery(this, "XLS_Rep");
    // One line per product kind and group: two groups of one name keep their own lines.
    XLS_Rep->setSql(QStringLiteral(
        "select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid,\n"
        "izdel.nom, oper.naimen, color,izdel.massa*sum(smena.kol_vo-smena.brak) as mass \n"
        "from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where izdel.id=smena.i_id "
        "and vid_oper.id=oper.vid\n"
        "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 \n"
        "group by izdel.nom, izdel.id_nom,color, oper.naimen, vid_oper.vid, izdel.massa order by izdel.nom, "
        "izdel.id_nom"));

    // The money of the journal rows the reports count (their joins), per
    // month and product kind so that the reports' kind filter applies; the
    // helpers' pay rows apart from the piecework.
    const QString helpers = QStringLiteral("smena.o_id in (%1,%2,%3)")
                                .arg(pf::sql::number(codes::kAuxiliaryPay), pf::sql::number(codes::kPainterPay),
                                     pf::sql::number(codes::kHelperPay));
    // QString::arg puts the same condition into both %1 places, so a row's money goes to exactly
    // one of piecework and helpers. For example, kol_vo 10, brak 2 and cena 5 add 40 to helpers
    // when o_id is one of the three pay codes, and 40 to piecework otherwise.
    Chart_Rep = DataModule6->newQuery(
        this, "Chart_Rep",
        QStringLiteral(
            "select extract(year from smena.data)::integer as yr, extract(month from smena.data)::integer as "
            "mn, oper.naimen,\n"
            "sum(case when %1 then 0 else (kol_vo-brak)*smena.cena end)::float8 as piecework,\n"
            "sum(case when %1 then (kol_vo-brak)*smena.cena else 0 end)::float8 as helpers\n"
            "from accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where "
            "smena.o_id=oper.id and smena.i_id=izdel.id\n"
            "and oper.vid=vid_oper.id and smena.data<:data2 and smena.data>=:data1\n"
            "group by yr, mn, oper.naimen order by yr, mn, oper.naimen")
            .arg(helpers));
    // The utility-work journal, utility work and the average piece rate
    // alike, counts for every product kind, as the reports' plant-wide sums do.
    Chart_Fat = DataModule6->newQuery(
        this, "Chart_Fat",
        QStringLiteral(
            "select extract(year from f.d_date)::integer as yr, extract(month from f.d_date)::integer as mn,\n"
            "sum(f.cnt*f.price)::float8 as utility from accounts_dep.fatigue f\n"
            "where f.d_date<:data2 and f.d_date>=:data1 group by yr, mn order by yr, mn"));

    pf::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    pf::on(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    pf::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    pf::on(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    pf::on(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
}

// Each call resets the period to the previous month, replacing any dates picked earlier, and then
// shows the window modally.
void TForm18::openReports(const QDate& today)
{
    proposePeriod(today);
    showModal();
}

// The period runs from the first day of the month before today's up to, but not including, the
// first day of today's month. Any day of month 3 gives the first days of months 2 and 3. addMonths
// crosses the year, so month 1 gives month 12 of the year before.
void TForm18::proposePeriod(const QDate& today)
{
    const QDate current(today.year(), today.month(), 1);
    DTPicker1->setDate(current.addMonths(-1));
    DTPicker2->setDate(current);
}

// Sets a row filter on the dataset and leaves its SQL alone, so any query passed in must return a
// naimen column. Index 0 ("Все") and -1 (nothing chosen) remove the filter.
void TForm18::applyKindFilter(pf::DataSet& query)
{
    switch (RadioGroup1->itemIndex()) {
    case 1:
        query.setFilter(QStringLiteral("naimen=0"));
        query.setFiltered(true);
        break;
    case 2:
        query.setFilter(QStringLiteral("naimen=1"));
        query.setFiltered(true);
        break;
    default: query.setFiltered(false); break;
    }
}

// Odd-numbered parameters get the start picker and even-numbered ones the end picker, so pairs
// must match the highest parameter the report's SQL names, divided by two.
void TForm18::printReport(ReportForm& report, int pairs, const QString& title)
{
    pf::Query* q = report.query();
    q->close();
    for (int k = 1; k <= pairs; ++k) {
        q->paramByName(QStringLiteral("data%1").arg(2 * k - 1)).setDate(DTPicker1->date());
        q->paramByName(QStringLiteral("data%1").arg(2 * k)).setDate(DTPicker2->date());
    }
    applyKindFilter(*q);
    q->open();
    // The title prints DTPicker2's own date, which is the first day after the period.
    report.setLabel(QStringLiteral("QRLabel1"),
                    title + pf::sql::dateText(DTPicker1->date()) + QStringLiteral(" по ") +
                        pf::sql::dateText(DTPicker2->date()));
    // The period ends the day before DTPicker2, which is the first day after it.
    report.openPreview(DTPicker1->date(), std::max(DTPicker1->date(), DTPicker2->date().addDays(-1)));
    q->close();
}

// The report globals are dereferenced without a check, so Form17, Form16, Form20 and Form21 must
// each point to a constructed report form before its button is clicked.
void TForm18::Button2Click()
{
    printReport(*Form17, 1, QStringLiteral("   Отчет по продукции за период с "));
}

void TForm18::Button4Click()
{
    // Six pairs, because the worker summary SQL reads data1 through data12.
    printReport(*Form16, 6, QStringLiteral("   Отчет по рабочим за период с "));
}

void TForm18::Button1Click()
{
    // Eleven pairs, because the detailed worker SQL reads data1 through data22.
    printReport(*Form20, 11, QStringLiteral("   Детальный отчет по рабочим за период с "));
}

void TForm18::Button3Click()
{
    printReport(*Form21, 1, QStringLiteral("   Детальный отчет по продукции за период с "));
}

void TForm18::Button6Click()
{
    XLS_Rep->close();
    XLS_Rep->paramByName(QStringLiteral("data1")).setDate(DTPicker1->date());
    XLS_Rep->paramByName(QStringLiteral("data2")).setDate(DTPicker2->date());
    applyKindFilter(*XLS_Rep);
    XLS_Rep->open();
    // The table carries the record count and three callbacks for exportTable: caption sets
    // Button6's text, head fills row 1, and line fills one record into the row it is given.
    spreadsheet::TableExport table;
    table.records = XLS_Rep->recordCount();
    table.caption = [this](const QString& caption) { Button6->setText(caption); };
    table.head = [] {
        const QString header[] = {QStringLiteral("Наименование"), QStringLiteral("Операция"),
                                  QStringLiteral("Вид продукции"), QStringLiteral("Коробки"), QStringLiteral("Кол-во")};
        for (int c = 1; c <= 5; ++c)
            WriteCellValue(1, c, 1, header[c - 1]);
    };
    table.line = [this](int record, int row) {
        const auto field = [&](const QString& name) { return XLS_Rep->fieldAt(record, name); };
        const int color = field(QStringLiteral("color")).asInteger();
        QString operation = field(QStringLiteral("vid")).asString();
        // A colour of 0 or less adds nothing, 1 appends " (грунт)", and any other value, say 3,
        // appends " (цвет: 3)".
        if (color > 0)
            operation += color == 1 ? QStringLiteral(" (грунт)")
                                    : QStringLiteral(" (цвет: ") + QString::number(color) + QLatin1Char(')');
        // WriteCellValue turns number-like text into numbers, so a product name made only of
        // digits becomes a number cell.
        WriteCellValue(1, 1, row, field(QStringLiteral("nom")).asString());
        WriteCellValue(1, 2, row, operation);
        WriteCellValue(1, 3, row, product_kind::text(field(QStringLiteral("naimen")).asInteger()));
        // The 'g' format with 15 significant digits drops binary noise: 0.1+0.2 prints as 0.3, not
        // 0.30000000000000004. Its exponent form, such as 1e+20, is one that
        // spreadsheet::parseNumber accepts.
        WriteCellValue(1, 4, row, QString::number(field(QStringLiteral("mass")).asFloat(), 'g', 15));
        // qRound64 rounds halves away from zero, so 12.5 becomes 13.
        WriteCellValue(1, 5, row, QString::number(qRound64(field(QStringLiteral("kolvo")).asFloat())));
    };
    spreadsheet::exportTable(table);
    XLS_Rep->close();
}

// The period's last day is DTPicker2 minus one day, but never earlier than the start, so an end
// picker on or before the start makes the start's month the last one. The list steps back eleven
// months from that month's first day, oldest first: a period ending in month 2 gives month 3 of
// the previous year through month 2.
QVector<QDate> TForm18::chartMonths() const
{
    const QDate lastDay = std::max(DTPicker1->date(), DTPicker2->date().addDays(-1));
    const QDate last(lastDay.year(), lastDay.month(), 1);
    QVector<QDate> months;
    for (int k = 11; k >= 0; --k)
        months.append(last.addMonths(-k));
    return months;
}

void TForm18::Button7Click()
{
    static const char* const shortMonths[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                              "июл", "авг", "сен", "окт", "ноя", "дек"};
    const QVector<QDate> months = chartMonths();
    // Gives the index of a record's year and month among the twelve months, or -1 for a month
    // outside them; the loops skip such records.
    const auto monthOf = [&months](pf::DataSet& rows, int record) {
        const QDate first(rows.fieldAt(record, QStringLiteral("yr")).asInteger(),
                          rows.fieldAt(record, QStringLiteral("mn")).asInteger(), 1);
        return int(months.indexOf(first));
    };
    // Chart_Rep returns one row per month and product kind, so several rows can add into one
    // month's value.
    QVector<double> piecework(12, 0), utility(12, 0), helpers(12, 0);
    for (pf::Query* q : {Chart_Rep, Chart_Fat}) {
        q->close();
        // Both queries cover the first chart month up to, but not including, the month after the
        // last one. That makes twelve whole months, whatever days the picked period has.
        q->paramByName(QStringLiteral("data1")).setDate(months.front());
        q->paramByName(QStringLiteral("data2")).setDate(months.back().addMonths(1));
    }
    // Only Chart_Rep is filtered by kind, because Chart_Fat has no naimen column.
    applyKindFilter(*Chart_Rep);
    Chart_Rep->open();
    for (int r = 0; r < Chart_Rep->recordCount(); ++r) {
        if (const int m = monthOf(*Chart_Rep, r); m >= 0) {
            piecework[m] += Chart_Rep->fieldAt(r, QStringLiteral("piecework")).asFloat();
            helpers[m] += Chart_Rep->fieldAt(r, QStringLiteral("helpers")).asFloat();
        }
    }
    Chart_Rep->close();
    Chart_Fat->open();
    for (int r = 0; r < Chart_Fat->recordCount(); ++r)
        if (const int m = monthOf(*Chart_Fat, r); m >= 0)
            utility[m] += Chart_Fat->fieldAt(r, QStringLiteral("utility")).asFloat();
    Chart_Fat->close();

    pf::Chart chart;
    chart.kind = pf::Chart::Kind::StackedBars;
    // When nothing is chosen the index is -1, and max falls back to item 0, "Все", for the title
    // and the file name.
    const QString kind = RadioGroup1->item(std::max(RadioGroup1->itemIndex(), 0))->text();
    const QString span = months.front().toString(QStringLiteral("MM.yyyy")) + QLatin1Char('-') +
        months.back().toString(QStringLiteral("MM.yyyy"));
    chart.title = QStringLiteral("Выплаты по месяцам, ") + span + QStringLiteral(" (") + kind + QLatin1Char(')');
    chart.categoryAxis = QStringLiteral("Месяц");
    chart.valueAxis = QStringLiteral("Сумма, р.");
    // A month by its name, the year beside the first month and every January:
    // twelve months in a row never name one month twice.
    for (const QDate& m : months)
        chart.categories << QString::fromUtf8(shortMonths[m.month() - 1]) +
                (m == months.front() || m.month() == 1 ? QLatin1Char(' ') + QString::number(m.year()) : QString());
    // Each series holds twelve sums in the order of months, so its k-th value belongs to the k-th
    // category.
    chart.series = {{QStringLiteral("Сдельная работа"), kPieceworkColour, piecework},
                    {QStringLiteral("Хоз. работы и ср. сдельная"), kUtilityColour, utility},
                    {QStringLiteral("Подсобные рабочие и операторы покраски"), kHelpersColour, helpers}};
    chart.fileName = QStringLiteral("Выплаты по месяцам ") + span + QLatin1Char(' ') + kind;
    pf::openChart(chart, this);
}
