// The other months a payroll save touches: an absence row dated into a
// month already saved for the employee pays or excuses days of that month,
// which was computed without the row as it now stands.
#pragma once

#include <vector>

#include "payroll/engine/ResultRows.h"

namespace payroll {

// The months other than the run's own, with saved rows of the employee,
// whose days an absence row covers (by its "Tól" and "Ig") that the run adds,
// changes or drops against `startedFrom`, the rows the run started from.
std::vector<int> ErintettMentettHonapok(const PayrollRun& run, const std::vector<SzamfejtRow>& startedFrom);

}  // namespace payroll
