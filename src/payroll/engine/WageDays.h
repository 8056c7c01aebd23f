// The whole days a month pays: the base-wage rows that open it (split where
// the wage changes within the month) and the absences, the items that pay or
// excuse days the base wage also pays. A month's rows pay a working day once:
// an absence takes its working days off the base-wage row the run computed,
// and the save asks before it keeps a day paid twice.
#pragma once

#include <string>
#include <vector>

#include "payroll/engine/ResultRows.h"

namespace payroll {

struct MonthVersions;

// The item pays or excuses whole days the base wage pays: a leave
// (JC_SZABTIP "1" leave, "2" sick leave; its days are working days) or a time
// without contribution (JC_JARULKOD above "00"; its days are calendar days,
// which its dates name). A child-care benefit drawn beside work
// (DG_GYEDGYESMELLETTI, as the monthly declaration reads it) excuses none.
bool IsAbsence(const RunContext& ctx, const std::string& code);
// The same of a row, each of its days in the run's month by the version
// valid on it (PartsOfDatedRow; a row without dates by the month's): whether
// any day of it is an absence. A child-care benefit dated across a change of
// DG_GYEDGYESMELLETTI is one on the days that draw it without work alone.
bool IsAbsence(const RunContext& ctx, const SzamfejtRow& row);
// The same of a row whose days reach into `month` of `year`, `mv` being that
// month's VersionsOfMonth: each of its days there by the version valid on
// it, as that month's run reads them, so a saved month is judged as it was
// computed.
bool IsAbsenceOfMonth(const RunContext& ctx, const SzamfejtRow& row, const MonthVersions& mv, int year,
                      int month);
// The version of the record says the employee draws the child-care benefit of
// the pay item beside work: GYED ("205") with DG_GYEDGYESMELLETTI "1" or "3",
// GYES ("210") with "2" or "3". Its days suspend no insurance.
bool BenefitBesideWork(const FieldValues& version, const std::string& code);
// GYED ("205") or GYES ("210"): a benefit some versions draw beside work.
bool ChildCareBenefit(const std::string& code);
// CSED ("230"), GYED and GYES: the benefits of a parent at home with a
// child, whatever their amount (the health insurance fund may pay them).
const std::vector<std::string>& ParentalBenefits();

// The months of the processing year an absence row's dates reach into, in
// order; empty for a row without both dates.
std::vector<int> MonthsOfDates(const RunContext& ctx, const SzamfejtRow& row);

// A leave (JC_SZABTIP "1") without dates in the month of leaving
// (DG_KILEPDAT) or later: the leave paid out at leaving, which takes no
// working day and is priced at the record valid on the leaving date.
bool LeavePaidOut(const RunContext& ctx, const SzamfejtRow& row);

// The employee's absences saved in other months, under any payment date,
// whose dates reach into the run's month: the base wage of the month does
// not pay their days again, and its insured days leave them out.
std::vector<SzamfejtRow> AbsencesFromOtherMonths(const RunContext& ctx);

// The calendar days of the run's month an absence row's dates cover within
// the employment, those on which it is an absence by the version valid on
// the day (a child-care benefit drawn beside work is none); 0 for a row
// without both dates.
int CalendarDaysOfRowInMonth(const RunContext& ctx, const SzamfejtRow& row);

// What an absence's days are priced at, part by part: each day at the
// version of the record valid on it and the paid days of its own month, in
// whichever month the row is typed. A dated absence's days are placed by its
// dates within the employment, month by month from the first (a leave its
// working days, one counting calendar days each of its dates); days its
// dates cannot place go with the run's month's part, or the last. The leave
// paid out at leaving is one part: the version valid on the leaving date and
// the leaving month's days. Empty for any other row without both dates.
struct PricedDays {
    const FieldValues* version = nullptr;
    int days = 0;
    int year = 0, month = 0;  // the month whose paid days divide a monthly wage
};
std::vector<PricedDays> DaysByWage(const PayrollRun& run, const SzamfejtRow& row);
// The same of a row typed in `month` of `year`, whose part the days its dates
// cannot place go with: a saved row read by a later month's run.
std::vector<PricedDays> DaysByWage(const PayrollRun& run, const SzamfejtRow& row, int year, int month);

// The base-wage rows of a new month by the employment kind and wage form:
// the working days and the paid holidays employed, for each stretch of days
// one wage pays (dated by "Tól" and "Ig" when there are several, the rounding
// of one monthly wage settled as FollowAbsences says); the working days of
// absences already in the working set are left off. A month whose wage
// changes is said.
void AddBaseWageRows(PayrollRun& run);

// After a hand change of the rows `before` into run.rows: when the working
// days rows were those the run computes and the change left them alone, they
// follow the absences again (days, hours, amount and bases by their formula).
// In a month split by versions the rows one monthly wage prices (its
// base-wage rows and the absences priced from it) sum to what it pays for
// all their days, rounded once: the last base-wage row with days takes the
// rounding, or, when none has days, the last of those absences. Returns the
// lowest code changed (the recalculation starts from it), else "". Rows set
// by hand stay as they are.
std::string FollowAbsences(PayrollRun& run, const std::vector<SzamfejtRow>& before);

// What the row dialog says of changing the rows `before` into `after`: how the
// base-wage rows follow the absence, and the days the month would still pay
// twice; "" when neither.
std::string AbsenceNote(const PayrollRun& run, const std::vector<SzamfejtRow>& before,
                        const std::vector<SzamfejtRow>& after);

// What the save asks about, one sentence each: working days the run's rows,
// with the month's rows saved under other payment dates, pay twice, and a
// change of the wage within the month the run could not follow. Empty for a
// month that pays each day once.
std::vector<std::string> DaysToConfirm(const PayrollRun& run);

// Whether a base-wage row the month saved (any payment date) runs across a
// day from which the insurance changes (VersionsOfMonth): a month saved
// before the run split there, or before that version was filed, to be
// computed anew; nothing is rewritten by itself.
bool SavedAcrossAnInsuranceChange(const RunContext& ctx);

}  // namespace payroll
