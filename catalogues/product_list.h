#pragma once

#include "catalogue_list.h"

#include "platform/db/query.h"

#include <optional>

// A product chosen for the operation dialog.
struct ProductPick {
    qint64 id = 0;
    QString marka;   // trimmed
};

// "Изделия (3)": the products catalogue, and the product picker of the
// operation dialog (mode 1).
class TForm3 : public CatalogueList {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QPushButton* Button1;   // "Добавить"
    QPushButton* Button2;   // "Изменить" / "Выбрать"
    QPushButton* Button3;   // "Удалить"
    QPushButton* Button4;   // "Выход"

    pf::Query* Izdel_Smena;   // the product's journal positions from a date on
    pf::Query* ii_oper;       // the product's operations

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormActivate();

    // The menu command "Изделия": the catalogue in browse-and-edit mode.
    void openBrowse();
    // Opens the list as the product picker of the operation dialog.
    std::optional<ProductPick> pick();
    const std::optional<ProductPick>& picked() const { return picked_; }

    // Day 1 of the month before today's, in the fixed year 2000.
    static QDate positionCountFrom(const QDate& today);

protected:
    void formActivate() override { FormActivate(); }
    void addClicked() override { Button1Click(); }
    void changeClicked() override { Button2Click(); }
    void deleteClicked() override { Button3Click(); }

private:
    std::optional<ProductPick> picked_;
};

extern TForm3* Form3;

class TDataModule6;

// Deletes a product with its journal positions and takes their hours out of
// every timesheet day cell they fed: one transaction on the data module's
// connection, the cells locked before anything is deleted.
void deleteProductWithPositions(TDataModule6& data, qint64 id);
