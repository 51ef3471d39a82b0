/*
 * Implements the nomenclature group catalogue on top of CatalogueList. The item query lists
 * level-2 classifier entries with a display column marking those out of use, and item_gds counts
 * what still refers to a group. Tag selects the mode: with 0 (browse) the change command opens
 * Form29 on the current row, and with 24 (pick) it stores the row in picked_ and closes with Ok.
 * Deletion is refused while products, utility-work entries or positions refer to the group.
 */
#include "nomenclature_group_list.h"

#include "catalogues/nomenclature_group_dialog.h"
#include "data/data_module.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"

TForm26* Form26 = nullptr;

TForm26::TForm26(QWidget* parent)
    : CatalogueList("Form26", QStringLiteral("Номенклатура (26)"), {"Button2", "Button3", "Button1", "Button4"}, parent)
{
    Button2 = addButton();
    Button3 = changeButton();
    Button1 = deleteButton();
    Button4 = exitButton();
    // A fixed single border without minimise and maximise, centred.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(585, 480);
    centreOnScreen();

    item = DataModule6->newQuery(this, "item");
    // s_excl is V for an excluded group and empty otherwise; it fills the column headed Не
    // используется.
    item->setSql(QStringLiteral("select *, case when b_excluded=1  then 'V' else '' end as s_excl from "
                                "cmn_classifier.item where id_level=2 order by s_caption"));
    item_gds = DataModule6->newQuery(this, "item_gds");
    item_gds->setSql(QStringLiteral(
        "select (select count(gds.*) cnt_gds from cmn_gds_and_srv.gds_and_srv gds where gds.id_class_item = "
        ":id_nom3),\n(select count(f.*) cnt_f from accounts_dep.fatigue f where f.id_nom = :id_nom1),\n(select "
        "count(s.*) cnt_s from accounts_dep.smena s,cmn_gds_and_srv.gds_and_srv gds where gds.id = s.i_id and "
        "gds.id_class_item = :id_nom2)"));

    // Passing true makes the search box swallow Delete, Home, End, Left and Right.
    setList(item,
            {{QStringLiteral("s_caption"), QStringLiteral("Наименование"), 400},
             {QStringLiteral("s_excl"), QStringLiteral("Не используется"), 130, Qt::AlignCenter}},
            QStringLiteral("s_caption"), true);
    // The list is open from creation; each opener opens it again.
    if (DataModule6->ADO_DB->connected())
        pf::guarded([this] { item->open(); });
}

void TForm26::openBrowse()
{
    Tag = 0;
    item->open();
    Button3->setText(QStringLiteral("Изменить"));   // its default state stays as it is
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    showModal();
    // The list is closed once the modal loop returns.
    item->close();
}

std::optional<GroupPick> TForm26::pick()
{
    Tag = 24;
    // Cleared first, so closing with Exit or Esc returns no pick.
    picked_.reset();
    // Only groups in use, whatever the search box holds.
    setFixedFilter(QStringLiteral("b_excluded=0"));
    // Delete and add are disabled while picking and are enabled again by hand after the modal
    // loop.
    preparePick({Button1, Button2});
    DBGrid1->setColumnVisible(QStringLiteral("s_excl"), false);
    setFixedWidth(460);
    item->open();
    showModal();
    // The teardown undoes the pick settings: default button, buttons, list, column, width and
    // fixed filter, leaving the window as openBrowse expects it.
    finishPick();
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    item->close();
    DBGrid1->setColumnVisible(QStringLiteral("s_excl"), true);
    setFixedWidth(585);
    setFixedFilter(QString());
    return picked_;
}

void TForm26::DBGrid1DblClick()
{
    if (item->isEmpty())
        return;
    // The row number is taken before Form29 runs, because a save there reopens item.
    const int row = item->recNo();
    if (Tag == 0) {
        Form29->openChange(item->fieldByName(QStringLiteral("s_caption")).asString().trimmed(),
                           item->fieldByName(QStringLiteral("b_excluded")).asInteger() != 0);
    } else if (Tag == 24) {
        picked_ = GroupPick{item->fieldByName(QStringLiteral("id")).asLargeInt(),
                            item->fieldByName(QStringLiteral("s_caption")).asString()};
        setModalResult(pf::ModalResult::Ok);
    }
    // The list goes back to the remembered row, or to the last row if it got shorter.
    returnToRow(row);
}

void TForm26::Button2Click()
{
    const int row = item->recNo();
    Form29->openNew();
    returnToRow(row);
}

void TForm26::Button1Click()
{
    if (item->isEmpty())
        return;
    const qint64 id = item->fieldByName(QStringLiteral("id")).asLargeInt();
    item_gds->close();
    // The count query refers to the group through three parameters, one per subquery, and each
    // gets the same id.
    for (const char* name : {"id_nom1", "id_nom2", "id_nom3"})
        item_gds->paramByName(QString::fromLatin1(name)).setInteger(id);
    item_gds->open();
    const int products = item_gds->fieldByName(QStringLiteral("cnt_gds")).asInteger();
    const int entries = item_gds->fieldByName(QStringLiteral("cnt_f")).asInteger();
    const int positions = item_gds->fieldByName(QStringLiteral("cnt_s")).asInteger();
    item_gds->close();
    // Products are checked before entries and positions, so a group with both reports the
    // products.
    if (products > 0) {
        pf::messageBox(QStringLiteral("В номенклатурной группе есть изделия."), QStringLiteral("Удаление"),
                       pf::MsgIcon::Error);
        return;
    }
    if (entries > 0 || positions > 0) {
        pf::messageBox(QStringLiteral("В номенклатурной группе есть операции."), QStringLiteral("Удаление"),
                       pf::MsgIcon::Error);
        return;
    }
    if (pf::messageBox(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"), pf::MsgIcon::Question,
                       pf::MsgButtons::YesNo) == pf::MsgResult::Yes) {
        // The delete runs through DataModule6's DelSmena command.
        DataModule6->DelSmena->setCommandText(QStringLiteral("DELETE FROM cmn_classifier.item WHERE id=") +
                                              pf::sql::number(id));
        DataModule6->DelSmena->execute();
    }
    // The list is reopened and the row restored whether the answer was Yes or No.
    const int row = item->recNo();
    reopenList();
    returnToRow(row);
}

void TForm26::Button4Click()
{
    setModalResult(pf::ModalResult::Cancel);
}
