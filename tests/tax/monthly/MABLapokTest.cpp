// The cell writer, the page helpers and the distribution of payroll rows into
// declaration cells, on headers of a company made by the program's own code.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "tax/monthly/MABFixture.h"
#include "tax/monthly/MABLapok.h"

namespace mabtest {
namespace {

using V = db::Variant;
using db::FieldType;

// Each case gets its own header, with an id built from the loop counter, so the pages of one case
// never mix with another's. Each expected entry is one page of that header, written as its filled
// cells.
TEST_F(MABTest, MezoFeltoltCases) {
    Open();
    db::Table& mab04 = *DM1->TableMAB04;
    // Every write goes to sheet MAB04 and passes the same 1. Only the cell, value, type, operation
    // and page flag change from case to case.
    const auto put = [&](const char* cell, V v, FieldType t, const char* op, bool flag) {
        MezoFeltolt(cell, mab04, v, t, op, 1, flag);
    };
    struct Case {
        const char* why;
        std::function<void()> writes;
        std::vector<std::string> pages;
        // When set, the writes must throw CellaTulcsordulas. The expected pages are then what the
        // header holds after the throw.
        bool raises = false;
    };
    const Case cases[] = {
        {"the page flag on a filled only page appends page 2",
         [&] {
             put("S301D", V(100), FieldType::Integer, "", false);
             // The flag is true and the only page already holds S301D, so the 5 goes onto a new
             // second page instead of being added to the 100.
             put("S301D", V(5), FieldType::Integer, "+", true);
         },
         {"S301D=100", "S301D=5"}},
        {"without the flag the first page adds",
         [&] {
             put("S301D", V(100), FieldType::Integer, "", false);
             // The same writes as the case before, but without the flag, so the 5 lands on the
             // first page: 100 + 5 = 105.
             put("S301D", V(5), FieldType::Integer, "+", false);
         },
         {"S301D=105"}},
        {"half away from zero",
         [&] { put("S301D", V(1234.5), FieldType::Float, "+", false); },
         {"S301D=1235"}},
        {"half away from zero below 0",
         [&] { put("S301D", V(-1234.5), FieldType::Float, "+", false); },
         {"S301D=-1235"}},
        {"subtraction", [&] { put("S330B", V(0.5), FieldType::Float, "-", false); }, {"S330B=-1"}},
        {"the empty operation overwrites",
         [&] {
             put("S301D", V(100), FieldType::Integer, "+", false);
             // The empty operation replaces the earlier 100 with 7 instead of adding to it.
             put("S301D", V(7), FieldType::Integer, "", false);
         },
         {"S301D=7"}},
        {"a text with + replaces",
         [&] {
             put("S301A", V("1"), FieldType::String, "+", false);
             // For a String field, "+" does not join or add: the second text "2" simply replaces
             // "1".
             put("S301A", V("2"), FieldType::String, "+", false);
         },
         {"S301A=2"}},
        {"no value and no such cell write nothing",
         [&] {
             // A null value and a cell name the sheet lacks both leave the header with no page at
             // all, hence the empty expected list.
             put("S301D", V(), FieldType::Integer, "+", false);
             put("S999Z", V(1), FieldType::Integer, "+", false);
         },
         {}},
        {"a year of a company's wages fits",
         [&] {
             // 2 147 483 647 + 120 000 000 000 = 122 147 483 647. The sum is past 32 bits and must
             // still be stored whole.
             put("S301D", V(2147483647), FieldType::Integer, "", false);
             put("S301D", V(120000000000.0), FieldType::Float, "+", false);
         },
         {"S301D=122147483647"}},
        {"beyond the form cell's 15 digits raises",
         [&] {
             // 999 999 999 999 999 already has 15 digits. Adding 1 would need 16, so the second
             // write throws and the first value stays on the page.
             put("S301D", V(999999999999999LL), FieldType::Integer, "", false);
             put("S301D", V(1), FieldType::Integer, "+", false);
         },
         {"S301D=999999999999999"},
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // There are ten cases, so n runs 0 to 9 and the ids run from "00000000100" to
        // "00000000109", each 11 characters long.
        const std::string id = "0000000010" + std::to_string(n++);
        Header(id);
        if (c.raises)
            EXPECT_THROW(c.writes(), CellaTulcsordulas) << c.why;
        else
            c.writes();
        // Pages are checked in the raising case too, which proves a failed write leaves the
        // earlier value unchanged.
        EXPECT_EQ(Pages("MAB04", id), c.pages) << c.why;
    }
    // A new page carries the header's keys and tax id.
    Header("00000000200", "8123456789");
    // With the flag set on a header that has no page, the write creates the page. That page must
    // take its keys and tax id from the header.
    put("S301D", V(1), FieldType::Integer, "", true);
    // The first page is looked up by the keys read back from MAB00, so the header and its page
    // must share those keys.
    ASSERT_TRUE(ElsoLap(mab04, KulcsOlvas(*DM1->TableMAB00)));
    EXPECT_EQ(mab04.FieldByName("ADOSZAM").AsString(), "8123456789");
    // The page's end date is the header's end date, here the last day of March.
    EXPECT_EQ(mab04.FieldByName("IG").AsString(), "2019.03.31");
}

// LapKitoltott ignores L09-prefixed fields, while LapKitoltottElotag with "L09" also counts them.
// The last two cases differ only on that point.
TEST_F(MABTest, LapKitoltottLooksAtCellsAndNamedFields) {
    Open();
    db::Table& mab09 = *DM1->TableMAB09;
    struct Case {
        const char* why;
        const char* field;
        V value;
        bool filled, filledL09;
    };
    const Case cases[] = {
        {"an amount of 0 is empty", "S558C", V(0), false, false},
        {"an amount", "S558C", V(1), true, true},
        {"a blank text is empty", "S557A", V(" "), false, false},
        {"a kept-page mark counts with its prefix only", "L09_NEMURESLAP", V("I"), false, true},
        {"an insured period counts with its prefix only", "L09_BIZTOL", V(43525.0), false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case uses a fresh header, with ids "00000000300" to "00000000304", so each page
        // holds exactly one set field.
        const MABKulcs k = Header("0000000030" + std::to_string(n++));
        // The page is made with an empty tax id. Only the field set next decides whether it counts
        // as filled.
        UjLap(mab09, k, "");
        mab09.FieldByName(c.field).SetValue(c.value);
        mab09.Post();
        EXPECT_EQ(LapKitoltott(mab09), c.filled) << c.why;
        EXPECT_EQ(LapKitoltottElotag(mab09, "L09"), c.filledL09) << c.why;
    }
    // A date in a cell fills a page.
    const MABKulcs k = Header("00000000400");
    UjLap(*DM1->TableMAB08, k, "");
    // A date cell counts as filled, unlike a zero amount or a blank text.
    DM1->TableMAB08->FieldByName("S526B").SetAsDateTime(43525);
    DM1->TableMAB08->Post();
    EXPECT_TRUE(LapKitoltott(*DM1->TableMAB08));
}

TEST_F(MABTest, LapokOsszevonasaSumsAmountsAndTakesTheFirstText) {
    Open();
    db::Table& mab04 = *DM1->TableMAB04;
    const MABKulcs k = Header("00000000001");
    // The amounts 100, null and 50 should sum to 150. Of the texts null, "2" and "3", the first
    // non-null one, "2", should be kept.
    const std::pair<V, V> pages[] = {{V(100), V()}, {V(), V("2")}, {V(50), V("3")}};
    for (const auto& [amount, text] : pages) {
        UjLap(mab04, k, "8000000001");
        mab04.FieldByName("S301B").SetValue(amount);
        mab04.FieldByName("S301A").SetValue(text);
        mab04.Post();
    }
    // The three pages are merged into one, so the header is left with a single page.
    LapokOsszevonasa(mab04);
    EXPECT_EQ(Pages("MAB04", "00000000001"), std::vector<std::string>{"S301A=2 S301B=150"});
}

TEST_F(MABTest, AdoszamraOsszevonPutsATaxIdUnderTheSmallestEmployedNumber) {
    // Numbers 1 and 2 share one tax id, and 3 and 4 share another. Number 5 gets a header with no
    // tax id below and keeps it alone.
    Employees({{"00000000001", "Egy", "8000000001"},
               {"00000000002", "Kettő", "8000000001"},
               {"00000000003", "Három", "8000000003"},
               {"00000000004", "Négy", "8000000003"}});
    // Number 3 left before March: his tax id goes under number 4.
    testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_KILEPDAT"}, {{"00000000003", "2019.01.31"}});
    Open();
    const auto headerWithPage = [&](const std::string& id, const std::string& adoszam, int amount) {
        const MABKulcs k = Header(id, adoszam);
        UjLap(*DM1->TableMAB04, k, adoszam);
        DM1->TableMAB04->FieldByName("S301B").SetAsInteger(amount);
        DM1->TableMAB04->Post();
    };
    // Each header gets one MAB04 page whose S301B is the employee's number, so the moved pages can
    // be traced to their source.
    headerWithPage("00000000001", "8000000001", 1);
    headerWithPage("00000000002", "8000000001", 2);
    headerWithPage("00000000003", "8000000003", 3);
    headerWithPage("00000000005", "", 5);
    // February of number 2 stays his.
    db::Table& mab00 = *DM1->TableMAB00;
    // A second header for number 2, but for month 2. Only the month passed to the merge is
    // regrouped, so this header keeps its number.
    mab00.Append();
    for (auto [f, v] : {std::pair{"TORZSSZAM", "00000000002"}, {"ADOSZAM", "8000000001"}, {"JELLEG", "E"}})
        mab00.FieldByName(f).SetAsString(v);
    mab00.FieldByName("HONAP").SetAsInteger(2);
    mab00.Post();

    // Headers are merged first and their pages second, both for the same month.
    const MABHonap ho = MABHonapja(3);
    AdoszamraOsszevon(mab00, ho);
    AdoszamraOsszevon(*DM1->TableMAB04, ho);
    std::vector<std::string> headers;
    for (mab00.First(); !mab00.Eof(); mab00.Next())
        headers.push_back(mab00.FieldByName("TORZSSZAM").AsString() + "/" +
                          mab00.FieldByName("HONAP").AsString());
    EXPECT_EQ(headers,
              (std::vector<std::string>{"00000000001/3", "00000000002/2", "00000000004/3", "00000000005/3"}));
    // Number 2's page now sits under number 1, after number 1's own page.
    EXPECT_EQ(Pages("MAB04", "00000000001"), (std::vector<std::string>{"S301B=1", "S301B=2"}));
    EXPECT_EQ(Pages("MAB04", "00000000004"), std::vector<std::string>{"S301B=3"});
    EXPECT_EQ(Pages("MAB04", "00000000005"), std::vector<std::string>{"S301B=5"});
}

// --- Payroll rows into cells --------------------------------------------------

// The natures of the headers a test distributes into: the first with each
// row's pages posted, the second with them held from row to row.
constexpr std::pair<const char*, bool> kPostedAndHeld[] = {{"E", false}, {"O", true}};

// A single employee and six pay items. Only T07 and T57 come with a number and a letter, and these
// are the items that later land in fixed cells.
class DistributeTest : public MABTest {
protected:
    void SetUp() override {
        MABTest::SetUp();
        Employees({{"00000000001", "Kiss Anna", "8000000001"}});
        PayItems({{"T10", "Táppénz", "10", V(), V()},
                  {"T07", "Prémium", "00", 307, "b"},
                  {"T57", "Járulékalap", "00", 557, "C"},
                  {"136", "Biztosítási idő", "00", V(), V()},
                  {"281A", "Egyszerűsített foglalkoztatás", "00", V(), V()},
                  {"281B", "Közteher", "00", V(), V()}});
    }
};

TEST_F(DistributeTest, AbsencesFillRows526To538ThenNewPages) {
    RowTable rows;
    for (int i = 0; i < 14; ++i)
        rows.push_back({"00000000001", "T10", 100, V(), V(), "2019.03.03", "2019.03.05"});
    March(rows);
    Open();
    std::string first;
    // Rows 526 to 538 are 538 - 526 + 1 = 13 rows, so the first page holds 13 rows. The fourteenth
    // row lands on row 538 of a second page.
    for (int r = 526; r <= 538; ++r) {
        const std::string s = "S" + std::to_string(r);
        first += (first.empty() ? "" : " ") + s + "A=10 " + s + "B=2019.03.03 " + s + "C=2019.03.05";
    }
    // Each row posted, and the pages held from row to row as the run holds
    // them (a header of another nature): the same pages.
    for (const auto& [jelleg, held] : kPostedAndHeld) {
        // Each nature gets its own header, so the pages of "E" and "O" are kept apart when read
        // back.
        Header("00000000001", "8000000001", jelleg);
        Distribute("00000000001", held);
        EXPECT_EQ(Pages("MAB08", "00000000001", jelleg),
                  (std::vector<std::string>{first, "S538A=10 S538B=2019.03.03 S538C=2019.03.05"}))
            << jelleg;
    }
}

TEST_F(DistributeTest, CasualEmploymentFillsRows700To715) {
    RowTable rows;
    for (int i = 0; i < 17; ++i)
        rows.push_back({"00000000001", "281A", 5000, V(), V(), "2019.03.04", "2019.03.05"});
    // This row has no end date, so it writes nothing.
    rows.push_back({"00000000001", "281A", 5000, V(), V(), "2019.03.04", V()});  // no end: nothing
    // The 281B amount of 1000 appears only in S700F of the first page.
    rows.push_back({"00000000001", "281B", 1000});
    March(rows);
    Open();
    for (const auto& [jelleg, held] : kPostedAndHeld) {
        Header("00000000001", "8000000001", jelleg);
        Distribute("00000000001", held);
        const std::vector<std::string> pages = Pages("MAB13", "00000000001", jelleg);
        ASSERT_EQ(pages.size(), 2u) << jelleg;
        EXPECT_NE(pages[0].find("S700B=2019.03.04 S700C=2019.03.05 S700D=2 S700E=5000 S700F=1000"),
                  std::string::npos)
            << pages[0];
        EXPECT_NE(pages[0].find("S715B=2019.03.04 S715C=2019.03.05 S715D=2 S715E=5000"), std::string::npos);
        EXPECT_EQ(pages[1], "S715B=2019.03.04 S715C=2019.03.05 S715D=2 S715E=5000");
    }
}

TEST_F(DistributeTest, PlacementWithCompanionCellsAndInsuredPeriods) {
    // The T07 row fills both the 306 and 307 cells with 1000 and 800. The two 136 rows each open a
    // page on MAB08 and MAB09 with their insured period.
    March({{"00000000001", "T07", 1000, 800},
           {"00000000001", "136", 0, V(), V(), "2019.03.01", "2019.03.10"},
           {"00000000001", "T57", 300, V(), 2000},
           {"00000000001", "136", 0, V(), V(), "2019.03.11", "2019.03.31"},
           {"00000000001", "T57", 400, V(), 3000}});
    Open();
    for (const auto& [jelleg, held] : kPostedAndHeld) {
        Header("00000000001", "8000000001", jelleg);
        Distribute("00000000001", held);
        EXPECT_EQ(Pages("MAB04", "00000000001", jelleg),
                  std::vector<std::string>{"S306B=1000 S306D=800 S307B=1000 S307D=800"});
        EXPECT_EQ(Pages("MAB08", "00000000001", jelleg),
                  (std::vector<std::string>{"L08_BIZTOL=2019.03.01 L08_BIZIG=2019.03.10",
                                            "L08_BIZTOL=2019.03.11 L08_BIZIG=2019.03.31"}));
        // The rows ordered by item: both 136 rows come before the T57 rows,
        // whose cells take the first page with the cell still empty.
        EXPECT_EQ(
            Pages("MAB09", "00000000001", jelleg),
            (std::vector<std::string>{"S556C=2000 S557C=300 L09_BIZTOL=2019.03.01 L09_BIZIG=2019.03.10",
                                      "S556C=3000 S557C=400 L09_BIZTOL=2019.03.11 L09_BIZIG=2019.03.31"}))
            << jelleg;
    }
}

// Distributed as the run does (first pages remembered), a row that fails
// half-way keeps none of what it put on a page already there, and leaves the
// sheet out of edit: no later move posts half a row.
TEST_F(DistributeTest, ARowThatFailsLeavesThePageAsTheRowsBefore) {
    // The second row's 1e15 has 16 digits, so writing it overflows a cell after the first row is
    // already on the page.
    March({{"00000000001", "T07", 1000, 800}, {"00000000001", "T07", 1e15, 800}});
    Open();
    Header("00000000001");
    {
        // First pages are remembered only for this block's lifetime, as they are during the run.
        const ElsoLapTar tar;
        EXPECT_THROW(Distribute("00000000001"), CellaTulcsordulas);
    }
    // After the failure MAB04 must be out of edit, so no later Post can store half of the failed
    // row.
    EXPECT_EQ(DM1->TableMAB04->State(), db::DatasetState::Browse);
    // Only the first row's cells remain; nothing of the second row is kept.
    EXPECT_EQ(Pages("MAB04", "00000000001"),
              std::vector<std::string>{"S306B=1000 S306D=800 S307B=1000 S307D=800"});
    // Held as the run holds them, what the employee's rows left in edit state
    // is given up with the failure (the run rolls back): no sheet is left to
    // post it at a later move.
    Header("00000000001", "8000000001", "O");
    // Same failure, with pages held from row to row under a header of nature "O".
    EXPECT_THROW(Distribute("00000000001", true), CellaTulcsordulas);
    // Every page sheet, not only MAB04, must be back in Browse after the failure.
    for (db::Table* lap : MABLapTablak()) EXPECT_EQ(lap->State(), db::DatasetState::Browse) << lap->Name;
}

}  // namespace
}  // namespace mabtest
