// Years of 2019 built at random from seeds, entered month after month as a
// bookkeeper enters them: monthly, hourly and part-time employees, joiners
// and leavers with their leave paid out, raises and cuts on any day (some
// filed after their month was saved), and leave, sick leave, sick pay (past
// the leaving date too) and a company-made unpaid leave dated across the
// months' ends and into January 2020, each row typed in a random one of the
// months it touches; child-care benefit, sick leave and leave typed late too,
// into an earlier month computed anew after later ones were saved or dated
// back from a later month. Once the marked months are computed anew, each
// saved month is what a run made now makes of it (the pension's catch-up on
// the year's base among what it sums), each working day of the employment
// is paid once, each absence's day at the wage valid on it over its own
// month's working days, and the declarations of the months tie to their rows.
//
// A handful of seeds run by default; TAVRINA_YEAR_SEEDS=<n> runs n of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

#include "core/SzamfejtettHonapok.h"
#include "core/helpers/KimenetiMappa.h"
#include "core/helpers/SegedUnit.h"
#include "lists/payment/List_Berlap.h"
#include "payroll/ErintettHonapok.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "platform/db/Transaction.h"
#include "platform/os/Clock.h"
#include "platform/os/Text.h"
#include "tax/monthly/MABLepesFixture.h"
#include "tax/monthly/MABadatsz.h"
#include "tax/monthly/RandomYears.h"

namespace mabtest {
namespace {

using V = db::Variant;

double Date(int y, int m, int d) { return os::EncodeDate(y, m, d); }
int MonthOf(double d) { return os::DecodeDate(d).month; }
int YearOf(double d) { return os::DecodeDate(d).year; }
double MonthStart(int m) { return Date(2019, m, 1); }
double MonthEnd(int m) { return Date(2019, m, os::DaysInMonth(2019, m)); }

enum Kind { Monthly, Hourly, PartTime };

struct Version {
    double from = 0;  // 0: since the entry
    double wage = 0;
    int filedIn = 1;                                // the month before whose run the employee form files it
    std::vector<std::pair<std::string, V>> fields;  // others it changes
    bool insuranceOnly = false;                     // the same wage, other insurance fields
};

struct Entry {
    std::string code;
    double from = 0, to = 0;  // both 0: the leave paid out at leaving
    int days = 0;
    int month = 0;  // typed in
    double typed = 0;
    int after = 0;  // typed once the months up to it were saved (0: when its month is run)
};

struct Person {
    std::string id;
    Kind kind = Monthly;
    double entry = 0, leaving = 0;
    std::vector<Version> versions;
    std::vector<Entry> entries;
    double Hours() const { return kind == PartTime ? 4 : 8; }
    bool Employed(double d) const { return d >= entry && (leaving == 0 || d <= leaving); }
    bool EmployedIn(int m) const {
        return entry <= MonthEnd(m) && (leaving == 0 || leaving >= MonthStart(m));
    }
    const Version& On(double d) const {
        const Version* v = &versions.front();
        for (const Version& w : versions)
            if (w.from <= d) v = &w;
        return *v;
    }
};

class AbsenceYear : public MABLepesTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        MABLepesTest::SetUp();
        testsupport::AddRows("Cegek", {"CG_KOD", "CG_TAVDIJ"}, {{"001", "I"}});
        testsupport::AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"}, {{"000001", "Iroda", "000001"}});
        // An unpaid leave of the company's own: a time without contribution
        // that pays nothing.
        testsupport::AddRows(
            "Jogcim_001",
            {"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_SZAMKEP", "JC_SZAZ", "JC_SZABTIP", "JC_JARULKOD"},
            {{"140", "Fizetés nélküli szabadság", "0", "08", "100", "0", "23"}});
        days = std::make_unique<Days>();
        std::mt19937 rng(GetParam());
        Make(rng);
        std::mt19937 late(GetParam() + 104729);
        for (Person& p : persons) LateEntries(late, p);
        loader =
            std::make_unique<payroll::RunLoader>(payroll::RunLoaderSettings{AktualisAlias, "", "001", 2019});
        table.DatabaseName = AktualisAlias;
        table.TableName = "Szamfejt_001";
    }

    static int Pick(std::mt19937& rng, int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    }

