#include "payroll/engine/ResultRows.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/helpers/SegedUnit.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/ItemAmounts.h"
#include "platform/os/DayNumber.h"

namespace payroll {

int WorkingSet::FindFirst(const std::string& code) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].SF_JCKOD == code) return static_cast<int>(i);
    return -1;
}

int WorkingSet::FindStandingItemRow(const std::string& code, long long number) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].SF_JCKOD == code && rows_[i].SF_RJSORSZAM == number) return static_cast<int>(i);
    return -1;
}

void WorkingSet::Post(int index, SzamfejtRow row) {
    // The other rows stay in key order: the row goes to its place among
    // them, after the equal rows that were before it (a new one after all),
    // which is where a stable sort would put it. Sorting the whole set again
    // for every posted row was near half of a run's calculation.
    const long from = index < 0 ? static_cast<long>(rows_.size()) : index;
    if (index >= 0) rows_.erase(rows_.begin() + index);
    const auto lo = std::lower_bound(rows_.begin(), rows_.end(), row, KeyLess);
    const auto hi = std::upper_bound(lo, rows_.end(), row, KeyLess);
    rows_.insert(rows_.begin() + std::clamp(from, lo - rows_.begin(), hi - rows_.begin()), std::move(row));
}

void WorkingSet::Delete(int index) { rows_.erase(rows_.begin() + index); }

void WorkingSet::Assign(std::vector<SzamfejtRow> rows) {
    rows_ = std::move(rows);
    // Mostly given in order already (rows numbered in their order).
    if (!std::is_sorted(rows_.begin(), rows_.end(), KeyLess))
        std::stable_sort(rows_.begin(), rows_.end(), KeyLess);
}

void SetResultRowHeader(const PayrollRun& run, SzamfejtRow& row) {
    const RunContext& ctx = run.Context();
    row.SF_HONAP = ctx.month;
    row.SF_KIFIZDAT = ctx.paymentDate;
    row.SF_DGTORZSSZAM = ctx.employee.Text("DG_TORZSSZAM");
    row.SF_DGNEV = ctx.employee.Text("DG_NEV");
    row.SF_DGMHKOD = ctx.employee.Text("DG_MHKOD");
    auto wp = ctx.workplaces.find(row.SF_DGMHKOD);
    row.SF_DGKHKOD = wp == ctx.workplaces.end() ? std::string() : wp->second;
    row.SF_DGMNYP = ctx.employee.Text("DG_MNYP");
}

SzamfejtRow NewResultRow(const PayrollRun& run) {
    SzamfejtRow row;
    SetResultRowHeader(run, row);
    const FieldValues& e = run.Context().employee;
    row.SF_MHKOD = e.Text("DG_MHKOD");
    row.SF_MUNKSZAM = e.Text("DG_MUNKSZAM");
    row.SF_GYUJTO = e.Text("DG_GYUJTO");
    return row;
}

namespace {

std::optional<double> UnlessZero(double v) { return v != 0 ? std::optional<double>(v) : std::nullopt; }

// Code, category and name from the catalogue; a missing pay item keeps the
// code and leaves the other two empty.
void CopyPayItem(const RunContext& ctx, SzamfejtRow& row, const std::string& code) {
    const FieldValues* item = ctx.PayItem(code);
    row.SF_JCKOD = code;
    row.SF_JCTIPUS = item ? item->Text("JC_TIPUS") : std::string();
    row.SF_JCNEV = item ? item->Text("JC_NEV") : std::string();
}

void PutRow(PayrollRun& run, const std::string& code, double amount, double contributionBase, double taxBase,
            const double* szhaAllowancePercent) {
    const RunContext& ctx = run.Context();
    const int at = run.rows.FindFirst(code);
    SzamfejtRow row;
    if (at >= 0) {
        row = run.rows[at];
        SetResultRowHeader(run, row);
    } else {
        row = NewResultRow(run);
        if (!ctx.PayItem(code)) ctx.Message(MessageKind::Info, "Nem létezik a jogcím!");
    }
    row.SF_OSSZEG = amount;
    CopyPayItem(ctx, row, code);
    row.SF_JARALAP = UnlessZero(contributionBase);
    row.SF_ADOALAP = UnlessZero(taxBase);
    if (szhaAllowancePercent) {
        row.SF_SZHAKEDVSZAZ = UnlessZero(*szhaAllowancePercent);
        row.SF_SZHAKEDVKOD = *szhaAllowancePercent != 0 ? ctx.employee.Text("DG_SZHAKEDVKOD") : std::string();
    }
    run.rows.Post(at, std::move(row));
}

}  // namespace

void PutResultRow(PayrollRun& run, const std::string& code, double amount, double contributionBase,
                  double taxBase, double szhaAllowancePercent) {
    PutRow(run, code, amount, contributionBase, taxBase, &szhaAllowancePercent);
}

