#include "payroll/engine/EmployeeVersions.h"

#include <algorithm>
#include <cmath>

#include "core/helpers/SegedUnit.h"
#include "payroll/engine/WageDays.h"
#include "platform/os/DayNumber.h"
#include "platform/os/NumberFormat.h"

namespace payroll {
namespace {

bool InMonth(int year, int month, double d) {
    if (d == 0) return false;
    const os::YMD ymd = os::DecodeDate(d);
    return ymd.year == year && ymd.month == month;
}

bool InMonth(const RunContext& ctx, double d) { return InMonth(ctx.year, ctx.month, d); }

double DateOfDay(const RunContext& ctx, int day) { return os::EncodeDate(ctx.year, ctx.month, day); }

// The version valid on `date`: the current record from its start (or always,
// without one), else the history row covering the date, the last filed when
// several do; nullptr when none does.
const FieldValues* VersionOn(const RunContext& ctx, double date) {
    const std::vector<FieldValues>& versions = ctx.employeeVersions;
    const FieldValues& current = versions.back();
    if (CurrentValidFrom(current, date)) return &current;
    for (auto v = versions.rbegin() + 1; v != versions.rend(); ++v) {
        const double start = v->Num("DG_ERVENYKEZD"), end = v->Num("DG_ERVENYVEG");
        if ((start == 0 || start <= date) && end != 0 && date <= end) return &*v;
    }
    return nullptr;
}

// The terms the base-wage rows are computed with.
bool SameWage(const FieldValues& a, const FieldValues& b) {
    return a.Num("DG_ALAPBER") == b.Num("DG_ALAPBER") && a.Num("DG_NAPIKOTORA") == b.Num("DG_NAPIKOTORA");
}

// Terms that choose the base-wage rows' codes and days: a change of them
// within a month is not a change of the wage the rows can follow.
bool SameKindOfWage(const FieldValues& a, const FieldValues& b) {
    for (const char* f : {"DG_BERFORM", "DG_ALKMIN", "DG_MUNKAREND"})
        if (a.Text(f) != b.Text(f)) return false;
    return true;
}

std::string Amount(double v) { return os::FormatFloat("## ### ##0", v); }

// The day of the month whose version the month's run is computed with: its
// last day employed; a month without one keeps its last day.
int LastDayOfVersion(const RunContext& ctx, int year, int month) {
    const auto [first, last] = EmployedDaysOfMonth(ctx, year, month);
    return first <= last ? last : os::DaysInMonth(year, month);
}

}  // namespace

std::pair<int, int> EmployedDaysOfMonth(const RunContext& ctx) {
    return EmployedDaysOfMonth(ctx, ctx.year, ctx.month);
}

std::pair<int, int> EmployedDaysOfMonth(const RunContext& ctx, int year, int month) {
    const int daysInMonth = os::DaysInMonth(year, month);
    int first = 1, last = daysInMonth;
    const double entry = std::floor(ctx.employee.Num("DG_BELEPDAT"));
    const double leaving = std::floor(ctx.employee.Num("DG_KILEPDAT"));
    // A month wholly before the entry or after the leaving employs no day.
    if (!(entry != 0 && leaving != 0 && leaving < entry) &&
        ((entry != 0 && entry > os::EncodeDate(year, month, daysInMonth)) ||
         (leaving != 0 && leaving < os::EncodeDate(year, month, 1))))
        return {1, 0};
    if (InMonth(year, month, entry)) first = os::DecodeDate(entry).day;
    if (InMonth(year, month, leaving)) last = os::DecodeDate(leaving).day;
    if (last < first) return {1, daysInMonth};
    return {first, last};
}

void SetEmployeeVersions(RunContext& ctx, const std::vector<FieldValues>& history) {
    ctx.employeeVersions = history;
    ctx.employeeVersions.push_back(ctx.employee);
    const FieldValues* monthEnd = VersionOn(ctx, DateOfDay(ctx, LastDayOfVersion(ctx, ctx.year, ctx.month)));
    if (!monthEnd || monthEnd == &ctx.employeeVersions.back()) return;
    const FieldValues current = ctx.employee;
    ctx.employee = *monthEnd;
    for (const char* f : {"DG_BELEPDAT", "DG_KILEPDAT"}) ctx.employee.Set(f, current.Value(f));
}

bool CurrentValidFrom(const FieldValues& current, double date) {
    const double start = current.Num("DG_ERVENYKEZD");
    return start == 0 || date >= start;
}

FieldValues RecordOfMonth(const FieldValues& current, const std::vector<FieldValues>& history, int year,
                          int month) {
    if (CurrentValidFrom(current, os::EncodeDate(year, month, 1))) return current;
    RunContext ctx;
    ctx.employee = current;
    ctx.year = year;
    ctx.month = month;
    SetEmployeeVersions(ctx, history);
    return ctx.employee;
}

FieldValues RecordOnDate(const FieldValues& current, const std::vector<FieldValues>& history, double date) {
    if (CurrentValidFrom(current, std::floor(date))) return current;
    RunContext ctx;
    ctx.employeeVersions = history;
    ctx.employeeVersions.push_back(current);
    const FieldValues* v = VersionOn(ctx, std::floor(date));
    if (!v || v == &ctx.employeeVersions.back()) return current;
    FieldValues record = *v;
    for (const char* f : {"DG_BELEPDAT", "DG_KILEPDAT"}) record.Set(f, current.Value(f));
    return record;
}

const std::vector<std::string>& InsuranceFields() {
    static const std::vector<std::string> fields = {
        "DG_NYUGDIJAS", "DG_NYUGALKMIN2", "DG_NYUGJAR",      "DG_EGBIZJARTERM",    "DG_EGBIZJARPENZ",
        "DG_MPJDOLG",   "DG_SZHA",        "DG_ALKMINADATSZ", "DG_GYEDGYESMELLETTI"};
    return fields;
}

bool SameInsurance(const FieldValues& a, const FieldValues& b) {
    for (const std::string& f : InsuranceFields())
        if (a.Text(f) != b.Text(f)) return false;
    return true;
}

MonthVersions VersionsOfMonth(const RunContext& ctx) { return VersionsOfMonth(ctx, ctx.year, ctx.month); }

MonthVersions VersionsOfMonth(const RunContext& ctx, int year, int month) {
    const auto [first, last] = EmployedDaysOfMonth(ctx, year, month);
    const auto dateOfDay = [year, month](int day) { return os::EncodeDate(year, month, day); };
    MonthVersions mv;
    // Another month is run with the version valid on its last day employed,
    // as its own run chooses it (SetEmployeeVersions).
    const FieldValues* record = &ctx.employee;
    if ((year != ctx.year || month != ctx.month) && !ctx.employeeVersions.empty())
        if (const FieldValues* v = VersionOn(ctx, dateOfDay(LastDayOfVersion(ctx, year, month)))) record = v;
    const WagePeriod whole{first, last, record};
    if (ctx.employeeVersions.empty()) {
        mv.periods = {whole};
        return mv;
    }
    std::vector<WagePeriod> periods;
    for (int d = first; d <= last; ++d) {
        const FieldValues* v = VersionOn(ctx, dateOfDay(d));
        if (!v) {
            mv.uncoveredBefore = ctx.employeeVersions.back().Num("DG_ERVENYKEZD");
            mv.periods = {whole};
            return mv;
        }
        if (!periods.empty() && SameWage(*periods.back().version, *v) &&
            SameKindOfWage(*periods.back().version, *v)) {
            periods.back().lastDay = d;
            continue;
        }
        if (!periods.empty() && !SameKindOfWage(*periods.back().version, *v) && mv.unsplittableFrom == 0)
            mv.unsplittableFrom = dateOfDay(d);
        periods.push_back({d, d, v});
    }
    if (periods.size() < 2 || mv.unsplittableFrom != 0)
        mv.periods = {whole};
    else
        mv.periods = std::move(periods);
    return mv;
}

const FieldValues& EmployeeForRow(const RunContext& ctx, const SzamfejtRow& row) {
    if (ctx.employeeVersions.size() < 2) return ctx.employee;
    if (LeavePaidOut(ctx, row)) {
        const FieldValues* atLeaving = VersionOn(ctx, ctx.employee.Num("DG_KILEPDAT"));
        return atLeaving ? *atLeaving : ctx.employee;
    }
    if (row.SF_TOL == 0) return ctx.employee;
    const MonthVersions mv = VersionsOfMonth(ctx);
    if (!mv.Split()) return ctx.employee;
    const double monthStart = DateOfDay(ctx, 1);
    if (!InMonth(ctx, std::max(row.SF_TOL, monthStart))) return ctx.employee;
    const int day = os::DecodeDate(std::max(row.SF_TOL, monthStart)).day;
    for (const WagePeriod& p : mv.periods)
        if (day <= p.lastDay) return *p.version;
    return *mv.periods.back().version;
}

std::string WageChangeMessage(const RunContext& ctx, const MonthVersions& mv) {
    const auto date = [&ctx](int day) { return DatumSzoveg(DateOfDay(ctx, day)); };
    if (mv.uncoveredBefore != 0)
        return "A dolgozó törzsadatai a hónap egyes napjain még nem érvényesek (érvényesség kezdete: " +
               DatumSzoveg(mv.uncoveredBefore) +
               "), és a korábbi alapbért az előzmények nem adják meg! Az alapbér sorai a jelenlegi "
               "alapbérrel "
               "készültek, rögzítés előtt ellenőrizze őket.";
    if (mv.unsplittableFrom != 0)
        return "A dolgozó bérformája, alkalmazási minősége vagy munkarendje a hónapban megváltozik "
               "(érvényesség kezdete: " +
               DatumSzoveg(mv.unsplittableFrom) +
               ")! Az alapbér sorai a hónap végén érvényes adatokkal készültek, rögzítés előtt ellenőrizze "
               "őket.";
    if (!mv.Split()) return "";
    bool hoursDiffer = false;
    for (const WagePeriod& p : mv.periods)
        hoursDiffer =
            hoursDiffer || p.version->Num("DG_NAPIKOTORA") != mv.periods[0].version->Num("DG_NAPIKOTORA");
    std::string text = "A dolgozó alapbére a hónapban megváltozott (";
    for (size_t i = 0; i < mv.periods.size(); ++i) {
        const WagePeriod& p = mv.periods[i];
        if (i) text += "; ";
        text += date(p.firstDay) + " - " + date(p.lastDay) + ": " + Amount(p.version->Num("DG_ALAPBER"));
        if (hoursDiffer) text += ", napi " + AltalanosSzam(p.version->Num("DG_NAPIKOTORA")) + " óra";
    }
    return text +
           "), az alapbér sorai a változás napjától külön sorban, az akkor érvényes alapbérrel "
           "készültek.";
}

}  // namespace payroll
