/*
 * Chooses which version of an employee record applies to a month, a day or a payroll row. The run
 * context's list holds the history rows followed by the current record. VersionAmong decides for
 * each date: the current record wins from its DG_ERVENYKEZD, and among history rows the
 * later-filed one wins. SetEmployeeVersions fills that list and sets ctx.employee to the month's
 * version, which VersionOn, VersionsOfMonth and EmployeeForRow then read. VersionsOfMonth groups
 * the employed days into wage periods, and the message functions describe the result.
 */
#include "payroll/engine/EmployeeVersions.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>

#include "core/helpers/SegedUnit.h"
#include "payroll/engine/WageDays.h"
#include "platform/os/DayNumber.h"
#include "platform/os/NumberFormat.h"

namespace payroll {
namespace {

bool InMonth(int year, int month, double d) {
    // A zero date stands for an unset one and lies in no month.
    if (d == 0) return false;
    const os::YMD ymd = os::DecodeDate(d);
    return ymd.year == year && ymd.month == month;
}

double DateOfDay(const RunContext& ctx, int day) { return os::EncodeDate(ctx.year, ctx.month, day); }

// The version valid on `date`: the current record from its start (or always,
// without one), else the history row covering the date, the last filed when
// several do; nullptr when none does.
const FieldValues* VersionAmong(const FieldValues& current, std::span<const FieldValues> history,
                                double date) {
    // Once valid, the current record outranks every history row. History is scanned from the last
    // filed backwards, so the later-filed row wins where rows overlap. A row with DG_ERVENYVEG 0
    // never matches, while DG_ERVENYKEZD 0 leaves its start open.
    if (CurrentValidFrom(current, date)) return &current;
    for (auto v = history.rbegin(); v != history.rend(); ++v) {
        const double start = v->Num("DG_ERVENYKEZD"), end = v->Num("DG_ERVENYVEG");
        if ((start == 0 || start <= date) && end != 0 && date <= end) return &*v;
    }
    return nullptr;
}

const FieldValues* VersionOn(const RunContext& ctx, double date) {
    const std::vector<FieldValues>& versions = ctx.employeeVersions;
    // The list's last element is the current record and the rest is history, so the list must not
    // be empty.
    return VersionAmong(versions.back(), std::span(versions.data(), versions.size() - 1), date);
}

// A version read for a month or a day keeps the current record's dates of
// entry and leaving.
const char* const kCurrentsOwn[] = {"DG_BELEPDAT", "DG_KILEPDAT"};

// The terms the base-wage rows are computed with.
bool SameWage(const FieldValues& a, const FieldValues& b) {
    // Both fields are compared exactly. A change in DG_NAPIKOTORA alone therefore also counts as a
    // wage change.
    return a.Num("DG_ALAPBER") == b.Num("DG_ALAPBER") && a.Num("DG_NAPIKOTORA") == b.Num("DG_NAPIKOTORA");
}

// Terms that choose the base-wage rows' codes and days: a change of them
// within a month is not a change of the wage the rows can follow.
bool SameKindOfWage(const FieldValues& a, const FieldValues& b) {
    for (const std::string& f : KindOfWageFields())
        if (a.Text(f) != b.Text(f)) return false;
    return true;
}

// The employment kind ("Alk. min."): its change splits the rows as a change
// of the wage does, each part at its own version's wage and hours.
bool SameEmploymentKind(const FieldValues& a, const FieldValues& b) {
    return a.Text("DG_ALKMIN") == b.Text("DG_ALKMIN");
}

std::string Amount(double v) { return os::FormatFloat("## ### ##0", v); }

// The employee form's caption of a field the run names when it changes
// inside a month.
std::string Caption(const std::string& field) {
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"DG_NYUGDIJAS", "Nyugdíjas"},
        {"DG_NYUGALKMIN2", "Nyugdíjas (F2)"},
        {"DG_NYUGJAR", "Nyugdíjjárulék"},
        {"DG_EGBIZJARTERM", "Eg. bizt. járulék term."},
        {"DG_EGBIZJARPENZ", "Eg. bizt. járulék pénz"},
        {"DG_MPJDOLG", "Munkaerő piaci jár. d."},
        {"DG_SZHA", "SZHA"},
        {"DG_ALKMINADATSZ", "Alk. min. (F2)"},
        {"DG_GYEDGYESMELLETTI", "GYED-GYES melleti (F2)"},
        {"DG_EKHOVALTELJ", "EKHO-val teljesít"},
        {"DG_SZHAKEDVKOD", "SZHA kedv. kód (F2)"}};
    // A field without a caption is named by its own field name.
    for (const auto& [f, caption] : kCaptions)
        if (field == f) return caption;
    return field;
}

