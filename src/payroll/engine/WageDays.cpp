#include "payroll/engine/WageDays.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>

#include "core/helpers/SegedUnit.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/ItemAmounts.h"
#include "platform/os/DayNumber.h"
#include "platform/os/NumberFormat.h"

namespace payroll {
namespace {

struct WageRows {
    const char* alkmin;
    const char* berform;
    const char* workingDays;
    const char* paidHoliday;
};

// clang-format off
const WageRows kWageRows[] = {
    {"1", "1", "100", "102"},
    {"2", "1", "100", "102"},
    {"1", "2", "101", "102F"},
    {"2", "2", "101", "102F"},
    {"5", "1", "105", "107"},
    {"5", "2", "106", "107F"},
};
// clang-format on

const WageRows* WageRowsOf(const FieldValues& employee) {
    for (const WageRows& w : kWageRows)
        if (employee.Text("DG_ALKMIN") == w.alkmin && employee.Text("DG_BERFORM") == w.berform) return &w;
    return nullptr;
}

// The two kinds of day a base wage pays, each on rows of its own: working
// days, and paid holidays where the wage pays them apart.
enum class Day { Working, Holiday };
constexpr Day kDays[] = {Day::Working, Day::Holiday};

const char* CodeOf(const WageRows& w, Day day) { return day == Day::Working ? w.workingDays : w.paidHoliday; }

bool BaseWageCode(const std::string& code, Day day) {
    return std::any_of(std::begin(kWageRows), std::end(kWageRows),
                       [&](const WageRows& w) { return code == CodeOf(w, day); });
}

int DaysBetween(const PayrollRun& run, Day day, int first, int last) {
    return day == Day::Working ? WorkingDaysBetween(run, first, last)
                               : PaidHolidayDaysBetween(run, first, last);
}

double DateOfDay(const RunContext& ctx, int day) { return os::EncodeDate(ctx.year, ctx.month, day); }

bool Dated(const SzamfejtRow& r) { return r.SF_TOL != 0 && r.SF_IG != 0; }

// An item whose days are calendar days, which its dates name: a time
// without contribution.
bool CalendarDayItem(const RunContext& ctx, const SzamfejtRow& r) {
    const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
    return item && item->Text("JC_JARULKOD") > "00";
}

// The dates from `from` to `to` within the employment, from entry to
// leaving; from > to when none is. Dates that cross leave them whole, as
// they leave the month whole.
std::pair<double, double> EmployedDates(const RunContext& ctx, double from, double to) {
    const double entry = std::floor(ctx.employee.Num("DG_BELEPDAT"));
    const double leaving = std::floor(ctx.employee.Num("DG_KILEPDAT"));
    if (entry != 0 && leaving != 0 && leaving < entry) return {from, to};
    if (entry != 0) from = std::max(from, entry);
    if (leaving != 0) to = std::min(to, leaving);
    return {from, to};
}

// The days of the run's month a dated row covers within the employment, as
// days of the month; first > last when it covers none.
std::pair<int, int> RowDaysOfMonth(const RunContext& ctx, const SzamfejtRow& r) {
    const auto [first, last] = EmployedDaysOfMonth(ctx);
    if (first > last) return {1, 0};
    const double from = std::max(std::floor(r.SF_TOL), DateOfDay(ctx, first));
    const double to = std::min(std::floor(r.SF_IG), DateOfDay(ctx, last));
    if (from > to) return {1, 0};
    return {os::DecodeDate(from).day, os::DecodeDate(to).day};
}

// The working days a dated leave takes off the run's month. When its
// dates' working days over all the months they cover are the row's days,
// the dates decide: each month takes those of its own days employed.
// Otherwise a row dated within one month takes its days there, as typed,
// and one across months its days month by month from the first, each month
// at most the working days its dates cover: no month takes more than the
// row's days, and no day is taken twice.
struct LeaveShare {
    int days = 0;
    bool agree = true;
    bool spans = false;
    int datedDays = 0;  // the working days of its dates, all months
};

LeaveShare LeaveShareOfMonth(const PayrollRun& run, const SzamfejtRow& r) {
    const RunContext& ctx = run.Context();
    const int days = static_cast<int>(r.SF_NAP.value_or(0));
    struct Part {
        bool own;
        int dated;
        int employed;
    };
    std::vector<Part> parts;
    const double from = std::floor(r.SF_TOL), to = std::floor(r.SF_IG);
    for (double first = FirstDayOfMonth(from); first <= to; first = FirstDayOfNextMonth(first)) {
        const double lo = std::max(first, from), hi = std::min(LastDayOfMonth(first), to);
        const auto [elo, ehi] = EmployedDates(ctx, lo, hi);
        const os::YMD ymd = os::DecodeDate(first);
        parts.push_back({ymd.year == ctx.year && ymd.month == ctx.month, WorkingDaysOfDates(run, lo, hi),
                         elo <= ehi ? WorkingDaysOfDates(run, elo, ehi) : 0});
    }
    LeaveShare share;
    for (const Part& p : parts) share.datedDays += p.dated;
    share.agree = share.datedDays == days;
    share.spans = parts.size() > 1;
    int left = days;
    for (const Part& p : parts) {
        int take = 0;
        if (share.agree)
            take = p.employed;
        else if (!share.spans)
            take = p.employed < p.dated ? std::min(days, p.employed) : days;
        else
            take = std::min(std::max(left, 0), p.employed);
        left -= take;
        if (p.own) share.days = take;
    }
    return share;
}

std::string MonthText(int year, long long month) {
    return std::to_string(year) + "." + (month < 10 ? "0" : "") + std::to_string(month) + ".";
}

// The period a day of the month falls in; days before the first go to the
// first, after the last to the last.
size_t PeriodOfDay(const MonthVersions& mv, int day) {
    for (size_t p = 0; p < mv.periods.size(); ++p)
        if (day <= mv.periods[p].lastDay) return p;
    return mv.periods.size() - 1;
}

// One row's share of the days, named in what the save asks.
struct Share {
    std::string text;
    int days = 0;
};

int Total(const std::vector<Share>& shares) {
    int n = 0;
    for (const Share& s : shares) n += s.days;
    return n;
}

// The days of one kind the month employs, and those its base-wage rows and
// absences pay, by the periods of the month's wage.
struct MonthDays {
    MonthDays(const MonthVersions& v, Day d)
        : mv(v), day(d), available(v.periods.size()), paid(v.periods.size()) {}
    const MonthVersions& mv;
    Day day;
    std::vector<int> available;
    std::vector<std::vector<Share>> paid;
    std::vector<Share> unplaced;  // rows whose days no period can be told
};

std::string DaysText(const PayrollRun& run, const SzamfejtRow& r, int days, const std::string& unit) {
    const RunContext& ctx = run.Context();
    std::string text = r.SF_JCKOD + " jogcím: " + std::to_string(days) + " " + unit;
    if (r.SF_HONAP.value_or(ctx.month) != ctx.month)
        text += " (" + MonthText(ctx.year, r.SF_HONAP.value_or(0)) +
                " havi számfejtés, kifizetés: " + DatumSzoveg(r.SF_KIFIZDAT) + ")";
    else if (r.SF_KIFIZDAT != ctx.paymentDate)
        text += " (kifizetés: " + DatumSzoveg(r.SF_KIFIZDAT) + ")";
    return text;
}

// The days of the kind an absence row covers in each period. An item that
// counts calendar days covers the working days and paid holidays of its
// dates; a leave counts working days, which its dates place when they
// account for its days (LeaveShareOfMonth). Days of another month, and days
// before the entry or after the leaving, take none; nor does the leave paid
// out at leaving.
void PlaceAbsence(const PayrollRun& run, const SzamfejtRow& r, MonthDays& md) {
    const RunContext& ctx = run.Context();
    const MonthVersions& mv = md.mv;
    const bool calendarDays = CalendarDayItem(ctx, r);
    if (!calendarDays && md.day == Day::Holiday) return;
    const std::string unit = md.day == Day::Working ? "munkanap" : "munkaszüneti nap";
    const int days = static_cast<int>(r.SF_NAP.value_or(0));
    if (Dated(r)) {
        // Each day by its own version: a child-care benefit takes no day on
        // which it is drawn beside work.
        const std::vector<RowPart> parts = PartsOfDatedRow(mv, ctx.year, ctx.month, r);
        if (parts.empty()) return;
        const LeaveShare share = calendarDays ? LeaveShare{} : LeaveShareOfMonth(run, r);
        if (calendarDays || share.agree) {
            for (const RowPart& part : parts) {
                if (BenefitBesideWork(*part.version, r.SF_JCKOD)) continue;
                const int n = DaysBetween(run, md.day, part.firstDay, part.lastDay);
                if (n) md.paid[part.period].push_back({DaysText(run, r, n, unit), n});
            }
        } else if (share.days > 0) {
            md.paid[parts.front().period].push_back({DaysText(run, r, share.days, "nap"), share.days});
        }
        return;
    }
    // Without dates only the working days can be told, at most.
    if (days <= 0 || md.day == Day::Holiday || LeavePaidOut(ctx, r)) return;
    if (calendarDays) {
        int working = 0;
        for (int w : md.available) working += w;
        md.unplaced.push_back({DaysText(run, r, days, "nap, dátum nélkül"), std::min(days, working)});
    } else if (mv.Split()) {
        md.unplaced.push_back({DaysText(run, r, days, "nap, dátum nélkül"), days});
    } else {
        md.paid[0].push_back({DaysText(run, r, days, "nap"), days});
    }
}

// The month's days of the kind and what `rows` pay of them; with
// `otherMonths` the absences saved in other months that reach into it pay
// theirs too.
MonthDays CountDays(const PayrollRun& run, const std::vector<SzamfejtRow>& rows, const MonthVersions& mv,
                    Day day, bool absencesOnly, bool otherMonths = true) {
    const RunContext& ctx = run.Context();
    MonthDays md(mv, day);
    for (size_t p = 0; p < mv.periods.size(); ++p)
        md.available[p] = DaysBetween(run, day, mv.periods[p].firstDay, mv.periods[p].lastDay);
    for (const SzamfejtRow& r : rows) {
        if (BaseWageCode(r.SF_JCKOD, day)) {
            if (absencesOnly) continue;
            const int days = static_cast<int>(r.SF_NAP.value_or(0));
            const Share share{DaysText(run, r, days, "nap"), days};
            if (!mv.Split())
                md.paid[0].push_back(share);
            else if (r.SF_TOL != 0)
                md.paid[PeriodOfDay(mv, os::DecodeDate(std::max(r.SF_TOL, DateOfDay(ctx, 1))).day)].push_back(
                    share);
            else
                md.unplaced.push_back(share);
        } else if (IsAbsence(ctx, r)) {
            PlaceAbsence(run, r, md);
        }
    }
    if (otherMonths)
        for (const SzamfejtRow& r : AbsencesFromOtherMonths(ctx)) PlaceAbsence(run, r, md);
    return md;
}

// Rows in the order of their codes, then of their periods.
bool CodeAndPeriodLess(const SzamfejtRow& a, const SzamfejtRow& b) {
    return std::tie(a.SF_JCKOD, a.SF_TOL) < std::tie(b.SF_JCKOD, b.SF_TOL);
}

// The monthly wage a version pays; none for any other wage form.
std::optional<double> MonthlyWage(const FieldValues& v) {
    if (v.Text("DG_BERFORM") != "1") return std::nullopt;
    return v.Num("DG_ALAPBER");
}

// An absence of the run's month priced from monthly wages, and what it is
// worth before its rounding.
struct PricedFromWage {
    size_t index = 0;  // in the rows it was found among
    Money exact;
};

// The absences of `rows` priced wholly from monthly wages: dated, priced by
// their days, each day in the run's month under a version paid by the
// month (the wage may change among them), and holding the figure the
// formula gives (or one a forint off it, which settled the rounding); an
// amount typed by hand is no share of the wage.
std::vector<PricedFromWage> AbsencesPricedFromWage(const PayrollRun& run,
                                                   const std::vector<SzamfejtRow>& rows) {
    const RunContext& ctx = run.Context();
    std::vector<PricedFromWage> found;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SzamfejtRow& r = rows[i];
        const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
        if (!item || !Dated(r) || !PricedByDays(*item)) continue;
        try {
            // None for a row that is no absence.
            const std::vector<PricedDays> parts = DaysByWage(run, r);
            if (parts.empty() || std::any_of(parts.begin(), parts.end(), [&](const PricedDays& p) {
                    return p.year != ctx.year || p.month != ctx.month || !MonthlyWage(*p.version);
                }))
                continue;
            const Money exact = ExactAmountByFormula(run, r, *item, ItemBases{});
            if (std::fabs(r.Osszeg() - static_cast<double>(exact.Round())) > 1) continue;
            found.push_back({i, exact});
        } catch (const CalculationError&) {
        }
    }
    return found;
}

// The insurance part of the month a version's days fall in: the first
// period whose version is liable alike (SameInsurance). The days of a part
// make one contribution base, whatever wage pays them.
size_t InsurancePart(const MonthVersions& mv, const FieldValues& version) {
    for (size_t p = 0; p < mv.periods.size(); ++p)
        if (SameInsurance(*mv.periods[p].version, version)) return p;
    return mv.periods.size();
}

// What an absence holds of an insurance part: its share of `amount` in
// whole forints as the bases take it (ShareOfVersions), or its worth before
// the rounding.
Money AbsenceInPart(const PayrollRun& run, const MonthVersions& mv, const SzamfejtRow& r, size_t part,
                    const Money& amount, bool exact) {
    const auto inPart = [&mv, part](const FieldValues& v) { return InsurancePart(mv, v) == part; };
    return exact ? ExactShareOfVersions(run, r, mv, amount, inPart)
                 : ShareOfVersions(run, r, mv, amount, inPart);
}

// What the rounding of an insurance part's rows left: what their days are
// worth rounded once, less what the rows hold of the part.
Money RoundingLeft(const Money& exact, const Money& amounts) { return Money(exact.Round()) - amounts; }

// A base-wage row planned, what it is worth before its rounding, and the
// period and kind of day it pays.
struct PlannedRow {
    SzamfejtRow row;
    Money exact;
    size_t period = 0;
    Day day = Day::Working;
};

// In a month split by versions, the rows monthly wages price (the base-wage
// rows and the absences of `rows` priced from them) hold of each insurance
// part what its days are worth under each day's version, rounded once, so
// each contribution base is its days' worth and a month of one part is
// rounded once whatever its wages: the rounding each row made on its own
// goes to the part's last base-wage row with days, of its latest period
// (working days before paid holidays). A part whose absences take every
// day leaves it to them (SettleAbsenceRounding).
void SettleBaseWageRounding(const PayrollRun& run, const std::vector<SzamfejtRow>& rows,
                            const MonthVersions& mv, std::vector<PlannedRow>& planned) {
    const std::vector<PricedFromWage> absences = AbsencesPricedFromWage(run, rows);
    const auto partOf = [&mv](const PlannedRow& p) {
        const FieldValues& v = *mv.periods[p.period].version;
        return MonthlyWage(v) ? InsurancePart(mv, v) : mv.periods.size();
    };
    const auto order = [](const PlannedRow& p) { return std::pair(p.period, p.day == Day::Working); };
    std::set<size_t> parts;
    for (const PlannedRow& p : planned)
        if (partOf(p) < mv.periods.size()) parts.insert(partOf(p));
    for (size_t part : parts) {
        PlannedRow* receiver = nullptr;
        Money exact, amounts;
        for (PlannedRow& p : planned) {
            if (partOf(p) != part) continue;
            exact += p.exact;
            amounts += p.row.Osszeg();
            if (p.row.SF_NAP.value_or(0) > 0 && (!receiver || order(p) > order(*receiver))) receiver = &p;
        }
        if (!receiver) continue;
        for (const PricedFromWage& a : absences) {
            const SzamfejtRow& r = rows[a.index];
            exact += AbsenceInPart(run, mv, r, part, a.exact, true);
            amounts += AbsenceInPart(run, mv, r, part, r.Osszeg(), false);
        }
        const double amount =
            static_cast<double>((Money(receiver->row.Osszeg()) + RoundingLeft(exact, amounts)).Value());
        receiver->row.SF_OSSZEG = receiver->row.SF_ADOALAP = receiver->row.SF_JARALAP = amount;
    }
}

// The base-wage rows the run computes for `rows`: for each period of the
// month's wage a working-days row, and a paid-holiday row where the period
// has paid holidays, their days those the absences leave, the rounding of
// one wage settled (SettleBaseWageRounding); in the order of
// CodeAndPeriodLess.
std::vector<SzamfejtRow> PlannedRows(const PayrollRun& run, const std::vector<SzamfejtRow>& rows,
                                     const MonthVersions& mv) {
    const RunContext& ctx = run.Context();
    std::vector<PlannedRow> planned;
    for (Day day : kDays) {
        const MonthDays md = CountDays(run, rows, mv, day, true);
        for (size_t p = 0; p < mv.periods.size(); ++p) {
            const WagePeriod& period = mv.periods[p];
            const WageRows* codes = WageRowsOf(*period.version);
            if (!codes || (day == Day::Holiday && md.available[p] == 0)) continue;
            PlannedRow r{SzamfejtRow(), Money(), p, day};
            const int days = std::max(0, md.available[p] - Total(md.paid[p]));
            if (mv.Split())
                r.exact = FillWageRow(run, r.row, CodeOf(*codes, day), days, DateOfDay(ctx, period.firstDay),
                                      DateOfDay(ctx, period.lastDay));
            else
                r.exact = FillWageRow(run, r.row, CodeOf(*codes, day), days);
            planned.push_back(std::move(r));
        }
    }
    if (mv.Split()) SettleBaseWageRounding(run, rows, mv, planned);
    std::vector<SzamfejtRow> out;
    for (PlannedRow& p : planned) out.push_back(std::move(p.row));
    std::stable_sort(out.begin(), out.end(), CodeAndPeriodLess);
    return out;
}

// The rows of the codes in `like`, in the order of CodeAndPeriodLess.
std::vector<size_t> RowsLike(const std::vector<SzamfejtRow>& rows, const std::vector<SzamfejtRow>& like) {
    std::vector<size_t> at;
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::any_of(like.begin(), like.end(),
                        [&](const SzamfejtRow& l) { return l.SF_JCKOD == rows[i].SF_JCKOD; }))
            at.push_back(i);
    std::stable_sort(at.begin(), at.end(),
                     [&rows](size_t a, size_t b) { return CodeAndPeriodLess(rows[a], rows[b]); });
    return at;
}