    void Make(std::mt19937& rng) {
        const Kind kinds[] = {Monthly, Hourly, PartTime, Kind(Pick(rng, 0, 2))};
        for (int i = 0; i < 4; ++i) {
            Person p;
            p.id = "0000" + std::to_string(i + 1);
            p.kind = kinds[i];
            p.entry = Date(2015, 1, 1);
            if (Pick(rng, 0, 3) == 0) {
                const int m = Pick(rng, 2, 9);
                p.entry = Pick(rng, 0, 1) ? MonthEnd(m) : Date(2019, m, Pick(rng, 1, 28));
            }
            if (Pick(rng, 0, 2) == 0) {
                const double earliest = std::max(p.entry + 45, Date(2019, 3, 1));
                p.leaving = earliest + Pick(rng, 0, int(Date(2019, 11, 30) - earliest));
            }
            const double base = p.kind == Hourly     ? 10 * Pick(rng, 120, 250)
                                : p.kind == PartTime ? 1000 * Pick(rng, 100, 200)
                                                     : 1000 * Pick(rng, 200, 400);
            p.versions.push_back({0, base, 1, {}});
            // Raises and cuts on any day, filed before their month, in it
            // or after it was saved.
            const double last = p.leaving ? p.leaving : Date(2019, 12, 20);
            double from = std::max(p.entry, Date(2019, 1, 20));
            for (int n = Pick(rng, 0, 2); n > 0 && from + 10 < last; --n) {
                from += Pick(rng, 10, int(std::min(120.0, last - from)));
                const double wage =
                    std::round(base * Pick(rng, 85, 130) / 100 / (p.kind == Hourly ? 10 : 1000)) *
                    (p.kind == Hourly ? 10 : 1000);
                const int filed = std::clamp(MonthOf(from) + Pick(rng, -1, 2), p.versions.back().filedIn, 12);
                p.versions.push_back({from, wage, filed, {}});
            }
            Absences(rng, p);
            persons.push_back(p);
        }
        for (const Person& p : persons) {
            const Version& v = p.versions.front();
            testsupport::AddRows(
                "Dolgozo_001",
                {"DG_TORZSSZAM",    "DG_NEV",          "DG_ADOAZ",   "DG_ALKMINADATSZ", "DG_JSORSZADATSZ",
                 "DG_NYUGDIJAS",    "DG_ALKMIN",       "DG_MHKOD",   "DG_MUNKAREND",    "DG_BELEPDAT",
                 "DG_KILEPDAT",     "DG_BERFORM",      "DG_ALAPBER", "DG_NAPIKOTORA",   "DG_NYUGJAR",
                 "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA",         "DG_SZABKER",
                 "DG_BETEGSZABKER"},
                {{p.id,
                  "Teszt " + p.id,
                  "80000000" + p.id.substr(3),
                  "20",
                  1,
                  "N",
                  "1",
                  "000001",
                  "1",
                  V(p.entry),
                  p.leaving ? V(p.leaving) : V(),
                  p.kind == Hourly ? "2" : "1",
                  v.wage,
                  p.Hours(),
                  "I",
                  "I",
                  "I",
                  "I",
                  "I",
                  25,
                  15}});
        }
    }

    // Absences that do not overlap, within the employment but for sick pay
    // past the leaving date; a leaver's leave paid out in the leaving month
    // or the next.
    void Absences(std::mt19937& rng, Person& p) {
        const double first = std::max(p.entry, Date(2019, 1, 2));
        const double last = p.leaving ? p.leaving : Date(2020, 1, 10);
        std::vector<std::pair<double, double>> taken;
        const auto take = [&](Entry e) {
            const bool leave = e.code == "109" || e.code == "103";
            e.days = leave ? days->Between(e.from, e.to) : int(e.to - e.from + 1);
            if (e.days == 0 || std::any_of(taken.begin(), taken.end(), [&e](const auto& t) {
                    return e.from <= t.second && e.to >= t.first;
                }))
                return;
            taken.push_back({e.from, e.to});
            const int lastMonth = YearOf(e.to) > 2019 ? 12 : MonthOf(e.to);
            e.month = Pick(rng, MonthOf(e.from), lastMonth);
            e.typed = e.code == "200" ? 1000.0 * e.days : 0;
            p.entries.push_back(e);
        };
        // Sick pay as the doctor certifies it, past the leaving date; a
        // leave or sick leave over the new year.
        if (p.leaving && Pick(rng, 0, 1))
            take({"200", std::max(first, p.leaving - Pick(rng, 0, 4)), p.leaving + Pick(rng, 1, 6)});
        if (!p.leaving && Pick(rng, 0, 1))
            take({Pick(rng, 0, 1) ? "109" : "103", Date(2019, 12, Pick(rng, 20, 31)),
                  Date(2020, 1, Pick(rng, 2, 10))});
        for (int n = Pick(rng, 2, 4); n > 0; --n) {
            static const char* const kCodes[] = {"109", "109", "103", "200", "140"};
            Entry e;
            e.code = kCodes[Pick(rng, 0, 4)];
            e.from = first + Pick(rng, 0, int(std::min(last, Date(2019, 12, 31)) - first));
            e.to = std::min(last, e.from + Pick(rng, 0, 9));
            take(e);
        }
        if (p.leaving) {
            Entry e{"109", 0, 0, Pick(rng, 1, 3), std::min(12, MonthOf(p.leaving) + Pick(rng, 0, 1))};
            p.entries.push_back(e);
        }
    }

