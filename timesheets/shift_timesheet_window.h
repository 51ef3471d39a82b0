#pragma once

#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

// "Табель по времени": the month's timesheet per shift, one tab each, with
// the rebuild of the shift rows from the journal, the printed month and its
// spreadsheet export (all shifts summed per worker).
class TForm19 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm19(QWidget* parent = nullptr);

    QTabWidget* PageControl1;   // "Смена №1" … "Смена №3"
    pf::DbGrid* DBGrid1;
    pf::DbGrid* DBGrid2;
    pf::DbGrid* DBGrid3;
    QComboBox* ComboBox1;   // month
    QComboBox* ComboBox2;   // year
    QPushButton* Button5;   // "Обновить"
    QPushButton* Button6;   // "Печать"
    QPushButton* Button4;   // "Выход"
    QPushButton* Button1;   // "Перестроить"
    QProgressBar* PB;       // the rebuild's days
    QPushButton* Button2;   // "Excel"

    // The menu command "Табель по сменам": the month of the journal window's
    // date, shown modally; the grids are closed again afterwards.
    void openMonth(const QDate& date);

    int month() const { return ComboBox1->currentIndex() + 1; }
    int year() const { return ComboBox2->currentText().toInt(); }

    void ComboBox1Change();
    void Button5Click();
    void Button1Click();
    void Button6Click();
    void Button2Click();
    void FormActivate();

    // The years the selector offers, first to last.
    static QStringList years(int first, int last);

protected:
    void formActivate() override { FormActivate(); }

private:
    void DBGrid1DrawColumnCell(const pf::GridColumn& column, const pf::GridRow& row, pf::CellStyle& style) const;
    QVector<pf::DbGrid*> grids() const { return {DBGrid1, DBGrid2, DBGrid3}; }
    QVector<pf::Query*> queries() const;
    void openGrids();
    void closeGrids();
    int days_ = 31;   // of the month shown; later day columns are read-only
};

extern TForm19* Form19;
