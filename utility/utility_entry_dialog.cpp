/*
 * Edits one row of accounts_dep.fatigue for the utility-work journal. openNew and openChange take
 * the journal query, its date and day-off mark, open the work-kind query type_work, show the
 * dialog and close type_work once showModal returns. showPrice keeps type_work on the chosen kind,
 * and Button1Click reads the price from that row. Button1Click then writes an INSERT or a
 * version-checked UPDATE inside upkeep::write together with the timesheet cell upkeep, refreshes
 * the journal and sets the dialog's result.
 */
#include "utility_entry_dialog.h"

#include "catalogues/nomenclature_group_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"
#include "domain/prices.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The journal window calls openNew and openChange through this pointer.
TForm24* Form24 = nullptr;

using pf::sql::number;

TForm24::TForm24(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form24"));
    setCaption(QStringLiteral("Хоз. работы/среднесдельная (24)"));

    type_work = DataModule6->newQuery(this, "type_work");
    // The kinds are limited to three fixed vid_oper ids; :cnt only feeds the summ column, so
    // binding it to 0 leaves summ at 0, and the dialog computes the sum itself in showPrice.
    type_work->setSql(QStringLiteral(
        "select vo.id, vo.vid, n.price, (n.price*:cnt) as summ from accounts_dep.vid_oper vo,accounts_dep.norm n, "
        "accounts_dep.oper o \nwhere n.o_id =o.id and o.vid=vo.id and (vo.id = 7777 or vo.id=7782 or vo.id = 7778)"));
    type_work->paramByName(QStringLiteral("cnt")).setFloat(0);

    auto* layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Закрыто мастером"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    Edit1 = pf::ui::lineEdit(GroupBox1, "Edit1");
    Edit2 = pf::ui::lineEdit(GroupBox1, "Edit2");
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);   // not a Tab stop
        e->setMinimumWidth(280);
    }
    Button3 = pf::ui::button(GroupBox1, "Button3", QStringLiteral("..."));
    Button3->setAccessibleName(QStringLiteral("Выбрать работника"));
    Button4 = pf::ui::button(GroupBox1, "Button4", QStringLiteral("..."));
    Button4->setAccessibleName(QStringLiteral("Выбрать номенклатуру"));
    for (QPushButton* b : {Button3, Button4})
        b->setFixedWidth(32);
    cb_type_work = new pf::LookupComboBox(GroupBox1);
    cb_type_work->setObjectName(QStringLiteral("cb_type_work"));
    cb_type_work->setAccessibleName(QStringLiteral("Работа"));
    cb_type_work->setListSource(type_work, QStringLiteral("id"), QStringLiteral("vid"));
    Edit6 = pf::ui::lineEdit(GroupBox1, "Edit6", QStringLiteral("Часы"));
    pf::ui::digitsOnly(Edit6);
    DBEdit1 = pf::ui::lineEdit(GroupBox1, "DBEdit1", QStringLiteral("Цена"));
    DBEdit2 = pf::ui::lineEdit(GroupBox1, "DBEdit2", QStringLiteral("Сумма"));
    for (QLineEdit* e : {DBEdit1, DBEdit2})
        e->setEnabled(false);
    CBox1 = new QCheckBox(QStringLiteral("Ночные"), GroupBox1);
    CBox1->setObjectName(QStringLiteral("CBox1"));

    grid->addWidget(pf::ui::label(GroupBox1, "Label1", QStringLiteral("ФИО"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 5);
    grid->addWidget(Button3, 0, 6);
    grid->addWidget(pf::ui::label(GroupBox1, "Label2", QStringLiteral("Номенклатура"), Edit2), 1, 0);
    grid->addWidget(Edit2, 1, 1, 1, 5);
    grid->addWidget(Button4, 1, 6);
    grid->addWidget(cb_type_work, 2, 0, 1, 7);
    grid->addWidget(Edit6, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("ч.    Цена"), GroupBox1), 3, 1);
    grid->addWidget(DBEdit1, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("р.    Сумма"), GroupBox1), 3, 3);
    grid->addWidget(DBEdit2, 3, 4);
    grid->addWidget(CBox1, 4, 0, 1, 3);
    layout->addWidget(GroupBox1);

    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Записать"));
    Button6 = pf::ui::button(this, "Button6", QStringLiteral("Выход"));
    addDialogButtons(layout, Button1, Button6);
    makeDialogFrame();

    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    pf::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    pf::on(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(cb_type_work, &QComboBox::currentIndexChanged, this, [this] { showPrice(); });
    connect(Edit6, &QLineEdit::textChanged, this, [this] { showPrice(); });
}

