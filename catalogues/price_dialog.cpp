/*
 * Adds or changes one operation in accounts_dep.oper: a product, an operation kind, and the
 * product kind naimen taken from the combo box. Product and kind can be set only through the
 * pickers of the product list and the kind list. These fill the read-only boxes and keep the ids
 * in ProductId and KindId. Saving refuses an empty box and any other operation with the same kind,
 * product kind and product. A new operation is inserted together with a first zero-priced norm in
 * one transaction, a changed one is updated in place, and the Oper query of the prices list is
 * reopened.
 */
#include "price_dialog.h"

#include "catalogues/operation_kind_list.h"
#include "catalogues/product_list.h"
#include "data/data_module.h"
#include "domain/product_kinds.h"

#include "platform/db/connection.h"
#include "platform/sql/sql_text.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>

TForm10* Form10 = nullptr;

namespace {

// A read-only box with its "..." picker button beside it.
QWidget* pickerRow(QWidget* parent, QLineEdit* box, QPushButton* button)
{
    // The nested layout adds no margins of its own around the box and its button.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Read-only, so the text changes only through the picker and always matches the id it stores.
    box->setReadOnly(true);
    box->setMinimumWidth(240);
    button->setFixedWidth(32);
    layout->addWidget(box);
    layout->addWidget(button);
    return row;
}

}   // namespace

TForm10::TForm10(QWidget* parent)
    : CatalogueDialog("Form10", QString(), QStringLiteral("Цена операции"), {"Button1", "Button2", "Отмена"}, parent)
{
    Button1 = saveButton();
    Button2 = findChild<QPushButton*>(QStringLiteral("Button2"));
    norm_ins = DataModule6->newCommand(this, "norm_ins");
    norm_ins->setCommandText(QStringLiteral("insert into accounts_dep.norm (o_id, price) values (:o_id, :price)"));

    Edit1 = pf::ui::lineEdit(GroupBox1, "Edit1");
    Button3 = pf::ui::button(GroupBox1, "Button3", QStringLiteral("..."));
    Button3->setAccessibleName(QStringLiteral("Выбрать изделие"));
    Edit2 = pf::ui::lineEdit(GroupBox1, "Edit2");
    Button4 = pf::ui::button(GroupBox1, "Button4", QStringLiteral("..."));
    Button4->setAccessibleName(QStringLiteral("Выбрать операцию"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Item 0 and item 1 are the two product kinds, so the combo index is used directly as naimen.
    ComboBox1->addItems({product_kind::text(0), product_kind::text(1)});   // the index is naimen
    addField(QStringLiteral("Марка изделия"), pickerRow(GroupBox1, Edit1, Button3));
    Edit1->setAccessibleName(QStringLiteral("Марка изделия"));
    addField(QStringLiteral("Операция"), pickerRow(GroupBox1, Edit2, Button4));
    Edit2->setAccessibleName(QStringLiteral("Операция"));
    addField(QStringLiteral("Вид"), ComboBox1);
    finishLayout();

    pf::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    pf::on(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

void TForm10::openNew()
{
    Edit1->clear();
    Edit2->clear();
    // ProductId and KindId keep their earlier values. The cleared boxes make the save refuse until
    // both pickers have been used.
    ComboBox1->setCurrentIndex(0);
    setCaption(QStringLiteral("Заведение новой цены за операцию"));
    Tag = 1;
    showModal();
}

void TForm10::openChange(const QString& marka, const QString& vid, int naimen, qint64 productId, qint64 kindId)
{
    setCaption(QStringLiteral("Изменение данных о цене за операцию"));
    Tag = 2;
    Edit1->setText(marka);
    Edit2->setText(vid);
    // naimen is used as the combo index. Button1Click reads index 1 back as blanks and any other
    // index as 0.
    ComboBox1->setCurrentIndex(naimen);
    ProductId = productId;
    KindId = kindId;
    showModal();
}

void TForm10::FormActivate()
{
    Button3->setFocus();
}

void TForm10::Button3Click()
{
    // The product list's search box stays enabled after the pick.
    if (const std::optional<ProductPick> pick = Form3->pick()) {
        Edit1->setText(pick->marka);
        ProductId = pick->id;
    }
}

void TForm10::Button4Click()
{
    // A cancelled pick returns nothing, and the box and KindId stay as they were.
    if (const std::optional<KindPick> pick = Form8->pick()) {
        Edit2->setText(pick->vid);
        KindId = pick->id;
    }
}

void TForm10::Button1Click()
{
    // Any index but 1, including -1 when nothing is selected, is saved as 0, finished goods.
    const int kind = ComboBox1->currentIndex() == 1 ? 1 : 0;
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        pf::showError(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Shared condition for both duplicate checks. For example, KindId 5, blanks and ProductId 12
    // give " where vid=5 and naimen=1 and i_id=12".
    const QString same = QStringLiteral(" where vid=") + pf::sql::number(KindId) + QStringLiteral(" and naimen=") +
        pf::sql::number(qint64(kind)) + QStringLiteral(" and i_id=") + pf::sql::number(ProductId);
    pf::Query* oper = DataModule6->Oper;
    if (Tag == 1) {
        if (DataModule6->CheckCount(QStringLiteral("select count(ID) as cnt from accounts_dep.OPER") + same,
                                    QStringLiteral("Операция с такими параметрами уже заведена!")))
            return;
        // A new operation gets its first norm at once, so the list shows it.
        pf::Transaction transaction(*DataModule6->ADO_DB);
        DataModule6->Oper_ins->setCommandText(
            QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new)values (") +
            pf::sql::number(KindId) + QStringLiteral(", ") + pf::sql::number(qint64(kind)) + QStringLiteral(", ") +
            pf::sql::number(ProductId) + QStringLiteral(", 0)"));
        DataModule6->Oper_ins->execute();
        pf::Query* control = DataModule6->Control;
        control->close();
        // currval gives the id that this session's own insert just drew from the oper.id sequence,
        // so inserts from other sessions in between do not change it.
        control->setSql(QStringLiteral("select currval(pg_get_serial_sequence('accounts_dep.oper', 'id')) as id"));
        control->open();
        norm_ins->paramByName(QStringLiteral("o_id"))
            .setInteger(control->fieldByName(QStringLiteral("id")).asLargeInt());
        control->close();
        // The first norm starts at price 0 and is priced later in the norm window.
        norm_ins->paramByName(QStringLiteral("price")).setFloat(0);
        norm_ins->execute();
        transaction.commit();
    } else {
        // In mode 2 the row being changed is the current Oper row of the prices list. The
        // duplicate check leaves that row out by id.
        const QString id = pf::sql::number(oper->fieldByName(QStringLiteral("id")).asLargeInt());
        if (DataModule6->CheckCount(QStringLiteral("select count(*) as cnt from accounts_dep.OPER") + same +
                                        QStringLiteral(" and id<>") + id,
                                    QStringLiteral("Операция с такими параметрами уже заведена!")))
            return;
        DataModule6->Oper_ed->setCommandText(QStringLiteral("update accounts_dep.oper set vid=") +
                                             pf::sql::number(KindId) + QStringLiteral(", naimen=") +
                                             pf::sql::number(qint64(kind)) + QStringLiteral(",  i_id=") +
                                             pf::sql::number(ProductId) + QStringLiteral(" where id=") + id);
        DataModule6->Oper_ed->execute();
    }
    // Reopened in both modes so the list shows the new or changed operation.
    oper->close();
    oper->open();
    closeSaved();
}