// The period's version of a row of a split month whose dates start in it or
// before it (the version of its first day in the month); nullptr otherwise.
const FieldValues* VersionOfDatedRow(const MonthVersions& mv, int year, int month, const SzamfejtRow& row) {
    // Undated rows and unsplit months get nullptr. A start before the month counts from its first
    // day, and a start after the month fails InMonth.
    if (row.SF_TOL == 0 || !mv.Split()) return nullptr;
    const double from = std::max(std::floor(row.SF_TOL), os::EncodeDate(year, month, 1));
    if (!InMonth(year, month, from)) return nullptr;
    const int day = os::DecodeDate(from).day;
    // Takes the first period whose last day reaches the row's day; a day past every period takes
    // the last one. Example: with periods 1–14 and 15–31, SF_TOL on the 20th gives the second
    // period's version.
    for (const WagePeriod& p : mv.periods)
        if (day <= p.lastDay) return p.version;
    return mv.periods.back().version;
}

// "(date): caption, caption; (date): caption" of changes in day order.
std::string ChangesText(const std::vector<std::pair<double, std::string>>& changes) {
    std::string text;
    for (size_t i = 0; i < changes.size(); ++i) {
        // Only neighbouring entries with the same date share one bracket, so callers pass them
        // sorted by date. For example (d1,A),(d1,B),(d2,C) gives "(d1): A, B; (d2): C", with dates
        // as DatumSzoveg writes them.
        if (i == 0 || changes[i].first != changes[i - 1].first)
            text += (i ? "; (" : "(") + DatumSzoveg(changes[i].first) + "): ";
        else
            text += ", ";
        text += changes[i].second;
    }
    return text;
}

// The day of the month whose version the month's run is computed with: its
// last day employed; a month without one keeps its last day.
int LastDayOfVersion(const FieldValues& employee, int year, int month) {
    const auto [first, last] = EmployedDaysOfMonth(employee, year, month);
    // A result with first > last means no day of the month is employed.
    return first <= last ? last : os::DaysInMonth(year, month);
}

}  // namespace

bool SameMeaning(const FieldValues& a, const FieldValues& b, const std::string& field) {
    static const std::set<std::string> kBoxes = {"DG_NYUGDIJAS",    "DG_NYUGJAR", "DG_EGBIZJARTERM",
                                                 "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA",
                                                 "DG_EKHOVALTELJ"};
    // For these boxes only whether the value is "I" counts; other fields compare their text
    // exactly.
    if (kBoxes.count(field)) return (a.Text(field) == "I") == (b.Text(field) == "I");
    return a.Text(field) == b.Text(field);
}

std::pair<int, int> EmployedDaysOfMonth(const RunContext& ctx) {
    return EmployedDaysOfMonth(ctx, ctx.year, ctx.month);
}

std::pair<int, int> EmployedDaysOfMonth(const RunContext& ctx, int year, int month) {
    return EmployedDaysOfMonth(ctx.employee, year, month);
}

