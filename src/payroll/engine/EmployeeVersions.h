// The versions of an employee record that a month's days fall in: the
// current record is valid from its DG_ERVENYKEZD, each earlier one filed into
// the history (DolgRegi) from its DG_ERVENYKEZD to its DG_ERVENYVEG. A month's
// base wage follows the version valid on each of its days.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "payroll/engine/ResultRows.h"

namespace payroll {

// First and last day of the month the employment covers (entry and leaving
// when they fall in the month; dates that cross give the whole month); first
// > last for a month wholly before the entry or after the leaving.
std::pair<int, int> EmployedDaysOfMonth(const RunContext& ctx);
// The same for a month of any year.
std::pair<int, int> EmployedDaysOfMonth(const RunContext& ctx, int year, int month);
// The same for an employee record of its own.
std::pair<int, int> EmployedDaysOfMonth(const FieldValues& employee, int year, int month);

// Keeps the employee's versions in the context: the history rows (in filing
// order) and the current record, ctx.employee. The run's record becomes the
// version valid on the month's last day employed (a month without one: its
// last day), so a month wholly before the current record's start is computed
// with the version valid in it; the dates of entry and leaving stay the
// current record's. A day the history does not cover keeps the current record.
void SetEmployeeVersions(RunContext& ctx, const std::vector<FieldValues>& history);

// Whether the current record is valid on `date` (a day number) and every day
// after it: it has no start, or started by then; no earlier version counts.
bool CurrentValidFrom(const FieldValues& current, double date);
// The same of the current record's start (its DG_ERVENYKEZD, 0 for none), read
// without a copy of the record.
bool CurrentValidFrom(double start, double date);

// The record month `month` of `year` is run with (SetEmployeeVersions), of
// the employee whose current record is `current` and earlier versions
// `history`: a paper about a past month reads the employee through it.
FieldValues RecordOfMonth(const FieldValues& current, const std::vector<FieldValues>& history, int year,
                          int month);
// One field of that record, read without a copy of the version.
db::Variant FieldOfMonth(const FieldValues& current, const std::vector<FieldValues>& history, int year,
                         int month, const std::string& field);
// The version RecordOfMonth takes its fields from: `current` itself or one
// of `history` (whose dates of entry and leaving it does not take).
const FieldValues& VersionOfMonth(const FieldValues& current, const std::vector<FieldValues>& history,
                                  int year, int month);
// The record valid on `date` (a day number) of that employee: a paper about a
// part of a month (an insured period) reads the employee through it. A day no
// version covers reads the current record; the dates of entry and leaving
// are always the current record's.
FieldValues RecordOnDate(const FieldValues& current, const std::vector<FieldValues>& history, double date);

// The fields that decide whether a day is insured and what it is liable to
// (pensioner, the contribution boxes, SZHA, the insurance relation, child-care
// benefit beside work): each day of a month is charged and declared under the
// version valid on that day.
const std::vector<std::string>& InsuranceFields();
// The fields that choose the base-wage rows' codes and days (the wage form
// and the work schedule): a change of them within a month leaves the month
// to the version valid at its end, and the run names it.
const std::vector<std::string>& KindOfWageFields();
// Whether two versions mean the same by `field`: a box is ticked ("I") or
// not, whether a version left it blank or holds "N" (an older history row
// filed without the box), so only a real change splits a month; a code is
// compared as typed.
bool SameMeaning(const FieldValues& a, const FieldValues& b, const std::string& field);
// Whether two versions agree on every one of InsuranceFields().
bool SameInsurance(const FieldValues& a, const FieldValues& b);

// Days of the month employed that one wage pays.
struct WagePeriod {
    int firstDay = 1;
    int lastDay = 31;
    const FieldValues* version = nullptr;  // the record valid on them
};

struct MonthVersions {
    // In day order, a new one where the wage, the daily hours, the
    // employment kind ("Alk. min.") or InsuranceFields() differ from the day
    // before; one period for a month with one such version, and for a month
    // whose change the run cannot split (below), which the run's record pays.
    std::vector<WagePeriod> periods;
    // The current record's start, when days employed before it in the month
    // have no version in the history: the earlier wage is not known.
    double uncoveredBefore = 0;
    // The day from which the wage form or the work schedule differ from the
    // day before: the base-wage rows cannot be split.
    double unsplittableFrom = 0;
    // Changes inside the month that no period follows, day and caption: an
    // insurance field in a month that could not be split, the EKHO box and
    // the SZHA allowance code (whose rows keep their own dates).
    std::vector<std::pair<double, std::string>> unfollowed;
    bool Split() const { return periods.size() > 1; }
};

MonthVersions VersionsOfMonth(const RunContext& ctx);
// The same for a month of any year: its whole period is paid by the version
// valid on its last day employed, as that month's own run is.
MonthVersions VersionsOfMonth(const RunContext& ctx, int year, int month);

// The record a row's formula reads: for the leave paid out at leaving the
// version valid on the leaving date; in a split month the version of the
// row's first day in the month (its "Tól"), else the run's record.
const FieldValues& EmployeeForRow(const RunContext& ctx, const SzamfejtRow& row);
// The same with the run month's VersionsOfMonth at hand, for a step that
// asks it of every row.
const FieldValues& EmployeeForRow(const RunContext& ctx, const SzamfejtRow& row, const MonthVersions& mv);
// Whether the version of a day of the run's month employed, or the run's
// record, has `box` "I": a step that charges by the rows' versions runs when
// any day was liable.
bool LiableInMonth(const RunContext& ctx, const MonthVersions& mv, const char* box);
// A stretch of a dated row's days in one month under one version.
struct RowPart {
    int firstDay = 1, lastDay = 0;  // days of the month
    size_t period = 0;              // the month's period (MonthVersions) they lie in
    const FieldValues* version = nullptr;
};
// The days of a row with both dates in `month` of `year` within the
// employment, `mv` being that month's VersionsOfMonth, cut where its periods
// change: each day of the row is judged by the version valid on it (whether
// a child-care benefit suspends it, or is drawn beside work), however the
// user dated the row. Empty for a row without both dates or without a day
// employed in the month.
std::vector<RowPart> PartsOfDatedRow(const MonthVersions& mv, int year, int month, const SzamfejtRow& row);
// The version a saved row of `month` of `year` was charged with, `mv` being
// that month's VersionsOfMonth: as EmployeeForRow takes it in that month's
// run, a row without dates the version of the month's last day employed.
const FieldValues& VersionOfSavedRow(const MonthVersions& mv, int year, int month, const SzamfejtRow& row);

// What the run says when it opens a month whose wage or insurance changes:
// how the base-wage rows were split, or why they were not, and any change the
// split cannot follow; "" for a month with one version.
std::string WageChangeMessage(const RunContext& ctx, const MonthVersions& versions);

}  // namespace payroll
