// The amount of one pay-item row by its pay item's formula kind: a typed
// amount, days or hours at the employee's daily or hourly wage, a
// percentage of the base wage, of a total of other rows or of a yearly
// parameter; and the base-wage rows that open a month, with the working and
// paid-holiday days of the month from the calendar.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/ResultRows.h"

namespace payroll {

// Calendar days of the run's month with "1" (working day) or "2" (paid
// holiday) in the employee's schedule column. No paid holidays are counted
// for a monthly-paid employee of a company with CG_TAVDIJ "I".
int WorkingDaysInMonth(const PayrollRun& run);
int PaidHolidayDaysInMonth(const PayrollRun& run);
// The days a monthly wage is divided by in a month of any year: its working
// days, and its paid holidays where the wage pays them (as above). A month of
// another year counts the working days of its dates.
int PaidDaysOfMonth(const PayrollRun& run, int year, int month);
// The same days from the entry to the leaving when either falls in the month
// (the days the base-wage rows pay; the daily rate stays the whole month's).
int WorkingDaysEmployed(const PayrollRun& run);
int PaidHolidayDaysEmployed(const PayrollRun& run);
// The same days from one day of the month to another.
int WorkingDaysBetween(const PayrollRun& run, int firstDay, int lastDay);
int PaidHolidayDaysBetween(const PayrollRun& run, int firstDay, int lastDay);
// Working days of the employee's schedule from one date to another, over
// months and years. The calendar holds the processing year; a day of another
// year counts Monday to Friday but on that year's Hungarian public holidays
// (rest days moved by decree are not known).
int WorkingDaysOfDates(const PayrollRun& run, double from, double to);

// The base totals the percentage kinds apply to. Only the one the pay
// item's kind needs is summed; the others stay 0.
struct ItemBases {
    Money baseWage;            // kind 5
    Money garnishment;         // kind 6
    long long netPayable = 0;  // kind 7, before this item
    Money taxable;             // kind 9
    Money base1;               // kind 11
    Money base2;               // kind 12
};

// The base of the item's formula kind over the working set. For kind 7 the
// row's code and standing-item number say which rows come before it.
ItemBases SumItemsAndBases(const PayrollRun& run, const FieldValues& item, const std::string& code,
                           std::optional<long long> standingItemNumber);

// Whether the item's formula kind pays at the absence fee (kinds 2 and 10),
// whose hourly supplement the months before are summed into; an item whose
// kind is no number is not.
bool PricedAtAbsenceFee(const FieldValues& item);

// Whether the item's formula kind prices days or hours at the employee's
// wage (kinds 1, 2, 3 and 10); an item whose kind is no number does not.
bool PricedByDays(const FieldValues& item);

// Whether the item's formula kind pays the amount typed (kinds 0 and 8,
// "00" and "8" alike); an item whose kind is no number does not.
bool PaysTypedAmount(const FieldValues& item);

// Whether the item is a typed amount liable with only its share `JC_SZAZ`
// (kind 8, "08" and "8" alike).
bool LiableByShare(const FieldValues& item);

// The amount of the row by the item's formula kind, whole forints (kind 0
// keeps the typed fractions). Raises CalculationError when the month has no
// paid day, a division needs daily hours of 0, or the kind is no number.
// A row priced by days shares its hours ("Óra") among its parts
// (DaysByWage) as HoursOfRow counts them, so each part is priced on its own
// days' hours.
double ItemAmountByFormula(const PayrollRun& run, const SzamfejtRow& row, const FieldValues& item,
                           const ItemBases& bases);
// The same before its rounding to whole forints: the rows that share one
// monthly wage settle their rounding by it.
Money ExactAmountByFormula(const PayrollRun& run, const SzamfejtRow& row, const FieldValues& item,
                           const ItemBases& bases);

// The hours of a row's days ("Óra" as the row dialog fills it): each day's
// hours under the version valid on it, the days of each part of DaysByWage
// at its version's daily hours; a row without such parts (no dates, or not
// an absence) its days at the daily hours of its own version
// (EmployeeForRow).
double HoursOfRow(const PayrollRun& run, const SzamfejtRow& row);

// The part of `value` (a row's base or amount) that falls on days whose
// version meets `liable`. A dated absence whose days (DaysByWage) lie under
// versions that differ in it shares the value among its parts as each one's
// days are worth at its wage (by their number where a wage gives no price),
// each part's share in whole forints and the last part the rest, so the
// shares any two bases take of the row sum to it; any other row is wholly
// its version's: `own`, the version the row was charged with in `month` of
// `year`, the month it was typed in, which its days of other months go by
// too.
Money ShareOfVersions(const PayrollRun& run, const SzamfejtRow& row, const FieldValues& own, int year,
                      int month, const Money& value, const std::function<bool(const FieldValues&)>& liable);
// The same of a row of the run's month, `mv` being its VersionsOfMonth.
Money ShareOfVersions(const PayrollRun& run, const SzamfejtRow& row, const MonthVersions& mv,
                      const Money& value, const std::function<bool(const FieldValues&)>& liable);
// The same before the shares' rounding: what the days liable are worth of
// `value`, which the rounded shares of the month's rows are settled to.
Money ExactShareOfVersions(const PayrollRun& run, const SzamfejtRow& row, const MonthVersions& mv,
                           const Money& value, const std::function<bool(const FieldValues&)>& liable);

// Fill a new base-wage row of the code: header and booking fields, the
// days employed, hours, the amount by the code's own formula kind, and both bases equal to
// the amount. The caller posts it.
void AddWorkingDaysWageRow(const PayrollRun& run, SzamfejtRow& row, const std::string& code);
void AddPaidHolidayWageRow(const PayrollRun& run, SzamfejtRow& row, const std::string& code);
// The same for `days` days; in a month whose wage changes `from` and `to`
// (its "Tól" and "Ig") say which days the row pays, and so at which wage.
// Returns the amount before its rounding.
Money FillWageRow(const PayrollRun& run, SzamfejtRow& row, const std::string& code, int days, double from = 0,
                  double to = 0);

}  // namespace payroll
