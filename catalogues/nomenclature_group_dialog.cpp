/*
 * Implements the group edit dialog. The constructor lays out a name field and an out-of-use check
 * box in the shared frame, and openNew and openChange set Tag to 1 or 2 before showing it modally.
 * The save handler writes an INSERT or an UPDATE through DataModule6's shared command. The update
 * targets the current row of Form26's item query, so Form26 must exist and stand on the group
 * being changed; after either write that query is reopened so the list shows the change.
 */
#include "nomenclature_group_dialog.h"

#include "catalogues/nomenclature_group_list.h"
#include "data/data_module.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/widgets.h"

TForm29* Form29 = nullptr;

TForm29::TForm29(QWidget* parent)
    : CatalogueDialog("Form29", QStringLiteral("Ведение групп (29)"), QStringLiteral("Номенклатурная группа"),
                      {"Button1", "Button6", "Выход"}, parent)
{
    Button1 = saveButton();
    // Button6 is found by the object name the base constructor gave the cancel button.
    Button6 = findChild<QPushButton*>(QStringLiteral("Button6"));
    Edit1 = pf::ui::lineEdit(GroupBox1, "Edit1");
    Edit1->setFrame(false);
    Edit1->setFocusPolicy(Qt::ClickFocus);   // not a Tab stop
    Edit1->setMinimumWidth(300);
    Edit1->setMaxLength(254);   // cmn_classifier.item.s_caption
    CheckBox1 = new QCheckBox(QStringLiteral("Не используется"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    addField(QStringLiteral("Наименование"), Edit1);
    fields()->addRow(CheckBox1);
    finishLayout();
}

void TForm29::openNew()
{
    Edit1->clear();
    Tag = 1;
    showModal();
}

void TForm29::openChange(const QString& caption, bool excluded)
{
    Tag = 2;
    Edit1->setText(caption);
    CheckBox1->setChecked(excluded);
    showModal();
}

void TForm29::Button1Click()
{
    // The name is trimmed and then quoted into the SQL text by pf::sql::quote.
    const QString name = pf::sql::quote(Edit1->text().trimmed());
    const QString excluded = CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Any Tag other than 1 is treated as a change of the current group.
    if (Tag == 1)
        DataModule6->SQL_exec->setCommandText(QStringLiteral("INSERT INTO cmn_classifier.item(s_caption, b_excluded) "
                                                             "VALUES(") +
                                              name + QStringLiteral(", ") + excluded + QStringLiteral(")"));
    else
        DataModule6->SQL_exec->setCommandText(
            QStringLiteral("UPDATE cmn_classifier.item SET s_caption=") + name + QStringLiteral(", b_excluded=") +
            excluded + QStringLiteral(" where id=") +
            pf::sql::number(Form26->item->fieldByName(QStringLiteral("id")).asLargeInt()));
    DataModule6->SQL_exec->execute();
    Form26->item->close();
    Form26->item->open();
    closeSaved();
}