void TForm24::openNew(pf::Query& journal, const QDate& date, bool dayOff, int shift)
{
    journal_ = &journal;
    date_ = date;
    dayOff_ = dayOff;
    shift_ = shift;
    // Tag 0 makes Button1Click insert a new row; openChange sets 1 for an UPDATE.
    Tag = 0;
    type_work->open();
    Edit1->clear();
    Edit2->clear();
    Edit6->setText(QStringLiteral("0"));
    CBox1->setChecked(false);
    CBox1->setEnabled(true);
    // Zero means nothing chosen; Button1Click refuses to save until both ids are non-zero.
    sel_id_p = 0;
    sel_id_nom = 0;
    // Preselects kind 7777 and fills the price; type_work must already be open for showPrice to
    // find the row.
    chooseKind(7777);
    showModal();
    type_work->close();
}

void TForm24::openChange(pf::Query& journal, const QDate& date, bool dayOff)
{
    journal_ = &journal;
    date_ = date;
    dayOff_ = dayOff;
    // shift_ keeps its earlier value here; the UPDATE does not write the shift.
    Tag = 1;
    type_work->open();
    showEntry(journal);
    // The night mark cannot be toggled on a change, so it stays as showEntry read it from the row.
    CBox1->setEnabled(false);
    showModal();
    type_work->close();
}

void TForm24::chooseKind(qint64 kind)
{
    cb_type_work->setKeyValue(kind);
    showPrice();
}

// The price box shows the norm price of the chosen kind's first list row;
// the sum follows price × hours as they are typed.
void TForm24::showPrice()
{
    // Both boxes are cleared first, so a closed query or a missing kind leaves them empty;
    // Button1Click treats an empty price box as an incomplete entry.
    DBEdit1->clear();
    DBEdit2->clear();
    if (!type_work->active() || !cb_type_work->hasChoice())
        return;
    // locate also moves type_work's current row onto the kind, which is the row Button1Click later
    // reads the price from.
    if (!type_work->locate(QStringLiteral("id"), cb_type_work->keyValue()))
        return;
    const double price = type_work->fieldByName(QStringLiteral("price")).asFloat();
    DBEdit1->setText(number(price));
    // Hours that do not parse as a whole number count as 0; with price 150.5 and "8" typed, the
    // sum is 1204.
    DBEdit2->setText(number(price * Edit6->text().trimmed().toLongLong()));
}

void TForm24::showEntry(pf::Query& row)
{
    Edit1->setText(row.fieldByName(QStringLiteral("fio")).asString());
    Edit2->setText(row.fieldByName(QStringLiteral("s_caption")).asString());
    Edit6->setText(row.fieldByName(QStringLiteral("cnt")).asString());
    sel_id_nom = row.fieldByName(QStringLiteral("id_nom")).asLargeInt();
    sel_id_p = row.fieldByName(QStringLiteral("id_p")).asLargeInt();
    chooseKind(row.fieldByName(QStringLiteral("id_o")).asLargeInt());
    CBox1->setChecked(row.fieldByName(QStringLiteral("i_night")).asInteger() != 0);
}

void TForm24::Button3Click()
{
    if (const std::optional<WorkerPick> pick = Form5->pick(24)) {
        Edit1->setText(pick->fio);
        sel_id_p = pick->id;
    }
}

void TForm24::Button4Click()
{
    if (const std::optional<GroupPick> pick = Form26->pick()) {
        sel_id_nom = pick->id;
        Edit2->setText(pick->caption);
    }
}

