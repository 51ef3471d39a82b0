#pragma once

#include "basis_chooser.h"

// "Выбор операции (134)": the positions of the shift, grouped by worker,
// operation kind, product kind and colour, one of which becomes a helper's basis.
class TForm134 : public BasisChooser {
    Q_OBJECT
public:
    explicit TForm134(QWidget* parent = nullptr);

    pf::Query* painting;       // the groups of one date and shift
    pf::Command* ins_person;   // the basis rows

    void Button1Click() override;
};

extern TForm134* Form134;