    // Child-care benefit, sick leave and leave typed late: once later months
    // were saved, into the month of their first day (that month computed
    // anew) or into the later month whose run they are typed in.
    void LateEntries(std::mt19937& rng, Person& p) {
        const double first = std::max(p.entry, Date(2019, 1, 2));
        const double last = std::min(p.leaving ? p.leaving : Date(2019, 12, 31), Date(2019, 10, 31));
        for (int n = Pick(rng, 1, 2); n > 0 && first + 10 < last; --n) {
            static const char* const kCodes[] = {"205", "205", "103", "109"};
            Entry e;
            e.code = kCodes[Pick(rng, 0, 3)];
            e.from = first + Pick(rng, 0, int(last - first));
            e.to = std::min(last, e.from + Pick(rng, 0, 9));
            e.days = e.code == "205" ? int(e.to - e.from + 1) : days->Between(e.from, e.to);
            if (e.days == 0 || std::any_of(p.entries.begin(), p.entries.end(), [&e](const Entry& t) {
                    return t.from != 0 && e.from <= t.to && e.to >= t.from;
                }))
                continue;
            e.after = std::min(12, MonthOf(e.to) + Pick(rng, 1, 3));
            e.month = Pick(rng, 0, 1) ? MonthOf(e.from) : e.after;
            e.typed = e.code == "205" ? 1000.0 * e.days : 0;
            p.entries.push_back(e);
        }
    }

    // The employee form files a version: the record as it stood into the
    // history, the new wage, the other fields it changes and its first day
    // into the record, and the saved months it touches marked: those from
    // its first day on, and those whose saved absences reach into them.
    void File(const Person& p, size_t i) {
        const Version& v = p.versions[i];
        FileVersion(p.id, v.from, Changes(v));
        std::set<int> months;
        for (int m : SzamfejtettHonapok(p.id, MonthOf(v.from))) months.insert(m);
        for (int m : TavolletHonapjai(p.id, v.from, 0)) months.insert(m);
        if (months.empty()) return;
        db::Transaction tx({&table});
        UjraszamolandoJeloles(table, p.id, {months.begin(), months.end()});
        tx.Commit();
        table.Close();
    }

    static std::vector<std::pair<std::string, V>> Changes(const Version& v) {
        std::vector<std::pair<std::string, V>> changes = {{"DG_ALAPBER", V(v.wage)}};
        changes.insert(changes.end(), v.fields.begin(), v.fields.end());
        return changes;
    }

    // The month's 1908M run over every employee.
    static void Declare(int m) {
        MABOsszesitKellekek k;
        k.honap = m;
        k.tol = "00000";
        k.ig = "99999";
        k.jelleg = "E";
        MABOsszesit(k);
    }

    static bool IsAbsence(const std::string& code) {
        return code == "109" || code == "103" || code == "200" || code == "140" || code == "205";
    }

    // "Számf. törlés" and "Rögzítés": the month's rows saved empty, the
    // other saved months they touch marked as the payroll form marks them.
    void DeleteMonth(const Person& p, int m) { Save(p, m, false); }

    // The month's run of the employee with the rows typed in it, saved; the
    // other saved months its absences touch are marked, as the payroll
    // form marks them.
    void RunMonth(const Person& p, int m) { Save(p, m, true); }

    void Save(const Person& p, int m, bool computed) {
        payroll::RunContext ctx = loader->Load(p.id, m, MonthEnd(m));
        ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
        payroll::PayrollRun run(ctx);
        if (computed) Compute(p, m, ctx, run);
        const payroll::ErintettJeloles marks =
            payroll::ErintettHonapokJelolese(run, payroll::SavedRunRows(ctx), UjraszamolandoAlapok(p.id));
        const std::vector<payroll::SzamfejtRow> startedFrom = payroll::SavedMonthRows(ctx);
        payroll::SaveRun(run, table, &startedFrom, [&](db::Table& t) {
            UjraszamolandoJeloles(t, p.id, marks.honapok, marks.alapok, marks.visszavont);
        });
    }

