#pragma once

#include "catalogue_dialog.h"

#include "platform/db/query.h"
#include "platform/ui/lookup_combo.h"

#include <QLineEdit>

// "Изделие": adds a product (mode 1) or changes the current product of the
// list (mode 2), written into the goods register.
class TForm7 : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    QLineEdit* Edit1;              // "Марка"
    QLineEdit* Edit2;              // "Расценка": digits, and a point for a point or a comma
    pf::LookupComboBox* cb_item;   // the product's nomenclature group
    pf::Query* item;               // the groups in use, by name
    QPushButton* Button1;          // "Записать"
    QPushButton* Button2;          // "Отмена"

    // "Добавить" of the products list: a new product (mode 1).
    void openNew();
    // "Изменить": the list's current product with its mark, boxes and group (mode 2).
    void openChange(const QString& marka, const QString& massa, const QVariant& group);

    void Button1Click();
    void FormActivate();

protected:
    void formActivate() override { FormActivate(); }
    void saveClicked() override { Button1Click(); }
};

extern TForm7* Form7;
