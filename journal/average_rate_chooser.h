#pragma once

#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QPushButton>

// "Среднесдельная (135)": the utility-work journal of the date, one entry of
// which becomes a helper's basis.
class TForm135 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm135(QWidget* parent = nullptr);

    pf::Query* fatigue;   // the utility-work journal of one date
    pf::DataSource* DataSource1;
    pf::DbGrid* DBGrid1;
    QPushButton* Button1;   // "Выбрать"
    QPushButton* Button2;   // "Выход": closes the chooser

    void Button1Click();
};

extern TForm135* Form135;
