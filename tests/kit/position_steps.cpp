/*
 * Each step drives one control of Form11 directly; the three pickers go through the picks helpers
 * with the dialog's modal script, so their handlers are registered before the opener is clicked.
 */
#include "position_steps.h"

#include "journal/shift_position_dialog.h"
#include "picks.h"

namespace kit {

void PositionDialog::pickWorker(const QString& fio)
{
    kit::pickWorker(modals_, Form11->Button3, fio);
}

void PositionDialog::pickOperation(int operation)
{
    kit::pickOperation(modals_, Form11->Button4, operation);
}

void PositionDialog::addHelper(const QString& fio, const QString& hours)
{
    kit::pickWorkerWithHours(modals_, Form11->Button5, fio, hours);
}

void PositionDialog::typeQuantity(const QString& text)
{
    Form11->Edit3->setText(text);
}

void PositionDialog::typeDefects(const QString& text)
{
    Form11->Edit4->setText(text);
}

void PositionDialog::typeColour(const QString& text)
{
    Form11->Edit5->setText(text);
}

void PositionDialog::typeHours(const QString& text)
{
    Form11->Edit6->setText(text);
}

void PositionDialog::leaveHours()
{
    // setText moves no focus, so the field's exit handler is called directly to run what leaving
    // it does.
    Form11->Edit6Exit();
}

void PositionDialog::save()
{
    Form11->Button1->click();
}

void PositionDialog::next()
{
    Form11->Button8->click();
}

void PositionDialog::leave()
{
    Form11->Button2->click();
}

void PositionDialog::saveHelpers()
{
    Form11->Button6->click();
}

}   // namespace kit
