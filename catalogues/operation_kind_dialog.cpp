/*
 * Adds or renames one row of accounts_dep.vid_oper, the operation kinds. The kinds list calls
 * openNew or openChange, which set Tag to 1 or 2 and show the dialog modally, and the save button
 * runs Button1Click. Saving refuses a blank name and a name already held by another kind in any
 * letter case. It then inserts or updates the row through cmd_vid and reopens the shared Vid_oper
 * query so the list shows the change.
 */
#include "operation_kind_dialog.h"

#include "data/data_module.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

TForm9* Form9 = nullptr;

TForm9::TForm9(QWidget* parent)
    : CatalogueDialog("Form9", QString(), QStringLiteral("Вид операции"), {"Button1", "Button2", "Отмена"}, parent)
{
    Button1 = saveButton();
    Button2 = findChild<QPushButton*>(QStringLiteral("Button2"));
    cmd_vid = DataModule6->newCommand(this, "cmd_vid");
    Edit1 = pf::ui::lineEdit(GroupBox1, "Edit1");
    Edit1->setMinimumWidth(300);
    Edit1->setMaxLength(128);   // accounts_dep.vid_oper.vid
    addField(QStringLiteral("Операция"), Edit1);
    finishLayout();
}

void TForm9::openNew()
{
    Edit1->clear();
    setCaption(QStringLiteral("Заведение нового вида операций"));
    // Tag 1 makes Button1Click insert; any other value updates the kind at the current row of
    // Vid_oper.
    Tag = 1;
    showModal();
}

void TForm9::openChange(const QString& vid)
{
    setCaption(QStringLiteral("Изменение данных вида операции"));
    Tag = 2;
    Edit1->setText(vid);
    showModal();
}

void TForm9::FormActivate()
{
    Edit1->setFocus();
}

void TForm9::Button1Click()
{
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        pf::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    pf::Query* kinds = DataModule6->Vid_oper;
    // Both sides are upper-cased, so "Резка" and "РЕЗКА" count as the same kind.
    QString check = QStringLiteral("select count(*) as cnt from accounts_dep.vid_oper where upper(vid)=") +
        pf::sql::quote(name.toUpper());
    // A rename leaves out its own row by id, so saving a kind under its unchanged name is not
    // refused.
    if (Tag != 1)
        check += QStringLiteral(" and id<>") + pf::sql::number(kinds->fieldByName(QStringLiteral("id")).asLargeInt());
    if (DataModule6->CheckCount(check, QStringLiteral("Такая операция уже заведена!")))
        return;
    if (Tag == 1)
        cmd_vid->setCommandText(QStringLiteral("insert into accounts_dep.vid_oper(vid) values(") +
                                pf::sql::quote(name) + QStringLiteral(")"));
    else
        cmd_vid->setCommandText(QStringLiteral("update accounts_dep.vid_oper set vid=") + pf::sql::quote(name) +
                                QStringLiteral(" where id=") +
                                pf::sql::number(kinds->fieldByName(QStringLiteral("id")).asLargeInt()));
    cmd_vid->execute();
    // Closing before opening makes the list's query run again, so the new or renamed kind appears.
    kinds->close();
    kinds->open();
    closeSaved();
}
