// A month whose insurance changes inside it, declared by days: T earns
// 300 000 a month and retires from 2019.07.16 as the employee form files
// it (a version from that day: "Nyugdíjas", "Nyugdíjas (F2)" 7, the four
// contribution boxes and "SZHA" off). July's rows are saved split at the
// 16th by working days (11 of 23); each 1908-08 page reads its own part's
// version, 1908-09 carries the insured part alone, and the file follows the
// pages. A month saved before the version, its rows not split there, and a
// change the declaration cannot follow by days are named, as are the later
// months whose year's totals a month computed anew changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/SzamfejtettHonapok.h"
#include "core/helpers/KimenetiMappa.h"
#include "payroll/ErintettHonapok.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "platform/db/Engine.h"
#include "platform/os/DayNumber.h"
#include "tax/monthly/MABLepesFixture.h"
#include "tax/monthly/MABadatsz.h"

namespace mabtest {
namespace {

using V = db::Variant;

const char* const kT = "00000000001";

class ReszekTest : public MABLepesTest {
protected:
    void SetUp() override {
        MABLepesTest::SetUp();
        testsupport::AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"}, {{"000001", "Iroda", "000100"}});
        Person(kT);
    }

    // T's record as it stood before any version, under the number `id`.
    static void Person(const std::string& id) {
        testsupport::AddRows(
            "Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ", "DG_MHKOD", "DG_ALKMINADATSZ", "DG_JSORSZADATSZ",
             "DG_ALKMIN", "DG_BERFORM", "DG_MUNKAREND", "DG_ALAPBER", "DG_HETIKOTORA", "DG_FEOR",
             "DG_BELEPDAT", "DG_NYUGDIJAS", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG",
             "DG_SZHA"},
            {{id, "Teszt Tamás", "80000000" + id.substr(8), "000001", "20", 1, "5", "1", "1", 300000, 40,
              "2422", V(os::EncodeDate(2015, 1, 1)), "N", "I", "I", "I", "I", "I"}});
    }

