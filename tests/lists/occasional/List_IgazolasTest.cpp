// The yearly certificates: contributions, the insurance record sheet, the
// EKHO certificate and the simplified employment certificate.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "core/helpers/SegedUnit.h"
#include "lists/occasional/List_EFOigazolas.h"
#include "lists/occasional/List_EFOigazolasQR.h"
#include "lists/occasional/List_EKHOigazolas.h"
#include "lists/occasional/List_Foglig.h"
#include "lists/occasional/List_NYENYI.h"
#include "lists/occasional/List_NYENYIQR.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/report/PageText.h"
#include "support/EmployeeVersion.h"
#include "support/Golden.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
using testsupport::PageLines;

// Monthly minimum wage, stored by SetUp as the value set row of type "0", value "32"; the tests
// build bases as multiples of it, so 12 × 149000 = 1788000 is a whole year's minimum wage and 30 %
// of it is 44700.
constexpr double kMinimalber = 149000;

// Base fixture for every certificate: one company, the minimum wage row, one workplace and one pay
// office; derived fixtures and tests add items, employees and payroll rows.
class ListIgazolasTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("Cegek",
                {"CG_KOD", "CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ", "CG_ADOSZAM",
                 "CG_TBTORZSSZAM"},
                {{"001", "9970", "Szentgotthárd", "Fő", "utca", "3.", "12345678218", "1234567890"}});
        // The NYENYI sheet refuses to run when this value is missing or zero, as the minimum-wage
        // test checks by overwriting it.
        AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNUM"}, {{"0", "32", kMinimalber}});
        AddRows("Mhely_001", {"MH_KOD", "MH_NEV"}, {{"000001", "Erdő"}});
        // Pay office 000001 is the one the EFO payroll rows name in SF_DGKHKOD.
        AddRows("Kifhely_001", {"KH_KOD", "KH_NEV"}, {{"000001", "Pénztár"}});
    }

    // Exports the preview of "Lekérdezés" and checks the file.
    void Pdf(ListForm& form, int pages) {
        testsupport::PdfExport pdf(dialogs);
        form.BitBtn1->click();
        // An empty file means no export happened, so the checks below would read nothing.
        ASSERT_FALSE(pdf.pdf.empty());
        pdf.Check();
        EXPECT_EQ(pdf.pages, pages);
    }

    // Compares the last Run's page text with the named golden case under
    // lists/occasional/golden/<unit>; returning a bool lets the caller append pagesText to the
    // failure.
    bool Golden(const char* unit, const char* kase) {
        return testsupport::MatchesGolden(std::string("lists/occasional/golden/") + unit, kase, pagesText,
                                          testsupport::Encoding::Utf8, "pages.txt");
    }
};

// --- Contributions certificate ---------------------------------------------

class FogligTest : public ListIgazolasTest {
protected:
    void SetUp() override {
        ListIgazolasTest::SetUp();
        // Only item 100 is marked for the SZHA deduction; item 105's July row is left out of the
        // deduction's base.
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_SZHALEV"},
                {{"100", "Havi bér", "I"}, {"105", "Jutalom", "N"}});
        // clang-format off
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV",    "DG_MHKOD", "DG_ANYJANEV", "DG_BELEPDAT", "DG_KILEPDAT"},
                {{"00000000001",  "Kiss Anna", "000001",   "Tóth Mária",  "2019.03.15",  "2019.09.30"},
                 {"00000000002",  "Nagy Béla", "000001",   "Kis Ilona",   "2010.05.01",  ""}});
        // Kiss Anna entered and left within 2019; Nagy Béla entered in 2010 and has no exit date.
        // Kiss Anna's 340 row of 58500 and 328 row of 8500 are the figures behind her reduced
        // social contribution tax.
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",  "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JCTIPUS", "SF_OSSZEG", "SF_JARALAP", "SF_ADOALAP", "SF_SZHASZAZLEV"},
                {{"00000000001",   "Kiss Anna", "000001",     3,          "2019.04.05",  "100",      "1",          300000,      0,            300000,       19.5},
                 // July at the first half's rate: not deducted at the month's rate
                 {"00000000001",   "Kiss Anna", "000001",     7,          "2019.08.05",  "100",      "1",          300000,      0,            300000,       19.5},
                 {"00000000001",   "Kiss Anna", "000001",     7,          "2019.08.05",  "100",      "1",          200000,      0,            200000,       17.5},
                 {"00000000001",   "Kiss Anna", "000001",     7,          "2019.08.05",  "105",      "1",          50000,       0,            50000,        17.5},
                 {"00000000001",   "Kiss Anna", "000001",     3,          "2019.04.05",  "304",      "8",          4500,        300000,       0,            0},
                 {"00000000001",   "Kiss Anna", "000001",     7,          "2019.08.05",  "304",      "8",          7500,        500000,       0,            0},
                 {"00000000001",   "Kiss Anna", "000001",     3,          "2019.04.05",  "306",      "8",          12000,       300000,       0,            0},
                 {"00000000001",   "Kiss Anna", "000001",     3,          "2019.04.05",  "307",      "8",          6000,        300000,       0,            0},
                 {"00000000001",   "Kiss Anna", "000001",     3,          "2019.04.05",  "300",      "9",          30000,       300000,       0,            0},
                 {"00000000001",   "Kiss Anna", "000001",     3,          "2019.04.05",  "326",      "8",          1500.5,      0,            0,            0},
                 {"00000000001",   "Kiss Anna", "000001",     3,          "2019.04.05",  "340",      "G",          58500,       0,            0,            0},
                 {"00000000001",   "Kiss Anna", "000001",     3,          "2019.04.05",  "328",      "8",          8500,        0,            0,            0},
                 {"00000000002",   "Nagy Béla", "000001",     3,          "2019.04.05",  "100",      "1",          250000,      0,            0,            19.5}});
        // clang-format on
    }
};

TEST_F(FogligTest, SumsTheYearsContributionsOfEachEmployee) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10));
    TList_FogligForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Eseti listák/Foglalkoztatói igazolás");
    const std::vector<QStringList> pages = Run(form);
    // One page per employee, Kiss Anna first.
    ASSERT_EQ(pages.size(), 2u) << pagesText;
    const QStringList& anna = pages[0];
    // The label is matched exactly as the list prints it, spelling included.
    EXPECT_TRUE(anna.contains("A bizosított neve : | Kiss Anna")) << pagesText;
    // Entry and exit dates, both inside the year, give the period as they stand.
    EXPECT_TRUE(anna.contains("Jogviszony időtartama : | 2019.03.15-2019.09.30")) << pagesText;
    EXPECT_TRUE(anna.contains("- munkaerőpiaci járulék : | 12000 | (Alapja : | 800000 | )")) << pagesText;
    // 300000 in March and 200000 at July's 17.5; July's 19.5 row and the
    // item without the deduction stay out.
    EXPECT_TRUE(anna.contains("- SZHA levonás : | 1500.5 | (Alapja : | 500000 | )")) << pagesText;
    // 58500 from the 340 row less 8500 from the 328 row gives 50000.
    EXPECT_TRUE(anna.contains("- szociális hozzájárulási adó (kedvezménnyel csökkentett) : | 50000"))
        << pagesText;
    const QStringList& bela = pages[1];
    // Entered in 2010 with no exit date, so the period is clipped to the year's first and last
    // day.
    EXPECT_TRUE(bela.contains("Jogviszony időtartama : | 2019.01.01-2019.12.31")) << pagesText;
    // He has no 340 or 328 rows, so the reduced tax is 0.
    EXPECT_TRUE(bela.contains("- szociális hozzájárulási adó (kedvezménnyel csökkentett) : | 0"))
        << pagesText;
    EXPECT_TRUE(Golden("List_FogligQR", "two-employees")) << pagesText;
}

