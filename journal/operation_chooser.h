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

    // "Добавить" of the distribution window: the groups of the journal's
    // shift and date; the chosen one goes to `add`.
    void openPositions(int shift, const QDate& date, const AddBasis& add);

    void Button1Click() override;
};

extern TForm134* Form134;