    // July's rows of T: the base wage as given (item, amount, from, to), and
    // the contributions of the insured part.
    void July(const std::vector<std::vector<V>>& wages, const std::string& id = kT) {
        RowTable rows;
        const V date(os::EncodeDate(2019, 7, 31));
        for (const auto& w : wages) rows.push_back({id, 7, date, w[0], w[1], w[1], w[1], w[2], w[3]});
        const double insured = 143478;
        for (const auto& [item, amount] : std::vector<std::pair<const char*, double>>{{"700A", 14348},
                                                                                      {"300", 14348},
                                                                                      {"706A", 5739},
                                                                                      {"306", 5739},
                                                                                      {"707A", 4304},
                                                                                      {"307", 4304},
                                                                                      {"304", 2152}})
            rows.push_back({id, 7, date, item, amount, V(), insured, V(), V()});
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP",
                 "SF_JARALAP", "SF_TOL", "SF_IG"},
                rows);
    }

    // T's month computed by the payroll and saved in place of what it had.
    static void Pay(int month, const std::string& id = kT) {
        db::Table szamfejt;
        szamfejt.DatabaseName = AktualisAlias;
        szamfejt.TableName = "Szamfejt_001";
        szamfejt.Open();
        for (szamfejt.First(); !szamfejt.Eof();)
            if (szamfejt.FieldByName("SF_HONAP").AsInteger() == month)
                szamfejt.Delete();
            else
                szamfejt.Next();
        szamfejt.Close();
        const double date = os::EncodeDate(2019, month, os::DaysInMonth(2019, month));
        payroll::RunLoader loader({AktualisAlias, "TR18", "001", 2019});
        payroll::RunContext ctx = loader.Load(id, month, date);
        ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        payroll::SaveRun(run, szamfejt);
    }

    // July of T declared as the issue has it.
    static void ExpectJuly() {
        const std::vector<PageCells> p08 = Read("MAB08", kT);
        ASSERT_EQ(p08.size(), 2u);
        const struct {
            const char *tol, *ig, *alkmin1, *nembiztositott, *s542b;
        } want08[] = {{"2019.07.01", "2019.07.15", "0", "", "I"},
                      {"2019.07.16", "2019.07.31", "7", "X", "N"}};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(want08[i].tol);
            const PageCells& p = p08[i];
            EXPECT_EQ(Cell(p, "BIZTOL"), want08[i].tol);
            EXPECT_EQ(Cell(p, "BIZIG"), want08[i].ig);
            EXPECT_EQ(Cell(p, "ALKMIN1"), want08[i].alkmin1);
            EXPECT_EQ(Cell(p, "NEMBIZTOSITOTT"), want08[i].nembiztositott);
            EXPECT_EQ(Cell(p, "S524A"), "40");
            EXPECT_EQ(Cell(p, "S524B"), want08[i].tol);
            EXPECT_EQ(Cell(p, "S524C"), want08[i].ig);
            EXPECT_EQ(Cell(p, "S520B"), want08[i].tol);
            EXPECT_EQ(Cell(p, "S542B"), want08[i].s542b);
        }
        const std::vector<PageCells> p09 = Read("MAB09", kT);
        ASSERT_EQ(p09.size(), 1u);
        const PageCells& p = p09[0];
        EXPECT_EQ(Cell(p, "BIZTOL"), "2019.07.01");
        EXPECT_EQ(Cell(p, "BIZIG"), "2019.07.15");
        EXPECT_EQ(Cell(p, "ALKMIN1"), "0");
        for (const char* c : {"S564C", "S568C", "S572C", "S574C"}) EXPECT_EQ(Cell(p, c), "143478") << c;
        for (const char* c : {"S577C", "S579C"}) EXPECT_EQ(Cell(p, c), "14348") << c;
        EXPECT_EQ(Cell(p, "S565C"), "5739");
        EXPECT_EQ(Cell(p, "S567C"), "5739");
        EXPECT_EQ(Cell(p, "S569C"), "4304");
        EXPECT_EQ(Cell(p, "S571C"), "4304");
        EXPECT_EQ(Cell(p, "S573C"), "2152");
        EXPECT_EQ(Cell(p, "S576C"), "");
    }

    std::vector<std::string> Run(int month) { return RunMonth(month); }

    // The month's file as the 1908 file form writes it.
    std::string File(int month) {
        std::string path;
        return WriteMonthFile(month, path) == MABadatszEredmeny::Kesz ? testsupport::ReadBytes(path) : "";
    }

    static std::string Cell(const PageCells& page, const char* field) {
        const auto it = page.find(field);
        return it == page.end() ? "" : it->second;
    }

    using MABTest::Of;
    static std::vector<std::string> Of(const std::vector<std::string>& messages) { return Of(messages, kT); }

    static std::vector<PageCells> OfMonth(const std::vector<PageCells>& pages, int month) {
        std::vector<PageCells> out;
        for (const PageCells& p : pages)
            if (Cell(p, "HONAP") == std::to_string(month)) out.push_back(p);
        return out;
    }

    static V D(int month, int day) { return V(os::EncodeDate(2019, month, day)); }
};

TEST_F(ReszekTest, EachPartIsDeclaredUnderItsOwnVersion) {
    Retire(kT, os::EncodeDate(2019, 7, 16));
    July({{"100", 143478, D(7, 1), D(7, 15)}, {"100", 156522, D(7, 16), D(7, 31)}});
    const std::vector<std::string> messages = Run(7);
    EXPECT_TRUE(Of(messages).empty()) << testing::PrintToString(messages);

    ExpectJuly();

    // The file carries the pages as they are: two periods of 1908-08, the
    // second from the 16th, one 1908-09 period.
    const std::string file = File(7);
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.find("20190716"), std::string::npos);
}

TEST_F(ReszekTest, AnInsuredPeriodRowJoinsThePartOfItsDays) {
    // A row of item 136 for each part: no page of its own, and the rows
    // after it still add up on their part's pages.
    Retire(kT, os::EncodeDate(2019, 7, 16));
    July({{"100", 143478, D(7, 1), D(7, 15)},
          {"100", 156522, D(7, 16), D(7, 31)},
          {"136", 0, D(7, 1), D(7, 15)},
          {"136", 0, D(7, 16), D(7, 31)}});
    EXPECT_TRUE(Of(Run(7)).empty());
    ExpectJuly();
}

