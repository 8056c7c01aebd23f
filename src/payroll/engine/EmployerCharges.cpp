/*
 * Computes employer-side result rows from a run's rows and context: 330 and 390, 351 and 394, 360
 * and 326. When the company's CG_KIVA is "I", it replaces the 327/328 rows with 332K and the 330
 * rows with 332A. Bases are summed in Money and rounded only when written. AddKivaBaseRow reads
 * the bases of the 330 rows already present, so it must run after CalcSzha has put them.
 */
#include "payroll/engine/EmployerCharges.h"

#include <algorithm>

#include "payroll/engine/Contributions.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Parameters.h"
#include "payroll/engine/SzhaAllowances.h"

namespace payroll {
namespace {

// Rounds to a whole amount, returned as a double for the base column.
double R(const Money& m) { return static_cast<double>(m.Round()); }

// Item 108 of this run and of the year so far.
Money Base108(const PayrollRun& run) {
    // The year-to-date 108 amount from run.eves plus every 108 row of this run.
    Money b = run.eves.Eves108Osszeg;
    for (const SzamfejtRow& r : run.rows.Rows())
        if (r.SF_JCKOD == "108") b += r.Osszeg();
    return b;
}

}  // namespace

Money SzhaBase(const PayrollRun& run) {
    Money base = FlaggedBase(run, "JC_SZHAKOT", "DG_SZHA");
    // With DG_ALKMIN "7" and a 360 row present, 0.04 times that row's FirstBase is added before
    // EntrepreneurMinimumAtFactor is applied at 1.125.
    if (run.Context().employee.Text("DG_ALKMIN") == "7" && run.rows.FindFirst("360") >= 0)
        base += Money(0.04) * FirstBase(run, "360");
    return EntrepreneurMinimumAtFactor(run, base, 1.125, "DG_SZHA");
}

void CalcSzha(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    // Runs when any day of the month was liable, not only when the month's record is.
    if (!LiableInMonth(ctx, VersionsOfMonth(ctx), "DG_SZHA")) return;
    const Money rate = SzhaSzazalek(ctx.month);
    const Money base = SzhaBase(run);
    PutOrDeleteResultRow(run, "330", Percent(rate, base).Round(), R(base));
    // Item 108 has no dates: the month's record decides it.
    if (ctx.employee.Text("DG_SZHA") == "I" && run.rows.FindFirst("108") >= 0) {
        const Money b108 = Base108(run);
        PutResultRow(run, "390", R(Percent(rate, b108)), R(b108), 0, 0);
    }
}

void CalcVocationalContribution(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const FieldValues& e = ctx.employee;
    // A working pensioner's employer pays no vocational contribution in 2019,
    // as it pays no social contribution tax on his pay: on the rows of the
    // days he was one neither.
    const MonthVersions mv = VersionsOfMonth(ctx);
    // True only when every period's version is marked a pensioner. A month with pensioner days
    // still pays, with those days' share left out below.
    const bool pensionerAllMonth = std::all_of(mv.periods.begin(), mv.periods.end(), [](const WagePeriod& p) {
        return p.version->Text("DG_NYUGDIJAS") == "I";
    });
    if (ctx.company.Text("CG_KIVA") == "I" || e.Text("DG_ALKMIN") == "5" || pensionerAllMonth) return;
    static const char* const kFullAllowances[] = {"06", "09", "10", "11", "17", "20", "21", "22", "24"};
    bool full = false;
    for (const char* c : kFullAllowances) full = full || e.Text("DG_SZHAKEDVKOD") == c;
    // The month is settled as one: the base is the month's, over this
    // payment's rows and its other saved payments' (a negative correction
    // lowers the month's levy), and this payment carries the month's levy
    // less what the others hold.
    Money base;
    const auto add = [&](const SzamfejtRow& r) {
        // Each JC_SZAKKEPZES row adds the share of its SF_JARALAP that ShareOfVersions gives for
        // non-pensioner versions. With a full allowance, a 327 row at SF_SZHAKEDVSZAZ 100 lowers
        // the base by its amount.
        if (PayItemFlag(ctx.PayItem(r.SF_JCKOD), "JC_SZAKKEPZES"))
            base += ShareOfVersions(run, r, mv, r.SF_JARALAP.value_or(0),
                                    [](const FieldValues& v) { return v.Text("DG_NYUGDIJAS") != "I"; });
        if (full && r.SF_JCKOD == "327" && r.SF_SZHAKEDVSZAZ == 100.0) base -= r.Osszeg();
    };
    for (const SzamfejtRow& r : run.rows.Rows()) add(r);
    const std::vector<const SzamfejtRow*> others = OtherPaymentsOfMonth(ctx);
    for (const SzamfejtRow* r : others) add(*r);
    // A negative month total is clamped to zero.
    base = Max(Money(), base);
    if (e.Text("DG_BERFORM") == "0" && e.Text("DG_ALKMIN") == "6" && e.Text("DG_ALKMINADATSZ") == "30")
        base = EntrepreneurMinimumAtFactor(run, base, 1.125);
    const Money rate = ErtekkeszletSzam(ctx, param::kVocationalRate);
    const RowSums other = SumOfCode(others, "351");
    // This payment carries the month's rounded levy minus the other payments' 351 rows, and its
    // base is reduced the same way. Example: a month levy of 1500 with 1000 held elsewhere gives
    // 500.
    PutOrDeleteResultRow(run, "351", Percent(rate, base).Round() - Money(other.osszeg).Round(),
                         R(base) - other.jaralap);
    // Item 108 is judged only by the month's record.
    if (e.Text("DG_NYUGDIJAS") != "I" && run.rows.FindFirst("108") >= 0) {
        const Money b108 = Base108(run);
        PutResultRow(run, "394", R(Percent(rate, b108)), R(b108), 0, 0);
    }
}

void CalcEva(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    long long amount = 0;
    Money base;
    // Without DG_EVA "I", the amount and base passed on stay zero.
    if (ctx.employee.Text("DG_EVA") == "I") {
        base = FlaggedBase(run, "JC_EVAKOT");
        amount = Percent(base, ErtekkeszletSzam(ctx, param::kEvaRate)).Round();
    }
    PutOrDeleteResultRow(run, "360", amount, R(base));
}

void CalcSzhaDeduction(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    long long amount = 0;
    Money base;
    const double rate = SzhaSzazalek(ctx.month);
    if (ctx.employee.Text("DG_SZHALEV") == "I") {
        // The last marked row of the month's rate, not their sum.
        for (const SzamfejtRow& r : run.rows.Rows())
            if (PayItemFlag(ctx.PayItem(r.SF_JCKOD), "JC_SZHALEV") && r.SF_SZHASZAZLEV == rate)
                base = r.Osszeg();
        amount = Percent(rate, base).Round();
    }
    PutOrDeleteResultRow(run, "326", amount, R(base));
}

void AddKivaAllowanceRow(PayrollRun& run) {
    if (run.Context().company.Text("CG_KIVA") != "I") return;
    Money total;
    for (const SzamfejtRow& r : run.rows.Rows())
        if (r.SF_JCKOD == "327") total += Percent(r.SF_SZHAKEDVSZAZ.value_or(0), r.Osszeg()).Round();
    DeleteResultRows(run, "327");
    DeleteResultRows(run, "328");
    PutOrDeleteResultRow(run, "332K", total.Round(), 0);
}

void AddKivaBaseRow(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    if (ctx.company.Text("CG_KIVA") != "I") return;
    Money total;
    // Sums the 330 rows' bases, the amounts of rows whose pay item passes both flag checks, and
    // the 150 and 152 amounts. The 330 rows are deleted only after this pass.
    for (const SzamfejtRow& r : run.rows.Rows()) {
        const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
        if (r.SF_JCKOD == "330") total += r.SF_JARALAP.value_or(0);
        if (PayItemFlag(item, "JC_TERMJUTADO") && PayItemFlag(item, "JC_SZHANEMKEDV", "N"))
            total += r.Osszeg();
        if (r.SF_JCKOD == "150" || r.SF_JCKOD == "152") total += r.Osszeg();
    }
    DeleteResultRows(run, "330");
    PutOrDeleteResultRow(run, "332A", total.Round(), 0);
}

}  // namespace payroll
