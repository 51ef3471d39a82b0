#pragma once

#include "domain/prices.h"

#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// "Подсобный рабочий (134)" / "Оператор покраски (134)": pays a brigade
// helper or a painting operator his share of the work chosen as basis: its
// money per hour times the factor, for his own hours.
class TForm33 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;   // "Закрыто мастером"
    QLineEdit* Edit1;       // "ФИО"
    QPushButton* Button3;   // "..." chooses the helper
    QLineEdit* DBEdit1;     // "Сумма (р.)": basis money
    QLineEdit* DBEdit2;     // "Время (ч.)": basis hours
    QLineEdit* Edit2;       // "Отработано (ч.)"
    QLabel* Label5;         // the hourly price, after "Цена часса (р.):"
    QLabel* Label7;         // the pay, after "ИТОГО:"
    pf::DbGrid* DBGrid1;
    pf::DataSource* DataSource1;
    QPushButton* Button4;   // "Добавить": a group of positions
    QPushButton* Button5;   // "Добавить (ср. сд.)": a utility-work entry
    QPushButton* Button7;   // "Удалить"
    QPushButton* Button1;   // "Сохранить"
    QPushButton* Button2;   // "Выход"

    pf::Query* painting_temp;       // the helper's basis rows
    pf::Query* painting_temp_sum;   // their money and hours

    prices::Distribution distribution = prices::Distribution::Brigade;   // whom it pays, set by the opening
    double pay_factor = prices::kHelperShare;                            // that one's share
    qint64 sel_id_p = 0;                                                 // the chosen helper; 0 when none

    // "Бригада" and "Покраска" of the journal window, shown modally for its
    // shift and date: the positions offered as basis and the journal row
    // written are of that shift and date.
    void openBrigade(int shift, const QDate& date);
    void openPainting(int shift, const QDate& date);

    void FormActivate();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button7Click();
    void Button1Click();
    void FormClose();

    // Re-reads the basis and shows the hourly price and the pay.
    void recomputeTotals();
    // Adds one basis row for the helper; a failure is reported and the rest goes on.
    void addBasis(qint64 worker, qint64 kind, double rate, double hours, int colour);

protected:
    void formActivate() override { FormActivate(); }
    void hideEvent(QHideEvent* event) override;

    // The hourly price of the basis with the pay factor, and the pay for `worked` hours.
    double hourPrice() const;
    double payFor(qint64 worked) const;

private:
    void showTotals();
    void showPay();
    void prepare(const QString& caption, prices::Distribution paid);
    int shift_ = 1;   // the journal window's shift, 4 = overtime
    QDate date_;      // the journal window's date
};

extern TForm33* Form33;