TEST_F(ReszekTest, ThePayrollsSplitMonthIsDeclaredTheSameInEitherOrder) {
    // The version filed when it happened, then July computed.
    Retire(kT, os::EncodeDate(2019, 7, 16));
    Pay(7);
    EXPECT_TRUE(Of(Run(7)).empty());
    ExpectJuly();
    const std::vector<std::string> natural = Month(kT, 7);
    MABTablakZarasa();
    open = false;

    // July saved first, the version filed afterwards: the month is named to
    // compute anew, and computed anew it is declared cell by cell the same.
    testsupport::AddRows("Dolgozo_001",
                         {"DG_TORZSSZAM", "DG_ERVENYKEZD", "DG_NYUGDIJAS", "DG_NYUGALKMIN2", "DG_NYUGJAR",
                          "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA"},
                         {{kT, V(), "N", V(), "I", "I", "I", "I", "I"}});
    NoHistory();
    Pay(7);
    Retire(kT, os::EncodeDate(2019, 7, 16));
    const std::vector<std::string> named = Of(Run(7));
    ASSERT_EQ(named.size(), 1u) << testing::PrintToString(named);
    EXPECT_NE(named[0].find("újra kell számfejteni"), std::string::npos) << named[0];
    MABTablakZarasa();
    open = false;
    Pay(7);
    EXPECT_TRUE(Of(Run(7)).empty());
    EXPECT_EQ(Month(kT, 7), natural);
}

TEST_F(ReszekTest, RetiredAndBackEachMonthDeclaresItsInsuredPartAlone) {
    // Retired from 16 September, insured again from 16 October.
    Retire(kT, os::EncodeDate(2019, 9, 16));
    FileVersion(kT, os::EncodeDate(2019, 10, 16),
                {{"DG_NYUGDIJAS", V("N")},
                 {"DG_NYUGALKMIN2", V()},
                 {"DG_NYUGJAR", V("I")},
                 {"DG_EGBIZJARTERM", V("I")},
                 {"DG_EGBIZJARPENZ", V("I")},
                 {"DG_MPJDOLG", V("I")},
                 {"DG_SZHA", V("I")}});
    const struct {
        int month;
        const char *insuredFrom, *insuredTo, *firstCode, *secondCode;
    } months[] = {{9, "2019.09.01", "2019.09.15", "0", "7"}, {10, "2019.10.16", "2019.10.31", "7", "0"}};
    for (const auto& m : months) {
        SCOPED_TRACE(m.month);
        Pay(m.month);
        EXPECT_TRUE(Of(Run(m.month)).empty());
        const std::vector<PageCells> p08 = OfMonth(Read("MAB08", kT), m.month);
        ASSERT_EQ(p08.size(), 2u);
        EXPECT_EQ(Cell(p08[0], "ALKMIN1"), m.firstCode);
        EXPECT_EQ(Cell(p08[1], "ALKMIN1"), m.secondCode);
        EXPECT_EQ(Cell(p08[1], "BIZTOL"), m.month == 9 ? "2019.09.16" : "2019.10.16");
        const std::vector<PageCells> p09 = OfMonth(Read("MAB09", kT), m.month);
        ASSERT_EQ(p09.size(), 1u);
        EXPECT_EQ(Cell(p09[0], "BIZTOL"), m.insuredFrom);
        EXPECT_EQ(Cell(p09[0], "BIZIG"), m.insuredTo);
        // The pension contribution is 10 % of the part's own base: no earlier
        // part is charged or taken back.
        const long long base = std::stoll(Cell(p09[0], "S574C"));
        EXPECT_GT(base, 0);
        EXPECT_EQ(std::stoll(Cell(p09[0], "S577C")), (base + 5) / 10);
        MABTablakZarasa();
        open = false;
    }
}

