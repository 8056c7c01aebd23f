#include "payroll/engine/SzhaAllowances.h"

#include "payroll/engine/Contributions.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/EmployerCharges.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Parameters.h"
#include "platform/os/DayNumber.h"

namespace payroll {
namespace {

enum class Rate { A, B, None };
enum class Cap { Minimum, FourMinimum, Hundred, HundredByHours, Fixed };

struct AllowanceCode {
    const char* code;
    Rate rate1, rate2;
    Cap cap;
    double fixed = 0;
};

// clang-format off
const AllowanceCode kCodes[] = {
    {"06", Rate::B, Rate::None, Cap::HundredByHours},
    {"09", Rate::B, Rate::A,    Cap::HundredByHours},
    {"10", Rate::B, Rate::A,    Cap::Hundred},
    {"11", Rate::B, Rate::A,    Cap::HundredByHours},
    {"17", Rate::B, Rate::None, Cap::FourMinimum},
    {"18", Rate::A, Rate::None, Cap::Minimum},
    {"19", Rate::A, Rate::None, Cap::Minimum},
    {"20", Rate::B, Rate::A,    Cap::Minimum},
    {"21", Rate::B, Rate::A,    Cap::Minimum},
    {"22", Rate::B, Rate::None, Cap::Minimum},
    {"23", Rate::A, Rate::None, Cap::Fixed, 138521.5},
    {"24", Rate::B, Rate::None, Cap::Fixed, 500000},
    {"25", Rate::A, Rate::None, Cap::Fixed, 200000},
};
// clang-format on

const AllowanceCode* CodeRow(const std::string& code) {
    for (const AllowanceCode& c : kCodes)
        if (code == c.code) return &c;
    return nullptr;
}

// The cap on the base of the code's allowance.
Money CapOf(const AllowanceCode& c, const FieldValues& e, const Money& minimumWage) {
    switch (c.cap) {
        case Cap::Minimum:
            return minimumWage;
        case Cap::FourMinimum:
            return Money(4) * minimumWage;
        case Cap::Hundred:
            return 100000;
        case Cap::HundredByHours: {
            const double hours = e.Num("DG_NAPIKOTORA");
            return hours != 0 ? Min(Money(hours) * Money(100000) / Money(8), 100000) : Money(100000);
        }
        case Cap::Fixed:
            return c.fixed;
    }
    return minimumWage;
}

// Whether a version's days earn the allowance: liable to the tax, with an
// allowance code the table knows.
bool EarnsAllowance(const FieldValues& v) {
    return v.Text("DG_SZHA") == "I" && KnownAllowanceCode(v.Text("DG_SZHAKEDVKOD"));
}

// The month is settled as one: its allowance is worked out on this
// payment's rows and the month's other saved payments' together, as one
// payment of their sum. Under the small business tax the saved rows keep no
// allowance to settle against (332K replaces it): each payment stands alone.
std::vector<const SzamfejtRow*> OthersOfMonth(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    if (ctx.company.Text("CG_KIVA") == "I") return {};
    return OtherPaymentsOfMonth(ctx);
}

// In a month split where the insurance changes, only the days that earn the
// allowance count (ShareOfVersions); otherwise every row, the month having
// one version.
Money SumOfFlag(const PayrollRun& run, const std::vector<const SzamfejtRow*>& others, const char* flag,
                const char* value) {
    const RunContext& ctx = run.Context();
    const MonthVersions mv = VersionsOfMonth(ctx);
    Money sum;
    const auto add = [&](const SzamfejtRow& r) {
        const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
        if (!item || item->Text(flag) != value) return;
        const Money base = r.SF_JARALAP.value_or(0);
        sum += mv.Split() ? ShareOfVersions(run, r, mv, base, EarnsAllowance) : base;
    };
    for (const SzamfejtRow& r : run.rows.Rows()) add(r);
    for (const SzamfejtRow* r : others) add(*r);
    return sum;
}

}  // namespace

bool KnownAllowanceCode(const std::string& code) { return CodeRow(code) != nullptr; }

void TellUnknownAllowanceCode(const RunContext& ctx) {
    const std::string code = ctx.employee.Text("DG_SZHAKEDVKOD");
    if (code.empty() || KnownAllowanceCode(code)) return;
    ctx.Message(MessageKind::Info, TheEmployee(ctx) + "SZHA kedvezmény kódja (" + code + ") a " +
                                       std::to_string(ctx.year) +
                                       ". évben nem érvényes, ezért kedvezményt nem számol! Javítsa a "
                                       "dolgozó adatlapján.");
}

Money SzhaLiableBase(const PayrollRun& run) { return SumOfFlag(run, OthersOfMonth(run), "JC_SZHAKOT", "I"); }

Money SickPayBase(const PayrollRun& run) { return SumOfFlag(run, OthersOfMonth(run), "JC_SZABTIP", "2"); }

Money AllowanceBaseForPeriod(const PayrollRun& run, double from, double to, Money base, const Money& cap) {
    const RunContext& ctx = run.Context();
    const long long days = Kerekit(to - from + 1);
    const int monthDays = os::DaysInMonth(ctx.year, ctx.month);
    const bool partial = PartialMonth(run);
    const Money earned = base;
    if (partial) base = cap;
    // A whole month keeps the exact figure.
    Money x = days == monthDays ? Min(cap, base) : Min(cap, base) / Money(monthDays) * Money(days);
    x = Min(x, base);
    if (partial) {
        Money wages;
        for (const SzamfejtRow& r : run.rows.Rows())
            if (r.SF_JCKOD == "270") wages += r.Osszeg();
        wages += SumOfCode(OthersOfMonth(run), "270").osszeg;
        x = Min(x, wages);
        // The month's wages include the days that earn no allowance.
        if (VersionsOfMonth(ctx).Split()) x = Min(x, earned);
    }
    return Max(Money(), x);
}

long long SzhaAmountDue(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    if (!LiableInMonth(ctx, VersionsOfMonth(ctx), "DG_SZHA")) return 0;
    return Percent(SzhaSzazalek(run.Context().month), SzhaBase(run)).Round();
}

void CalcSzhaAllowances(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const FieldValues& e = ctx.employee;
    const std::string code = e.Text("DG_SZHAKEDVKOD");
    if (code.empty()) return;
    // A code the table lacks (one the law no longer has) earns nothing; the
    // run names it at opening (TellUnknownAllowanceCode).
    const AllowanceCode* row = CodeRow(code);
    if (!row) {
        DeleteResultRow(run, "327");
        DeleteResultRow(run, "328");
        return;
    }
    const double start = e.Num("DG_SZHAKEDVKEZD") != 0 ? e.Num("DG_SZHAKEDVKEZD") : PayrollMonthStart(run);
    const double end = e.Num("DG_SZHAKEDVVEG") != 0 ? e.Num("DG_SZHAKEDVVEG") : PayrollMonthEnd(run);
    double change = e.Num("DG_SZHAKEDVVALT");
    if (change == 0) change = e.Num("DG_SZHAKEDVVEG") != 0 ? e.Num("DG_SZHAKEDVVEG") : PayrollMonthEnd(run);
    const std::vector<const SzamfejtRow*> others = OthersOfMonth(run);
    const Money base0 = SumOfFlag(run, others, "JC_SZHAKOT", "I") - SumOfFlag(run, others, "JC_SZABTIP", "2");
    // The month's social contribution tax and its base: this payment's, as
    // CalcSzha will write them, and the other payments' rows 330. The
    // allowance never exceeds them.
    const RowSums others330 = SumOfCode(others, "330");
    const bool liable = LiableInMonth(ctx, VersionsOfMonth(ctx), "DG_SZHA");
    const Money szhaBase = (liable ? SzhaBase(run) : Money()) + Money(others330.jaralap);
    const Money szhaDue = Max(Money(), Money(SzhaAmountDue(run)) + Money(others330.osszeg));
    const Money rateA = ErtekkeszletSzam(ctx, param::kSzhaAllowanceRateA),
                rateB = ErtekkeszletSzam(ctx, param::kSzhaAllowanceRateB);
    const Money minimumWage = ErtekkeszletSzam(ctx, param::kMinimumWage);
    const auto rateOf = [&](Rate r) { return r == Rate::A ? rateA : r == Rate::B ? rateB : Money(); };
    const Money rates[2] = {rateOf(row->rate1), rateOf(row->rate2)};
    const Money cap = CapOf(*row, e, minimumWage);

    const double from[2] = {PeriodStartInMonth(run, FirstDayOfMonth(start), 0),
                            PeriodStartInMonth(run, FirstDayOfNextMonth(change - 1), 0)};
    const double to[2] = {PeriodEndInMonth(run, LastDayOfMonth(change - 1), 0),
                          PeriodEndInMonth(run, LastDayOfMonth(end), 0)};
    const Money s = SzhaSzazalek(ctx.month);
    const bool keepsFirstHalfRate =
        ctx.month >= 7 && (code == "06" || code == "09" || code == "10" || code == "11");
    // Period 2's allowance replaces period 1's; no allowance leaves them 0.
    Money chosenBase, chosenAmount, chosenRate;
    for (int i = 0; i < 2; ++i) {
        const Money b = Max(Money(), Min(AllowanceBaseForPeriod(run, from[i], to[i], base0, cap), szhaBase));
        Money a;
        if (keepsFirstHalfRate)
            a = Min(s * (Money(0.195) * b / Money(0.175) * rates[i] / Money(100)) / Money(100), szhaDue);
        else
            a = Min(Percent(s, Percent(rates[i], b)), szhaDue);
        if (!a.IsZero()) chosenBase = b, chosenAmount = a, chosenRate = rates[i];
    }
    // This payment carries the month's allowance less what the others took;
    // a row giving some back keeps their percentage, so the sheets net it
    // with theirs.
    double rate = static_cast<double>(chosenRate.Value());
    for (const SzamfejtRow* r : others)
        if (rate == 0 && r->SF_JCKOD == "327") rate = r->SF_SZHAKEDVSZAZ.value_or(0);
    const double base = static_cast<double>(chosenBase.Round()) - run.eves.HaviKorabbi327;
    const double amount = static_cast<double>(chosenAmount.Round()) - SumOfCode(others, "328").osszeg;
    if (base != 0 || amount != 0) {
        PutResultRow(run, "327", base, 0, 0, rate);
        PutResultRow(run, "328", amount, 0, 0, rate);
    } else {
        DeleteResultRow(run, "327");
        DeleteResultRow(run, "328");
    }
}

}  // namespace payroll