TEST_F(FogligTest, WithoutLeaversDropsEveryoneWithAnExitDate) {
    TList_FogligForm form;
    Show(form);
    // Ticking CheckBox1 drops Kiss Anna, whose exit date is set; Nagy Béla's is empty.
    form.Check("CheckBox1")->setChecked(true);
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u) << pagesText;
    EXPECT_TRUE(pages[0].contains("A bizosított neve : | Nagy Béla")) << pagesText;
}

TEST_F(FogligTest, ExportsToPdf) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10) + os::EncodeTime(9, 0, 0));
    TList_FogligForm form;
    Show(form);
    // Two pages, as in the preview test.
    Pdf(form, 2);
}

// --- Insurance record sheet ---------------------------------------------------

TEST(SzolgalatiNapok, ShareOfTheBaseCappedByTheDaysWithContribution) {
    // Each case gives a day count, the contribution-free days (mentes), the pension base and the
    // expected result; the call adds the minimum wage as a monthly amount and a 365-day year. Half
    // a year's minimum wage gives 365 / 2 = 182.5, expected as 183.
    struct Case {
        long long napok, mentes;
        double alap;
        long long expected;
    };
    for (const Case& c : {
             Case{365, 0, 12 * kMinimalber, 365},  // a full year's minimum wage
             Case{365, 0, 6 * kMinimalber, 183},   // half of it
             Case{365, 0, 24 * kMinimalber, 365},  // never above the days
             Case{31, 31, kMinimalber, 0},         // every day contribution-free
             Case{-364, 0, kMinimalber, 0},        // left before the year
             Case{365, 0, 0, 0},                   // no pension base
         })
        EXPECT_EQ(SzolgalatiNapok(c.napok, c.mentes, c.alap, kMinimalber, 365), c.expected)
            << c.napok << " " << c.mentes << " " << c.alap;
}

class NYENYITest : public ListIgazolasTest {
protected:
    void SetUp() override {
        ListIgazolasTest::SetUp();
        // Items 110 and 111 carry codes "10" and "12", printed in the third column of the absence
        // lines; items 100 and 105 have code "00".
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_JARULSOR"},
                {{"100", "Havi bér", "00", 1},
                 {"105", "Jutalom", "00", 2},
                 {"110", "Fizetés nélküli szabadság", "10", 0},
                 {"111", "Igazolatlan távollét", "12", 0}});
        // Two pension funds: 0101 is Nagy Béla's current fund, 0202 the previous one of both Kiss
        // Anna and Nagy Béla.
        AddRows("NyugP", {"NP_KOD", "NP_NEV"}, {{"0101", "Első Pénztár"}, {"0202", "Régi Pénztár"}});
        // clang-format off
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV",    "DG_MHKOD", "DG_NYENYIJOGVKOD", "DG_NEM", "DG_ALKMIN", "DG_BELEPDAT", "DG_KILEPDAT", "DG_MNYP", "DG_MNYPBEDAT", "DG_ELOZOMNYP", "DG_ELOZOMNYPBEDAT", "DG_ELOZOMNYPKIDAT", "DG_HETIKOTORA", "DG_FEOR", "DG_MUNKAKOR", "DG_NYUGJAR"},
                {{"00000000001",  "Kiss Anna", "000001",   "20",               "2",      "2",         "2018.11.05",  "",            "",        "",             "0202",         "2010.01.01",        "2018.12.31",        40,              "4131",    "Könyvelő",   "I"},
                 {"00000000002",  "Nagy Béla", "000001",   "20",               "1",      "2",         "2019.03.04",  "2019.10.15",  "0101",    "2019.05.01",   "0202",         "2012.01.01",        "2019.04.30",        40,              "9112",    "Rakodó",     "I"},
                 {"00000000003",  "Tóth Ede",  "000001",   "00",               "1",      "2",         "2019.01.01",  "",            "",        "",             "",             "",                  "",                  40,              "",        "",           "I"}});
        // Tóth Ede's NYENYI code "00" gets him no sheet. Kiss Anna's single 300 row is 10 % of the
        // minimum wage, 14900, on a base of 12 × 149000 = 1788000, the figures of her period line.
        // Nagy Béla's 110 and 111 rows are his three absences.
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",  "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG",        "SF_JARALAP",      "SF_NAP", "SF_TOL",     "SF_IG"},
                {{"00000000001",   "Kiss Anna", "000001",     1,          "2019.02.05",  "300",      0.1 * kMinimalber, 12 * kMinimalber, 0,        "",           ""},
                 {"00000000002",   "Nagy Béla", "000001",     3,          "2019.04.05",  "100",      300000,            0,                 20,       "2019.03.04", "2019.03.31"},
                 {"00000000002",   "Nagy Béla", "000001",     4,          "2019.05.06",  "110",      0,                 0,                 3,        "2019.04.01", "2019.04.03"},
                 {"00000000002",   "Nagy Béla", "000001",     4,          "2019.05.06",  "105",      50000,             0,                 0,        "",           ""},
                 {"00000000002",   "Nagy Béla", "000001",     5,          "2019.06.05",  "111",      0,                 0,                 1,        "2019.05.10", "2019.05.10"},
                 {"00000000002",   "Nagy Béla", "000001",     5,          "2019.06.05",  "300",      10000,             100000,            0,        "",           ""},
                 {"00000000002",   "Nagy Béla", "000001",     6,          "2019.07.05",  "110",      0,                 0,                 2,        "2019.06.10", "2019.06.11"},
                 {"00000000003",   "Tóth Ede",  "000001",     1,          "2019.02.05",  "100",      200000,            0,                 20,       "",           ""}});
        // clang-format on
    }
};

TEST_F(NYENYITest, ASheetPerInsuredEmployee) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10));
    TList_NYENYIForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Eseti listák/NYENYI 2019");
    // Queues OK for the warning that comes before the preview.
    dialogs.Answer(ui::Ok);
    const std::vector<QStringList> pages = Run(form);
    // Tóth Ede's code "00" gives no sheet, and the list says so before it is shown.
    EXPECT_EQ(dialogs.Text(0),
              "A lista nem teljes!\n\n1 dolgozónak nem készült lap, mert a \"NYENYI jogv. kód\" mezője "
              "(\"Kötelezettségek\" fül) "
              "nincs kitöltve:\n00000000003 Tóth Ede");
    // The incomplete-list message is shown as a warning.
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Warning);
    ASSERT_EQ(pages.size(), 2u) << pagesText;
    // Tóth Ede appears nowhere in the text, not even on another employee's page.
    EXPECT_TRUE(pagesText.find("Tóth Ede") == std::string::npos) << pagesText;
    const QStringList& anna = pages[0];
    // DG_NEM "2" prints as "N".
    EXPECT_TRUE(anna.contains("Neme : | N")) << pagesText;
    // Entered last year, no exit; a whole year of minimum wages; the fund
    // that ended last year is not shown.
    EXPECT_EQ(anna.filter("01/01 | 12/31 | 365 | 1788000 | 0 | 14900 | 14900").size(), 1) << pagesText;
    EXPECT_TRUE(anna.filter("Régi Pénztár").isEmpty()) << pagesText;
    const QStringList& bela = pages[1];
    // His current fund's line: name, code and entry date.
    EXPECT_TRUE(bela.contains("Első Pénztár | 0101 | 2019.05.01")) << pagesText;
    // His period runs from his entry date to his exit date.
    EXPECT_FALSE(bela.filter("03/04 | 10/15").isEmpty()) << pagesText;
    // Three absence lines in the payroll table's order.
    const QStringList tavollet = bela.filter(QRegularExpression("^11[01] \\|"));
    ASSERT_EQ(tavollet.size(), 3) << pagesText;
    EXPECT_EQ(tavollet[0], "110 | Fizetés nélküli szabadság | 10 | 2019.04.01 | 2019.04.03");
    EXPECT_EQ(tavollet[1], "111 | Igazolatlan távollét | 12 | 2019.05.10 | 2019.05.10");
    EXPECT_EQ(tavollet[2], "110 | Fizetés nélküli szabadság | 10 | 2019.06.10 | 2019.06.11");
    EXPECT_TRUE(Golden("List_NYENYIQR", "two-sheets")) << pagesText;
}

