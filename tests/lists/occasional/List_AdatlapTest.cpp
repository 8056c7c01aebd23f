// The employee data sheet: every payroll row of the year added into the cell
// its pay item names, the extra rules and the derived cells, three pages per
// employee, and the placement refresh the form runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/ReferenceData.h"
#include "lists/occasional/List_Adatlap.h"
#include "platform/db/Query.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/report/PageText.h"
#include "support/ActiveWindow.h"
#include "support/Golden.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
using testsupport::PageLines;

// One company, one employee, and pay items whose placement row and column pick the target cell.
// Column "b" is lower case, item 160's placement 99/"Z" names a field the table lacks, and item
// 820 has no placement at all.
class ListAdatlapTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("Cegek",
                {"CG_KOD", "CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ", "CG_ADOSZAM"},
                {{"001", "9970", "Szentgotthárd", "Fő", "utca", "1.", "12345678242"}});
        // clang-format off
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV",           "JC_ADATLSOR", "JC_ADATLOSZL"},
                {{"100",       "Havi bér",                   1,             "D"},
                 {"120",       "Költségtérítés",             2,             "b"},  // upper-cased
                 {"130",       "Ingatlan bérbeadás",         8,             "B"},
                 {"140",       "Családi kedvezmény",         610,           "B"},
                 {"150",       "Tagdíj",                     55,            "B"},
                 {"160",       "Rossz helyen",               99,            "Z"},
                 {"170",       "Osztalék",                   167,           "B"},
                 {"300",       "Nyugdíjjárulék",             900,           "D"},
                 {"311",       "Családi járulékkedvezmény",  900,           "B"},
                 {"810",       "Hozott tagdíj",              55,            "B"},
                 {"820",       "Hozott jövedelem",           db::Variant(), ""}});
        // Only the first employee has a record, so the second payroll code gets an empty name but
        // still gets a row.
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV",    "DG_ADOAZ",   "DG_KTGNYIL", "DG_IRSZ", "DG_VAROS", "DG_SZULDAT"},
                {{"00000000001",   "Kiss Anna", "8123456789", "0",          "9970",    "Rábafüzes", "1980.05.06"}});
        // The 150 row's 2000.4 shows how fractions are rounded in the cells; item 999 exists in no
        // pay item table.
        Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP", "SF_JARALAP"},
                {{"00000000001",   "000001",     3,          "100",      300000.0,    300000.0,     300000.0},
                 {"00000000001",   "000001",     3,          "300",      1000.0,      0.0,          100000.0},
                 {"00000000001",   "000001",     3,          "300",      2000.0,      0.0,          50000.0},
                 {"00000000001",   "000001",     4,          "150",      2000.4,      0.0,          0.0},
                 {"00000000001",   "000001",     4,          "810",      500.0,       0.0,          0.0},
                 {"00000000001",   "000001",     4,          "120",      10000.0,     4000.0,       0.0},
                 {"00000000001",   "000001",     4,          "160",      777.0,       0.0,          0.0},
                 {"00000000001",   "000001",     5,          "170",      1001.0,      0.0,          0.0},
                 {"00000000001",   "000001",     5,          "140",      10000.0,     0.0,          0.0},
                 {"00000000001",   "000001",     5,          "999",      5.0,         0.0,          0.0},   // no such item
                 {"00000000002",   "000002",     9,          "311",      300.0,       0.0,          0.0},
                 {"00000000002",   "000002",     9,          "140",      1000.0,      0.0,          0.0},
                 {"00000000002",   "000002",     9,          "130",      5000.0,      4000.0,       0.0},
                 {"00000000002",   "000002",     9,          "820",      9.0,         0.0,          0.0}});
        // clang-format on
    }

    // The work table's records by employee code, every field as text.
    std::map<std::string, std::map<std::string, std::string>> WorkTableRows() {
        // Records are keyed by the first field's text and map field names to text.
        return testsupport::TableRecords(AdatlapTabla().TableName());  // DOLGKOD comes first
    }
};

