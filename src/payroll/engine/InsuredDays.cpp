/*
 * Works out the payroll month's dates and its insured days, the entrepreneur minimum bases, and
 * the insurance limit for commission contracts. Insured days are the employed days less the days
 * of absence rows whose pay item is without contribution. A full month counts as 30 days, and
 * every result is clamped to 0..30. The commission check adds up the pension-liable bases of this
 * payment and of the month's other saved payments. It compares that total with a limit drawn from
 * the minimum wage and the employment window. CommissionInsuranceText then turns the outcome into
 * an Info message.
 */
#include "payroll/engine/InsuredDays.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/NyomtatvanyCella.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/Parameters.h"
#include "payroll/engine/WageDays.h"
#include "platform/os/DayNumber.h"

namespace payroll {
namespace {

bool Entrepreneur(const RunContext& ctx) {
    // An employee counts as an entrepreneur only when DG_BERFORM is "0" and DG_ALKMIN is "6" at
    // the same time.
    return ctx.employee.Text("DG_BERFORM") == "0" && ctx.employee.Text("DG_ALKMIN") == "6";
}

// A null item counts as carrying the contribution. The code is compared as text, so "01" or "10"
// are without it.
bool WithoutContribution(const FieldValues* item) { return item && item->Text("JC_JARULKOD") > "00"; }

// The days of the month the employment covers: none in a month wholly
// before the entry or after the leaving.
int EmployedDays(const PayrollRun& run) {
    const auto [first, last] = EmployedDaysOfMonth(run.Context());
    return last - first + 1;
}

}  // namespace

int ProcessingYearNumber(const PayrollRun& run) { return run.Context().year; }
int PayrollMonth(const PayrollRun& run) { return run.Context().month; }

double PayrollMonthStart(const PayrollRun& run) {
    // Dates are day numbers from os::EncodeDate, so one can be added to step a day, as
    // FirstDayOfNextMonth does.
    return os::EncodeDate(run.Context().year, run.Context().month, 1);
}

double PayrollMonthEnd(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    return os::EncodeDate(ctx.year, ctx.month, os::DaysInMonth(ctx.year, ctx.month));
}

double FirstDayOfMonth(double d) {
    const os::YMD ymd = os::DecodeDate(d);
    return os::EncodeDate(ymd.year, ymd.month, 1);
}

double LastDayOfMonth(double d) {
    const os::YMD ymd = os::DecodeDate(d);
    return os::EncodeDate(ymd.year, ymd.month, os::DaysInMonth(ymd.year, ymd.month));
}

double FirstDayOfNextMonth(double d) { return LastDayOfMonth(d) + 1; }

double PeriodStartInMonth(const PayrollRun& run, double a, double b) {
    return NagyobbDatum(NagyobbDatum(a, b), PayrollMonthStart(run));
}

double PeriodEndInMonth(const PayrollRun& run, double a, double b) {
    return KisebbDatum(KisebbDatum(a, b), PayrollMonthEnd(run));
}

bool InPayrollMonth(const PayrollRun& run, double d) {
    // A zero date stands for no date and is never decoded.
    if (d == 0) return false;
    const os::YMD ymd = os::DecodeDate(d);
    return ymd.year == run.Context().year && ymd.month == run.Context().month;
}

int DaysWithoutContribution(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    // A row counts its days; one whose dates reach past the month or the
    // employment only the days of its dates within both, the rest count in
    // the months they lie in, as here the absences saved in other months
    // that reach into this one count theirs.
    long long n = 0;
    for (const SzamfejtRow& r : run.rows.Rows()) {
        if (!WithoutContribution(ctx.PayItem(r.SF_JCKOD)) || !IsAbsence(ctx, r)) continue;
        const int inMonth = CalendarDaysOfRowInMonth(ctx, r);
        // Example for February: a row from 28 January to 3 February spans 7 days, 3 of them in the
        // month, so it adds 3. An undated row, or one lying wholly inside the month, adds its
        // saved SF_NAP instead.
        const bool whole =
            r.SF_TOL == 0 || r.SF_IG == 0 || inMonth == Kerekit(r.SF_IG) - Kerekit(r.SF_TOL) + 1;
        n += whole ? r.SF_NAP.value_or(0) : inMonth;
    }
    // Absences saved in other months add only their calendar days that fall in this month.
    for (const SzamfejtRow& r : AbsencesFromOtherMonths(ctx))
        if (WithoutContribution(ctx.PayItem(r.SF_JCKOD))) n += CalendarDaysOfRowInMonth(ctx, r);
    return static_cast<int>(n);
}

int InsuredDaysInMonth(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    int n = EmployedDays(run) - DaysWithoutContribution(run);
    // A whole month counts as 30 days whatever its length. So 28 insured days in February become
    // 30, while 28 insured days in a 31-day month stay 28.
    if (n == os::DaysInMonth(ctx.year, ctx.month)) n = 30;
    return std::clamp(n, 0, 30);
}

int InsuredDaysInMonth(const PayrollRun& run, const char* box) {
    const RunContext& ctx = run.Context();
    const MonthVersions mv = VersionsOfMonth(ctx);
    // When the month is not split between versions, the box makes no difference and the plain
    // count is used.
    if (!mv.Split()) return InsuredDaysInMonth(run);
    // A dated row without contribution takes its days of each liable
    // period that it suspends there; an undated one is the month's version's.
    const auto daysIn = [&ctx, &mv](const SzamfejtRow& r, size_t period) {
        int n = 0;
        if (!WithoutContribution(ctx.PayItem(r.SF_JCKOD))) return n;
        for (const RowPart& part : PartsOfDatedRow(mv, ctx.year, ctx.month, r))
            if (part.period == period && !BenefitBesideWork(*part.version, r.SF_JCKOD))
                n += part.lastDay - part.firstDay + 1;
        return n;
    };
    const std::vector<SzamfejtRow> others = AbsencesFromOtherMonths(ctx);
    int n = 0;
    for (size_t p = 0; p < mv.periods.size(); ++p) {
        // Only periods whose own version ticks the box count. Each adds its length less the days
        // that rows without contribution suspend in it.
        if (mv.periods[p].version->Text(box) != "I") continue;
        n += mv.periods[p].lastDay - mv.periods[p].firstDay + 1;
        for (const SzamfejtRow& r : run.rows.Rows()) n -= daysIn(r, p);
        for (const SzamfejtRow& r : others) n -= daysIn(r, p);
    }
    // Undated rows cannot be placed in a period. Their whole SF_NAP is subtracted once, and only
    // when the current employee record ticks the box.
    if (ctx.employee.Text(box) == "I")
        for (const SzamfejtRow& r : run.rows.Rows())
            if (WithoutContribution(ctx.PayItem(r.SF_JCKOD)) && (r.SF_TOL == 0 || r.SF_IG == 0) &&
                IsAbsence(ctx, r))
                n -= static_cast<int>(r.SF_NAP.value_or(0));
    if (n == os::DaysInMonth(ctx.year, ctx.month)) n = 30;
    return std::clamp(n, 0, 30);
}

bool PartialMonth(const PayrollRun& run) {
    // The month is partial when the employed days differ from the calendar length, even if the
    // 30-day rule would later fill it.
    return EmployedDays(run) != os::DaysInMonth(run.Context().year, run.Context().month);
}

namespace {

Money MinimumForDays(const PayrollRun& run, const Money& base, const Money& factor, int insuredDays) {
    const RunContext& ctx = run.Context();
    // For anyone who is not an entrepreneur, the base is returned unchanged.
    if (!Entrepreneur(ctx)) return base;
    const Money days = insuredDays;
    // Example with factor 1 and 15 insured days: a minimum wage of 300 000 gives 300 000 / 30 × 15
    // = 150 000. The result is the largest of the base, this amount and the declared wage worked
    // out the same way.
    const Money wage = Money(ErtekkeszletSzam(ctx, param::kMinimumWage)) * factor / Money(30) * days;
    const Money declared = Money(ctx.employee.Num("DG_VALLALKMINBER")) * factor / Money(30) * days;
    return Max(base, Max(wage, declared));
}

}  // namespace

Money EntrepreneurMinimumAtFactor(const PayrollRun& run, const Money& base, const Money& factor) {
    // The check here keeps non-entrepreneurs from having their insured days counted at all.
    if (!Entrepreneur(run.Context())) return base;
    return MinimumForDays(run, base, factor, InsuredDaysInMonth(run));
}

Money EntrepreneurMinimumAtFactor(const PayrollRun& run, const Money& base, const Money& factor,
                                  const char* box) {
    if (!Entrepreneur(run.Context())) return base;
    return MinimumForDays(run, base, factor, InsuredDaysInMonth(run, box));
}

long long EntrepreneurMinimumBase(const PayrollRun& run, long long excludedRow) {
    const RunContext& ctx = run.Context();
    const int m = ctx.month;
    int c = 0, before = 0, after = 0, entryMonth = 0, leavingMonth = 12;
    const double entry = ctx.employee.Num("DG_BELEPDAT"), leaving = ctx.employee.Num("DG_KILEPDAT");
    // c is the number of calendar entries of month m, which the base is spread over.
    for (const CalendarDay& d : ctx.calendar) c += d.month == m;
    for (const CalendarDay& d : ctx.calendar) {
        // before is the number of days of the month ahead of the entry, and after the number
        // following the leaving. Example: c = 30, entry on day 11 gives before = 10; leaving on
        // day 20 gives after = 10.
        if (entry != 0 && Kerekit(d.date) == Kerekit(entry)) {
            entryMonth = d.month;
            if (d.month == m) before = d.day - 1;
        }
        if (leaving != 0 && Kerekit(d.date) == Kerekit(leaving)) {
            leavingMonth = d.month;
            if (d.month == m) after = c - d.day;
        }
    }
    const double minimumWage = ErtekkeszletSzam(ctx, param::kMinimumWage);
    const double declared = std::max(ctx.employee.Num("DG_VALLALKMINBER"), ctx.employee.Num("DG_PIACIERT"));
    long long without = 0;
    // Days without contribution shorten the base only when neither the declared wage nor the
    // market value exceeds the minimum wage.
    if (!(declared > minimumWage)) {
        // Each day in its month: the rows' days of this month, those of
        // the year's earlier payments (by the month they lie in), and those
        // of rows saved in later months dated back into it.
        for (const SzamfejtRow& r : run.rows.Rows()) {
            // excludedRow skips the row with that serial number; 0 skips nothing.
            if (r.SF_SORSZAM.value_or(0) == excludedRow && excludedRow != 0) continue;
            if (WithoutContribution(ctx.PayItem(r.SF_JCKOD))) without += CalendarDaysOfRowInMonth(ctx, r);
        }
        // The yearly array is indexed by month, so the check keeps the index within 1..12.
        if (m >= 1 && m <= 12) without += run.eves.EvesJarulekmentesNapok[m];
        for (const SzamfejtRow& r : AbsencesFromOtherMonths(ctx))
            if (r.SF_HONAP.value_or(0) > m && WithoutContribution(ctx.PayItem(r.SF_JCKOD)))
                without += CalendarDaysOfRowInMonth(ctx, r);
    }
    // January has its own minimum wage parameter. A declared amount above the minimum replaces
    // either one.
    Money p = m == 1 ? ErtekkeszletSzam(ctx, param::kJanuaryMinimumWage) : minimumWage;
    if (declared > minimumWage) p = declared;
    // Without an entry or leaving date in the calendar, entryMonth 0 and leavingMonth 12 let every
    // month through.
    if (m < entryMonth || m > leavingMonth) return 0;
    // This stops a division by zero when the calendar holds no day of the month.
    if (c == 0)
        throw CalculationError("A(z) " + std::to_string(m) + ". hónapnak nincsenek napjai a naptárban!");
    // Example: p = 300 000, c = 30, before = 10, after = 0, 5 days without contribution: 300 000 /
    // 30 × 15 = 150 000.
    return (p / Money(c) * Money(c - before - after - without)).Round();
}

void EntrepreneurBaseTotals(const PayrollRun& run, double& baseTotal, double& pensionTotal, double& shortfall,
                            long long excludedRow) {
    const RunContext& ctx = run.Context();
    // baseTotal, pensionTotal and shortfall are in-out values: the rows and the year's earlier
    // totals are added to what the caller passes in.
    Money a = baseTotal, b = pensionTotal;
    for (const SzamfejtRow& r : run.rows.Rows()) {
        if (excludedRow != 0 && r.SF_SORSZAM.value_or(0) == excludedRow) continue;
        const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
        if (!item) continue;
        // Items of type "1" add their contribution base, and pension-liable items add their
        // amount. One item may do both.
        if (item->Text("JC_TIPUS") == "1") a += r.SF_JARALAP.value_or(0);
        if (item->Text("JC_NYJKOT") == "I") b += r.Osszeg();
    }
    a += run.eves.EvesJovedelemJarAlap;
    b += run.eves.EvesNyugKotOsszeg;
    const Money c = shortfall;
    // The shortfall is measured from the larger of the pension total and the passed-in value.
    // Example: a = 100, b = 150, c = 120 gives 50, while c = 200 gives 100.
    shortfall = static_cast<double>((b > c ? b - a : c - a).Value());
    baseTotal = static_cast<double>(a.Value());
    pensionTotal = static_cast<double>(b.Value());
}

FoglalkoztatasiAblak FoglalkoztatasiAblakSzamit(double belepDat, double kilepDat, double elsoNap,
                                                double utolsoNap) {
    // The window starts as the whole month.
    FoglalkoztatasiAblak a{elsoNap, utolsoNap};
    // A month wholly after the leaving or before the entry insures no day of
    // it: the relation's last (or first) day stands as its period, outside
    // the month. Dates that cross leave the month whole, as in the payroll.
    const double belep = std::floor(belepDat), kilep = std::floor(kilepDat);
    // When the leaving date lies before the entry, these outside-month cases are skipped.
    if (!(belep != 0 && kilep != 0 && kilep < belep)) {
        // Example: leaving on 10 March, month April: the window is 10 March to 10 March.
        if (kilep != 0 && kilep < elsoNap) return {kilep, kilep};
        if (belep != 0 && belep > utolsoNap) return {belep, belep};
    }
    // The unfloored dates are tested and stored, so a date with a time part keeps it in the
    // window.
    const auto inMonth = [&](double d) { return d != 0 && d >= elsoNap && d <= utolsoNap; };
    if (inMonth(belepDat)) a.kezdet = belepDat;
    if (inMonth(kilepDat)) a.veg = kilepDat;
    return a;
}

long long BiztositasiHatar(double minimalber, const FoglalkoztatasiAblak& ablak, double elsoNap,
                           double utolsoNap) {
    const long double m = minimalber;
    // A full-month window uses three tenths of the minimum wage. Otherwise it is m × 3 × days /
    // 300, so 10 days of a 300 000 minimum give 30 000 before Kerekit, against 90 000 for the full
    // month.
    if (ablak.kezdet == elsoNap && ablak.veg == utolsoNap) return Kerekit(m * 3 / 10);
    const long long napok = Kerekit(ablak.veg) - Kerekit(ablak.kezdet) + 1;
    return Kerekit(m * 3 * static_cast<long double>(napok) / 300);
}

std::string MegbizasiHonap::Szoveg() const {
    return "megbízási jogviszonyának tárgyhavi jövedelme (" + TagoltSzam(jovedelem) + " Ft) " +
           (Biztositott() ? "eléri" : "nem éri el") + " a biztosítási határt (" + TagoltSzam(hatar) + " Ft)";
}

MegbizasiHonap MegbizasiHonapOf(const RunContext& ctx, int month, double jovedelem) {
    // The limit is worked out for month m of the context's year, using the employee's entry and
    // leaving dates.
    const double elso = os::EncodeDate(ctx.year, month, 1);
    const double utolso = os::EncodeDate(ctx.year, month, os::DaysInMonth(ctx.year, month));
    const FoglalkoztatasiAblak ablak = FoglalkoztatasiAblakSzamit(
        ctx.employee.Num("DG_BELEPDAT"), ctx.employee.Num("DG_KILEPDAT"), elso, utolso);
    return {Kerekit(static_cast<long double>(jovedelem)),
            BiztositasiHatar(ErtekkeszletSzam(ctx, param::kMinimumWage), ablak, elso, utolso)};
}

namespace {

// The income part of commission rows: their bases liable to the pension.
double CommissionIncome(const RunContext& ctx, const SzamfejtRow& r) {
    return PayItemFlag(ctx.PayItem(r.SF_JCKOD), "JC_NYJKOT") ? r.SF_JARALAP.value_or(0) : 0;
}

// The contributions withheld from the employee.
constexpr const char* kWithheldCodes[] = {"300", "301", "304", "306", "307"};

}  // namespace

std::optional<MegbizasiHonap> MegbizasiHonapja(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    // Only employees whose DG_ALKMINADATSZ is "41" are checked; for all others the result is
    // empty.
    if (ctx.employee.Text("DG_ALKMINADATSZ") != "41") return std::nullopt;
    double jovedelem = 0;
    for (const SzamfejtRow& r : run.rows.Rows()) jovedelem += CommissionIncome(ctx, r);
    // The month's income is this payment's commission bases plus those of its other saved
    // payments.
    for (const SzamfejtRow* r : OtherPaymentsOfMonth(ctx)) jovedelem += CommissionIncome(ctx, *r);
    return MegbizasiHonapOf(ctx, ctx.month, jovedelem);
}

std::array<bool, 13> UninsuredCommissionMonths(const RunContext& ctx, const std::vector<SzamfejtRow>& rows) {
    std::array<bool, 13> uninsured{};
    const auto commission = [](const FieldValues& v) { return v.Text("DG_ALKMINADATSZ") == "41"; };
    const std::vector<FieldValues>& versions = ctx.employeeVersions;
    // Every version of the record one (most such employees): no month's
    // versions need be found.
    const bool every = commission(ctx.employee) && std::all_of(versions.begin(), versions.end(), commission);
    // When neither the record nor any version is a commission contract, every month stays false.
    if (!commission(ctx.employee) && std::none_of(versions.begin(), versions.end(), commission))
        return uninsured;
    std::array<double, 13> income{};
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    for (const SzamfejtRow& r : rows) {
        const long long m = r.SF_HONAP.value_or(0);
        // A row counts only if it is this employee's, in months 1..12, with a code sorting before
        // "800", and of a pension-liable item.
        if (r.SF_DGTORZSSZAM != employee || m < 1 || m > 12 || !(r.SF_JCKOD < "800") ||
            !PayItemFlag(ctx.PayItem(r.SF_JCKOD), "JC_NYJKOT"))
            continue;
        income[size_t(m)] += r.SF_JARALAP.value_or(0);
    }
    for (int m = 1; m <= 12; ++m) {
        if (!every) {
            const MonthVersions mv = VersionsOfMonth(ctx, ctx.year, m);
            // With mixed versions, a month is judged only when its last period's version is a
            // commission contract.
            if (mv.periods.empty() || !commission(*mv.periods.back().version)) continue;
        }
        // Index 0 is never set, so the months map straight to indexes 1..12.
        uninsured[size_t(m)] = !MegbizasiHonapOf(ctx, m, income[size_t(m)]).Biztositott();
    }
    return uninsured;
}

std::string CommissionInsuranceText(const PayrollRun& run) {
    const std::optional<MegbizasiHonap> m = MegbizasiHonapja(run);
    if (!m) return {};
    const RunContext& ctx = run.Context();
    const bool ticked = std::any_of(std::begin(kContributionBoxes), std::end(kContributionBoxes),
                                    [&ctx](const char* box) { return ctx.employee.Text(box) == "I"; });
    double own = 0, withheld = 0;
    for (const SzamfejtRow& r : run.rows.Rows()) {
        own += CommissionIncome(ctx, r);
        // withheld adds up the amounts of the withheld contribution rows. It is negative when the
        // payment gives contributions back.
        if (std::find(std::begin(kWithheldCodes), std::end(kWithheldCodes), r.SF_JCKOD) !=
            std::end(kWithheldCodes))
            withheld += r.Osszeg();
    }
    // A payment with no fee of its own yet, withholding nothing, is told
    // nothing: its words come once the fee is typed.
    if (own == 0 && withheld == 0) return {};
    const std::string who = TheEmployee(ctx) + m->Szoveg();
    // With no contribution box ticked, only an insured month gets a warning.
    if (!ticked) return m->Biztositott() ? who + ", de a járulékai nincsenek bejelölve!" : std::string();
    // What the rows withhold (or give back) of the other payments' figures.
    const std::string settles = withheld > 0
                                    ? "ez a kifizetés a hónap többi kifizetésének járulékait rendezi: " +
                                          TagoltSzam(std::llround(withheld)) + " Ft járulékot von le."
                                    : "ez a kifizetés a hónap többi kifizetésén levont " +
                                          TagoltSzam(std::llround(-withheld)) + " Ft járulékot visszaadja.";
    if (!m->Biztositott())
        return who + ", a hónapban nem biztosított: " +
               (withheld == 0 ? std::string("a program járulékot nem von le.") : settles);
    // The others' fees alone below the limit bore none: the payment that
    // withholds them bears the month's contributions (a month's only fee
    // bears its own, unsaid).
    const double others = static_cast<double>(m->jovedelem) - own;
    // When the other payments' income alone is below the limit, they bore no contribution, so this
    // payment withholds the whole month's.
    if (withheld > 0 && others != 0 && !MegbizasiHonapOf(ctx, ctx.month, others).Biztositott())
        return who + ", a hónapban biztosított: a hónap járulékait (" + TagoltSzam(std::llround(withheld)) +
               " Ft) ez a kifizetés vonja le.";
    // Insured before it: a payment withholds its own share unless it
    // settles what the others carry (a payment of theirs deleted since).
    if (withheld != 0 && (own == 0 || (withheld > 0) != (own > 0)))
        return who + ", a hónapban biztosított: " + settles;
    return {};
}

void TellCommissionInsurance(PayrollRun& run) {
    const std::string text = CommissionInsuranceText(run);
    // A message is sent only when there is text, so silent cases add nothing.
    if (!text.empty()) run.Context().Message(MessageKind::Info, text);
}

}  // namespace payroll
