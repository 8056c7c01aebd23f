#include "payroll/engine/WageDays.h"

#include <algorithm>
#include <cmath>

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

bool WorkingDaysCode(const std::string& code) {
    return std::any_of(std::begin(kWageRows), std::end(kWageRows),
                       [&code](const WageRows& w) { return code == w.workingDays; });
}

bool BaseWageCode(const std::string& code) {
    return std::any_of(std::begin(kWageRows), std::end(kWageRows),
                       [&code](const WageRows& w) { return code == w.workingDays || code == w.paidHoliday; });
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

// The working days of the month employed, and those the base-wage rows and
// the absences pay, by the periods of the month's wage.
struct MonthDays {
    explicit MonthDays(const MonthVersions& v) : mv(v), working(v.periods.size()), paid(v.periods.size()) {}
    const MonthVersions& mv;
    std::vector<int> working;
    std::vector<std::vector<Share>> paid;
    std::vector<Share> unplaced;  // rows whose days no period can be told
};

int Total(const std::vector<Share>& shares) {
    int n = 0;
    for (const Share& s : shares) n += s.days;
    return n;
}

std::string DaysText(const SzamfejtRow& r, int days, const char* unit, const PayrollRun& run) {
    std::string text = r.SF_JCKOD + " jogcím: " + std::to_string(days) + " " + unit;
    if (r.SF_KIFIZDAT != run.Context().paymentDate)
        text += " (kifizetés: " + DatumSzoveg(r.SF_KIFIZDAT) + ")";
    return text;
}

// The working days an absence row covers in each period: by its dates when
// the item counts calendar days; a leave counts its days, which its dates
// (when they cover as many working days) place.
void PlaceAbsence(const PayrollRun& run, const SzamfejtRow& r, MonthDays& md) {
    const RunContext& ctx = run.Context();
    const MonthVersions& mv = md.mv;
    const bool calendarDays = ctx.PayItem(r.SF_JCKOD)->Text("JC_JARULKOD") > "00";
    const int days = static_cast<int>(r.SF_NAP.value_or(0));
    if (r.SF_TOL != 0 && r.SF_IG != 0) {
        const double from = std::max(r.SF_TOL, DateOfDay(ctx, 1));
        const double to = std::min(r.SF_IG, DateOfDay(ctx, os::DaysInMonth(ctx.year, ctx.month)));
        std::vector<int> inPeriod(mv.periods.size());
        int total = 0;
        if (from <= to) {
            const int a = os::DecodeDate(from).day, b = os::DecodeDate(to).day;
            for (size_t p = 0; p < mv.periods.size(); ++p) {
                const int lo = std::max(a, mv.periods[p].firstDay), hi = std::min(b, mv.periods[p].lastDay);
                if (lo <= hi) total += inPeriod[p] = WorkingDaysBetween(run, lo, hi);
            }
        }
        if (calendarDays || total == days) {
            for (size_t p = 0; p < inPeriod.size(); ++p)
                if (inPeriod[p])
                    md.paid[p].push_back({DaysText(r, inPeriod[p], "munkanap", run), inPeriod[p]});
            return;
        }
        if (days > 0 && from <= to) {
            md.paid[PeriodOfDay(mv, os::DecodeDate(from).day)].push_back(
                {DaysText(r, days, "nap", run), days});
            return;
        }
    }
    if (days <= 0) return;
    if (calendarDays) {
        // Calendar days without their dates: at most as many working days.
        int working = 0;
        for (int w : md.working) working += w;
        md.unplaced.push_back({DaysText(r, days, "nap, dátum nélkül", run), std::min(days, working)});
    } else if (mv.Split()) {
        md.unplaced.push_back({DaysText(r, days, "nap, dátum nélkül", run), days});
    } else {
        md.paid[0].push_back({DaysText(r, days, "nap", run), days});
    }
}

MonthDays CountDays(const PayrollRun& run, const std::vector<SzamfejtRow>& rows, const MonthVersions& mv,
                    bool absencesOnly) {
    const RunContext& ctx = run.Context();
    MonthDays md(mv);
    for (size_t p = 0; p < mv.periods.size(); ++p)
        md.working[p] = WorkingDaysBetween(run, mv.periods[p].firstDay, mv.periods[p].lastDay);
    for (const SzamfejtRow& r : rows) {
        if (WorkingDaysCode(r.SF_JCKOD)) {
            if (absencesOnly) continue;
            const int days = static_cast<int>(r.SF_NAP.value_or(0));
            const Share share{DaysText(r, days, "nap", run), days};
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

// The working-days rows the run computes for `rows`: one for each period of
// the month's wage, its days those the absences leave.
std::vector<SzamfejtRow> PlannedRows(const PayrollRun& run, const std::vector<SzamfejtRow>& rows,
                                     const MonthVersions& mv) {
    const RunContext& ctx = run.Context();
    const MonthDays md = CountDays(run, rows, mv, true);
    std::vector<SzamfejtRow> planned;
    for (size_t p = 0; p < mv.periods.size(); ++p) {
        const WagePeriod& period = mv.periods[p];
        const WageRows* codes = WageRowsOf(*period.version);
        if (!codes) continue;
        SzamfejtRow row;
        const int days = std::max(0, md.working[p] - Total(md.paid[p]));
        if (mv.Split())
            FillWageRow(run, row, codes->workingDays, days, DateOfDay(ctx, period.firstDay),
                        DateOfDay(ctx, period.lastDay));
        else
            FillWageRow(run, row, codes->workingDays, days);
        planned.push_back(std::move(row));
    }
    return planned;
}

// The rows of the codes in `like`, in the order of their periods.
std::vector<size_t> RowsLike(const std::vector<SzamfejtRow>& rows, const std::vector<SzamfejtRow>& like) {
    std::vector<size_t> at;
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::any_of(like.begin(), like.end(),
                        [&](const SzamfejtRow& l) { return l.SF_JCKOD == rows[i].SF_JCKOD; }))
            at.push_back(i);
    std::stable_sort(at.begin(), at.end(),
                     [&rows](size_t a, size_t b) { return rows[a].SF_TOL < rows[b].SF_TOL; });
    return at;
}

// The fields a base-wage row's days decide.
bool SameDays(const SzamfejtRow& a, const SzamfejtRow& b) {
    return a.SF_NAP.value_or(0) == b.SF_NAP.value_or(0) &&
           std::fabs(a.SF_ORA.value_or(0) - b.SF_ORA.value_or(0)) < 1e-6 && a.Osszeg() == b.Osszeg() &&
           a.SF_ADOALAP.value_or(0) == b.SF_ADOALAP.value_or(0) &&
           a.SF_JARALAP.value_or(0) == b.SF_JARALAP.value_or(0) && a.SF_TOL == b.SF_TOL &&
           a.SF_IG == b.SF_IG && a.SF_JCKOD == b.SF_JCKOD;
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
    const MonthDays md = CountDays(run, rows, mv, false);
    const auto line = [](const std::string& period, int working, const std::vector<Share>& shares) {
        std::string text = "Kétszer fizetett munkanapok, " + period + ": a " + std::to_string(working) +
                           " munkanapra " + std::to_string(Total(shares)) + " nap jut (";
        for (size_t i = 0; i < shares.size(); ++i) text += (i ? ", " : "") + shares[i].text;
        return text + ").";
    };
    std::vector<std::string> lines;
    std::vector<Share> all = md.unplaced;
    int working = 0;
    for (size_t p = 0; p < mv.periods.size(); ++p) {
        if (Total(md.paid[p]) > md.working[p])
            lines.push_back(
                line(Period(ctx, mv.periods[p].firstDay, mv.periods[p].lastDay), md.working[p], md.paid[p]));
        all.insert(all.end(), md.paid[p].begin(), md.paid[p].end());
        working += md.working[p];
    }
    if (lines.empty() && Total(all) > working)
        lines.push_back(
            line(Period(ctx, mv.periods.front().firstDay, mv.periods.back().lastDay), working, all));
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
    for (size_t p = 0, i = 0; p < mv.periods.size(); ++p) {
        const WagePeriod& period = mv.periods[p];
        const WageRows* codes = WageRowsOf(*period.version);
        if (!codes) continue;
        run.rows.Post(-1, planned[i++]);
        const int holidays = PaidHolidayDaysBetween(run, period.firstDay, period.lastDay);
        if (holidays == 0) continue;
        SzamfejtRow holiday;
        if (mv.Split())
            FillWageRow(run, holiday, codes->paidHoliday, holidays, DateOfDay(ctx, period.firstDay),
                        DateOfDay(ctx, period.lastDay));
        else
            FillWageRow(run, holiday, codes->paidHoliday, holidays);
        run.rows.Post(-1, std::move(holiday));
    }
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
        if (!changes.empty()) note = "Az alapbér sora a távollét munkanapjaival módosul:" + changes + ".";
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
    const bool baseWage = std::any_of(run.rows.Rows().begin(), run.rows.Rows().end(),
                                      [](const SzamfejtRow& r) { return BaseWageCode(r.SF_JCKOD); });
    const MonthVersions mv = VersionsOfMonth(ctx);
    if (baseWage && (mv.uncoveredBefore != 0 || mv.unsplittableFrom != 0))
        lines.push_back("A dolgozó alapbére a hónapban megváltozhatott (érvényesség kezdete: " +
                        DatumSzoveg(mv.uncoveredBefore != 0 ? mv.uncoveredBefore : mv.unsplittableFrom) +
                        "), az alapbér sorait a program nem tudta a változáshoz igazítani.");
    return lines;
}

}  // namespace payroll
