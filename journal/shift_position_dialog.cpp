/*
 * Runs the modal dialog that creates, changes or copies one journal position of a shift, and then
 * records pay for helpers who worked on it. Tag carries the mode (1 new, 2 change, 3 copy) and
 * decides whether Запись inserts or updates. opened_ keeps the opened row's id, xmin and old cell
 * for the update check. After a save the entry locks, SavedId holds the position's id, and the
 * helper panel works on this client's person_temp scratch rows tied to it. Button5 adds helpers,
 * Button7 removes one, Button6 pays them all, and hiding the dialog deletes what scratch rows
 * remain.
 */
#include "shift_position_dialog.h"

#include "catalogues/price_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"
#include "domain/prices.h"
#include "domain/product_kinds.h"
#include "journal/hours_dialog.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/application.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCalendarWidget>
#include <QRegularExpression>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

TForm11* Form11 = nullptr;

using pf::sql::number;

namespace {

// A box the user cannot type in; its text is set only by code and pickers.
QLineEdit* readOnly(QWidget* parent, const char* name)
{
    QLineEdit* e = pf::ui::lineEdit(parent, name);
    e->setReadOnly(true);
    return e;
}

}   // namespace

TForm11::TForm11(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form11"));
    setCaption(QStringLiteral("Заведение новой позиции (11)"));

    auto* layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Закрыто мастером"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);

    Edit1 = readOnly(GroupBox1, "Edit1");
    Edit1->setMinimumWidth(260);
    Button3 = pf::ui::button(GroupBox1, "Button3", QStringLiteral("..."));
    Button3->setAccessibleName(QStringLiteral("Выбрать работника"));
    Edit2 = readOnly(GroupBox1, "Edit2");
    Button4 = pf::ui::button(GroupBox1, "Button4", QStringLiteral("..."));
    Button4->setAccessibleName(QStringLiteral("Выбрать операцию"));
    for (QPushButton* b : {Button3, Button4})
        b->setFixedWidth(32);
    Edit3 = pf::ui::lineEdit(GroupBox1, "Edit3");
    Edit4 = pf::ui::lineEdit(GroupBox1, "Edit4");
    Edit6 = pf::ui::lineEdit(GroupBox1, "Edit6");
    Edit5 = pf::ui::lineEdit(GroupBox1, "Edit5");
    for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit6})
        pf::ui::digitsOnly(e);   // typed as digits; a stored quantity with a fraction is shown and saved as it is
    // Starts on today; each opening then sets the journal's or the row's date.
    DTimeP = new QDateEdit(pf::Application::today(), GroupBox1);
    DTimeP->setObjectName(QStringLiteral("DTimeP"));
    DTimeP->setCalendarPopup(true);
    DTimeP->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Edit8 = readOnly(GroupBox1, "Edit8");
    Edit7 = readOnly(GroupBox1, "Edit7");
    Edit9 = readOnly(GroupBox1, "Edit9");

    grid->addWidget(pf::ui::label(GroupBox1, "Label1", QStringLiteral("ФИО"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 4);
    grid->addWidget(Button3, 0, 5);
    grid->addWidget(pf::ui::label(GroupBox1, "Label2", QStringLiteral("Операция"), Edit2), 1, 0);
    grid->addWidget(Edit2, 1, 1, 1, 4);
    grid->addWidget(Button4, 1, 5);
    grid->addWidget(pf::ui::label(GroupBox1, "Label3", QStringLiteral("Кол-во"), Edit3), 2, 0);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(pf::ui::label(GroupBox1, "Label4", QStringLiteral("Брак"), Edit4), 2, 2);
    grid->addWidget(Edit4, 2, 3);
    grid->addWidget(pf::ui::label(GroupBox1, "Label5", QStringLiteral("Время"), Edit6), 3, 0);
    grid->addWidget(Edit6, 3, 1);
    Label6 = pf::ui::label(GroupBox1, "Label6", QStringLiteral("Цвет"), Edit5);
    grid->addWidget(Label6, 3, 2);
    grid->addWidget(Edit5, 3, 3);
    grid->addWidget(pf::ui::label(GroupBox1, "Label7", QStringLiteral("Дата"), DTimeP), 4, 0);
    grid->addWidget(DTimeP, 4, 1);
    grid->addWidget(pf::ui::label(GroupBox1, "Label8", QStringLiteral("Цена база"), Edit8), 5, 0);
    grid->addWidget(Edit8, 5, 1);
    grid->addWidget(pf::ui::label(GroupBox1, "Label9", QStringLiteral("Цена итог"), Edit7), 5, 2);
    grid->addWidget(Edit7, 5, 3);
    grid->addWidget(pf::ui::label(GroupBox1, "Label10", QStringLiteral("Сумма"), Edit9), 5, 4);
    grid->addWidget(Edit9, 5, 5);
    layout->addWidget(GroupBox1);

    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Запись"));
    Button8 = pf::ui::button(this, "Button8", QStringLiteral("Новый"));
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Выход"));
    auto* bar = new QHBoxLayout();
    bar->addWidget(Button1);
    bar->addWidget(Button8);
    bar->addStretch();
    bar->addWidget(Button2);
    layout->addLayout(bar);

    CheckBox1 = new QCheckBox(QStringLiteral("Подсобные рабочие"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1);
    // Lists this client's person_temp rows for the saved position, joined to the person. The
    // listed sum is hours times the stored rate: 3 h at 50 shows 150.
    person = DataModule6->newQuery(this, "person");
    person->setSql(
        QStringLiteral(
            "select pt.id as pt_id, pt.f_time, pt.f_time*pt.f_count as f_count,  p.* from accounts_dep.person p, "
            "accounts_dep.person_temp pt where p.id=pt.id_person and pt.id_smena =:s_id and ") +
        TDataModule6::ownScratchRows(QStringLiteral("pt")));
    // 0 until a position is saved; reopenPerson binds SavedId.
    person->paramByName(QStringLiteral("s_id")).setInteger(0);
    DataSource1 = new pf::DataSource(person, this);
    DBGrid1 = new pf::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Подсобные рабочие"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->setColumns({{QStringLiteral("fio"), QStringLiteral("ФИО"), 200},
                         {QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность"), 150},
                         {QStringLiteral("f_time"), QStringLiteral("Время (ч.)"), 80, right},
                         {QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"), 90, right}});
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setMinimumHeight(140);
    layout->addWidget(DBGrid1, 1);
    Button5 = pf::ui::button(this, "Button5", QStringLiteral("Добавить"));
    Button7 = pf::ui::button(this, "Button7", QStringLiteral("Удалить"));
    Button6 = pf::ui::button(this, "Button6", QStringLiteral("Сохранить"));
    auto* panel = new QHBoxLayout();
    panel->addWidget(Button5);
    panel->addWidget(Button7);
    panel->addStretch();
    panel->addWidget(Button6);
    layout->addLayout(panel);

    SmenaIU = DataModule6->newCommand(this, "SmenaIU");
    ins_person = DataModule6->newCommand(this, "ins_person");

    setDefaultButton(Button1);
    setCancelButton(Button2);
    // Выход closes the dialog as cancelled.
    setButtonResult(Button2, pf::ModalResult::Cancel);
    makeDialogFrame();

    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    pf::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    pf::on(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    pf::on(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    pf::on(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    pf::on(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    pf::on(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    pf::on(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    // The filter turns clicks on the worker and operation boxes into picks. It recomputes the
    // totals when quantity or time lose focus, and screens ticks of the helper box.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(Edit6), static_cast<QWidget*>(CheckBox1)})
        w->installEventFilter(this);
}

// A painting operation is one whose text contains КРАСКА in any letter case; only such operations
// need a colour.
bool TForm11::isPainting(const QString& operationText)
{
    return operationText.toUpper().contains(QStringLiteral("КРАСКА"));
}

bool TForm11::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == Edit1 || watched == Edit2)) {
        // A click on the read-only box opens its picker, as "..." does.
        QWidget* box = static_cast<QWidget*>(watched);
        if (box->isEnabled())
            pf::guarded([&] { watched == Edit1 ? Button3Click() : Button4Click(); });
        // The press is swallowed whether or not the picker ran.
        return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == Edit3 || watched == Edit6))
        pf::guarded([this] { Edit6Exit(); });
    // Only the tick from unchecked is screened; unticking always passes.
    if (watched == CheckBox1 && !CheckBox1->isChecked()) {
        const bool press = event->type() == QEvent::MouseButtonPress ||
            (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        if (press) {
            bool allowed = true;
            pf::guarded([&] { allowed = CheckBox1MouseDown(); });
            // Returning true stops the press, so the box stays unchecked when the position's time
            // is not above 0.
            return !allowed;
        }
    }
    return pf::Form::eventFilter(watched, event);
}

void TForm11::showEvent(QShowEvent* event)
{
    // Marks this as a fresh opening for formActivate.
    freshlyShown_ = true;
    pf::Form::showEvent(event);
}

void TForm11::hideEvent(QHideEvent* event)
{
    pf::Form::hideEvent(event);
    // Every hide, including a close after OK or Cancel, drops this client's scratch rows for the
    // saved position.
    pf::guarded([this] { FormClose(); });
}

// The dialog's own set-up runs when it opens, not again when a picker it
// opened closes: that would lock the auxiliary panel while it is in use.
void TForm11::formActivate()
{
    if (!freshlyShown_)
        return;
    freshlyShown_ = false;
    FormActivate();
}

// Enables or disables the position itself: all boxes, the date, Запись and both pickers.
void TForm11::setEntryEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Edit6),
                       static_cast<QWidget*>(Edit7), static_cast<QWidget*>(Edit8), static_cast<QWidget*>(Edit9),
                       static_cast<QWidget*>(DTimeP), static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button3),
                       static_cast<QWidget*>(Button4)})
        w->setEnabled(enabled);
}

// Enables or disables the helper panel: the grid, the tick box and its three buttons.
void TForm11::setPanelEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(Button5),
                       static_cast<QWidget*>(Button6), static_cast<QWidget*>(Button7)})
        w->setEnabled(enabled);
}

