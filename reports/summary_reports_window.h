#pragma once

#include "platform/db/query.h"
#include "platform/ui/form.h"
#include "platform/ui/radio_group.h"

#include <QColor>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>

// The summary reports window "Отчеты (8)": a period and a product kind,
// four printed reports, the spreadsheet export of products and the chart of
// the plant's money per month.
class TForm18 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm18(QWidget* parent = nullptr);

    pf::RadioGroup* RadioGroup1;   // "Вид продукции"
    QGroupBox* GroupBox1;          // "Период отбора"
    QDateEdit* DTPicker1;          // period start (included)
    QDateEdit* DTPicker2;          // first day after the period
    QPushButton* Button2;          // "Отчет по продукции"
    QPushButton* Button4;          // "Отчет по рабочим"
    QPushButton* Button1;          // "Детальный отчет по рабочим"
    QPushButton* Button3;          // "Детальный отчет по продукции"
    QPushButton* Button6;          // "Excel (0 из 0)"
    QPushButton* Button7;          // "График"
    QPushButton* Button5;          // "Выход"
    pf::Query* XLS_Rep;            // quantities per product, operation and colour, for the export
    pf::Query* Chart_Rep;          // the shift journal's money per month and product kind, for the chart
    pf::Query* Chart_Fat;          // the utility-work journal's money per month, for the chart

    // The menu command "Сводные отчеты": the month before `today` as the
    // period, shown modally.
    void openReports(const QDate& today);
    // The previous month as the period.
    void proposePeriod(const QDate& today);
    // The product-kind choice as the filter of a query.
    void applyKindFilter(pf::DataSet& query);

    void Button2Click();
    void Button4Click();
    void Button1Click();
    void Button3Click();
    void Button6Click();
    void Button7Click();

    // The chart's colours of piecework, the utility-work journal and the helpers' pay.
    static inline const QColor kPieceworkColour{31, 119, 180};
    static inline const QColor kUtilityColour{44, 160, 44};
    static inline const QColor kHelpersColour{255, 127, 14};

    // The twelve months the chart shows: those ending with the month of the
    // period's last day (the day before DTPicker2), as their first days.
    QVector<QDate> chartMonths() const;

private:
    // Sets the period parameters (data1, data3, ... the start; data2, data4, ... the end),
    // filters, opens, titles, prepares and previews one report.
    void printReport(class ReportForm& report, int pairs, const QString& title);
};

extern TForm18* Form18;