std::pair<int, int> EmployedDaysOfMonth(const FieldValues& employee, int year, int month) {
    const int daysInMonth = os::DaysInMonth(year, month);
    int first = 1, last = daysInMonth;
    const double entry = std::floor(employee.Num("DG_BELEPDAT"));
    const double leaving = std::floor(employee.Num("DG_KILEPDAT"));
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
    // The current record goes last, which is the layout VersionOn reads.
    ctx.employeeVersions.push_back(ctx.employee);
    // Computed from ctx.employee before it is replaced, so the last employed day uses the current
    // record's entry and leaving dates.
    const FieldValues* monthEnd =
        VersionOn(ctx, DateOfDay(ctx, LastDayOfVersion(ctx.employee, ctx.year, ctx.month)));
    // When no version covers that day, or the covering one is the current record, ctx.employee
    // stays unchanged.
    if (!monthEnd || monthEnd == &ctx.employeeVersions.back()) return;
    // The copy is needed because the next line overwrites ctx.employee while its entry and leaving
    // dates are still needed. employeeVersions.back() keeps the original current record.
    const FieldValues current = ctx.employee;
    ctx.employee = *monthEnd;
    for (const char* f : kCurrentsOwn) ctx.employee.Set(f, current.Value(f));
}

bool CurrentValidFrom(const FieldValues& current, double date) {
    return CurrentValidFrom(current.Num("DG_ERVENYKEZD"), date);
}

// A start of 0 makes the record valid on any date.
bool CurrentValidFrom(double start, double date) { return start == 0 || date >= start; }

const FieldValues& VersionOfMonth(const FieldValues& current, const std::vector<FieldValues>& history,
                                  int year, int month) {
    // As SetEmployeeVersions chooses, without a copy of the versions.
    if (CurrentValidFrom(current, os::EncodeDate(year, month, 1))) return current;
    // Otherwise uses the version on the last employed day, falling back to current when none
    // covers it, just as SetEmployeeVersions keeps ctx.employee.
    const FieldValues* v =
        VersionAmong(current, history, os::EncodeDate(year, month, LastDayOfVersion(current, year, month)));
    return v ? *v : current;
}

FieldValues RecordOfMonth(const FieldValues& current, const std::vector<FieldValues>& history, int year,
                          int month) {
    const FieldValues& v = VersionOfMonth(current, history, year, month);
    // current is returned unchanged. Any other version is copied and given current's DG_BELEPDAT
    // and DG_KILEPDAT.
    if (&v == &current) return current;
    FieldValues record = v;
    for (const char* f : kCurrentsOwn) record.Set(f, current.Value(f));
    return record;
}

db::Variant FieldOfMonth(const FieldValues& current, const std::vector<FieldValues>& history, int year,
                         int month, const std::string& field) {
    const FieldValues& v = VersionOfMonth(current, history, year, month);
    // The entry and leaving fields always come from current, whichever version the month uses.
    if (&v == &current || std::ranges::find(kCurrentsOwn, field) != std::end(kCurrentsOwn))
        return current.Value(field);
    return v.Value(field);
}

FieldValues RecordOnDate(const FieldValues& current, const std::vector<FieldValues>& history, double date) {
    if (CurrentValidFrom(current, std::floor(date))) return current;
    // A temporary context lets VersionOn be reused. v points into it, so the record is copied out
    // before the context goes away.
    RunContext ctx;
    ctx.employeeVersions = history;
    ctx.employeeVersions.push_back(current);
    const FieldValues* v = VersionOn(ctx, std::floor(date));
    if (!v || v == &ctx.employeeVersions.back()) return current;
    FieldValues record = *v;
    for (const char* f : kCurrentsOwn) record.Set(f, current.Value(f));
    return record;
}

const std::vector<std::string>& InsuranceFields() {
    static const std::vector<std::string> fields = {
        "DG_NYUGDIJAS", "DG_NYUGALKMIN2", "DG_NYUGJAR",      "DG_EGBIZJARTERM",    "DG_EGBIZJARPENZ",
        "DG_MPJDOLG",   "DG_SZHA",        "DG_ALKMINADATSZ", "DG_GYEDGYESMELLETTI"};
    return fields;
}