void TForm11::FormActivate()
{
    // Each opening starts with the entry open and the helper panel shut until a save.
    setEntryEnabled(true);
    setPanelEnabled(false);
    CheckBox1->setChecked(false);
    Button3->setFocus();
}

void TForm11::FormClose()
{
    // Another client may have the same position open with helpers of its own.
    DataModule6->DelSmena->setCommandText(QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id_smena=") +
                                          number(SavedId) + QStringLiteral(" and ") + TDataModule6::ownScratchRows());
    // With SavedId 0, this removes this client's rows with id_smena 0.
    DataModule6->DelSmena->execute();
}

void TForm11::showColour(bool painting, const QString& colour)
{
    // The colour box is usable only for painting; otherwise it is emptied, so Button1Click records
    // colour 0.
    Edit5->setEnabled(painting);
    Label6->setEnabled(painting);
    Edit5->setText(painting ? colour : QString());
}

void TForm11::clearEntry()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit5->clear();
    // Defects and time start at 0, and Tag 1 makes the next Запись an insert.
    Edit4->setText(QStringLiteral("0"));
    Edit6->setText(QStringLiteral("0"));
    for (QLineEdit* e : {Edit7, Edit8, Edit9})
        e->clear();
    // Closing person empties the helper grid.
    person->close();
    setCaption(QStringLiteral("Заведение новой позиции (11)"));
    Tag = 1;
}

