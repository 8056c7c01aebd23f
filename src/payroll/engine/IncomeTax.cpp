#include "payroll/engine/IncomeTax.h"

#include <optional>

#include "core/helpers/TaxRate.h"
#include "payroll/engine/Contributions.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/Parameters.h"

namespace payroll {
namespace {

const Money kRate = kIncomeTaxRate;

double R(const Money& m) { return static_cast<double>(m.Round()); }

}  // namespace

void CalcIncomeTaxAdvance(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const FieldValues& emp = ctx.employee;
    const EvesOsszesenek& eves = run.eves;
    // The month is settled as one, whatever order its payments were entered
    // in: the allowances, the tax and the contributions' family allowance are
    // worked out on the month's base and contributions (this payment's and
    // its other saved payments'), and this payment carries the month's figure
    // less what the others hold (their base and allowances summed in
    // eves.HaviKorabbi..., their other rows here). A month of one payment is
    // so worked out on its own rows alone.
    const std::vector<const SzamfejtRow*> others = OtherPaymentsOfMonth(ctx);
    const auto other = [&others](const char* code) { return SumOfCode(others, code); };
    const bool disabled = emp.Text("DG_FOGYKEDV") == "I";
    const Money k =
        disabled ? Max(Money(), Money(ErtekkeszletSzam(ctx, param::kDisabledAllowance))) : Money();
    Money f = Max(Money(), Money(emp.Num("DG_CSALKEDV")));
    const Money h = Max(Money(), Money(emp.Num("DG_ELSOHAZASOSSZ")));
    Money d = eves.HaviKorabbiAdoalap;
    for (const SzamfejtRow& r : run.rows.Rows()) {
        const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
        if (item && item->Text("JC_SZJAKOT") == "I" && item->Text("JC_ELKULADO") != "I")
            d += r.SF_ADOALAP.value_or(0);
    }
    const Money t = d;
    const auto contribution = [&](const char* code) {
        return FirstAmount(run, code) + Money(other(code).osszeg);
    };
    const Money e = contribution("700A"), ff = contribution("701A"), g = contribution("706A"),
                hh = contribution("707A");

    // An empty end date ends the first-marriage allowance.
    Money u;
    if (PayrollMonthEnd(run) <= emp.Num("DG_ELSOHAZASVEGE")) {
        u = Max(Money(), Min(d, h));
        d = Max(Money(), d - u);
    }
    // A negative base bears no tax, and takes none of the allowance.
    const Money q = Min(k, Max(Money(), kRate * d));
    const Money x = Max(Money(), kRate * d - q);

    const bool contributionsToo = emp.Text("DG_CSJARKEDVERV") == "I";
    bool minimumPasses = true;
    if (emp.Text("DG_ALKMIN") >= "6")
        minimumPasses = !(Money((Money(ErtekkeszletSzam(ctx, param::kMinimumWage)) / Money(30) *
                                 Money(InsuredDaysInMonth(run)))
                                    .Round()) > t);
    // The allowance is taken from positive contributions only: a month whose
    // contributions are negative (a correction larger than its pay) gives
    // them back whole, as a month without the allowance does.
    const auto positive = [](const Money& c) { return Max(Money(), c); };
    Money m;
    if (contributionsToo && minimumPasses)
        m = Max(Money(), Min((x + positive(e) + positive(ff) + positive(g) + positive(hh)) / kRate, f));
    else
        m = Max(Money(), Min(x / kRate, f));
    if (contributionsToo && emp.Text("DG_ALKMIN") == "6") {
        const Money rates = Money(ErtekkeszletSzam(ctx, param::kPensionRate)) +
                            Money(ErtekkeszletSzam(ctx, param::kHealthInKindRate)) +
                            Money(ErtekkeszletSzam(ctx, param::kHealthInCashRate));
        m = Max(Money(), Min(d + d * rates / Money(100) / kRate, f));
        f = m;
    }
    const Money a = Max(Money(), d - m);
    const Money y = Max(Money(), kRate * a - q);

    // What the tax could not absorb: health in kind, in cash, then pension.
    Money e2 = e, f2 = ff, g2 = g, h2 = hh;
    if (contributionsToo && minimumPasses) {
        // The allowance the contributions take is rounded once, to the
        // forint; they keep what remains.
        // Each contribution gives what it can of what is left, in order.
        Money left = Max(Money(), kRate * f - x).Round();
        const auto take = [&positive](const Money& c, const Money& from) { return Min(positive(c), from); };
        const Money fromG = take(g, left);
        g2 = g - fromG;
        left -= fromG;
        const Money fromH = take(hh, left);
        h2 = hh - fromH;
        left -= fromH;
        // Both pension rows are lowered by the same remainder.
        e2 = e - take(e, left);
        f2 = ff - take(ff, left);
    }

    // Deducted when any day of the month was liable (the version of each day).
    const MonthVersions versions = VersionsOfMonth(ctx);
    const bool pension = LiableInMonth(ctx, versions, "DG_NYUGJAR");
    const bool member = !emp.Text("DG_MNYP").empty();
    // The month's figure less the other payments'. A commission contract's
    // month below the insurance limit bears none: a payment gives back what
    // the others withheld, and has no row when they withheld nothing.
    const std::optional<MegbizasiHonap> megbizas = MegbizasiHonapja(run);
    const bool uninsured = megbizas && !megbizas->Biztositott();
    const auto deduct = [&](const char* code, const Money& month, const char* baseCode) {
        const double amount = R(month) - other(code).osszeg;
        if (uninsured && amount == 0)
            DeleteResultRow(run, code);
        else
            PutResultRow(run, code, amount, R(FirstBase(run, baseCode)), 0, 0);
    };
    if (pension && !member) deduct("300", e2, "700A");
    if (pension && member) deduct("301", f2, "701A");
    if (LiableInMonth(ctx, versions, "DG_EGBIZJARTERM")) deduct("306", g2, "706A");
    if (LiableInMonth(ctx, versions, "DG_EGBIZJARPENZ")) deduct("307", h2, "707A");
    if (emp.Num("DG_ELSOHAZASOSSZ") > 0) PutResultRow(run, "313A", R(u) - eves.HaviKorabbi313A, 0, 0, 0);
    if (emp.Num("DG_CSALKEDV") > 0) PutResultRow(run, "314A", R(m) - eves.HaviKorabbi314A, 0, 0, 0);
    if (disabled) PutResultRow(run, "315", R(q) - eves.HaviKorabbi315, 0, 0, 0);
    const RowSums o309 = other("309"), o320 = other("320");
    PutResultRow(run, "309", R(x) - o309.osszeg, 0, R(d) - o309.adoalap, 0);
    PutResultRow(run, "320", R(y) - o320.osszeg, 0, R(a) - o320.adoalap, 0);
}

void CalcTax300A(PayrollRun& run) {
    Money v;
    for (const SzamfejtRow& r : run.rows.Rows())
        if (r.SF_JCKOD == "220A") v += r.Osszeg();
    const long long tax = (kRate * v).Round();
    if (tax != 0)
        PutResultRow(run, "300A", static_cast<double>(tax), static_cast<double>(v.Value()), 0, 0);
    else
        DeleteResultRow(run, "300A");
}

}  // namespace payroll
