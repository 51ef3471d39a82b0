/*
 * Builds and drives the main journal window, a grid of shift records for DateT's date that the
 * radio buttons switch among four shift queries of the data module, with buttons and menus that
 * open the other windows. The constructor connects to the database and then hands the main-form
 * role to the login dialog, which later shows the journal through openJournal. Activation and the
 * calendar's closing reopen every shift query for DateT's date, while "Обновить" rereads them for
 * their old date. CurSmena and CurQuery are shared by the handlers: most commands first point
 * CurQuery at the query of CurSmena, then act on its current row.
 */
#include "journal_window.h"

#include "app/access_roles.h"
#include "app/login_dialog.h"
#include "app/startup.h"
#include "catalogues/nomenclature_group_list.h"
#include "catalogues/operation_kind_list.h"
#include "catalogues/price_list.h"
#include "catalogues/product_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"
#include "domain/prices.h"
#include "journal/distribution_window.h"
#include "legacy/legacy_import.h"
#include "journal/shift_position_dialog.h"
#include "reports/summary_reports_window.h"
#include "timesheets/nomenclature_timesheet_window.h"
#include "timesheets/payroll_timesheet_window.h"
#include "timesheets/piecework_timesheet_window.h"
#include "timesheets/shift_timesheet_window.h"
#include "utility/utility_journal_window.h"

#include "platform/ui/accessible_widgets.h"
#include "platform/ui/application.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/sql/sql_text.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

// Global pointer through which the login dialog reaches this window.
TForm1* Form1 = nullptr;

namespace {

// Green marks the chosen shift button and accepted OK cells; red marks the checked day-off box and
// every other OK cell.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// The journal grid's columns, in order.
QVector<pf::GridColumn> journalColumns()
{
    const auto centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // The field name "ok" must stay in step with the case-insensitive check in
    // DBGrid2DrawColumnCell, which styles only that column.
    return {
        {QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 170, left},
        {QStringLiteral("marka"), QStringLiteral("Марка изделия"), 130, left},
        {QStringLiteral("vid"), QStringLiteral("Операция"), 150, left},
        {QStringLiteral("nmn"), QStringLiteral("Вид"), 135, left},
        {QStringLiteral("color"), QStringLiteral("Цвет"), 60, centre},
        {QStringLiteral("time"), QStringLiteral("Часы"), 50, right},
        {QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), 70, right},
        {QStringLiteral("brak"), QStringLiteral("Брак"), 50, right},
        {QStringLiteral("summa"), QStringLiteral("Итого (р.)"), 90, right},
        {QStringLiteral("prize"), QStringLiteral("Премия (%)"), 80, right, false},
        {QStringLiteral("ok"), QStringLiteral("OK"), 45, centre},
        {QStringLiteral("vvod"), QStringLiteral("Заведен"), 150, centre},
    };
}

}   // namespace

