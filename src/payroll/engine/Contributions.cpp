#include "payroll/engine/Contributions.h"

#include <optional>
#include <vector>

#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Parameters.h"

namespace payroll {
namespace {

double D(const Money& m) { return static_cast<double>(m.Value()); }
double R(const Money& m) { return static_cast<double>(m.Round()); }

// The base of a row of the run's month liable by its pay item's `flag`, of
// the days whose version has `box` "I".
Money LiableBase(const PayrollRun& run, const MonthVersions& mv, const SzamfejtRow& r, const char* flag,
                 const char* box) {
    if (!PayItemFlag(run.Context().PayItem(r.SF_JCKOD), flag)) return Money();
    return ShareOfVersions(run, r, mv, r.SF_JARALAP.value_or(0),
                           [box](const FieldValues& v) { return v.Text(box) == "I"; });
}

// Which of the month's other payments a contribution's base is caught up
// from: all, or for the pension only those dated after the run's, the
// year's catch-up holding the earlier ones.
enum class CatchUp { All, Later };

// Writes the contribution of `code` at `rate` percent on `base`, the
// payment's own, its base rounded or not. A commission contract's month
// (MegbizasiHonapja) is settled as one: below the insurance limit it bears
// none, and the payment gives back what the month's other payments carry;
// insured, the payment's base takes in what of the base liable to it
// (`flag`, `box`) of the month's other payments they bore none of, as when
// they were saved the month was below the limit.
void PutContribution(PayrollRun& run, const char* code, Money base, const Money& rate, bool roundBase,
                     const char* flag, const char* box, CatchUp from) {
    if (const std::optional<MegbizasiHonap> m = MegbizasiHonapja(run)) {
        const RunContext& ctx = run.Context();
        std::vector<const SzamfejtRow*> others = OtherPaymentsOfMonth(ctx);
        if (!m->Biztositott()) {
            const RowSums given = SumOfCode(others, code);
            PutOrDeleteResultRow(run, code, Money(-given.osszeg).Round(), -given.jaralap);
            return;
        }
        if (from == CatchUp::Later)
            std::erase_if(others,
                          [&ctx](const SzamfejtRow* r) { return !(r->SF_KIFIZDAT > ctx.paymentDate); });
        const MonthVersions mv = VersionsOfMonth(ctx);
        for (const SzamfejtRow* r : others) base += LiableBase(run, mv, *r, flag, box);
        base -= Money(SumOfCode(others, code).jaralap);
    }
    PutOrDeleteResultRow(run, code, Percent(base, rate).Round(), roundBase ? R(base) : D(base));
}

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
    const MonthVersions mv = VersionsOfMonth(run.Context());
    Money sum;
    for (const SzamfejtRow& r : run.rows.Rows()) sum += LiableBase(run, mv, r, flag, box);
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
    PutContribution(run, "304", b, ErtekkeszletSzam(ctx, param::kLabourMarketRate), true, "JC_MPJDOLGKOT",
                    "DG_MPJDOLG", CatchUp::All);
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
        PutContribution(run, "700A", b, rate, false, "JC_NYJKOT", "DG_NYUGJAR", CatchUp::Later);
    } else {
        DeleteResultRow(run, "700A");
        PutContribution(run, "701A", b, ErtekkeszletSzam(ctx, param::kPensionRate), false, "JC_NYJKOT",
                        "DG_NYUGJAR", CatchUp::Later);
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
    const auto put = [&](const char* code, bool liable, const char* box, const char* rate) {
        if (liable)
            PutContribution(run, code, base(box), ErtekkeszletSzam(ctx, rate), true, "JC_EBJKOT", box,
                            CatchUp::All);
        else
            DeleteResultRow(run, code);
    };
    put("706A", inKind, "DG_EGBIZJARTERM", param::kHealthInKindRate);
    put("707A", inCash, "DG_EGBIZJARPENZ", param::kHealthInCashRate);
}

}  // namespace payroll
