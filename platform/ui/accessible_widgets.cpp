/*
 * Gives AmountLabel and MenuButton their own accessibility interfaces through a factory that is
 * installed once, when the first of these widgets is constructed. An amount is read together with
 * its caption. A menu button exposes each visible command of its pop-up menu as a child that can
 * be pressed while the menu is closed. Each child interface is created on first request,
 * registered with QAccessible, remembered per action, and unregistered when the button's interface
 * is destroyed. MenuButton itself opens its menu on a right click, the menu key or Shift+F10.
 */
#include "accessible_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace pf {

namespace {

// A caption as read aloud: without the mnemonic marks.
QString spoken(QString text)
{
    // A doubled ampersand stands for a literal one, so "&Save && Close" is read as "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

class AmountAccessible : public QAccessibleWidget {
public:
    explicit AmountAccessible(AmountLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) { }

    QString text(QAccessible::Text t) const override
    {
        auto* label = static_cast<AmountLabel*>(widget());
        switch (t) {
        // Caption "Total" with text "1500.00" is read as "Total 1500.00".
        case QAccessible::Name: return label->caption() + QLatin1Char(' ') + label->text();
        case QAccessible::Value: return label->text();
        default: return QAccessibleWidget::text(t);
        }
    }
};

// One command of a menu button's pop-up menu, readable and pressable while
// the menu is closed.
class MenuCommandAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuCommandAccessible(QAction* action, MenuButton* button) : action_(action), button_(button) { }

    bool isValid() const override { return action_ && button_; }
    // This interface has no QObject of its own; it reaches the action and the button through
    // guarded pointers.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    // The command hangs under the button's interface, and its window comes from there.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(button_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!action_)
            return {};
        switch (t) {
        case QAccessible::Name: return spoken(action_->text());
        case QAccessible::Description: return action_->toolTip();
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }
    // While the menu is closed, the command borrows the button's rectangle.
    QRect rect() const override { return parent() ? parent()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // The command is disabled when its action is gone or disabled, or when the button is
        // disabled.
        s.disabled = !action_ || !action_->isEnabled() || !button_->isEnabled();
        s.invisible = !action_ || !action_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Only an enabled command is triggered.
        if (name == pressAction() && !state().disabled)
            action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QAction* action() const { return action_; }

private:
    QPointer<QAction> action_;
    QPointer<MenuButton> button_;
};

class MenuButtonAccessible : public QAccessibleWidget {
public:
    explicit MenuButtonAccessible(MenuButton* button) : QAccessibleWidget(button, QAccessible::Button) { }
    // The command interfaces registered by commandInterface are unregistered together with the
    // button's interface.
    ~MenuButtonAccessible() override
    {
        for (QAccessible::Id id : std::as_const(commands_))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return spoken(button()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        s.hasPopup = true;
        s.defaultButton = button()->isDefault();
        return s;
    }
    // Children are counted from the menu as it is now: visible commands without separators, so
    // indexes follow any change to the menu.
    int childCount() const override { return int(commands().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAction*> list = commands();
        return index >= 0 && index < list.size() ? commandInterface(list.at(index)) : nullptr;
    }
    // Only interfaces that have already been created can be found, and their index is their
    // position in the current list.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QList<QAction*> list = commands();
        for (int i = 0; i < list.size(); ++i)
            if (commands_.contains(list.at(i)) &&
                QAccessible::accessibleInterface(commands_.value(list.at(i))) == child)
                return i;
        return -1;
    }
    // Pressing the button and opening the menu come first, then one action per command under its
    // spoken caption.
    QStringList actionNames() const override
    {
        QStringList names{pressAction(), showMenuAction()};
        for (QAction* a : commands())
            names << spoken(a->text());
        return names;
    }
    void doAction(const QString& name) override
    {
        if (!button()->isEnabled())
            return;
        if (name == pressAction()) {
            button()->click();
        } else if (name == showMenuAction()) {
            button()->showPopup();
        } else {
            // The first enabled command whose spoken caption equals the name is triggered.
            for (QAction* a : commands())
                if (spoken(a->text()) == name && a->isEnabled()) {
                    a->trigger();
                    return;
                }
        }
    }

private:
    MenuButton* button() const { return static_cast<MenuButton*>(widget()); }
    QList<QAction*> commands() const
    {
        QList<QAction*> out;
        if (QMenu* menu = button()->popupMenu())
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isVisible())
                    out << a;
        return out;
    }
    QAccessibleInterface* commandInterface(QAction* action) const
    {
        // The interface is created and registered on first request; later requests reuse the
        // stored id.
        if (!commands_.contains(action)) {
            auto* iface = new MenuCommandAccessible(action, button());
            commands_.insert(action, QAccessible::registerAccessibleInterface(iface));
        }
        return QAccessible::accessibleInterface(commands_.value(action));
    }
    mutable QHash<QAction*, QAccessible::Id> commands_;
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    // The names are the metaObject class names, namespace included.
    if (className == QLatin1String("pf::AmountLabel"))
        return new AmountAccessible(static_cast<AmountLabel*>(object));
    if (className == QLatin1String("pf::MenuButton"))
        return new MenuButtonAccessible(static_cast<MenuButton*>(object));
    return nullptr;
}

void installFactory()
{
    // The static initializer runs only once, so the factory is installed a single time however
    // many widgets are constructed.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}   // namespace

AmountLabel::AmountLabel(const QString& caption, QWidget* parent) : QLabel(parent), caption_(caption)
{
    installFactory();
}

MenuButton::MenuButton(const QString& text, QMenu* menu, QWidget* parent) : QPushButton(text, parent), menu_(menu)
{
    installFactory();
    // The button does not become the dialog's default when it takes focus.
    setAutoDefault(false);
    // A right click opens the menu at the clicked point instead of a context menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { showPopup(at); });
}

void MenuButton::showPopup(const QPoint& at)
{
    if (menu_ && isEnabled())
        menu_->popup(mapToGlobal(at));
}

void MenuButton::showPopup()
{
    // Without a point, the menu opens below the button's bottom-left corner.
    showPopup(QPoint(0, height()));
}

void MenuButton::keyPressEvent(QKeyEvent* event)
{
    // The menu key and Shift+F10 open the menu, as a right click does.
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        showPopup();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}   // namespace pf
