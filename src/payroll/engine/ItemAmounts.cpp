#include "payroll/engine/ItemAmounts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "payroll/engine/AbsenceFee.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/Parameters.h"
#include "payroll/engine/WageDays.h"
#include "platform/os/DayNumber.h"

namespace payroll {
namespace {

int ScheduleColumn(const RunContext& ctx) {
    const std::string m = ctx.employee.Text("DG_MUNKAREND");
    if (m.empty()) return 0;
    if (m.size() == 1 && m[0] >= '1' && m[0] <= '9') return m[0] - '0';
    // The calendar has the schedules "1" to "9": another value (an older
    // program's "0") is the record's to mend.
    throw CalculationError("A dolgozó \"Munkarend\" mezőjében álló \"" + m +
                           "\" munkarend nincs a naptárban! Javítsa a dolgozó adatlapján.");
}

// Days of a month of the processing year (the run's by default) from
// firstDay to lastDay (days of the month; the whole month by default) marked
// `mark` in the employee's schedule column.
int CountDays(const PayrollRun& run, const char* mark, int firstDay = 0, int lastDay = 31, int month = 0) {
    const RunContext& ctx = run.Context();
    const int column = ScheduleColumn(ctx);
    if (month == 0) month = ctx.month;
    int n = 0;
    for (const CalendarDay& d : ctx.calendar)
        if (d.month == month && d.values[column] == mark && d.day >= firstDay && d.day <= lastDay) ++n;
    return n;
}

// The days of the mark from the entry to the leaving, when either falls in
// the month: a new or leaving employee's wage rows pay the days employed, not
// the whole month, and none in a month wholly outside the employment. Dates
// that cross leave the whole month, as the insured days do.
int CountEmployedDays(const PayrollRun& run, const char* mark) {
    const auto [first, last] = EmployedDaysOfMonth(run.Context());
    return CountDays(run, mark, first, last);
}

// JC_SZAMKEP as a number; an empty text or one that is no number stops the run.
int FormulaKind(const FieldValues& item) {
    const std::string text = item.Text("JC_SZAMKEP");
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    std::string digits = text.substr(b, e - b);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    bool ok = !digits.empty() && digits.size() <= 9;
    for (char c : digits) ok = ok && std::isdigit(static_cast<unsigned char>(c));
    if (!ok)
        throw CalculationError("A(z) \"" + item.Text("JC_KOD") + "\" jogcím számítási módja (\"" + text +
                               "\") nem szám!");
    const int kind = std::stoi(digits);
    return negative ? -kind : kind;
}

bool CategoryIn(const FieldValues* item, std::string_view categories) {
    if (!item) return false;
    const std::string cat = item->Text("JC_TIPUS");
    return cat.size() == 1 && categories.find(cat[0]) != std::string_view::npos;
}

// The standing-item number a row counts with in the base of kind 7.
long long RowNumber(const SzamfejtRow& r) { return r.SF_RJSORSZAM.value_or(0); }

}  // namespace

int WorkingDaysInMonth(const PayrollRun& run) { return CountDays(run, "1"); }

namespace {

bool HolidaysInWage(const RunContext& ctx) {
    return ctx.company.Text("CG_TAVDIJ") != "I" || ctx.employee.Text("DG_BERFORM") == "2";
}

}  // namespace

int PaidHolidayDaysInMonth(const PayrollRun& run) {
    return HolidaysInWage(run.Context()) ? CountDays(run, "2") : 0;
}

int PaidDaysOfMonth(const PayrollRun& run, int year, int month) {
    const RunContext& ctx = run.Context();
    if (year == ctx.year)
        return CountDays(run, "1", 0, 31, month) +
               (HolidaysInWage(ctx) ? CountDays(run, "2", 0, 31, month) : 0);
    // The calendar holds the processing year alone: another year's working
    // days are those the dates count, and its weekdays off its holidays.
    const double first = os::EncodeDate(year, month, 1),
                 last = os::EncodeDate(year, month, os::DaysInMonth(year, month));
    const int working = WorkingDaysOfDates(run, first, last);
    if (!HolidaysInWage(ctx)) return working;
    int weekdays = 0;
    for (double d = first; d <= last; ++d) weekdays += os::DayOfWeek(d) != 1 && os::DayOfWeek(d) != 7;
    return std::max(working, weekdays);
}

int WorkingDaysEmployed(const PayrollRun& run) { return CountEmployedDays(run, "1"); }

int PaidHolidayDaysEmployed(const PayrollRun& run) {
    return HolidaysInWage(run.Context()) ? CountEmployedDays(run, "2") : 0;
}

int WorkingDaysBetween(const PayrollRun& run, int firstDay, int lastDay) {
    return CountDays(run, "1", firstDay, lastDay);
}

int PaidHolidayDaysBetween(const PayrollRun& run, int firstDay, int lastDay) {
    return HolidaysInWage(run.Context()) ? CountDays(run, "2", firstDay, lastDay) : 0;
}

namespace {

// Easter Sunday of a Gregorian year (the anonymous Gregorian algorithm).
double EasterSunday(int year) {
    const int a = year % 19, b = year / 100, c = year % 100;
    const int h = (19 * a + b - b / 4 - (b - (b + 8) / 25 + 1) / 3 + 15) % 30;
    const int l = (32 + 2 * (b % 4) + 2 * (c / 4) - h - c % 4) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return os::EncodeDate(year, n / 31, n % 31 + 1);
}

// Hungarian public holidays: the fixed ones, Good Friday, Easter Monday and
// Whit Monday.
bool PublicHoliday(double date) {
    static constexpr std::pair<int, int> kFixed[] = {{1, 1},   {3, 15}, {5, 1},   {8, 20},
                                                     {10, 23}, {11, 1}, {12, 25}, {12, 26}};
    const os::YMD d = os::DecodeDate(date);
    for (const auto& [month, day] : kFixed)
        if (d.month == month && d.day == day) return true;
    const double easter = EasterSunday(d.year);
    return date == easter - 2 || date == easter + 1 || date == easter + 50;
}

}  // namespace

int WorkingDaysOfDates(const PayrollRun& run, double from, double to) {
    const RunContext& ctx = run.Context();
    const int column = ScheduleColumn(ctx);
    from = std::floor(from);
    to = std::floor(to);
    int n = 0;
    for (const CalendarDay& d : ctx.calendar)
        if (d.date >= from && d.date <= to && d.values[column] == "1") ++n;
    // The calendar holds the processing year alone. Another year's rest days
    // moved by decree are not known there.
    for (double d = from; d <= to; ++d) {
        if (os::DecodeDate(d).year == ctx.year) {
            d = std::max(d, os::EncodeDate(ctx.year, 12, 31));
            continue;
        }
        const int weekday = os::DayOfWeek(d);
        if (weekday != 1 && weekday != 7 && !PublicHoliday(d)) ++n;
    }
    return n;
}

ItemBases SumItemsAndBases(const PayrollRun& run, const FieldValues& item, const std::string& code,
                           std::optional<long long> standingItemNumber) {
    const RunContext& ctx = run.Context();
    ItemBases b;
    const int kind = FormulaKind(item);
    for (const SzamfejtRow& r : run.rows.Rows()) {
        const FieldValues* ri = ctx.PayItem(r.SF_JCKOD);
        const Money a = r.Osszeg();
        switch (kind) {
            case 5: {
                static const char* const kWageCodes[] = {"100", "101", "102", "102F",
                                                         "105", "106", "107", "107F"};
                for (const char* c : kWageCodes)
                    if (r.SF_JCKOD == c) b.baseWage += a;
                break;
            }
            case 6:
                if (PayItemFlag(ri, "JC_LETILT")) b.garnishment += a;
                if (CategoryIn(ri, "89ADE")) b.garnishment -= a;
                break;
            case 9:
                if (PayItemFlag(ri, "JC_SZJAKOT") && ri->Text("JC_ELKULADO") == "N")
                    b.taxable += r.SF_ADOALAP.value_or(0);
                break;
            case 11:
                if (PayItemFlag(ri, "JC_ALAP1")) b.base1 += a;
                break;
            case 12:
                if (PayItemFlag(ri, "JC_ALAP2")) b.base2 += a;
                break;
            default:
                break;
        }
    }
    if (kind == 7) {
        // Rows before this item: earlier codes, and earlier standing items of
        // its own code when the item is one of the employee's.
        bool standing = false;
        if (standingItemNumber)
            for (const FieldValues& s : ctx.standingItems)
                standing = standing || (s.Text("RJ_JCKOD") == code &&
                                        s.Value("RJ_SORSZAM").ToInt() == *standingItemNumber);
        Money net;
        for (const SzamfejtRow& r : run.rows.Rows()) {
            const bool before =
                r.SF_JCKOD < code || (standing && r.SF_JCKOD == code && RowNumber(r) < *standingItemNumber);
            const FieldValues* ri = ctx.PayItem(r.SF_JCKOD);
            if (!before || !PayItemFlag(ri, "JC_KIFIZ")) continue;
            if (CategoryIn(ri, "12")) net += r.Osszeg();
            if (CategoryIn(ri, "34FM689ABDEXY")) net -= r.Osszeg();
        }
        b.netPayable = net.Round();
    }
    return b;
}

namespace {

// Whether the item's formula kind is one of `kinds`; a kind that is no
// number is none.
bool KindIn(const FieldValues& item, std::initializer_list<int> kinds) {
    try {
        return std::find(kinds.begin(), kinds.end(), FormulaKind(item)) != kinds.end();
    } catch (const CalculationError&) {
        return false;
    }
}

}  // namespace

bool PricedAtAbsenceFee(const FieldValues& item) { return KindIn(item, {2, 10}); }

bool PricedByDays(const FieldValues& item) { return KindIn(item, {1, 2, 3, 10}); }

bool PaysTypedAmount(const FieldValues& item) { return KindIn(item, {0, 8}); }

bool LiableByShare(const FieldValues& item) { return KindIn(item, {8}); }

namespace {

// The hours of a part's days: each at its version's daily hours.
Money HoursOf(const PricedDays& p) { return Money(p.days) * Money(p.version->Num("DG_NAPIKOTORA")); }

}  // namespace

double HoursOfRow(const PayrollRun& run, const SzamfejtRow& row) {
    const std::vector<PricedDays> parts = DaysByWage(run, row);
    if (parts.empty())
        return static_cast<double>(
            (Money(row.SF_NAP.value_or(0)) * Money(EmployeeForRow(run.Context(), row).Num("DG_NAPIKOTORA")))
                .Value());
    Money hours;
    for (const PricedDays& p : parts) hours += HoursOf(p);
    return static_cast<double>(hours.Value());
}

namespace {

// The formula's amount in whole forints; a typed one (kind 0) keeps its
// fractions.
double Rounded(const FieldValues& item, const SzamfejtRow& row, const Money& exact) {
    return FormulaKind(item) == 0 ? row.Osszeg() : static_cast<double>(exact.Round());
}

}  // namespace

double ItemAmountByFormula(const PayrollRun& run, const SzamfejtRow& row, const FieldValues& item,
                           const ItemBases& bases) {
    return Rounded(item, row, ExactAmountByFormula(run, row, item, bases));
}

Money ExactAmountByFormula(const PayrollRun& run, const SzamfejtRow& row, const FieldValues& item,
                           const ItemBases& bases) {
    const RunContext& ctx = run.Context();
    // In a month whose wage changes, the wage of the row's own days.
    const FieldValues& e = EmployeeForRow(ctx, row);
    const int kind = FormulaKind(item);
    const Money szaz = item.Num("JC_SZAZ");
    const Money nap = row.SF_NAP.value_or(0);
    const Money ora = row.SF_ORA.value_or(0);
    const Money szazalek = row.SF_SZAZALEK.value_or(0);
    // The days the monthly wage pays in the month of the days priced (the
    // run's unless a part of the row says another), and the daily hours, as
    // divisors.
    auto paidDaysOf = [&](int year, int month) {
        const int p = PaidDaysOfMonth(run, year, month);
        if (p == 0)
            throw CalculationError("A(z) " + std::to_string(month) +
                                   ". hónapban a naptár szerint nincs munkanap a dolgozó munkarendjében!");
        return Money(p);
    };
    int partYear = ctx.year, partMonth = ctx.month;
    auto paidDays = [&] { return paidDaysOf(partYear, partMonth); };
    auto dailyHours = [&](const FieldValues& v) {
        const double napiKotOra = v.Num("DG_NAPIKOTORA");
        if (napiKotOra == 0)
            throw CalculationError("A(z) \"" + item.Text("JC_KOD") +
                                   "\" jogcím nem számítható: a dolgozó napi munkaideje 0!");
        return Money(napiKotOra);
    };
    // What the day-based kinds pay for `nap` days and `ora` hours at the
    // wage of the version `v`, before the item's percentage.
    auto daysAtWage = [&](const FieldValues& v, const Money& nap, const Money& ora) {
        const std::string berform = v.Text("DG_BERFORM");
        const bool monthly = berform == "1";
        const bool hourly = berform == "2";
        const Money alapber = v.Num("DG_ALAPBER");
        const double napiKotOra = v.Num("DG_NAPIKOTORA");
        Money s;
        if (kind == 1) {
            if (monthly) {
                s = nap * alapber / paidDays();
                if (s.IsZero()) {
                    const std::string fix = ctx.company.Text("CG_POTLSZAMFIX");
                    if (fix == "N") s = ora * alapber / (paidDays() * dailyHours(v));
                    if (fix == "I") s = ora * alapber / (dailyHours(v) * Money(174) / Money(8));
                }
            } else if (hourly) {
                s = ora * alapber;
            }
        } else if (kind == 2 || kind == 10) {
            if (monthly) {
                const Money r = alapber / paidDays() + AbsenceFeeCorrection(run) * Money(napiKotOra);
                if (!nap.IsZero())
                    s = nap * r;
                else
                    s = r / dailyHours(v) * Money(RoundHalfEven(ora.Value()));
            } else if (hourly) {
                s = (AbsenceFeeCorrection(run) + alapber) * ora;
            }
        } else if (kind == 3) {
            const Money atl = v.Num("DG_NAPIATL");
            if (monthly) s = nap * alapber / paidDays() + atl * nap;
            if (hourly) s = ora * alapber + ora * atl / dailyHours(v);
        }
        return s;
    };
    switch (kind) {
        case 0:
            return row.Osszeg();
        case 1:
        case 2:
        case 3:
        case 10: {
            // An absence over months or a change of wage: each part's days at
            // the wage valid on them over their own month's days, the row's
            // hours shared by the hours of each part's days; the percentage
            // once, on the sum.
            const std::vector<PricedDays> parts =
                nap.IsZero() ? std::vector<PricedDays>() : DaysByWage(run, row);
            if (parts.empty()) return Percent(szaz, daysAtWage(e, nap, ora));
            Money hours;
            for (const PricedDays& p : parts) hours += HoursOf(p);
            Money s;
            for (const PricedDays& p : parts) {
                partYear = p.year;
                partMonth = p.month;
                const Money partHours = hours.IsZero() ? ora * Money(p.days) / nap : ora * HoursOf(p) / hours;
                s += daysAtWage(*p.version, Money(p.days), partHours);
            }
            return Percent(szaz, s);
        }
        case 4: {
            const std::string berform = e.Text("DG_BERFORM");
            const Money alapber = e.Num("DG_ALAPBER");
            Money s;
            if (berform == "1") s = alapber;
            if (berform == "2") s = alapber * ora;
            return Percent(szazalek, s);
        }
        case 5:
            return Percent(szazalek, bases.baseWage);
        case 6:
            if (!szazalek.IsZero()) return Percent(szazalek, bases.garnishment);
            return row.Osszeg();
        case 7:
            if (!row.SF_RJSORSZAM) return 0;
            if (!szazalek.IsZero()) return Percent(szazalek, bases.netPayable);
            return row.Osszeg();
        case 8:
            return row.Osszeg();
        case 9:
            return Percent(ErtekkeszletSzam(ctx, param::kFormula9Rate), bases.taxable);
        case 11:
            return Percent(szazalek, bases.base1);
        case 12:
            return Percent(szazalek, bases.base2);
        default:
            return 0;  // above 12 or negative
    }
}

namespace {

// What a part's days of an absence are worth beside the row's other parts:
// its days at its version's monthly wage over its month's paid days, or its
// hours at an hourly wage; 0 when the version's wage gives no price.
Money WorthAtWage(const PayrollRun& run, const PricedDays& p) {
    const FieldValues& v = *p.version;
    const Money wage = v.Num("DG_ALAPBER");
    const std::string form = v.Text("DG_BERFORM");
    if (form == "1") {
        const int paid = PaidDaysOfMonth(run, p.year, p.month);
        return paid > 0 ? Money(p.days) * wage / Money(paid) : Money();
    }
    if (form == "2") return Money(p.days) * Money(v.Num("DG_NAPIKOTORA")) * wage;
    return Money();
}

// The part of `value` on the days liable, each part's share rounded (the
// last the rest) or exact.
Money Share(const PayrollRun& run, const SzamfejtRow& row, const FieldValues& own, int year, int month,
            const Money& value, const std::function<bool(const FieldValues&)>& liable, bool rounded) {
    const auto whole = [&](const FieldValues& v) { return liable(v) ? value : Money(); };
    if (run.Context().employeeVersions.size() < 2 || value.IsZero()) return whole(own);
    std::vector<PricedDays> parts;
    try {
        parts = DaysByWage(run, row, year, month);
    } catch (const CalculationError&) {
        return whole(own);
    }
    if (parts.empty()) return whole(own);
    // The days of another month (a row dated across the month's end) go as
    // the row's version in its month does: that month's run is charged by
    // that month's versions alone.
    const auto liableOf = [&](const PricedDays& p) {
        return liable(p.year == year && p.month == month ? *p.version : own);
    };
    const bool first = liableOf(parts.front());
    if (std::all_of(parts.begin(), parts.end(), [&](const PricedDays& p) { return liableOf(p) == first; }))
        return first ? value : Money();
    // Each part by what its days are worth; by their number when any part's
    // wage gives no price, so that the weights stay of one kind.
    std::vector<Money> worth;
    bool priced = true;
    try {
        for (const PricedDays& p : parts) {
            worth.push_back(WorthAtWage(run, p));
            priced = priced && worth.back() > Money();
        }
    } catch (const CalculationError&) {
        priced = false;
    }
    if (!priced) {
        worth.clear();
        for (const PricedDays& p : parts) worth.push_back(p.days);
    }
    Money all;
    for (const Money& w : worth) all += w;
    // Each part's share in whole forints, the last the rest: the parts sum
    // to the value, whichever of them a base takes.
    Money shared, liableShare;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Money exact = value * worth[i] / all;
        const Money share = !rounded ? exact : i + 1 == parts.size() ? value - shared : Money(exact.Round());
        shared += share;
        if (liableOf(parts[i])) liableShare += share;
    }
    return liableShare;
}

}  // namespace

