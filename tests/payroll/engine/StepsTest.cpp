/*
 * Tests for the payroll engine's calculation steps. Each test builds a PayrollRun from the
 * fixture's ctx, seeds its working rows with Assign, calls one or a few step functions and checks
 * amounts and bases by item code. Several tests reuse one run while changing ctx or run.eves
 * between calls; the expectations show the run reads them as they stand at each call, so a change
 * must come before the call it targets and be undone where later calls must not see it. Steps that
 * feed each other are called in that order: contributions before income tax, EvesOsszesen before
 * the pension contribution, and the small business tax rows around CalcSzha.
 */
#include "StepsFixture.h"
#include "payroll/engine/Contributions.h"
#include "payroll/engine/EmployerCharges.h"
#include "payroll/engine/IncomeTax.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/SecondStage.h"
#include "payroll/engine/SzhaAllowances.h"

using namespace payroll;
using namespace enginetest;

namespace {

// The cases fit a whole month counting as 30 days, even February, with absence days taken from the
// month's calendar length. For example, March less 2 days is 31 - 2 = 29, March less 1 is 30, and
// February less 2 is 26. An entry on 10 April gives 10..30, which is 21 days. Entry and leaving on
// the 10th and 20th give 11 days. Any entry or leaving inside the month marks it partial.
TEST_F(StepsTest, InsuredDaysOfTheMonth) {
    struct Case {
        int month;
        double entry, leaving;
        int absenceDays;
        int expected;
        bool partial;
    };
    // A date of 0 means the employee has no entry or leaving date.
    const double none = 0;
    // clang-format off
    const Case cases[] = {
        {2, none,                         none,                         0, 30, false},
        {2, none,                         none,                         2, 26, false},
        {3, none,                         none,                         1, 30, false},
        {3, none,                         none,                         2, 29, false},
        {4, os::EncodeDate(2019, 4, 10),  none,                         0, 21, true},
        {4, os::EncodeDate(2019, 4, 10),  os::EncodeDate(2019, 4, 20),  0, 11, true},
        {4, os::EncodeDate(2017, 1, 1),   none,                         0, 30, false},
        {4, none,                         os::EncodeDate(2019, 4, 20),  40, 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        ctx.month = c.month;
        ctx.employee.Set("DG_BELEPDAT", c.entry);
        ctx.employee.Set("DG_KILEPDAT", c.leaving);
        PayrollRun run(ctx);
        // An absence row is added only when the case has absence days, so the other cases run on
        // an empty working set.
        if (c.absenceDays) run.rows.Assign({Absence(c.absenceDays)});
        EXPECT_EQ(InsuredDaysInMonth(run), c.expected) << c.month << " " << c.absenceDays;
        EXPECT_EQ(PartialMonth(run), c.partial) << c.month;
    }
}

// Leaving on 10 March prorates the minimum by calendar days: 149 000 / 31 × 10, rounded by
// Kerekit. The calendar is rebuilt to hold March only, so February has no days and the call
// throws.
TEST_F(StepsTest, EntrepreneurMinimumBase) {
    ctx.employee.Set("DG_BERFORM", "0");
    ctx.employee.Set("DG_ALKMIN", "6");
    ctx.employee.Set("DG_KILEPDAT", os::EncodeDate(2019, 3, 10));
    ctx.calendar.Edit().clear();
    for (int d = 1; d <= 31; ++d) {
        CalendarDay day;
        day.month = 3;
        day.day = d;
        day.date = os::EncodeDate(2019, 3, d);
        ctx.calendar.Edit().push_back(day);
    }
    PayrollRun run(ctx);
    EXPECT_EQ(EntrepreneurMinimumBase(run, 0), Kerekit(149000.0L / 31 * 10)) << "10 days of 31";
    // The same run is reused: changing ctx.month alone changes the result, so the run reads ctx at
    // each call.
    ctx.month = 4;
    EXPECT_EQ(EntrepreneurMinimumBase(run, 0), 0) << "after the month of leaving";
    ctx.month = 2;
    EXPECT_THROW(EntrepreneurMinimumBase(run, 0), CalculationError) << "no calendar days in February";

    // Each day without contribution counts once, in its month: a row from
    // 27 February to 5 March takes March's 5 days, the year's earlier
    // payments theirs of March (2), and a row saved in April dated back from
    // 30 March its 2: 31 - 9 = 22 days.
    ctx.month = 3;
    // Clears the leaving date so the whole of March counts before days without contribution are
    // taken off.
    ctx.employee.Set("DG_KILEPDAT", 0.0);
    SzamfejtRow across = Absence(7);
    across.SF_TOL = os::EncodeDate(2019, 2, 27);
    across.SF_IG = os::EncodeDate(2019, 3, 5);
    SzamfejtRow april = Absence(4);
    april.SF_HONAP = 4;
    april.SF_TOL = os::EncodeDate(2019, 3, 30);
    april.SF_IG = os::EncodeDate(2019, 4, 2);
    ctx.savedRows = {april};
    run.rows.Assign({across});
    // March has 31 days. The cross-month row gives March's 5 days (1..5 March), the year's earlier
    // payments give 2, and the April row dated from 30 March gives 2. That leaves 31 - 5 - 2 - 2 =
    // 22 days.
    run.eves.EvesJarulekmentesNapok[3] = 2;
    EXPECT_EQ(EntrepreneurMinimumBase(run, 0), Kerekit(149000.0L / 31 * 22));
    // Reset so the contribution checks below do not inherit the saved April row or the year's day
    // count.
    ctx.savedRows.clear();
    run.eves = {};

    // The declared minimum raises the bases of the contribution steps.
    ctx.month = 3;
    ctx.employee.Set("DG_KILEPDAT", 0.0);
    // With a declared minimum of 200 000 against a 50 000 wage, the expected bases are 300 000 for
    // 304 and 706A and 200 000 for 700A. None of them follows the wage.
    ctx.employee.Set("DG_VALLALKMINBER", 200000.0);
    for (const char* flag : {"DG_MPJDOLG", "DG_NYUGJAR", "DG_EGBIZJARTERM"}) ctx.employee.Set(flag, "I");
    run.rows.Assign({Wage(50000)});
    CalcLabourMarketContribution(run);
    CalcPensionContribution(run);
    CalcHealthContributions(run);
    EXPECT_EQ(Base(run, "304"), 300000);
    EXPECT_EQ(Base(run, "706A"), 300000);
    EXPECT_EQ(Base(run, "700A"), 200000);
}

// The last argument names the row left out by its SF_SORSZAM. With 2, only the first wage counts:
// base is 100 000 + 1 000 = 101 000 and pension is 100 000 + 2 000 = 102 000. The shortfall is 149
// 000 - 101 000 = 48 000.
TEST_F(StepsTest, EntrepreneurBaseTotalsLeaveTheEditedRowOut) {
    PayrollRun run(ctx);
    SzamfejtRow first = Wage(100000), second = Wage(50000);
    first.SF_SORSZAM = 1;
    second.SF_SORSZAM = 2;
    second.SF_RJSORSZAM = 1;
    run.rows.Assign({first, second});
    run.eves.EvesJovedelemJarAlap = 1000;
    run.eves.EvesNyugKotOsszeg = 2000;
    double base = 0, pension = 0, shortfall = 149000;
    EntrepreneurBaseTotals(run, base, pension, shortfall, 2);
    EXPECT_EQ(base, 101000);
    EXPECT_EQ(pension, 102000);
    EXPECT_EQ(shortfall, 48000) << "the minimum less the base";
    // With 0, no row is left out: base is 151 000 and pension is 152 000. The shortfall comes out
    // as their difference, 1 000, not the 50 000 passed in.
    base = pension = 0, shortfall = 50000;
    EntrepreneurBaseTotals(run, base, pension, shortfall, 0);
    EXPECT_EQ(shortfall, 152000 - 151000) << "pension-liable total above the minimum";
}

// A 300 000 wage gives 30 000, which is 10 %. A 701A row already present is not touched while
// DG_MNYP is empty.
TEST_F(StepsTest, PensionContribution) {
    ctx.employee.Set("DG_NYUGJAR", "I");
    PayrollRun run(ctx);
    run.rows.Assign({Wage(300000), Row("701A", 5)});
    CalcPensionContribution(run);
    EXPECT_EQ(Amount(run, "700A"), 30000);
    EXPECT_EQ(Amount(run, "701A"), 5) << "a non-member's 701A is not touched";

    // Once DG_MNYP is set, the charge moves to 701A and the existing 700A row is emptied.
    ctx.employee.Set("DG_MNYP", "0101");
    run.rows.Assign({Wage(300000), Row("700A", 1)});
    CalcPensionContribution(run);
    EXPECT_EQ(Amount(run, "701A"), 30000);
    EXPECT_FALSE(Amount(run, "700A"));

    // EVA of employment kind "7": 4 percent of the EVA row's base.
    ctx.employee.Set("DG_MNYP", "");
    // With DG_EVA and employment kind "7", the 700A base is 4 % of the EVA row's 1 000 000 base,
    // which is 40 000. The wage is not used for it.
    ctx.employee.Set("DG_EVA", "I");
    ctx.employee.Set("DG_ALKMIN", "7");
    SzamfejtRow eva = Row("360", 150000);
    eva.SF_JARALAP = 1000000;
    run.rows.Assign({Wage(300000), eva});
    CalcPensionContribution(run);
    EXPECT_EQ(Base(run, "700A"), 40000);

    // A negative cumulative base is charged as it comes.
    ctx.employee.Set("DG_EVA", "N");
    run.rows.Assign({Wage(100000)});
    // The year's earlier deducted base of 150 000 exceeds this month's 100 000 wage. The base
    // becomes -50 000 and the charge -5 000; it is not clipped to zero.
    run.eves.EvesNyugLevontAlap = 150000;
    CalcPensionContribution(run);
    EXPECT_EQ(Base(run, "700A"), -50000);
    EXPECT_EQ(Amount(run, "700A"), -5000);
}

// The year's pension base counts a saved month only when the version its run
// was made with was liable then: a commission contract liable from August is
// charged on August's income part alone, where a liable month charged short is
// caught up. Each month's contribution stays 10 % of its base.
TEST_F(StepsTest, TheYearsPensionBaseCountsOnlyMonthsLiableThen) {
    struct Version {
        const char* nyugjar;
        double start, end;  // 0: open
    };
    struct Saved {
        int month;
        double base, charged;  // the wage's pension base and the 700A's
    };
    struct Case {
        const char* name;
        std::vector<Version> versions;  // the history, then the current record
        std::vector<Saved> saved;
        int month;
        double expected;
    };
    // Every date is in 2019, and each month is paid on the 5th of the next month.
    const auto d = [](int m, int day) { return os::EncodeDate(2019, m, day); };
    // clang-format off
    const Case cases[] = {
        {"off in July, on from August", {{"N", 0, d(7, 31)}, {"I", d(8, 1), 0}},
         {{7, 180000, 0}}, 8, 180000},
        {"a month off between two liable ones",
         {{"I", 0, d(7, 31)}, {"N", d(8, 1), d(8, 31)}, {"I", d(9, 1), 0}},
         {{7, 180000, 180000}, {8, 27000, 0}}, 9, 180000},
        {"a liable month charged short is caught up", {{"I", 0, d(7, 31)}, {"I", d(8, 1), 0}},
         {{7, 180000, 0}}, 8, 360000},
        {"no versions: every month as the record", {},
         {{7, 180000, 0}}, 8, 360000},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.month = c.month;
        ctx.paymentDate = d(c.month + 1, 5);
        ctx.employeeVersions.clear();
        for (const Version& v : c.versions) {
            // Each version starts as a copy of the current record, so only its DG_NYUGJAR flag and
            // validity dates differ.
            FieldValues e = ctx.employee;
            e.Set("DG_NYUGJAR", v.nyugjar);
            if (v.start) e.Set("DG_ERVENYKEZD", v.start);
            if (v.end) e.Set("DG_ERVENYVEG", v.end);
            ctx.employeeVersions.push_back(e);
        }
        // The record is kept here and restored at the end of the loop, so the case's liable flag
        // does not carry into the next case.
        const FieldValues current = ctx.employee;
        ctx.employee.Set("DG_NYUGJAR", "I");
        ctx.savedRows.clear();
        for (const Saved& s : c.saved) {
            ctx.savedRows.push_back(Wage(s.base));
            // The saved 700A row carries the charged base in SF_JARALAP and a tenth of it as its
            // amount.
            SzamfejtRow charged = Row("700A", s.charged / 10);
            charged.SF_JARALAP = s.charged;
            ctx.savedRows.push_back(charged);
            // Stamps the two rows just pushed, the wage and its 700A, with the saved month and
            // that month's payment date.
            for (size_t i = ctx.savedRows.size() - 2; i < ctx.savedRows.size(); ++i) {
                ctx.savedRows[i].SF_HONAP = s.month;
                ctx.savedRows[i].SF_KIFIZDAT = d(s.month + 1, 5);
            }
        }
        PayrollRun run(ctx);
        run.rows.Assign({Wage(180000)});
        // The year's totals must be gathered before the contribution step reads them from
        // run.eves.
        EvesOsszesen(run);
        CalcPensionContribution(run);
        // Traces: July not liable gives August's 180 000 only. July liable but charged 0 gives 180
        // 000 + 180 000 = 360 000. A liable July charged in full followed by a month off gives 180
        // 000.
        EXPECT_EQ(Base(run, "700A"), c.expected);
        EXPECT_EQ(Amount(run, "700A"), c.expected / 10);
        ctx.employee = current;
    }
}

// In the first case, 15 % of the 200 000 wage is 30 000 (309 and 320), 306 is 8 000 and 300 is 20
// 000. A family allowance of 66 667 lowers 320 by 66 667 × 15 % = 10 000, to 20 000.
TEST_F(StepsTest, IncomeTaxAdvance) {
    struct Case {
        const char* why;
        double csalkedv;
        const char* csjarkedverv;
        double wage;
        std::vector<std::pair<const char*, double>> expected;
    };
    const Case cases[] = {
        {"no allowance", 0, "N", 200000, {{"309", 30000}, {"320", 30000}, {"306", 8000}, {"300", 20000}}},
        {"family allowance", 66667, "N", 200000, {{"309", 30000}, {"320", 20000}, {"314A", 66667}}},
        {"family allowance against contributions",
         500000,
         "I",
         200000,
         {{"320", 0}, {"306", 0}, {"307", 0}, {"300", 0}, {"314A", 426667}}},
        {"a remainder that lowers health only",
         266667,
         "I",
         200000,
         {{"320", 0}, {"306", 0}, {"307", 4000}, {"300", 20000}}},
    };
    ctx.employee.Set("DG_NYUGJAR", "I");
    ctx.employee.Set("DG_EGBIZJARTERM", "I");
    ctx.employee.Set("DG_EGBIZJARPENZ", "I");
    for (const Case& c : cases) {
        ctx.employee.Set("DG_CSALKEDV", c.csalkedv);
        ctx.employee.Set("DG_CSJARKEDVERV", c.csjarkedverv);
        PayrollRun run(ctx);
        run.rows.Assign({Wage(c.wage)});
        CalcPensionContribution(run);
        CalcHealthContributions(run);
        CalcIncomeTaxAdvance(run);
        for (auto [code, amount] : c.expected) EXPECT_EQ(Amount(run, code), amount) << c.why << " " << code;
        // In every case the 309 row's tax base is the whole wage, whatever allowance applies.
        EXPECT_EQ(TaxBase(run, "309"), c.wage) << c.why;
        if (c.csalkedv == 0) {
            EXPECT_FALSE(Amount(run, "314A")) << c.why;
        }
        // None of the cases may produce a 313A or 315 row.
        EXPECT_FALSE(Amount(run, "313A") || Amount(run, "315")) << c.why;
    }

    // 15 percent exactly: 1.5 rounds to 2, 1 500.15 to 1 500.
    for (auto [base, tax] : {std::pair{10.0, 2.0}, {10001.0, 1500.0}}) {
        // 15 % of 10 is 1.5, which rounds up to 2. 15 % of 10 001 is 1 500.15, which rounds to 1
        // 500.
        PayrollRun run(ctx);
        run.rows.Assign({Row("220A", base)});
        CalcTax300A(run);
        EXPECT_EQ(Amount(run, "300A"), tax);
        EXPECT_EQ(Base(run, "300A"), base);
    }
}

TEST_F(StepsTest, SocialContributionTaxAndAllowances) {
    ctx.employee.Set("DG_SZHA", "I");
    struct Case {
        int month;
        double base;
        double expected;
    };
    // The rate is 19.5 % in June and 17.5 % from July. 300 100 × 19.5 % = 58 519.5, which rounds
    // to 58 520.
    for (const Case& c : {Case{6, 200000, 39000}, {7, 200000, 35000}, {6, 300100, 58520}}) {
        ctx.month = c.month;
        PayrollRun run(ctx);
        run.rows.Assign({Wage(c.base)});
        CalcSzha(run);
        EXPECT_EQ(Amount(run, "330"), c.expected) << c.month << " " << c.base;
    }

    ctx.employee.Set("DG_SZHAKEDVKOD", "06");
    // Each call empties the calendar and sets the daily hours. Half the hours (4 instead of 8)
    // halve the 327 allowance from 100 000 to 50 000.
    auto allowance = [&](int month, double hours) {
        ctx.month = month;
        ctx.employee.Set("DG_NAPIKOTORA", hours);
        ctx.calendar.Edit().clear();
        PayrollRun run(ctx);
        run.rows.Assign({Wage(300000)});
        CalcSzhaAllowances(run);
        return std::pair{Amount(run, "327"), Amount(run, "328")};
    };
    EXPECT_EQ(allowance(1, 8), std::pair(std::optional<double>(100000), std::optional<double>(9750)));
    EXPECT_EQ(allowance(7, 8).second, 9750) << "the first-half rate kept, below the tax due";
    EXPECT_EQ(allowance(1, 4).first, 50000);
    // Sick pay lowers the base; an earlier payment of the month used 60 000 of the cap.
    {
        ctx.month = 1;
        ctx.employee.Set("DG_NAPIKOTORA", 8.0);
        PayrollRun run(ctx);
        SzamfejtRow sick = Row("150", 0);
        sick.SF_JARALAP = 270000;
        // Catalogue fields mark item 150 so that its SF_JARALAP counts as sick pay lowering the
        // allowance base.
        AddItem(PayItem("150", "1", "0", "I", {{"JC_SZABTIP", "2"}, {"JC_SZHAKOT", "I"}}));
        run.rows.Assign({Wage(300000), sick});
        // The allowance is capped at 100 000 a month. An earlier payment used 60 000 of it, so 40
        // 000 remains.
        run.eves.HaviKorabbi327 = 60000;
        CalcSzhaAllowances(run);
        EXPECT_EQ(Amount(run, "327"), 40000);
        // Zeroed before the second check, so that check sees the full cap again.
        run.eves.HaviKorabbi327 = 0;
        sick.SF_JARALAP = 50000;
        run.rows.Assign({Wage(80000), sick});
        CalcSzhaAllowances(run);
        EXPECT_EQ(Amount(run, "327"), 80000) << "80 000 + 50 000 liable, less 50 000 sick pay";
    }

    ctx.employee.Set("DG_SZHAKEDVKOD", "20");
    ctx.employee.Set("DG_SZHAKEDVVALT", os::EncodeDate(2019, 5, 1));
    // Code "20" with a change date of 1 May: the 328 row's rate is 50 in April and 100 from May.
    auto rate = [&](int month) {
        ctx.month = month;
        PayrollRun run(ctx);
        run.rows.Assign({Wage(100000)});
        CalcSzhaAllowances(run);
        return run.rows[run.rows.FindFirst("328")].SF_SZHAKEDVSZAZ;
    };
    EXPECT_EQ(rate(4), 50) << "\"23b\" before the change";
    EXPECT_EQ(rate(5), 100) << "\"23a\" from it";

    // Small business tax: the allowance rows and 330 give way to 332K and 332A.
    ctx.employee.Set("DG_SZHAKEDVKOD", "");
    ctx.company.Set("CG_KIVA", "I");
    ctx.month = 3;
    PayrollRun run(ctx);
    SzamfejtRow half = Row("327", 100000), full = Row("327", 80000);
    half.SF_SZHAKEDVSZAZ = 50;
    full.SF_SZHAKEDVSZAZ = 100;
    full.SF_RJSORSZAM = 1;
    // Under the small business tax, the 50 % row counts half of 100 000 and the 100 % row all of
    // 80 000. Together they give 50 000 + 80 000 = 130 000 on 332K.
    run.rows.Assign({Wage(300000), half, full, Row("328", 9750)});
    // The allowance row is built first, then CalcSzha, then the base row; after this sequence 327,
    // 328 and 330 are expected to be gone.
    AddKivaAllowanceRow(run);
    CalcSzha(run);
    AddKivaBaseRow(run);
    EXPECT_EQ(Amount(run, "332K"), 130000);
    EXPECT_EQ(Amount(run, "332A"), 300000);
    EXPECT_FALSE(Amount(run, "327") || Amount(run, "328") || Amount(run, "330"));
}

// 1.5 % of the liable wages, less the base a full allowance already spares;
// nothing for a company under the small business tax, for employment kind
// "5" or for a working pensioner, whose pay bears no social contribution tax.
TEST_F(StepsTest, VocationalContributionByEmployer) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> employee;
        const char* kiva;
        std::optional<double> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"an employee",                 {},                          "N", 3000},
        {"a full allowance's base out", {{"DG_SZHAKEDVKOD", "06"}},  "N", 1500},
        {"small business tax",          {},                          "I", std::nullopt},
        {"employment kind 5",           {{"DG_ALKMIN", "5"}},        "N", std::nullopt},
        {"a working pensioner",         {{"DG_NYUGDIJAS", "I"}},     "N", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case works on its own copy of ctx, so employee flags set for one case do not reach
        // the next.
        RunContext caseCtx = ctx;
        for (auto [field, value] : c.employee) caseCtx.employee.Set(field, value);
        caseCtx.company.Set("CG_KIVA", c.kiva);
        PayrollRun run(caseCtx);
        SzamfejtRow allowance = Row("327", 100000);
        allowance.SF_SZHAKEDVSZAZ = 100;
        run.rows.Assign({Wage(200000), allowance});
        // 1.5 % of the 200 000 wage is 3 000. A full allowance on a 100 000 base leaves 100 000
        // liable, giving 1 500.
        CalcVocationalContribution(run);
        EXPECT_EQ(Amount(run, "351"), c.expected) << c.what;
    }
}

