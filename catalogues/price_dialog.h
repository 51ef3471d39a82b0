#pragma once

#include "catalogue_dialog.h"

#include "platform/db/query.h"

#include <QComboBox>
#include <QLineEdit>

// Adds an operation (mode 1) or changes the current operation of the prices
// list (mode 2): a product and an operation kind, for finished goods or blanks.
class TForm10 : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);

    QLineEdit* Edit1;        // "Марка изделия", filled by the product picker
    QPushButton* Button3;    // "..." product picker
    QLineEdit* Edit2;        // "Операция", filled by the kind picker
    QPushButton* Button4;    // "..." kind picker
    QComboBox* ComboBox1;    // "Вид": 0 finished goods, 1 blanks
    QPushButton* Button1;    // "Записать"
    QPushButton* Button2;    // "Отмена"
    pf::Command* norm_ins;   // the first norm of a new operation

    qint64 ProductId = 0;   // chosen product, kept between showings
    qint64 KindId = 0;      // chosen operation kind, kept between showings

    // "Добавить" of the prices list: a new operation (mode 1).
    void openNew();
    // "Изменить": the list's current operation, its product and kind (mode 2).
    void openChange(const QString& marka, const QString& vid, int naimen, qint64 productId, qint64 kindId);

    void Button1Click();
    void Button3Click();
    void Button4Click();
    void FormActivate();

protected:
    void formActivate() override { FormActivate(); }
    void saveClicked() override { Button1Click(); }
};

extern TForm10* Form10;
