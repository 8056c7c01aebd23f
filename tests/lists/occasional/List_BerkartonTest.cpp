// The pay card and the absences: month cells summed over workplaces and
// rounded half to even, the allowance line of item 328, the day/hour line
// only where there are days or hours, and the absence rows of marked items.
#include <gtest/gtest.h>

#include <QPushButton>

#include "lists/occasional/List_Berkarton.h"
#include "platform/db/Query.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/report/PageText.h"
#include "support/Golden.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
using testsupport::PageLines;

// Fixture shared by the card and absence tests: two workplaces, six pay items of which only 400 is
// not marked for the card, three employees and a year of payroll rows, most of them Kiss Anna's.
class ListBerkartonTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        // Two workplaces let Kiss Anna's March item 100 be paid under both and still print as one
        // month cell.
        AddRows("Mhely_001", {"MH_KOD", "MH_NEV"}, {{"000001", "Erdő"}, {"000002", "Telep"}});
        // clang-format off
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV",        "JC_BERKARTONRA", "JC_SZABTIP", "JC_JARULKOD"},
                {{"100",       "Havi bér",                "I",              "0",          "00"},
                 {"150",       "Jutalom",                 "I",              "0",          "00"},
                 {"201",       "Szabadság",               "I",              "1",          "00"},
                 {"230",       "Fizetés nélküli",         "I",              "0",          "13"},
                 {"328",       "SZHA kedvezmény",         "I",              "0",          "00"},
                 {"400",       "Nem kartonra",            "N",              "1",          "00"}});
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV",    "DG_MHKOD", "DG_ALAPBER", "DG_BELEPDAT"},
                {{"00000000001",   "Kiss Anna", "000001",   300000.0,     "2015.02.01"},
                 {"00000000002",   "Nagy Béla", "000001",   200000.0,     "2016.03.01"},
                 {"00000000003",   "Tóth Ede",  "000002",   180000.0,     "2017.04.01"}});
        // The sums the tests read back: Kiss Anna's item 100 is 100000 + 50000 in March and 150000
        // in April, 300000 in all; item 201 gives 2 + 1 days and 7.5 + 6.5 hours; item 328 gives
        // 5000 in March and in April, 10000 in all; item 150 has neither days nor hours.
        Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_JCKOD", "SF_NAP", "SF_ORA", "SF_OSSZEG", "SF_TOL",     "SF_IG"},
                {{"00000000001",   "000001",     3,          "100",      0,        0.0,      100000.0,    "2019.03.01", "2019.03.31"},
                 {"00000000001",   "000002",     3,          "100",      0,        0.0,      50000.0,     "2019.03.01", "2019.03.31"},
                 {"00000000001",   "000001",     4,          "100",      0,        0.0,      150000.0,    "2019.04.01", "2019.04.30"},
                 {"00000000001",   "000001",     3,          "150",      0,        0.0,      3000.0,      "2019.03.01", "2019.03.31"},
                 {"00000000001",   "000001",     3,          "201",      2,        7.5,      20000.0,     "2019.03.04", "2019.03.05"},
                 {"00000000001",   "000001",     4,          "201",      1,        6.5,      10000.0,     "2019.04.08", "2019.04.08"},
                 {"00000000001",   "000001",     5,          "230",      3,        0.0,      0.0,         "2019.05.13", "2019.05.15"},
                 {"00000000001",   "000001",     3,          "328",      0,        0.0,      5000.0,      "2019.03.01", "2019.03.31"},
                 {"00000000001",   "000001",     4,          "328",      0,        0.0,      5000.0,      "2019.04.01", "2019.04.30"},
                 {"00000000002",   "000001",     3,          "400",      1,        8.0,      1000.0,      "2019.03.20", "2019.03.20"},
                 {"00000000003",   "000002",     3,          "100",      0,        0.0,      90000.0,     "2019.03.01", "2019.03.31"}});
        // clang-format on
    }

    // Runs one list: the preview handler copies every page's lines and the joined text while the
    // preview is open, the click starts the list, and afterwards the button must be enabled again
    // and the shared Query1 and Table1 left without SQL or table name. If no preview appears, the
    // returned vector stays empty.
    std::vector<QStringList> Run(QPushButton* button) {
        std::vector<QStringList> pages;
        testsupport::AnswerPreview(dialogs, [&](TNyomtatasForm& preview) {
            const report::PagePrinter& p = preview.QuickRep->PagePrinter();
            for (int i = 1; i <= p.PageCount(); ++i) pages.push_back(PageLines(p, i));
            // Kept for failure messages and the golden comparison after the preview is gone.
            pagesText = report::PagesText(p);
        });
        button->click();
        EXPECT_TRUE(button->isEnabled());
        // Checked after every run, so each list must clear the data module's query and table
        // before it returns.
        EXPECT_EQ(DM1->Query1->SQL(), "");
        EXPECT_TRUE(DM1->Table1->TableName.empty());
        return pages;
    }
    // Text of the pages of the most recent Run; empty until a preview has been shown.
    std::string pagesText;
};

