#pragma once

#include "report_form.h"

// The timesheet of the month, all shifts, printed landscape.
class TForm15 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);

    pf::Query* H_Tabel;

    // "Печать" of the timesheet by shifts: the month's hours of all shifts
    // per worker, headed `title`, in the print preview.
    void openMonth(int month, int year, const QString& title);
};

extern TForm15* Form15;