    // The month's run with the rows typed in it.
    void Compute(const Person& p, int m, payroll::RunContext& ctx, payroll::PayrollRun& run) {
        payroll::Szamf(run);
        for (const Entry& e : p.entries) {
            if (e.month != m || e.after > reached) continue;
            payroll::SzamfejtRow row = payroll::NewResultRow(run);
            const payroll::FieldValues* item = ctx.PayItem(e.code);
            ASSERT_NE(item, nullptr) << e.code;
            row.SF_JCKOD = e.code;
            row.SF_JCTIPUS = item->Text("JC_TIPUS");
            row.SF_JCNEV = item->Text("JC_NEV");
            row.SF_NAP = e.days;
            row.SF_ORA = e.days * p.Hours();
            row.SF_TOL = e.from;
            row.SF_IG = e.to;
            row.SF_OSSZEG = e.typed;
            row.SF_OSSZEG = payroll::ItemAmountByFormula(
                run, row, *item, payroll::SumItemsAndBases(run, *item, e.code, std::nullopt));
            row.SF_ADOALAP = row.SF_JARALAP = row.SF_OSSZEG;
            ctx.ModositottKod = e.code;
            payroll::UjraSzamol(run, [&row](payroll::WorkingSet& ws) { ws.Post(-1, row); });
        }
    }

    // The month's rows as a run made now computes them (code, amount,
    // bases, dates), in key order.
    std::vector<std::string> MonthRows(const Person& p, int m) {
        payroll::RunContext ctx = loader->Load(p.id, m, MonthEnd(m));
        ctx.message = [](payroll::MessageKind, const std::string&) {};
        payroll::PayrollRun run(ctx);
        Compute(p, m, ctx, run);
        ChargedByTheDay(p, m, run);
        return RowsText(run.rows.Rows());
    }

    static std::vector<std::string> RowsText(const std::vector<payroll::SzamfejtRow>& rows) {
        std::vector<std::string> out;
        for (const payroll::SzamfejtRow& r : rows)
            out.push_back(r.SF_JCKOD + " " + db::Variant(r.Osszeg()).ToString() + " " +
                          db::Variant(r.SF_JARALAP.value_or(0)).ToString() + " " +
                          db::Variant(r.SF_ADOALAP.value_or(0)).ToString() + " " + DatumSzoveg(r.SF_TOL) +
                          " " + DatumSzoveg(r.SF_IG));
        return out;
    }

    // A field of the employee's record on a day, by the versions filed.
    static std::string FieldOn(const Person& p, double d, const std::string& field) {
        std::string value = field == "DG_NYUGDIJAS"                                       ? "N"
                            : field == "DG_NYUGALKMIN2" || field == "DG_GYEDGYESMELLETTI" ? ""
                                                                                          : "I";
        for (const Version& v : p.versions)
            if (v.from <= d)
                for (const auto& [f, x] : v.fields)
                    if (f == field) value = x.ToString();
        return value;
    }

    // Each day charged by its own version: no base-wage row runs across a
    // day whose insurance differs from the day before, and the bases of
    // health, labour market and SZHA hold each row whose day (its first in
    // the month; without dates the month's last day employed, the leave
    // paid out the leaving date) was liable; of a dated leave or sick leave
    // the share of its working days employed that were, each at its price
    // (a day of another month as the row's first in the month).
    void ChargedByTheDay(const Person& p, int m, const payroll::PayrollRun& run) {
        static const char* const kInsurance[] = {"DG_NYUGDIJAS",    "DG_NYUGALKMIN2",     "DG_NYUGJAR",
                                                 "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",    "DG_MPJDOLG",
                                                 "DG_SZHA",         "DG_GYEDGYESMELLETTI"};
        const auto sameInsurance = [&](double a, double b) {
            return std::all_of(std::begin(kInsurance), std::end(kInsurance),
                               [&](const char* f) { return FieldOn(p, a, f) == FieldOn(p, b, f); });
        };
        if (!p.EmployedIn(m)) return;
        const double first = std::max(MonthStart(m), p.entry);
        const double last = p.leaving ? std::min(MonthEnd(m), p.leaving) : MonthEnd(m);
        const payroll::RunContext& ctx = run.Context();
        std::map<std::string, double> due;
        static const std::pair<const char*, const char*> kBases[] = {{"706A", "DG_EGBIZJARTERM"},
                                                                     {"707A", "DG_EGBIZJARPENZ"},
                                                                     {"304", "DG_MPJDOLG"},
                                                                     {"330", "DG_SZHA"}};
        for (const payroll::SzamfejtRow& r : run.rows.Rows()) {
            const bool wage = r.SF_JCKOD == "100" || r.SF_JCKOD == "101";
            const double from = r.SF_TOL == 0 ? first : std::max(std::floor(r.SF_TOL), first);
            const double to = r.SF_TOL == 0 ? last : std::min(std::floor(r.SF_IG), last);
            if (wage) {
                for (double d = from + 1; d <= to; ++d)
                    EXPECT_TRUE(sameInsurance(d - 1, d))
                        << "month " << m << " row " << r.SF_JCKOD << " across " << DatumSzoveg(d);
            }
            double day = r.SF_TOL == 0 || from > last ? last : from;
            if (r.SF_TOL == 0 && r.SF_JCKOD == "109" && p.leaving) day = p.leaving;
            const payroll::FieldValues* item = ctx.PayItem(r.SF_JCKOD);
            if (!item) continue;
            for (const auto& [code, box] : kBases) {
                const char* flag = code == std::string("706A") || code == std::string("707A") ? "JC_EBJKOT"
                                   : code == std::string("304") ? "JC_MPJDOLGKOT"
                                                                : "JC_SZHAKOT";
                if (item->Text(flag) != "I") continue;
                const double base = r.SF_JARALAP.value_or(0);
                if (r.SF_TOL != 0 && (r.SF_JCKOD == "109" || r.SF_JCKOD == "103")) {
                    double all = 0, liable = 0;
                    for (double d = std::floor(r.SF_TOL); d <= std::floor(r.SF_IG); ++d) {
                        if (!p.Employed(d) || !days->Working(d)) continue;
                        all += Price(p, d);
                        // A day of another month goes as the row's first in its own.
                        if (FieldOn(p, YearOf(d) == 2019 && MonthOf(d) == m ? d : day, box) == "I")
                            liable += Price(p, d);
                    }
                    if (all > 0) {
                        due[code] += base * liable / all;
                        continue;
                    }
                }
                if (FieldOn(p, day, box) == "I") due[code] += base;
            }
        }
        for (const auto& [code, box] : kBases) {
            const int at = run.rows.FindFirst(code);
            const double base = at < 0 ? 0 : run.rows[at].SF_JARALAP.value_or(0);
            EXPECT_NEAR(base, std::round(due[code]), 0.51) << code << " month " << m;
        }
        // The SZHA allowance is earned on the days liable to the tax alone.
        const int allowance = run.rows.FindFirst("327");
        if (allowance >= 0 && run.rows.FindFirst("330") >= 0) {
            EXPECT_LE(run.rows[allowance].Osszeg(), std::round(due["330"]) + 0.5) << "month " << m;
        }
    }