// The fields a base-wage row's days decide.
bool SameDays(const SzamfejtRow& a, const SzamfejtRow& b) {
    return a.SF_JCKOD == b.SF_JCKOD && a.SF_NAP.value_or(0) == b.SF_NAP.value_or(0) &&
           std::fabs(a.SF_ORA.value_or(0) - b.SF_ORA.value_or(0)) < 1e-6 && a.Osszeg() == b.Osszeg() &&
           a.SF_ADOALAP.value_or(0) == b.SF_ADOALAP.value_or(0) &&
           a.SF_JARALAP.value_or(0) == b.SF_JARALAP.value_or(0) && a.SF_TOL == b.SF_TOL && a.SF_IG == b.SF_IG;
}

bool SameDays(const std::vector<SzamfejtRow>& rows, const std::vector<size_t>& at,
              const std::vector<SzamfejtRow>& planned) {
    if (at.size() != planned.size()) return false;
    for (size_t i = 0; i < at.size(); ++i)
        if (!SameDays(rows[at[i]], planned[i])) return false;
    return true;
}

std::string Amount(double v) { return os::FormatFloat("## ### ##0", v); }

// A period of the month; an empty one, of a month without a day employed,
// is the whole month.
std::string Period(const RunContext& ctx, int first, int last) {
    if (first > last) {
        first = 1;
        last = os::DaysInMonth(ctx.year, ctx.month);
    }
    return DatumSzoveg(DateOfDay(ctx, first)) + " - " + DatumSzoveg(DateOfDay(ctx, last));
}