// A TAJ number that fails its check digit is printed as stored: the list
// names each employee with a sheet whose number fails, beside those left out.
TEST_F(NYENYITest, ATajNumberFailingItsCheckDigitIsNamed) {
    // Names Tóth Ede, left out in both cases; only the TAJ part of the message differs between
    // them.
    const std::string kimaradt =
        "1 dolgozónak nem készült lap, mert a \"NYENYI jogv. kód\" mezője (\"Kötelezettségek\" fül) nincs "
        "kitöltve:\n00000000003 Tóth Ede";
    struct Case {
        const char* taj;
        std::string said;
    };
    // The first number fails its check digit and the second passes, so only the first adds the TAJ
    // sentence and the paragraph naming Kiss Anna.
    const Case cases[] = {
        {"034567862", "A lista nem teljes! A listán hibás TAJ szám szerepel!\n\n" + kimaradt +
                          "\n\n1 dolgozó TAJ száma hibás (nem egyezik az ellenőrző számjegye), javítandó a "
                          "dolgozó törzsadatai között:\n00000000001 Kiss Anna"},
        {"034567861", "A lista nem teljes!\n\n" + kimaradt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taj);
        // Gives Kiss Anna's record the case's TAJ number before the form opens.
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_TAJSZ"}, {{"00000000001", c.taj}});
        TList_NYENYIForm form;
        Show(form);
        // Dialogs of an earlier case stay in the list, so this case's message is read from the
        // index counted here.
        const size_t shown = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        Run(form);
        EXPECT_EQ(dialogs.Text(shown), c.said);
        // Closes the form so the next case opens a fresh one.
        form.close();
    }
}

TEST_F(NYENYITest, WithoutAMinimumWageNoSheetIsMade) {
    // Both a zero and a null value are treated as missing.
    for (const db::Variant& ertek : {db::Variant(0.0), db::Variant()}) {
        AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNUM"}, {{"0", "32", ertek}});
        TList_NYENYIForm form;
        Show(form);
        dialogs.Answer(ui::Ok);
        // Clicked directly, not through Run: no preview comes, only the message.
        form.BitBtn1->click();
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().caption, "Üzenet");
        EXPECT_EQ(
            dialogs.Shown().back().text,
            "Hiányzik vagy nulla a minimálbér (az értékkészlet 0 típusú, 32 értékű sora), a nyilvántartó "
            "lap nem készíthető el!");
        // The button is enabled again after the refusal.
        EXPECT_TRUE(form.BitBtn1->isEnabled());
        form.close();
    }
}

TEST_F(NYENYITest, ExportsToPdf) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10) + os::EncodeTime(9, 0, 0));
    TList_NYENYIForm form;
    Show(form);
    dialogs.Answer(ui::Ok);  // Tóth Ede has no sheet
    Pdf(form, 2);
}

// The sheet follows the version of the record valid in each month: R retires
// on 1 July (his version from then is no longer liable to the pension
// contribution); M draws CSED from 16 April and GYED from November, and from
// 1 December works 20 hours a week beside the GYED; S, of employment kind
// "1", earns more than the minimum wage all year. Printed after every
// version was filed.
class NYENYIVersionsTest : public ListIgazolasTest {
protected:
    void SetUp() override {
        ListIgazolasTest::SetUp();
        // Items 205 and 230 carry code "10"; their rows become the suspension lines.
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_JARULSOR"},
                {{"100", "Havi bér", "00", 1}, {"205", "GYED", "10", 0}, {"230", "CSED", "10", 0}});
        // One field list for the current records and their old versions, so the columns line up in
        // both tables.
        const std::vector<std::string> fields = {
            "DG_TORZSSZAM",        "DG_NEV",        "DG_MHKOD",     "DG_NYENYIJOGVKOD", "DG_ALKMIN",
            "DG_BELEPDAT",         "DG_NYUGJAR",    "DG_NYUGDIJAS", "DG_HETIKOTORA",    "DG_ALAPBER",
            "DG_GYEDGYESMELLETTI", "DG_ERVENYKEZD", "DG_ERVENYVEG"};
        // clang-format off
        AddRows("Dolgozo_001", fields,
                {{"00000000004", "Réti Rezső",   "000001", "20", "1", "2015.01.01", "N", "I", 40, 400000, "",  "2019.07.01", ""},
                 {"00000000005", "Mohos Mária",  "000001", "20", "1", "2015.01.01", "I", "N", 20, 175000, "1", "2019.12.01", ""},
                 {"00000000006", "Sárga Sándor", "000001", "20", "1", "2015.01.01", "I", "N", 40, 150000, "",  "",           ""}});
        // DolgRegi_001 takes the same fields after a DG_SORSZAM: Réti Rezső's old version ends on
        // 30 June still liable to the pension contribution; Mohos Mária's ends on 30 November with
        // 40 hours and 350000.
        std::vector<std::string> regi = fields;
        regi.insert(regi.begin(), "DG_SORSZAM");
        AddRows("DolgRegi_001", regi,
                {{1, "00000000004", "Réti Rezső",  "000001", "20", "1", "2015.01.01", "I", "N", 40, 400000, "", "",  "2019.06.30"},
                 {2, "00000000005", "Mohos Mária", "000001", "20", "1", "2015.01.01", "I", "N", 40, 350000, "", "",  "2019.11.30"}});
        // clang-format on
        testsupport::RowTable rows;
        // Adds one payroll row paid on the 5th of the next month: month 3 gives "2019.04.05",
        // month 9 gives "2019.10.05" with no leading zero. December would give month 13, so its
        // row is paid on 31 December.
        auto row = [&rows](const char* who, int month, const char* code, double amount, double base, int days,
                           const char* from, const char* to) {
            const std::string paid =
                "2019." + std::string(month < 9 ? "0" : "") + std::to_string(month + 1) + ".05";
            rows.push_back({who, "000001", month, month == 12 ? "2019.12.31" : paid, code, amount, base, days,
                            from, to});
        };
        // Réti Rezső's six insured months: 6 × 400000 = 2400000 base and 6 × 40000 = 240000
        // contribution, the sums of his period line; January to June is 181 days.
        for (int m = 1; m <= 6; ++m) row("00000000004", m, "300", 40000, 400000, 0, "", "");
        // From July only item 100, with no contribution rows.
        for (int m = 7; m <= 12; ++m) row("00000000004", m, "100", 400000, 0, 0, "", "");
        // Mohos Mária's base is 3 × 350000 + 175000 in April + 175000 in December = 1400000, her
        // contribution 140000.
        for (int m = 1; m <= 3; ++m) row("00000000005", m, "300", 35000, 350000, 0, "", "");
        row("00000000005", 4, "300", 17500, 175000, 0, "", "");
        // 16 to 30 April is 15 days of CSED.
        row("00000000005", 4, "230", 0, 0, 15, "2019.04.16", "2019.04.30");
        // May to October, each a whole month of CSED: month 6 runs from "2019.06.01" to
        // "2019.06.30".
        for (int m = 5; m <= 10; ++m) {
            const QString month = QString::asprintf("2019.%02d.", m);
            const int days = static_cast<int>(os::DaysInMonth(2019, m));
            row("00000000005", m, "230", 0, 0, days, qPrintable(month + "01"),
                qPrintable(month + QString::number(days)));
        }
        // 16 April to 30 November is 15 + 214 = 229 days, and 365 − 229 = 136, her service days.
        row("00000000005", 11, "205", 0, 0, 30, "2019.11.01", "2019.11.30");
        row("00000000005", 12, "205", 0, 0, 31, "2019.12.01", "2019.12.31");
        row("00000000005", 12, "300", 17500, 175000, 0, "", "");
        // Sárga Sándor: 12 × 150000 = 1800000 base and 12 × 15000 = 180000 contribution over all
        // 365 days.
        for (int m = 1; m <= 12; ++m) row("00000000006", m, "300", 15000, 150000, 0, "", "");
        Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG",
                 "SF_JARALAP", "SF_NAP", "SF_TOL", "SF_IG"},
                rows);
    }
};

