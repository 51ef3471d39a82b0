#pragma once

#include "platform/db/query.h"
#include "platform/ui/form.h"
#include "platform/ui/lookup_combo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// "Хоз. работы/среднесдельная (24)": one utility-work or average-piece-rate
// entry of the utility-work journal's date, new (Tag 0) or changed (Tag 1).
// The journal window hands over its list, date, day-off mark and shift.
class TForm24 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;               // "Закрыто мастером"
    QLineEdit* Edit1;                   // "ФИО"
    QPushButton* Button3;               // "..." worker picker
    QLineEdit* Edit2;                   // "Номенклатура"
    QPushButton* Button4;               // "..." group picker
    pf::LookupComboBox* cb_type_work;   // the work kind
    QLineEdit* Edit6;                   // hours, digits only
    QLineEdit* DBEdit1;                 // the kind's norm price
    QLineEdit* DBEdit2;                 // price × hours
    QCheckBox* CBox1;                   // "Ночные"
    QPushButton* Button1;               // "Записать"
    QPushButton* Button6;               // "Выход"
    pf::Query* type_work;               // the kinds of this journal with their norm prices

    qint64 sel_id_p = 0;     // the chosen worker; 0 when none
    qint64 sel_id_nom = 0;   // the chosen nomenclature group; 0 when none

    // "Добавить" of the utility-work journal: a new entry of `date`, priced
    // for a day off when `dayOff`, written for `shift`; the journal list is
    // re-read after a save.
    void openNew(pf::Query& journal, const QDate& date, bool dayOff, int shift);
    // "Изменить": the journal list's current entry, which keeps its date.
    void openChange(pf::Query& journal, const QDate& date, bool dayOff);

    // Puts the kind list on that kind, as choosing it does.
    void chooseKind(qint64 kind);
    // Fills the boxes from a row of the utility-work journal.
    void showEntry(pf::Query& row);

    void Button1Click();
    void Button3Click();
    void Button4Click();

private:
    void showPrice();
    pf::Query* journal_ = nullptr;   // the utility-work journal's list of the date
    QDate date_;                     // the journal's date
    bool dayOff_ = false;            // the journal's "Выходной"
    int shift_ = 1;                  // written into a new entry
};

extern TForm24* Form24;