std::vector<std::string> PaidTwice(const PayrollRun& run, const std::vector<SzamfejtRow>& rows) {
    const RunContext& ctx = run.Context();
    const MonthVersions mv = VersionsOfMonth(ctx);
    std::vector<std::string> lines;
    for (Day day : kDays) {
        const MonthDays md = CountDays(run, rows, mv, day, false);
        const std::string kind = day == Day::Working ? "munkanap" : "munkaszüneti nap";
        const auto line = [&](const std::string& period, int available, const std::vector<Share>& shares) {
            std::string text = "Kétszer fizetett " +
                               std::string(day == Day::Working ? "munkanapok" : "munkaszüneti napok") + ", " +
                               period + ": " + std::to_string(available) + " " + kind + "ra " +
                               std::to_string(Total(shares)) + " nap jut (";
            for (size_t i = 0; i < shares.size(); ++i) text += (i ? ", " : "") + shares[i].text;
            return text + ").";
        };
        const size_t before = lines.size();
        std::vector<Share> all = md.unplaced;
        int available = 0;
        for (size_t p = 0; p < mv.periods.size(); ++p) {
            if (Total(md.paid[p]) > md.available[p])
                lines.push_back(line(Period(ctx, mv.periods[p].firstDay, mv.periods[p].lastDay),
                                     md.available[p], md.paid[p]));
            all.insert(all.end(), md.paid[p].begin(), md.paid[p].end());
            available += md.available[p];
        }
        if (lines.size() == before && Total(all) > available)
            lines.push_back(
                line(Period(ctx, mv.periods.front().firstDay, mv.periods.back().lastDay), available, all));
    }
    return lines;
}

