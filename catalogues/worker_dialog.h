#pragma once

#include "catalogue_dialog.h"

#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/lookup_combo.h"

#include <QLineEdit>

// "Работники": adds a worker (mode 1) or changes the name and position of
// one (mode 2).
class TForm2 : public CatalogueDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QLineEdit* Edit1;                     // "ФИО"
    pf::LookupComboBox* LCB_department;   // "Подразделение"
    pf::LookupComboBox* LCB_staffpos;     // "Должность": its text is the stored position
    pf::LookupComboBox* LCB_roles;        // "Роль"
    pf::Table* department;
    pf::Table* staffpos;
    pf::Table* roles;
    pf::Command* cmd_person;   // the dialog's statements and the list's delete
    QPushButton* Button1;      // "Записать"
    QPushButton* Button2;      // "Отмена"

    qint64 EditedId = 0;      // the worker changed in mode 2
    QString EditedPosition;   // that worker's stored position

    // "Добавить" of the workers list: a new worker (mode 1).
    void openNew();
    // "Изменить": the worker `id` with his name and stored position (mode 2).
    void openChange(qint64 id, const QString& fio, const QString& position);

    // Mode 2: the "Должность" picker shows the worker's stored position when
    // it is one of the list's.
    void showPosition(const QString& position);

    void Button1Click();
    void FormActivate();
    void FormMouseWheelDown();
    void FormMouseWheelUp();

    // Closes and reopens the look-up tables so the pickers show current data.
    void reopenLookups();

protected:
    void formActivate() override { FormActivate(); }
    void saveClicked() override { Button1Click(); }
    void wheelEvent(QWheelEvent* event) override;

private:
    void stepFocusedPicker(int key);
};

extern TForm2* Form2;
