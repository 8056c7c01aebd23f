// A year of 2019 of one employee, paid by the month or by the hour, built
// at random from a seed: versions inside months that change her child-care
// benefit beside work, a contribution box, her retirement, "Alk. min." with
// the daily and weekly hours, the daily hours alone (an hourly wage with a
// new rate), and the wage, and GYED, sick pay, sick leave and leave dated
// across the changes, each typed in its month, its hours as the row dialog
// fills them. Entered in two orders (each version filed before its month is
// computed; or every month saved on the January record, the versions filed
// afterwards and the months named computed anew, in random order), both
// give the same rows and the same 1908M records. In them each day is paid
// at its own version's wage and hours, each base-wage row's days are the
// working days (or paid holidays) of its version's stretch that no absence
// takes (a GYED drawn beside work takes none), the parts add up to the
// month's working days, a leave's or sick leave's hours are each of its
// days' hours, the rows monthly wages price in a month split by versions
// hold of each insurance part what its days are worth rounded once (a full
// month of one wage to the wage), each contribution base holds the rows of the days liable to it (of
// an absence across a change, the share its days liable are worth, each
// part's share in whole forints and the last the rest), and each day's
// 1908-08 page has that day's version: its weekly hours, whether it is
// insured, and the day among its suspended (526) or beside-work (544) days
// as that version has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/SzamfejtettHonapok.h"
#include "platform/db/Query.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "tax/monthly/MABLepesFixture.h"
#include "tax/monthly/RandomYears.h"

namespace mabtest {
namespace {

using V = db::Variant;

const char* const kId = "00000000001";

double Date(int m, int d) { return os::EncodeDate(2019, m, d); }
int MonthOf(double d) { return os::DecodeDate(d).month; }
double MonthEnd(int m) { return Date(m, os::DaysInMonth(2019, m)); }

// What a version of the record holds of the fields the year changes.
struct Terms {
    bool hourly = false;  // the wage is an hour's
    double wage = 300000;
    std::string alkmin = "1";
    int hours = 8;  // a day; the week's are five times as many
    bool beside = false;
    bool boxes[4] = {true, true, true, true};
    bool szha = true;
    bool pensioner = false;

    Fields Record() const {
        static const char* const kBoxes[] = {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",
                                             "DG_MPJDOLG"};
        Fields f = {{"DG_BERFORM", hourly ? "2" : "1"},
                    {"DG_ALAPBER", wage},
                    {"DG_ALKMIN", alkmin},
                    {"DG_NAPIKOTORA", hours},
                    {"DG_HETIKOTORA", 5 * hours},
                    {"DG_GYEDGYESMELLETTI", beside ? V("1") : V()},
                    {"DG_SZHA", szha ? "I" : "N"},
                    {"DG_NYUGDIJAS", pensioner ? "I" : "N"},
                    {"DG_NYUGALKMIN2", pensioner ? V("7") : V()}};
        for (int i = 0; i < 4; ++i) f.push_back({kBoxes[i], boxes[i] ? "I" : "N"});
        return f;
    }
    std::string Box(const std::string& field) const {
        if (field == "DG_NYUGJAR") return boxes[0] ? "I" : "N";
        if (field == "DG_EGBIZJARTERM") return boxes[1] ? "I" : "N";
        if (field == "DG_MPJDOLG") return boxes[3] ? "I" : "N";
        if (field == "DG_SZHA") return szha ? "I" : "N";
        return "";
    }
    // The terms a base-wage row is paid and charged with.
    bool SameRow(const Terms& o) const {
        return wage == o.wage && alkmin == o.alkmin && hours == o.hours && beside == o.beside &&
               std::equal(std::begin(boxes), std::end(boxes), std::begin(o.boxes)) && szha == o.szha &&
               pensioner == o.pensioner;
    }
};

struct Version {
    double from;
    Terms terms;
};

// A seed, and whether the employee is paid by the hour.
using Year = std::tuple<unsigned, bool>;

class VersionDaysYear : public MABLepesTest, public ::testing::WithParamInterface<Year> {
protected:
    void SetUp() override {
        MABLepesTest::SetUp();
        testsupport::AddRows("Cegek", {"CG_KOD", "CG_TAVDIJ"}, {{"001", "I"}});
        testsupport::AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"}, {{"000001", "Iroda", "000100"}});
        days = std::make_unique<Days>();
        hourly = std::get<1>(GetParam());
        std::mt19937 rng(std::get<0>(GetParam()));
        Make(rng);
    }