TEST_F(NYENYIVersionsTest, EachMonthAsTheVersionValidInIt) {
    os::FixedClock clock(os::EncodeDate(2020, 1, 20));
    TList_NYENYIForm form;
    Show(form);
    const std::vector<QStringList> pages = Run(form);
    // One page per employee.
    ASSERT_EQ(pages.size(), 3u) << pagesText;
    // The insured period's line: from, to, service days and the sums.
    const char* const kIdoszak = "^\\d\\d/\\d\\d \\| \\d\\d/\\d\\d \\| \\d+ \\|";
    auto lines = [&pages](int page, const char* pattern) {
        return pages[page].filter(QRegularExpression(pattern));
    };
    // Insured to the retirement: 181 days, his six months' base.
    EXPECT_EQ(lines(0, kIdoszak), QStringList{"01/01 | 06/30 | 181 | 2400000 | 0 | 240000 | 240000"})
        << pagesText;
    // The 40-hour line spans the same days as his insured period.
    EXPECT_EQ(lines(0, "^40 \\|"), QStringList{"40 | 01/01 | 06/30"}) << pagesText;
    // The year less 16 April to 30 November: 136 days; the GYED of December,
    // drawn beside work, suspends nothing; 40 hours to the end of November.
    EXPECT_EQ(lines(1, kIdoszak), QStringList{"01/01 | 12/31 | 136 | 1400000 | 0 | 140000 | 140000"})
        << pagesText;
    // One April line and six whole-month lines of CSED, plus November's GYED: eight.
    const QStringList suspended = lines(1, "^(205|230) \\|");
    ASSERT_EQ(suspended.size(), 8) << pagesText;
    EXPECT_EQ(suspended.first(), "230 | CSED | 10 | 2019.04.16 | 2019.04.30");
    EXPECT_EQ(suspended.last(), "205 | GYED | 10 | 2019.11.01 | 2019.11.30");
    // The hour lines split where the December version starts: 40 hours to 11/30, 20 from 12/01.
    EXPECT_EQ(lines(1, "^(20|40) \\|"), (QStringList{"40 | 01/01 | 11/30", "20 | 12/01 | 12/31"}))
        << pagesText;
    // Employment kind "1", twelve months above the minimum wage.
    EXPECT_EQ(lines(2, kIdoszak), QStringList{"01/01 | 12/31 | 365 | 1800000 | 0 | 180000 | 180000"})
        << pagesText;
}

// A retiree from 16 July (a version from that day unticks the pension
// contribution), his July saved split there: insured to the 15th.
class NYENYIMidMonthTest : public ListIgazolasTest {
protected:
    void SetUp() override {
        ListIgazolasTest::SetUp();
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_JARULSOR"},
                {{"100", "Havi bér", "00", 1}});
        AddRows("Dolgozo_001",
                {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_NYENYIJOGVKOD", "DG_ALKMIN", "DG_BELEPDAT",
                 "DG_NYUGJAR", "DG_NYUGDIJAS", "DG_HETIKOTORA", "DG_ALAPBER"},
                {{"00000000007", "Tóth Tamás", "000001", "20", "5", "2015.01.01", "I", "N", 40, 300000}});
        // Files a version from 16 July that unticks DG_NYUGJAR and ticks DG_NYUGDIJAS.
        testsupport::FileVersion("00000000007", os::EncodeDate(2019, 7, 16),
                                 {{"DG_NYUGJAR", db::Variant("N")}, {"DG_NYUGDIJAS", db::Variant("I")}});
        testsupport::RowTable rows;
        // Months 1 to 6 pay 30000 on 300000; July pays 14348 on 143478. Sums: 6 × 300000 + 143478
        // = 1943478 and 6 × 30000 + 14348 = 194348.
        for (int m = 1; m <= 7; ++m) {
            const std::string paid = "2019." + std::string(m < 9 ? "0" : "") + std::to_string(m + 1) + ".05";
            rows.push_back({"00000000007", "000001", m, paid, "300", m < 7 ? 30000.0 : 14348.0,
                            m < 7 ? 300000.0 : 143478.0});
        }
        Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG",
                 "SF_JARALAP"},
                rows);
    }
};

TEST_F(NYENYIMidMonthTest, InsuredToTheDayBeforeTheVersion) {
    os::FixedClock clock(os::EncodeDate(2020, 1, 20));
    TList_NYENYIForm form;
    Show(form);
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u) << pagesText;
    // 196 days is the 181 days to 30 June plus 15 in July.
    EXPECT_EQ(pages[0].filter(QRegularExpression("^\\d\\d/\\d\\d \\| \\d\\d/\\d\\d \\| \\d+ \\|")),
              QStringList{"01/01 | 07/15 | 196 | 1943478 | 0 | 194348 | 194348"})
        << pagesText;
    // The 40-hour line ends on the same day as the insured period.
    EXPECT_EQ(pages[0].filter(QRegularExpression("^40 \\|")), QStringList{"40 | 01/01 | 07/15"}) << pagesText;
}

// Szabó Éva's commission contract, the four boxes ticked: her March fee of
// 40 000 (income part 36 000) stays below 30 % of the minimum wage (44 700),
// so the run charged her no contribution and March is not insured: her
// working time breaks around it, and her sick pay of March suspends nothing.
class NYENYICommissionTest : public ListIgazolasTest {
protected:
    void SetUp() override {
        ListIgazolasTest::SetUp();
        // Item 101 is the commission fee, with JC_NYJKOT "I"; item 200 is sick pay, with code
        // "10".
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_JARULSOR", "JC_NYJKOT"},
                {{"101", "Megbízási díj", "00", 1, "I"}, {"200", "Táppénz", "10", 0, ""}});
        AddRows(
            "Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_NYENYIJOGVKOD", "DG_ALKMIN", "DG_ALKMINADATSZ",
             "DG_BELEPDAT", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG",
             "DG_HETIKOTORA"},
            {{"00000000009", "Szabó Éva", "000001", "41", "9", "41", "2015.01.01", "I", "I", "I", "I", 10}});
        testsupport::RowTable rows;
        // Each month pays a fee on a base of 90 % of it, and every month but March adds a 300 row
        // of 9 % of the fee on the same base. Eleven months of 90000 base and 9000 contribution
        // give 990000 and 99000.
        for (int m = 1; m <= 12; ++m) {
            // Paid on the 28th of the month itself.
            const std::string paid = DatumSzoveg(os::EncodeDate(2019, m, 28));
            const double dij = m == 3 ? 40000 : 100000;
            rows.push_back({"00000000009", "000001", m, paid, "101", dij, 0.9 * dij, 0, "", ""});
            // March alone has no contribution row.
            if (m != 3)
                rows.push_back({"00000000009", "000001", m, paid, "300", 0.09 * dij, 0.9 * dij, 0, "", ""});
        }
        rows.push_back(
            {"00000000009", "000001", 3, "2019.03.28", "200", 0.0, 0.0, 5, "2019.03.11", "2019.03.15"});
        // April's two days of sick pay fall in an insured month and are listed.
        rows.push_back(
            {"00000000009", "000001", 4, "2019.04.28", "200", 0.0, 0.0, 2, "2019.04.08", "2019.04.09"});
        Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG",
                 "SF_JARALAP", "SF_NAP", "SF_TOL", "SF_IG"},
                rows);
    }
};

