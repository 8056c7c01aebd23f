// What one payroll run of one employee, month and payment date reads: handed
// in by the payroll form or a loader, never read from form controls. The run
// itself (PayrollRun) holds the working set and the year-to-date totals.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "payroll/engine/FieldValues.h"
#include "payroll/engine/Money.h"
#include "payroll/engine/Parameters.h"
#include "payroll/engine/ResultRow.h"
#include "platform/db/Table.h"

namespace payroll {

struct EmployeeTables;  // Pipeline.h

enum class MessageKind {
    Info,   // a plain message with OK
    Error,  // an error box; the run goes on
};

// One day of the working-day calendar: its month, day of month and date, and
// the schedule columns NT_ERTEK, NT_ERTEK1 .. NT_ERTEK9 ("1" working day,
// "2" paid holiday).
struct CalendarDay {
    int month = 0;
    int day = 0;
    double date = 0;
    std::array<std::string, 10> values;
    bool operator==(const CalendarDay&) const = default;
};

struct RunInputsAsRead;

// A value shared by the contexts a loader makes (the pay items, the
// calendar), copied only when one of them is changed.
template <class T>
class CopyOnWrite {
public:
    const T& operator*() const { return *p_; }
    const T* operator->() const { return p_.get(); }
    auto begin() const { return p_->begin(); }
    auto end() const { return p_->end(); }
    T& Edit() {
        if (p_.use_count() > 1) p_ = std::make_shared<T>(*p_);
        return *p_;
    }

private:
    std::shared_ptr<T> p_ = std::make_shared<T>();
};

using Catalogue = std::unordered_map<std::string, FieldValues>;  // JC_KOD -> the pay item

// The pay items one run looked up (RunContext::PayItem), each as it found it
// or found none: its save compares these alone with the stored catalogue,
// and a run asks a few dozen codes of a catalogue of hundreds. Each code is
// looked up in the catalogue once; the catalogue is kept while its items
// are, so none it gave goes before the save compares it.
class PayItemsRead {
public:
    explicit PayItemsRead(CopyOnWrite<Catalogue> catalogue) : catalogue_(std::move(catalogue)) {}
    // The item of the code in `catalogue` (the run's), noted; nullptr when
    // it has none. A catalogue the run was given since is read afresh.
    const FieldValues* Find(const CopyOnWrite<Catalogue>& catalogue, const std::string& code);
    // Every code looked up, in code order, with its item as found.
    std::map<std::string, const FieldValues*> InCodeOrder() const { return {read_.begin(), read_.end()}; }

private:
    CopyOnWrite<Catalogue> catalogue_;
    std::unordered_map<std::string, const FieldValues*> read_;
};

struct RunContext {
    FieldValues employee;                           // the Dolgozo row (the version the month is run with)
    FieldValues company;                            // the Cegek row; empty when the company is not there
    std::map<std::string, std::string> workplaces;  // MH_KOD -> MH_KHKOD
    int year = 0;
    int month = 0;
    double paymentDate = 0;
    // The employee already has saved rows in the month (no second base wage).
    bool HonapSzamfejtve = false;
    // The code of the row last changed by hand, for the recalculation.
    std::string ModositottKod;
    // Looked up by code for nearly every row of a run (PayItem).
    CopyOnWrite<Catalogue> catalogue;
    // The items the run looked up, noted by PayItem for its save (set by
    // RunLoader; none: a context made by hand, nothing noted). Shared by the
    // context's copies.
    std::shared_ptr<PayItemsRead> payItemsRead;
    std::vector<FieldValues> standingItems;  // the employee's, in key order
    // The employee record's versions: the earlier ones (DolgRegi rows, in
    // filing order), last the current Dolgozo row. Empty: the record is
    // valid on every day (see EmployeeVersions).
    std::vector<FieldValues> employeeVersions;
    // The employee record and its history rows (in filing order) as the
    // loader read them from their tables: the save refuses a run whose
    // employee another workstation changed since. No tables named: a
    // context made by hand, nothing to compare.
    struct EmployeeAsRead {
        std::string databaseName, recordTable, historyTable;
        FieldValues record;
        std::vector<FieldValues> history;
        // The files' stamps taken before they were read (db::Table::Stamp):
        // a save that finds them the same under its locks knows the rows
        // are too, without reading them. None: the save compares the rows.
        std::optional<db::FileStamp> recordStamp, historyStamp;
        // The two tables as the save reads them again, kept open by the
        // loader for all its saves; none: the save opens them itself.
        std::shared_ptr<EmployeeTables> tables;
    };
    EmployeeAsRead employeeAsRead;
    CopyOnWrite<std::vector<CalendarDay>> calendar;
    std::shared_ptr<const ParameterSource> parameters;
    // What the loader read of the inputs above (RunLoader): its save
    // refuses a run whose inputs another workstation changed since. None: a
    // context made by hand, nothing to compare.
    std::shared_ptr<const RunInputsAsRead> inputsAsRead;
    // The check of the loader that loaded the context, set at the load
    // (RunLoader::RefuseInputsChanged): the save calls it under its locks,
    // so a change that commits while the save waits for them is seen. The
    // context must not outlive its loader (a save of one that does is
    // refused as a fault). Empty: a context made by hand, nothing to compare.
    std::function<void(const RunContext&)> refuseInputsChanged;
    // The employee's saved rows of the year, every month and payment date:
    // the run's month whole, the other months' rows with their key and the
    // amounts a run reads of them (RunLoader), nothing else of them.
    std::vector<SzamfejtRow> savedRows;
    // The employee's saved rows of the previous year, read when asked for:
    // nullopt when the previous year is not available; raises when its
    // table cannot be read.
    std::function<std::optional<std::vector<SzamfejtRow>>()> previousYearRows;
    std::function<void(MessageKind, const std::string&)> message;
    std::function<void(int)> progress;

    // The catalogue's pay item of the code; nullptr when it is missing.
    // Noted in payItemsRead.
    const FieldValues* PayItem(const std::string& code) const;
    void Message(MessageKind kind, const std::string& text) const {
        if (message) message(kind, text);
    }
};

// "A(z) 00001 törzsszámú dolgozó (Teszt Elek) ", as a sentence names the run's employee.
std::string TheEmployee(const RunContext& ctx);

// The pay item's field holds the value ("I" by default); a missing pay item
// holds nothing.
inline bool PayItemFlag(const FieldValues* item, const char* field, const char* value = "I") {
    return item && item->Text(field) == value;
}

}  // namespace payroll