TEST_F(ReszekTest, APartsServiceTimeCountsItsOwnDaysWithoutContribution) {
    // Insured 1 to 5 July; eleven days without contribution after it do not
    // take the five days' service time.
    Retire(kT, os::EncodeDate(2019, 7, 6));
    July({{"100", 65217, D(7, 1), D(7, 5)}, {"100", 234783, D(7, 6), D(7, 31)}});
    Payroll(
        {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_NAP", "SF_TOL", "SF_IG"},
        {{kT, 7, D(7, 31), "200", 20000, 11, D(7, 10), D(7, 20)}});
    Run(7);
    const std::vector<PageCells> p08 = Read("MAB08", kT);
    ASSERT_EQ(p08.size(), 2u);
    EXPECT_EQ(Cell(p08[0], "BIZIG"), "2019.07.05");
    EXPECT_EQ(Cell(p08[0], "S542B"), "I");
    EXPECT_EQ(Cell(p08[0], "S526A"), "");
    EXPECT_EQ(Cell(p08[1], "S526B"), "2019.07.10");
    EXPECT_EQ(Cell(p08[1], "S542B"), "N");
}

TEST_F(ReszekTest, MonthOfOneVersionIsOnePart) {
    // A version from the 1st changes nothing inside the month: one page each,
    // the pensioner's.
    Retire(kT, os::EncodeDate(2019, 7, 1));
    July({{"100", 300000, V(), V()}});
    Run(7);
    const std::vector<PageCells> p08 = Read("MAB08", kT);
    ASSERT_EQ(p08.size(), 1u);
    EXPECT_EQ(Cell(p08[0], "BIZTOL"), "2019.07.01");
    EXPECT_EQ(Cell(p08[0], "BIZIG"), "2019.07.31");
    EXPECT_EQ(Cell(p08[0], "ALKMIN1"), "7");
    EXPECT_EQ(Cell(p08[0], "NEMBIZTOSITOTT"), "X");
}

TEST_F(ReszekTest, AChildCareRowOfASavedMonthIsJudgedByThatMonthsVersion) {
    // GYED of 11-30 November typed in December, November saved: November is
    // to be computed anew when its own version takes the days off work,
    // whatever December's version holds.
    const struct {
        const char* why;
        const char* november;  // "GYED-GYES melleti (F2)"
        const char* december;
        std::vector<int> marked;
    } cases[] = {
        {"beside work from December", "", "1", {11}},
        {"beside work until November", "1", "", {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.why);
        const std::string id = "0000000002" + std::to_string(i);
        Person(id);
        FileVersion(id, os::EncodeDate(2019, 11, 1), {{"DG_GYEDGYESMELLETTI", V(c.november)}});
        FileVersion(id, os::EncodeDate(2019, 12, 1), {{"DG_GYEDGYESMELLETTI", V(c.december)}});
        Pay(11, id);
        payroll::RunLoader loader({AktualisAlias, "TR18", "001", 2019});
        payroll::RunContext ctx = loader.Load(id, 12, os::EncodeDate(2019, 12, 31));
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        payroll::SzamfejtRow gyed = payroll::NewResultRow(run);
        gyed.SF_JCKOD = "205";
        gyed.SF_NAP = 20;
        gyed.SF_TOL = os::EncodeDate(2019, 11, 11);
        gyed.SF_IG = os::EncodeDate(2019, 11, 30);
        run.rows.Post(-1, gyed);
        EXPECT_EQ(payroll::ErintettMentettHonapok(run, payroll::SavedRunRows(ctx)), c.marked);
    }
}

TEST_F(ReszekTest, AMonthComputedAnewNamesTheLaterMonthsThatSummedIt) {
    // March, April and May saved in order; March computed anew afterwards.
    // April and May took their pension's catch-up from the year's saved
    // rows: they are to be computed anew whenever March's save changes what
    // they sum, and only then.
    for (int m : {3, 4, 5}) Pay(m);
    const double date = os::EncodeDate(2019, 3, 31);
    const struct {
        const char* why;
        std::vector<Typed> rows;
        bool deleted;
        std::vector<int> marked, takenBack, left;
    } steps[] = {
        {"the same rows again", {}, false, {}, {}, {}},
        {"deleted", {}, true, {4, 5}, {}, {4, 5}},
        {"again as they were", {}, false, {}, {4, 5}, {}},
        {"a bonus added", {{"121", 100000}}, false, {4, 5}, {}, {4, 5}},
        {"the bonus taken off", {}, false, {}, {4, 5}, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.why);
        const payroll::ErintettJeloles marks = SaveMonth(kT, 3, date, s.rows, s.deleted);
        EXPECT_EQ(marks.honapok, s.marked);
        EXPECT_EQ(marks.visszavont, s.takenBack);
        EXPECT_EQ(UjraszamolandoHonapok(kT), s.left);
    }
}

TEST_F(ReszekTest, AMonthWithADeletedPaymentIsNamedUntilEveryOtherIsComputedAnew) {
    // March paid on 5 April (the wage), 20 April (a correction) and 25
    // April (a bonus); the bonus's payment deleted. The two others were
    // settled with it: the month is named until both are computed anew
    // ("Számf. törlés", "Rögzítés", the payment again), in either order.
    const double wage = os::EncodeDate(2019, 4, 5), correction = os::EncodeDate(2019, 4, 20),
                 bonus = os::EncodeDate(2019, 4, 25);
    const std::map<double, std::vector<Typed>> rows = {
        {wage, {}}, {correction, {{"120", -30003}}}, {bonus, {{"121", 50001}}}};
    const std::vector<std::vector<double>> orders = {{wage, correction}, {correction, wage}};
    for (size_t i = 0; i < orders.size(); ++i) {
        const std::string id = "0000000005" + std::to_string(i);
        SCOPED_TRACE(id);
        Person(id);
        for (double date : {wage, correction, bonus}) SaveMonth(id, 3, date, rows.at(date), false);
        const auto named = [&] {
            std::vector<std::string> said = Of(Run(3), id);
            MABTablakZarasa();
            open = false;
            std::erase_if(said, [](const std::string& s) {
                return s.find("újra kell számfejteni") == std::string::npos;
            });
            return said;
        };
        // Named with the deleted payment, not as a change of his data.
        const auto line = [&id](const std::string& others) {
            return std::vector<std::string>{
                "A \"" + id +
                "\" törzsszámú dolgozó március havi bevallása a rögzített sorokból készül. A(z) 2019.04.25-i "
                "kifizetés törlése miatt a hónap többi kifizetését (" +
                others +
                ") újra kell számfejteni: előbb mindegyiken \"Számf. törlés\" és \"Rögzítés\", majd a "
                "kifizetések újra, az alapbért tartalmazóval kezdve."};
        };
        EXPECT_EQ(named(), std::vector<std::string>{});
        SaveMonth(id, 3, bonus, {}, true);
        EXPECT_EQ(named(), line("2019.04.05, 2019.04.20"));
        for (size_t k = 0; k < orders[i].size(); ++k) {
            const double date = orders[i][k];
            SaveMonth(id, 3, date, {}, true);
            SaveMonth(id, 3, date, rows.at(date), false);
            EXPECT_EQ(named(), k + 1 < orders[i].size() ? line(os::DateToText(orders[i][k + 1]))
                                                        : std::vector<std::string>{})
                << k;
        }
    }
}

// The same March, its bonus's payment deleted by another workstation (a
// loader and a table on connections of their own) while the 1908M runs,
// after the run read the marks and before it read the rows. The run's
// sheets declare the month before the delete, as a run alone does, or after
// it with the employee named: never the rows the delete left unnamed. Once
// the run is over the delete goes through, and the next run names him.
TEST_F(ReszekTest, APaymentDeletedWhileThe1908MRunsIsDeclaredWithItsMarksOrNotAtAll) {
    const std::string id = "00000000060";
    Person(id);
    const double wage = os::EncodeDate(2019, 4, 5), bonus = os::EncodeDate(2019, 4, 25);
    SaveMonth(id, 3, wage, {}, false);
    SaveMonth(id, 3, bonus, {{"121", 50001}}, false);
    const auto named = [&id](const std::vector<std::string>& said) {
        const std::vector<std::string> of = Of(said, id);
        return std::any_of(of.begin(), of.end(), [](const std::string& s) {
            return s.find("újra kell számfejteni") != std::string::npos;
        });
    };
    const auto run = [this](const std::function<void()>& meanwhile) {
        if (!open) Open();
        std::vector<std::string> said;
        MABOsszesitKellekek k;
        k.honap = 3;
        k.tol = "00000000001";
        k.ig = "00000000099";
        k.jelleg = "E";
        k.uzenet = [&said](const std::string& s) { said.push_back(s); };
        // The rows are distributed after the checks: the first step of
        // their bar comes between the two.
        bool done = false;
        k.halad = [&](int bar, int pos, int max) {
            if (bar == 1 && pos == 0 && max > 0 && !done && meanwhile) {
                done = true;
                meanwhile();
            }
        };
        MABOsszesit(k);
        MABTablakZarasa();
        open = false;
        return said;
    };
    ASSERT_FALSE(named(run({})));
    const std::vector<PageCells> whole = Read("MAB04", id);
    ASSERT_FALSE(whole.empty());

    const int wait = db::Engine::LockWait();
    db::Engine::SetLockWait(200);
    bool deleted = false;
    std::string refused;
    const std::vector<std::string> said = run([&] {
        try {
            SaveMonth(id, 3, bonus, {}, true);
            deleted = true;
        } catch (const std::exception& e) {
            refused = e.what();
        }
    });
    db::Engine::SetLockWait(wait);
    if (deleted) {
        EXPECT_TRUE(named(said));
    } else {
        EXPECT_NE(refused.find("másik munkaállomás"), std::string::npos) << refused;
        EXPECT_EQ(Read("MAB04", id), whole);
        EXPECT_FALSE(named(said));
        SaveMonth(id, 3, bonus, {}, true);
    }
    EXPECT_TRUE(named(run({})));
    EXPECT_NE(Read("MAB04", id), whole);
}

TEST_F(ReszekTest, ALeaveIsNamedWhenTheMonthsItsSupplementSumsChange) {
    // March paid on 10 May, after April's payroll: April's year's totals do
    // not hold it, but April's leave is paid with the supplement summed over
    // the months before it, March among them, whatever its payment date.
    const struct {
        const char* why;
        bool leave;
        std::vector<int> marked;
    } cases[] = {
        {"April with a leave", true, {4}},
        {"April without one", false, {}},
    };
    const double paid = os::EncodeDate(2019, 5, 10);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.why);
        const std::string id = "0000000003" + std::to_string(i);
        Person(id);
        SaveMonth(id, 3, paid, {}, false);
        std::vector<Typed> april;
        if (c.leave) april.push_back({"109", 0, 2, os::EncodeDate(2019, 4, 10), os::EncodeDate(2019, 4, 11)});
        SaveMonth(id, 4, os::EncodeDate(2019, 4, 30), april, false);
        const Typed supplement{"111", 0, 5};
        EXPECT_EQ(SaveMonth(id, 3, paid, {supplement}, false).honapok, c.marked);
        const payroll::ErintettJeloles back = SaveMonth(id, 3, paid, {}, false);
        EXPECT_EQ(back.honapok, std::vector<int>{});
        EXPECT_EQ(back.visszavont, c.marked);
    }
}