void TForm11::openNew(const QDate& date, int shift, bool dayOff)
{
    shift_ = shift;
    dayOff_ = dayOff;
    DTimeP->setDate(date);
    clearEntry();
    // No position is saved yet, so added helpers would have nothing to attach to.
    SavedId = 0;
    Button6Tag = 0;
    showModal();
}

void TForm11::openChange(pf::Query& row, int shift, bool dayOff)
{
    openRow(row, shift, dayOff, 2);
}

void TForm11::openCopy(pf::Query& row, int shift, bool dayOff)
{
    openRow(row, shift, dayOff, 3);
    // Runs once showModal has returned. During the opening Tag is 3, so Запись inserts a new row
    // from the copied values.
    Tag = 0;
}

void TForm11::openRow(pf::Query& row, int shift, bool dayOff, int tag)
{
    shift_ = shift;
    dayOff_ = dayOff;
    // Tag 2 makes Запись update the opened row; Tag 3 makes it insert a copy.
    Tag = tag;
    prepareFromRow(row);
    showModal();
}

void TForm11::prepareFromRow(pf::Query& row)
{
    // Helpers belong to the position saved in this opening, none yet.
    person->close();
    SavedId = 0;
    Button6Tag = 0;
    setCaption(QStringLiteral("Изменение данных о позиции (11)"));
    // Records the id, xmin and worker-shift-date as read. update matches the xmin and recomputes
    // the old cell when the row moves.
    opened_ = {row.fieldByName(QStringLiteral("id")).asLargeInt(), row.fieldByName(QStringLiteral("xmin")).asString(),
               upkeep::ShiftCell{row.fieldByName(QStringLiteral("w_id")).asLargeInt(),
                                 row.fieldByName(QStringLiteral("smena")).asInteger(),
                                 row.fieldByName(QStringLiteral("data")).asDate()}};
    // The stored cena becomes the unit price, so saving without a new operation pick keeps it.
    UnitPrice = row.fieldByName(QStringLiteral("cena")).asFloat();
    BasePrice = 0;   // known once an operation is picked
    Edit8->clear();
    Edit7->setText(number(prices::journalPrice(UnitPrice)));
    Edit9->setText(number(prices::positionSum(row.fieldByName(QStringLiteral("kol_vo")).asFloat(), UnitPrice)));
    DTimeP->setDate(row.fieldByName(QStringLiteral("data")).asDate());
    Edit1->setText(row.fieldByName(QStringLiteral("fio")).asString().trimmed());
    const QString vid = row.fieldByName(QStringLiteral("vid")).asString().trimmed();
    // The operation text joins brand, operation kind and product kind with '; ', the same text
    // isPainting inspects.
    Edit2->setText(row.fieldByName(QStringLiteral("marka")).asString().trimmed() + QStringLiteral("; ") + vid +
                   QStringLiteral("; ") + product_kind::text(row.fieldByName(QStringLiteral("naimen")).asInteger()));
    Edit3->setText(row.fieldByName(QStringLiteral("kol_vo")).asString().trimmed());
    Edit4->setText(row.fieldByName(QStringLiteral("brak")).asString().trimmed());
    WorkerId = row.fieldByName(QStringLiteral("w_id")).asLargeInt();
    ProductId = row.fieldByName(QStringLiteral("i_id")).asLargeInt();
    OperationId = row.fieldByName(QStringLiteral("o_id")).asLargeInt();
    // Remembered so the operation picker opens at this row's own operation.
    rowOperation_ = OperationId;
    Edit6->setText(row.fieldByName(QStringLiteral("time")).asString());
    showColour(isPainting(vid), row.fieldByName(QStringLiteral("color")).asString().trimmed());
}