TEST_F(NYENYICommissionTest, AMonthBelowTheInsuranceLimitIsNotInsured) {
    os::FixedClock clock(os::EncodeDate(2020, 1, 20));
    TList_NYENYIForm form;
    Show(form);
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u) << pagesText;
    EXPECT_EQ(pages[0].filter(QRegularExpression("^\\d\\d/\\d\\d \\| \\d\\d/\\d\\d \\| \\d+ \\|")),
              QStringList{"01/01 | 12/31 | 204 | 990000 | 0 | 99000 | 99000"})
        << pagesText;
    // The working time breaks around March: to 02/28, then again from 04/01.
    EXPECT_EQ(pages[0].filter(QRegularExpression("^10 \\|")),
              (QStringList{"10 | 01/01 | 02/28", "10 | 04/01 | 12/31"}))
        << pagesText;
    // Only April's sick pay line; March's is not listed.
    EXPECT_EQ(pages[0].filter(QRegularExpression("^200 \\|")),
              QStringList{"200 | Táppénz | 10 | 2019.04.08 | 2019.04.09"})
        << pagesText;
}

// G draws GYED all year, each month's row dated over the month; from 11
// September she works beside it (a version from that day: 4 hours a day,
// 125 000, "GYED-GYES melleti (F2)" 1). Each day of a row by the version
// valid on it: the GYED suspends her insurance to 10 September, 253 days of
// the year, so 112 days of service (20 in September and 92 after), and the
// September row is shown for the days it suspends.
class NYENYIBesideGyedTest : public ListIgazolasTest {
protected:
    void SetUp() override {
        ListIgazolasTest::SetUp();
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_JARULSOR"},
                {{"100", "Havi bér", "00", 1}, {"205", "GYED", "10", 0}});
        AddRows(
            "Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_NYENYIJOGVKOD", "DG_ALKMIN", "DG_BELEPDAT",
             "DG_NYUGJAR", "DG_NYUGDIJAS", "DG_HETIKOTORA", "DG_ALAPBER", "DG_NAPIKOTORA"},
            {{"00000000008", "Gyöngyi Gréta", "000001", "20", "1", "2015.01.01", "I", "N", 40, 300000, 8}});
        // The version from 11 September: employment kind "2", 20 hours a week and 4 a day, 125000,
        // and DG_GYEDGYESMELLETTI "1".
        testsupport::FileVersion("00000000008", os::EncodeDate(2019, 9, 11),
                                 {{"DG_ALKMIN", db::Variant("2")},
                                  {"DG_HETIKOTORA", db::Variant(20)},
                                  {"DG_ALAPBER", db::Variant(125000)},
                                  {"DG_NAPIKOTORA", db::Variant(4)},
                                  {"DG_GYEDGYESMELLETTI", db::Variant("1")}});
        testsupport::RowTable rows;
        // Every month a GYED row over the whole month; from September a contribution row too.
        for (int m = 1; m <= 12; ++m) {
            // December's row is paid on 31 December instead of the 5th of a following month.
            const std::string paid = m == 12 ? "2019.12.31" : DatumSzoveg(os::EncodeDate(2019, m + 1, 5));
            const int days = os::DaysInMonth(2019, m);
            rows.push_back({"00000000008", "000001", m, paid, "205", 0.0, 0.0, days,
                            DatumSzoveg(os::EncodeDate(2019, m, 1)),
                            DatumSzoveg(os::EncodeDate(2019, m, days))});
            if (m >= 9) {
                // 83333 + 3 × 125000 = 458333 base and 8333 + 3 × 12500 = 45833 contribution, the
                // sums of the period line.
                const double base = m == 9 ? 83333 : 125000;
                rows.push_back(
                    {"00000000008", "000001", m, paid, "300", m == 9 ? 8333.0 : 12500.0, base, 0, "", ""});
            }
        }
        Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG",
                 "SF_JARALAP", "SF_NAP", "SF_TOL", "SF_IG"},
                rows);
    }
};

TEST_F(NYENYIBesideGyedTest, GyedCountsTheDaysItSuspendsAlone) {
    os::FixedClock clock(os::EncodeDate(2020, 1, 20));
    TList_NYENYIForm form;
    Show(form);
    const std::vector<QStringList> pages = Run(form);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].filter(QRegularExpression("^\\d\\d/\\d\\d \\| \\d\\d/\\d\\d \\| \\d+ \\|")),
              QStringList{"01/01 | 12/31 | 112 | 458333 | 0 | 45833 | 45833"})
        << pagesText;
    const QStringList suspended = pages[0].filter(QRegularExpression("^205 \\|"));
    // Nine GYED lines, January to September; October to December add none.
    ASSERT_EQ(suspended.size(), 9) << pagesText;
    EXPECT_EQ(suspended.first(), "205 | GYED | 10 | 2019.01.01 | 2019.01.31");
    // September's line is cut to the 10th, the day before the version.
    EXPECT_EQ(suspended.last(), "205 | GYED | 10 | 2019.09.01 | 2019.09.10");
}

