#pragma once

#include "catalogue_dialog.h"

#include <QCheckBox>
#include <QLineEdit>

// "Ведение групп (29)": adds a nomenclature group (mode 1) or changes the
// current group of the list (mode 2).
class TForm29 : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);

    QLineEdit* Edit1;       // "Наименование"
    QCheckBox* CheckBox1;   // "Не используется": kept between showings
    QPushButton* Button1;   // "Записать"
    QPushButton* Button6;   // "Выход"

    // "Добавить" of the groups list: a new group (mode 1); "Не используется"
    // keeps its last state.
    void openNew();
    // "Изменить": the list's current group, its name and whether it is out of use (mode 2).
    void openChange(const QString& caption, bool excluded);

    void Button1Click();

protected:
    void saveClicked() override { Button1Click(); }
};

extern TForm29* Form29;
