#pragma once

#include "catalogue_list.h"

#include "platform/db/query.h"

#include <QCheckBox>
#include <optional>

// An operation chosen for a journal position, priced for the day and shift.
struct OperationPick {
    qint64 productId = 0;
    qint64 operationId = 0;
    int naimen = 0;         // product kind: 0 finished goods, 1 blanks
    double price = 0;       // the lowest norm price with the day-off and shift factors
    double basePrice = 0;   // the lowest norm price as listed
    QString text;           // "mark; kind; product kind" for the operation box
};

// "Цены (4)": the operations with their lowest norm price, their edit
// dialog, their norms and the export; and the operation picker of the
// shift position dialog.
class TForm4 : public CatalogueList {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    QPushButton* Button1;   // "Добавить"
    QPushButton* Button2;   // "Изменить" / "Выбрать"
    QPushButton* Button3;   // "Удалить"
    QPushButton* Button5;   // "Excel"
    QPushButton* Button4;   // "Выход"
    QCheckBox* CheckBox1;   // "Цены": a double click opens the norms
    pf::Query* XLS_Rep;     // every operation, with or without norms, for the export

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();
    void DBGrid1DblClick();
    void FormActivate();

    // The menu command "Цены": the catalogue in browse-and-edit mode.
    void openBrowse();
    // Opens the list as the operation picker of the shift position dialog;
    // the day-off mark and the shift of the journal window set the price. The
    // list starts on the operation `at` when it is listed, else on the first.
    std::optional<OperationPick> pick(bool dayOff, int shift, qint64 at = 0);
    const std::optional<OperationPick>& picked() const { return picked_; }

protected:
    void formActivate() override { FormActivate(); }
    void addClicked() override { Button1Click(); }
    void changeClicked() override { Button2Click(); }
    void deleteClicked() override { Button3Click(); }
    void doubleClicked() override { DBGrid1DblClick(); }

private:
    std::optional<OperationPick> picked_;
    bool dayOff_ = false;
    int shift_ = 1;
};

extern TForm4* Form4;
