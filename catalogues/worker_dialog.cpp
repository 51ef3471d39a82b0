/*
 * Edits one row of accounts_dep.person. openNew (Tag 1) inserts a new worker, and openChange (Tag
 * 2) updates the name and position of the worker EditedId. Three look-up tables on ADO_DB feed the
 * pickers and are reopened each time the dialog opens. The position is stored as the text the
 * staffpos picker shows, and mouse-wheel turns step whichever picker has focus.
 */
#include "worker_dialog.h"

#include "data/data_module.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

TForm2* Form2 = nullptr;

namespace {

pf::Table* lookupTable(QObject* owner, const char* name, const QString& relation)
{
    // The table is owned by `owner` and uses the data module's connection. It is not opened here;
    // reopenLookups opens it.
    auto* t = new pf::Table(owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setConnection(DataModule6->ADO_DB);
    t->setTableName(relation);
    return t;
}

pf::LookupComboBox* picker(QWidget* parent, const char* name, pf::Table* table)
{
    auto* p = new pf::LookupComboBox(parent);
    p->setObjectName(QString::fromLatin1(name));
    // Each picker keys on the relation's id column and shows its s_caption.
    p->setListSource(table, QStringLiteral("id"), QStringLiteral("s_caption"));
    p->setMinimumWidth(260);
    return p;
}

}   // namespace

TForm2::TForm2(QWidget* parent)
    : CatalogueDialog("Form2", QStringLiteral("Работники"), QStringLiteral("Данные о работнике"),
                      {"Button1", "Button2", "Отмена"}, parent)
{
    Button1 = saveButton();
    // Button2 is found by object name among the buttons the base built from the names passed
    // above.
    Button2 = findChild<QPushButton*>(QStringLiteral("Button2"));
    department = lookupTable(this, "department", QStringLiteral("cmn_department.department"));
    staffpos = lookupTable(this, "staffpos", QStringLiteral("hrms_staffpos.staffpos"));
    roles = lookupTable(this, "roles", QStringLiteral("adm_role.roles"));
    cmd_person = DataModule6->newCommand(this, "cmd_person");

    Edit1 = pf::ui::lineEdit(GroupBox1, "Edit1");
    Edit1->setMinimumWidth(260);
    Edit1->setMaxLength(254);   // accounts_dep.person.fio
    LCB_department = picker(GroupBox1, "LCB_department", department);
    LCB_staffpos = picker(GroupBox1, "LCB_staffpos", staffpos);
    LCB_roles = picker(GroupBox1, "LCB_roles", roles);
    addField(QStringLiteral("ФИО"), Edit1);
    addField(QStringLiteral("Подразделение"), LCB_department);
    addField(QStringLiteral("Должность"), LCB_staffpos);
    addField(QStringLiteral("Роль"), LCB_roles);
    finishLayout();
}

void TForm2::openNew()
{
    Edit1->clear();
    setCaption(QStringLiteral("Заведение данных нового работника"));
    // Tag 1 makes Button1Click insert. EditedId keeps any earlier value, but the insert does not
    // use it.
    Tag = 1;
    reopenLookups();
    showModal();
}

void TForm2::openChange(qint64 id, const QString& fio, const QString& position)
{
    setCaption(QStringLiteral("Изменение данных работника"));
    Tag = 2;
    // The look-ups are reopened before showPosition because it searches the staffpos picker's
    // loaded items.
    reopenLookups();
    Edit1->setText(fio);
    EditedId = id;
    showPosition(position);
    showModal();
}

void TForm2::reopenLookups()
{
    for (pf::Table* t : {staffpos, roles, department}) {
        t->close();
        t->open();
    }
}

void TForm2::showPosition(const QString& position)
{
    EditedPosition = position;
    // The stored text is matched after trimming. When it is not among the list's captions the
    // picker is left empty, and EditedPosition still holds the stored value for saving.
    const int at = LCB_staffpos->findText(position.trimmed());
    LCB_staffpos->setKeyValue(at >= 0 ? LCB_staffpos->itemData(at) : QVariant());
}

void TForm2::FormActivate()
{
    Edit1->setFocus();
}

void TForm2::Button1Click()
{
    const QString name = Edit1->text().trimmed();
    // A blank name stops the save and leaves the dialog open.
    if (name.isEmpty()) {
        pf::showError(QStringLiteral("ФИО нужно заполнить!"));
        return;
    }
    // A change without a chosen position keeps the one stored.
    const QString position = LCB_staffpos->hasChoice() || Tag == 1 ? LCB_staffpos->currentText() : EditedPosition;
    if (Tag == 1)
        cmd_person->setCommandText(QStringLiteral("INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES(") +
                                   pf::sql::quote(name) + QStringLiteral(", ") + pf::sql::quote(position) +
                                   QStringLiteral(")"));
    else
        cmd_person->setCommandText(QStringLiteral("UPDATE accounts_dep.person SET fio=") + pf::sql::quote(name) +
                                   QStringLiteral(", s_staffpos_hl=") + pf::sql::quote(position) +
                                   QStringLiteral(" where accounts_dep.person.id=") + pf::sql::number(EditedId));
    cmd_person->execute();
    closeSaved();
}

void TForm2::stepFocusedPicker(int key)
{
    for (pf::LookupComboBox* p : {LCB_roles, LCB_staffpos, LCB_department})
        if (p->hasFocus()) {
            // A synthetic key press makes the focused picker move one item, as the arrow keys
            // would.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(p, &press);
        }
}

void TForm2::FormMouseWheelDown()
{
    stepFocusedPicker(Qt::Key_Down);
}

void TForm2::FormMouseWheelUp()
{
    stepFocusedPicker(Qt::Key_Up);
}

void TForm2::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    // A negative vertical delta is a turn toward the user and steps down. A zero delta, as from a
    // horizontal scroll, does nothing.
    if (dy < 0)
        FormMouseWheelDown();
    else if (dy > 0)
        FormMouseWheelUp();
    // The event is accepted in every case, so the wheel is not passed on to the parent.
    event->accept();
}