    static int Pick(std::mt19937& rng, int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    }

    void Make(std::mt19937& rng) {
        Terms first;
        first.hourly = hourly;
        if (hourly) first.wage = 1500;
        versions.push_back({0, first});
        std::set<double> starts;
        for (int n = Pick(rng, 4, 7); n > 0; --n) starts.insert(Date(2, 1) + Pick(rng, 0, 320));
        for (double from : starts) {
            Terms t = versions.back().terms;
            switch (Pick(rng, 0, 5)) {
                case 0:
                    t.beside = !t.beside;
                    break;
                case 1:
                    if (t.pensioner) break;
                    t.boxes[Pick(rng, 0, 3)] ^= true;
                    t.szha = Pick(rng, 0, 3) != 0;
                    break;
                case 2:
                    t.pensioner = !t.pensioner;
                    std::fill(std::begin(t.boxes), std::end(t.boxes), !t.pensioner);
                    t.szha = !t.pensioner;
                    break;
                case 3:
                    t.alkmin = t.alkmin == "1" ? "2" : "1";
                    t.hours = t.alkmin == "1" ? 8 : 4;
                    if (!hourly) t.wage = t.alkmin == "1" ? 300000 : 150000;
                    break;
                case 4:
                    // An hourly wage's new hours come with a new rate.
                    t.hours = t.hours == 8 ? 6 : 8;
                    if (hourly) t.wage = 10.0 * Pick(rng, 100, 400);
                    break;
                default:
                    t.wage = hourly ? 10.0 * Pick(rng, 100, 400) : 1000.0 * Pick(rng, 120, 400);
                    break;
            }
            if (!t.SameRow(versions.back().terms)) versions.push_back({from, t});
        }
        // GYED, sick pay, sick leave and leave across the changes, within
        // their month, a leave across each change of the daily hours; the
        // sick leave typed for its working days at an amount of its own, the
        // leave for its working days at the formula's.
        const auto free = [this](double a, double b) {
            return std::none_of(typed.begin(), typed.end(),
                                [&](const auto& e) { return a <= e.second.to && b >= e.second.from; });
        };
        for (size_t i = 1; i < versions.size(); ++i) {
            const double c = versions[i].from;
            const os::YMD ymd = os::DecodeDate(c);
            if (ymd.day == 1 || Pick(rng, 0, 3) == 0) continue;
            const double from = c - Pick(rng, 1, std::min(9, ymd.day - 1));
            const double to = std::min(MonthEnd(ymd.month), c + Pick(rng, 0, 9));
            if (!free(from, to)) continue;
            const int kind = versions[i].terms.hours != versions[i - 1].terms.hours ? 4 : Pick(rng, 0, 4);
            if (kind >= 3) {
                const int n = days->Between(from, to);
                if (n > 0)
                    typed.push_back(
                        {ymd.month, {kind == 3 ? "103" : "109", kind == 3 ? 7000.0 * n : 0, n, from, to}});
                continue;
            }
            const bool gyed = kind != 0;
            const int n = int(to - from + 1);
            typed.push_back({ymd.month, {gyed ? "205" : "200", gyed ? 0.0 : 1000.0 * n, n, from, to}});
        }
        // A month of GYED typed over the whole month.
        const int m = Pick(rng, 2, 12);
        if (free(Date(m, 1), MonthEnd(m)))
            typed.push_back({m, {"205", 0, os::DaysInMonth(2019, m), Date(m, 1), MonthEnd(m)}});
    }