// What the run cannot follow of the rows' absences, one sentence each: a
// leave without dates taken for the leave paid out at leaving, and a row
// across the month's end whose dates do not account for its days.
std::vector<std::string> AbsenceWarnings(const PayrollRun& run, const std::vector<SzamfejtRow>& rows) {
    const RunContext& ctx = run.Context();
    std::vector<std::string> lines;
    for (const SzamfejtRow& r : rows) {
        if (!IsAbsence(ctx, r)) continue;
        const std::string days = std::to_string(r.SF_NAP.value_or(0));
        if (LeavePaidOut(ctx, r) && r.SF_NAP.value_or(0) > 0) {
            const double leaving = ctx.employee.Num("DG_KILEPDAT");
            const bool later =
                os::DecodeDate(leaving).month != ctx.month || os::DecodeDate(leaving).year != ctx.year;
            lines.push_back("A(z) " + r.SF_JCKOD + " jogcím " + days + " napja dátum nélkül a kilépés (" +
                            DatumSzoveg(leaving) + (later ? ") utáni hónapban" : ") hónapjában") +
                            ": a program a kilépéskor kifizetett szabadságnak veszi, az alapbér "
                            "sorából nem von le napot. Ha a dolgozó a szabadságot kivette, adja meg a "
                            "dátumait!");
        } else if (Dated(r) && !CalendarDayItem(ctx, r)) {
            const LeaveShare share = LeaveShareOfMonth(run, r);
            if (share.spans && !share.agree)
                lines.push_back("A(z) " + r.SF_JCKOD + " jogcím napjai (" + days + " nap) és dátumai (" +
                                DatumSzoveg(r.SF_TOL) + " - " + DatumSzoveg(r.SF_IG) + ": " +
                                std::to_string(share.datedDays) +
                                " munkanap) eltérnek, nem dönthető el, melyik hónapra hány nap esik; a " +
                                MonthText(ctx.year, ctx.month) + " havi alapbér sorából " +
                                std::to_string(share.days) + " nap jön le.");
        }
    }
    return lines;
}

