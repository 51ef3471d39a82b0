#pragma once

#include "platform/ui/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// "Ввод данных (132)": the hours an auxiliary worker worked on a position,
// asked by the worker list when it picks an auxiliary worker.
class TForm132 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm132(QWidget* parent = nullptr);

    QLabel* Label1;         // the chosen worker's name as stored
    QLabel* Label2;         // "Отработано (ч.)"
    QLineEdit* Edit1;       // whole hours, digits only
    QPushButton* Button1;   // "Запись"
    QPushButton* Button2;   // "Отмена"

    // OK for a whole number of hours above 0; anything else is refused and
    // the dialog closes as cancelled.
    void Button1Click();
};

extern TForm132* Form132;
