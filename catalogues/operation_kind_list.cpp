/*
 * Shows the operation kinds from the shared Vid_oper query, either to browse and edit them (Tag 0)
 * or to pick one for the operation dialog (Tag 1). Add and change hand over to the kind dialog,
 * Form9. In pick mode the change button stores the current kind in picked_ and closes the window
 * with Ok. Deleting is refused while either the shift journal or the utility-work journal uses the
 * kind, and it asks first. Both entry points open the query before showing the window and close it
 * once the window is gone.
 */
#include "operation_kind_list.h"

#include "catalogues/operation_kind_dialog.h"
#include "data/data_module.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/messages.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* parent)
    : CatalogueList("Form8", QStringLiteral("Виды операций (8)"), {"Button1", "Button2", "Button3", "Button4"}, parent)
{
    Button1 = addButton();
    Button2 = changeButton();
    Button3 = deleteButton();
    Button4 = exitButton();
    designDefaultButton(Button1);
    setList(DataModule6->Vid_oper, {{QStringLiteral("VID"), QStringLiteral("Операции"), 400}}, QStringLiteral("vid"),
            false);
    Edit1->setVisible(false);   // this list offers no search
    resize(460, 480);
}

void TForm8::FormActivate()
{
    focusSearchBox();
}

void TForm8::openBrowse()
{
    Tag = 0;
    // Clears any filter left on the shared query, so browsing lists every kind.
    DataModule6->Vid_oper->setFiltered(false);
    DataModule6->Vid_oper->open();
    prepareBrowse({Button1, Button3});
    showModal();
    DataModule6->Vid_oper->close();
}

std::optional<KindPick> TForm8::pick()
{
    Tag = 1;
    // Reset first, so a window closed without a choice returns an empty result.
    picked_.reset();
    DataModule6->Vid_oper->open();
    preparePick({Button1, Button3});
    // Hidden again after preparePick, so the unused search box stays out of sight in pick mode
    // too.
    Edit1->setVisible(false);
    showModal();
    finishPick();
    DataModule6->Vid_oper->close();
    return picked_;
}

void TForm8::Button1Click()
{
    Form9->openNew();
}

void TForm8::Button2Click()
{
    const std::optional<qint64> current = currentId(true);
    if (!current)
        return;
    const qint64 id = *current;
    pf::Query* kinds = DataModule6->Vid_oper;
    // Any Tag other than 0 is the pick mode: the choice is kept with its name trimmed, and the
    // window closes instead of opening the dialog.
    if (Tag != 0) {
        picked_ = KindPick{id, kinds->fieldByName(QStringLiteral("vid")).asString().trimmed()};
        setModalResult(pf::ModalResult::Ok);
        return;
    }
    Form9->openChange(kinds->fieldByName(QStringLiteral("vid")).asString().trimmed());
}

void TForm8::Button3Click()
{
    const std::optional<qint64> current = currentId(true);
    if (!current)
        return;
    const qint64 id = *current;
    // The journals find a kind through their operations (utility work directly).
    const QString kind = pf::sql::number(id);
    const QVector<Use> uses = {
        {QStringLiteral("exists (select 1 from accounts_dep.smena s join accounts_dep.oper o on o.id=s.o_id where "
                        "o.vid=%1)")
             .arg(kind),
         QStringLiteral("По виду операции есть записи в журнале смен.")},
        {QStringLiteral("exists (select 1 from accounts_dep.fatigue where id_o=%1)").arg(kind),
         QStringLiteral("По виду операции есть записи в журнале хоз. работ.")},
    };
    if (refuseUsed(uses))
        return;
    if (!askDelete(QStringLiteral("Удалить вид операции?")))
        return;
    // The same uses go to deleteUnlessUsed together with the delete. The list is reopened only
    // when that call reports the row deleted.
    const bool deleted = deleteUnlessUsed(uses, [kind] {
        Form9->cmd_vid->setCommandText(QStringLiteral("delete from accounts_dep.vid_oper where id=") + kind);
        Form9->cmd_vid->execute();
    });
    if (deleted)
        reopenList();
}
