#pragma once

#include "report_form.h"

// The timesheet of the month, all shifts, printed landscape.
class TForm15 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);

    pf::Query* H_Tabel;
};

extern TForm15* Form15;
