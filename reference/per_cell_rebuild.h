#pragma once

#include <functional>

class TDataModule6;

// The month rebuild of the timesheet windows done the way their users'
// description gives it: delete the family's rows of the month, then day by
// day read the journal's sums and write each cell with its own count and
// update or insert, through Control and H_Tabel_ins, without a transaction.
// The tests and the benchmark hold the set-based rebuild (rebuild::) to it;
// it is not part of the client.
namespace per_cell {

using Progress = std::function<void(int day)>;   // the day just written

void shiftRows(TDataModule6& data, int month, int year, const Progress& progress = {});
void utilityRows(TDataModule6& data, int month, int year, const Progress& progress = {});

}   // namespace per_cell