void TForm11::Button3Click()
{
    // Only an actual pick changes the worker; a cancelled list leaves the box and WorkerId as they
    // were.
    if (const std::optional<WorkerPick> pick = Form5->pick(1)) {
        Edit1->setText(pick->fio);
        WorkerId = pick->id;
    }
}

void TForm11::Button4Click()
{
    // A new position starts at the first operation, a changed one at its own.
    const qint64 at = Tag == 1 ? 0 : rowOperation_;
    if (const std::optional<OperationPick> pick = Form4->pick(dayOff_, shift_, at)) {
        // A pick replaces product, operation and both prices together; a cancel keeps all four.
        ProductId = pick->productId;
        OperationId = pick->operationId;
        UnitPrice = pick->price;
        BasePrice = pick->basePrice;
        Edit2->setText(pick->text);
    }
    // Drops the operation list's filter whether or not a pick was made.
    DataModule6->Oper->setFiltered(false);
    // The colour box follows the operation text and keeps any colour already typed.
    showColour(isPainting(Edit2->text()), Edit5->text());
    Edit6Exit();
}

void TForm11::Edit6Exit()
{
    // An empty time or quantity becomes 0, so the sum and later checks see a number.
    if (Edit6->text().isEmpty())
        Edit6->setText(QStringLiteral("0"));
    if (Edit3->text().isEmpty())
        Edit3->setText(QStringLiteral("0"));
    Edit7->setText(number(prices::journalPrice(UnitPrice)));
    Edit8->setText(number(prices::journalPrice(BasePrice)));
    // A quantity that is not a number counts as 0 for the sum.
    Edit9->setText(number(prices::positionSum(quantity().value_or(0), UnitPrice)));
}

