/*
 * Builds the modal hours prompt and runs it. openHours shows the worker's name, empties the box
 * and returns the typed hours only when Запись accepted them. Button1Click decides that result by
 * setting OK or Cancel.
 */
#include "hours_dialog.h"

#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TForm132* Form132 = nullptr;

TForm132::TForm132(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form132"));
    setCaption(QStringLiteral("Ввод данных (132)"));

    auto* layout = new QVBoxLayout(this);
    Label1 = pf::ui::label(this, "Label1", QString());
    Edit1 = pf::ui::lineEdit(this, "Edit1");
    Label2 = pf::ui::label(this, "Label2", QStringLiteral("Отработано (ч.)"), Edit1);
    pf::ui::digitsOnly(Edit1);
    layout->addWidget(Label1);
    auto* hours = new QHBoxLayout();
    hours->addWidget(Label2);
    hours->addWidget(Edit1);
    layout->addLayout(hours);

    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Запись"));
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Отмена"));
    addDialogButtons(layout, Button1, Button2);
    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    makeDialogFrame();
}

std::optional<double> TForm132::openHours(const QString& fio)
{
    Label1->setText(fio);
    Edit1->clear();
    // Any result but OK gives no hours, including the Cancel that Button1Click sets on a refused
    // entry.
    if (showModal() != pf::ModalResult::Ok)
        return std::nullopt;
    // Button1Click let through only a whole number above 0, so this reads that number: ' 8 ' gives
    // 8.0.
    return Edit1->text().trimmed().toDouble();
}

void TForm132::Button1Click()
{
    // Letters or more hours than a journal row holds are named as such; empty, 0 or below is refused as 0 is.
    const QString typed = Edit1->text().trimmed();
    bool ok = false;
    const qint64 hours = typed.toLongLong(&ok);
    // Example: '' and '0' get the greater-than-0 message, and '-3' parses with ok true and gets it
    // too. 'abc' leaves ok false and goes to wholeNumberFault, which names what is wrong with that
    // text.
    const QString fault = typed.isEmpty() || (ok && hours <= 0)
        ? QStringLiteral("Значение должно быть больше 0!")
        : pf::ui::wholeNumberFault(QStringLiteral("Отработано (ч.)"), typed);
    if (!fault.isEmpty()) {
        pf::messageBox(fault, QStringLiteral("Ошибка"), pf::MsgIcon::Error);
        // Closing as cancelled makes openHours return none, so the caller's pick of this worker
        // fails.
        setModalResult(pf::ModalResult::Cancel);
        return;
    }
    setModalResult(pf::ModalResult::Ok);
}
