#pragma once

#include "report_form.h"

// Summary report by product: quantities and boxes per product, operation and colour.
class TForm17 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);

    pf::Query* t_Report;
};

extern TForm17* Form17;
