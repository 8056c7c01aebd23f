#include "payroll/engine/Pipeline.h"

#include <algorithm>
#include <optional>

#include "payroll/engine/AbsenceFee.h"
#include "payroll/engine/Contributions.h"
#include "payroll/engine/EmployerCharges.h"
#include "payroll/engine/IncomeTax.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/SecondStage.h"
#include "payroll/engine/StandingItems.h"
#include "payroll/engine/SzhaAllowances.h"
#include "payroll/engine/Totals.h"
#include "payroll/engine/WageDays.h"
#include "platform/db/Transaction.h"

namespace payroll {
namespace {

class Progress {
public:
    explicit Progress(const RunContext& ctx) : ctx_(ctx) {}
    void Step() {
        if (ctx_.progress) ctx_.progress(++position_);
    }
    void Done() {
        if (ctx_.progress) {
            ctx_.progress(50);
            ctx_.progress(0);
        }
    }

private:
    const RunContext& ctx_;
    int position_ = 0;
};

// The same rows, field by field over the table's fields, in the same order;
// a mark another month's save put on them meanwhile leaves them the same.
bool SameRows(const std::vector<SzamfejtRow>& a, const std::vector<SzamfejtRow>& b, const db::Table& table) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (int f = 0; f < table.FieldCount(); ++f) {
            const std::string& name = table.Fields(f).FieldName();
            if (std::find(std::begin(kMarkFields), std::end(kMarkFields), name) != std::end(kMarkFields))
                continue;
            if (!(a[i].Get(name) == b[i].Get(name))) return false;
        }
    return true;
}

}  // namespace

// --- The steps of a month ------------------------------------------------------------

namespace {

// Whether the rerun after a hand change of code `changed` repeats a step:
// when `changed` sorts below the step's threshold (one of its own output
// codes), or is exactly its input code. Codes compare byte by byte.
struct Rerun {
    enum Kind { Always, Never, BelowCode, ExactlyCode } kind;
    const char* code = "";
    bool After(const std::string& changed) const {
        switch (kind) {
            case Always:
                return true;
            case Never:
                return false;
            case BelowCode:
                return changed < code;
            case ExactlyCode:
                return changed == code;
        }
        return true;
    }
};
constexpr Rerun kAlways{Rerun::Always};
constexpr Rerun kNever{Rerun::Never};
constexpr Rerun Below(const char* code) { return {Rerun::BelowCode, code}; }
constexpr Rerun Exactly(const char* code) { return {Rerun::ExactlyCode, code}; }

// The runs after whose step the progress bar moves on: the first run and the
// rerun group their steps differently.
enum Advance { kBoth, kFirstRunOnly, kRerunOnly, kNeither };

// A step gets the code changed by hand: empty in the first run.
using StepFn = void (*)(PayrollRun&, const std::string& changed);

template <void (*F)(PayrollRun&)>
void Plain(PayrollRun& run, const std::string&) {
    F(run);
}

// Pass 0 of a rerun takes only the standing items above the changed code.
template <int Pass>
void StandingItemsPass(PayrollRun& run, const std::string& changed) {
    AddStandingItems(run, Pass, Pass == 0 ? changed : std::string());
}

// An employee with saved rows in the month under another payment date gets
// no second base wage.
void BaseWageRows(PayrollRun& run, const std::string&) {
    if (!run.Context().HonapSzamfejtve) AddBaseWageRows(run);
}

void LeaveLimits(PayrollRun& run, const std::string&) { CheckLeaveLimits(run); }

void UnknownAllowanceCode(PayrollRun& run, const std::string&) { TellUnknownAllowanceCode(run.Context()); }

struct Step {
    StepFn step;
    Rerun rerun;
    Advance advance;
};

// Every step of a month in its order: a step runs after every step whose
// codes it reads. The first run (Szamf) runs them all; the rerun after a
// hand change (UjraSzamol) leaves the base wage out and repeats the others
// by their thresholds.
// clang-format off
const Step kSteps[] = {
//   step                                   rerun             progress
    {Plain<EvesOsszesen>,                   kAlways,          kRerunOnly},
    {BaseWageRows,                          kNever,           kFirstRunOnly},
    {UnknownAllowanceCode,                  kNever,           kNeither},
    {StandingItemsPass<0>,                  kAlways,          kBoth},
    {Plain<CalcWageTypeEarnings>,           kAlways,          kBoth},
    {StandingItemsPass<1>,                  kAlways,          kBoth},
    {Plain<CalcUnionDues>,                  Below("280"),     kBoth},
    {Plain<CalcEkho>,                       Exactly("282A"),  kBoth},
    {Plain<CalcLabourMarketContribution>,   Below("304"),     kBoth},
    {Plain<CalcEva>,                        Below("360"),     kBoth},
    {Plain<CalcPensionContribution>,        Below("300"),     kRerunOnly},
    {Plain<CalcTax300A>,                    Exactly("220A"),  kBoth},
    {Plain<CalcHealthContributions>,        Below("306"),     kBoth},
    {Plain<CalcIncomeTaxAdvance>,           Below("300"),     kBoth},
    {Plain<CalcSzhaAllowances>,             Below("327"),     kNeither},
    {Plain<AddKivaAllowanceRow>,            Below("327"),     kBoth},
    {Plain<CalcFringeBenefitIncomeTax>,     Below("334A"),    kBoth},
    {Plain<CalcSzha>,                       Below("330"),     kNeither},
    {Plain<AddKivaBaseRow>,                 Below("330"),     kBoth},
    {Plain<CalcFringeBenefitSzhaNonKiva>,   Below("341A"),    kBoth},
    {Plain<CalcBaljContribution>,           Below("342"),     kBoth},
    {Plain<CalcSeparatelyTaxedItems>,       Below("321"),     kBoth},
    {Plain<CalcSzhaDeduction>,              Below("326"),     kBoth},
    {Plain<CalcVocationalContribution>,     Below("351"),     kBoth},
    {StandingItemsPass<2>,                  kAlways,          kBoth},
    {Plain<AddCategoryTotalRows>,           kAlways,          kFirstRunOnly},
    {Plain<AddTotalRows748To750>,           kAlways,          kFirstRunOnly},
    {Plain<AddTotalRow751>,                 kAlways,          kBoth},
    {Plain<TellCommissionInsurance>,        Below("300"),     kNeither},
    {LeaveLimits,                           kAlways,          kBoth},
    {Plain<SorszamKioszt>,                  kAlways,          kBoth},
};
// clang-format on

// Runs the steps on `w`: every one in the first run, in the rerun those the
// changed code calls for.
void RunSteps(PayrollRun& w, bool rerun, const std::string& changed) {
    const Advance own = rerun ? kRerunOnly : kFirstRunOnly;
    Progress progress(w.Context());
    for (const Step& s : kSteps) {
        if (!rerun || s.rerun.After(changed)) s.step(w, changed);
        if (s.advance == kBoth || s.advance == own) progress.Step();
    }
    progress.Done();
}

}  // namespace