    const Terms& On(double d) const {
        const Version* v = &versions.front();
        for (const Version& w : versions)
            if (w.from <= d) v = &w;
        return v->terms;
    }
    // The typed row whose dates hold the day; nullptr for none.
    const Typed* RowOn(double d) const {
        for (const auto& [m, t] : typed)
            if (t.from <= d && d <= t.to) return &t;
        return nullptr;
    }
    // A leave or a sick leave, whose days are working days.
    static bool Leave(const std::string& code) { return code == "103" || code == "109"; }
    // The day without contribution (GYED without work, or sick pay).
    bool Suspended(double d) const {
        const Typed* t = RowOn(d);
        return t && !Leave(t->code) && !(t->code == "205" && On(d).beside);
    }
    // A working day no base-wage row pays: without contribution, or on
    // leave or sick leave.
    bool Absent(double d) const {
        const Typed* t = RowOn(d);
        return days->Working(d) && (Suspended(d) || (t && Leave(t->code)));
    }
    // What a day of a version is worth: its hours at an hourly wage, a
    // monthly wage's share (over the month's working days) as a number of
    // the wage's days, which the month's days divide alike.
    double Worth(const Terms& t) const { return t.hourly ? t.hours * t.wage : t.wage; }
    // Whether a version starts inside month `m`: its base-wage rows split.
    bool Split(int m) const {
        return std::any_of(versions.begin() + 1, versions.end(), [m](const Version& v) {
            return MonthOf(v.from) == m && os::DecodeDate(v.from).day > 1;
        });
    }
    std::vector<Typed> TypedIn(int m) const {
        std::vector<Typed> out;
        for (const auto& [month, t] : typed)
            if (month == m) out.push_back(t);
        return out;
    }

    static void Record(const Terms& t) {
        std::vector<std::string> header = {"DG_TORZSSZAM",    "DG_NEV",         "DG_ADOAZ",     "DG_MHKOD",
                                           "DG_BELEPDAT",     "DG_ERVENYKEZD",  "DG_MUNKAREND", "DG_FEOR",
                                           "DG_ALKMINADATSZ", "DG_JSORSZADATSZ"};
        std::vector<V> row = {kId, "Teszt Éva", "8000000001", "000001", V(os::EncodeDate(2015, 1, 1)),
                              V(), "1",         "2422",       "20",     1};
        for (const auto& [field, value] : t.Record()) {
            header.push_back(field);
            row.push_back(value);
        }
        testsupport::AddRows("Dolgozo_001", header, {row});
    }

    void File(const Version& v) {
        std::vector<int> touched;
        for (int m = MonthOf(v.from); m <= 12; ++m) touched.push_back(m);
        FileVersion(kId, v.from, v.terms.Record(), "001", touched);
    }

    void Compute(int m) {
        SaveMonth(kId, m, MonthEnd(m), {}, true);
        SaveMonth(kId, m, MonthEnd(m), TypedIn(m), false);
    }

    // The months the program names, computed anew in random order until
    // none is named.
    void ComputeNamed(std::mt19937& rng) {
        for (int round = 0; round < 8; ++round) {
            std::vector<int> named = UjraszamolandoHonapok(kId);
            if (named.empty()) return;
            std::shuffle(named.begin(), named.end(), rng);
            for (int m : named) Compute(m);
        }
        EXPECT_EQ(UjraszamolandoHonapok(kId), std::vector<int>{});
    }

    void Enter(bool late) {
        Record(versions.front().terms);
        std::mt19937 rng(std::get<0>(GetParam()) + 7);
        for (int m = 1; m <= 12; ++m) {
            if (!late)
                for (size_t i = 1; i < versions.size(); ++i)
                    if (MonthOf(versions[i].from) == m) File(versions[i]);
            SaveMonth(kId, m, MonthEnd(m), TypedIn(m), false);
        }
        if (late)
            for (size_t i = 1; i < versions.size(); ++i) File(versions[i]);
        ComputeNamed(rng);
    }

    // The year's saved rows (month, code, amount, bases, days, dates) and
    // 1908M records.
    std::vector<std::string> Year() {
        std::vector<std::string> out = SavedLines(kId);
        for (int m = 1; m <= 12; ++m) {
            RunMonth(m);
            for (const std::string& r : Month(kId, m)) out.push_back(r);
        }
        return out;
    }

    struct Saved {
        std::string code;
        double amount = 0, base = 0;
        int days = 0;
        double from = 0, to = 0;
        double hours = 0;
    };
    static std::vector<Saved> SavedRows(int m) {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT SF_JCKOD, SF_OSSZEG, SF_JARALAP, SF_NAP, SF_TOL, SF_IG, SF_ORA FROM Szamfejt_001"
            " WHERE SF_DGTORZSSZAM = :t AND SF_HONAP = :h ORDER BY SF_JCKOD, SF_TOL");
        q.ParamByName("t").SetAsString(kId);
        q.ParamByName("h").SetAsInteger(m);
        std::vector<Saved> out;
        q.EachRow([&out](const db::Record& r) {
            out.push_back({r[0].ToString(), r[1].ToDouble(), r[2].ToDouble(), int(r[3].ToDouble()),
                           r[4].IsBlank() ? 0 : r[4].ToDouble(), r[5].IsBlank() ? 0 : r[5].ToDouble(),
                           r[6].IsBlank() ? 0 : r[6].ToDouble()});
        });
        return out;
    }

