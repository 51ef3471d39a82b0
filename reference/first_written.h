#pragma once

#include <QString>

// The statements of the windows as they were first written, before they were
// reworded for speed on a large plant. The tests run each beside the client's
// statement on a small plant and expect the same rows; not part of the client.
namespace first_written {

// The journal window's shift queries (Smena1..Smena4).
QString shiftSql(int shift);
// The month timesheet by shifts of one shift (H_Tabel_1..H_Tabel_3).
QString monthTimesheetSql(int shift);
// The piecework timesheet per worker (Form27.H_Tabel0) and the general one (Form27.H_Tabel_all).
QString pieceworkSql();
QString generalSql();
// The timesheet by nomenclature group, utility work or average piece rate (Form31).
QString groupSql(bool utility);
// The payroll timesheet (Form30.H_Tabel).
QString payrollSql();

}   // namespace first_written
