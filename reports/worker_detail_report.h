#pragma once

#include "report_form.h"

// Detailed report by worker: every product and operation, and the pay by kind of work.
class TForm20 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);

    pf::Query* w_Report;
};

extern TForm20* Form20;
