/*
 * Derives a payroll run's computed result rows from its working set. Most calculations sum the
 * amounts of rows whose pay item, looked up through the run's context, carries a flag (or whose
 * code matches). They apply a value-set parameter or a fixed factor and write the rounded result.
 * Several of them delete their earlier rows first, or remove a row whose rounded amount is zero,
 * so a recalculation leaves no stale rows.
 */
#include "payroll/engine/SecondStage.h"

#include "core/helpers/TaxRate.h"
#include "payroll/engine/Contributions.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Parameters.h"

namespace payroll {
namespace {

// Rounds to whole units, then gives the value as the double the row fields take.
double R(const Money& m) { return static_cast<double>(m.Round()); }

// Sum of the amounts of the rows whose pay item passes the test.
template <class Test>
Money SumAmounts(const PayrollRun& run, Test test) {
    // A row whose code is missing from the catalogue gets nullptr, which PayItemFlag treats as
    // unflagged, so that row is never summed.
    Money sum;
    for (const SzamfejtRow& r : run.rows.Rows())
        if (test(r, run.Context().PayItem(r.SF_JCKOD))) sum += r.Osszeg();
    return sum;
}

// A zero rounded amount deletes any existing row of the code instead of writing a zero row.
void WriteOrRemove(PayrollRun& run, const std::string& code, const Money& amount, const Money& base) {
    if (amount.Round() != 0)
        PutResultRowBases(run, code, R(amount), R(base), 0);
    else
        DeleteResultRow(run, code);
}

}  // namespace

// Zero or a negative x gives zero.
Money FifteenPercentOfPositive(const Money& x) { return x > Money() ? Money(kIncomeTaxRate) * x : Money(); }

void CalcWageTypeEarnings(PayrollRun& run) {
    const Money s270 = SumAmounts(
        run, [](const SzamfejtRow&, const FieldValues* i) { return PayItemFlag(i, "JC_BERJELL"); });
    const Money s271 = SumAmounts(
        run, [](const SzamfejtRow&, const FieldValues* i) { return PayItemFlag(i, "JC_KERESET"); });
    // Both rows are written even when their sums are zero.
    PutResultRowBases(run, "270", R(s270), 0, 0);
    PutResultRowBases(run, "271", R(s271), 0, 0);
}

void CalcUnionDues(PayrollRun& run) {
    if (run.Context().employee.Text("DG_ERDEKTAGD") != "I") return;
    const Money s = SumAmounts(
        run, [](const SzamfejtRow&, const FieldValues* i) { return PayItemFlag(i, "JC_SZAKSZKOT"); });
    // For example, s = 200000 and a rate of 1 give fee 2000. The row then holds 2000, base 200000
    // and -2000.
    const long long fee = Percent(s, ErtekkeszletSzam(run.Context(), param::kUnionFeeRate)).Round();
    if (fee != 0)
        PutResultRowBases(run, "280", static_cast<double>(fee), R(s), static_cast<double>(-fee));
    else
        DeleteResultRow(run, "280");
}

void CalcEkho(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const Money x =
        SumAmounts(run, [](const SzamfejtRow& r, const FieldValues*) { return r.SF_JCKOD == "282A"; });
    // Deleted before the zero check, so a month with no 282A amount keeps none of these rows.
    for (const char* code : {"320A", "320B", "320C", "340B", "340C"}) DeleteResultRow(run, code);
    if (x.IsZero()) return;
    // Each row as a pensioner's or not by the version of its days.
    const MonthVersions mv = VersionsOfMonth(ctx);
    Money pensioner;
    // The pensioner part of each 282A row is the share falling on days whose employee version has
    // DG_NYUGDIJAS "I".
    for (const SzamfejtRow& r : run.rows.Rows())
        if (r.SF_JCKOD == "282A")
            pensioner += ShareOfVersions(run, r, mv, r.Osszeg(),
                                         [](const FieldValues& v) { return v.Text("DG_NYUGDIJAS") == "I"; });
    const Money other = x - pensioner;
    if (!pensioner.IsZero()) PutResultRowBases(run, "340C", R(pensioner * Money(0.111)), 0, 0);
    if (!other.IsZero()) {
        // For example, other = 100000 gives 9500, 3900 and 1600.
        PutResultRowBases(run, "320A", R(other * Money(0.095)), 0, 0);
        PutResultRowBases(run, "320B", R(other * Money(0.039)), 0, 0);
        PutResultRowBases(run, "320C", R(other * Money(0.016)), 0, 0);
    }
    if (ctx.employee.Text("DG_FEOR") != "3721")
        PutResultRowBases(run, "340B", R(Percent(SzhaSzazalek(ctx.month), x)), 0, 0);
}

void CalcFringeBenefitIncomeTax(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const Money a = SumAmounts(run, [](const SzamfejtRow&, const FieldValues* i) {
        return PayItemFlag(i, "JC_TERMJUTADO") && PayItemFlag(i, "JC_SZHANEMKEDV", "N");
    });
    const Money b = SumAmounts(run, [](const SzamfejtRow&, const FieldValues* i) {
        return PayItemFlag(i, "JC_TERMJUTADO") && PayItemFlag(i, "JC_SZHANEMKEDV", "I");
    });
    const Money rate = ErtekkeszletSzam(ctx, param::kFringeBenefitTaxRate);
    // For example, a rate of 15 and b = 10000 with factor 1.18 give 334B = 1770 on base 10000.
    WriteOrRemove(run, "334A", Percent(rate, a), a);
    WriteOrRemove(run, "334B", Percent(rate, b * Money(ErtekkeszletSzam(ctx, param::kFringeBenefitFactor))),
                  b);
}

void CalcFringeBenefitSzhaNonKiva(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    // Only the N-flagged sum a depends on CG_KIVA. The I-flagged sum b is taken either way.
    const bool notKiva = ctx.company.Text("CG_KIVA") == "N";
    const Money a = SumAmounts(run, [notKiva](const SzamfejtRow&, const FieldValues* i) {
        return notKiva && PayItemFlag(i, "JC_TERMJUTADO") && PayItemFlag(i, "JC_SZHANEMKEDV", "N");
    });
    const Money b = SumAmounts(run, [](const SzamfejtRow&, const FieldValues* i) {
        return PayItemFlag(i, "JC_TERMJUTADO") && PayItemFlag(i, "JC_SZHANEMKEDV", "I");
    });
    const Money r = SzhaSzazalek(ctx.month);
    WriteOrRemove(run, "341A", Percent(r, a), a);
    WriteOrRemove(run, "341B", Percent(r, b * Money(ErtekkeszletSzam(ctx, param::kFringeBenefitFactor))), b);
}

void CalcBaljContribution(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    if (ctx.employee.Text("DG_BALJAR") != "I") return;
    Money s = FlaggedBase(run, "JC_BALJKOT");
    // Adds a tenth of the first 360 row's base only when such a row exists.
    if (ctx.employee.Text("DG_ALKMIN") == "8" && run.rows.FindFirst("360") >= 0)
        s += Money(0.1) * FirstBase(run, "360");
    // The row's amount is the parameter itself; s is written only as its base.
    WriteOrRemove(run, "342", Money(ErtekkeszletSzam(ctx, param::kHealthServiceFee)), s);
}

void CalcSeparatelyTaxedItems(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    // Removed first so that a rerun does not append a second set of tax rows.
    for (const char* code : {"321", "322"}) DeleteResultRows(run, code);
    // A walk in working-set order; a tax row appended takes its place in
    // that order and is visited too when it sorts after the item.
    for (size_t i = 0; i < run.rows.size(); ++i) {
        // Taken by value because the append below changes the working set this index reads.
        const SzamfejtRow current = run.rows[i];
        const FieldValues* item = ctx.PayItem(current.SF_JCKOD);
        if (!PayItemFlag(item, "JC_ELKULADO")) continue;
        // A row without SF_ADOALAP has base 0, hence tax 0, and is skipped.
        const long long base = Money(current.SF_ADOALAP.value_or(0)).Round();
        const long long tax = Percent(item->Num("JC_LINADO"), base).Round();
        if (tax == 0) continue;
        const std::string code = PayItemFlag(item, "JC_SZJAKOT") ? "322" : "321";
        AppendResultRow(run, code, static_cast<double>(tax), static_cast<double>(base));
        SzamfejtRow appended = current;
        appended.SF_JCKOD = code;
        appended.SF_SORSZAM.reset();
        appended.SF_RJSORSZAM.reset();
        // The appended row's key is approximated by the current row's key with the new code and no
        // serial numbers. If it sorts before the current row, the current row has moved up one
        // place. For example, the current row at i = 5 is now at 6, so ++i plus the loop step
        // lands on 7 and the row is not taxed twice.
        if (KeyLess(appended, current)) ++i;
    }
}

}  // namespace payroll
