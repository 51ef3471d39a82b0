#include "widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace pf::ui {

namespace {

class TypedKeyFilter : public QObject {
public:
    TypedKeyFilter(QLineEdit* edit, std::function<QChar(QChar)> map) : QObject(edit), edit_(edit), map_(std::move(map))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() != 1 || !text[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar entered = map_(text[0]);
        if (!entered.isNull())
            edit_->insert(QString(entered));
        return true;
    }

private:
    QLineEdit* edit_;
    std::function<QChar(QChar)> map_;
};

}   // namespace

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QAction* action(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu* menu(QWidget* owner, const char* name, const QString& caption)
{
    auto* m = new QMenu(caption, owner);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (!accessibleName.isEmpty())
        e->setAccessibleName(accessibleName);
    return e;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy) {
        l->setBuddy(buddy);
        if (buddy->accessibleName().isEmpty())
            buddy->setAccessibleName(caption);
    }
    return l;
}

void highlight(QAbstractButton* button, bool on, const QColor& background)
{
    QFont f = button->font();
    f.setBold(on);
    button->setFont(f);
    button->setStyleSheet(on ? QStringLiteral("%1 { background-color: rgb(%2,%3,%4); color: white; padding: 2px 4px; }")
                                   .arg(QString::fromLatin1(button->metaObject()->className()))
                                   .arg(background.red())
                                   .arg(background.green())
                                   .arg(background.blue())
                             : QString());
}

void filterTypedKeys(QLineEdit* edit, std::function<QChar(QChar)> map)
{
    edit->installEventFilter(new TypedKeyFilter(edit, std::move(map)));
}

void digitsOnly(QLineEdit* edit, bool decimals)
{
    filterTypedKeys(edit, [decimals](QChar c) {
        if (c.isDigit() && c.unicode() < 128)
            return c;
        if (decimals && (c == QLatin1Char('.') || c == QLatin1Char(',')))
            return QChar(QLatin1Char('.'));
        return QChar();
    });
}

}   // namespace pf::ui