void PutResultRowBases(PayrollRun& run, const std::string& code, double amount, double contributionBase,
                       double taxBase) {
    PutRow(run, code, amount, contributionBase, taxBase, nullptr);
}

void AppendResultRow(PayrollRun& run, const std::string& code, double amount, double contributionBase) {
    SzamfejtRow row = NewResultRow(run);
    row.SF_OSSZEG = amount;
    CopyPayItem(run.Context(), row, code);
    row.SF_JARALAP = UnlessZero(contributionBase);
    run.rows.Post(-1, std::move(row));
}

void DeleteResultRow(PayrollRun& run, const std::string& code) {
    const int at = run.rows.FindFirst(code);
    if (at >= 0) run.rows.Delete(at);
}

void DeleteResultRows(PayrollRun& run, const std::string& code) {
    while (run.rows.FindFirst(code) >= 0) DeleteResultRow(run, code);
}

void PutOrDeleteResultRow(PayrollRun& run, const std::string& code, long long amount,
                          double contributionBase) {
    if (amount != 0)
        PutResultRow(run, code, static_cast<double>(amount), contributionBase, 0, 0);
    else
        DeleteResultRow(run, code);
}

namespace {

// What of a saved row's base of an earlier month was liable to the pension
// contribution by the versions it was charged with, as that month's run
// shared it (ShareOfVersions): only that is owed. Each month's versions are
// taken once, and none when `everyVersion` says what every version of the
// record holds alike.
double PensionLiableBase(const RunContext& ctx, std::array<std::optional<MonthVersions>, 13>& months,
                         std::optional<bool> everyVersion, long long month, const SzamfejtRow& r) {
    const double base = r.SF_JARALAP.value_or(0);
    if (ctx.employeeVersions.size() < 2 || month < 1 || month > 12) return base;
    if (everyVersion) return *everyVersion ? base : 0;
    std::optional<MonthVersions>& mv = months[size_t(month)];
    if (!mv) mv = VersionsOfMonth(ctx, ctx.year, int(month));
    const PayrollRun run(ctx);
    return static_cast<double>(
        ShareOfVersions(run, r, VersionOfSavedRow(*mv, ctx.year, int(month), r), ctx.year, int(month), base,
                        [](const FieldValues& v) { return v.Text("DG_NYUGJAR") == "I"; })
            .Value());
}

// What the year's totals read of a pay item, read once for each code: a
// December run sums eleven months of rows of a few dozen codes.
struct TotalsOfItem {
    bool known = false;
    bool monthTaxBase = false;  // in the month's tax base, not taxed apart
    std::string szabTip;
    bool pension = false;
    bool income = false;
    bool absence = false;  // a row with a period that is free of contributions
};

TotalsOfItem TotalsOf(const FieldValues* item) {
    TotalsOfItem t;
    if (!item) return t;
    t.known = true;
    t.monthTaxBase = item->Text("JC_SZJAKOT") == "I" && item->Text("JC_ELKULADO") != "I";
    t.szabTip = item->Text("JC_SZABTIP");
    t.pension = item->Text("JC_NYJKOT") == "I";
    t.income = item->Text("JC_TIPUS") == "1";
    t.absence = item->Text("JC_JARULKOD") > "00";
    return t;
}

}  // namespace