// H draws CSED from 1 March to 15 August and GYED from 16 August to 31
// October, each month's rows typed with "Tól" and "Ig" and "Nap" left empty
// (as the row dialog leaves it); from 1 November she works 4 hours beside
// the GYED (a version from that day). A dated row counts by its dates
// whether "Nap" was typed or not, and a day two rows hold counts once:
// 365 - 245 - 4 = 116 days of service, the 249 listed. K's sick pay typed
// with "Nap" 10 and no dates counts its "Nap".
TEST_F(ListIgazolasTest, NYENYICountsADatedRowByItsDates) {
    // Three items with code "10"; no item 100 here.
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_JARULSOR"},
            {{"205", "GYED", "10", 0}, {"230", "CSED", "10", 0}, {"200", "Táppénz", "10", 0}});
    // Horváth Anna (00000000009) gets the version from 1 November; Kiss Kata (00000000010) has
    // none.
    AddRows("Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_NYENYIJOGVKOD", "DG_ALKMIN", "DG_BELEPDAT",
             "DG_NYUGJAR", "DG_NYUGDIJAS", "DG_HETIKOTORA", "DG_ALAPBER", "DG_NAPIKOTORA"},
            {{"00000000009", "Horváth Anna", "000001", "20", "1", "2015.01.01", "I", "N", 40, 300000, 8},
             {"00000000010", "Kiss Kata", "000001", "20", "1", "2015.01.01", "I", "N", 40, 300000, 8}});
    testsupport::FileVersion("00000000009", os::EncodeDate(2019, 11, 1),
                             {{"DG_ALKMIN", db::Variant("2")},
                              {"DG_HETIKOTORA", db::Variant(20)},
                              {"DG_ALAPBER", db::Variant(150000)},
                              {"DG_NAPIKOTORA", db::Variant(4)},
                              {"DG_GYEDGYESMELLETTI", db::Variant("1")}});
    testsupport::RowTable rows;
    // Adds a payroll row whose contribution is a tenth of its base, paid on the 5th of the next
    // month or, in December, on 31 December.
    const auto row = [&rows](const char* who, int month, const char* code, double base, db::Variant days,
                             db::Variant from, db::Variant to) {
        const double paid = month == 12 ? os::EncodeDate(2019, 12, 31) : os::EncodeDate(2019, month + 1, 5);
        rows.push_back({who, "000001", month, DatumSzoveg(paid), code, base / 10, base, days, from, to});
    };
    // One of Horváth Anna's rows with the day count left null and both dates typed.
    const auto dated = [&row](int month, const char* code, int from, int to) {
        row("00000000009", month, code, 0, db::Variant(), DatumSzoveg(os::EncodeDate(2019, month, from)),
            DatumSzoveg(os::EncodeDate(2019, month, to)));
    };
    // January and February insured at 300000, November and December at 150000: 2 × 300000 + 2 ×
    // 150000 = 900000 base, 90000 contribution.
    for (int m : {1, 2}) row("00000000009", m, "300", 300000, 0, "", "");
    for (int m = 3; m <= 8; ++m) dated(m, "230", 1, m == 8 ? 15 : os::DaysInMonth(2019, m));
    dated(8, "205", 16, 31);
    dated(9, "205", 1, 30);
    // 1 March to 31 October is 31 + 30 + 31 + 30 + 31 + 31 + 30 + 31 = 245 days.
    dated(10, "205", 1, 31);
    // November and December GYED beside the work of the new version, each with a contribution row.
    for (int m : {11, 12}) {
        dated(m, "205", 1, os::DaysInMonth(2019, m));
        row("00000000009", m, "300", 150000, 0, "", "");
    }
    // Typed over days already held: a sick pay of 25 February to 5 March
    // takes only its February days, the CSED row of April lengthened to 29
    // September none.
    row("00000000009", 9, "200", 0, db::Variant(), "2019.02.25", "2019.03.05");
    row("00000000009", 9, "230", 0, db::Variant(), "2019.04.15", "2019.09.29");
    // Kiss Kata: 12 × 300000 = 3600000 base.
    for (int m = 1; m <= 12; ++m) row("00000000010", m, "300", 300000, 0, "", "");
    // Her sick pay has day count 10 and no dates, so 365 − 10 = 355 service days.
    row("00000000010", 5, "200", 0, 10, "", "");
    Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_JARALAP",
             "SF_NAP", "SF_TOL", "SF_IG"},
            rows);

    os::FixedClock clock(os::EncodeDate(2020, 1, 20));
    TList_NYENYIForm form;
    Show(form);
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 3u) << pagesText;  // H's sheet takes two pages
    const QRegularExpression idoszak("^\\d\\d/\\d\\d \\| \\d\\d/\\d\\d \\| \\d+ \\|");
    EXPECT_EQ(pages[0].filter(idoszak), QStringList{"01/01 | 12/31 | 116 | 900000 | 0 | 90000 | 90000"})
        << pagesText;
    // The sick pay line is cut to its February days.
    EXPECT_EQ(pages[0].filter(QRegularExpression("^200 \\|")),
              QStringList{"200 | Táppénz | 10 | 2019.02.25 | 2019.02.28"})
        << pagesText;
    const QStringList suspended = pages[0].filter(QRegularExpression("^(205|230) \\|"));
    // Six CSED lines, March to August, and three GYED lines, August to October; the lengthened 230
    // row adds no line, nor do November and December.
    ASSERT_EQ(suspended.size(), 9) << pagesText;
    EXPECT_EQ(suspended.first(), "230 | CSED | 10 | 2019.03.01 | 2019.03.31");
    EXPECT_TRUE(suspended.contains("230 | CSED | 10 | 2019.08.01 | 2019.08.15")) << pagesText;
    EXPECT_TRUE(suspended.contains("205 | GYED | 10 | 2019.08.16 | 2019.08.31")) << pagesText;
    EXPECT_EQ(suspended.last(), "205 | GYED | 10 | 2019.10.01 | 2019.10.31");
    EXPECT_EQ(pages[2].filter(idoszak), QStringList{"01/01 | 12/31 | 355 | 3600000 | 0 | 360000 | 360000"})
        << pagesText;
}

TEST_F(ListIgazolasTest, NYENYINamesASuspensionAsItsRowWasComputed) {
    // March's sick pay was computed while item 200 was "Táppénz (régi)";
    // the June row kept no name and takes today's.
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_JARULSOR"}, {{"200", "Táppénz", "10", 0}});
    AddRows("Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_NYENYIJOGVKOD", "DG_ALKMIN", "DG_BELEPDAT",
             "DG_NYUGJAR", "DG_NYUGDIJAS", "DG_HETIKOTORA", "DG_ALAPBER", "DG_NAPIKOTORA"},
            {{"00000000010", "Kiss Kata", "000001", "20", "1", "2015.01.01", "I", "N", 40, 300000, 8}});
    // The March row keeps the name it was computed with; the June row's SF_JCNEV is empty.
    Payroll(
        {"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JCNEV", "SF_NAP",
         "SF_TOL", "SF_IG"},
        {{"00000000010", "000001", 3, "2019.04.05", "200", "Táppénz (régi)", 2, "2019.03.04", "2019.03.05"},
         {"00000000010", "000001", 6, "2019.07.05", "200", "", 1, "2019.06.10", "2019.06.10"}});
    os::FixedClock clock(os::EncodeDate(2020, 1, 20));
    TList_NYENYIForm form;
    Show(form);
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u) << pagesText;
    // Lines in payroll order, each with its own name.
    EXPECT_EQ(pages[0].filter(QRegularExpression("^200 \\|")),
              (QStringList{"200 | Táppénz (régi) | 10 | 2019.03.04 | 2019.03.05",
                           "200 | Táppénz | 10 | 2019.06.10 | 2019.06.10"}))
        << pagesText;
}