    // The days of a row in month `m` within its dates.
    static std::pair<double, double> DatesIn(int m, const Saved& r) {
        return {r.from == 0 ? Date(m, 1) : std::max(std::floor(r.from), Date(m, 1)),
                r.to == 0 ? MonthEnd(m) : std::min(std::floor(r.to), MonthEnd(m))};
    }

    // What a base-wage row or a leave is worth before its rounding: each
    // day at its own version's wage (over the month's working days) or
    // hours, the sick leave at 70 %.
    double Exact(int m, const Saved& r) const {
        const int monthDays = days->OfMonth(Date(m, 1));
        const auto [from, to] = DatesIn(m, r);
        if (!Leave(r.code)) {
            const Terms& t = On(from);
            return t.hourly ? r.days * t.hours * t.wage : t.wage * r.days / monthDays;
        }
        double exact = 0;
        for (double d = from; d <= to; ++d)
            if (days->Working(d)) exact += On(d).hourly ? Worth(On(d)) : On(d).wage / monthDays;
        return r.code == "103" ? exact * 0.7 : exact;
    }

    // What a version's days are charged under: the days of a month alike
    // in it make one contribution base.
    static std::vector<bool> Insurance(const Terms& t) {
        return {t.boxes[0], t.boxes[1], t.boxes[2], t.boxes[3], t.szha, t.pensioner, t.beside};
    }

    // An absence's `value` shared among its parts (its days under one
    // version): each part's share as its days are worth, in whole forints,
    // the last part the rest, or exact; what the days whose version meets
    // `in` take.
    double Share(int m, const Saved& r, double value, const std::function<bool(const Terms&)>& in,
                 bool exact = false) const {
        const auto [from, to] = DatesIn(m, r);
        std::vector<std::pair<const Terms*, double>> parts;
        for (double d = from; d <= to; ++d) {
            if (Leave(r.code) && !days->Working(d)) continue;
            if (parts.empty() || parts.back().first != &On(d)) parts.push_back({&On(d), 0});
            parts.back().second += Worth(On(d));
        }
        double all = 0, shared = 0, taken = 0;
        for (const auto& p : parts) all += p.second;
        for (size_t i = 0; i < parts.size(); ++i) {
            const double share = exact                   ? value * parts[i].second / all
                                 : i + 1 == parts.size() ? value - shared
                                                         : std::round(value * parts[i].second / all);
            shared += share;
            if (in(*parts[i].first)) taken += share;
        }
        return taken;
    }
    double LiableShare(int m, const Saved& r, const char* field) const {
        return Share(m, r, r.base, [field](const Terms& t) { return t.Box(field) == "I"; });
    }

    // In a month split by versions the rows monthly wages price (the
    // base-wage rows, and the leaves that hold the formula's figure or one a
    // forint off it) hold of each insurance part what its days are worth
    // under each day's version, rounded once; a month of one wage and one
    // part, fully paid, the wage. The rows that took the rounding: each
    // part's last base-wage row with days, or else its last leave.
    std::set<size_t> ExpectWageSettled(int m, const std::vector<Saved>& rows) const {
        std::set<size_t> settled;
        if (hourly || !Split(m)) return settled;
        const int monthDays = days->OfMonth(Date(m, 1));
        std::vector<size_t> priced;
        std::set<std::vector<bool>> parts;
        std::set<double> wages;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Saved& r = rows[i];
            const auto [from, to] = DatesIn(m, r);
            if (r.code != "100" && !(Leave(r.code) && std::fabs(r.amount - std::round(Exact(m, r))) <= 1))
                continue;
            priced.push_back(i);
            for (double d = from; d <= to; ++d) {
                parts.insert(Insurance(On(d)));
                wages.insert(On(d).wage);
            }
        }
        for (const std::vector<bool>& part : parts) {
            const auto in = [&part](const Terms& t) { return Insurance(t) == part; };
            long double exact = 0, amounts = 0;
            int paid = 0;
            bool whole = true;
            const Saved* receiver = nullptr;
            for (size_t i : priced) {
                const Saved& r = rows[i];
                const bool base = r.code == "100";
                const auto [from, to] = DatesIn(m, r);
                if (base) {
                    if (!in(On(from))) continue;
                    exact += Exact(m, r);
                    amounts += r.amount;
                } else {
                    const double share = Share(m, r, Exact(m, r), in, true);
                    if (share == 0) continue;
                    exact += share;
                    amounts += Share(m, r, r.amount, in);
                }
                paid += r.days;
                whole = whole && r.code != "103";
                if (base && r.days == 0) continue;
                const bool later = !receiver || (base && receiver->code != "100") ||
                                   (base == (receiver->code == "100") &&
                                    std::pair(r.to, r.from) >= std::pair(receiver->to, receiver->from));
                if (later) receiver = &r;
            }
            EXPECT_EQ(amounts, std::floor(exact + 0.5L + 1e-7L)) << "the rows of an insurance part";
            if (whole && paid == monthDays && parts.size() == 1 && wages.size() == 1) {
                EXPECT_EQ(amounts, *wages.begin());
            }
            if (receiver) settled.insert(size_t(receiver - rows.data()));
        }
        return settled;
    }

