/*
 * Each helper registers a handler for the picker's modal form, then clicks the opener that shows
 * it. The handler moves the picker's dataset to the named row, reports the name if no row matches,
 * and clicks the picker's choose button. Returning None leaves the dialog's outcome to that
 * button.
 */
#include "picks.h"

#include "catalogues/nomenclature_group_list.h"
#include "catalogues/price_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "journal/hours_dialog.h"
#include "journal/operation_chooser.h"

namespace kit {

void pickWorker(ModalScript& modals, QPushButton* opener, const QString& fio)
{
    modals.on("Form5", [fio](pf::Form&) {
        // A missing row fails the test, but the choose button is still clicked.
        EXPECT_TRUE(DataModule6->Workers->locate("fio", fio)) << fio.toStdString();
        Form5->Button2->click();
        return pf::ModalResult::None;
    });
    opener->click();
}

void pickOperation(ModalScript& modals, QPushButton* opener, int operation)
{
    modals.on("Form4", [operation](pf::Form&) {
        EXPECT_TRUE(DataModule6->Oper->locate("id", operation)) << operation;
        Form4->Button2->click();
        return pf::ModalResult::None;
    });
    opener->click();
}

void pickWorkerWithHours(ModalScript& modals, QPushButton* opener, const QString& fio, const QString& hours)
{
    modals.on("Form5", [&modals, fio, hours](pf::Form&) {
        EXPECT_TRUE(DataModule6->Workers->locate("fio", fio)) << fio.toStdString();
        // Registered inside the worker picker's handler and before its choose click, so it is in
        // place when that click opens the hours dialog; modals is captured by reference for this.
        modals.on("Form132", [hours](pf::Form&) {
            Form132->Edit1->setText(hours);
            Form132->Button1->click();
            return pf::ModalResult::None;
        });
        Form5->Button2->click();
        return pf::ModalResult::None;
    });
    opener->click();
}

void pickGroup(ModalScript& modals, QPushButton* opener, const QString& group)
{
    modals.on("Form26", [group](pf::Form&) {
        EXPECT_TRUE(Form26->item->locate("s_caption", group)) << group.toStdString();
        Form26->Button3->click();
        return pf::ModalResult::None;
    });
    opener->click();
}

void pickBasisPositions(ModalScript& modals, QPushButton* opener, const QString& fio)
{
    modals.on("Form134", [fio](pf::Form&) {
        EXPECT_TRUE(Form134->painting->locate("p_fio", fio)) << fio.toStdString();
        Form134->Button1->click();
        return pf::ModalResult::None;
    });
    opener->click();
}

}   // namespace kit
