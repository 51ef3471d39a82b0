#pragma once

#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QPushButton>

// "Выбор операции (134)": the positions of the shift, grouped by worker,
// operation kind, product kind and colour, one of which becomes a helper's basis.
class TForm134 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm134(QWidget* parent = nullptr);

    pf::Query* painting;       // the groups of one date and shift
    pf::Command* ins_person;   // the basis rows
    pf::DataSource* DataSource1;
    pf::DbGrid* DBGrid1;
    QPushButton* Button1;   // "Выбрать"
    QPushButton* Button2;   // "Выход"

    void Button1Click();
};

extern TForm134* Form134;
