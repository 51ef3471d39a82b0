#pragma once

#include <QString>

#include <initializer_list>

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

// A number box: it holds digits only (with `decimals`, also one point, a
// comma being taken as a point), whatever way the text arrives: typed,
// pasted, dropped or put in by an input method. Blanks in arriving text go.
// Text the program sets that the box would refuse stays as set: a save checks
// it with the faults below.
void digitsOnly(QLineEdit* edit, bool decimals = false);

// Faults of typed input a save refuses before any statement. Each names the
// box by its caption and says what is wrong; empty when the text is fine.
// A whole number from 0 to `max`.
QString wholeNumberFault(const QString& caption, const QString& text, qint64 max = 2147483647);
// A number from 0 up, whole or with a fraction after a point or a comma.
QString decimalFault(const QString& caption, const QString& text);
// Shows the first fault of the list in the standard error box; true when one was shown.
bool refuseFirst(std::initializer_list<QString> faults);

}   // namespace pf::ui
