/*
 * Works out the hourly absence-fee supplement and checks the year's leave frames.
 * AbsenceFeeYearSums takes this year's months before the run's month from ThisYearsMonths, and
 * AddMonths sums the employee's rows in them. AbsenceFeeCorrection adds the previous year's months
 * for January to June, so six months are always covered, and divides the amount by the hours.
 * CheckLeaveLimits adds the working rows' leave and sick days to the year's earlier days and
 * compares them with the employee's frames.
 */
#include "payroll/engine/AbsenceFee.h"

#include <cctype>

namespace payroll {
namespace {

struct MonthRange {
    // The default {0, -1} is empty, so a month outside 1..12 sums nothing.
    int from = 0, to = -1;  // empty when from > to
    bool Empty() const { return from > to; }
};

// Sums of the two queries over the employee's rows of the months, each read
// as a whole number the way the query's result field is.
void AddMonths(const RunContext& ctx, const std::vector<SzamfejtRow>& rows, MonthRange months, Money& amount,
               Money& hours) {
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    Money a, h;
    for (const SzamfejtRow& r : rows) {
        const long long m = r.SF_HONAP.value_or(0);
        // Rows with no SF_HONAP are skipped rather than read as month 0.
        if (r.SF_DGTORZSSZAM != employee || !r.SF_HONAP || m < months.from || m > months.to) continue;
        const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
        if (!item) continue;
        if (item->Text("JC_BESZAMOSSZEG") == "I") a += r.Osszeg();
        if (item->Text("JC_BESZAMIDOSZTO") == "I") h += r.SF_ORA.value_or(0);
    }
    // Both sums are rounded half-even only after all rows are added, not row by row.
    amount += RoundHalfEven(a.Value());
    hours += RoundHalfEven(h.Value());
}

// The months of the run's year the supplement of `month` is summed over.
MonthRange ThisYearsMonths(int month) {
    if (month >= 2 && month <= 6) return {1, month - 1};
    if (month >= 7 && month <= 12) return {month - 6, month - 1};
    return {};
}

}  // namespace

std::pair<Money, Money> AbsenceFeeYearSums(const RunContext& ctx, const std::vector<SzamfejtRow>& rows,
                                           int month) {
    Money amount, hours;
    const MonthRange months = ThisYearsMonths(month);
    if (!months.Empty()) AddMonths(ctx, rows, months, amount, hours);
    return {amount, hours};
}

Money AbsenceFeeCorrection(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const double fixed = ctx.employee.Num("DG_TAVDIJKORR");
    // A nonzero fixed value on the employee wins, and 0 means compute it.
    if (fixed != 0) return fixed;
    const int m = ctx.month;
    MonthRange previousYear;
    // January has no months of its own year, so all six come from the previous year.
    if (m == 1) previousYear = {7, 12};
    if (m >= 2 && m <= 6) previousYear = {m + 6, 12};
    try {
        auto [amount, hours] = AbsenceFeeYearSums(ctx, ctx.savedRows, m);
        if (!previousYear.Empty() && ctx.previousYearRows) {
            // Without a previous-year source, or when it yields nothing, only this year's sums
            // count.
            if (auto rows = ctx.previousYearRows()) AddMonths(ctx, *rows, previousYear, amount, hours);
        }
        // No hours means no supplement, which also avoids a division by zero.
        if (hours.IsZero()) return 0;
        return amount / hours;
    } catch (const std::exception& e) {
        ctx.Message(MessageKind::Error,
                    std::string("HIBA történt a távolléti díj korrekció megállapításakor! \r") + e.what());
        return 0;
    }
}

std::string PreviousYearPayrollTable(const FieldValues& company) {
    if (company.Empty() || company.Text("CG_NYITMOD") != "E") return {};
    const std::string code = company.Text("CG_ELOZOEVIKOD");
    // The name comes from stored text: anything but a company code is no file of ours.
    if (code.size() != 3) return {};
    for (char c : code)
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
    return "Szamfejt_" + code;
}

void CheckLeaveLimits(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    long long leave = 0, sick = 0;
    for (const SzamfejtRow& r : run.rows.Rows()) {
        const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
        if (!item) continue;
        const std::string tip = item->Text("JC_SZABTIP");
        if (tip == "1") leave += r.SF_NAP.value_or(0);
        if (tip == "2") sick += r.SF_NAP.value_or(0);
    }
    // The eves totals hold the days already used this year outside the working rows.
    leave += run.eves.EvesSzabNap1;
    sick += run.eves.EvesSzabNap2;
    const std::string id = ctx.employee.Text("DG_TORZSSZAM");
    // The frame is exceeded only when strictly below the days used; equal gives no message.
    if (ctx.employee.Num("DG_SZABKER") < leave)
        ctx.Message(MessageKind::Info, "A" + id + " törzsszámú dolgozónak szabadságkeret túllépese van:\r" +
                                           ctx.employee.Text("DG_SZABKER") + " megengedett / " +
                                           std::to_string(leave) + " felhsznált");
    if (ctx.employee.Num("DG_BETEGSZABKER") < sick)
        ctx.Message(MessageKind::Info, "A" + id +
                                           " törzsszámú dolgozónak betegszabadságkeret túllépese van:\r" +
                                           ctx.employee.Text("DG_BETEGSZABKER") + " megengedett / " +
                                           std::to_string(sick) + " felhsznált");
}

}  // namespace payroll