TEST_F(ListAdatlapTest, CellsAddUpThePayrollRowsWithTheExtraRulesAndTheDerivedCells) {
    TList_AdatlapForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Eseti listák/Adatlap");
    EXPECT_FALSE(form.Control("MaskEdit1")->isVisible());
    EXPECT_EQ(form.Text("MaskEdit2"), "000002");
    // Queues the Ok for the error about item 160's missing cell. TablaLetrehoz still succeeds and
    // fills every other cell.
    dialogs.Answer(ui::Ok);
    ASSERT_TRUE(form.TablaLetrehoz());
    EXPECT_EQ(dialogs.Text(0), "HIBA történt a(z) S99Z mező kitöltésekor!\rField 'S99Z' not found");
    EXPECT_EQ(dialogs.Caption(0), "Üzenetkezelő");
    // The query's SQL is empty again after the fill.
    EXPECT_EQ(DM1->Query1->SQL(), "");

    auto rows = WorkTableRows();
    ASSERT_EQ(rows.size(), 2u);
    auto& anna = rows["00000000001"];
    auto& masik = rows["00000000002"];
    // Each entry gives a row, a field name and the expected text. Worked values: S1D is 300000 −
    // 2000 (150's 2000.4 as 2000). S55B is 2000 + 500. S2C is 10000 − 4000. S900A adds the two
    // bases, 100000 + 50000. S900D adds 1000 + 2000, and S900C is its negative. S18D is 298000 +
    // 4000. For the second employee, S7C and S8C are 5000 − 4000.
    const std::tuple<std::map<std::string, std::string>*, const char*, const char*> cells[] = {
        {&anna, "DOLGNEV", "Kiss Anna"},
        {&anna, "DOLGCIM", "9970 Rábafüzes       "},  // empty parts keep their blanks
        {&anna, "DOLGSZULDAT", "1980.05.06"},
        {&anna, "CEGCIM", "9970 Szentgotthárd Fő utca 1.    "},
        {&anna, "CEGADOSZ", "12345678242"},
        {&anna, "S0", "I"},        // 810 is brought forward
        {&anna, "S1D", "298000"},  // less the fee of 150, not of 810
        {&anna, "S55B", "2500"},   // both fees
        {&anna, "S2B", "10000"},   // column "b" upper-cased
        {&anna, "S2D", "4000"},    // the tax base
        {&anna, "S2C", "6000"},
        {&anna, "S2A", "1"},         // d above 0
        {&anna, "S3A", "0"},         // the declaration digit
        {&anna, "S900A", "150000"},  // two 300 rows' bases
        {&anna, "S903A", "150000"},
        {&anna, "S913A", "150000"},
        {&anna, "S900D", "3000"},
        {&anna, "S900C", "-3000"},
        {&anna, "S167D", "150"},  // 1001 * 15 %
        {&anna, "S176E", "150"},
        {&anna, "S67E", "150"},
        {&anna, "S18D", "302000"},
        {&anna, "S610B", "30000"},  // 10000 + 3000 / 15 %
        {&anna, "S610A", "1"},
        {&masik, "DOLGNEV", ""},  // not in the employee table
        {&masik, "CEGNEV", "Őrség Tűzifa Kft."},
        {&masik, "S0", "I"},      // 820 without a placement
        {&masik, "S7B", "5000"},  // 8B counts in row 7 too
        {&masik, "S8D", "4000"},
        {&masik, "S7D", "4000"},
        {&masik, "S7C", "1000"},
        {&masik, "S8C", "1000"},
        {&masik, "S7A", "1"},
        {&masik, "S18D", "4000"},
        {&masik, "S909B", "300"},
        {&masik, "S909C", "300"},
        {&masik, "S913C", "300"},
        {&masik, "S610B", "0"},  // 1000 - 300 / 15 % drops below 1
        {&masik, "S610A", ""},
    };
    // The field name is streamed with a failure so the mismatching cell is named.
    for (auto [row, field, value] : cells) EXPECT_EQ((*row)[field], value) << field;
}

