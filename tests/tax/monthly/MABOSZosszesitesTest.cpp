// The 1908A summary: the header from the register and the headers' count,
// the cells as sums of the employees' pages (by declaration code and by
// allowance code), the thousands, the December year totals, a rerun, and a
// failing total that leaves the old summary.
#include "tax/monthly/MABOSZosszesites.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "platform/db/Engine.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "tax/monthly/MABFixture.h"

namespace mabtest {
namespace {

using V = db::Variant;
using Cellak = std::vector<std::pair<std::string, V>>;

class SummaryTest : public MABTest {
protected:
    void SetUp() override {
        MABTest::SetUp();
        testsupport::AddRows(
            "Cegek", {"CG_KOD", "CG_NEV", "CG_ADOSZAM", "CG_TEL", "CG_KIVA", "CG_VAROS"},
            {{"001", "Kovács & Fia Kft.", "12345678242", "(06-1) 234-5678", "I", "Budapest"}});
        DM1->TableCegek->Close();
        Employees({{"00000000001", "Kiss Anna", "8000000001"},
                   {"00000000002", "Nagy Béla", "8000000002"},
                   {"00000000003", "Tóth Éva", "8000000003"}});
        testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ALKMINADATSZ"},
                             {{"00000000001", "20"}, {"00000000002", "46"}, {"00000000003", "81"}});
    }
    void TearDown() override {
        if (osz) MABOSZTablakZarasa();
        MABTest::TearDown();
    }

    static V Nap(int ho, int nap) { return V(os::EncodeDate(2019, ho, nap)); }