// What the run says of the absences saved in other months that reach into
// its month; "" when none takes a day of it.
std::string OtherMonthsMessage(const PayrollRun& run, const MonthVersions& mv) {
    const RunContext& ctx = run.Context();
    std::string list;
    for (const SzamfejtRow& r : AbsencesFromOtherMonths(ctx)) {
        std::string counted;
        for (Day day : kDays) {
            const MonthDays md = CountDays(run, {r}, mv, day, true, false);
            int n = Total(md.unplaced);
            for (const std::vector<Share>& p : md.paid) n += Total(p);
            if (n > 0)
                counted += (counted.empty() ? "" : ", ") + std::to_string(n) +
                           (day == Day::Working ? " munkanap" : " munkaszüneti nap");
        }
        if (counted.empty()) continue;
        list += std::string(list.empty() ? "" : "; ") + r.SF_JCKOD + " jogcím (" + DatumSzoveg(r.SF_TOL) +
                " - " + DatumSzoveg(r.SF_IG) + ", " + MonthText(ctx.year, r.SF_HONAP.value_or(0)) +
                " havi számfejtés): " + counted;
    }
    if (list.empty()) return "";
    return "A dolgozó más hónapban számfejtett távolléte erre a hónapra is kiterjed, ezeket a napokat az "
           "alapbér sorai nem fizetik: " +
           list + ".";
}

}  // namespace

std::vector<int> MonthsOfDates(const RunContext& ctx, const SzamfejtRow& row) {
    std::vector<int> months;
    if (!Dated(row)) return months;
    const double to = std::floor(row.SF_IG);
    for (double first = FirstDayOfMonth(std::floor(row.SF_TOL)); first <= to;
         first = FirstDayOfNextMonth(first)) {
        const os::YMD ymd = os::DecodeDate(first);
        if (ymd.year == ctx.year) months.push_back(ymd.month);
    }
    return months;
}

bool LeavePaidOut(const RunContext& ctx, const SzamfejtRow& row) {
    if (Dated(row)) return false;
    const FieldValues* item = ctx.PayItem(row.SF_JCKOD);
    if (!item || item->Text("JC_SZABTIP") != "1") return false;
    const double leaving = ctx.employee.Num("DG_KILEPDAT");
    if (leaving == 0) return false;
    const os::YMD l = os::DecodeDate(leaving);
    return std::pair(ctx.year, ctx.month) >= std::pair(l.year, l.month);
}

std::vector<SzamfejtRow> AbsencesFromOtherMonths(const RunContext& ctx) {
    std::vector<SzamfejtRow> rows;
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    const double first = DateOfDay(ctx, 1), last = DateOfDay(ctx, os::DaysInMonth(ctx.year, ctx.month));
    for (const SzamfejtRow& r : ctx.savedRows)
        if (r.SF_DGTORZSSZAM == employee && r.SF_HONAP.value_or(0) != ctx.month && r.SF_JCKOD < "800" &&
            Dated(r) && std::floor(r.SF_TOL) <= last && std::floor(r.SF_IG) >= first && IsAbsence(ctx, r))
            rows.push_back(r);
    return rows;
}

int CalendarDaysOfRowInMonth(const RunContext& ctx, const SzamfejtRow& row) {
    if (!Dated(row)) return 0;
    if (ChildCareBenefit(row.SF_JCKOD) && ctx.employeeVersions.size() > 1) {
        int n = 0;
        for (const RowPart& p : PartsOfDatedRow(VersionsOfMonth(ctx), ctx.year, ctx.month, row))
            if (!BenefitBesideWork(*p.version, row.SF_JCKOD)) n += p.lastDay - p.firstDay + 1;
        return n;
    }
    const auto [a, b] = RowDaysOfMonth(ctx, row);
    return a > b || BenefitBesideWork(ctx.employee, row.SF_JCKOD) ? 0 : b - a + 1;
}

std::vector<PricedDays> DaysByWage(const PayrollRun& run, const SzamfejtRow& row) {
    return DaysByWage(run, row, run.Context().year, run.Context().month);
}

