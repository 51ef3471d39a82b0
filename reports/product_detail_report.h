#pragma once

#include "report_form.h"

// Detailed report by product: every mark, operation and colour with defects, boxes and money.
class TForm21 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);

    pf::Query* i_Report;
};

extern TForm21* Form21;
