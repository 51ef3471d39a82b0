/*
 * Builds named buttons, actions, menus, line edits and labels, and checks what the user types into
 * number boxes. digitsOnly attaches a validator that rewrites incoming text as it arrives.
 * wholeNumberFault and decimalFault check the whole text when saving and return a message naming
 * the box, or an empty string. refuseFirst shows the first non-empty message and tells the caller
 * to stop.
 */
#include "widgets.h"

#include "messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>

namespace pf::ui {

namespace {

// Keeps a box to a plain decimal number as the text arrives; blanks (a
// pasted "1 000" or a cell copied with its line end) are dropped, a comma
// becomes a point. Anything else makes the whole change refused.
class NumberValidator : public QValidator {
public:
    NumberValidator(bool decimals, QObject* parent) : QValidator(parent), decimals_(decimals) { }

    // Example with decimals on: input "1 000,5" with the cursor at 7 becomes "1000.5", and the
    // cursor moves to 6 because one blank lay before it. In whole mode a comma is kept as typed,
    // so the pattern rejects it.
    State validate(QString& input, int& pos) const override
    {
        QString kept;
        int cursor = pos;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c.isSpace()) {
                // Only blanks before the cursor move it back. Blanks after it leave its place
                // unchanged.
                if (i < pos)
                    --cursor;
                continue;
            }
            kept += decimals_ && c == QLatin1Char(',') ? QChar(QLatin1Char('.')) : c;
        }
        static const QRegularExpression whole(QStringLiteral("^[0-9]*$"));
        static const QRegularExpression decimal(QStringLiteral("^[0-9]*(\\.[0-9]*)?$"));
        // On Invalid, input and pos are not rewritten, so the edit keeps its earlier text.
        if (!(decimals_ ? decimal : whole).match(kept).hasMatch())
            return Invalid;
        input = kept;
        pos = cursor;
        // An empty box or a lone point can still become a number, so it is Intermediate rather
        // than Acceptable. "1.2.3" fails the pattern and is Invalid.
        return kept.isEmpty() || kept == QLatin1String(".") ? Intermediate : Acceptable;
    }

private:
    bool decimals_;
};

QString fault(const QString& caption, const QString& text, const QString& what)
{
    return QStringLiteral("Поле \"%1\": \"%2\" %3").arg(caption, text, what);
}

const QRegularExpression& signedWhole()
{
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+$"));
    return re;
}

const QRegularExpression& signedDecimal()
{
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    return re;
}

// What a number text with a minus is: below zero, or no number a box takes ("-0").
QString signFault(const QString& caption, const QString& number)
{
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    // "-5" contains a digit 1-9 and gets the below-zero message. "-0" and "-0,0" contain none and
    // get the not-a-number message.
    return fault(caption, number, number.contains(nonZero) ? QStringLiteral("меньше 0.") : QStringLiteral("не число."));
}

}   // namespace

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, the button does not become the dialog's default just because it has
    // focus.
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
    // The menu and its menu action share the name, so either can be found by it.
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
        // A name the caller already gave the buddy is kept. Otherwise the label's caption becomes
        // it.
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
    // The selector is the button's own class name. Turning the highlight off clears the whole
    // style sheet, including any other rules set on this button.
    button->setStyleSheet(on ? QStringLiteral("%1 { background-color: rgb(%2,%3,%4); color: white; padding: 2px 4px; }")
                                   .arg(QString::fromLatin1(button->metaObject()->className()))
                                   .arg(background.red())
                                   .arg(background.green())
                                   .arg(background.blue())
                             : QString());
}

void digitsOnly(QLineEdit* edit, bool decimals)
{
    // The validator is owned by the edit and is deleted with it.
    edit->setValidator(new NumberValidator(decimals, edit));
}

QString wholeNumberFault(const QString& caption, const QString& text, qint64 max)
{
    const QString typed = text.trimmed();
    // "12.5" matches signedDecimal and gets a message of its own. "abc" gets the not-a-number
    // message.
    if (!signedWhole().match(typed).hasMatch())
        return fault(caption, typed,
                     signedDecimal().match(typed).hasMatch() ? QStringLiteral("не целое число.")
                                                             : QStringLiteral("не число."));
    if (typed.startsWith(QLatin1Char('-')))
        return signFault(caption, typed);
    bool fits = false;
    const qint64 value = typed.toLongLong(&fits);   // more digits than fit are more than any column takes
    // Example: twenty digits overflow toLongLong, so fits is false, and the text gets the same
    // above-max message as 3000000000 with the default max.
    if (!fits || value > max)
        return fault(caption, typed, QStringLiteral("больше %1.").arg(max));
    return {};
}

QString decimalFault(const QString& caption, const QString& text)
{
    const QString typed = text.trimmed();
    // A comma counts as the decimal point here, as in the validator: "3,5" passes.
    if (!signedDecimal().match(typed).hasMatch())
        return fault(caption, typed, QStringLiteral("не число."));
    if (typed.startsWith(QLatin1Char('-')))
        return signFault(caption, typed);
    return {};
}

bool refuseFirst(std::initializer_list<QString> faults)
{
    // The faults are evaluated in list order, and only the first non-empty one is shown.
    for (const QString& f : faults)
        if (!f.isEmpty()) {
            showError(f);
            return true;
        }
    return false;
}

}   // namespace pf::ui
