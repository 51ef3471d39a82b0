#pragma once

#include "basis_chooser.h"

// "Среднесдельная (135)": the utility-work journal of the date, one entry of
// which becomes a helper's basis.
class TForm135 : public BasisChooser {
    Q_OBJECT
public:
    explicit TForm135(QWidget* parent = nullptr);

    pf::Query* fatigue;   // the utility-work journal of one date

    void Button1Click() override;
};

extern TForm135* Form135;