void TForm24::Button1Click()
{
    if (sel_id_nom == 0 || sel_id_p == 0) {
        pf::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Text that came past the box's validator is named with what is wrong in it; none or 0 hours are no entry.
    const QString typed = Edit6->text().trimmed();
    if (!typed.isEmpty() && pf::ui::refuseFirst({pf::ui::wholeNumberFault(QStringLiteral("Часы"), typed)}))
        return;
    const qint64 hours = typed.toLongLong();
    if (hours <= 0) {
        pf::showError(QStringLiteral("Нужно завести количество!"));
        return;
    }
    // An empty price box means showPrice found no type_work row for the kind, so there is no price
    // to store.
    if (!cb_type_work->hasChoice() || DBEdit1->text().isEmpty()) {
        pf::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    const qint64 kind = cb_type_work->keyValue().toLongLong();
    const bool dayOff = dayOff_;
    const int night = CBox1->isChecked() ? 1 : 0;
    // The stored price comes from type_work's current row, the one showPrice left on the chosen
    // kind, passed through prices::utilityHourPrice with the day-off and night marks.
    const double price =
        prices::utilityHourPrice(type_work->fieldByName(QStringLiteral("price")).asFloat(), dayOff, night == 1);
    const QDate date = date_;
    pf::Query* journal = journal_;
    // The timesheet cell the entry lands in: worker, kind, night mark, group and date.
    const upkeep::UtilityCell cell{sel_id_p, kind, night, sel_id_nom, date};

    // A change: the entry as the journal read it. It keeps its own date; the
    // cell it leaves is recomputed when the worker, the kind or the group
    // changed, and a change by someone else since it was read is refused.
    qint64 id = 0;
    QString version;
    upkeep::UtilityCell left = cell;
    if (Tag != 0) {
        // Read from the journal's current row, still the entry openChange showed; xmin is
        // PostgreSQL's row version, sent back in the UPDATE's where clause.
        id = journal->fieldByName(QStringLiteral("id")).asLargeInt();
        version = journal->fieldByName(QStringLiteral("xmin")).asString();
        left = {journal->fieldByName(QStringLiteral("id_p")).asLargeInt(),
                journal->fieldByName(QStringLiteral("id_o")).asLargeInt(),
                journal->fieldByName(QStringLiteral("i_night")).asInteger(),
                journal->fieldByName(QStringLiteral("id_nom")).asLargeInt(), date};
    }
    // For a new entry left equals cell, so leaves is false and only one cell is locked; a change
    // of worker, kind, group or night mark means the old cell must be recomputed too.
    const bool leaves = left.worker != cell.worker || left.kind != cell.kind || left.group != cell.group ||
        left.night != cell.night;
    upkeep::Locks locks;
    locks.cell(cell);
    if (leaves)
        locks.cell(left);
    enum class Outcome { Saved, Changed, Gone } outcome = Outcome::Saved;
    // The entry and its timesheet cells hold together.
    upkeep::write(*DataModule6, locks, [&] {
        outcome = Outcome::Saved;
        if (Tag == 0) {
            // i_mnth and i_year repeat the date's month and year; i_smena is the shift the journal
            // handed to openNew.
            DataModule6->SQL_exec->setCommandText(
                QStringLiteral("INSERT INTO accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, "
                               "cnt, price, i_holiday, i_night)VALUES(") +
                number(sel_id_nom) + QStringLiteral(", ") + number(kind) + QStringLiteral(" ,") + number(sel_id_p) +
                QStringLiteral(", ") + pf::sql::quote(pf::sql::dateText(date)) + QStringLiteral(", ") +
                number(qint64(date.month())) + QStringLiteral(", ") + number(qint64(date.year())) +
                QStringLiteral(", ") + number(qint64(shift_)) + QStringLiteral(", ") + number(hours) +
                QStringLiteral(", ") + number(price) + QStringLiteral(", ") + number(qint64(dayOff ? 1 : 0)) +
                QStringLiteral(", ") + number(qint64(night)) + QStringLiteral(")"));
            DataModule6->SQL_exec->execute();
        } else {
            DataModule6->SQL_exec->setCommandText(
                QStringLiteral("UPDATE accounts_dep.fatigue SET id_nom=") + number(sel_id_nom) +
                QStringLiteral(", id_o=") + number(kind) + QStringLiteral(", id_p=") + number(sel_id_p) +
                QStringLiteral(", cnt=") + number(hours) + QStringLiteral(", price=") + number(price) +
                QStringLiteral(", i_holiday=") + number(qint64(dayOff ? 1 : 0)) + QStringLiteral(", i_night=") +
                number(qint64(night)) + QStringLiteral(" where id=") + number(id) + QStringLiteral(" and xmin=") +
                pf::sql::quote(version));
            // Zero rows updated means no row has that id with that xmin; the control count tells a
            // row changed since it was read (count above 0) from one deleted (0).
            if (DataModule6->SQL_exec->execute() == 0) {
                pf::Query* control = DataModule6->Control;
                control->close();
                control->setSql(QStringLiteral("select count(id) as cnt from accounts_dep.fatigue where id=") +
                                number(id));
                control->open();
                outcome = control->fieldByName(QStringLiteral("cnt")).asInteger() > 0 ? Outcome::Changed
                                                                                        : Outcome::Gone;
                control->close();
                // Leaves the body before any cell upkeep, since nothing was written.
                return;
            }
            // The old cell is recomputed through afterDelete and the new one through afterSave
            // below, so both timesheet cells match the row's new place.
            if (leaves)
                upkeep::afterDelete(*DataModule6, left);
        }
        upkeep::afterSave(*DataModule6, cell);
    });
    if (outcome != Outcome::Saved) {
        journal->refresh();
        // The dialog stays open with the row's current values so the change can be made again; if
        // the refreshed journal no longer holds the id, control falls through to the deleted
        // message.
        if (outcome == Outcome::Changed && journal->locate(QStringLiteral("id"), id)) {
            showEntry(*journal);
            pf::showError(QStringLiteral("Запись изменил другой пользователь, пока она была открыта. Ваши изменения "
                                         "не записаны; в окне показаны её текущие данные."));
            return;
        }
        pf::showError(QStringLiteral("Запись удалил другой пользователь, пока она была открыта. Изменения не "
                                     "записаны."));
        // Closes the dialog, since there is no row left to edit.
        setModalResult(pf::ModalResult::Cancel);
        return;
    }
    // The journal list shows the saved row before the dialog closes with Ok.
    journal->refresh();
    setModalResult(pf::ModalResult::Ok);
}