void Szamf(PayrollRun& run) {
    PayrollRun w = run;
    RunSteps(w, false, std::string());
    run = std::move(w);
}

void UjraSzamol(PayrollRun& run) {
    UjraSzamol(run, [](WorkingSet&) {});
}

void UjraSzamol(PayrollRun& run, const std::function<void(WorkingSet&)>& handChange) {
    PayrollRun w = run;
    const std::vector<SzamfejtRow> before = w.rows.Rows();
    handChange(w.rows);
    // Base-wage rows that followed an absence changed too: the rerun starts
    // from the lower code.
    std::string changed = w.Context().ModositottKod;
    const std::string wage = FollowAbsences(w, before);
    if (!wage.empty()) changed = std::min(changed, wage);
    RunSteps(w, true, changed);
    run = std::move(w);
}

bool MonthAlreadyComputed(const RunContext& ctx) {
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    return std::any_of(ctx.savedRows.begin(), ctx.savedRows.end(),
                       [&](const SzamfejtRow& r) { return SavedRowOfMonth(r, employee, ctx.month); });
}

void SorszamTorol(PayrollRun& run) {
    std::vector<SzamfejtRow> rows = run.rows.Take();
    for (SzamfejtRow& r : rows) r.SF_SORSZAM.reset();
    run.rows.Assign(std::move(rows));
}

void SorszamKioszt(PayrollRun& run) {
    SorszamTorol(run);
    std::vector<SzamfejtRow> rows = run.rows.Take();
    for (size_t i = 0; i < rows.size(); ++i) rows[i].SF_SORSZAM = static_cast<long long>(i + 1);
    run.rows.Assign(std::move(rows));
}