TEST_F(ListBerkartonTest, CardSumsMonthsAndClosesWithTheAllowanceLine) {
    // Fixes the date so the run and its golden text don't depend on the real clock.
    os::FixedClock clock(os::EncodeDate(2019, 8, 10));
    TList_BerkartonForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Eseti listák/Bérkarton");
    EXPECT_EQ(form.BitBtn1->text(), "Bérkarton");
    const std::vector<QStringList> pages = Run(form.BitBtn1);
    // Nagy Béla's only item is not marked for the card: no page.
    ASSERT_EQ(pages.size(), 2u) << pagesText;
    // Kiss Anna, record 00000000001, has the first page; Tóth Ede has the second.
    const QStringList& anna = pages[0];
    // March under two workplaces is one cell; the months add up to the total.
    EXPECT_TRUE(
        anna.contains("100 | Havi bér | 0 | 0 | 150000 | 150000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 300000"))
        << pagesText;
    // 7.5 hours print 8, 6.5 print 6 (half to even).
    const int szab =
        anna.indexOf("201 | Szabadság | 0 | 0 | 20000 | 10000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 30000");
    // indexOf gives -1 when the row is missing, and the next checks read the line after it, so the
    // test stops here first.
    ASSERT_GE(szab, 0) << pagesText;
    // The day/hour line sits directly below the amount row: March's 2 days and 8 hours, April's 1
    // day and 6 hours.
    EXPECT_TRUE(anna[szab + 1].contains("2 | 8 | 1 | 6")) << pagesText;
    // Its totals are 3 days and 14 hours, 8 + 6 as printed.
    EXPECT_TRUE(anna[szab + 1].endsWith("3 | 14")) << pagesText;
    // No days nor hours: no day/hour line.
    const int jutalom =
        anna.indexOf("150 | Jutalom | 0 | 0 | 3000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 3000");
    ASSERT_GE(jutalom, 0) << pagesText;
    // The line right after the 150 row is already item 201's amount row, so no day/hour line came
    // between.
    EXPECT_TRUE(anna[jutalom + 1].startsWith("201")) << pagesText;
    // The allowance line closes the page: item 328's 5000 in March and April, 10000 in all.
    EXPECT_EQ(anna.last(), "Érv | kedv | 0 | 0 | 5000 | 5000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 10000");
    // Tóth Ede has no item 328 rows, yet his page still ends with the allowance line, all zeros.
    EXPECT_EQ(pages[1].last(), "Érv | kedv | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0");
    EXPECT_TRUE(testsupport::MatchesGolden("lists/occasional/golden/List_Berkarton", "two-employees",
                                           pagesText, testsupport::Encoding::Utf8, "pages.txt"));
}

TEST_F(ListBerkartonTest, AbsencesListLeaveAndInterruptingItemsMarkedForTheCard) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10));
    // June's leave was computed while item 201 was "Rendes szabadság".
    Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_JCKOD", "SF_JCNEV", "SF_NAP", "SF_TOL", "SF_IG"},
            {{"00000000001", "000001", 6, "201", "Rendes szabadság", 2, "2019.06.03", "2019.06.04"}});
    TList_BerkartonForm form;
    Show(form);
    // BitBtn3 is reached by object name, not as a member of the form.
    QPushButton* tavollet = form.findChild<QPushButton*>("BitBtn3");
    ASSERT_NE(tavollet, nullptr);
    EXPECT_EQ(tavollet->text(), "Távollétek");
    const std::vector<QStringList> pages = Run(tavollet);
    // Only Kiss Anna has rows of items 201 and 230; Nagy Béla's item 400 is not marked for the
    // card and Tóth Ede has no absences, so one page.
    ASSERT_EQ(pages.size(), 1u) << pagesText;
    const QString p = pages[0].join("\n");
    EXPECT_TRUE(pages[0].contains("201 | Szabadság | 2 | 2019.03.04 | - | 2019.03.05")) << pagesText;
    EXPECT_TRUE(pages[0].contains("201 | Szabadság | 1 | 2019.04.08 | - | 2019.04.08")) << pagesText;
    EXPECT_TRUE(pages[0].contains("230 | Fizetés nélküli | 3 | 2019.05.13 | - | 2019.05.15")) << pagesText;
    // The June row prints the item name stored with it, not the current "Szabadság".
    EXPECT_TRUE(pages[0].contains("201 | Rendes szabadság | 2 | 2019.06.03 | - | 2019.06.04")) << pagesText;
    EXPECT_FALSE(p.contains("Jutalom"));       // leave type "0", contribution code "00"
    EXPECT_FALSE(p.contains("Nem kartonra"));  // not marked for the card
}

TEST_F(ListBerkartonTest, CardAndAbsencesExportToPdf) {
    os::FixedClock clock(os::EncodeDate(2019, 8, 10) + os::EncodeTime(9, 0, 0));
    TList_BerkartonForm form;
    Show(form);
    // Card and absence list in turn, expecting the page counts of the preview tests: 2 and 1.
    for (const auto& [button, pages] :
         {std::pair{form.BitBtn1, 2}, std::pair{form.findChild<QPushButton*>("BitBtn3"), 1}}) {
        testsupport::PdfExport pdf(dialogs);
        button->click();
        ASSERT_FALSE(pdf.pdf.empty());
        pdf.Check();
        EXPECT_EQ(pdf.pages, pages);
    }
}

}  // namespace
