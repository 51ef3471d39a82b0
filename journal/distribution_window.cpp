/*
 * Pays a brigade helper or a painting operator for a shift and date. A worker is picked, then his
 * basis rows are collected as scratch rows in painting_temp, each a worker, an operation kind, a
 * rate and hours from the positions chooser (Form134) or the journal chooser (Form135). The totals
 * of rate × hours and of hours give the hourly price times the distribution's factor. Saving
 * writes one shift-journal row priced at that pay, updates his timesheet cell and deletes the
 * scratch rows in one transaction. Scratch rows are limited by ownScratchRows and deleted again
 * whenever the window hides.
 */
#include "distribution_window.h"

#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"
#include "domain/journal_rows.h"
#include "journal/average_rate_chooser.h"
#include "journal/operation_chooser.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/sql/sql_text.h"
#include "platform/ui/accessible_widgets.h"
#include "platform/ui/application.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TForm33* Form33 = nullptr;

using pf::sql::number;

namespace {

// Removes the helper's scratch rows of this session; other clients' rows of
// the same helper are theirs.
void deleteOwnBasis(qint64 helper)
{
    // Scratch rows are matched by helper and by ownScratchRows, not by id as in Button7Click.
    DataModule6->DelSmena->setCommandText(QStringLiteral("DELETE FROM accounts_dep.painting_temp WHERE id_p=") +
                                          number(helper) + QStringLiteral(" and ") + TDataModule6::ownScratchRows());
    DataModule6->DelSmena->execute();
}

}   // namespace