std::vector<SzamfejtRow> SavedMonthRows(const RunContext& ctx) {
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    std::vector<SzamfejtRow> rows;
    for (const SzamfejtRow& r : ctx.savedRows)
        if (SavedRowOfMonth(r, employee, ctx.month)) rows.push_back(r);
    std::stable_sort(rows.begin(), rows.end(), KeyLess);
    return rows;
}

std::vector<SzamfejtRow> SavedRunRows(const RunContext& ctx) {
    std::vector<SzamfejtRow> rows = SavedMonthRows(ctx);
    std::erase_if(rows, [&ctx](const SzamfejtRow& r) { return r.SF_KIFIZDAT != ctx.paymentDate; });
    return rows;
}

std::vector<double> OtherPaymentDates(const RunContext& ctx) {
    std::vector<double> dates;
    for (const SzamfejtRow* r : OtherPaymentsOfMonth(ctx)) dates.push_back(r->SF_KIFIZDAT);
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

SavedMeanwhileError::SavedMeanwhileError()
    : std::runtime_error("A dolgozó számfejtését közben egy másik munkaállomás rögzítette!") {}

namespace {

// The refusal of a save whose run read `subject` ("A cég adatait" ...).
std::string ChangedMeanwhile(const std::string& subject, bool deleted) {
    return subject + " a számfejtés megkezdése óta egy másik munkaállomás " +
           (deleted ? "törölte" : "módosította") + ", ezért a számfejtés nem került rögzítésre!";
}

}  // namespace

EmployeeChangedMeanwhileError::EmployeeChangedMeanwhileError(const std::string& employee,
                                                             const std::string& name, bool deleted)
    : std::runtime_error(
          ChangedMeanwhile("A(z) " + employee + " törzsszámú dolgozó (" + name + ") adatait", deleted)),
      deleted_(deleted) {}

InputChangedMeanwhileError::InputChangedMeanwhileError(const std::string& subject, bool deleted)
    : std::runtime_error(ChangedMeanwhile(subject, deleted)) {}

struct EmployeeTables {
    db::Table record, history;
    // Open for writing, so that a transaction over one of them alone goes
    // through its own connection and its statements stay prepared; opened
    // on the employee's rows, so the first record of the history's whole
    // order is never looked for. The save reads them under its locks.
    void Open(const std::string& employee) {
        for (db::Table* t : {&record, &history})
            if (!t->Active()) {
                t->SetRange({db::Variant(employee)});
                t->Open();
            }
    }
};

std::shared_ptr<EmployeeTables> EmployeeTablesOf(const std::string& databaseName,
                                                 const std::string& recordTable,
                                                 const std::string& historyTable) {
    auto tables = std::make_shared<EmployeeTables>();
    tables->record.DatabaseName = tables->history.DatabaseName = databaseName;
    tables->record.TableName = recordTable;
    tables->history.TableName = historyTable;
    // An employee's versions in filing order: his number leads, which the
    // history's index serves (its key leads with the running number).
    tables->history.IndexFieldNames = "DG_TORZSSZAM;DG_SORSZAM";
    return tables;
}

std::optional<db::FileStamp> HistoryStamp(const EmployeeTables& tables) { return tables.history.Stamp(); }

namespace {

// Refuses the save when the stored employee record or history rows differ
// from those the run read; the tables are read under the save's locks, each
// through its key: a save reads the employee's rows, not the company's.
void RefuseEmployeeChanged(const RunContext& ctx, EmployeeTables& tables) {
    const RunContext::EmployeeAsRead& read = ctx.employeeAsRead;
    // Neither file committed to since the load read them: the rows are as read.
    if (read.recordStamp && read.historyStamp && read.recordStamp == tables.record.Stamp() &&
        read.historyStamp == tables.history.Stamp())
        return;
    const std::string employee = read.record.Text("DG_TORZSSZAM");
    const std::string name = read.record.Text("DG_NEV");
    db::Table& record = tables.record;
    // Set again under the locks: the rows are read anew.
    record.SetRange({db::Variant(employee)});
    if (record.Eof()) throw EmployeeChangedMeanwhileError(employee, name, true);
    FieldValuesReader reader;
    bool same = reader.Read(record) == read.record;
    std::vector<FieldValues> rows;
    if (same) {
        db::Table& history = tables.history;
        history.SetRange({db::Variant(employee)});
        for (history.First(); !history.Eof(); history.Next()) rows.push_back(reader.Read(history));
    }
    if (!same || rows != read.history) throw EmployeeChangedMeanwhileError(employee, name, false);
}

}  // namespace

void SaveRun(const PayrollRun& run, db::Table& payrollTable, const std::vector<SzamfejtRow>* startedFrom,
             const std::function<void(db::Table&)>& alsoSaves) {
    const RunContext& ctx = run.Context();
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    const bool wasOpen = payrollTable.Active();
    const RunContext::EmployeeAsRead& read = ctx.employeeAsRead;
    std::shared_ptr<EmployeeTables> employeeTables = read.tables;
    if (!employeeTables && !read.recordTable.empty())
        employeeTables = EmployeeTablesOf(read.databaseName, read.recordTable, read.historyTable);
    // The employee's tables are locked first, in the order the employee
    // form's save takes them, so the two saves never wait for each other's
    // locks; each through its own connection, so the commit is the payroll
    // table's alone (one file's, without a super-journal), and no file is
    // attached for a save.
    // Each holds the folder's gate, as a transaction over several files
    // does: a restore's swap waits for the whole save, or came before it and
    // the save is refused.
    constexpr auto kGate = db::Transaction::Gate::Always;
    std::optional<db::Transaction> recordLock, historyLock;
    if (employeeTables) {
        employeeTables->Open(employee);
        recordLock.emplace(std::vector<db::Table*>{&employeeTables->record}, std::string(), kGate);
        historyLock.emplace(std::vector<db::Table*>{&employeeTables->history}, std::string(), kGate);
    }
    db::Transaction tx(std::vector<db::Table*>{&payrollTable}, std::string(), kGate);
    if (!wasOpen) payrollTable.Open();
    payrollTable.CheckBrowseMode();
    if (employeeTables) RefuseEmployeeChanged(ctx, *employeeTables);
    // The inputs after the employee (a deleted one is named as such), under
    // the locks: a delete that committed while the save waited is seen.
    if (ctx.refuseInputsChanged) {
        // Each row saved names its pay item: compared too, whether the run
        // looked it up or not, so that no saved row names an item gone.
        for (const SzamfejtRow& r : run.rows.Rows()) ctx.PayItem(r.SF_JCKOD);
        ctx.refuseInputsChanged(ctx);
    }
    // Only the employee's rows of the month are read, through the table's
    // key, and under the transaction's lock: those another workstation saved
    // since are among the rows replaced (or compared), and a save costs what
    // the month's rows cost, not what a year of the company's payroll does.
    std::optional<db::ScopedRange> range;
    range.emplace(payrollTable, std::vector<db::Variant>{db::Variant(employee),
                                                         db::Variant(static_cast<long long>(ctx.month))});
    // Every payment date of the month is compared: a run saved meanwhile
    // under another date has paid the month's base wage this run also holds.
    // The month is read whole before a row of it goes: a delete moves the
    // cursor (onto the row before, when the range's last goes), so a walk
    // that deleted as it went would read a row twice.
    std::vector<SzamfejtRow> month;
    std::vector<db::Bookmark> replaced;
    for (payrollTable.First(); !payrollTable.Eof(); payrollTable.Next()) {
        if (!(payrollTable.FieldByName("SF_JCKOD").AsString() < "800")) continue;
        if (startedFrom) month.push_back(ReadRow(payrollTable));
        if (payrollTable.FieldByName("SF_KIFIZDAT").AsDateTime() == ctx.paymentDate)
            replaced.push_back(payrollTable.GetBookmark());
    }
    if (startedFrom && !SameRows(month, *startedFrom, payrollTable)) throw SavedMeanwhileError();
    for (const db::Bookmark& b : replaced) {
        payrollTable.GotoBookmark(b);
        payrollTable.Delete();
    }
    const RowWriter writer(payrollTable);
    for (const SzamfejtRow& r : run.rows.Rows()) {
        payrollTable.Append();
        writer.Write(r);
        payrollTable.Post();
    }
    if (alsoSaves) alsoSaves(payrollTable);
    // The table's whole range is given back under the transaction's locks:
    // after the commit its first record would be read under locks of its own.
    range.reset();
    tx.Commit();
    // They wrote nothing: ending them lets others change the employee again.
    if (employeeTables) {
        historyLock->Commit();
        recordLock->Commit();
    }
}

}  // namespace payroll
