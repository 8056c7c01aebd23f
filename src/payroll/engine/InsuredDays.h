// The payroll month's dates, the days of the month the employee was insured
// (a whole month counts 30 days), the entrepreneur's minimum contribution
// base: a share of the minimum wage, or of the declared minimum, for those
// days, and the income that insures a commission contract in a month.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "payroll/engine/ResultRows.h"

namespace payroll {

int ProcessingYearNumber(const PayrollRun& run);
int PayrollMonth(const PayrollRun& run);
double PayrollMonthStart(const PayrollRun& run);
double PayrollMonthEnd(const PayrollRun& run);
double FirstDayOfMonth(double d);
double LastDayOfMonth(double d);
// December goes to January of the next year.
double FirstDayOfNextMonth(double d);
// The latest (earliest) of a, b and the payroll month's first (last) day;
// empty dates are ignored.
double PeriodStartInMonth(const PayrollRun& run, double a, double b);
double PeriodEndInMonth(const PayrollRun& run, double a, double b);
bool InPayrollMonth(const PayrollRun& run, double d);

// Days of the month without contribution: of the working rows whose pay
// item has JC_JARULKOD above "00", a dated row's days of this month within
// the employment (an undated one's SF_NAP), and the days of this month of
// such rows saved in other months.
int DaysWithoutContribution(const PayrollRun& run);
// 0 to 30: the days between entry and leaving in the month, less the days
// without contribution; a whole month is 30.
int InsuredDaysInMonth(const PayrollRun& run);
// The same of the days whose version has `box` "I" (a contribution box,
// "SZHA"): in a month split where the insurance changes each contribution
// counts the days liable to it.
int InsuredDaysInMonth(const PayrollRun& run, const char* box);
// The employment covers only part of the payroll month.
bool PartialMonth(const PayrollRun& run);

// For an entrepreneur (DG_BERFORM "0", DG_ALKMIN "6") the larger of the
// base and the minimum wage or the declared minimum at the factor for the
// insured days; any other employee's base unchanged.
Money EntrepreneurMinimumAtFactor(const PayrollRun& run, const Money& base, const Money& factor);
// The same over the insured days liable to `box`.
Money EntrepreneurMinimumAtFactor(const PayrollRun& run, const Money& base, const Money& factor,
                                  const char* box);

// The entrepreneur's minimum base of the payroll month, the row whose
// SF_SORSZAM is `excludedRow` left out (0: none). A month without calendar
// days raises CalculationError.
long long EntrepreneurMinimumBase(const PayrollRun& run, long long excludedRow);
// Adds the category-"1" contribution bases to `baseTotal` and the
// pension-liable amounts to `pensionTotal` (this run's rows but the excluded
// one, and the year so far), and sets `shortfall` from the minimum the caller
// passed in it.
void EntrepreneurBaseTotals(const PayrollRun& run, double& baseTotal, double& pensionTotal, double& shortfall,
                            long long excludedRow);

// The contribution boxes of the employee record.
inline constexpr const char* kContributionBoxes[] = {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",
                                                     "DG_MPJDOLG"};

// The days of a month (`elsoNap` to `utolsoNap`) the employment covers: the
// month, narrowed by an entry or leaving date that lies inside it; for a
// month wholly after the leaving (before the entry) the leaving (entry) date
// alone, no day of it. Dates that cross leave the month whole.
struct FoglalkoztatasiAblak {
    double kezdet = 0, veg = 0;
};
FoglalkoztatasiAblak FoglalkoztatasiAblakSzamit(double belepDat, double kilepDat, double elsoNap,
                                                double utolsoNap);

// The income at which a commission contract is insured in the month: 30 % of
// the minimum wage for a relation that lasts the whole month, a thirtieth of
// that for each of its calendar days otherwise.
long long BiztositasiHatar(double minimalber, const FoglalkoztatasiAblak& ablak, double elsoNap,
                           double utolsoNap);

// A commission contract ("Adatsz. Alk. min." 41) is insured in a month whose
// income part (the contribution bases of its items liable to the pension
// contribution, of every payment of the month) reaches the limit. Below it
// the month bears no employee's contribution, whatever the boxes say; at or
// above it the boxes decide, and unticked ones contradict the month.
struct MegbizasiHonap {
    long long jovedelem = 0, hatar = 0;
    bool Biztositott() const { return jovedelem >= hatar; }
    // "megbízási jogviszonyának tárgyhavi jövedelme (36 000 Ft) nem éri el a
    // biztosítási határt (44 700 Ft)"
    std::string Szoveg() const;
};
// The month of the run of a commission contract, its income part summed from
// the run's rows and the month's other saved payments'; none for any other
// employee.
std::optional<MegbizasiHonap> MegbizasiHonapja(const PayrollRun& run);
// The month `month` of the context's year of a commission contract whose
// income part is `jovedelem`.
MegbizasiHonap MegbizasiHonapOf(const RunContext& ctx, int month, double jovedelem);
// The months of the context's year (1 to 12) in which the employee, a
// commission contract by the month's version, was not insured: the income
// part of his rows of the month in `rows` (his saved rows of the year, of
// every payment date; another employee's are passed over) stayed below the
// limit. A month that paid him no such income, or nothing, is one of them,
// as the run and the 1908M judge it. None for an employee no version of
// whose record is a commission contract, nor for a month without a version.
std::array<bool, 13> UninsuredCommissionMonths(const RunContext& ctx, const std::vector<SzamfejtRow>& rows);
// What the run of a commission contract says of its month, as its rows
// stand ("" nothing): with a box ticked, a month below the limit is charged
// no contribution, unless the payment settles what the month's other
// payments withheld; a payment that takes the month to the limit bears the
// month's contributions; one at or above it with every box unticked is
// charged none, as the boxes say. A payment without a fee of its own that
// withholds nothing is told nothing.
std::string CommissionInsuranceText(const PayrollRun& run);
// Says it through the context's messages.
void TellCommissionInsurance(PayrollRun& run);

}  // namespace payroll
