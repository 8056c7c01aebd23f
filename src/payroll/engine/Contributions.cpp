#include "payroll/engine/Contributions.h"

#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Parameters.h"

namespace payroll {
namespace {

double D(const Money& m) { return static_cast<double>(m.Value()); }
double R(const Money& m) { return static_cast<double>(m.Round()); }

}  // namespace

Money FlaggedBase(const PayrollRun& run, const char* flag) {
    Money sum;
    for (const SzamfejtRow& r : run.rows.Rows()) {
        const FieldValues* item = run.Context().PayItem(r.SF_JCKOD);
        if (item && item->Text(flag) == "I") sum += r.SF_JARALAP.value_or(0);
    }
    return sum;
}

Money FlaggedBase(const PayrollRun& run, const char* flag, const char* box) {
    const RunContext& ctx = run.Context();
    const MonthVersions mv = VersionsOfMonth(ctx);
    Money sum;
    for (const SzamfejtRow& r : run.rows.Rows()) {
        const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
        if (item && item->Text(flag) == "I")
            sum += ShareOfVersions(run, r, mv, r.SF_JARALAP.value_or(0),
                                   [box](const FieldValues& v) { return v.Text(box) == "I"; });
    }
    return sum;
}

Money FirstAmount(const PayrollRun& run, const std::string& code) {
    const int at = run.rows.FindFirst(code);
    return at < 0 ? Money() : Money(run.rows[at].Osszeg());
}

Money FirstBase(const PayrollRun& run, const std::string& code) {
    const int at = run.rows.FindFirst(code);
    return at < 0 ? Money() : Money(run.rows[at].SF_JARALAP.value_or(0));
}

void CalcLabourMarketContribution(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    if (!LiableInMonth(ctx, VersionsOfMonth(ctx), "DG_MPJDOLG")) return;
    const Money b =
        EntrepreneurMinimumAtFactor(run, FlaggedBase(run, "JC_MPJDOLGKOT", "DG_MPJDOLG"), 1.5, "DG_MPJDOLG");
    PutOrDeleteResultRow(run, "304", Percent(b, ErtekkeszletSzam(ctx, param::kLabourMarketRate)).Round(),
                         R(b));
}

void CalcPensionContribution(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const FieldValues& e = ctx.employee;
    Money b, p;
    if (LiableInMonth(ctx, VersionsOfMonth(ctx), "DG_NYUGJAR")) {
        b = FlaggedBase(run, "JC_NYJKOT", "DG_NYUGJAR") + Money(run.eves.EvesNyugJarAlap);
        p = run.eves.EvesNyugLevontAlap;
    }
    // Cumulative over the year: what was liable so far less what was charged.
    b = Money(b.Round()) - Money(p.Round());
    if (e.Text("DG_EVA") == "I" && run.rows.FindFirst("360") >= 0) {
        const Money eva = FirstBase(run, "360");
        b = Money();
        if (e.Text("DG_ALKMIN") == "7") b = Money(0.04) * eva;
        if (e.Text("DG_ALKMIN") == "8") b = Money(0.1) * eva;
    }
    b = EntrepreneurMinimumAtFactor(run, b, 1, "DG_NYUGJAR");
    if (e.Text("DG_MNYP").empty()) {
        const Money rate = Money(ErtekkeszletSzam(ctx, param::kPensionRate)) +
                           Money(ErtekkeszletSzam(ctx, param::kPensionSupplementRate));
        PutOrDeleteResultRow(run, "700A", Percent(b, rate).Round(), D(b));
    } else {
        const long long amount = Percent(b, ErtekkeszletSzam(ctx, param::kPensionRate)).Round();
        DeleteResultRow(run, "700A");
        PutOrDeleteResultRow(run, "701A", amount, D(b));
    }
}

void CalcHealthContributions(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const MonthVersions mv = VersionsOfMonth(ctx);
    const bool inKind = LiableInMonth(ctx, mv, "DG_EGBIZJARTERM");
    const bool inCash = LiableInMonth(ctx, mv, "DG_EGBIZJARPENZ");
    if (!inKind && !inCash) return;
    // Each on the rows of the days liable to it.
    const auto base = [&run](const char* box) {
        return EntrepreneurMinimumAtFactor(run, FlaggedBase(run, "JC_EBJKOT", box), 1.5, box);
    };
    const Money kind = base("DG_EGBIZJARTERM"), cash = base("DG_EGBIZJARPENZ");
    PutOrDeleteResultRow(run, "706A",
                         inKind ? Percent(kind, ErtekkeszletSzam(ctx, param::kHealthInKindRate)).Round() : 0,
                         R(kind));
    PutOrDeleteResultRow(run, "707A",
                         inCash ? Percent(cash, ErtekkeszletSzam(ctx, param::kHealthInCashRate)).Round() : 0,
                         R(cash));
}

}  // namespace payroll