    // The year entered month after month, then the marked months computed
    // anew ("Számf. törlés", the month again with its rows typed again).
    void EnterYear() {
        for (int m = 1; m <= 12; ++m) {
            reached = m;
            for (const Person& p : persons)
                for (size_t i = 1; i < p.versions.size(); ++i)
                    if (p.versions[i].filedIn == m) File(p, i);
            for (const Person& p : persons) {
                const bool typed = std::any_of(p.entries.begin(), p.entries.end(),
                                               [m](const Entry& e) { return e.month == m; });
                // The month before the entry too, as a bookkeeper runs the
                // whole staff.
                if (p.EmployedIn(m) || (m < 12 && p.EmployedIn(m + 1)) || typed) RunMonth(p, m);
            }
            // The rows typed late into an earlier month: that month computed
            // anew, after the later ones were saved.
            for (const Person& p : persons)
                for (const Entry& e : p.entries)
                    if (e.after == m && e.month < m) {
                        DeleteMonth(p, e.month);
                        RunMonth(p, e.month);
                    }
        }
        for (int round = 0; round < 6; ++round) {
            bool any = false;
            for (const Person& p : persons)
                for (int m : UjraszamolandoHonapok(p.id)) {
                    any = true;
                    DeleteMonth(p, m);
                    RunMonth(p, m);
                }
            if (!any) break;
        }
        for (const Person& p : persons) EXPECT_EQ(UjraszamolandoHonapok(p.id), std::vector<int>{}) << p.id;
        // Nothing left to compute anew: each saved month is what a run made
        // now makes of it, its pension's catch-up on the year's base and
        // every other total of the year and the month read from the other
        // months as they were saved last.
        for (const Person& p : persons)
            for (int m = 1; m <= 12; ++m) {
                payroll::RunContext ctx = loader->Load(p.id, m, MonthEnd(m));
                const std::vector<payroll::SzamfejtRow> saved = payroll::SavedMonthRows(ctx);
                if (!saved.empty()) {
                    EXPECT_EQ(RowsText(saved), MonthRows(p, m)) << p.id << " month " << m;
                }
            }
    }

    struct SavedRow {
        std::string id, code;
        int month = 0, days = 0;
        double amount = 0, from = 0, to = 0;
    };
    std::vector<SavedRow> Saved() const {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD, SF_NAP, SF_OSSZEG, SF_TOL, SF_IG FROM Szamfejt_001 "
            "WHERE SF_JCKOD < '800'");
        q.Open();
        std::vector<SavedRow> out;
        for (; !q.Eof(); q.Next())
            out.push_back({q.Fields(0).AsString(), q.Fields(2).AsString(), int(q.Fields(1).AsInteger()),
                           int(q.Fields(3).AsInteger()), q.Fields(4).AsFloat(), q.Fields(5).AsDateTime(),
                           q.Fields(6).AsDateTime()});
        return out;
    }

    // What a day of the employee's work is worth at the wage valid on it.
    double Price(const Person& p, double d) const {
        const double wage = p.On(d).wage;
        return p.kind == Hourly ? wage * p.Hours() : wage / days->OfMonth(d);
    }

    std::unique_ptr<Days> days;
    std::vector<Person> persons;
    int reached = 12;  // the last month the year was entered to
    std::unique_ptr<payroll::RunLoader> loader;
    db::Table table;
};

