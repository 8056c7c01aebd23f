// The cell of the monthly declaration's per-employee sheets (1908M) that a
// pay item feeds: "S" + the row + the column of its placement. A placement
// names a cell of a sheet table, and never one that the sheet pass always
// computes afresh without reading what the payroll rows put there: an
// amount placed on such a cell would never reach the declaration. The
// pay-item form and the refresh of placements from the year's table ask the
// same question; the totals run names a placement stored on such a cell.
#pragma once

#include <string>
#include <vector>

// The cell of a placement: "S" + the trimmed row + the trimmed column, in
// upper case; the bare "S" when the item has no placement.
std::string FeltoltoCella(const std::string& sor, const std::string& oszlop);

// The cells the sheet pass (MABLapszamitas and its sheet steps) overwrites
// on every page it completes, whatever the payroll rows put there and
// before anything reads it.
const std::vector<std::string>& SzamitottCellak();
bool SzamitottCella(const std::string& mezo);

// The bare "S" (no placement), or a cell of a 1908M sheet table that the
// sheet pass does not compute.
bool FeltoltokodRendelheto(const std::string& mezo);

// Why pay item `jogcim` may not be placed on `mezo`; empty when it may.
std::string FeltoltokodHiba(const std::string& jogcim, const std::string& mezo);