    // Each day paid at its own version's wage and hours, each part's days
    // those no absence takes, the parts the month; a leave's hours its days'
    // hours; the rows of a monthly wage settled; each base the rows of the
    // days liable to it.
    void ExpectPaidByTheDay(int m) {
        SCOPED_TRACE("month " + std::to_string(m));
        const int monthDays = days->OfMonth(Date(m, 1));
        int paidDays = 0, absent = 0, paidHolidays = 0, holidays = 0;
        std::map<std::string, double> due;
        const std::vector<Saved> rows = SavedRows(m);
        const std::set<size_t> settled = ExpectWageSettled(m, rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Saved& r = rows[i];
            const auto [from, to] = DatesIn(m, r);
            // A row without dates is charged by the month's last version.
            const Terms& t = On(r.from == 0 ? MonthEnd(m) : from);
            if (r.code == (hourly ? "101" : "100") || r.code == "102F") {
                const bool holiday = r.code == "102F";
                int free = 0;
                for (double d = from; d <= to; ++d) {
                    EXPECT_TRUE(On(d).SameRow(t)) << "a row across " << DatumSzoveg(d);
                    free += holiday ? days->Holiday(d) && !Suspended(d) : days->Working(d) && !Absent(d);
                }
                EXPECT_EQ(r.days, free) << r.code << " " << DatumSzoveg(from);
                EXPECT_EQ(r.hours, r.days * t.hours) << r.code << " " << DatumSzoveg(from);
                (holiday ? paidHolidays : paidDays) += r.days;
            }
            if (Leave(r.code)) {
                double hours = 0;
                for (double d = from; d <= to; ++d)
                    if (days->Working(d)) hours += On(d).hours;
                EXPECT_EQ(r.hours, hours) << r.code << " " << DatumSzoveg(from);
            }
            if ((r.code == (hourly ? "101" : "100") || r.code == "102F" || r.code == "109") &&
                !settled.count(i)) {
                EXPECT_NEAR(r.amount, Exact(m, r), 0.51) << r.code << " " << DatumSzoveg(from);
            }
            const auto item = items.find(r.code);
            for (const auto& [code, flag, field] : kBases) {
                if (item == items.end() || !item->second.count(flag)) continue;
                if (Leave(r.code) || r.code == "200")
                    due[code] += LiableShare(m, r, field);
                else if (t.Box(field) == "I")
                    due[code] += r.base;
            }
        }
        for (double d = Date(m, 1); d <= MonthEnd(m); ++d) {
            absent += Absent(d);
            holidays += days->Holiday(d) && !Suspended(d);
        }
        EXPECT_EQ(paidDays + absent, monthDays);
        // An hourly wage pays the paid holidays apart.
        EXPECT_EQ(paidHolidays, hourly ? holidays : 0);
        for (const auto& [code, flag, field] : kBases) {
            double base = 0;
            for (const Saved& r : rows)
                if (r.code == code) base = r.base;
            // The pension's base is the year's so far less what earlier
            // months were charged on: a forint of their rounding may move.
            // Every other base is whole rows and whole shares.
            EXPECT_NEAR(base, due[code], std::string(code) == "700A" ? 1.01 : 0) << code;
        }
    }