// The company's and the employee's addresses with every part as long as its
// field holds are kept whole: "112-114/B" does not print as "112-11".
TEST_F(ListAdatlapTest, AnAddressOfEveryPartAtFullLengthIsKeptWhole) {
    // Each value fills its field to full length; the expected address is all nine parts joined by
    // single blanks.
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"IRSZ", "9999"},
        {"VAROS", "Jászfelsőszentgyörgy-Alsóváros"},
        {"KOZTER", "Bajcsy-Zsilinszky Endre Sétány"},
        {"KOZTERJEL", "lakótelepi főútvonal"},
        {"HAZSZ", "112-114/BC"},
        {"EPULET", "C. épület"},
        {"LEPCSOHAZ", "II. lépcső"},
        {"EMELET", "12. emelet"},
        {"AJTO", "124. ajtó"}};
    QStringList joined;
    for (const char* prefix : {"CG_", "DG_"}) {
        // The same parts go into both the company row and the employee row, under each table's own
        // prefix and key.
        std::vector<std::string> header = {prefix == std::string("CG_") ? "CG_KOD" : "DG_TORZSSZAM"};
        std::vector<db::Variant> row = {prefix == std::string("CG_") ? "001" : "00000000001"};
        for (const auto& [part, value] : parts) header.push_back(prefix + part), row.push_back(value);
        AddRows(prefix == std::string("CG_") ? "Cegek" : "Dolgozo_001", header, {row});
    }
    for (const auto& [part, value] : parts) joined << QString::fromStdString(value);
    TList_AdatlapForm form;
    Show(form);
    // The Ok answers the error of item 160's misplaced cell, which every fill shows.
    dialogs.Answer(ui::Ok);  // the misplaced item
    ASSERT_TRUE(form.TablaLetrehoz());
    auto rows = WorkTableRows();
    EXPECT_EQ(rows["00000000001"]["CEGCIM"], joined.join(' ').toStdString());
    EXPECT_EQ(rows["00000000001"]["DOLGCIM"], joined.join(' ').toStdString());
}

TEST_F(ListAdatlapTest, ThreePagesPerEmployee) {
    // A fixed date keeps the page text stable for the golden comparison.
    os::FixedClock clock(os::EncodeDate(2019, 8, 10));
    TList_AdatlapForm form;
    Show(form);
    std::vector<QStringList> pages;
    std::string pagesText;
    dialogs.Answer(ui::Ok);  // the misplaced item
    testsupport::AnswerPreview(dialogs, [&](TNyomtatasForm& preview) {
        const report::PagePrinter& p = preview.QuickRep->PagePrinter();
        for (int i = 1; i <= p.PageCount(); ++i) pages.push_back(PageLines(p, i));
        pagesText = report::PagesText(p);
    });
    form.BitBtn1->click();
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_TRUE(form.BitBtn3->isEnabled());
    // After the run both buttons are enabled again and Table1 has no table name left.
    EXPECT_TRUE(DM1->Table1->TableName.empty());
    // Two payroll codes with three pages each make six pages; the first line of each page is its
    // title.
    ASSERT_EQ(pages.size(), 6u) << pagesText;
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(pages[3 * e][0], "Adatlap 2019");
        EXPECT_EQ(pages[3 * e + 1][0], "Adatlap 2019 II.");
        EXPECT_EQ(pages[3 * e + 2][0], "Adatlap 2019 III.");
    }
    EXPECT_TRUE(testsupport::MatchesGolden("lists/occasional/golden/List_Adatlap", "two-employees", pagesText,
                                           testsupport::Encoding::Utf8, "pages.txt"));
}