std::vector<PricedDays> DaysByWage(const PayrollRun& run, const SzamfejtRow& row, int year, int month) {
    const RunContext& ctx = run.Context();
    const int days = static_cast<int>(row.SF_NAP.value_or(0));
    if (days <= 0) return {};
    if (LeavePaidOut(ctx, row)) {
        const os::YMD leaving = os::DecodeDate(ctx.employee.Num("DG_KILEPDAT"));
        return {{&EmployeeForRow(ctx, row), days, leaving.year, leaving.month}};
    }
    if (!Dated(row) || !IsAbsence(ctx, row)) return {};
    const bool calendarDays = CalendarDayItem(ctx, row);
    const auto [from, to] = EmployedDates(ctx, std::floor(row.SF_TOL), std::floor(row.SF_IG));
    std::vector<PricedDays> parts;
    int left = days;
    for (double first = FirstDayOfMonth(from); first <= to && left > 0; first = FirstDayOfNextMonth(first)) {
        const os::YMD of = os::DecodeDate(first);
        const MonthVersions mv = VersionsOfMonth(ctx, of.year, of.month);
        const double hi = std::min(LastDayOfMonth(first), to);
        for (double d = std::max(first, from); d <= hi && left > 0; ++d) {
            if (!calendarDays && WorkingDaysOfDates(run, d, d) == 0) continue;
            const FieldValues* v = mv.periods[PeriodOfDay(mv, os::DecodeDate(d).day)].version;
            if (parts.empty() || parts.back().version != v || parts.back().month != of.month ||
                parts.back().year != of.year)
                parts.push_back({v, 0, of.year, of.month});
            ++parts.back().days;
            --left;
        }
    }
    if (parts.empty()) return {};
    // Days the dates do not hold: with the row's month, as typed there.
    auto own = std::find_if(parts.rbegin(), parts.rend(),
                            [&](const PricedDays& p) { return p.year == year && p.month == month; });
    (own == parts.rend() ? parts.back() : *own).days += left;
    return parts;
}

namespace {

bool AbsenceItem(const RunContext& ctx, const std::string& code) {
    const FieldValues* item = ctx.PayItem(code);
    if (!item) return false;
    const std::string leave = item->Text("JC_SZABTIP");
    return leave == "1" || leave == "2" || item->Text("JC_JARULKOD") > "00";
}

}  // namespace

bool IsAbsence(const RunContext& ctx, const std::string& code) {
    return AbsenceItem(ctx, code) && !BenefitBesideWork(ctx.employee, code);
}

bool IsAbsence(const RunContext& ctx, const SzamfejtRow& row) {
    if (!AbsenceItem(ctx, row.SF_JCKOD)) return false;
    // Only a child-care benefit's meaning depends on the version.
    if (!ChildCareBenefit(row.SF_JCKOD)) return true;
    if (ctx.employeeVersions.size() < 2) return !BenefitBesideWork(ctx.employee, row.SF_JCKOD);
    return IsAbsenceOfMonth(ctx, row, VersionsOfMonth(ctx), ctx.year, ctx.month);
}

bool IsAbsenceOfMonth(const RunContext& ctx, const SzamfejtRow& row, const MonthVersions& mv, int year,
                      int month) {
    if (!AbsenceItem(ctx, row.SF_JCKOD)) return false;
    if (!ChildCareBenefit(row.SF_JCKOD)) return true;
    const std::vector<RowPart> parts = PartsOfDatedRow(mv, year, month, row);
    if (parts.empty()) return !BenefitBesideWork(VersionOfSavedRow(mv, year, month, row), row.SF_JCKOD);
    return std::any_of(parts.begin(), parts.end(),
                       [&row](const RowPart& p) { return !BenefitBesideWork(*p.version, row.SF_JCKOD); });
}

bool ChildCareBenefit(const std::string& code) { return code == "205" || code == "210"; }

const std::vector<std::string>& ParentalBenefits() {
    static const std::vector<std::string> codes = {"230", "205", "210"};
    return codes;
}

bool BenefitBesideWork(const FieldValues& version, const std::string& code) {
    const std::string beside = version.Text("DG_GYEDGYESMELLETTI");
    return (code == "205" && (beside == "1" || beside == "3")) ||
           (code == "210" && (beside == "2" || beside == "3"));
}

void AddBaseWageRows(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const MonthVersions mv = VersionsOfMonth(ctx);
    const std::vector<SzamfejtRow> planned = PlannedRows(run, run.rows.Rows(), mv);
    for (const SzamfejtRow& row : planned) run.rows.Post(-1, row);
    // A version whose pair of employment code and wage form has no wage
    // rows would pay nothing in silence: named once, by the employment code
    // when the value set lacks it (one the other program kept), else by the
    // pair. The pairs meant to get none (no wage form; an entrepreneur or
    // another without a wage, "6" to "9") are not.
    std::set<std::string> unknown;
    std::set<std::pair<std::string, std::string>> unpaid;
    for (const WagePeriod& p : mv.periods) {
        const FieldValues& v = *p.version;
        const std::string alkmin = v.Text("DG_ALKMIN"), berform = v.Text("DG_BERFORM");
        if (WageRowsOf(v)) continue;
        if (ctx.parameters && !ctx.parameters->HasCode("2", alkmin))
            unknown.insert(alkmin);
        else if (berform != "0" && !(alkmin.size() == 1 && alkmin[0] >= '6' && alkmin[0] <= '9'))
            unpaid.insert({berform, alkmin});
    }
    for (const std::string& alkmin : unknown)
        ctx.Message(MessageKind::Info, TheEmployee(ctx) + "alkalmazási minősége (" + alkmin +
                                           ") nincs az értékkészletben, ezért alapbér sor nem készült!");
    for (const auto& [berform, alkmin] : unpaid)
        ctx.Message(MessageKind::Info, TheEmployee(ctx) + "bérformájához (" + berform +
                                           ") és alkalmazási minőségéhez (" + alkmin +
                                           ") nem tartozik alapbér, ezért alapbér sor nem készült! Javítsa "
                                           "a dolgozó adatlapján a \"Bérforma\" vagy az \"Alkalm. min.\" "
                                           "mezőt.");
    if (planned.empty()) return;
    for (const std::string& said : {WageChangeMessage(ctx, mv), OtherMonthsMessage(run, mv)})
        if (!said.empty()) ctx.Message(MessageKind::Info, said);
}