    // Each day's 1908-08 page: the one page whose period holds it, its
    // version's weekly hours and insurance, and the day among the page's
    // suspended or beside-work days as its version has it.
    void ExpectDeclaredByTheDay(int m, const std::vector<PageCells>& pages) {
        SCOPED_TRACE("month " + std::to_string(m));
        const auto date = [](const PageCells& p, const std::string& cell) {
            double d = 0;
            const auto it = p.find(cell);
            return it != p.end() && os::TextToDate(it->second, d) ? d : 0.0;
        };
        const auto text = [](const PageCells& p, const std::string& cell) {
            const auto it = p.find(cell);
            return it == p.end() ? std::string() : it->second;
        };
        for (double d = Date(m, 1); d <= MonthEnd(m); ++d) {
            SCOPED_TRACE(DatumSzoveg(d));
            const PageCells* page = nullptr;
            int holding = 0;
            for (const PageCells& p : pages)
                if (text(p, "HONAP") == std::to_string(m) && date(p, "BIZTOL") <= d &&
                    d <= date(p, "BIZIG")) {
                    page = &p;
                    ++holding;
                }
            ASSERT_EQ(holding, 1);
            const Terms& t = On(d);
            const std::string weekly = std::to_string(5 * t.hours);
            EXPECT_EQ(text(*page, t.alkmin == "1" && 5 * t.hours >= 40 ? "S524A" : "S523A"), weekly);
            EXPECT_EQ(text(*page, "NEMBIZTOSITOTT"), t.pensioner ? "X" : "");
            bool suspended = false;
            for (int r = 526; r <= 538; ++r) {
                const std::string row = "S" + std::to_string(r);
                suspended = suspended || (date(*page, row + "B") <= d && d <= date(*page, row + "C") &&
                                          date(*page, row + "B") != 0);
            }
            EXPECT_EQ(suspended, Suspended(d));
            const bool beside =
                date(*page, "S544B") != 0 && date(*page, "S544B") <= d && d <= date(*page, "S544C");
            const Typed* row = RowOn(d);
            EXPECT_EQ(beside, row && row->code == "205" && t.beside);
        }
    }

    // The bases checked, the pay item's flag and the box of the day.
    static constexpr struct {
        const char* code;
        const char* flag;
        const char* field;
    } kBases[] = {{"700A", "JC_NYJKOT", "DG_NYUGJAR"},
                  {"706A", "JC_EBJKOT", "DG_EGBIZJARTERM"},
                  {"304", "JC_MPJDOLGKOT", "DG_MPJDOLG"},
                  {"330", "JC_SZHAKOT", "DG_SZHA"}};

    void ReadItems() {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL("SELECT JC_KOD, JC_NYJKOT, JC_EBJKOT, JC_MPJDOLGKOT, JC_SZHAKOT FROM Jogcim_001");
        q.EachRow([this](const db::Record& r) {
            std::set<std::string>& flags = items[r[0].ToString()];
            const char* const names[] = {"JC_NYJKOT", "JC_EBJKOT", "JC_MPJDOLGKOT", "JC_SZHAKOT"};
            for (int i = 0; i < 4; ++i)
                if (r[i + 1].ToString() == "I") flags.insert(names[i]);
        });
    }

    std::unique_ptr<Days> days;
    bool hourly = false;
    std::vector<Version> versions;
    std::vector<std::pair<int, Typed>> typed;            // the month typed in, the row
    std::map<std::string, std::set<std::string>> items;  // the flags of each pay item
};

TEST_P(VersionDaysYear, EachDayIsPaidAndDeclaredUnderItsOwnVersionInEitherOrder) {
    Enter(false);
    const std::vector<std::string> natural = Year();
    StartAgain();
    Enter(true);
    const std::vector<std::string> late = Year();
    EXPECT_EQ(late, natural);

    ReadItems();
    const std::vector<PageCells> pages = Read("MAB08", kId);
    for (int m = 1; m <= 12; ++m) {
        ExpectPaidByTheDay(m);
        ExpectDeclaredByTheDay(m, pages);
    }
}

INSTANTIATE_TEST_SUITE_P(RandomYears, VersionDaysYear,
                         ::testing::Combine(::testing::ValuesIn(Seeds()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Year>& info) {
                             return std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Hourly" : "Monthly");
                         });

}  // namespace
}  // namespace mabtest