std::optional<double> TForm11::quantity() const
{
    const QString text = Edit3->text().trimmed();
    // Whole numbers as typed; a stored quantity may carry a fraction.
    static const QRegularExpression form(QStringLiteral("^\\d+([.,]\\d+)?$"));
    // '12' and '12,5' pass as 12 and 12.5; '', '-1' and '1.2.3' give none.
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QString TForm11::quantityLiteral() const
{
    // Digits and one point only, so the text is a plain numeric literal.
    return Edit3->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
}

void TForm11::Button1Click()
{
    // A colour is required only for painting operations.
    const bool painting = isPainting(Edit2->text());
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty() || Edit3->text().trimmed().isEmpty() ||
        Edit4->text().trimmed().isEmpty() || (painting && Edit5->text().trimmed().isEmpty()) ||
        Edit6->text().trimmed().isEmpty()) {
        pf::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Text that came past the boxes' validators is named with what is wrong in it; the limits are the columns'.
    const bool coloured = !Edit5->text().trimmed().isEmpty();
    // The first fault found refuses the save. Defects are capped at 32767, and the colour is
    // checked only when one was typed.
    if (pf::ui::refuseFirst({pf::ui::decimalFault(QStringLiteral("Кол-во"), Edit3->text()),
                             pf::ui::wholeNumberFault(QStringLiteral("Брак"), Edit4->text(), 32767),
                             pf::ui::wholeNumberFault(QStringLiteral("Время"), Edit6->text()),
                             coloured ? pf::ui::wholeNumberFault(QStringLiteral("Цвет"), Edit5->text()) : QString()}))
        return;
    const std::optional<double> qty = quantity();
    const qint64 brak = Edit4->text().trimmed().toLongLong();
    const qint64 hours = Edit6->text().trimmed().toLongLong();
    Colour = coloured ? Edit5->text().trimmed().toInt() : 0;
    // Example: quantity 10 with defects 12 is refused, while 10 with 10 passes.
    if (brak > *qty) {
        pf::showError(QStringLiteral("Брак не может быть больше количества!"));
        return;
    }
    if (prices::journalPrice(UnitPrice) == 0) {
        // An operation without a real norm would record the work as worth nothing.
        pf::showError(QStringLiteral("У операции \"%1\" нет расценки (цена 0). Позиция не записана: внесите норматив "
                                     "операции и выберите её снова.")
                          .arg(Edit2->text().trimmed()));
        return;
    }
    position::Values values;
    values.worker = WorkerId;
    values.product = ProductId;
    values.operation = OperationId;
    values.quantity = quantityLiteral();
    values.defects = brak;
    values.hours = hours;
    // The same rounded price that Цена итог shows is written.
    values.price = prices::journalPrice(UnitPrice);
    values.date = DTimeP->date();
    values.shift = shift_;
    values.colour = Colour;
    values.entered = pf::Application::today();
    // Picked by shift before the write, so the matching journal is refreshed afterwards.
    pf::Query* journal = DataModule6->shiftQuery(values.shift);

    // The check, the write and the timesheet cells in one transaction; what
    // came of it is told after it ended.
    qint64 saved = 0;
    position::Outcome outcome;
    // Tag 1 (new) and Tag 3 (copy) insert; Tag 2 updates the opened row, and its id becomes the
    // saved one.
    if (Tag == 1 || Tag == 3) {
        outcome = position::insert(*DataModule6, values, saved);
    } else {
        outcome = position::update(*DataModule6, opened_, values);
        saved = opened_.id;
    }
    switch (outcome) {
    case position::Outcome::Saved: break;
    case position::Outcome::Duplicate:
        pf::showError(QStringLiteral("Позиция с такими параметрами уже заведена!"));
        return;
    case position::Outcome::Changed:
    case position::Outcome::Gone:
        journal->refresh();
        // If the row still exists, its current data replace the entry, new xmin included, so a
        // second Запись is checked against that. If it vanished meanwhile, the deleted message
        // applies.
        if (outcome == position::Outcome::Changed && showCurrent()) {
            pf::showError(QStringLiteral("Позицию изменил другой пользователь, пока она была открыта. Ваши изменения "
                                         "не записаны; в окне показаны её текущие данные."));
            return;
        }
        pf::showError(QStringLiteral("Позицию удалил другой пользователь, пока она была открыта. Изменения не "
                                     "записаны."));
        // There is no row left to change, so the dialog closes as cancelled.
        setModalResult(pf::ModalResult::Cancel);
        return;
    }
    // The helper panel attaches its scratch rows to this id.
    SavedId = saved;
    for (pf::Query* q : {DataModule6->H_Tabel_1, DataModule6->H_Tabel_2, DataModule6->H_Tabel_3})
        q->close();   // the timesheet by shifts reads the new cells when next shown

    journal->refresh();   // back on the same row number

    setEntryEnabled(false);   // Enter now saves nothing more
    // The grid now lists this client's scratch rows for the saved id; the tick box decides whether
    // its buttons are usable.
    reopenPerson();
    DBGrid1->setEnabled(true);
    CheckBox1->setEnabled(true);
}

bool TForm11::showCurrent()
{
    // A local query; readCurrent sets its connection.
    pf::Query current;
    if (!position::readCurrent(*DataModule6, opened_.id, current))
        return false;
    prepareFromRow(current);
    return true;
}

void TForm11::reopenPerson()
{
    // Closed and reopened so the rows are read again with the current SavedId bound.
    person->close();
    person->paramByName(QStringLiteral("s_id")).setInteger(SavedId);
    person->open();
}

void TForm11::Button8Click()
{
    // Only helpers added to the position saved in this dialog count, as stored now.
    if (SavedId != 0 && person->active())
        reopenPerson();
    if (SavedId != 0 && person->active() && !person->isEmpty()) {
        // Yes pays the helpers without closing the dialog, because Button6Tag makes Button6Click
        // return before setting the result.
        if (pf::messageBox(QStringLiteral("Данные о подсобных рабочих не сохранены. Сохранить?"),
                           QStringLiteral("Удаление"), pf::MsgIcon::Warning,
                           pf::MsgButtons::YesNo) == pf::MsgResult::Yes) {
            Button6Tag = 1;
            Button6Click();
        } else {
            FormClose();   // drops the scratch rows
        }
    }
    clearEntry();
    // Every id and price is cleared, so the next position starts from nothing.
    WorkerId = OperationId = ProductId = 0;
    SavedId = 0;
    Colour = 0;
    UnitPrice = BasePrice = 0;
    setEntryEnabled(true);
    setPanelEnabled(false);
    CheckBox1->setChecked(false);
}

bool TForm11::CheckBox1MouseDown()
{
    // The comma-to-point swap lets '2,5' count as 2.5. An empty or non-numeric time reads 0 and is
    // refused.
    const double hours =
        DataModule6->FixDelim(Edit6->text().trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    if (hours > 0)
        return true;
    // The box is left unchecked before the message shows.
    if (CheckBox1->isChecked())
        CheckBox1->setChecked(false);
    pf::showError(QStringLiteral("Время должно быть больше 0"));
    return false;
}

void TForm11::CheckBox1Click()
{
    // The grid and the three panel buttons follow the tick.
    const bool on = CheckBox1->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button6), static_cast<QWidget*>(Button7),
                       static_cast<QWidget*>(DBGrid1)})
        w->setEnabled(on);
}