namespace {

// The working days rows follow the absences (FollowAbsences); their code
// when they changed.
std::string BaseWageRowsFollow(PayrollRun& run, const std::vector<SzamfejtRow>& before,
                               const MonthVersions& mv) {
    const std::vector<SzamfejtRow> plannedBefore = PlannedRows(run, before, mv);
    if (plannedBefore.empty()) return "";
    const std::vector<size_t> atBefore = RowsLike(before, plannedBefore);
    if (!SameDays(before, atBefore, plannedBefore)) return "";  // set by hand
    std::vector<SzamfejtRow> rows = run.rows.Rows();
    const std::vector<size_t> atAfter = RowsLike(rows, plannedBefore);
    if (atAfter.size() != atBefore.size()) return "";
    for (size_t i = 0; i < atAfter.size(); ++i)
        if (!(rows[atAfter[i]] == before[atBefore[i]])) return "";  // the change was theirs
    const std::vector<SzamfejtRow> planned = PlannedRows(run, rows, mv);
    if (SameDays(rows, atAfter, planned)) return "";
    for (size_t i = 0; i < atAfter.size(); ++i) {
        SzamfejtRow& r = rows[atAfter[i]];
        const SzamfejtRow& p = planned[i];
        r.SF_NAP = p.SF_NAP;
        r.SF_ORA = p.SF_ORA;
        r.SF_OSSZEG = p.SF_OSSZEG;
        r.SF_ADOALAP = p.SF_ADOALAP;
        r.SF_JARALAP = p.SF_JARALAP;
    }
    run.rows.Assign(std::move(rows));
    return planned.front().SF_JCKOD;
}

// Whether absence `a` ends after `b` (or with it, starting later or as
// late): the last of a part's absences settles its rounding.
bool EndsLater(const SzamfejtRow& a, const SzamfejtRow& b) {
    return std::pair(std::floor(a.SF_IG), std::floor(a.SF_TOL)) >=
           std::pair(std::floor(b.SF_IG), std::floor(b.SF_TOL));
}

// In a month split by versions, an insurance part whose base-wage rows of a
// monthly wage pay no day (the absences take them all, or the rows are
// gone): the absences priced from monthly wages hold of it what its days
// are worth, rounded once. The rounding goes to the last of them whose
// share of that part alone it moves; its bases follow its amount where they
// held it. Their code when one changed.
std::string SettleAbsenceRounding(PayrollRun& run, const MonthVersions& mv) {
    if (!mv.Split()) return "";
    const RunContext& ctx = run.Context();
    std::vector<SzamfejtRow> rows = run.rows.Rows();
    const std::vector<PricedFromWage> absences = AbsencesPricedFromWage(run, rows);
    // The parts each absence holds a share of.
    std::vector<std::set<size_t>> partsOf;
    std::set<size_t> parts;
    for (const PricedFromWage& a : absences) {
        partsOf.emplace_back();
        for (size_t p = 0; p < mv.periods.size(); ++p)
            if (InsurancePart(mv, *mv.periods[p].version) == p &&
                !AbsenceInPart(run, mv, rows[a.index], p, a.exact, true).IsZero())
                partsOf.back().insert(p);
        parts.insert(partsOf.back().begin(), partsOf.back().end());
    }
    std::string changed;
    for (size_t part : parts) {
        const bool baseWagePays = std::any_of(rows.begin(), rows.end(), [&](const SzamfejtRow& r) {
            const FieldValues& v = EmployeeForRow(ctx, r, mv);
            return (BaseWageCode(r.SF_JCKOD, Day::Working) || BaseWageCode(r.SF_JCKOD, Day::Holiday)) &&
                   r.SF_NAP.value_or(0) > 0 && MonthlyWage(v) && InsurancePart(mv, v) == part;
        });
        if (baseWagePays) continue;
        Money exact, amounts;
        std::vector<size_t> candidates;
        for (size_t i = 0; i < absences.size(); ++i) {
            const SzamfejtRow& r = rows[absences[i].index];
            exact += AbsenceInPart(run, mv, r, part, absences[i].exact, true);
            amounts += AbsenceInPart(run, mv, r, part, r.Osszeg(), false);
            if (partsOf[i].count(part)) candidates.push_back(i);
        }
        const Money left = RoundingLeft(exact, amounts);
        if (left.IsZero()) continue;
        // The last to end first.
        std::stable_sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
            return !EndsLater(rows[absences[b].index], rows[absences[a].index]);
        });
        for (size_t i : candidates) {
            SzamfejtRow& r = rows[absences[i].index];
            const double was = r.Osszeg(), now = static_cast<double>((Money(was) + left).Value());
            // Another part's share moved by the new amount's rounding: not this one.
            const bool movesThisPartAlone = std::all_of(partsOf[i].begin(), partsOf[i].end(), [&](size_t p) {
                const Money moved =
                    AbsenceInPart(run, mv, r, p, now, false) - AbsenceInPart(run, mv, r, p, was, false);
                return (p == part ? moved - left : moved).IsZero();
            });
            if (!movesThisPartAlone) continue;
            r.SF_OSSZEG = now;
            for (std::optional<double>* base : {&r.SF_ADOALAP, &r.SF_JARALAP})
                if (*base == was) *base = now;
            changed = changed.empty() ? r.SF_JCKOD : std::min(changed, r.SF_JCKOD);
            break;
        }
    }
    if (!changed.empty()) run.rows.Assign(std::move(rows));
    return changed;
}

}  // namespace