TEST_F(ReszekTest, TwoMonthsWhoseRowsReachIntoEachOtherSettle) {
    // February holds a sick pay into March, March one dated back into
    // February. Each computed anew ("Számf. törlés", "Rögzítés", the month
    // again), in either order: once nothing changes, no mark is left.
    const double feb = os::EncodeDate(2019, 2, 28), mar = os::EncodeDate(2019, 3, 31);
    const std::map<int, std::pair<double, std::vector<Typed>>> months = {
        {2, {feb, {{"200", 9000, 9, os::EncodeDate(2019, 2, 26), os::EncodeDate(2019, 3, 6)}}}},
        {3, {mar, {{"200", 3000, 3, os::EncodeDate(2019, 2, 19), os::EncodeDate(2019, 2, 21)}}}},
    };
    const struct {
        const char* why;
        std::vector<int> order;
    } cases[] = {{"February first", {2, 3}}, {"March first", {3, 2}}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.why);
        const std::string id = "0000000004" + std::to_string(i);
        Person(id);
        const auto anew = [&](int m) {
            const auto& [date, rows] = months.at(m);
            SaveMonth(id, m, date, {}, true);
            SaveMonth(id, m, date, rows, false);
        };
        for (int m : {2, 3}) SaveMonth(id, m, months.at(m).first, months.at(m).second, false);
        for (int m : c.order) anew(m);
        for (int m : UjraszamolandoHonapok(id)) anew(m);
        EXPECT_EQ(UjraszamolandoHonapok(id), std::vector<int>{});
        for (int m : c.order) {
            anew(m);
            EXPECT_EQ(UjraszamolandoHonapok(id), std::vector<int>{}) << m;
        }
    }
}

