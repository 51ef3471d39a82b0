/*
 * Adds or changes one product, stored as a row of cmn_gds_and_srv.gds_and_srv: its mark, a decimal
 * rate kept in massa, and a nomenclature group from cmn_classifier.item. openNew and openChange
 * set Tag to 1 or 2, and they open the group query only while the dialog is shown. Saving refuses
 * an empty field, a rate that is not a decimal, and a mark held by another product in any letter
 * case. It then inserts or updates the row through SQL_exec and reopens the shared Izdel query.
 */
#include "product_dialog.h"

#include "data/data_module.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* parent)
    : CatalogueDialog("Form7", QStringLiteral("Изделие"), QStringLiteral("Данные об изделии"),
                      {"Button1", "Button2", "Отмена"}, parent)
{
    Button1 = saveButton();
    Button2 = findChild<QPushButton*>(QStringLiteral("Button2"));

    item = DataModule6->newQuery(this, "item");
    item->setSql(QStringLiteral("select * from cmn_classifier.item order by s_caption"));
    // Only items with id_level 2 and b_excluded 0 are offered as groups.
    item->setFilter(QStringLiteral("id_level=2 and b_excluded=0"));
    item->setFiltered(true);

    Edit1 = pf::ui::lineEdit(GroupBox1, "Edit1");
    Edit1->setMinimumWidth(240);
    Edit1->setMaxLength(254);   // cmn_gds_and_srv.gds_and_srv.s_caption
    Edit2 = pf::ui::lineEdit(GroupBox1, "Edit2");
    pf::ui::digitsOnly(Edit2, true);
    cb_item = new pf::LookupComboBox(GroupBox1);
    cb_item->setObjectName(QStringLiteral("cb_item"));
    cb_item->setListSource(item, QStringLiteral("id"), QStringLiteral("s_caption"));
    addField(QStringLiteral("Марка"), Edit1);
    addField(QStringLiteral("Расценка"), Edit2);
    addField(QStringLiteral("Номенклатурная группа"), cb_item);
    finishLayout();
}

void TForm7::openNew()
{
    Edit1->clear();
    Edit2->clear();
    setCaption(QStringLiteral("Заведение нового изделия (7)"));
    Tag = 1;
    item->open();
    showModal();
    item->close();
}

void TForm7::openChange(const QString& marka, const QString& massa, const QVariant& group)
{
    setCaption(QStringLiteral("Изменение данных изделия (7)"));
    Tag = 2;
    Edit1->setText(marka);
    Edit2->setText(massa);
    item->open();
    // The group is set only after item is opened, so the combo can find that key among the loaded
    // items.
    cb_item->setKeyValue(group);
    showModal();
    item->close();
}

void TForm7::FormActivate()
{
    Edit1->setFocus();
}

void TForm7::Button1Click()
{
    const QString mark = Edit1->text().trimmed();
    const QString rate = Edit2->text().trimmed();
    // A group must be chosen in the combo; the mark and the rate must both be non-blank after
    // trimming.
    if (mark.isEmpty() || rate.isEmpty() || !cb_item->hasChoice()) {
        pf::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Read without regard to the workstation's separator; written with a point.
    if (pf::ui::refuseFirst({pf::ui::decimalFault(QStringLiteral("Расценка"), rate)}))
        return;
    // Example: "12,5" becomes "12.5" and is read as 12.5.
    const double massa = QString(rate).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    pf::Query* izdel = DataModule6->Izdel;
    QString check = QStringLiteral("select count(*) as cnt from accounts_dep.izdel where upper(marka)=") +
        pf::sql::quote(mark.toUpper());
    // A change leaves out its own row by id, so a product can keep its own mark.
    if (Tag != 1)
        check += QStringLiteral("and id<>") + pf::sql::number(izdel->fieldByName(QStringLiteral("id")).asLargeInt());
    if (DataModule6->CheckCount(check, QStringLiteral("Такая марка изделия уже заведена!")))
        return;

    // The chosen group's key is written into the SQL as a whole number.
    const QString group = pf::sql::number(cb_item->keyValue().toLongLong());
    // A new row gets an empty description and id_msm_bs 6. A change writes the same two values
    // along with the mark, rate and group.
    if (Tag == 1)
        DataModule6->SQL_exec->setCommandText(
            QStringLiteral("INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, "
                           "id_class_item)VALUES(") +
            pf::sql::quote(mark) + QStringLiteral(", '', 6, ") + pf::sql::number(massa) + QStringLiteral(",") + group +
            QStringLiteral(")"));
    else
        DataModule6->SQL_exec->setCommandText(
            QStringLiteral("UPDATE cmn_gds_and_srv.gds_and_srv SET s_caption=") + pf::sql::quote(mark) +
            QStringLiteral(", s_description='', id_msm_bs=6, massa=") + pf::sql::number(massa) +
            QStringLiteral(", id_class_item=") + group + QStringLiteral(" where id=") +
            pf::sql::number(izdel->fieldByName(QStringLiteral("id")).asLargeInt()));
    DataModule6->SQL_exec->execute();
    izdel->close();
    // Reopened so the product list shows the new or changed row.
    izdel->open();
    closeSaved();
}
