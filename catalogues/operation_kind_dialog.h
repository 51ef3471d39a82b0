#pragma once

#include "catalogue_dialog.h"

#include "platform/db/query.h"

#include <QLineEdit>

// Adds an operation kind (mode 1) or renames the current kind of the list
// (mode 2); its caption is set by the list.
class TForm9 : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);

    QLineEdit* Edit1;       // "Операция"
    QPushButton* Button1;   // "Записать"
    QPushButton* Button2;   // "Отмена"
    pf::Command* cmd_vid;   // writes and deletes kinds

    // "Добавить" of the kinds list: a new kind (mode 1).
    void openNew();
    // "Изменить": renames the list's current kind (mode 2).
    void openChange(const QString& vid);

    void Button1Click();
    void FormActivate();

protected:
    void formActivate() override { FormActivate(); }
    void saveClicked() override { Button1Click(); }
};

extern TForm9* Form9;
