#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QAbstractButton;
class QAction;
class QColor;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

// Named controls: the object name is the designer name a window's handlers
// and tests find the control by; the caption is what the user reads.
namespace pf::ui {

// A push button that is not a default button until a window makes it one.
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
QAction* action(QMenu* menu, const char* name, const QString& caption);
QMenu* menu(QWidget* owner, const char* name, const QString& caption);
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& accessibleName = {});
// A label that names the control it describes, for keyboard and screen reader.
QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy = nullptr);

// A check box or radio button that stands out while it is on: bold, white on
// the given colour; off, the normal face.
void highlight(QAbstractButton* button, bool on, const QColor& background);

// Passes every typed character through `map`, which returns the character
// to enter or a null QChar to drop it. Keys that type nothing pass.
void filterTypedKeys(QLineEdit* edit, std::function<QChar(QChar)> map);

// The key filter of number boxes: digits pass; with `decimals`, a point or a
// comma is entered as a point; anything else typed is dropped.
void digitsOnly(QLineEdit* edit, bool decimals = false);

}   // namespace pf::ui
