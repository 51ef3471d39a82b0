#pragma once

#include "report_form.h"

// Summary report by worker: per worker and product, with utility work and the sums without the coefficient.
class TForm16 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent = nullptr);

    pf::Query* t_Report;
};

extern TForm16* Form16;
