#pragma once

#include "platform/db/mem_table.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"
#include "platform/ui/grouping_grid.h"

#include <QComboBox>
#include <QPushButton>

// The utility-work (Tag 7777) or average-piece-rate (Tag 7778) timesheet of a
// month by nomenclature group: per group one line per worker, kind and
// day/night, and the group's money as its footer.
class TForm31 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm31(QWidget* parent = nullptr);

    pf::Query* H_Tabel_7777;
    pf::Query* H_Tabel_7778;
    pf::Query* cur = nullptr;   // the query of the current mode
    pf::MemTable* H_Tabel_Eh;   // its in-memory copy the grid works on
    pf::Query* q_year;          // the years with timesheet rows
    pf::DataSource* DataSource1;
    pf::GroupingGrid* DBGridEh1;
    QPushButton* Button2;   // "Excel"
    QPushButton* Button5;   // "Обновить"
    QComboBox* cb_year;     // year
    QComboBox* ComboBox1;   // month
    QPushButton* Button1;   // "Выход"

    int month() const { return ComboBox1->currentIndex() + 1; }
    int year() const { return cb_year->currentText().toInt(); }

    // The journal window's menu commands, each on today's month, shown modally.
    void openUtilityByGroup() { openMode(7777); }   // "Табель хоз. работ" > "По номенклатуре"
    void openAverageRateByGroup() { openMode(7778); }   // "Табель ср. сдельная" > "По номенклатуре"

    void ComboBox1Change();
    void Button5Click();
    void Button2Click();

    // The timesheet of utility work (true) or of the average piece rate.
    static QString groupSql(bool utility);

private:
    // Opens the window modally on today's month in a mode (7777 or 7778).
    void openMode(int tag);
};

extern TForm31* Form31;
