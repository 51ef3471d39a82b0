#pragma once

#include "platform/db/mem_table.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"
#include "platform/ui/grouping_grid.h"

#include <QColor>
#include <QComboBox>
#include <QPushButton>

// "Общий табель ЗП (30)": each worker's money of a month per nomenclature
// group from both journals, grouped by group with a total per group, and the
// same without the district coefficient (divided by 1.2).
class TForm30 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);

    pf::Query* H_Tabel;          // money per worker and group
    pf::MemTable* H_Tabel_Mem;   // its in-memory copy the grid works on
    pf::Query* q_year;           // the years with timesheet rows
    pf::DataSource* DataSource1;
    pf::GroupingGrid* DBGridEh1;
    QComboBox* ComboBox1;   // month
    QComboBox* cb_year;     // year
    QPushButton* Button2;   // "Excel"
    QPushButton* Button3;   // "График"
    QPushButton* Button1;   // "Выход"

    int month() const { return ComboBox1->currentIndex() + 1; }
    int year() const { return cb_year->currentText().toInt(); }

    // The menu command "Общий табель ЗП": today's month, shown modally.
    void openPayroll();
    void ComboBox1Change();
    void Button2Click();
    // The month's money per nomenclature group as bars, "Сумма" and "Сумма
    // без РК" beside each other: the groups' footers of the grid.
    void Button3Click();

    static inline const QColor kSumColour{31, 119, 180};
    static inline const QColor kNetColour{255, 127, 14};

    static QString payrollSql();
};

extern TForm30* Form30;