EvesOsszesenek EvesOsszesenekOf(const RunContext& ctx, const std::vector<SzamfejtRow>& rows, int month,
                                double paymentDate) {
    EvesOsszesenek t;
    std::array<std::optional<MonthVersions>, 13> versions;
    // Every version of the record liable alike (most employees): whichever
    // a row was charged with, no month's versions need be found.
    std::optional<bool> pensionInEvery = ctx.employee.Text("DG_NYUGJAR") == "I";
    for (const FieldValues& v : ctx.employeeVersions)
        if ((v.Text("DG_NYUGJAR") == "I") != *pensionInEvery) pensionInEvery.reset();
    // A commission contract's month below the insurance limit bore no
    // contribution: the pension's catch-up owes none on its base.
    const std::array<bool, 13> uninsured = UninsuredCommissionMonths(ctx, rows);
    std::unordered_map<std::string, TotalsOfItem> items;
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    for (const SzamfejtRow& r : rows) {
        if (r.SF_DGTORZSSZAM != employee) continue;
        auto found = items.find(r.SF_JCKOD);
        if (found == items.end()) found = items.emplace(r.SF_JCKOD, TotalsOf(ctx.PayItem(r.SF_JCKOD))).first;
        const TotalsOfItem& item = found->second;
        if (!item.known) continue;
        const long long rowMonth = r.SF_HONAP.value_or(0);
        const std::string& code = r.SF_JCKOD;
        const double osszeg = r.Osszeg();
        // The month's allowances are counted over every other payment of the
        // month, whatever its date: a payment dated before one already saved
        // must not take them again. The payment computed never counts itself.
        if (rowMonth == month && r.SF_KIFIZDAT != paymentDate) {
            if (code == "313A") t.HaviKorabbi313A += osszeg;
            if (code == "314A") t.HaviKorabbi314A += osszeg;
            if (code == "315") t.HaviKorabbi315 += osszeg;
            if (code == "327") t.HaviKorabbi327 += osszeg;
            if (item.monthTaxBase) t.HaviKorabbiAdoalap += r.SF_ADOALAP.value_or(0);
        }
        if (!(paymentDate > r.SF_KIFIZDAT)) continue;
        const double jaralap = r.SF_JARALAP.value_or(0);
        if (rowMonth <= month) {
            if (code == "108") t.Eves108Osszeg += osszeg;
            if (item.szabTip == "1") t.EvesSzabNap1 += static_cast<int>(r.SF_NAP.value_or(0));
            if (item.szabTip == "2") t.EvesSzabNap2 += static_cast<int>(r.SF_NAP.value_or(0));
            if (item.pension) {
                if (!(rowMonth >= 1 && rowMonth < month && uninsured[size_t(rowMonth)]))
                    t.EvesNyugJarAlap += PensionLiableBase(ctx, versions, pensionInEvery, rowMonth, r);
                t.EvesNyugKotOsszeg += osszeg;
            }
            if (code == "700A" || code == "500" || code == "701A") t.EvesNyugLevontAlap += jaralap;
            if (item.income) t.EvesJovedelemJarAlap += jaralap;
            // An absence row counts its calendar days, each in the month of
            // the year it lies in (a row across the month's end counts in
            // both); a row without both ends of its period has no days to count.
            if (item.absence && rowMonth >= 1 && rowMonth <= 12 && r.SF_TOL != 0 && r.SF_IG != 0) {
                if (!os::IsValidDate(ctx.year, 1, 1))
                    t.EvesJarulekmentesNapok[rowMonth] +=
                        static_cast<int>(Kerekit(r.SF_IG) - Kerekit(r.SF_TOL) + 1);
                else
                    for (int m = 1; m <= 12; ++m) {
                        const double first = os::EncodeDate(ctx.year, m, 1);
                        const double last = os::EncodeDate(ctx.year, m, os::DaysInMonth(ctx.year, m));
                        const long long from = std::max<long long>(Kerekit(r.SF_TOL), Kerekit(first));
                        const long long to = std::min<long long>(Kerekit(r.SF_IG), Kerekit(last));
                        if (from <= to) t.EvesJarulekmentesNapok[m] += static_cast<int>(to - from + 1);
                    }
            }
        }
    }
    return t;
}

std::string EvesOsszesenekSzoveg(const EvesOsszesenek& t) {
    std::string s;
    for (double v : {t.Eves108Osszeg, double(t.EvesSzabNap1), double(t.EvesSzabNap2), t.EvesNyugJarAlap,
                     t.EvesNyugLevontAlap, t.EvesJovedelemJarAlap, t.EvesNyugKotOsszeg, t.HaviKorabbi313A,
                     t.HaviKorabbi314A, t.HaviKorabbi315, t.HaviKorabbiAdoalap, t.HaviKorabbi327})
        s += std::to_string(v) + ";";
    for (int napok : t.EvesJarulekmentesNapok) s += std::to_string(napok) + ";";
    return s;
}

bool SavedRowOfMonth(const SzamfejtRow& r, const std::string& employee, int month) {
    return r.SF_HONAP == month && r.SF_JCKOD < "800" && r.SF_DGTORZSSZAM == employee;
}

std::vector<const SzamfejtRow*> OtherPaymentsOfMonth(const RunContext& ctx) {
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    std::vector<const SzamfejtRow*> rows;
    for (const SzamfejtRow& r : ctx.savedRows)
        if (r.SF_KIFIZDAT != ctx.paymentDate && SavedRowOfMonth(r, employee, ctx.month)) rows.push_back(&r);
    return rows;
}

RowSums SumOfCode(const std::vector<const SzamfejtRow*>& rows, const std::string& code) {
    RowSums s;
    for (const SzamfejtRow* r : rows)
        if (r->SF_JCKOD == code) {
            s.osszeg += r->Osszeg();
            s.adoalap += r->SF_ADOALAP.value_or(0);
            s.jaralap += r->SF_JARALAP.value_or(0);
        }
    return s;
}

void EvesOsszesen(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    run.eves = EvesOsszesenekOf(ctx, ctx.savedRows, ctx.month, ctx.paymentDate);
}

}  // namespace payroll
