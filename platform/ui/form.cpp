/*
 * Runs the client's windows as modal dialogs and keeps a stack of weak pointers to them, so the
 * innermost form still alive can be found and activated again when the one above it closes.
 * showModal pushes the form, then runs either Qt's exec loop or an installed driver. It turns an
 * unset result into Cancel, hides the form, pops it and reactivates the form below. done and
 * closeEvent fill in a result when none was set, and end the application when the main window
 * closes outside a modal loop. Esc is sent to the cancel button.
 */
#include "form.h"

#include "application.h"
#include "handler.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace pf {

namespace {
ModalDriver modalDriver;
QList<QPointer<Form>> modalStack;
}   // namespace

void setModalDriver(ModalDriver driver)
{
    modalDriver = std::move(driver);
}

Form::Form(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

Form::~Form()
{
    modalStack.removeAll(QPointer<Form>(this));
    if (Application::mainForm() == this)
        Application::setMainForm(nullptr);
}

Form* Form::activeForm()
{
    // The scan starts from the top and skips entries whose form has been destroyed (null
    // pointers), so the innermost live form wins.
    for (int i = modalStack.size() - 1; i >= 0; --i)
        if (modalStack[i])
            return modalStack[i];
    return nullptr;
}

void Form::activate()
{
    const WindowReaction reaction;
    guarded([this] { formActivate(); });
}

ModalResult Form::showModal()
{
    // The result is reset so that one left from an earlier showing cannot end this showing at
    // once.
    modalResult_ = ModalResult::None;
    modalStack.append(QPointer<Form>(this));
    inModal_ = true;
    {
        const ModalLevel level;
        if (modalDriver) {
            show();
            activate();
            ModalResult r = ModalResult::Cancel;
            // formActivate may already have set a result, which closes the window, or terminated
            // the application; in either case no loop runs.
            if (modalResult_ == ModalResult::None && !Application::terminated())
                r = modalDriver(*this);
            if (modalResult_ == ModalResult::None)
                modalResult_ = r == ModalResult::None ? ModalResult::Cancel : r;
        } else {
            setModal(true);
            show();
            activate();
            if (modalResult_ == ModalResult::None && !Application::terminated())
                exec();
            if (modalResult_ == ModalResult::None)
                modalResult_ = ModalResult::Cancel;
        }
        const WindowReaction closing;
        hide();
    }
    inModal_ = false;
    modalStack.removeAll(QPointer<Form>(this));
    // Only a form below that is still visible gets formActivate again.
    if (Form* below = activeForm(); below && below->isVisible() && !Application::terminated())
        below->activate();
    return modalResult_;
}

void Form::showForm()
{
    show();
    activate();
}

void Form::setModalResult(ModalResult result)
{
    modalResult_ = result;
    if (result != ModalResult::None)
        done(static_cast<int>(result));
}

void Form::done(int r)
{
    const WindowReaction closing;
    // A plain QDialog code is translated: Accepted becomes Ok and anything else Cancel, unless
    // setModalResult already chose the result.
    if (modalResult_ == ModalResult::None)
        modalResult_ = r == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
    QDialog::done(r);
    // The main window ends the application only when it is closed outside showModal.
    if (!inModal_ && Application::mainForm() == this)
        Application::terminate();
}

void Form::closeEvent(QCloseEvent* event)
{
    const WindowReaction closing;
    if (modalResult_ == ModalResult::None)
        modalResult_ = ModalResult::Cancel;
    QDialog::closeEvent(event);
    if (event->isAccepted() && !inModal_ && Application::mainForm() == this)
        Application::terminate();
}

void Form::setDefaultButton(QPushButton* button)
{
    button->setDefault(true);
}

void Form::setCancelButton(QPushButton* button)
{
    cancelButton_ = button;
}

void Form::setButtonResult(QPushButton* button, ModalResult result)
{
    connect(button, &QPushButton::clicked, this, [this, result] { setModalResult(result); });
}

QHBoxLayout* Form::addDialogButtons(QBoxLayout* layout, QPushButton* ok, QPushButton* cancel)
{
    auto* bar = new QHBoxLayout();
    bar->addStretch();
    bar->addWidget(ok);
    bar->addWidget(cancel);
    layout->addLayout(bar);
    setDefaultButton(ok);
    setCancelButton(cancel);
    setButtonResult(cancel, ModalResult::Cancel);
    return bar;
}

void Form::makeDialogFrame()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    centreOnScreen();
}

void Form::centreOnScreen()
{
    const QSize size = layout() && layout()->sizeConstraint() == QLayout::SetFixedSize ? sizeHint() : this->size();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry()));
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // A disabled or hidden cancel button is not clicked, but Esc is still consumed, so
        // QDialog's own Esc handling never runs.
        if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible())
            cancelButton_->click();
        event->accept();
        return;   // without a cancel button Esc does nothing
    }
    QDialog::keyPressEvent(event);
}

}   // namespace pf