TForm1::TForm1(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral("Табель"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    resize(1200, 650);

    // Creation: the data module, the connection from the command line,
    // then the login dialog, which thereby becomes the main window.
    DataModule6 = new TDataModule6();
    const QStringList params = app::commandLineParams();
    // This window is the main form only while connecting; once the connection opens, the login
    // dialog takes that role.
    pf::Application::setMainForm(this);
    try {
        // Closing first lets the connection string be replaced even if the connection was already
        // open.
        DataModule6->ADO_DB->close();
        DataModule6->ADO_DB->setConnectionString(app::connectionString(params));
        DataModule6->ADO_DB->open();
        Form23 = new TForm23();
        pf::Application::setMainForm(Form23);
    } catch (const std::exception&) {
        pf::messageBox(QStringLiteral("Подключение к БД отсутсвует!!!"), QStringLiteral("Ошибка!"), pf::MsgIcon::Error);
        pf::Application::terminate();
        close();
    }
    // Matches CurSmena's starting value 1 and the RadioButton1 selection made in createControls.
    CurQuery = DataModule6->Smena1;

    // Prepared once here; DBGrid2DblClick fills :ok and :id before each run.
    updtOK = DataModule6->newCommand(this, "updtOK");
    updtOK->setCommandText(QStringLiteral("update accounts_dep.smena set ok=:ok where id=:id"));

    // MSA and PGSQL stay unopened until N12Click points them at the source and target of the
    // import.
    MSA = new pf::Connection(this);
    MSA->setObjectName(QStringLiteral("MSA"));
    PGSQL = new pf::Connection(this);
    PGSQL->setObjectName(QStringLiteral("PGSQL"));
    cmd = new pf::Command(this);
    cmd->setObjectName(QStringLiteral("cmd"));
    cmd->setConnection(PGSQL);

    // Opened, edited and closed by the login dialog's version gate, not by this window.
    ver = new pf::Table(this);
    ver->setObjectName(QStringLiteral("ver"));
    ver->setConnection(DataModule6->ADO_DB);
    ver->setTableName(QStringLiteral("accounts_dep.ver"));

    createControls();
    createMenu();
}

void TForm1::createControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    RadioButton1 = new QRadioButton(QStringLiteral("Смена №1"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("Смена №2"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("Смена №3"), this);
    RadioButton4 = new QRadioButton(QStringLiteral("Переработка"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    CBox1 = new QCheckBox(QStringLiteral("Выходной"), this);
    CBox1->setObjectName(QStringLiteral("CBox1"));
    DateT = new QDateEdit(pf::Application::today(), this);
    DateT->setObjectName(QStringLiteral("DateT"));
    DateT->setCalendarPopup(true);
    DateT->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateT->setAccessibleName(QStringLiteral("Дата"));
    // The filter lets Enter in the date field reload the journal; see eventFilter.
    DateT->installEventFilter(this);
    for (QWidget* w :
         {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2), static_cast<QWidget*>(RadioButton3),
          static_cast<QWidget*>(RadioButton4), static_cast<QWidget*>(CBox1), static_cast<QWidget*>(DateT)}) {
        top->addWidget(w);
    }
    top->addStretch();
    layout->addLayout(top);

    // One source per shift, in shift order; selectShift picks from this order with shift minus 1.
    DataSource1 = new pf::DataSource(DataModule6->Smena1, this);
    DataSource2 = new pf::DataSource(DataModule6->Smena2, this);
    DataSource3 = new pf::DataSource(DataModule6->Smena3, this);
    DataSource4 = new pf::DataSource(DataModule6->Smena4, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    DataSource3->setObjectName(QStringLiteral("DataSource3"));
    DataSource4->setObjectName(QStringLiteral("DataSource4"));

    DBGrid2 = new pf::DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setAccessibleName(QStringLiteral("Журнал смены"));
    DBGrid2->setColumns(journalColumns());
    // Shift 1 is shown first; switching shifts swaps the source without reopening any query.
    DBGrid2->setDataSource(DataSource1);
    DBGrid2->setDrawCellHook(
        [this](const pf::GridColumn& c, const pf::GridRow& r, pf::CellStyle& s) { DBGrid2DrawColumnCell(c, r, s); });
    layout->addWidget(DBGrid2, 1);

    auto* bottom = new QHBoxLayout();
    // "Добавить" carries the pop-up menu with "Копия" (right click, menu key).
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N21 = pf::ui::action(PopupMenu1, "N21", QStringLiteral("Копия"));
    Button1 = new pf::MenuButton(QStringLiteral("Добавить"), PopupMenu1, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Изменить"));
    Button3 = pf::ui::button(this, "Button3", QStringLiteral("Удалить"));
    Button6 = pf::ui::button(this, "Button6", QStringLiteral("Покраска"));
    Button7 = pf::ui::button(this, "Button7", QStringLiteral("Бригада"));
    Button8 = pf::ui::button(this, "Button8", QStringLiteral("Обновить"));
    Button5 = pf::ui::button(this, "Button5", QStringLiteral("Ср.сд./хоз. работы"));
    Button4 = pf::ui::button(this, "Button4", QStringLiteral("Выход"));
    for (QPushButton* b : {Button1, Button2, Button3, Button6, Button7})
        bottom->addWidget(b);
    bottom->addStretch();
    for (QPushButton* b : {Button8, Button5, Button4})
        bottom->addWidget(b);
    layout->addLayout(bottom);
    Label1 = pf::ui::label(this, "Label1", QString());
    Label1->setVisible(false);
    layout->addWidget(Label1);

    setCancelButton(Button4);
    setButtonResult(Button4, pf::ModalResult::Cancel);

    // These run before the toggled signals are connected, so no handler fires here; selectShift
    // and CBox1Click are called by hand instead.
    RadioButton1->setChecked(true);
    selectShift(1, RadioButton1);
    CBox1Click();

    pf::on(RadioButton1, &QRadioButton::toggled, this, [this] { RadioButton1Click(); });
    pf::on(RadioButton2, &QRadioButton::toggled, this, [this] { RadioButton2Click(); });
    pf::on(RadioButton3, &QRadioButton::toggled, this, [this] { RadioButton3Click(); });
    pf::on(RadioButton4, &QRadioButton::toggled, this, [this] { RadioButton4Click(); });
    pf::on(CBox1, &QCheckBox::toggled, this, [this] { CBox1Click(); });
    // The journal reloads whenever the calendar closes (a pick, Esc, a click
    // elsewhere), not while a date is typed.
    calendarPopup_ = DateT->calendarWidget()->window();
    calendarPopup_->installEventFilter(this);
    pf::on(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    pf::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    pf::on(N21, &QAction::triggered, this, [this] { N21Click(); });
    pf::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    pf::on(DBGrid2, &pf::DbGrid::rowDoubleClicked, this, [this] { DBGrid2DblClick(); });
    pf::on(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    pf::on(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    pf::on(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
}

void TForm1::createMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Needs the layout made in createControls, so the constructor calls that first; the bar then
    // sits above all the rows.
    layout()->setMenuBar(MainMenu1);

    N2 = pf::ui::menu(this, "N2", QStringLiteral("Справочники"));
    N1 = pf::ui::action(N2, "N1", QStringLiteral("Рабочие"));
    N3 = pf::ui::action(N2, "N3", QStringLiteral("Изделия"));
    N4 = pf::ui::action(N2, "N4", QStringLiteral("Цены"));
    N6 = pf::ui::action(N2, "N6", QStringLiteral("Операции"));
    N8 = pf::ui::action(N2, "N8", QStringLiteral("Ном. группы"));
    MainMenu1->addMenu(N2);

    N11 = pf::ui::menu(this, "N11", QStringLiteral("Табель"));
    N9 = pf::ui::action(N11, "N9", QStringLiteral("Табель сделка"));
    N13 = pf::ui::action(N11, "N13", QStringLiteral("Табель по сменам"));
    // Submenus are built apart and added to N11 in order, placing them between "Табель по сменам"
    // and "Общий табель".
    N14 = pf::ui::menu(this, "N14", QStringLiteral("Табель хоз. работ"));
    N20 = pf::ui::action(N14, "N20", QStringLiteral("По людям"));
    N22 = pf::ui::action(N14, "N22", QStringLiteral("По номенклатуре"));
    N11->addMenu(N14);
    N15 = pf::ui::menu(this, "N15", QStringLiteral("Табель ср. сдельная"));
    N18 = pf::ui::action(N15, "N18", QStringLiteral("По людям"));
    N19 = pf::ui::action(N15, "N19", QStringLiteral("По номенклатуре"));
    N11->addMenu(N15);
    N17 = pf::ui::action(N11, "N17", QStringLiteral("Общий табель"));
    N23 = pf::ui::action(N11, "N23", QStringLiteral("Общий табель ЗП"));
    MainMenu1->addMenu(N11);

    N7 = pf::ui::menu(this, "N7", QStringLiteral("Отчеты"));
    N10 = pf::ui::action(N7, "N10", QStringLiteral("Сводные отчеты"));
    MainMenu1->addMenu(N7);

    N5 = MainMenu1->addAction(QStringLiteral("Выход"));
    N5->setObjectName(QStringLiteral("N5"));
    N12 = MainMenu1->addAction(QStringLiteral("Импорт"));
    N12->setObjectName(QStringLiteral("N12"));
    // Import and database structure stay hidden; nothing in this window shows them.
    N12->setVisible(false);
    N16 = MainMenu1->addAction(QStringLiteral("Структура БД"));
    N16->setObjectName(QStringLiteral("N16"));
    N16->setVisible(false);

    pf::on(N1, &QAction::triggered, this, [this] { N1Click(); });
    pf::on(N3, &QAction::triggered, this, [this] { N3Click(); });
    pf::on(N4, &QAction::triggered, this, [this] { N4Click(); });
    pf::on(N6, &QAction::triggered, this, [this] { N6Click(); });
    pf::on(N8, &QAction::triggered, this, [this] { N8Click(); });
    pf::on(N9, &QAction::triggered, this, [this] { N9Click(); });
    pf::on(N13, &QAction::triggered, this, [this] { N13Click(); });
    pf::on(N20, &QAction::triggered, this, [this] { N20Click(); });
    pf::on(N22, &QAction::triggered, this, [this] { N22Click(); });
    pf::on(N18, &QAction::triggered, this, [this] { N18Click(); });
    pf::on(N19, &QAction::triggered, this, [this] { N19Click(); });
    pf::on(N17, &QAction::triggered, this, [this] { N17Click(); });
    pf::on(N23, &QAction::triggered, this, [this] { N23Click(); });
    pf::on(N10, &QAction::triggered, this, [this] { N10Click(); });
    pf::on(N12, &QAction::triggered, this, [this] { N12Click(); });
    pf::on(N16, &QAction::triggered, this, [this] { N16Click(); });
    connect(N5, &QAction::triggered, this, [this] { close(); });
}

pf::Query* TForm1::shiftQuery() const
{
    // CurSmena 1 to 4 selects the matching query in the data module.
    return DataModule6->shiftQuery(CurSmena);
}

void TForm1::reopenShifts()
{
    // All shifts are reloaded, not only the shown one, so switching shifts afterwards shows the
    // same date without a reload.
    for (pf::Query* q : DataModule6->shiftQueries())
        q->close();
    for (pf::Query* q : DataModule6->shiftQueries()) {
        // The :data parameter takes DateT's date as it stands, whether picked or typed.
        q->paramByName(QStringLiteral("data")).setDate(DateT->date());
        q->open();
    }
}

void TForm1::rereadShifts()
{
    // No parameter is set, so each query reopens with the date it last had.
    for (pf::Query* q : DataModule6->shiftQueries())
        q->close();
    for (pf::Query* q : DataModule6->shiftQueries())
        q->open();
}

void TForm1::FormActivate()
{
    // Each activation resets the date to today, dropping a date chosen before the window lost
    // focus.
    DateT->setDate(pf::Application::today());
    if (prices::isDayOff(DateT->date()))
        CBox1->setChecked(true);   // never unchecked here
    reopenShifts();
}

void TForm1::DateTChange()
{
    {
        // The hourglass is scoped to the reload, so the cursor is restored before focus moves to
        // the grid.
        pf::HourglassCursor hourglass;
        reopenShifts();
        // Unlike FormActivate, the box follows the date both ways: moving from a day off to a
        // workday unchecks it.
        CBox1->setChecked(prices::isDayOff(DateT->date()));
    }
    DBGrid2->setFocus();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == calendarPopup_ && event->type() == QEvent::Hide) {
        // The picked date reaches DateT before the reload runs.
        QTimer::singleShot(0, this, [this] { pf::guarded([this] { DateTChange(); }); });
        // Returning false lets the pop-up finish hiding as usual.
        return false;
    }
    if (watched == DateT && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter reloads at once; returning true keeps the key from reaching DateT.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pf::guarded([this] { DateTChange(); });
            return true;
        }
    }
    return pf::Form::eventFilter(watched, event);
}

void TForm1::selectShift(int shift, QRadioButton* button)
{
    // Precondition: shift is 1 to 4, so shift 3 picks DataSource3 at index 2.
    pf::DataSource* const sources[] = {DataSource1, DataSource2, DataSource3, DataSource4};
    DBGrid2->setDataSource(sources[shift - 1]);
    // Only the chosen button is highlighted; the other three lose the highlight.
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        pf::ui::highlight(b, b == button, kGreen);
    // Set last, after the grid already shows the new source.
    CurSmena = shift;
}

void TForm1::RadioButton1Click()
{
    // toggled also fires for the button losing its check; this test lets only the newly checked
    // one switch the shift.
    if (RadioButton1->isChecked())
        selectShift(1, RadioButton1);
}

void TForm1::RadioButton2Click()
{
    if (RadioButton2->isChecked())
        selectShift(2, RadioButton2);
}

void TForm1::RadioButton3Click()
{
    if (RadioButton3->isChecked())
        selectShift(3, RadioButton3);
}

void TForm1::RadioButton4Click()
{
    if (RadioButton4->isChecked())
        selectShift(4, RadioButton4);
}

void TForm1::CBox1Click()
{
    // Only the colour changes; no query is reloaded when the box is toggled.
    pf::ui::highlight(CBox1, CBox1->isChecked(), kRed);
}

void TForm1::Button8Click()
{
    // The hourglass lives until the function returns, covering every reopen.
    pf::HourglassCursor hourglass;
    rereadShifts();   // the date they were opened for, not a date typed since
}

void TForm1::DBGrid2DrawColumnCell(const pf::GridColumn& column, const pf::GridRow& row, pf::CellStyle& style)
{
    // Every other column keeps the grid's default style.
    if (column.field.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        return;
    const QString ok = row.fieldByName(QStringLiteral("ok")).asString();
    style.font.setBold(true);
    // Either "ok" or "да" draws bold green; any other value, empty or "no" included, draws bold
    // red.
    style.foreground = (ok == QLatin1String("ok") || ok == QStringLiteral("да")) ? kGreen : kRed;
}

void TForm1::Button1Click()
{
    // CurQuery records the shift this command worked on, as the other commands do.
    CurQuery = shiftQuery();
    // The new position takes the date, shift and day-off flag as the top bar shows them.
    Form11->openNew(DateT->date(), CurSmena, CBox1->isChecked());
}

void TForm1::Button2Click()
{
    openCurrentRow(false);
}

void TForm1::N21Click()
{
    openCurrentRow(true);
}

void TForm1::openCurrentRow(bool copy)
{
    CurQuery = shiftQuery();
    // The row number is saved so the cursor returns to it after the dialog, e.g. row 5 stays
    // selected even if the dialog moved the query.
    const int row = CurQuery->recNo();
    // An empty shift has no row to change or copy, so no dialog opens.
    if (CurQuery->isEmpty())
        return;
    if (copy)
        Form11->openCopy(*CurQuery, CurSmena, CBox1->isChecked());
    else
        Form11->openChange(*CurQuery, CurSmena, CBox1->isChecked());
    CurQuery->setRecNo(row);
}

void TForm1::Button3Click()
{
    pf::Query* q = shiftQuery();
    CurQuery = q;
    // A row with no id text stops the delete before the question is asked.
    const QString id = q->fieldByName(QStringLiteral("id")).asString();
    if (id.isEmpty())
        return;
    // The id goes into the text through pf::sql::number from its integer value, not as the string
    // read above.
    DataModule6->DelSmena->setCommandText(QStringLiteral("delete from accounts_dep.smena where id=") +
                                          pf::sql::number(q->fieldByName(QStringLiteral("id")).asLargeInt()));
    // The command text is set before asking, but runs only on Yes.
    const bool confirmed = pf::messageBox(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"),
                                          pf::MsgIcon::Question, pf::MsgButtons::YesNo) == pf::MsgResult::Yes;
    if (confirmed) {
        // The cell of the position's own date, even when the picker was retyped since.
        const upkeep::ShiftCell cell{q->fieldByName(QStringLiteral("w_id")).asLargeInt(), CurSmena,
                                     q->fieldByName(QStringLiteral("data")).asDate()};
        // The delete and its upkeep hold together, the cell locked before the row.
        upkeep::write(*DataModule6, upkeep::Locks().cell(cell), [&] {
            DataModule6->DelSmena->execute();
            // Runs inside the same write, after the delete, for the worker, shift and date of the
            // deleted row.
            upkeep::afterDelete(*DataModule6, cell);
        });
    }
    // The query is reopened on both answers, so the grid reloads even when the delete is declined.
    q->close();
    q->open();
}

void TForm1::DBGrid2DblClick()
{
    // masterWord is the same constant roleOfWord maps to Role::Master, so that login cannot toggle
    // acceptance.
    if (LoginWord == masterWord())
        return;
    CurQuery = shiftQuery();
    if (CurQuery->isEmpty())
        return;
    const QString ok = CurQuery->fieldByName(QStringLiteral("ok")).asString();
    // The same two values the draw hook paints green count as accepted.
    const bool accepted = ok == QStringLiteral("да") || ok == QLatin1String("ok");
    updtOK->paramByName(QStringLiteral("id")).setInteger(CurQuery->fieldByName(QStringLiteral("id")).asLargeInt());
    // Toggle: an accepted row is written as "no", anything else as "ok"; e.g. "да" becomes "no"
    // and an empty value becomes "ok".
    updtOK->paramByName(QStringLiteral("ok")).setText(accepted ? QStringLiteral("no") : QStringLiteral("ok"));
    updtOK->execute();
    CurQuery->refresh();   // back on the toggled row
}

void TForm1::Button5Click()
{
    Form25->openDay(DateT->date());   // without the window's date-change reaction
}

void TForm1::Button6Click()
{
    // Both painting and brigade get the shown shift and DateT's date; the query is refreshed
    // afterwards so the grid shows their changes.
    Form33->openPainting(CurSmena, DateT->date());
    CurQuery->refresh();
}

void TForm1::Button7Click()
{
    Form33->openBrigade(CurSmena, DateT->date());
    CurQuery->refresh();
}

void TForm1::N1Click()
{
    Form5->openBrowse();
}

void TForm1::N3Click()
{
    Form3->openBrowse();
}

void TForm1::N4Click()
{
    Form4->openBrowse();
}

void TForm1::N6Click()
{
    Form8->openBrowse();
}

void TForm1::N8Click()
{
    Form26->openBrowse();
}

// Form27 serves several timesheet menus, each through its own call.
void TForm1::N9Click()
{
    Form27->openPiecework();
}

void TForm1::N13Click()
{
    Form19->openMonth(DateT->date());
}

void TForm1::N20Click()
{
    Form27->openUtilityByWorker();
}

void TForm1::N22Click()
{
    Form31->openUtilityByGroup();
}

void TForm1::N18Click()
{
    Form27->openAverageRateByWorker();
}

void TForm1::N19Click()
{
    Form31->openAverageRateByGroup();
}

void TForm1::N17Click()
{
    Form27->openGeneral();
}

void TForm1::N23Click()
{
    Form30->openPayroll();
}

void TForm1::N10Click()
{
    // Summary reports start from today's date, not from DateT.
    Form18->openReports(pf::Application::today());
}

void TForm1::openJournal()
{
    // Blocks until the journal closes; the login dialog hides itself before this call and closes
    // after it.
    showModal();
}

void TForm1::N12Click()
{
    // Each connection is closed before its string changes, so a repeated import starts from fresh
    // connections.
    PGSQL->close();
    PGSQL->setConnectionString(legacy::targetConnectionString());
    PGSQL->open();
    MSA->close();
    MSA->setConnectionString(legacy::sourceConnectionString());
    MSA->open();
    // Each table is replaced whole or left as it was; an error ends the import there.
    for (const legacy::Step& step : legacy::steps()) {
        // Steps marked fromClient read through the journal's own database connection, the rest
        // through MSA.
        pf::Connection& source = step.fromClient ? *DataModule6->ADO_DB : *MSA;
        // The callback writes the progress text and processes events so the window keeps
        // repainting during a long copy.
        legacy::copyStep(source, *PGSQL, step, [&](int copied, int total) {
            Label1->setText(legacy::progressText(step, copied, total));
            pf::Application::processMessages();
        });
    }
    MSA->close();
    PGSQL->close();
}

// Triggering the hidden "Структура БД" item does nothing.
void TForm1::N16Click() { }