TForm33::TForm33(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form33"));
    setCaption(QStringLiteral("Оператор рокраски (33)"));
    resize(760, 520);

    painting_temp = DataModule6->newQuery(this, "painting_temp");
    // The shown f_count is the row's money, stored rate × hours, not the stored rate.
    painting_temp->setSql(
        QStringLiteral(
            "SELECT p.s_caption w_fio, pt.id_p, pt.id, vo.vid, pt.color, pt.f_time, (pt.f_count*pt.f_time)::t_money "
            "f_count\nFROM accounts_dep.painting_temp pt,cmn_contractor.person p, accounts_dep.vid_oper vo\nwhere "
            "p.id=pt.id_w and vo.id=pt.v_id and pt.id_p =:p_id and ") +
        TDataModule6::ownScratchRows(QStringLiteral("pt")));
    painting_temp->paramByName(QStringLiteral("p_id")).setInteger(0);
    painting_temp_sum = DataModule6->newQuery(this, "painting_temp_sum");
    // Grouped by id_p under a single p_id, so this gives one row or none.
    painting_temp_sum->setSql(
        QStringLiteral(
            "SELECT pt.id_p, sum(pt.f_count*pt.f_time)::t_money f_count,sum(pt.f_time)::t_money f_time\nFROM "
            "accounts_dep.painting_temp pt\nwhere pt.id_p =:p_id and ") +
        TDataModule6::ownScratchRows(QStringLiteral("pt")) + QStringLiteral(" group by pt.id_p;"));
    painting_temp_sum->paramByName(QStringLiteral("p_id")).setInteger(0);

    auto* layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Закрыто мастером"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    Edit1 = pf::ui::lineEdit(GroupBox1, "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(300);
    Button3 = pf::ui::button(GroupBox1, "Button3", QStringLiteral("..."));
    Button3->setAccessibleName(QStringLiteral("Выбрать работника"));
    Button3->setFixedWidth(32);
    DBEdit1 = pf::ui::lineEdit(GroupBox1, "DBEdit1");
    DBEdit2 = pf::ui::lineEdit(GroupBox1, "DBEdit2");
    for (QLineEdit* e : {DBEdit1, DBEdit2})
        e->setReadOnly(true);
    Edit2 = pf::ui::lineEdit(GroupBox1, "Edit2");
    // Worked hours are whole numbers, which payFor's integer argument needs.
    pf::ui::digitsOnly(Edit2);
    // The amounts are read out with their captions.
    Label5 = new pf::AmountLabel(QStringLiteral("Цена часса (р.):"), GroupBox1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label7 = new pf::AmountLabel(QStringLiteral("ИТОГО:"), GroupBox1);
    Label7->setObjectName(QStringLiteral("Label7"));
    for (QLabel* amount : {Label5, Label7})
        amount->setText(QStringLiteral("0"));
    QLabel* priceCaption = pf::ui::label(GroupBox1, "Label4", QStringLiteral("Цена часса (р.):"), Label5);
    QLabel* payCaption = pf::ui::label(GroupBox1, "Label6", QStringLiteral("ИТОГО:"), Label7);
    QFont bold = Label7->font();
    bold.setBold(true);
    Label7->setFont(bold);
    payCaption->setFont(bold);

    grid->addWidget(pf::ui::label(GroupBox1, "Label1", QStringLiteral("ФИО"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 4);
    grid->addWidget(Button3, 0, 5);
    grid->addWidget(pf::ui::label(GroupBox1, "Label2", QStringLiteral("Сумма (р.)"), DBEdit1), 1, 0);
    grid->addWidget(DBEdit1, 1, 1);
    grid->addWidget(pf::ui::label(GroupBox1, "Label3", QStringLiteral("Время (ч.)"), DBEdit2), 1, 2);
    grid->addWidget(DBEdit2, 1, 3);
    grid->addWidget(pf::ui::label(GroupBox1, "Label8", QStringLiteral("Отработано (ч.)"), Edit2), 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(priceCaption, 2, 2);
    grid->addWidget(Label5, 2, 3);
    grid->addWidget(payCaption, 2, 4);
    grid->addWidget(Label7, 2, 5);
    layout->addWidget(GroupBox1);

    DataSource1 = new pf::DataSource(painting_temp, this);
    DBGrid1 = new pf::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Основание оплаты"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->setColumns({{QStringLiteral("w_fio"), QStringLiteral("ФИО"), 332},
                         {QStringLiteral("vid"), QStringLiteral("Операция"), 187},
                         {QStringLiteral("color"), QStringLiteral("Цвет"), 50, Qt::AlignCenter},
                         {QStringLiteral("f_time"), QStringLiteral("Время (ч.)"), 80, right},
                         {QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"), 90, right}});
    DBGrid1->setDataSource(DataSource1);
    layout->addWidget(DBGrid1, 1);

    Button4 = pf::ui::button(this, "Button4", QStringLiteral("Добавить"));
    Button5 = pf::ui::button(this, "Button5", QStringLiteral("Добавить (ср. сд.)"));
    Button7 = pf::ui::button(this, "Button7", QStringLiteral("Удалить"));
    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Сохранить"));
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Выход"));
    auto* bar = new QHBoxLayout();
    for (QPushButton* b : {Button4, Button5, Button7})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(Button1);
    bar->addWidget(Button2);
    layout->addLayout(bar);
    setDefaultButton(Button1);
    setCancelButton(Button2);
    setButtonResult(Button2, pf::ModalResult::Cancel);

    // The totals boxes follow every change of the totals rows, and closing the query empties them.
    connect(painting_temp_sum, &pf::DataSet::rowsChanged, this, [this] { showTotals(); });
    // The pay always belongs to the hours now in the box.
    pf::on(Edit2, &QLineEdit::textChanged, this, [this] { showPay(); });
    pf::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    pf::on(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    pf::on(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    pf::on(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// The totals boxes show the totals list, empty while it is closed.
void TForm33::showTotals()
{
    const bool shown = painting_temp_sum->active() && !painting_temp_sum->isEmpty();
    DBEdit1->setText(shown ? painting_temp_sum->fieldByName(QStringLiteral("f_count")).asString() : QString());
    DBEdit2->setText(shown ? painting_temp_sum->fieldByName(QStringLiteral("f_time")).asString() : QString());
}

void TForm33::prepare(const QString& caption, prices::Distribution paid)
{
    setCaption(caption);
    // The positions list of Form134 is shown unfiltered for each new distribution.
    Form134->painting->setFiltered(false);
    distribution = paid;
    // 0.7 for a brigade helper, 1.2 for a painting operator.
    pay_factor = prices::payFactor(paid);
    Edit1->clear();
    // Eight worked hours are offered by default.
    Edit2->setText(QStringLiteral("8"));
    Label5->setText(QStringLiteral("0"));
    Label7->setText(QStringLiteral("0"));
    painting_temp->close();
    painting_temp->paramByName(QStringLiteral("p_id")).setInteger(0);
    // 0 means no helper: the add buttons return at once, and the lists stay closed.
    sel_id_p = 0;
}

void TForm33::openBrigade(int shift, const QDate& date)
{
    shift_ = shift;
    date_ = date;
    // The totals keep the last use's.
    prepare(QStringLiteral("Подсобный рабочий (134)"), prices::Distribution::Brigade);
    showModal();
}

void TForm33::openPainting(int shift, const QDate& date)
{
    shift_ = shift;
    date_ = date;
    prepare(QStringLiteral("Оператор покраски (134)"), prices::Distribution::Painting);
    // Painting starts with empty totals boxes, unlike the brigade form.
    painting_temp_sum->close();
    showModal();
}

void TForm33::FormActivate()
{
    // One basis row after each choice of the helper.
    for (QPushButton* b : {Button4, Button5, Button7})
        b->setEnabled(false);
}

void TForm33::hideEvent(QHideEvent* event)
{
    pf::Form::hideEvent(event);
    // Runs on every hide, after Save and Exit too, so the session's scratch rows never outlive the
    // window.
    pf::guarded([this] { FormClose(); });
}

void TForm33::FormClose()
{
    deleteOwnBasis(sel_id_p);
}

void TForm33::Button3Click()
{
    // A cancelled pick keeps the earlier helper, whose lists are then cleared and reopened.
    if (const std::optional<WorkerPick> pick = Form5->pick(33)) {
        Edit1->setText(pick->fio);
        sel_id_p = pick->id;
    }
    painting_temp->close();
    painting_temp_sum->close();
    if (sel_id_p == 0)
        return;
    // His rows left from an earlier choice go first, so the lists show what is stored.
    deleteOwnBasis(sel_id_p);
    for (pf::Query* q : {painting_temp, painting_temp_sum}) {
        q->paramByName(QStringLiteral("p_id")).setInteger(sel_id_p);
        q->open();
    }
    for (QPushButton* b : {Button4, Button5, Button7})
        b->setEnabled(true);
}

void TForm33::Button4Click()
{
    if (sel_id_p == 0)
        return;
    // The chooser is modal, so the callback always runs while this window and its sel_id_p are
    // current.
    Form134->openPositions(shift_, date_, [this](qint64 worker, qint64 kind, double rate, double hours, int colour) {
        addBasis(worker, kind, rate, hours, colour);
    });
}

void TForm33::Button5Click()
{
    if (sel_id_p == 0)
        return;
    Form135->openEntries(date_, [this](qint64 worker, qint64 kind, double rate, double hours, int colour) {
        addBasis(worker, kind, rate, hours, colour);
    });
}

void TForm33::addBasis(qint64 worker, qint64 kind, double rate, double hours, int colour)
{
    // The rate goes to f_count and the hours to f_time. Values are written into the SQL text
    // through number().
    Form134->ins_person->setCommandText(
        QStringLiteral("insert into accounts_dep.painting_temp(id_p, id_w, v_id, f_count, f_time, color) values(") +
        number(sel_id_p) + QStringLiteral(", ") + number(worker) + QStringLiteral(", ") + number(kind) +
        QStringLiteral(", ") + number(rate) + QStringLiteral(", ") + number(hours) + QStringLiteral(", ") +
        number(qint64(colour)) + QStringLiteral(")"));
    try {
        Form134->ins_person->execute();
    } catch (const pf::DbError&) {
        pf::showError(QStringLiteral("Невозможно сохранить данные в БД!"));
    }
    recomputeTotals();
}

void TForm33::recomputeTotals()
{
    for (pf::Query* q : {painting_temp, painting_temp_sum}) {
        // Closing first makes open rerun the query with the helper's id.
        q->close();
        q->paramByName(QStringLiteral("p_id")).setInteger(sel_id_p);
        q->open();
    }
    showPay();
}

double TForm33::hourPrice() const
{
    // The totals are read back from the boxes' text. Example: "1000" and "8" at factor 0.7 give
    // 87.50; empty boxes read as 0 and give 0.
    return prices::distributedHourPrice(DBEdit1->text().toDouble(), DBEdit2->text().toDouble(), pay_factor);
}

double TForm33::payFor(qint64 worked) const
{
    return prices::distributedPay(worked, DBEdit1->text().toDouble(), DBEdit2->text().toDouble(), pay_factor);
}

void TForm33::showPay()
{
    Label5->setText(number(hourPrice()));
    // Text in the hours box that is not a number reads as 0, so the pay shows 0.
    Label7->setText(number(payFor(Edit2->text().trimmed().toLongLong())));
}

void TForm33::Button7Click()
{
    // Deletes the list's current row, and only after confirmation.
    if (!painting_temp->active() || painting_temp->isEmpty())
        return;
    if (pf::messageBox(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"), pf::MsgIcon::Question,
                       pf::MsgButtons::YesNo) != pf::MsgResult::Yes)
        return;
    DataModule6->DelSmena->setCommandText(QStringLiteral("DELETE FROM accounts_dep.painting_temp WHERE id=") +
                                          number(painting_temp->fieldByName(QStringLiteral("id")).asLargeInt()));
    DataModule6->DelSmena->execute();
    recomputeTotals();
}

void TForm33::Button1Click()
{
    // Saving with no basis rows closes the window without writing anything.
    if (!painting_temp->active() || painting_temp->isEmpty()) {
        setModalResult(pf::ModalResult::Ok);
        return;
    }
    // Text that came past the box's validator is named with what is wrong in it.
    if (Edit2->text().trimmed().isEmpty()) {
        pf::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (pf::ui::refuseFirst({pf::ui::wholeNumberFault(QStringLiteral("Отработано (ч.)"), Edit2->text())}))
        return;
    const qint64 hours = Edit2->text().trimmed().toLongLong();
    const qint64 kind = prices::payKind(distribution);
    // The list is filtered by sel_id_p, so the current row's id_p is the chosen helper.
    const qint64 helper = painting_temp->fieldByName(QStringLiteral("id_p")).asLargeInt();
    const int shift = shift_;
    const QDate date = date_;
    // The helper's row, its timesheet cell and the scratch clean-up hold together.
    pf::Transaction transaction(*DataModule6->ADO_DB);
    // One unit priced at his pay, the kind as product, operation and colour.
    journal_rows::insert(*DataModule6,
                         {.worker = helper,
                          .product = kind,
                          .operation = kind,
                          .price = payFor(hours),
                          .date = date,
                          .shift = shift,
                          .colour = kind,
                          .hours = double(hours),
                          .entered = pf::Application::today()});
    upkeep::afterSave(*DataModule6, upkeep::ShiftCell{helper, shift, date});
    // The scratch rows go inside the transaction, so a failed save keeps the basis for another
    // try.
    deleteOwnBasis(helper);
    transaction.commit();
    // Closing the totals leaves the boxes empty for the next opening.
    painting_temp_sum->close();
    setModalResult(pf::ModalResult::Ok);
}