Money ShareOfVersions(const PayrollRun& run, const SzamfejtRow& row, const FieldValues& own, int year,
                      int month, const Money& value, const std::function<bool(const FieldValues&)>& liable) {
    return Share(run, row, own, year, month, value, liable, true);
}

Money ExactShareOfVersions(const PayrollRun& run, const SzamfejtRow& row, const MonthVersions& mv,
                           const Money& value, const std::function<bool(const FieldValues&)>& liable) {
    const RunContext& ctx = run.Context();
    return Share(run, row, EmployeeForRow(ctx, row, mv), ctx.year, ctx.month, value, liable, false);
}

Money ShareOfVersions(const PayrollRun& run, const SzamfejtRow& row, const MonthVersions& mv,
                      const Money& value, const std::function<bool(const FieldValues&)>& liable) {
    const RunContext& ctx = run.Context();
    return ShareOfVersions(run, row, EmployeeForRow(ctx, row, mv), ctx.year, ctx.month, value, liable);
}

Money FillWageRow(const PayrollRun& run, SzamfejtRow& row, const std::string& code, int days, double from,
                  double to) {
    const RunContext& ctx = run.Context();
    SetResultRowHeader(run, row);
    row.SF_MHKOD = ctx.employee.Text("DG_MHKOD");
    row.SF_MUNKSZAM = ctx.employee.Text("DG_MUNKSZAM");
    row.SF_GYUJTO = ctx.employee.Text("DG_GYUJTO");
    row.SF_TOL = from;
    row.SF_IG = to;
    row.SF_NAP = days;
    row.SF_JCKOD = code;
    row.SF_ORA = HoursOfRow(run, row);
    const FieldValues* item = ctx.PayItem(code);
    Money exact;
    double amount = 0;
    if (item) {
        exact = ExactAmountByFormula(run, row, *item, SumItemsAndBases(run, *item, code, row.SF_RJSORSZAM));
        amount = Rounded(*item, row, exact);
    } else {
        ctx.Message(MessageKind::Info, "Nem létezik a jogcím!");
    }
    row.SF_OSSZEG = amount;
    // A base-wage row is liable to tax and contributions whatever its flags say.
    row.SF_ADOALAP = amount;
    row.SF_JARALAP = amount;
    row.SF_JCTIPUS = item ? item->Text("JC_TIPUS") : std::string();
    row.SF_JCNEV = item ? item->Text("JC_NEV") : std::string();
    return exact;
}

void AddWorkingDaysWageRow(const PayrollRun& run, SzamfejtRow& row, const std::string& code) {
    FillWageRow(run, row, code, WorkingDaysEmployed(run));
}

void AddPaidHolidayWageRow(const PayrollRun& run, SzamfejtRow& row, const std::string& code) {
    FillWageRow(run, row, code, PaidHolidayDaysEmployed(run));
}

}  // namespace payroll
