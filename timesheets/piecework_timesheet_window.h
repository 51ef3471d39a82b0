#pragma once

#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// One window for the monthly timesheets per worker: hours of each day, the
// month's hours, earnings and hourly rate. Its mode (Tag) picks the query:
// 9 piecework, 17 general, 14 utility work, 15 average piece rate. The
// bottom panel shows the plant's money of the month.
class TForm27 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent = nullptr);

    pf::Query* H_Tabel0;        // mode 9: shift rows only
    pf::Query* H_Tabel_all;     // mode 17: all rows plus utility work
    pf::Query* H_Tabel7777;     // mode 14: utility work (7777, 7782) per worker, kind and day/night
    pf::Query* H_Tabel7778;     // mode 15: average piece rate (7778) per worker and day/night
    pf::Query* q_year;          // the years with timesheet rows
    pf::Query* all_price;       // "Итого:"
    pf::Query* price;           // "Сделка:"
    pf::Query* price7;          // "Хоз. работы:"
    pf::Query* price8;          // "Ср. сдел.:"
    pf::Query* cur = nullptr;   // the query of the current mode

    pf::DataSource* DataSource1;
    pf::DbGrid* DBGrid;
    QComboBox* ComboBox1;   // month
    QComboBox* cb_year;     // year
    QLabel* DBText1;        // price8
    QLabel* DBText2;        // price7
    QLabel* DBText3;        // price
    QLabel* DBText4;        // all_price
    QPushButton* Button2;   // "Excel"
    QPushButton* Button5;   // "Обновить"
    QPushButton* Button3;   // "Перестроить"
    QProgressBar* PB;
    QPushButton* Button1;   // "Выход"

    // The journal window's menu commands, each on today's month, shown modally.
    void openPiecework();             // "Табель сделка": mode 9
    void openGeneral();               // "Общий табель": mode 17
    void openUtilityByWorker();       // "Табель хоз. работ" > "По людям": mode 14
    void openAverageRateByWorker();   // "Табель ср. сдельная" > "По людям": mode 15

    int month() const { return ComboBox1->currentIndex() + 1; }
    int year() const { return cb_year->currentText().toInt(); }

    void ComboBox1Change();
    void Button5Click();
    void Button3Click();
    void Button2Click();
    void FormActivate();
    void FormClose();

    // The utility-work (true) or average-piece-rate timesheet per worker.
    static QString byWorkerSql(bool utility);
    // The piecework timesheet per worker (H_Tabel0), and the general one of
    // piecework and utility work together (H_Tabel_all).
    static QString pieceworkSql();
    static QString generalSql();

protected:
    void formActivate() override { FormActivate(); }
    void hideEvent(QHideEvent* event) override;

private:
    // How a menu command opens the window.
    struct Mode {
        int tag;
        QString caption;
        pf::Query* query;
        int nameWidth;
        bool nightColumn;   // the day/night column
        bool rateColumn;    // "Час (р.)"
    };
    // Opens the window modally on today's month in a mode, and puts the grid
    // back afterwards.
    void openMode(const Mode& mode);
    void openTotals();
    Mode mode_{};   // the current one: its name width before hidden days widen it, its columns
};

extern TForm27* Form27;
