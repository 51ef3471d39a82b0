/*
 * Shows the utility-work entries of one date from accounts_dep.fatigue in a grid and lets the user
 * add, change or delete them, and run the month's average piece-rate calculation. reread binds the
 * query fatigue to the date picker's date, on window activation and on each date change; openDay
 * and setDate only set the date. The day-off box follows the date through markDayOff and goes,
 * with the date and cur_smena, to the entry dialog, which edits fatigue's current row and
 * refreshes it.
 */
#include "utility_journal_window.h"

#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"
#include "domain/prices.h"
#include "utility/utility_entry_dialog.h"

#include "platform/db/connection.h"
#include "platform/sql/sql_text.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TForm25* Form25 = nullptr;

using pf::sql::number;

// Bound through :d_date by reread; summ is cnt times price, and s_holiday and s_night render the
// flags as '+' or empty for the grid.
QString TForm25::journalSql()
{
    // Operations take part only through the condition that one has i_id 7777
    // or more; asked once, not joined with every entry. Each entry carries its
    // version (xmin) for the entry dialog's change.
    return QStringLiteral(
        "select vo.vid, p.fio, i.s_caption, (f.cnt*f.price) as summ,  f.*, case when f.i_holiday=0 then '' else '+' "
        "end as s_holiday, case when f.i_night=0 then '' else '+' end as s_night, f.xmin::text as xmin\n"
        "from accounts_dep.fatigue f, cmn_classifier.item i, accounts_dep.person p,accounts_dep.vid_oper vo \n"
        "where f.id_nom =i.id and p.id=f.id_p and vo.id = f.id_o and exists (select 1 from accounts_dep.oper o where "
        "o.i_id >=7777) and f.d_date = :d_date\n"
        "order by p.fio, f.id");
}

QVector<pf::GridColumn> TForm25::journalColumns()
{
    const auto centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // Each field name must match a column alias of journalSql, such as fio, s_caption, vid and
    // summ.
    return {{QStringLiteral("fio"), QStringLiteral("ФИО"), 300},
            {QStringLiteral("s_caption"), QStringLiteral("Номенклатура"), 267},
            {QStringLiteral("vid"), QStringLiteral("Работа"), 156},
            {QStringLiteral("price"), QStringLiteral("Цена"), 80, left},
            {QStringLiteral("cnt"), QStringLiteral("Кол-во"), 64, left},
            {QStringLiteral("summ"), QStringLiteral("Итого"), 80, left},
            {QStringLiteral("s_holiday"), QStringLiteral("Вых."), 33, centre},
            {QStringLiteral("s_night"), QStringLiteral("Ноч."), 33, centre}};
}