// A pay item's code stored with blanks before or after it (an imported
// row) is the item's: its contribution is summed and its absence listed,
// each employee's rows on his own sheet.
TEST_F(ListIgazolasTest, NYENYIReadsACodeStoredWithBlanksAsItsItem) {
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_JARULSOR"},
            {{"100", "Havi bér", "00", 1}, {"200", "Táppénz", "10", 0}});
    AddRows("Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_NYENYIJOGVKOD", "DG_ALKMIN", "DG_BELEPDAT",
             "DG_NYUGJAR", "DG_NYUGDIJAS", "DG_HETIKOTORA", "DG_ALAPBER", "DG_NAPIKOTORA"},
            {{"00000000010", "Kiss Kata", "000001", "20", "1", "2015.01.01", "I", "N", 40, 300000, 8},
             {"00000000011", "Nagy Béla", "000001", "20", "1", "2015.01.01", "I", "N", 40, 300000, 8}});
    // Kiss Kata's 300 rows, stored as "300", " 300" and "300 ", give 10000 + 20000 + 40000 = 70000
    // base and 7000 contribution; her 200 codes carry a tab before or after. Nagy Béla's codes
    // have no blanks.
    Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_JARALAP",
             "SF_NAP", "SF_TOL", "SF_IG"},
            {{"00000000010", "000001", 1, "2019.02.05", "300", 1000, 10000, 0, "", ""},
             {"00000000010", "000001", 2, "2019.03.05", " 300", 2000, 20000, 0, "", ""},
             {"00000000010", "000001", 3, "2019.04.05", "300 ", 4000, 40000, 0, "", ""},
             {"00000000010", "000001", 4, "2019.05.06", "100 ", 300000, 0, 20, "", ""},
             {"00000000010", "000001", 5, "2019.06.05", "200\t", 0, 0, 2, "2019.05.06", "2019.05.07"},
             {"00000000010", "000001", 6, "2019.07.05", "\t200", 0, 0, 1, "2019.06.10", "2019.06.10"},
             {"00000000011", "000001", 1, "2019.02.05", "300", 8000, 80000, 0, "", ""},
             {"00000000011", "000001", 2, "2019.03.05", "200", 0, 0, 1, "2019.02.11", "2019.02.11"}});
    os::FixedClock clock(os::EncodeDate(2020, 1, 20));
    TList_NYENYIForm form;
    Show(form);
    const std::vector<QStringList> pages = Run(form);
    // One page per employee.
    ASSERT_EQ(pages.size(), 2u) << pagesText;
    EXPECT_EQ(pages[0].filter(QRegularExpression("^01/01 \\| 12/31 \\|")),
              QStringList{"01/01 | 12/31 | 15 | 70000 | 0 | 7000 | 7000"})
        << pagesText;
    EXPECT_EQ(pages[0].filter(QRegularExpression("^200 \\|")),
              (QStringList{"200 | Táppénz | 10 | 2019.05.06 | 2019.05.07",
                           "200 | Táppénz | 10 | 2019.06.10 | 2019.06.10"}))
        << pagesText;
    // Nagy Béla's sick pay stays on his own sheet.
    EXPECT_EQ(pages[1].filter(QRegularExpression("^200 \\|")),
              QStringList{"200 | Táppénz | 10 | 2019.02.11 | 2019.02.11"})
        << pagesText;
}

// --- EKHO certificate ---------------------------------------------------------

class EKHOTest : public ListIgazolasTest {
protected:
    void SetUp() override {
        ListIgazolasTest::SetUp();
        // clang-format off
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV",    "DG_ADOAZ",   "DG_VAROS", "DG_KOZTER", "DG_KOZTERJEL", "DG_HAZSZ", "DG_IRSZ", "DG_FEOR"},
                {{"00000000001",  "Kiss Anna", "8123456789", "Győr",     "Fő",        "tér",          "1.",       "9021",    "4131"},
                 {"123",          "Rövid Kód", "8123456790", "Pécs",     "Kert",      "utca",         "2.",       "7621",    ""},
                 {"00000000003",  "Tóth Ede",  "8123456791", "Vác",      "Híd",       "utca",         "3.",       "2600",    ""}});
        // Kiss Anna's item 282A income is 100000 in January and 120000 + 30000 in March, two
        // payments in one month, so 250000 over two months. Her 320A, 320B and 320C rows give 9500
        // + 3000 + 2500 = 15000 in the 15 % cell and 340C gives 11100; the SZJA line's 9500 equals
        // the 320A row; item 100 stays out. Rövid Kód has one 282A row of 5000; Tóth Ede has none.
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",  "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"},
                {{"00000000001",   "Kiss Anna", 1,          "2019.02.05",  "282A",     100000},
                 {"00000000001",   "Kiss Anna", 3,          "2019.04.05",  "282A",     120000},
                 {"00000000001",   "Kiss Anna", 3,          "2019.04.20",  "282A",     30000},
                 {"00000000001",   "Kiss Anna", 1,          "2019.02.05",  "320A",     9500},
                 {"00000000001",   "Kiss Anna", 1,          "2019.02.05",  "320B",     3000},
                 {"00000000001",   "Kiss Anna", 3,          "2019.04.05",  "320C",     2500},
                 {"00000000001",   "Kiss Anna", 3,          "2019.04.05",  "340C",     11100},
                 {"00000000001",   "Kiss Anna", 3,          "2019.04.05",  "100",      99999},
                 {"123",           "Rövid Kód", 5,          "2019.06.05",  "282A",     5000}});
        // clang-format on
    }
};

TEST_F(EKHOTest, FiveSumsOfTheYear) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10));
    struct Case {
        const char* typed;
        const char* sor;  // the table's line: income, 15%, 11,1%, 9,5%
        const char* honapok;
        const char* szja;
    };
    // A code typed shorter than the mask finds its employee; no rows give zeros.
    for (const Case& c :
         {Case{"00000000001", "250000 | 15000 | 11100 | 0", "2", "9500"},
          Case{"123", "5000 | 0 | 0 | 0", "1", "0"}, Case{"00000000003", "0 | 0 | 0 | 0", "0", "0"}}) {
        TList_EKHOigazolasForm form;
        Show(form);
        EXPECT_EQ(form.windowTitle(), "Eseti listák/EKHO igazolás");
        // The button stays off until a code has been entered and the field left.
        EXPECT_FALSE(form.BitBtn1->isEnabled());
        QLineEdit* edit = form.Edit("MaskEdit5");
        // Focus first, so the key clicks reach the field and Tab leaves it.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_TRUE(form.BitBtn1->isEnabled()) << c.typed;
        const std::vector<QStringList> pages = Run(form);
        ASSERT_EQ(pages.size(), 1u) << c.typed;
        const QStringList& p = pages[0];
        EXPECT_FALSE(
            p.filter(QStringLiteral("EKHO-s munkaviszonyból származó bevétel és levont adója | ") + c.sor)
                .isEmpty())
            << pagesText;
        EXPECT_TRUE(p.contains(QStringLiteral("Jogosultsági hónapok száma : | ") + c.honapok)) << pagesText;
        EXPECT_TRUE(p.contains(QStringLiteral("A levont adóból 9,5% az SZJA összege :  | ") + c.szja))
            << pagesText;
        // The golden file holds only Kiss Anna's certificate.
        if (QString(c.typed) == "00000000001") {
            EXPECT_TRUE(Golden("List_EKHOigazolasQR", "one-employee"));
        }
        form.close();
    }
}

TEST_F(EKHOTest, ExportsToPdf) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10) + os::EncodeTime(9, 0, 0));
    TList_EKHOigazolasForm form;
    Show(form);
    // Sets the code and calls Frissit in place of typing and Tab.
    form.SetValue("MaskEdit5", "00000000001");
    form.Frissit();
    Pdf(form, 1);
}

// --- Simplified employment certificate ------------------------------------------

