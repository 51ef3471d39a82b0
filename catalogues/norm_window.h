#pragma once

#include "platform/db/table.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QPushButton>

// "Норматив": the norms of one operation, edited in the grid. Each edited
// cell is stored at once; a new row belongs to the operation shown.
class TForm22 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr);

    pf::Table* norm;   // accounts_dep.norm by "Норматив", filtered to one operation
    pf::DataSource* DataSource1;
    pf::DbGrid* DBGrid1;
    QPushButton* Button1;   // "Сохранить": the default and the cancel button
    QPushButton* Button2;   // "Удалить"

    int NewNorm = 0;   // 1 while the row being edited was started as a new row

    // A double click on the prices list with "Цены" checked: the norms of
    // the operation `operationId`, shown modally.
    void openNorms(qint64 operationId);

    void Button1Click();
    void Button2Click();
    void DBGrid1ColEnter();
    void DBGrid1ColExit();

    // One cell typed into the grid: the row (the new row past the last one
    // starts a norm), the field and the text. A text that is no number is
    // refused and nothing is stored.
    void storeCell(int row, const QString& field, const QString& text);

private:
    void dropPlaceholder();
};

extern TForm22* Form22;
