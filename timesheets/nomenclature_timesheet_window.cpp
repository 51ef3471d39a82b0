/*
 * Shows a month's timesheet by nomenclature group in one of two modes that openMode picks: utility
 * work (Tag 7777, whose query also takes kind 7782) or average piece rate (7778). Both queries are
 * built once from groupSql, and the chosen one becomes cur, the source that the in-memory table
 * H_Tabel_Eh copies for the grouping grid. Each reload closes the memory table before cur and then
 * opens them in the reverse order, so the copy is always taken from the freshly opened query. cur
 * is null until openMode runs, so ComboBox1Change and Button5Click do nothing before then. The
 * Excel export walks the grid's groups and takes each group's money from the query, not from the
 * grid's footer.
 */
#include "nomenclature_timesheet_window.h"

#include "data/data_module.h"
#include "domain/spreadsheet_export.h"
#include "timesheets/timesheet_month.h"

#include "platform/ui/application.h"
#include "platform/ui/handler.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TForm31* Form31 = nullptr;

using namespace timesheet;

namespace {

constexpr int kDayColumn = 3;   // the field column of day 1: group, name and day/night come first

// Spreadsheet columns: group, name and day/night, day N in N + 3, then the totals.
constexpr int kNameCell = 2, kNightCell = 3, kHoursCell = 35, kMoneyCell = 36, kRateCell = 37;

// Builds the grid's columns in the order the field indexes assume: s_nom at 0, fio at 1, s_night
// at 2, then the day columns from kDayColumn on, then the totals. openMode later narrows index 2
// by position, so inserting a column before it would resize the wrong one.
QVector<pf::GridColumn> groupColumns()
{
    pf::GridColumn group{QStringLiteral("s_nom"), QStringLiteral("Номенкл. гр."), 200};
    // s_nom takes no column of its own; the grid shows it as the group caption through
    // setGroupField.
    group.visible = false;
    QVector<pf::GridColumn> columns{group,
                                    {QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 200},
                                    {QStringLiteral("s_night"), QStringLiteral("!"), 61, Qt::AlignCenter}};
    columns += dayColumns();
    columns += totalColumns(Qt::AlignCenter);
    return columns;
}

}   // namespace

// The text binds :i_year and :i_month and eight date parameters, :d_date1 to :d_date8, each used
// once, so the caller must set every one of them before opening. Only the CTE's date pair
// (:d_date7, :d_date8) filters by kind through groupKind instead of h.i_type.
QString TForm31::groupSql(bool utility)
{
    // A line is a group, a worker, a kind and a night flag; its hours, money
    // and rate are those of the line's kind, so lines of 7777 and 7782 add up.
    // Ids follow the names in the order, so each group's and each worker's
    // lines stay together when two share a name.
    const QString kind = utility ? QStringLiteral("f.id_o=h.i_type") : QStringLiteral("f.id_o=7778");
    // In the utility mode a group's money covers both 7777 and 7782 together, because the CTE is
    // not tied to the line's kind.
    const QString groupKind =
        utility ? QStringLiteral("(f3.id_o=7777 or f3.id_o=7782)") : QStringLiteral("f3.id_o=7778");
    // The money of each group over the month is summed once, not again for
    // each of its lines, which grew with the square of the plant.
    return QStringList{
        QStringLiteral("with nom_money as materialized (select f3.id_nom, "
                       "sum(coalesce(f3.cnt*f3.price,0))::numeric(10,2) f_price_nom from accounts_dep.fatigue f3 "
                       "where f3.d_date<:d_date7 and f3.d_date>=:d_date8 and %1 group by f3.id_nom)")
            .arg(groupKind),
        QStringLiteral("select distinct Trim(i.s_caption) as s_nom, Trim(p.s_caption) as fio, h.id_nom, "),
        QStringLiteral("case when h.i_night=0 then 'дн.' else 'ноч.' end as s_night, h.i_night,"),
        QStringLiteral("(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and f.d_date>=:d_date2 "
                       "and f.id_p=p.id and %1 and f.i_night=h.i_night and f.id_nom=h.id_nom) i_time,")
            .arg(kind),
        QStringLiteral("(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where "
                       "f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=p.id and %1 and f.i_night=h.i_night and "
                       "f.id_nom=h.id_nom) f_price,")
            .arg(kind),
        QStringLiteral("(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
                       "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "),
        QStringLiteral("from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id "
                       "and %1 and f.i_night=h.i_night) average_price,")
            .arg(kind),
        QStringLiteral("(select n.f_price_nom from nom_money n where n.id_nom=h.id_nom) f_price_nom,"),
        daySumLines(QStringLiteral(", ")),
        QStringLiteral("p.id, h.i_type\t"),
        QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h, cmn_classifier.item i"),
        QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id and %1 and h.id_nom=i.id")
            .arg(utility ? QStringLiteral("(i_type=7777 or i_type=7782)") : QStringLiteral("i_type=7778")),
        QStringLiteral("group by p.id, p.s_caption, h.i_type, h.i_night, h.id_nom, i.s_caption"),
        QStringLiteral("order by s_nom, h.id_nom, fio, p.id, h.i_type, h.i_night")}
        .join(QLatin1Char('\n'));
}