// Kept as they stand though odd: "326" is the tax of the last marked row of
// the month's rate, not of their sum, and "390" and "394" charge the year's
// "108" again with this month's.
TEST_F(StepsTest, SzhaDeductionAndTheChargesOnItem108) {
    ctx.employee.Set("DG_SZHALEV", "I");
    ctx.employee.Set("DG_SZHA", "I");
    AddItem(PayItem("205", "1", "0", "I", {{"JC_SZHALEV", "I"}}));
    AddItem(PayItem("290", "1", "0", "I", {{"JC_SZHALEV", "I"}}));
    AddItem(PayItem("326", "8"));
    AddItem(PayItem("108", "1"));
    // Builds a row carrying the rate its deduction is charged at, in SF_SZHASZAZLEV.
    auto marked = [this](const char* code, double amount, double rate) {
        SzamfejtRow r = Row(code, amount);
        r.SF_SZHASZAZLEV = rate;
        return r;
    };
    ctx.month = 6;
    PayrollRun run(ctx);
    run.rows.Assign({marked("205", 10000, 19.5), marked("290", 20000, 19.5)});
    CalcSzhaDeduction(run);
    // Both rows are at June's 19.5 %, yet 326 is 19.5 % of the last row alone: 20 000 gives 3 900.
    EXPECT_EQ(Amount(run, "326"), 3900) << "19.5 % of the last row, not 5 850";
    EXPECT_EQ(Base(run, "326"), 20000);

    ctx.month = 7;
    // In July, only the row at 17.5 % counts: 10 000 gives 1 750. The pre-existing 326 row with
    // amount 1 is overwritten.
    run.rows.Assign({marked("205", 10000, 17.5), marked("290", 20000, 19.5), Row("326", 1)});
    CalcSzhaDeduction(run);
    EXPECT_EQ(Amount(run, "326"), 1750) << "a row carried over at June's rate is left out";
    run.rows.Assign({marked("290", 20000, 19.5), Row("326", 1)});
    CalcSzhaDeduction(run);
    EXPECT_FALSE(Amount(run, "326")) << "nothing at the month's rate: the row goes";

    // 390 and 394: this month's 108 plus the year's, written even when 0.
    ctx.month = 3;
    // Each call replaces the rows and the year's 108 total, then runs both steps that read them.
    auto charges = [&](std::vector<SzamfejtRow> rows, double yearTo108) {
        run.rows.Assign(std::move(rows));
        run.eves.Eves108Osszeg = yearTo108;
        CalcSzha(run);
        CalcVocationalContribution(run);
    };
    // Base 390 is 20 000 + 30 000 = 50 000. That gives 9 750 at 19.5 % and 750 for 394 at 1.5 %.
    // The 330 charge stays 19.5 % of the wage alone.
    charges({Wage(100000), Row("108", 20000)}, 30000);
    EXPECT_EQ(Base(run, "390"), 50000);
    EXPECT_EQ(Amount(run, "390"), 9750);
    EXPECT_EQ(Amount(run, "394"), 750);
    EXPECT_EQ(Amount(run, "330"), 19500) << "108 is no part of the liable base";
    // A 108 row of 0 with nothing earlier in the year still writes 390 and 394, at 0.
    charges({Wage(100000), Row("108", 0)}, 0);
    EXPECT_EQ(Amount(run, "390"), 0);
    EXPECT_EQ(Amount(run, "394"), 0);
    charges({Wage(100000)}, 30000);
    EXPECT_FALSE(Amount(run, "390") || Amount(run, "394")) << "no 108 row this month: not touched";
}