TForm25::TForm25(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form25"));
    setCaption(QStringLiteral("Хоз. работы (25)"));
    resize(1080, 560);

    fatigue = DataModule6->newQuery(this, "fatigue");
    fatigue->setSql(journalSql());
    // The query is not opened here; FormActivate binds the picker's date and opens it.
    fatigue->paramByName(QStringLiteral("d_date")).setDate(QDate(2000, 1, 1));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    DTPcker1 = new QDateEdit(QDate(2000, 1, 1), this);
    DTPcker1->setObjectName(QStringLiteral("DTPcker1"));
    DTPcker1->setCalendarPopup(true);
    DTPcker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DTPcker1->setAccessibleName(QStringLiteral("Дата"));
    CBox1 = new QCheckBox(QStringLiteral("Выходной"), this);
    CBox1->setObjectName(QStringLiteral("CBox1"));
    top->addWidget(DTPcker1);
    top->addWidget(CBox1);
    top->addStretch();
    layout->addLayout(top);

    DataSource1 = new pf::DataSource(fatigue, this);
    DBGrid1 = new pf::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Хоз. работы"));
    DBGrid1->setColumns(journalColumns());
    DBGrid1->setDataSource(DataSource1);
    layout->addWidget(DBGrid1, 1);

    Button5 = pf::ui::button(this, "Button5", QStringLiteral("Добавить"));
    Button6 = pf::ui::button(this, "Button6", QStringLiteral("Изменить"));
    Button7 = pf::ui::button(this, "Button7", QStringLiteral("Удалить"));
    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Расчитать ср.сд."));
    Button8 = pf::ui::button(this, "Button8", QStringLiteral("Выход"));
    auto* bar = new QHBoxLayout();
    for (QPushButton* b : {Button5, Button6, Button7, Button1})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(Button8);
    layout->addLayout(bar);
    setCancelButton(Button8);
    // "Выход" closes the window with a Cancel result.
    setButtonResult(Button8, pf::ModalResult::Cancel);

    pf::on(DTPcker1, &QDateEdit::dateChanged, this, [this] { DTPcker1Change(); });
    pf::on(CBox1, &QCheckBox::toggled, this, [this] { CBox1Click(); });
    pf::on(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    pf::on(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    // A double-click on a row opens it for change, the same as "Изменить".
    pf::on(DBGrid1, &pf::DbGrid::rowDoubleClicked, this, [this] { Button6Click(); });
    pf::on(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm25::openDay(const QDate& date)
{
    setDate(date);   // read when the window activates
    showModal();
}

void TForm25::setDate(const QDate& date)
{
    // Blocking dateChanged keeps DTPcker1Change from running, so the journal is not re-read and
    // markDayOff has to be called directly.
    const QSignalBlocker quiet(DTPcker1);
    DTPcker1->setDate(date);
    markDayOff();   // as a date change does: entries of a weekend are priced as a day off
}

void TForm25::markDayOff()
{
    // Setting the box fires toggled, so CBox1Click repaints the highlight as well; setDate blocks
    // only DTPcker1.
    CBox1->setChecked(prices::isDayOff(DTPcker1->date()));
}

void TForm25::reread()
{
    // Closed before rebinding so that the new date takes effect when it opens.
    fatigue->close();
    fatigue->paramByName(QStringLiteral("d_date")).setDate(DTPcker1->date());
    fatigue->open();
}

void TForm25::FormActivate()
{
    reread();
    // The shift goes back to 1 on every activation.
    cur_smena = 1;
}

void TForm25::DTPcker1Change()
{
    markDayOff();
    reread();
}

void TForm25::CBox1Click()
{
    // Red while the day is marked off, whether the user set it or markDayOff did.
    pf::ui::highlight(CBox1, CBox1->isChecked(), QColor(255, 0, 0));
}

void TForm25::Button5Click()
{
    // The dialog receives fatigue itself and refreshes it after a save, so no reread is needed
    // here.
    Form24->openNew(*fatigue, DTPcker1->date(), CBox1->isChecked(), cur_smena);
}

void TForm25::Button6Click()
{
    // Change and delete act on fatigue's current row and do nothing on an empty or closed list.
    if (!fatigue->active() || fatigue->isEmpty())
        return;
    Form24->openChange(*fatigue, DTPcker1->date(), CBox1->isChecked());
}

void TForm25::Button7Click()
{
    if (!fatigue->active() || fatigue->isEmpty())
        return;
    if (pf::messageBox(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"), pf::MsgIcon::Question,
                       pf::MsgButtons::YesNo) != pf::MsgResult::Yes)
        return;
    // The cell is read from the row before deletion, because upkeep::afterDelete needs it after
    // the row is gone.
    const upkeep::UtilityCell cell{fatigue->fieldByName(QStringLiteral("id_p")).asLargeInt(),
                                   fatigue->fieldByName(QStringLiteral("id_o")).asLargeInt(),
                                   fatigue->fieldByName(QStringLiteral("i_night")).asInteger(),
                                   fatigue->fieldByName(QStringLiteral("id_nom")).asLargeInt(), DTPcker1->date()};
    const QString id = number(fatigue->fieldByName(QStringLiteral("id")).asLargeInt());
    // The entry and its hours in the timesheet go together, the cell locked before the row.
    upkeep::write(*DataModule6, upkeep::Locks().cell(cell), [&] {
        DataModule6->SQL_exec->setCommandText(QStringLiteral("delete from accounts_dep.fatigue where id=") + id);
        DataModule6->SQL_exec->execute();
        upkeep::afterDelete(*DataModule6, cell);
    });
    fatigue->refresh();
}

void TForm25::Button1Click()
{
    // Runs for the whole month of the picker's date, not only the shown day; the refresh then
    // shows the day's entries again.
    DataModule6->SQL_exec->setCommandText(prices::averageRateSql(DTPcker1->date().month(), DTPcker1->date().year()));
    DataModule6->SQL_exec->execute();
    fatigue->refresh();
}