TEST_F(ListAdatlapTest, ExportsToPdf) {
    // The date and time are fixed so the exported file's content does not depend on the clock.
    os::FixedClock clock(os::EncodeDate(2019, 8, 10) + os::EncodeTime(9, 0, 0));
    TList_AdatlapForm form;
    Show(form);
    dialogs.Answer(ui::Ok);
    // PdfExport is created before the click so it can answer the export dialogs the run shows.
    testsupport::PdfExport pdf(dialogs);
    form.BitBtn1->click();
    ASSERT_FALSE(pdf.pdf.empty());
    pdf.Check();
    EXPECT_EQ(pdf.pages, 6);
}

// Tab goes through the buttons as they stand ("Lekérdezés", "Jogcímek
// aktualizálása", "Kilépés"), and the workplace range the form keeps hidden
// shows none of its labels: only the employee range's "-tól" and "-ig".
TEST_F(ListAdatlapTest, TabFollowsTheButtonsAndTheHiddenRangeShowsNoLabel) {
    TList_AdatlapForm form;
    Show(form);
    // The window is activated first, otherwise setting focus and Tab have no effect.
    testsupport::Activate(form);
    form.BitBtn1->setFocus();
    // Each Tab press moves focus from the previous button to the next.
    for (QPushButton* next : {form.BitBtn3, form.BitBtn2}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->text().toStdString();
    }
    std::map<std::string, int> sides;
    // Only visible labels are counted, so the hidden workplace range's labels do not add to the
    // tally.
    for (const QLabel* l : form.findChildren<QLabel*>())
        if (l->isVisible() && (l->text() == "-tól" || l->text() == "-ig")) ++sides[l->text().toStdString()];
    EXPECT_EQ(sides, (std::map<std::string, int>{{"-ig", 1}, {"-tól", 1}}));
    for (const char* workplace : {"MaskEdit1", "MaskEdit2"})
        EXPECT_FALSE(form.NameLabel(workplace)->isVisible());
}

TEST_F(ListAdatlapTest, PlacementsNeverLoadedAreRefreshedWhenTheFormOpens) {
    // The year's pay item table holds placements, including an item 830 the company lacks. Item
    // 100 has an empty placement in the company's table, which makes the form refresh when it
    // opens.
    AddRows(YearPayItemTable(), {"JC_KOD", "JC_NEV", "JC_ADATLSOR", "JC_ADATLOSZL"},
            {{"100", "Alapbér", 1, "D"}, {"830", "Hozott adó", 65, "B"}});
    AddRows("Jogcim_001", {"JC_KOD", "JC_ADATLSOR"}, {{"100", db::Variant()}});
    // Queues the Ok for the message the refresh shows while the form opens.
    dialogs.Answer(ui::Ok);
    TList_AdatlapForm form;
    Show(form);
    // The items from "800" that saved rows use stay as they are, named.
    EXPECT_EQ(dialogs.Text(0),
              "A jogcímek aktualizálása megtörtént\rA számfejtett sorok által használt hozott jogcímek "
              "változatlanul megmaradtak:\r810 Hozott tagdíj\r820 Hozott jövedelem");
    db::Table& j = *DM1->TableJogcim;
    ASSERT_TRUE(j.Locate("JC_KOD", std::string("100")));
    // Item 100 takes its placement, 1, from the year's table. Item 810 keeps its 55 because saved
    // rows use it, and item 830 is now present.
    EXPECT_EQ(j.FieldByName("JC_ADATLSOR").AsString(), "1");
    ASSERT_TRUE(j.Locate("JC_KOD", std::string("810")));
    EXPECT_EQ(j.FieldByName("JC_ADATLSOR").AsString(), "55");
    EXPECT_TRUE(j.Locate("JC_KOD", std::string("830")));
    // Once the refresh has run, the pay item table is left read-only.
    EXPECT_TRUE(j.ReadOnly);
    // Loaded now: the button runs it again on request only.
    dialogs.Answer(ui::Ok);
    form.BitBtn3->click();
    // The button's run adds one dialog to the one shown at opening, and the button's caption stays
    // the same.
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(form.BitBtn3->text(), "Jogcímek aktualizálása");
}

}  // namespace