    // A 1908M header of the month (nature "E") with its period.
    static void Fej(const std::string& t, const std::string& adoszam, const V& tol, const V& ig, int ho = 3) {
        testsupport::AddRows("MAB00_001", {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG", "ADOSZAM"},
                             {{t, ho, "E", tol, ig, adoszam}});
    }
    // A page of the header with the cells given.
    static void Lap(const std::string& tabla, const std::string& t, const V& tol, const V& ig,
                    const Cellak& cellak, int ho = 3) {
        std::vector<std::string> fej = {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG", "ADOSZAM"};
        std::vector<V> sor = {t, ho, "E", tol, ig, "8" + t.substr(2)};
        for (const auto& [c, v] : cellak) {
            fej.push_back(c);
            sor.push_back(v);
        }
        testsupport::AddRows(tabla + "_001", fej, {sor});
    }
    // March's whole-month header of an employee.
    static void Marcius(const std::string& t, const std::string& adoszam) {
        Fej(t, adoszam, Nap(3, 1), Nap(3, 31));
    }
    static void MarciusLap(const std::string& tabla, const std::string& t, const Cellak& cellak) {
        Lap(tabla, t, Nap(3, 1), Nap(3, 31), cellak);
    }

    MABOSZEredmeny Run(int honap = 3) {
        if (!osz) MABOSZTablakNyitasa();
        osz = true;
        uzenetek.clear();
        return MABOSZOsszesit({honap, "E", {}, [this](const std::string& s) { uzenetek.push_back(s); }});
    }

    // A field of the month's summary row of a table; "" when empty.
    static std::string Osz(const std::string& tabla, const std::string& mezo, int honap = 3) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = tabla + "_001";
        t.Open();
        if (!t.Locate("HONAP;JELLEG", {V(honap), V("E")})) return "nincs";
        return t.FieldByName(mezo).AsString();
    }
    static std::string Dump() {
        std::string all;
        for (const char* t :
             {"MABOSZ", "MABOSZ01", "MABOSZ01b", "MABOSZ01c", "MABOSZ02", "MABOSZ02b", "MABOSZ02c"}) {
            std::string out;
            testsupport::RunCommand("sqlite3 '" + EvKonyvtar() + "/" + t + "_001.DB' .dump", &out);
            all += out;
        }
        return all;
    }

    bool osz = false;
    std::vector<std::string> uzenetek;  // the last run's closing lines
};

// Nothing to total: the month's old summary goes with its sheets, so that
// no file carries it as the month's; other months keep theirs.
TEST_F(SummaryTest, WithoutDeclarationsNothingIsSummedAndAnOldSummaryGoes) {
    Marcius("00000000001", "8000000001");
    Fej("00000000001", "8000000001", Nap(2, 1), Nap(2, 28), 2);
    ASSERT_EQ(Run(2), MABOSZEredmeny::Kesz);
    ASSERT_EQ(Run(3), MABOSZEredmeny::Kesz);
    EXPECT_EQ(Run(4), MABOSZEredmeny::NincsAdat);
    EXPECT_EQ(Osz("MABOSZ", "BEVSZAM", 4), "nincs");

    testsupport::RunCommand("sqlite3 '" + EvKonyvtar() +
                            "/MAB00_001.DB' \"DELETE FROM MAB00_001 WHERE HONAP = 3\"");
    DM1->TableMAB00->Refresh();
    EXPECT_EQ(Run(3), MABOSZEredmeny::NincsAdatRegiTorolve);
    for (const char* t :
         {"MABOSZ", "MABOSZ01", "MABOSZ01b", "MABOSZ01c", "MABOSZ02", "MABOSZ02b", "MABOSZ02c"})
        EXPECT_EQ(Osz(t, "HONAP", 3), "nincs") << t;
    EXPECT_EQ(Osz("MABOSZ", "BEVSZAM", 2), "1");
    EXPECT_EQ(Run(3), MABOSZEredmeny::NincsAdat);
}

// A sole trader's 1908A names the person: his own employee record's name,
// else the business name without its legal form and what follows it, a
// title apart, a name of more than two words named; a company keeps its name.
TEST_F(SummaryTest, ASoleTradersNameIsThePersonsOwn) {
    Marcius("00000000001", "8000000001");
    struct Case {
        const char* cegNev;
        V evAdoaz;
        const char* magTitulus;
        const char* magNev;
        const char* magUtonev;
        const char* cegNevMezo;
        std::vector<std::string> uzenetek;
    };
    // clang-format off
    const Case cases[] = {
        {"Nagy Bela egyeni vallalkozo", "8999999999", "",    "Nagy", "Bela",  "", {}},
        {"Nagy Béla asztalos e.v.",     "8000000002", "",    "Nagy", "Béla",  "", {}},  // employee 2's record
        {"Kovács & Fia Kft.",           V(),          "",    "",     "",      "Kovács & Fia Kft.", {}},
        {"Dr. Kiss János e.v.",         "8999999999", "Dr.", "Kiss", "János", "", {}},
        {"Kiss János e.v. Autójavító",  "8999999999", "",    "Kiss", "János", "", {}},
        {"Kiss János autószerelő e.v.", "8999999999", "",    "Kiss", "János autószerelő", "",
         {"A vállalkozó nevét a cég nevéből vettük: Kiss / János autószerelő – ellenőrizze!"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cegNev);
        testsupport::AddRows("Cegek", {"CG_KOD", "CG_NEV", "CG_EVADOAZ"}, {{"001", c.cegNev, c.evAdoaz}});
        DM1->TableCegek->Close();
        DM1->TableCegek->Open();
        ASSERT_EQ(Run(), MABOSZEredmeny::Kesz);
        EXPECT_EQ(Osz("MABOSZ", "MAGTITULUS"), c.magTitulus);
        EXPECT_EQ(Osz("MABOSZ", "MAGNEV"), c.magNev);
        EXPECT_EQ(Osz("MABOSZ", "MAGUTONEV"), c.magUtonev);
        EXPECT_EQ(Osz("MABOSZ", "CEGNEV"), c.cegNevMezo);
        EXPECT_EQ(uzenetek, c.uzenetek);
    }
}

TEST_F(SummaryTest, TheHeaderAndTheCellsOfTheMonth) {
    // Employee 1 has two periods under one tax id, the first without its start.
    Fej("00000000001", "8000000001", V(), Nap(3, 15));
    Fej("00000000001", "8000000001", Nap(3, 16), Nap(3, 31));
    Marcius("00000000002", "8000000002");
    Marcius("00000000003", "8000000003");
    // No longer an employee; the last header, neither the earliest start nor the latest end.
    Fej("00000000004", "8000000004", Nap(3, 10), Nap(3, 20));
    Lap("MAB09", "00000000001", V(), Nap(3, 15),
        {{"S579C", 100}, {"ALKMIN1", "7"}, {"L09_TERMJUTADOKEDV", 2600}});
    Lap("MAB09", "00000000001", Nap(3, 16), Nap(3, 31), {{"S579C", 1000}, {"S567C", 5}});
    MarciusLap("MAB09", "00000000002", {{"S579C", 20}, {"S567C", 7}, {"S571C", 9}});
    MarciusLap("MAB09", "00000000002", {{"S579C", 2}});  // a second page of the header
    MarciusLap("MAB09a", "00000000002", {{"S605C", 300}});
    MarciusLap("MAB09a", "00000000003", {{"S605C", 4000}});
    Lap("MAB09", "00000000004", Nap(3, 10), Nap(3, 20), {{"S579C", 50000}, {"S557C", 1500}});
    MarciusLap("MAB04", "00000000002", {{"S331B", 1000}});
    MarciusLap("MAB06", "00000000003", {{"S369E", 499}, {"S386A", 0}});
    MarciusLap("MAB12", "00000000003", {{"S678C", 1200}, {"S695C", 30}, {"ADOKEDVJOGC", "09"}});
    MarciusLap("MAB12", "00000000002", {{"S678C", 5}, {"ADOKEDVJOGC", "10"}});
    // A month below zero gives the employee's EKHO back.
    MarciusLap("MAB10", "00000000003", {{"S623C", -7500}, {"S625C", -1950}});
    // Another month and another nature do not count.
    Fej("00000000002", "8000000002", Nap(2, 1), Nap(2, 28), 2);
    Lap("MAB09", "00000000002", Nap(2, 1), Nap(2, 28), {{"S579C", 77777}, {"ALKMIN1", "8"}}, 2);
    // A pensioner on another sheet; employee 1's second page says it again.
    MarciusLap("MAB11", "00000000003", {{"ALKMIN1", "8"}});
    MarciusLap("MAB12", "00000000001", {{"ALKMIN1", "7"}});

    ASSERT_EQ(Run(), MABOSZEredmeny::Kesz);
    struct Case {
        const char* tabla;
        const char* mezo;
        const char* ertek;
    };
    // clang-format off
    const Case cases[] = {
        {"MABOSZ",    "CEGNEV",       "Kovács & Fia Kft."},
        {"MABOSZ",    "MAGNEV",       ""},
        {"MABOSZ",    "CEGUGYINTTEL", "(06-1) 234-5678"},
        {"MABOSZ",    "CEGVAROS",     "Budapest"},
        {"MABOSZ",    "KIVA",         "X"},
        {"MABOSZ",    "BEVSZAM",      "4"},           // four tax ids, one with two headers
        {"MABOSZ",    "NYUGBEVSZAM",  "2"},           // tax ids 1 and 3, not February's 2
        {"MABOSZ",    "TOL",          "2019.03.01"},  // of all the headers; the empty start is no start
        {"MABOSZ",    "IG",           "2019.03.31"},
        {"MABOSZ02b", "S120C",        "1422"},        // 100 + 1000 + 20 + 2 + 300 (code 46); not the one gone
        {"MABOSZ02b", "S121C",        "4000"},
        {"MABOSZ02b", "S122C",        "0"},
        {"MABOSZ02b", "S123C",        "5422"},
        {"MABOSZ02b", "S123D",        "5"},
        {"MABOSZ02b", "S124C",        "1500"},        // unconditional: also the one gone
        {"MABOSZ02b", "S124D",        "2"},
        {"MABOSZ02b", "S125D",        ""},            // 0 in forints: no thousands
        {"MABOSZ02b", "S99C",         "1230"},        // 678C and 695C of allowance code 09
        {"MABOSZ02b", "S100C",        "5"},
        {"MABOSZ02b", "S109C",        "1235"},
        {"MABOSZ02c", "S177B",        "322"},         // code 46 only
        {"MABOSZ02c", "S178B",        "7"},
        {"MABOSZ02c", "S150C",        "12"},
        {"MABOSZ02c", "S153C",        "21"},
        {"MABOSZ02c", "S153D",        "0"},
        {"MABOSZ02c", "S175A",        "1"},           // a 0 in S386A is a value
        {"MABOSZ02c", "S157C",        "-7500"},
        {"MABOSZ02c", "S158C",        "-1950"},
        {"MABOSZ02",  "S74C",         "1499"},
        {"MABOSZ02",  "S74D",         "1"},
        {"MABOSZ01",  "S3C",          "3"},
        {"MABOSZ01",  "S2C",          ""},
        {"MABOSZ01",  "S1C",          "3"},
        {"MABOSZ01",  "S7C",          ""},
        {"MABOSZ01",  "S25C",         ""},
        {"MABOSZ01",  "S20A",         ""},
        {"MABOSZ01b", "S30C",         "0"},           // no value-set row 44: zeros stay
        {"MABOSZ01b", "S34C",         ""},
        {"MABOSZ01b", "S43C",         "0"},
        {"MABOSZ01b", "BEVALLASOKA",  "1"},
        {"MABOSZ01b", "KISVALLALKOZAS", "I"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Osz(c.tabla, c.mezo), c.ertek) << c.tabla << " " << c.mezo;

    const std::string elso = Dump();
    ASSERT_EQ(Run(), MABOSZEredmeny::Kesz);
    EXPECT_EQ(Dump(), elso);
}

TEST_F(SummaryTest, ThousandsOfTheTaxTotalHalfAwayFromZero) {
    Marcius("00000000001", "8000000001");
    for (const auto& [forint, ezer] : {std::pair{1500, "2"}, {1499, "1"}, {-1500, "-2"}}) {
        testsupport::RunCommand("sqlite3 '" + EvKonyvtar() + "/MAB04_001.DB' 'DELETE FROM MAB04_001'");
        MarciusLap("MAB04", "00000000001", {{"S331B", forint}});
        if (osz) {
            MABOSZTablakZarasa();
            osz = false;
        }
        ASSERT_EQ(Run(), MABOSZEredmeny::Kesz);
        EXPECT_EQ(Osz("MABOSZ02", "S74D"), ezer) << forint;
        EXPECT_EQ(Osz("MABOSZ", "BEVSZAM"), "1");
    }
}

TEST_F(SummaryTest, DecemberTakesTheYearAndParameter44AtZeroEmptiesZeros) {
    testsupport::AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNUM"}, {{"0", "44", 0}});
    Fej("00000000001", "8000000001", Nap(11, 1), Nap(11, 30), 11);
    Lap("MAB09", "00000000001", Nap(11, 1), Nap(11, 30), {{"L09_SZAKKEPZESIALAP", 1400}}, 11);
    Fej("00000000001", "8000000001", Nap(12, 1), Nap(12, 31), 12);
    Lap("MAB09", "00000000001", Nap(12, 1), Nap(12, 31), {{"L09_SZAKKEPZESIALAP", 200}}, 12);
    ASSERT_EQ(Run(11), MABOSZEredmeny::Kesz);
    ASSERT_EQ(Run(12), MABOSZEredmeny::Kesz);
    struct Case {
        int honap;
        const char* mezo;
        const char* ertek;
    };
    const Case cases[] = {
        {11, "S30C", "1"}, {11, "S32C", "1"},       {11, "S33C", ""},
        {11, "S43C", ""},  {11, "BEVALLASOKA", ""}, {12, "S30C", "2"},  // 1400 + 200 over the year
        {12, "S31C", ""},  {12, "S32C", "2"},       {12, "KISVALLALKOZAS", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Osz("MABOSZ01b", c.mezo, c.honap), c.ertek) << c.honap << " " << c.mezo;
}

// Another workstation (a table on a connection of its own) deletes Nagy
// Béla's 1908M header while the summary runs, after it counted the headers
// and before it summed their sheets: the delete waits for the summary and is
// refused, so the count and the sums are of one moment, as the file form
// checks them; once the summary is over the delete goes through, and the
// next summary counts and sums without him.
TEST_F(SummaryTest, AHeaderDeletedWhileTheSummaryRunsIsCountedAndSummedAlikeOrNotAtAll) {
    Marcius("00000000001", "8000000001");
    Marcius("00000000002", "8000000002");
    MarciusLap("MAB09", "00000000001", {{"S579C", 100}});
    MarciusLap("MAB09", "00000000002", {{"S579C", 20}});
    const auto torol = [] {
        db::Table other;
        other.DatabaseName = AktualisAlias;
        other.TableName = "MAB00_001";
        other.Open();
        ASSERT_TRUE(other.Locate("TORZSSZAM", V("00000000002")));
        other.Delete();
    };
    MABOSZTablakNyitasa();
    osz = true;
    const int wait = db::Engine::LockWait();
    db::Engine::SetLockWait(200);
    std::string refused;
    ASSERT_EQ(MABOSZOsszesit({3,
                              "E",
                              [&](int bar, int pos, int) {
                                  if (bar != 2 || pos != 2) return;
                                  try {
                                      torol();
                                  } catch (const std::exception& e) {
                                      refused = e.what();
                                  }
                              },
                              {}}),
              MABOSZEredmeny::Kesz);
    db::Engine::SetLockWait(wait);
    EXPECT_NE(refused.find("másik munkaállomás"), std::string::npos) << refused;
    EXPECT_EQ(Osz("MABOSZ", "BEVSZAM"), "2");
    EXPECT_TRUE(MABOSZElteresek(3, "E").empty());

    torol();
    DM1->TableMAB00->Refresh();
    EXPECT_FALSE(MABOSZElteresek(3, "E").empty());
    ASSERT_EQ(Run(), MABOSZEredmeny::Kesz);
    EXPECT_EQ(Osz("MABOSZ", "BEVSZAM"), "1");
    EXPECT_TRUE(MABOSZElteresek(3, "E").empty());
}

TEST_F(SummaryTest, TheFormShowsTheOutcomeAndAFailedTotalKeepsTheOldSummary) {
    Fej("00000000001", "8000000001", Nap(12, 1), Nap(12, 31), 12);
    Lap("MAB09", "00000000001", Nap(12, 1), Nap(12, 31), {{"S579C", 5}}, 12);
    testsupport::AddRows("Szamfejt_001",
                         {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"},
                         {{"00000000001", 12, "2019.12.10", "T01", 100}});
    testsupport::ScriptedDialogs dialogs;
    {
        TMABOSZosszesitesForm form;
        Show(form);
        EXPECT_EQ(form.windowTitle(), "Havi adó/Havi adóbevallás összesített adatok összesítés");
        EXPECT_EQ(form.MaskEdit1->text(), "12");
        dialogs.Answer(ui::Ok);
        form.BitBtn1->click();
        EXPECT_EQ(dialogs.Caption(0), "Üzenetkezelő");
        EXPECT_EQ(dialogs.Text(0), "Az összesítés befejeződött!");
        const std::string elso = Dump();

        // The year's total of sheet 04 cannot be read: its own message, then the run's.
        // (A missing file is refused before the run reads anything: the run
        // holds the 1908M files.)
        testsupport::RunCommand("sqlite3 '" + EvKonyvtar() +
                                "/MAB04_001.DB' \"ALTER TABLE MAB04_001 DROP COLUMN L04_SZAKKEPZESIALAP\"");
        dialogs.Answer(ui::Ok).Answer(ui::Ok);
        form.BitBtn1->click();
        EXPECT_EQ(dialogs.Caption(1), "Üzenet");
        EXPECT_EQ(dialogs.Text(1).rfind("HIBA történt az éves összesítéskor!\r" + db::SqlName("MAB04_001") +
                                            "\rL04_SZAKKEPZESIALAP\r",
                                        0),
                  0u)
            << dialogs.Text(1);
        EXPECT_EQ(dialogs.Text(2).rfind("HIBA történt az összesítéskor! \r", 0), 0u);
        EXPECT_EQ(Dump(), elso);
        EXPECT_TRUE(form.BitBtn1->isEnabled());

        form.MaskEdit1->setText("4");
        dialogs.Answer(ui::Ok);
        form.BitBtn1->click();
        EXPECT_EQ(dialogs.Text(3), "Nincs összesíthető adat!");
    }
}

}  // namespace
}  // namespace mabtest