TEST_P(AbsenceYear, EachDayIsPaidOnceAtItsOwnPrice) {
    EnterYear();
    const std::vector<SavedRow> saved = Saved();
    for (const Person& p : persons) {
        SCOPED_TRACE("employee " + p.id);
        std::vector<SavedRow> absences, own;
        for (const SavedRow& r : saved)
            if (r.id == p.id) {
                own.push_back(r);
                if (IsAbsence(r.code) && r.from != 0) absences.push_back(r);
            }
        const auto absent = [&absences](double d) {
            return std::any_of(absences.begin(), absences.end(), [d](const SavedRow& r) {
                return d >= std::floor(r.from) && d <= std::floor(r.to);
            });
        };
        // Each working day of the employment paid once, in its month, by
        // the base wage at the wage valid on it or by an absence; a month
        // run outside the employment pays no base wage.
        double dueYear = 0, paidYear = 0;
        int rowsYear = 0;
        for (int m = 1; m <= 12; ++m) {
            int working = 0, absentDays = 0, wageDays = 0, wageRows = 0;
            double due = 0, paid = 0;
            for (double d = MonthStart(m); d <= MonthEnd(m); ++d) {
                if (!p.Employed(d) || !days->Working(d)) continue;
                ++working;
                if (absent(d))
                    ++absentDays;
                else
                    due += Price(p, d);
            }
            for (const SavedRow& r : own)
                if (r.month == m && (r.code == "100" || r.code == "101")) {
                    wageDays += r.days;
                    paid += r.amount;
                    ++wageRows;
                }
            EXPECT_EQ(wageDays + absentDays, working) << "month " << m;
            EXPECT_NEAR(paid, due, 0.5 * wageRows + 0.01) << "month " << m;
            dueYear += due;
            paidYear += paid;
            rowsYear += wageRows;
        }
        // Each absence's days at their own price, the percentage once; the
        // leave paid out at the leaving date's wage over the leaving month.
        for (const SavedRow& r : own) {
            if (r.code != "109" && r.code != "103") continue;
            double due = 0;
            if (r.from == 0) {
                due = r.days * (p.kind == Hourly ? p.On(p.leaving).wage * p.Hours()
                                                 : p.On(p.leaving).wage / days->OfMonth(p.leaving));
            } else {
                for (double d = std::floor(r.from); d <= std::floor(r.to); ++d)
                    if (p.Employed(d) && days->Working(d)) due += Price(p, d);
                if (r.code == "109") {
                    dueYear += due;
                    paidYear += r.amount;
                    ++rowsYear;
                }
            }
            if (r.code == "103") due *= 0.7;
            EXPECT_NEAR(r.amount, due, 0.51) << r.code << " " << DatumSzoveg(r.from) << " month " << r.month;
        }
        // Over the year full-fee leave and the base wage are the versions'
        // wages by their days.
        if (p.kind != Hourly) {
            EXPECT_NEAR(paidYear, dueYear, 0.5 * rowsYear + 0.01);
        }
    }

    // The declarations of every month: each suspension of sheet 1908-08
    // within the employment and, but for days of another year, its month;
    // each cell of sheet 1908-04 taking the wages and absences (the items
    // up to "205", the child-care benefit) the sum of the month's rows placed in it.
    Open();
    for (int m = 1; m <= 12; ++m) Declare(m);
    std::map<std::string, std::string> cellOf;
    {
        db::Table items;
        items.DatabaseName = AktualisAlias;
        items.TableName = "Jogcim_001";
        items.Open();
        for (; !items.Eof(); items.Next()) {
            const std::string row = os::TrimUpToBlank(items.FieldByName("JC_HAVIBEVSOR").AsString());
            const std::string col = os::TrimUpToBlank(items.FieldByName("JC_HAVIBEVOSZL").AsString());
            const std::string code = items.FieldByName("JC_KOD").AsString();
            if (!row.empty() && !col.empty() && code <= "205") cellOf[code] = os::UpperAscii("S" + row + col);
        }
    }
    for (const Person& p : persons) {
        SCOPED_TRACE("employee " + p.id);
        for (const PageCells& page : Read("MAB08", p.id)) {
            const int month = std::stoi(page.at("HONAP"));
            for (const auto& [field, text] : page) {
                // The suspension rows: 526 to 538, from (B) and to (C).
                if (field.size() != 5 || field[0] != 'S' || (field[4] != 'B' && field[4] != 'C')) continue;
                const int row = std::atoi(field.substr(1, 3).c_str());
                if (row < 526 || row > 538) continue;
                double d = 0;
                if (!os::TextToDate(text, d)) continue;
                EXPECT_TRUE(p.Employed(d)) << field << "=" << text << " month " << month;
                if (YearOf(d) == 2019) {
                    EXPECT_EQ(MonthOf(d), month) << field << "=" << text;
                }
            }
        }
        std::map<int, std::map<std::string, double>> due;
        for (const SavedRow& r : saved)
            if (r.id == p.id && cellOf.count(r.code)) due[r.month][cellOf[r.code]] += r.amount;
        for (const PageCells& page : Read("MAB04", p.id)) {
            const int month = std::stoi(page.at("HONAP"));
            for (const auto& [cell, amount] : due[month]) {
                const auto it = page.find(cell);
                if (it == page.end() && amount == 0) continue;
                ASSERT_NE(it, page.end()) << cell << " month " << month;
                EXPECT_NEAR(std::stod(it->second), amount, 0.01) << cell << " month " << month;
            }
        }
    }
}