void TForm11::Button5Click()
{
    // His hours are asked while the list is open: without them he is not chosen.
    double helperHours = 0;
    // Returning false from the callback refuses the pick, so a cancelled or refused hours prompt
    // leaves the worker unchosen.
    const std::optional<WorkerPick> pick = Form5->pick(11, [&helperHours](const WorkerPick& worker) {
        const std::optional<double> hours = Form132->openHours(worker.storedFio);
        helperHours = hours.value_or(0);
        return hours.has_value();
    });
    if (!pick)
        return;
    const double qty = quantity().value_or(0);
    const double brak = Edit4->text().trimmed().toDouble();
    const double hours = Edit6->text().trimmed().toDouble();
    // The rate needs the position's own time above 0.
    if (hours <= 0) {
        pf::showError(QStringLiteral("Время должно быть больше 0"));
        return;
    }
    // The rate comes from the position's price, quantity, defects and time, not from the helper's
    // hours. Those hours are stored beside it as f_time.
    const double rate = prices::auxiliaryRate(UnitPrice, qty, brak, hours);
    // The row ties the helper to SavedId, so only this saved position lists him.
    ins_person->setCommandText(
        QStringLiteral("insert into accounts_dep.person_temp(id_smena, id_person, f_count, f_time, type) values(") +
        number(SavedId) + QStringLiteral(",") + number(pick->id) + QStringLiteral(", ") + number(rate) +
        QStringLiteral(", ") + number(helperHours) + QStringLiteral(",1)"));
    ins_person->execute();
    reopenPerson();
}