TEST_F(StepsTest, SecondStageItems) {
    PayrollRun run(ctx);
    run.rows.Assign({Row("282A", 100000)});
    // A 282A row of 100 000 produces four rows: 320A 9 500, 320B 3 900, 320C 1 600 and 340B 19
    // 500.
    CalcEkho(run);
    for (auto [code, amount] :
         {std::pair{"320A", 9500.0}, {"320B", 3900.0}, {"320C", 1600.0}, {"340B", 19500.0}})
        EXPECT_EQ(Amount(run, code), amount) << code;
    ctx.month = 8;
    // Recomputed in August: 340B falls to 17 500. For a pensioner, 340C is 11 100 and 320A is
    // emptied.
    CalcEkho(run);
    EXPECT_EQ(Amount(run, "340B"), 17500);
    ctx.employee.Set("DG_NYUGDIJAS", "I");
    CalcEkho(run);
    EXPECT_EQ(Amount(run, "340C"), 11100);
    EXPECT_FALSE(Amount(run, "320A"));

    ctx.month = 6;
    // Catalogue fields mark item 250 as a fringe benefit. A 10 000 row then yields 334B 1 770 and
    // 341B 2 301, with no 334A.
    AddItem(PayItem("250", "2", "0", "I", {{"JC_TERMJUTADO", "I"}, {"JC_SZHANEMKEDV", "I"}}));
    run.rows.Assign({Row("250", 10000)});
    CalcFringeBenefitIncomeTax(run);
    CalcFringeBenefitSzhaNonKiva(run);
    EXPECT_EQ(Amount(run, "334B"), 1770);
    EXPECT_EQ(Amount(run, "341B"), 2301);
    EXPECT_FALSE(Amount(run, "334A"));

    AddItem(PayItem("260", "1", "0", "I", {{"JC_ELKULADO", "I"}, {"JC_LINADO", 15.0}, {"JC_SZJAKOT", "I"}}));
    SzamfejtRow a = Row("260", 10000), b = Row("260", 3333), stale = Row("322", 1);
    a.SF_ADOALAP = 10000;
    b.SF_ADOALAP = 3333;
    b.SF_RJSORSZAM = 1;
    // Two rows with their own tax bases stand beside two stale 322 rows. They are expected to be
    // replaced by one 322 per row: 15 % of 10 000 is 1 500, and 15 % of 3 333 is 499.95, rounded
    // to 500. Each new row keeps its source base in SF_JARALAP.
    run.rows.Assign({a, b, stale, Row("322", 2)});
    CalcSeparatelyTaxedItems(run);
    std::vector<std::pair<double, double>> taxes;
    for (const SzamfejtRow& r : run.rows.Rows())
        if (r.SF_JCKOD == "322") taxes.emplace_back(r.Osszeg(), r.SF_JARALAP.value_or(0));
    EXPECT_EQ(taxes, (std::vector<std::pair<double, double>>{{1500, 10000}, {500, 3333}}));
    // A negative base gives 0. For 10, the result is 1.5, which rounds to 2.
    EXPECT_EQ(static_cast<double>(FifteenPercentOfPositive(-5).Value()), 0);
    EXPECT_EQ(FifteenPercentOfPositive(10).Round(), 2);
}

}  // namespace