// The same years with versions that change, beside the wage, what else the
// employee form saves: the name, occupation, weekly hours, child-care
// benefit beside work, leave entitlements, the contribution boxes and
// "SZHA", and a retirement ("Nyugdíjas", "Nyugdíjas (F2)" 7, the boxes and
// "SZHA" off), each filed in its random month around the saved ones. Each
// month's 1908M (its records and its file) and payslip made once every
// version is filed are those made with the record as it stood before any
// version starting after the month was filed. Beside them versions that
// change the insurance alone (a retirement, the boxes, "SZHA") on any day:
// each month's rows, made once every version is filed, are those made with
// only the versions of its time. Two of them claim an SZHA allowance.
class VersionYear : public AbsenceYear {
protected:
    struct Papers {
        std::map<std::string, std::vector<std::string>> records;  // by employee
        std::string file;
        std::vector<std::string> payslips;
    };

    void SetUp() override {
        AbsenceYear::SetUp();
        // Two of them claim an SZHA allowance (half the tax on up to the
        // minimum wage) all year.
        testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_SZHAKEDVKOD"},
                             {{persons[0].id, "18"}, {persons[2].id, "18"}});
        std::mt19937 rng(GetParam() + 7919);
        static const char* const kFeor[] = {"2422", "4131", "7223", "5113"};
        static const char* const kBoxes[] = {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",
                                             "DG_MPJDOLG"};
        for (Person& p : persons) {
            // Versions that change the insurance alone, on any day, filed
            // before their month, in it or after it was saved.
            const double last = p.leaving ? p.leaving : Date(2019, 12, 20);
            const double earliest = std::max(p.entry + 1, Date(2019, 1, 20));
            for (int n = Pick(rng, 0, 2); n > 0 && earliest + 10 < last; --n) {
                const double from = earliest + Pick(rng, 0, int(last - earliest));
                if (std::any_of(p.versions.begin(), p.versions.end(),
                                [from](const Version& v) { return v.from == from; }))
                    continue;
                p.versions.push_back({from,
                                      p.On(from - 1).wage,
                                      std::clamp(MonthOf(from) + Pick(rng, -1, 2), 1, 12),
                                      {},
                                      true});
                std::stable_sort(p.versions.begin() + 1, p.versions.end(),
                                 [](const Version& a, const Version& b) { return a.from < b.from; });
            }
            for (size_t i = 2; i < p.versions.size(); ++i)
                p.versions[i].filedIn = std::max(p.versions[i].filedIn, p.versions[i - 1].filedIn);
            bool retired = false;
            for (size_t i = 1; i < p.versions.size(); ++i) {
                auto& f = p.versions[i].fields;
                if (p.versions[i].insuranceOnly) {
                    f.clear();
                    if (retired || Pick(rng, 0, 2) == 0) {
                        retired = true;
                        f = {{"DG_NYUGDIJAS", V("I")}, {"DG_NYUGALKMIN2", V("7")}, {"DG_SZHA", V("N")}};
                        for (const char* box : kBoxes) f.push_back({box, V("N")});
                    } else {
                        for (const char* box : kBoxes) f.push_back({box, V(Pick(rng, 0, 1) ? "I" : "N")});
                        f.push_back({"DG_SZHA", V(Pick(rng, 0, 3) ? "I" : "N")});
                    }
                    continue;
                }
                f = {{"DG_NEV", V("Teszt " + p.id + " " + std::to_string(i))},
                     {"DG_FEOR", V(kFeor[Pick(rng, 0, 3)])},
                     {"DG_HETIKOTORA", V(5 * p.Hours() - 5 * Pick(rng, 0, 1))},
                     {"DG_GYEDGYESMELLETTI", Pick(rng, 0, 2) == 0 ? V("1") : V()},
                     {"DG_SZABKER", V(Pick(rng, 20, 30))},
                     {"DG_BETEGSZABKER", V(Pick(rng, 10, 15))}};
                if (retired || Pick(rng, 0, 3) == 0) {
                    retired = true;
                    f.insert(f.end(),
                             {{"DG_NYUGDIJAS", V("I")}, {"DG_NYUGALKMIN2", V("7")}, {"DG_SZHA", V("N")}});
                    for (const char* box : kBoxes) f.push_back({box, V("N")});
                } else {
                    for (const char* box : kBoxes) f.push_back({box, V(Pick(rng, 0, 3) ? "I" : "N")});
                }
            }
        }
        // The record as it stood before any version, in the fields they change.
        db::Table dg;
        dg.DatabaseName = AktualisAlias;
        dg.TableName = "Dolgozo_001";
        dg.Open();
        for (const Person& p : persons) {
            ASSERT_TRUE(dg.Locate("DG_TORZSSZAM", V(p.id)));
            std::vector<std::pair<std::string, V>>& was = initial[p.id];
            was = {{"DG_ERVENYKEZD", V()}};
            for (const Version& v : p.versions)
                for (const auto& [field, value] : Changes(v))
                    if (std::none_of(was.begin(), was.end(), [&](const auto& w) { return w.first == field; }))
                        was.push_back({field, dg.FieldByName(field).Value()});
        }
    }

    // The employees' records and their history as the employee form leaves
    // them when it files, in their order, the versions that start by the
    // month's end and none later.
    void RecordBefore(int m) {
        NoHistory();
        for (const Person& p : persons) {
            std::vector<std::string> header = {"DG_TORZSSZAM"};
            std::vector<V> row = {V(p.id)};
            for (const auto& [field, value] : initial.at(p.id)) {
                header.push_back(field);
                row.push_back(value);
            }
            testsupport::AddRows("Dolgozo_001", header, {row});
            for (size_t i = 1; i < p.versions.size(); ++i)
                if (p.versions[i].from <= MonthEnd(m))
                    FileVersion(p.id, p.versions[i].from, Changes(p.versions[i]));
        }
    }

    // The month's 1908M run, its records, its summary and file, and the
    // payslips of its payment date.
    Papers PapersOf(int m) {
        Papers out;
        Open();
        Declare(m);
        for (const Person& p : persons) out.records[p.id] = Month(p.id, m);
        BerlapParameterek b;
        b.honap = m;
        b.kifizDat = MonthEnd(m);
        b.mhTol = b.khTol = "000000";
        b.mhIg = b.khIg = "999999";
        b.dgTol = "00000";
        b.dgIg = "99999";
        for (const db::Record& r : BerlapSorok(b)) {
            std::string line;
            for (const V& v : r) line += v.ToString() + "|";
            out.payslips.push_back(line);
        }
        std::string path;
        const MABadatszEredmeny written = WriteMonthFile(m, path);
        out.file = written == MABadatszEredmeny::Kesz ? testsupport::ReadBytes(path)
                                                      : "not written: " + std::to_string(int(written));
        return out;
    }

    std::map<std::string, std::vector<std::pair<std::string, V>>> initial;
};