void TForm11::Button7Click()
{
    // Nothing to delete when no helper is listed.
    if (!person->active() || person->isEmpty())
        return;
    if (pf::messageBox(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"), pf::MsgIcon::Question,
                       pf::MsgButtons::YesNo) != pf::MsgResult::Yes)
        return;
    // Deletes only the selected scratch row, found by its pt_id.
    SmenaIU->setCommandText(QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id=") +
                            number(person->fieldByName(QStringLiteral("pt_id")).asLargeInt()));
    SmenaIU->execute();
    reopenPerson();
}

void TForm11::Button6Click()
{
    // With no helper listed, nothing is paid and only the closing logic below runs.
    if (person->active() && !person->isEmpty()) {
        std::vector<position::HelperPay> helpers;
        // Every listed row goes into one list, so payHelpers writes all of them in one
        // transaction.
        for (person->first(); !person->eof(); person->next())
            helpers.push_back({person->fieldByName(QStringLiteral("pt_id")).asLargeInt(),
                               person->fieldByName(QStringLiteral("id")).asLargeInt(),
                               person->fieldByName(QStringLiteral("f_count")).asFloat(),
                               person->fieldByName(QStringLiteral("f_time")).asFloat()});
        position::payHelpers(*DataModule6, ProductId, Colour, DTimeP->date(), shift_, helpers);
        // After paying, the entry opens again and the panel shuts, as for a fresh position.
        setEntryEnabled(true);
        person->close();
        setPanelEnabled(false);
        CheckBox1->setChecked(false);
        DataModule6->shiftQuery(shift_)->refresh();   // the journal's, back on the same row number
    }
    // Set by Новый: the dialog stays open and the flag is cleared for the next click.
    if (Button6Tag != 0) {
        Button6Tag = 0;
        return;
    }
    // Otherwise Сохранить ends the dialog as accepted.
    setModalResult(pf::ModalResult::Ok);
}