std::string FollowAbsences(PayrollRun& run, const std::vector<SzamfejtRow>& before) {
    const MonthVersions mv = VersionsOfMonth(run.Context());
    const std::string wage = BaseWageRowsFollow(run, before, mv);
    const std::string absence = SettleAbsenceRounding(run, mv);
    return wage.empty() || absence.empty() ? wage + absence : std::min(wage, absence);
}

std::string AbsenceNote(const PayrollRun& run, const std::vector<SzamfejtRow>& before,
                        const std::vector<SzamfejtRow>& after) {
    PayrollRun w = run;
    w.rows.Assign(after);
    std::string note;
    if (!FollowAbsences(w, before).empty()) {
        const std::vector<SzamfejtRow>& rows = w.rows.Rows();
        const std::vector<SzamfejtRow> planned = PlannedRows(w, rows, VersionsOfMonth(w.Context()));
        const std::vector<size_t> was = RowsLike(before, planned), is = RowsLike(rows, planned);
        std::string changes;
        for (size_t i = 0; i < was.size() && i < is.size(); ++i) {
            const SzamfejtRow &a = before[was[i]], &b = rows[is[i]];
            if (a.SF_NAP == b.SF_NAP) continue;
            changes += std::string(changes.empty() ? " " : "; ") + b.SF_JCKOD + " jogcím";
            if (b.SF_TOL != 0) changes += " (" + DatumSzoveg(b.SF_TOL) + " - " + DatumSzoveg(b.SF_IG) + ")";
            changes += " " + std::to_string(a.SF_NAP.value_or(0)) + " helyett " +
                       std::to_string(b.SF_NAP.value_or(0)) + " nap, " + Amount(a.Osszeg()) + " helyett " +
                       Amount(b.Osszeg());
        }
        if (!changes.empty()) note = "Az alapbér sora a távollét napjaival módosul:" + changes + ".";
    }
    std::vector<std::string> lines = PaidTwice(w, w.rows.Rows());
    // What the run cannot follow of the rows changed.
    std::vector<SzamfejtRow> changed;
    for (const SzamfejtRow& r : after)
        if (std::none_of(before.begin(), before.end(), [&r](const SzamfejtRow& b) { return b == r; }))
            changed.push_back(r);
    const std::vector<std::string> warnings = AbsenceWarnings(w, changed);
    lines.insert(lines.end(), warnings.begin(), warnings.end());
    for (const std::string& line : lines) note += (note.empty() ? "" : "\n") + line;
    if (!lines.empty()) note += "\nRögzítéskor a program rákérdez.";
    return note;
}

std::vector<std::string> DaysToConfirm(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    std::vector<SzamfejtRow> rows = run.rows.Rows();
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    for (const SzamfejtRow& r : ctx.savedRows)
        if (r.SF_DGTORZSSZAM == employee && r.SF_HONAP == ctx.month && r.SF_KIFIZDAT != ctx.paymentDate &&
            r.SF_JCKOD < "800")
            rows.push_back(r);
    std::vector<std::string> lines = PaidTwice(run, rows);
    const std::vector<std::string> warnings = AbsenceWarnings(run, run.rows.Rows());
    lines.insert(lines.end(), warnings.begin(), warnings.end());
    const bool baseWage =
        std::any_of(run.rows.Rows().begin(), run.rows.Rows().end(), [](const SzamfejtRow& r) {
            return BaseWageCode(r.SF_JCKOD, Day::Working) || BaseWageCode(r.SF_JCKOD, Day::Holiday);
        });
    const MonthVersions mv = VersionsOfMonth(ctx);
    if (baseWage && (mv.uncoveredBefore != 0 || mv.unsplittableFrom != 0))
        lines.push_back("A dolgozó alapbére a hónapban megváltozhatott (érvényesség kezdete: " +
                        DatumSzoveg(mv.uncoveredBefore != 0 ? mv.uncoveredBefore : mv.unsplittableFrom) +
                        "), az alapbér sorait a program nem tudta a változáshoz igazítani.");
    return lines;
}

bool SavedAcrossAnInsuranceChange(const RunContext& ctx) {
    if (ctx.employeeVersions.size() < 2) return false;
    const MonthVersions mv = VersionsOfMonth(ctx);
    std::vector<double> changes;
    for (size_t p = 1; p < mv.periods.size(); ++p)
        if (!SameInsurance(*mv.periods[p - 1].version, *mv.periods[p].version))
            changes.push_back(DateOfDay(ctx, mv.periods[p].firstDay));
    if (changes.empty()) return false;
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    for (const SzamfejtRow& r : ctx.savedRows) {
        if (r.SF_DGTORZSSZAM != employee || r.SF_HONAP != ctx.month ||
            !BaseWageCode(r.SF_JCKOD, Day::Working))
            continue;
        for (double change : changes)
            if (r.SF_TOL == 0 || (std::floor(r.SF_TOL) < change && std::floor(r.SF_IG) >= change))
                return true;
    }
    return false;
}

}  // namespace payroll
