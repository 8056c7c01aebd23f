// The employee's standing pay items brought into the run in three passes by
// code range (earnings below "270", other payments from "270" up to "300",
// deductions from "300"), and the rule that sets a row's tax base,
// contribution base and SZHA deduction rate from its pay item.
#pragma once

#include <string>
#include <vector>

#include "payroll/engine/ResultRows.h"

namespace payroll {

// Pass 0, 1 or 2. A start code (pass 0 only) limits the pass to the items
// whose code sorts after it. A row already in the working set for an item is
// recomputed from its own percentage and amount; a new one takes the item's,
// and only when the item's "Kezdete" and "Vége", where typed, cover at least
// one day of the month.
// An item whose code is not in the catalogue is skipped, named in a message
// (its employee, running number and code).
void AddStandingItems(PayrollRun& run, int pass, const std::string& startCode = {});

// Bases and SZHA rate of a standing-item row from its pay item.
void SetRowBases(const PayrollRun& run, SzamfejtRow& row, const FieldValues& item, int pass);

// The standing items the run applies where the bookkeeper would not expect
// them, a line each naming the employee, the item and why: a row the working
// set held for an item whose "Kezdete"-"Vége" miss the month, or a
// deduction's amounts of the year up to this run (its saved rows of earlier
// months and earlier payment dates, this run's rows, and "Eddig levont" as
// typed) pass its "Teljes összeg". The run names them and the save asks. An
// item without dates and total is never named.
std::vector<std::string> StandingItemsToConfirm(const PayrollRun& run);

// What the run did with the standing items by their dates, told but not
// asked: each item left out because its "Kezdete"-"Vége" miss the month, and
// each code of which two or more items, one of them dated, were all taken
// (an order ended and its successor begun within the month).
std::vector<std::string> StandingItemsLeftOut(const PayrollRun& run);

}  // namespace payroll
