#pragma once

#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QPushButton>

#include <functional>

// What the two choosers of a helper's basis share: a list over their own
// query, "Выбрать" (also a double click) and "Выход", which closes.
class BasisChooser : public pf::Form {
    Q_OBJECT
public:
    // The opener's step for a chosen line: stores it as a basis row of the
    // helper, before the chooser closes.
    using AddBasis = std::function<void(qint64 worker, qint64 kind, double rate, double hours, int colour)>;

    BasisChooser(const char* objectName, const QString& caption, const char* queryName,
                 const QVector<pf::GridColumn>& columns, QWidget* parent);

    pf::DataSource* DataSource1;
    pf::DbGrid* DBGrid1;
    QPushButton* Button1;   // "Выбрать"
    QPushButton* Button2;   // "Выход"

    virtual void Button1Click() = 0;

protected:
    // Opens the list as the opener set it and shows the chooser modally;
    // each choice goes to `add`.
    void openWith(const AddBasis& add);
    void addBasisToHelper(qint64 worker, qint64 kind, double rate, double hours, int colour) const;
    pf::Query* list() const { return list_; }
    // The list is open and has a current row to choose.
    bool hasChoice() const { return list_->active() && !list_->isEmpty(); }

private:
    pf::Query* list_;
    AddBasis add_;
};
