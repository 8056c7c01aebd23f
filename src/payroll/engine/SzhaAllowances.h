// The employer's social contribution tax allowance for the employee's
// allowance code: its base (row 327) and amount (row 328), each carrying the
// allowance percentage and code. One rate before the change date, another
// after it; each code has its cap on the base. A month paid on several dates
// is settled as one: its allowance is that of one payment of the month's sum
// (never above the month's social contribution tax and its base), and a
// payment's rows carry it less what the month's other saved payments took,
// so they may be negative.
#pragma once

#include "payroll/engine/ResultRows.h"

namespace payroll {

// A code the table lacks earns nothing: no rows 327 and 328 (any the
// working set holds are removed).
void CalcSzhaAllowances(PayrollRun& run);

// Whether the allowance table has the code ("" and codes the law no longer
// has, such as "03", are not).
bool KnownAllowanceCode(const std::string& code);
// Names the employee whose allowance code the table lacks, so a month
// without the allowance is not taken for a fault.
void TellUnknownAllowanceCode(const RunContext& ctx);

// Sum of SF_JARALAP of the month's rows liable to the tax (JC_SZHAKOT "I"),
// this payment's and its other saved payments'; in a month split where the
// insurance changes, of the days whose version is liable to the tax and has
// an allowance code alone.
Money SzhaLiableBase(const PayrollRun& run);
// Sum of SF_JARALAP of the sick-pay rows (JC_SZABTIP "2") of those days.
Money SickPayBase(const PayrollRun& run);
// The base of one allowance period within the payroll month; in a part
// month limited by the month's wages (rows 270 of every payment).
Money AllowanceBaseForPeriod(const PayrollRun& run, double from, double to, Money base, const Money& cap);
// This payment's social contribution tax as row 330 would hold it, written
// nowhere; 0 when the employer pays none on the employee.
long long SzhaAmountDue(const PayrollRun& run);

}  // namespace payroll