TEST(JogosultsagiNapok, BothDatesInclusiveElseTheRowsOwnDays) {
    // With both dates the count is the inclusive span, 4 to 6 March giving 3 even when the row
    // says 5; otherwise the row's own days, and at least 1.
    const double marc4 = os::EncodeDate(2019, 3, 4), marc6 = os::EncodeDate(2019, 3, 6);
    // clang-format off
    const struct { double tol, ig, nap; int napok; const char* why; } cases[] = {
        {marc4, marc6, 0, 3, "a period"},
        {marc4, marc4, 0, 1, "one day"},
        {marc4, marc6, 5, 3, "the dates win over the days"},
        {0,     0,     0, 1, "neither dates nor days"},
        {marc4, 0,     0, 1, "one date, no days"},
        {0,     marc6, 0, 1, "the other date, no days"},
        {0,     0,     2, 2, "no dates: the row's days"},
        {marc4, 0,     4, 4, "one date: the row's days"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(JogosultsagiNapok(c.tol, c.ig, c.nap), c.napok) << c.why;
}

class EFOTest : public ListIgazolasTest {
protected:
    // Two employees named Kiss Anna with different tax numbers and occupation codes 9112 and 8121;
    // Tóth Ede has no occupation code and an exit date in July.
    void SetUp() override {
        ListIgazolasTest::SetUp();
        // clang-format off
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV",    "DG_MHKOD", "DG_ADOAZ",   "DG_FEOR", "DG_KILEPDAT"},
                {{"00000000001",  "Kiss Anna", "000001",   "8123456789", "9112",    ""},
                 {"00000000002",  "Kiss Anna", "000001",   "8123456790", "8121",    ""},
                 {"00000000003",  "Tóth Ede",  "000001",   "8123456791", "",        "2019.07.31"}});
        // Item 281A rows interleave the two Kiss Annas by month. The first's March row, 4 to 6
        // March, counts 3 and her May row with one date counts 1: 4 days, 19000. The second's
        // undated April row counts 1 and 3 to 4 June counts 2: 3 days, 15000. The 99999 row is
        // item 100, not the chosen item.
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",  "SF_DGMHKOD", "SF_DGKHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_TOL",     "SF_IG"},
                {{"00000000001",   "Kiss Anna", "000001",     "000001",     3,          "2019.03.06",  "281A",     10000,       "2019.03.04", "2019.03.06"},
                 {"00000000002",   "Kiss Anna", "000001",     "000001",     4,          "2019.04.10",  "281A",     8000,        "",           ""},
                 {"00000000001",   "Kiss Anna", "000001",     "000001",     5,          "2019.05.10",  "281A",     9000,        "2019.05.09", ""},
                 {"00000000002",   "Kiss Anna", "000001",     "000001",     6,          "2019.06.10",  "281A",     7000,        "2019.06.03", "2019.06.04"},
                 {"00000000001",   "Kiss Anna", "000001",     "000001",     6,          "2019.06.10",  "100",      99999,       "",           ""},
                 {"00000000003",   "Tóth Ede",  "000001",     "000001",     7,          "2019.07.31",  "281A",     6000,        "2019.07.29", "2019.07.31"}});
        // clang-format on
    }
};

TEST_F(EFOTest, OneCertificatePerEmployeeEvenWhenNamesRepeat) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10));
    TList_EFOigazolasForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Eseti listák/EFO igazolás");
    // The item defaults to 281A and the months to 01 to 12.
    EXPECT_EQ(form.Text("MaskEdit7"), "281A");
    EXPECT_EQ(form.Text("CurrencyEdit1"), "01");
    EXPECT_EQ(form.Text("CurrencyEdit2"), "12");
    const std::vector<QStringList> pages = Run(form);
    // Three pages: one per record number, not per name.
    ASSERT_EQ(pages.size(), 3u) << pagesText;
    // Two "Kiss Anna"s with interleaved months: each her own rows and totals.
    EXPECT_TRUE(pages[0].contains("azonosító jele : | 8123456789")) << pagesText;
    EXPECT_TRUE(pages[0].contains("2019.03.06 | 03 | 2019.03.04 | 2019.03.06 | 3 | 10000")) << pagesText;
    EXPECT_TRUE(pages[0].contains("2019.05.10 | 05 | 2019.05.09 | 1 | 9000")) << pagesText;
    EXPECT_TRUE(pages[0].contains("összesen: | 4 | 19000")) << pagesText;
    // Occupation 9112 gives the minimum-wage text; 8121 on the next page gives the guaranteed
    // minimum.
    EXPECT_FALSE(pages[0].filter("minimálbér figyelembevételével").isEmpty()) << pagesText;
    EXPECT_TRUE(pages[1].contains("azonosító jele : | 8123456790")) << pagesText;
    EXPECT_TRUE(pages[1].contains("2019.04.10 | 04 | 1 | 8000")) << pagesText;
    EXPECT_TRUE(pages[1].contains("összesen: | 3 | 15000")) << pagesText;
    EXPECT_FALSE(pages[1].filter("garantált bérminimum figyelembevételével").isEmpty()) << pagesText;
    // An empty occupation code: the guaranteed minimum.
    EXPECT_FALSE(pages[2].filter("garantált bérminimum figyelembevételével").isEmpty()) << pagesText;
    EXPECT_TRUE(pages[2].contains("Az igazolást a magánszemélynek 2028.12.31-ig kell megőriznie."))
        << pagesText;
    EXPECT_TRUE(Golden("List_EFOigazolasQR", "three-employees")) << pagesText;
}

// A row saved without dates counts the days it holds: the exempt amount
// the certificate's text gives rests on the days printed.
TEST_F(EFOTest, ARowWithoutDatesCountsItsOwnDays) {
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_ADOAZ", "DG_FEOR"},
            {{"00000000004", "Szabó Pál", "000001", "8123456792", "9112"}});
    // clang-format off
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",  "SF_DGMHKOD", "SF_DGKHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_NAP", "SF_TOL",     "SF_IG"},
            {{"00000000004",   "Szabó Pál", "000001",     "000001",     3,          "2019.03.20",  "281A",     30000,       3,        "2019.03.18", "2019.03.20"},
             {"00000000004",   "Szabó Pál", "000001",     "000001",     3,          "2019.03.25",  "281A",     20000,       2,        "",           ""}});
    // clang-format on
    TList_EFOigazolasForm form;
    Show(form);
    // Both fields set to the same record number, so only Szabó Pál's certificate is printed.
    form.SetValue("MaskEdit5", "00000000004");
    form.SetValue("MaskEdit6", "00000000004");
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u) << pagesText;
    // The dated row counts 18 to 20 March, 3 days; the undated one its own 2: 3 + 2 = 5 days and
    // 30000 + 20000 = 50000.
    EXPECT_TRUE(pages[0].contains("2019.03.20 | 03 | 2019.03.18 | 2019.03.20 | 3 | 30000")) << pagesText;
    EXPECT_TRUE(pages[0].contains("2019.03.25 | 03 | 2 | 20000")) << pagesText;
    EXPECT_TRUE(pages[0].contains("összesen: | 5 | 50000")) << pagesText;
}

TEST_F(EFOTest, LeaversLeftOutAndTheItemWaitsForACode) {
    {
        TList_EFOigazolasForm form;
        Show(form);
        // Ticking CheckBox1 leaves out Tóth Ede, the only one with an exit date.
        form.Check("CheckBox1")->setChecked(true);
        EXPECT_EQ(Run(form).size(), 2u) << pagesText;
        EXPECT_TRUE(pagesText.find("Tóth Ede") == std::string::npos) << pagesText;
    }
    db::Table jogcim;
    jogcim.DatabaseName = AktualisAlias;
    jogcim.TableName = "Jogcim_001";
    jogcim.Open();
    // Deletes item 281A straight from the table, so the next form finds no default item.
    ASSERT_TRUE(jogcim.Locate("JC_KOD", std::string("281A")));
    jogcim.Delete();
    jogcim.Close();
    TList_EFOigazolasForm form;
    Show(form);
    // With 281A gone the item field stays empty and the button off.
    EXPECT_EQ(form.Text("MaskEdit7"), "");
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

TEST_F(EFOTest, ExportsToPdf) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10) + os::EncodeTime(9, 0, 0));
    TList_EFOigazolasForm form;
    Show(form);
    // Three pages, one per employee.
    Pdf(form, 3);
}

}  // namespace
