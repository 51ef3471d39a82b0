#pragma once

#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QPushButton>

// What the two choosers of a helper's basis share: a list over their own
// query, "Выбрать" (also a double click) and "Выход", which closes.
class BasisChooser : public pf::Form {
    Q_OBJECT
public:
    BasisChooser(const char* objectName, const QString& caption, const char* queryName,
                 const QVector<pf::GridColumn>& columns, QWidget* parent);

    pf::DataSource* DataSource1;
    pf::DbGrid* DBGrid1;
    QPushButton* Button1;   // "Выбрать"
    QPushButton* Button2;   // "Выход"

    virtual void Button1Click() = 0;

protected:
    pf::Query* list() const { return list_; }
    // The list is open and has a current row to choose.
    bool hasChoice() const { return list_->active() && !list_->isEmpty(); }

private:
    pf::Query* list_;
};
