// Fills run contexts from a company's tables, for a group of employees: the
// company-wide data (company, workplaces, pay items, calendar, value set) is
// kept and read again at a load only when its table changed since (a kept
// table costs a look at its file's header then), each employee's row, its
// earlier versions, standing items and saved payroll rows when the
// employee's context is made. A run is so computed from its inputs as
// stored; its save asks RefuseInputsChanged whether they are still so.
// Tests and benchmarks run the engine on a year folder through it, as the
// payroll form does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payroll/engine/RunContext.h"
#include "platform/db/Table.h"

namespace payroll {

struct RunLoaderSettings {
    std::string alias;              // this year's data folder
    std::string previousYearAlias;  // last year's; an unknown alias leaves the previous year out
    std::string companyCode;
    int year = 0;
};

// A saved row of the run's month as a load reads those of the other months:
// its key and the amounts a run reads of them (RunLoader::SavedRows), so
// that what a month reads of the others is judged alike from either side.
SzamfejtRow AsOtherMonthRow(const SzamfejtRow& row);

class RunLoader {
public:
    // Raises the database layer's error when a table cannot be opened (the
    // history's at the first Load).
    explicit RunLoader(RunLoaderSettings settings);
    ~RunLoader();

    // The context of one employee's run; raises CalculationError for an
    // employee who is not in the company's employee table.
    RunContext Load(const std::string& employee, int month, double paymentDate) const;

    // Called by the save of a run this loader loaded, under the save's locks
    // (the context carries it: RunContext::refuseInputsChanged): refreshes
    // the inputs as a load does and, for each table changed since the run's
    // load, compares what the run read of it with what is stored, by value
    // (a table written again with the same values refuses nothing). Raises
    // InputChangedMeanwhileError naming the first input that differs.
    void RefuseInputsChanged(const RunContext& ctx) const;

    // The employee's saved rows as a load reads them (RunContext::savedRows):
    // the month's whole, of the others what a run reads. Read under a save's
    // lock, they are the rows as they stand, whatever was saved meanwhile.
    std::vector<SzamfejtRow> SavedRows(const std::string& employee, int month) const;

private:
    struct Inputs;
    // Reads again each input table changed since it was last read.
    void RefreshInputs() const;
    struct EmployeeQueries;

    RunLoaderSettings settings_;
    mutable RunContext shared_;
    std::unique_ptr<Inputs> inputs_;
    std::unique_ptr<db::Table> employees_;
    mutable std::optional<db::FileStamp> employeesStamp_;
    mutable FieldValuesReader employeeReader_;
    std::shared_ptr<db::Table> valueSet_;
    std::unique_ptr<EmployeeQueries> queries_;
    // Shared by the contexts it makes: their saves open them once.
    std::shared_ptr<EmployeeTables> employeeTables_;
    // The loader as its contexts' checks reach it: gone with the loader.
    std::shared_ptr<const RunLoader*> self_;
};

// A payroll table's rows of one employee in key order, the file opened
// without write access (the previous year's).
std::vector<SzamfejtRow> ReadPayrollRows(const std::string& databaseName, const std::string& tableName,
                                         const std::string& employee);

}  // namespace payroll
