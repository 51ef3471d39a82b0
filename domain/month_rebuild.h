#pragma once

#include <functional>

class TDataModule6;

// "Перестроить" of the timesheet windows: one family of a month's timesheet
// rows (accounts_dep.h_tabel) deleted and made anew from its journal, one
// row per key with journal rows in the month, dN the journal's hours of day
// N (NULL on days without rows). The other family and other months stay as
// they are. All of it runs in one transaction under the month's exclusive
// lock, so a failure leaves the month as it was; the error propagates.
namespace rebuild {

using Progress = std::function<void(int day)>;   // the last day whose cells are written

// The shift rows (smena > 0) of the month, made anew from the shift journal.
void shiftRows(TDataModule6& data, int month, int year, const Progress& progress = {});
// The utility rows (smena 0) of the month, made anew from the utility-work journal.
void utilityRows(TDataModule6& data, int month, int year, const Progress& progress = {});

}   // namespace rebuild