TEST_P(VersionYear, EachMonthsPapersAreThoseMadeBeforeItsLaterVersions) {
    EnterYear();
    const os::FixedClock clock{os::EncodeDate(2020, 1, 20)};
    std::vector<Papers> after;
    std::map<std::pair<std::string, int>, std::vector<std::string>> rowsAfter;
    for (int m = 1; m <= 12; ++m) {
        after.push_back(PapersOf(m));
        for (const Person& p : persons)
            if (p.EmployedIn(m)) rowsAfter[{p.id, m}] = MonthRows(p, m);
    }
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE("month " + std::to_string(m));
        RecordBefore(m);
        // Each month's run, each day charged by its own version, is the
        // run made with only the versions of its time.
        for (const Person& p : persons)
            if (p.EmployedIn(m)) {
                EXPECT_EQ(MonthRows(p, m), (rowsAfter[{p.id, m}])) << p.id;
            }
        const Papers before = PapersOf(m);
        const Papers& now = after[size_t(m - 1)];
        for (const Person& p : persons) EXPECT_EQ(now.records.at(p.id), before.records.at(p.id)) << p.id;
        EXPECT_EQ(now.file, before.file);
        EXPECT_EQ(now.payslips, before.payslips);
    }
}

INSTANTIATE_TEST_SUITE_P(RandomYears, AbsenceYear, ::testing::ValuesIn(Seeds()));
INSTANTIATE_TEST_SUITE_P(RandomYears, VersionYear, ::testing::ValuesIn(Seeds()));

}  // namespace
}  // namespace mabtest
