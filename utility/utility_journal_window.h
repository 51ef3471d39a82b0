#pragma once

#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

// "Хоз. работы (25)": the utility-work and average-piece-rate entries of one
// date, with their entry dialog, delete and the month's average piece rate.
class TForm25 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);

    pf::Query* fatigue;   // the entries of the date in DTPcker1
    pf::DataSource* DataSource1;
    pf::DbGrid* DBGrid1;
    QDateEdit* DTPcker1;
    QCheckBox* CBox1;       // "Выходной"
    QPushButton* Button5;   // "Добавить"
    QPushButton* Button6;   // "Изменить"
    QPushButton* Button7;   // "Удалить"
    QPushButton* Button1;   // "Расчитать ср.сд."
    QPushButton* Button8;   // "Выход"

    int cur_smena = 1;   // the shift written into new entries

    // "Ср.сд./хоз. работы" of the journal window: the entries of its date,
    // shown modally.
    void openDay(const QDate& date);
    // The journal window's date, copied in without re-reading the journal;
    // "Выходной" follows the date as on a date change.
    void setDate(const QDate& date);

    void FormActivate();
    void DTPcker1Change();
    void CBox1Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button1Click();

    static QString journalSql();
    static QVector<pf::GridColumn> journalColumns();

protected:
    void formActivate() override { FormActivate(); }

private:
    void markDayOff();
    void reread();
};

extern TForm25* Form25;