const std::vector<std::string>& KindOfWageFields() {
    static const std::vector<std::string> fields = {"DG_BERFORM", "DG_MUNKAREND"};
    return fields;
}

bool SameInsurance(const FieldValues& a, const FieldValues& b) {
    for (const std::string& f : InsuranceFields())
        if (!SameMeaning(a, b, f)) return false;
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
    // The run's own month uses ctx.employee, which SetEmployeeVersions has already set to that
    // month's version.
    if ((year != ctx.year || month != ctx.month) && !ctx.employeeVersions.empty())
        if (const FieldValues* v = VersionOn(ctx, dateOfDay(LastDayOfVersion(ctx.employee, year, month))))
            record = v;
    const WagePeriod whole{first, last, record};
    // One version covering the month (most employees): nothing to walk.
    const double start = ctx.employeeVersions.empty() ? 0 : ctx.employeeVersions.back().Num("DG_ERVENYKEZD");
    // The month is one period when there is at most one version and it is valid from the first
    // employed day, or when no day is employed. A lone current record that starts later goes on to
    // the walk.
    if (ctx.employeeVersions.size() < 2 && (first > last || start == 0 || start <= dateOfDay(first))) {
        mv.periods = {whole};
        return mv;
    }
    std::vector<WagePeriod> periods;
    std::vector<std::pair<double, std::string>> insurance;
    const FieldValues* dayBefore = nullptr;
    for (int d = first; d <= last; ++d) {
        const FieldValues* v = VersionOn(ctx, dateOfDay(d));
        // A day that no version covers stops the walk and the month stays one period. Example:
        // with only a current record starting on the 10th and employment from the 1st, day 1 gets
        // no version.
        if (!v) {
            mv.uncoveredBefore = ctx.employeeVersions.back().Num("DG_ERVENYKEZD");
            mv.periods = {whole};
            return mv;
        }
        // The same version as the day before (most days): nothing changes.
        if (v == dayBefore) {
            periods.back().lastDay = d;
            continue;
        }
        if (dayBefore) {
            // Changes in these two fields never open a period. Insurance changes are held aside
            // and reported only if the month ends unsplit.
            for (const char* f : {"DG_EKHOVALTELJ", "DG_SZHAKEDVKOD"})
                if (!SameMeaning(*dayBefore, *v, f)) mv.unfollowed.push_back({dateOfDay(d), Caption(f)});
            for (const std::string& f : InsuranceFields())
                if (!SameMeaning(*dayBefore, *v, f)) insurance.push_back({dateOfDay(d), Caption(f)});
        }
        dayBefore = v;
        // A new version whose wage, kind of wage, DG_ALKMIN and insurance all match keeps
        // extending the period. The period therefore keeps the first of the matching versions.
        if (!periods.empty() && SameWage(*periods.back().version, *v) &&
            SameKindOfWage(*periods.back().version, *v) && SameEmploymentKind(*periods.back().version, *v) &&
            SameInsurance(*periods.back().version, *v)) {
            periods.back().lastDay = d;
            continue;
        }
        // Only the first change of DG_BERFORM or DG_MUNKAREND is recorded. The new period is still
        // opened but discarded below.
        if (!periods.empty() && !SameKindOfWage(*periods.back().version, *v) && mv.unsplittableFrom == 0)
            mv.unsplittableFrom = dateOfDay(d);
        periods.push_back({d, d, v});
    }
    // Example: versions that differ only in DG_EKHOVALTELJ leave one period and one unfollowed
    // entry. stable_sort orders entries by date and keeps, within a date, the two unfollowed
    // fields' captions ahead of the insurance captions.
    if (periods.size() < 2 || mv.unsplittableFrom != 0) {
        mv.periods = {whole};
        mv.unfollowed.insert(mv.unfollowed.end(), insurance.begin(), insurance.end());
        std::stable_sort(mv.unfollowed.begin(), mv.unfollowed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    } else {
        mv.periods = std::move(periods);
    }
    return mv;
}

const FieldValues& EmployeeForRow(const RunContext& ctx, const SzamfejtRow& row) {
    // Undated rows that LeavePaidOut does not report keep the run's record, without walking the
    // month.
    if (ctx.employeeVersions.size() < 2 || (row.SF_TOL == 0 && !LeavePaidOut(ctx, row))) return ctx.employee;
    return EmployeeForRow(ctx, row, VersionsOfMonth(ctx));
}

const FieldValues& EmployeeForRow(const RunContext& ctx, const SzamfejtRow& row, const MonthVersions& mv) {
    if (ctx.employeeVersions.size() < 2) return ctx.employee;
    if (LeavePaidOut(ctx, row)) {
        // Uses the version valid on DG_KILEPDAT, or the run's record when none covers it.
        const FieldValues* atLeaving = VersionOn(ctx, ctx.employee.Num("DG_KILEPDAT"));
        return atLeaving ? *atLeaving : ctx.employee;
    }
    const FieldValues* v = VersionOfDatedRow(mv, ctx.year, ctx.month, row);
    return v ? *v : ctx.employee;
}

std::vector<RowPart> PartsOfDatedRow(const MonthVersions& mv, int year, int month, const SzamfejtRow& row) {
    std::vector<RowPart> parts;
    if (row.SF_TOL == 0 || row.SF_IG == 0) return parts;
    const double from = std::max(std::floor(row.SF_TOL), os::EncodeDate(year, month, 1));
    const double to =
        std::min(std::floor(row.SF_IG), os::EncodeDate(year, month, os::DaysInMonth(year, month)));
    if (from > to) return parts;
    const int a = os::DecodeDate(from).day, b = os::DecodeDate(to).day;
    // The row's dates, clamped to the month, are intersected with each period, keeping the
    // period's index. Example: a row from the 10th to the 20th with periods 1–14 and 15–31 gives
    // {10,14,0} and {15,20,1}.
    for (size_t p = 0; p < mv.periods.size(); ++p) {
        const WagePeriod& period = mv.periods[p];
        const int lo = std::max(a, period.firstDay), hi = std::min(b, period.lastDay);
        if (lo <= hi) parts.push_back({lo, hi, p, period.version});
    }
    return parts;
}

const FieldValues& VersionOfSavedRow(const MonthVersions& mv, int year, int month, const SzamfejtRow& row) {
    const FieldValues* v = VersionOfDatedRow(mv, year, month, row);
    // Undated rows and unsplit months take the last period's version; VersionsOfMonth always
    // leaves at least one period.
    return v ? *v : *mv.periods.back().version;
}

bool LiableInMonth(const RunContext& ctx, const MonthVersions& mv, const char* box) {
    if (ctx.employee.Text(box) == "I") return true;
    return std::any_of(mv.periods.begin(), mv.periods.end(),
                       [box](const WagePeriod& p) { return p.version->Text(box) == "I"; });
}

namespace {

// What the run says of a month whose wage (or hours, or employment kind)
// changes.
std::string WageSplitText(const RunContext& ctx, const MonthVersions& mv) {
    const auto date = [&ctx](int day) { return DatumSzoveg(DateOfDay(ctx, day)); };
    const FieldValues& first = *mv.periods[0].version;
    // hoursDiffer only adds the hours to the text. A change in hours already makes SameWage false,
    // so it also sets wageDiffers.
    bool wageDiffers = false, hoursDiffer = false, kindDiffers = false;
    for (const WagePeriod& p : mv.periods) {
        wageDiffers = wageDiffers || !SameWage(*p.version, first);
        hoursDiffer = hoursDiffer || p.version->Num("DG_NAPIKOTORA") != first.Num("DG_NAPIKOTORA");
        kindDiffers = kindDiffers || !SameEmploymentKind(*p.version, first);
    }
    // A month split by insurance alone gets no wage text.
    if (!wageDiffers && !kindDiffers) return "";
    std::string text = !kindDiffers ? "A dolgozó alapbére a hónapban megváltozott ("
                       : wageDiffers ? "A dolgozó alapbére és alkalmazási minősége a hónapban megváltozott ("
                                     : "A dolgozó alkalmazási minősége a hónapban megváltozott (";
    for (size_t i = 0; i < mv.periods.size(); ++i) {
        const WagePeriod& p = mv.periods[i];
        if (i) text += "; ";
        text += date(p.firstDay) + " - " + date(p.lastDay) + ": " + Amount(p.version->Num("DG_ALAPBER"));
        if (hoursDiffer) text += ", napi " + AltalanosSzam(p.version->Num("DG_NAPIKOTORA")) + " óra";
        if (kindDiffers) text += ", Alk. min. " + p.version->Text("DG_ALKMIN");
    }
    return text + "), az alapbér sorai a változás napjától külön sorban, az akkor érvényes " +
           (kindDiffers ? "adatokkal" : "alapbérrel") + " készültek.";
}

// What the run says of a month split where the insurance changes.
std::string InsuranceSplitText(const RunContext& ctx, const MonthVersions& mv) {
    std::vector<std::pair<double, std::string>> changes;
    // Each insurance field that differs between neighbouring periods is dated by the later
    // period's first day.
    for (size_t i = 1; i < mv.periods.size(); ++i)
        for (const std::string& f : InsuranceFields())
            if (!SameMeaning(*mv.periods[i - 1].version, *mv.periods[i].version, f))
                changes.push_back({DateOfDay(ctx, mv.periods[i].firstDay), Caption(f)});
    if (changes.empty()) return "";
    return "A dolgozó biztosítási adatai a hónapban megváltoztak " + ChangesText(changes) +
           ". Az alapbér sorai a változás napjától külön sorban készültek, a járulékok, a szociális "
           "hozzájárulási adó és a szakképzési hozzájárulás a sorok napjain érvényes adatok szerint.";
}

}  // namespace

std::string WageChangeMessage(const RunContext& ctx, const MonthVersions& mv) {
    std::vector<std::string> lines;
    // Only one of uncoveredBefore and unsplittableFrom is reported; uncoveredBefore takes
    // precedence.
    if (mv.uncoveredBefore != 0)
        lines.push_back(
            "A dolgozó törzsadatai a hónap egyes napjain még nem érvényesek (érvényesség kezdete: " +
            DatumSzoveg(mv.uncoveredBefore) +
            "), és a korábbi alapbért az előzmények nem adják meg! Az alapbér sorai a jelenlegi "
            "alapbérrel "
            "készültek, rögzítés előtt ellenőrizze őket.");
    else if (mv.unsplittableFrom != 0)
        lines.push_back(
            "A dolgozó bérformája vagy munkarendje a hónapban megváltozik "
            "(érvényesség kezdete: " +
            DatumSzoveg(mv.unsplittableFrom) +
            ")! Az alapbér sorai a hónap végén érvényes adatokkal készültek, rögzítés előtt ellenőrizze "
            "őket.");
    // Both texts are built on every call but added only for a split month.
    for (const std::string& text : {WageSplitText(ctx, mv), InsuranceSplitText(ctx, mv)})
        if (mv.Split() && !text.empty()) lines.push_back(text);
    if (!mv.unfollowed.empty())
        lines.push_back("A dolgozó adatai a hónapban megváltoztak " + ChangesText(mv.unfollowed) +
                        ", ezt a változást a számfejtés nem követi: a hónap a végén érvényes adatokkal "
                        "készült, rögzítés előtt ellenőrizze.");
    std::string text;
    // Lines are joined by newlines, so no lines give "".
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace payroll