TEST_F(ReszekTest, ChangesTheDeclarationCannotFollowAreNamed) {
    struct Case {
        const char* why;
        std::vector<std::pair<std::string, V>> changes;
        bool splitRows;
        const char* named;  // a part of the message; "" none
    };
    const std::vector<std::pair<std::string, V>> retire = {
        {"DG_NYUGDIJAS", V("I")},    {"DG_NYUGALKMIN2", V("7")},  {"DG_NYUGJAR", V("N")},
        {"DG_EGBIZJARTERM", V("N")}, {"DG_EGBIZJARPENZ", V("N")}, {"DG_MPJDOLG", V("N")},
        {"DG_SZHA", V("N")}};
    auto with = [&retire](std::vector<std::pair<std::string, V>> more) {
        more.insert(more.begin(), retire.begin(), retire.end());
        return more;
    };
    const Case cases[] = {
        {"saved before the version: not split", retire, false, "újra kell számfejteni"},
        {"split as it is due", retire, true, ""},
        {"the work schedule changes too", with({{"DG_MUNKAREND", V("2")}}), false, "nem oszthatók meg"},
        {"the EKHO", {{"DG_EKHOVALTELJ", V("I")}}, false, "a hónapban megváltozott (2019.07.16)"},
        {"the allowance's title",
         {{"DG_SZHAKEDVKOD", V("1")}},
         false,
         "a hónapban megváltozott (2019.07.16)"},
        {"both parts bear contributions", {{"DG_MPJDOLG", V("N")}}, true, "több része is járulékköteles"},
    };
    // Each case an employee of its own, all declared in one run.
    std::vector<std::string> ids;
    for (const Case& c : cases) {
        const std::string id = "0000000001" + std::to_string(ids.size());
        ids.push_back(id);
        Person(id);
        FileVersion(id, os::EncodeDate(2019, 7, 16), c.changes);
        if (c.splitRows)
            July({{"100", 143478, D(7, 1), D(7, 15)}, {"100", 156522, D(7, 16), D(7, 31)}}, id);
        else
            July({{"100", 300000, V(), V()}}, id);
    }
    // A sick pay inside the second part, on that part's 1908-08 page.
    Payroll(
        {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_NAP", "SF_TOL", "SF_IG"},
        {{ids.back(), 7, D(7, 31), "200", 20000, 3, D(7, 20), D(7, 22)}});
    const std::vector<std::string> messages = Run(7);
    for (size_t i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.why);
        const std::vector<std::string> named = Of(messages, ids[i]);
        if (std::string(c.named).empty()) {
            EXPECT_TRUE(named.empty()) << testing::PrintToString(named);
        } else {
            ASSERT_EQ(named.size(), 1u) << testing::PrintToString(named);
            EXPECT_NE(named[0].find(c.named), std::string::npos) << named[0];
        }
    }
    // Two parts bearing contributions: a 1908-08 page each, one 1908-09 page
    // of the month, which holds both periods.
    const std::vector<PageCells> p08 = Read("MAB08", ids.back()), p09 = Read("MAB09", ids.back());
    ASSERT_EQ(p08.size(), 2u);
    ASSERT_EQ(p09.size(), 1u);
    EXPECT_EQ(Cell(p09[0], "BIZTOL"), "2019.07.01");
    EXPECT_EQ(Cell(p09[0], "BIZIG"), "2019.07.31");
    EXPECT_EQ(Cell(p09[0], "S574C"), "300000");
    EXPECT_EQ(Cell(p09[0], "S577C"), "14348");
    for (const PageCells& p : p08) EXPECT_EQ(Cell(p, "S542B"), "I") << Cell(p, "BIZTOL");
    EXPECT_EQ(Cell(p08[0], "S526A"), "");
    EXPECT_EQ(Cell(p08[1], "S526A"), "10");
    EXPECT_EQ(Cell(p08[1], "S526B"), "2019.07.20");
}

}  // namespace
}  // namespace mabtest
