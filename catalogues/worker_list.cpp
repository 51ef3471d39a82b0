/*
 * Lists DataModule6->Workers, either as the workers catalogue (Tag 0) or as a picker in modes 1,
 * 11, 24 and 33; Button2Click branches on Tag. Changes open Form2 and then return to the same row.
 * A pick may be refused by the caller's check, and CloseFlag decides whether the modal list
 * closes. Deleting is refused while the worker has journal entries or timesheet hours.
 */
#include "worker_list.h"

#include "catalogues/worker_dialog.h"
#include "data/data_module.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/messages.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent)
    : CatalogueList("Form5", QStringLiteral("Список рабочих"), {"Button1", "Button2", "Button3", "Button4"}, parent)
{
    Button1 = addButton();
    Button2 = changeButton();
    Button3 = deleteButton();
    Button4 = exitButton();
    designDefaultButton(Button1);
    setList(DataModule6->Workers,
            {{QStringLiteral("fio"), QStringLiteral("ФИО"), 300},
             {QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность"), 220}},
            QStringLiteral("fio"), true);
}

void TForm5::FormActivate()
{
    // Reset on activation so that a flag left by an earlier click does not carry over.
    CloseFlag = 0;
    focusSearchBox();
}

void TForm5::openBrowse()
{
    Tag = 0;
    DataModule6->Workers->open();
    prepareBrowse({Button1, Button3});
    showModal();
    DataModule6->Workers->close();
}

std::optional<WorkerPick> TForm5::pick(int mode, const WorkerCheck& check)
{
    Tag = mode;
    picked_.reset();
    check_ = check;
    DataModule6->Workers->open();
    // Mode 11 passes only Button3 to preparePick; the other modes pass Button3 and Button1.
    if (mode == 11)
        preparePick({Button3});
    else
        preparePick({Button3, Button1});
    showModal();
    finishPick();
    // The check is dropped once the list closes, so the caller's callable is not held after the
    // pick.
    check_ = {};
    DataModule6->Workers->close();
    return picked_;
}

void TForm5::Button1Click()
{
    Form2->openNew();
    reopenList();   // the cursor is on the first row
}

void TForm5::Button2Click()
{
    pf::Query* workers = DataModule6->Workers;
    if (workers->isEmpty())
        return;
    // Set before the mode switch; each branch then decides whether the list closes.
    CloseFlag = 1;
    const int row = workers->recNo();
    switch (Tag) {
    case 0:
        Form2->openChange(workers->fieldByName(QStringLiteral("id")).asLargeInt(),
                          workers->fieldByName(QStringLiteral("fio")).asString().trimmed(),
                          workers->fieldByName(QStringLiteral("s_staffpos_hl")).asString());
        reopenList();
        returnToRow(row);
        CloseFlag = 0;   // the catalogue stays open after an edit
        break;
    case 1:
    case 11:
    case 24:
    case 33: {
        const WorkerPick chosen{workers->fieldByName(QStringLiteral("id")).asLargeInt(),
                                workers->fieldByName(QStringLiteral("fio")).asString().trimmed(),
                                workers->fieldByName(QStringLiteral("fio")).asString()};
        // A refused choice leaves the list open for another.
        if (check_ && !check_(chosen)) {
            CloseFlag = 0;
            break;
        }
        picked_ = chosen;
        CloseFlag = 1;   // a question's dialog, closing, made the list active again
        break;
    }
    // Any other Tag leaves the list open.
    default: CloseFlag = 0; break;
    }
    if (CloseFlag == 1)
        setModalResult(pf::ModalResult::Ok);
}

void TForm5::Button3Click()
{
    pf::Query* workers = DataModule6->Workers;
    if (workers->isEmpty())
        return;
    const qint64 id = workers->fieldByName(QStringLiteral("id")).asLargeInt();
    // The same conditions serve the refusal message and deleteUnlessUsed, which receives the
    // delete statement. A false result from it leaves the list as it was.
    const QVector<Use> uses = workerUses(id);
    if (refuseUsed(uses))
        return;
    if (!askDelete(QStringLiteral("Удалить работника?")))
        return;
    const int row = workers->recNo();
    const bool deleted = deleteUnlessUsed(uses, [id] {
        Form2->cmd_person->setCommandText(QStringLiteral("delete from accounts_dep.person where id =") +
                                          pf::sql::number(id));
        Form2->cmd_person->execute();
    });
    if (!deleted)
        return;
    reopenList();
    returnToRow(row);
}

// The journals and timesheets find a worker's work through his row, so while
// any is recorded the row stays.
QVector<CatalogueList::Use> TForm5::workerUses(qint64 id)
{
    const QString worker = pf::sql::number(id);
    QStringList days;
    // Each day cell becomes nullif(dN, 0), so num_nonnulls counts only days with hours and a row
    // of zeros and nulls is not a use. For example, a row whose only nonzero day is d5 = 8 counts
    // 1 and blocks the delete.
    for (int day = 1; day <= 31; ++day)
        days << QStringLiteral("nullif(d%1, 0)").arg(day);
    return {
        {QStringLiteral("exists (select 1 from accounts_dep.smena where w_id=%1)").arg(worker),
         QStringLiteral("У работника есть записи в журнале смен.")},
        {QStringLiteral("exists (select 1 from accounts_dep.fatigue where id_p=%1)").arg(worker),
         QStringLiteral("У работника есть записи в журнале хоз. работ.")},
        {QStringLiteral("exists (select 1 from accounts_dep.h_tabel where w_id=%1 and num_nonnulls(%2) > 0)")
             .arg(worker, days.join(QStringLiteral(", "))),
         QStringLiteral("У работника есть часы в табеле.")},
    };
}