TForm31::TForm31(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form31"));
    setCaption(QStringLiteral("Табель по номенклатурным группам (31)"));

    // Both mode queries exist for the form's whole life; openMode only switches which one
    // H_Tabel_Eh copies.
    H_Tabel_7777 = DataModule6->newQuery(this, "H_Tabel_7777", groupSql(true));
    H_Tabel_7778 = DataModule6->newQuery(this, "H_Tabel_7778", groupSql(false));
    H_Tabel_Eh = new pf::MemTable(this);
    H_Tabel_Eh->setObjectName(QStringLiteral("H_Tabel_Eh"));
    q_year = newYearQuery(this);

    auto* layout = new QVBoxLayout(this);
    DBGridEh1 = new pf::GroupingGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("Табель по номенклатурным группам"));
    DBGridEh1->setTextElideMode(Qt::ElideNone);   // two-digit hours in the narrow day columns
    DBGridEh1->setColumns(groupColumns());
    // Rows are grouped by id_nom, with s_nom only as the caption, so two groups with the same
    // caption stay apart. This works because the query orders by s_nom and then h.id_nom, which
    // keeps each group's rows contiguous.
    DBGridEh1->setGroupField(QStringLiteral("id_nom"), QStringLiteral("s_nom"));
    // The footer adds up the visible lines' f_price; the Excel subtotal uses f_price_nom instead.
    DBGridEh1->setFooter(QStringLiteral("fio"), QStringLiteral("ИТОГО:"), {QStringLiteral("f_price")});
    DataSource1 = new pf::DataSource(H_Tabel_Eh, this);
    DBGridEh1->setDataSource(DataSource1);
    DBGridEh1->setMinimumSize(1130, 460);   // the frame is fixed at what the layout asks
    layout->addWidget(DBGridEh1, 1);

    auto* bottom = new QHBoxLayout();
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Excel"));
    Button5 = pf::ui::button(this, "Button5", QStringLiteral("Обновить"));
    cb_year = yearBox(this, "cb_year");
    ComboBox1 = monthBox(this, "ComboBox1");
    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Выход"));
    bottom->addWidget(ComboBox1);
    bottom->addWidget(cb_year);
    bottom->addStretch();
    bottom->addWidget(Button2);
    bottom->addWidget(Button5);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);

    setCancelButton(Button1);
    setButtonResult(Button1, pf::ModalResult::Cancel);
    makeDialogFrame();

    pf::on(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    pf::on(cb_year, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    pf::on(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    pf::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// The window stays open until it is closed; afterwards the memory table is closed before its
// source query, and q_year is closed as well.
void TForm31::openMode(int tag)
{
    const QDate today = pf::Application::today();
    Tag = tag;
    setCaption(tag == 7777 ? QStringLiteral("Табель по ном. гр. хоз. работы (31)")
                           : QStringLiteral("Табель по ном. гр. ср. сдельная (31)"));
    // Any tag other than 7777 selects the average-piece-rate query.
    cur = tag == 7777 ? H_Tabel_7777 : H_Tabel_7778;
    H_Tabel_Eh->setSource(cur);
    pf::guarded([&] {
        selectMonth(ComboBox1, cb_year, *q_year, today.month(), today.year());
        ComboBox1Change();
    });
    QVector<pf::GridColumn> columns = DBGridEh1->columns();
    // Index 2 is s_night, which groupColumns creates 61 wide; it is reset to 50 each time the
    // window opens.
    columns[2].width = 50;
    DBGridEh1->setColumns(columns);
    showModal();
    H_Tabel_Eh->close();
    cur->close();
    q_year->close();
}

// setPeriod binds the current month and year into cur before it opens; H_Tabel_Eh is opened only
// afterwards, so it copies the new month's rows.
void TForm31::ComboBox1Change()
{
    if (!cur)
        return;
    H_Tabel_Eh->close();
    cur->close();
    const int monthNumber = month(), yearNumber = year();
    setPeriod(*cur, monthNumber, yearNumber);
    cur->open();
    H_Tabel_Eh->open();

    // Days past the month's end keep their place.
    QVector<pf::GridColumn> columns = DBGridEh1->columns();
    markDays(columns, kDayColumn, monthNumber, yearNumber, palette());
    DBGridEh1->setColumns(columns);
}

// The query reopens with the parameters the last ComboBox1Change bound, so it refreshes the same
// month without reading the combo boxes again.
void TForm31::Button5Click()
{
    if (!cur)
        return;
    H_Tabel_Eh->close();
    cur->close();
    cur->open();
    H_Tabel_Eh->open();
}

// Does nothing when the memory table is closed. Lines are read by record index from H_Tabel_Eh, in
// the order of the grid's groups.
void TForm31::Button2Click()
{
    pf::DataSet* rows = H_Tabel_Eh;
    if (!rows->active())
        return;
    const auto text = [rows](int record, const QString& field) { return rows->fieldAt(record, field).asString(); };
    // A group's subtotal is its money of the month over all its workers, which
    // each of its lines carries (f_price_nom), not the grid's footer.
    const auto groupMoney = [rows](const pf::RowGroup* group) {
        // Every line of a group carries the same f_price_nom, because the CTE yields one figure
        // per id_nom, so the group's last record is enough. A missing group counts as 0.
        return group ? rows->fieldAt(group->last, QStringLiteral("f_price_nom")).asFloat() : 0.0;
    };
    const pf::GroupingModel& groups = *DBGridEh1->gridModel();
    spreadsheet::GroupedExport table;
    table.groups = groups.groups();
    table.title = monthTitle(month(), year());
    table.caption = [this](const QString& caption) { Button2->setText(caption); };
    table.header = [this] {
        WriteCell(1, 1, 2, Tag == 7777 ? QStringLiteral("ХОЗ. РАБОТЫ") : QStringLiteral("СР. СДЕЛЬНАЯ"), true, true,
                  true);
        WriteCell(1, kNameCell, 2, QStringLiteral("Фамилия И.О."), true, true, true);
        for (int d = 1; d <= 31; ++d)
            WriteCell(1, d + 3, 2, QString::number(d), false, true, true);
        WriteCell(1, kHoursCell, 2, QStringLiteral("Итого (ч.)"), true, true, true);
        WriteCell(1, kMoneyCell, 2, QStringLiteral("Итого (р.)"), true, true, true);
        WriteCell(1, kRateCell, 2, QStringLiteral("Час (р.)"), true, true, true);
    };
    table.heading = [&groups](int group) { return groups.groupCaption(group); };
    table.line = [&](int record, int row) {
        WriteCell(1, kNameCell, row, text(record, QStringLiteral("fio")).trimmed(), true, true, false);
        WriteCell(1, kNightCell, row, text(record, QStringLiteral("s_night")), true, true, false);
        for (int d = 1; d <= 31; ++d)
            WriteCell(1, d + 3, row, text(record, QStringLiteral("d%1").arg(d)), false, true, false);
        WriteCell(1, kHoursCell, row, text(record, QStringLiteral("i_time")), false, true, false);
        WriteCell(1, kMoneyCell, row, text(record, QStringLiteral("f_price")), false, true, false);
        WriteCell(1, kRateCell, row, text(record, QStringLiteral("average_price")), false, true, false);
    };
    table.subtotal = [&](int group, int row) {
        WriteCell(1, kNameCell, row, QStringLiteral("ИТОГО:"), true, true, true);
        // A negative group index has no group behind it, so its subtotal money is written as 0.
        const double money = groupMoney(group < 0 ? nullptr : &groups.group(group));
        // The 'g' format with 15 digits prints, for example, 1234.5 as "1234.5", without padding
        // it to two decimals.
        WriteCell(1, kMoneyCell, row, QString::number(money, 'g', 15), false, true, true);
    };
    table.grandTotal = [&](int row) {
        double all = 0;
        // The grand total is the sum of the groups' f_price_nom, one per group, so it matches the
        // subtotals above it rather than the grid's footer.
        for (const pf::RowGroup& group : groups.groups())
            all += groupMoney(&group);
        WriteCell(1, 1, row, QStringLiteral("ИТОГО:"), true, true, true);
        WriteCell(1, kMoneyCell, row, QString::number(all, 'g', 15), false, true, true);
    };
    spreadsheet::exportGroups(table);
}
