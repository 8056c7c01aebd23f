// The calculation of one employee's month and payment date: every step in
// its fixed order (Szamf), the rerun after a hand change of the steps that
// can depend on the changed code (UjraSzamol), the numbering of the rows,
// and the save that replaces the saved rows of the run.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "payroll/engine/ResultRows.h"
#include "platform/db/Table.h"

namespace db {
class Table;
}

namespace payroll {

// Computes the working set from the employee's data. Runs on a copy: when a
// step fails the run's rows stay as they were and the error goes on.
// Progress goes 1 to 25 through the context, then 50, then 0.
void Szamf(PayrollRun& run);

// Reruns the steps that can depend on the context's ModositottKod. A failing
// rerun leaves the working set as it was.
void UjraSzamol(PayrollRun& run);
// Applies a hand change to a copy of the working set and reruns on it; the
// run keeps either both or neither. Base-wage rows the run computed follow
// an absence the change adds, changes or deletes (FollowAbsences).
void UjraSzamol(PayrollRun& run, const std::function<void(WorkingSet&)>& handChange);

// The employee already has saved payroll rows (codes below "800") in the
// context's month: a further payment date gets no second base wage.
bool MonthAlreadyComputed(const RunContext& ctx);

// Numbers the rows 1, 2, ... in key order; rows of one code in the order of
// their standing-item numbers.
void SorszamKioszt(PayrollRun& run);
void SorszamTorol(PayrollRun& run);

// The context's saved rows of its employee and month (every payment date)
// whose code is below "800", in key order: what the month held at the load.
std::vector<SzamfejtRow> SavedMonthRows(const RunContext& ctx);
// Those of the context's payment date: the rows a run of it starts from.
std::vector<SzamfejtRow> SavedRunRows(const RunContext& ctx);
// The month's other payment dates with saved rows, in order: each was
// settled with the month's payments saved before it (OtherPaymentsOfMonth),
// so deleting this one leaves them to be computed again.
std::vector<double> OtherPaymentDates(const RunContext& ctx);

// The saved rows of a run's month are no longer those it started from:
// another workstation saved the employee's month meanwhile (under any
// payment date), so whether the month's base wage is due must be decided again.
class SavedMeanwhileError : public std::runtime_error {
public:
    SavedMeanwhileError();
};

// The employee record or its history rows are no longer those the run read
// (RunContext::employeeAsRead): another workstation changed or deleted the
// employee meanwhile, so the month must be computed again from what is stored.
class EmployeeChangedMeanwhileError : public std::runtime_error {
public:
    EmployeeChangedMeanwhileError(const std::string& employee, const std::string& name, bool deleted);
    bool Deleted() const { return deleted_; }

private:
    bool deleted_;
};

// An input of the run (a pay item it looked up, the employee's standing
// items, the company's row, the employee's workplace, the calendar, the
// value set's parameters the run asked for) is no longer as the run read it:
// another workstation changed or deleted it meanwhile
// (RunLoader::RefuseInputsChanged, asked by the save).
class InputChangedMeanwhileError : public std::runtime_error {
public:
    // `subject` as the sentence starts: "A naptárat", "A cég adatait" ...
    explicit InputChangedMeanwhileError(const std::string& subject, bool deleted = false);
};

// The employee record's and history's tables a save reads an employee's rows
// of again (SaveRun), each through its key; opened at the first save and
// kept for those after it, so a group's saves open, read the structure of
// and prepare them once.
std::shared_ptr<EmployeeTables> EmployeeTablesOf(const std::string& databaseName,
                                                 const std::string& recordTable,
                                                 const std::string& historyTable);
// The stamp of the history's file (db::Table::Stamp), taken by a load before
// it reads the employee's versions; none before the first save opened it.
std::optional<db::FileStamp> HistoryStamp(const EmployeeTables& tables);

// The fields of a saved row through which a save of another month marks it
// to compute anew (core's SzamfejtettHonapok writes them): a month whose
// rows only took a mark was not saved meanwhile.
inline constexpr const char* kMarkFields[] = {"SF_USERMODIFYDATE", "SF_USERMODIFYTIME", "SF_TSTR1",
                                              "SF_TDAT1"};

// Replaces the employee's saved rows of the run's month and payment date
// whose code is below "800" with the working set, in one transaction over
// the payroll table: an error leaves the saved rows as they were. With
// `startedFrom` (SavedMonthRows of the run's context), a table whose saved
// rows of the month, under any payment date, differ from them refuses the
// save with SavedMeanwhileError, writing nothing (their marks aside:
// kMarkFields); so does an employee record
// or history changed since the run's loader read them, with
// EmployeeChangedMeanwhileError (checked under the same transaction, which
// also holds those tables), and then an input the loader finds changed
// (RunContext::refuseInputsChanged), with InputChangedMeanwhileError.
// `alsoSaves`, when given,
// writes what else the save decides (the marks it puts on other months)
// through the payroll table in the same transaction: all of it or none.
void SaveRun(const PayrollRun& run, db::Table& payrollTable,
             const std::vector<SzamfejtRow>* startedFrom = nullptr,
             const std::function<void(db::Table&)>& alsoSaves = {});

}  // namespace payroll
