#include "payroll/engine/WageDays.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/helpers/SegedUnit.h"
#include "payroll/engine/EmployeeVersions.h"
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
    std::string text = r.SF_JCKOD + " jogcím: " + std::to_string(days) + " " + unit;
    if (r.SF_KIFIZDAT != run.Context().paymentDate)
        text += " (kifizetés: " + DatumSzoveg(r.SF_KIFIZDAT) + ")";
    return text;
}

// The days of the kind an absence row covers in each period. An item that
// counts calendar days covers the working days and paid holidays of its
// dates; a leave counts working days, which its dates place when they cover
// as many.
void PlaceAbsence(const PayrollRun& run, const SzamfejtRow& r, MonthDays& md) {
    const RunContext& ctx = run.Context();
    const MonthVersions& mv = md.mv;
    const bool calendarDays = ctx.PayItem(r.SF_JCKOD)->Text("JC_JARULKOD") > "00";
    if (!calendarDays && md.day == Day::Holiday) return;
    const std::string unit = md.day == Day::Working ? "munkanap" : "munkaszüneti nap";
    const int days = static_cast<int>(r.SF_NAP.value_or(0));
    if (r.SF_TOL != 0 && r.SF_IG != 0) {
        const double from = std::max(r.SF_TOL, DateOfDay(ctx, 1));
        const double to = std::min(r.SF_IG, DateOfDay(ctx, os::DaysInMonth(ctx.year, ctx.month)));
        if (from > to) return;  // days of another month
        const int a = os::DecodeDate(from).day, b = os::DecodeDate(to).day;
        std::vector<int> inPeriod(mv.periods.size());
        int total = 0;
        for (size_t p = 0; p < mv.periods.size(); ++p) {
            const int lo = std::max(a, mv.periods[p].firstDay), hi = std::min(b, mv.periods[p].lastDay);
            if (lo <= hi) total += inPeriod[p] = DaysBetween(run, md.day, lo, hi);
        }
        if (calendarDays || total == days) {
            for (size_t p = 0; p < inPeriod.size(); ++p)
                if (inPeriod[p]) md.paid[p].push_back({DaysText(run, r, inPeriod[p], unit), inPeriod[p]});
        } else if (days > 0) {
            md.paid[PeriodOfDay(mv, a)].push_back({DaysText(run, r, days, "nap"), days});
        }
        return;
    }
    // Without dates only the working days can be told, at most.
    if (days <= 0 || md.day == Day::Holiday) return;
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

MonthDays CountDays(const PayrollRun& run, const std::vector<SzamfejtRow>& rows, const MonthVersions& mv,
                    Day day, bool absencesOnly) {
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
        } else if (IsAbsence(ctx, r.SF_JCKOD)) {
            PlaceAbsence(run, r, md);
        }
    }
    return md;
}

// Rows in the order of their codes, then of their periods.
bool CodeAndPeriodLess(const SzamfejtRow& a, const SzamfejtRow& b) {
    return std::tie(a.SF_JCKOD, a.SF_TOL) < std::tie(b.SF_JCKOD, b.SF_TOL);
}

// The base-wage rows the run computes for `rows`: for each period of the
// month's wage a working-days row, and a paid-holiday row where the period
// has paid holidays, their days those the absences leave; in the order of
// CodeAndPeriodLess.
std::vector<SzamfejtRow> PlannedRows(const PayrollRun& run, const std::vector<SzamfejtRow>& rows,
                                     const MonthVersions& mv) {
    const RunContext& ctx = run.Context();
    std::vector<SzamfejtRow> planned;
    for (Day day : kDays) {
        const MonthDays md = CountDays(run, rows, mv, day, true);
        for (size_t p = 0; p < mv.periods.size(); ++p) {
            const WagePeriod& period = mv.periods[p];
            const WageRows* codes = WageRowsOf(*period.version);
            if (!codes || (day == Day::Holiday && md.available[p] == 0)) continue;
            SzamfejtRow row;
            const int days = std::max(0, md.available[p] - Total(md.paid[p]));
            if (mv.Split())
                FillWageRow(run, row, CodeOf(*codes, day), days, DateOfDay(ctx, period.firstDay),
                            DateOfDay(ctx, period.lastDay));
            else
                FillWageRow(run, row, CodeOf(*codes, day), days);
            planned.push_back(std::move(row));
        }
    }
    std::stable_sort(planned.begin(), planned.end(), CodeAndPeriodLess);
    return planned;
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

std::string Period(const RunContext& ctx, int first, int last) {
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

}  // namespace

bool IsAbsence(const RunContext& ctx, const std::string& code) {
    const FieldValues* item = ctx.PayItem(code);
    if (!item) return false;
    const std::string leave = item->Text("JC_SZABTIP");
    if (leave != "1" && leave != "2" && !(item->Text("JC_JARULKOD") > "00")) return false;
    const std::string beside = ctx.employee.Text("DG_GYEDGYESMELLETTI");
    if (code == "205" && (beside == "1" || beside == "3")) return false;
    if (code == "210" && (beside == "2" || beside == "3")) return false;
    return true;
}

void AddBaseWageRows(PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const MonthVersions mv = VersionsOfMonth(ctx);
    const std::vector<SzamfejtRow> planned = PlannedRows(run, run.rows.Rows(), mv);
    for (const SzamfejtRow& row : planned) run.rows.Post(-1, row);
    const std::string said = WageChangeMessage(ctx, mv);
    if (!planned.empty() && !said.empty()) ctx.Message(MessageKind::Info, said);
}

std::string FollowAbsences(PayrollRun& run, const std::vector<SzamfejtRow>& before) {
    const MonthVersions mv = VersionsOfMonth(run.Context());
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
    const std::vector<std::string> twice = PaidTwice(w, w.rows.Rows());
    for (const std::string& line : twice) note += (note.empty() ? "" : "\n") + line;
    if (!twice.empty()) note += "\nRögzítéskor a program rákérdez.";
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

}  // namespace payroll
