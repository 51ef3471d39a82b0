#pragma once

#include "basis_chooser.h"

// "Среднесдельная (135)": the utility-work journal of the date, one entry of
// which becomes a helper's basis. Its list is the utility-work journal
// window's, statement and columns handed in at creation.
class TForm135 : public BasisChooser {
    Q_OBJECT
public:
    TForm135(const QString& journalSql, const QVector<pf::GridColumn>& journalColumns, QWidget* parent = nullptr);

    pf::Query* fatigue;   // the utility-work journal of one date

    // "Добавить (ср. сд.)" of the distribution window: the entries of the
    // journal's date; the chosen one goes to `add`.
    void openEntries(const QDate& date, const AddBasis& add);

    void Button1Click() override;
};

extern TForm135* Form135;
