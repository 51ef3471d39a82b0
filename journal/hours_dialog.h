#pragma once

#include "platform/ui/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

// "Ввод данных (132)": the hours an auxiliary worker worked on a position,
// asked by the position dialog while the worker list it picked him from is
// still open.
class TForm132 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm132(QWidget* parent = nullptr);

    QLabel* Label1;         // the chosen worker's name as stored
    QLabel* Label2;         // "Отработано (ч.)"
    QLineEdit* Edit1;       // whole hours, digits only
    QPushButton* Button1;   // "Запись"
    QPushButton* Button2;   // "Отмена"

    // Asks the hours of the worker named as stored; none when cancelled or refused.
    std::optional<double> openHours(const QString& fio);

    // OK for a whole number of hours above 0; anything else is refused and
    // the dialog closes as cancelled.
    void Button1Click();
};

extern TForm132* Form132;
