#pragma once

#include <QLabel>
#include <QPushButton>

class QMenu;

namespace pf {

// A label that shows an amount beside its caption: assistive technology reads
// the caption and the amount together ("ИТОГО: 560"), whatever the text now is.
class AmountLabel : public QLabel {
    Q_OBJECT
public:
    AmountLabel(const QString& caption, QWidget* parent);
    const QString& caption() const { return caption_; }

private:
    QString caption_;
};

// A push button with a pop-up menu of further commands, opened by a right
// click or the keyboard's menu key. Assistive technology lists the menu's
// commands as the button's children and actions, so each can be reached and
// pressed without the mouse.
class MenuButton : public QPushButton {
    Q_OBJECT
public:
    MenuButton(const QString& text, QMenu* menu, QWidget* parent);
    QMenu* popupMenu() const { return menu_; }
    // Opens the menu below the button (or at `at`, in the button's coordinates).
    void showPopup(const QPoint& at);
    void showPopup();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenu* menu_;
};

}   // namespace pf
