// The declaration check and the amounts to transfer: rows by tax type and by
// account from the year's payroll rows, the sole trader apart from the
// employees, the thousands that add up, and the columns of the ticked months.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <map>

#include "core/StartValues.h"
#include "lists/summary/List_BevEll.h"
#include "lists/summary/List_BevEllQR.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/report/PageText.h"
#include "support/ListFixture.h"
#include "support/OwnerWithdrawal.h"

namespace {

using testsupport::AddRows;
using testsupport::PageLines;

// Tests the declaration check and the transfer list. The fixture sets up one company whose
// sole-trader tax number matches one employee, two workplaces and a year's payroll rows. Each test
// shows a TList_BevEllForm, runs it and reads the work table back by block and row key. With no
// month ticked, the form prints every month plus a total, then an account block with the amounts
// in thousands. Ticking months switches to transfer mode, which prints only those months and fills
// in account numbers. The sole trader is kept on rows of his own, and CheckBox1 leaves him out.
class ListBevEllTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        // CG_EVADOAZ equals Tulaj Tamás's DG_ADOAZ, and this is how the form finds him as the sole
        // trader. The test with another tax number finds nobody.
        AddRows("Cegek", {"CG_KOD", "CG_EVADOAZ"}, {{"001", "8123456789"}});
        AddRows("MHely_001", {"MH_KOD", "MH_NEV"}, {{"000001", "Központ"}, {"000002", "Telep"}});
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_ADOAZ"},
                {{"00000000001", "Kovács Anna", "000001", "8111111111"},
                 {"00000000002", "Tulaj Tamás", "000001", "8123456789"},
                 {"00000000003", "Telepi Teréz", "000002", "8222222222"}});
        // clang-format off
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",     "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_JARALAP"},
                {{"00000000001",   "Kovács Anna",  "000001",     1,          "2019.02.05",  "320",      1400.0,      0.0},
                 {"00000000001",   "Kovács Anna",  "000001",     2,          "2019.03.05",  "320",      1400.0,      0.0},
                 {"00000000001",   "Kovács Anna",  "000001",     3,          "2019.04.05",  "320",      1400.0,      0.0},
                 {"00000000001",   "Kovács Anna",  "000001",     1,          "2019.02.05",  "306",      500.0,       1000.0},
                 {"00000000001",   "Kovács Anna",  "000001",     1,          "2019.02.05",  "328",      300.0,       0.0},
                 {"00000000002",   "Tulaj Tamás",  "000001",     1,          "2019.02.05",  "320",      10000.0,     0.0},
                 {"00000000002",   "Tulaj Tamás",  "000001",     1,          "2019.02.05",  "328",      200.0,       0.0},
                 // her row names the range's workplace, her record (moved since) does not
                 {"00000000003",   "Telepi Teréz", "000001",     1,          "2019.02.05",  "320",      99999.0,     0.0}});
        // clang-format on
    }

    // Runs the list; the printed lines of every page.
    std::vector<QStringList> Run(TList_BevEllForm& form) {
        std::vector<QStringList> pages = ListFixtureTest::Run(form);
        // Every run of this fixture also requires the progress bar to be back at 0 afterwards.
        EXPECT_EQ(form.ProgressBar1->value(), 0);
        return pages;
    }

    // One work-table row: its texts plus those amount fields that are not null. Header and end
    // rows therefore compare as an empty map.
    struct Sor {
        std::string nev, anem, bankszla, szoveg;
        std::map<std::string, double> osszeg;  // "1_OSSZEG" ... ; null fields absent
    };
    static std::map<std::string, Sor> Rows() {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = BevEllTabla().TableName();
        t.Open();
        std::map<std::string, Sor> rows;
        for (t.First(); !t.Eof(); t.Next()) {
            Sor s{t.FieldByName("NEV").AsString(),
                  t.FieldByName("ANEM").AsString(),
                  t.FieldByName("BANKSZLA").AsString(),
                  t.FieldByName("SZOVEG").AsString(),
                  {}};
            // Only these five amount fields are read, so the other months' columns are not
            // compared here.
            for (const char* f : {"1_OSSZEG", "1_JARALAP", "2_OSSZEG", "3_OSSZEG", "SUM_OSSZEG"})
                if (!t.FieldByName(f).IsNull()) s.osszeg[f] = t.FieldByName(f).AsFloat();
            // Rows are keyed as BLOKK/SOR, for example B001/IR_001. A repeated key keeps the last
            // row read.
            rows[t.FieldByName("BLOKK").AsString() + "/" + t.FieldByName("SOR").AsString()] = s;
        }
        t.Close();
        return rows;
    }
    // True when any line of the page contains the text anywhere in it.
    static bool Has(const QStringList& page, const QString& text) {
        for (const QString& l : page)
            if (l.contains(text)) return true;
        return false;
    }
    // Returns the first line, page by page, that starts with start. It returns an empty string
    // when none does, so a missing line shows up as a mismatch rather than a crash.
    static QString LineWith(const std::vector<QStringList>& pages, const QString& start) {
        for (const QStringList& p : pages)
            for (const QString& l : p)
                if (l.startsWith(start)) return l;
        return {};
    }
};

TEST_F(ListBevEllTest, DeclarationCheckWithTheSoleTrader) {
    TList_BevEllForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Összesítő listák/Bevallás ellenőrző - Utalandó tételek");
    // The owner is found from the company's tax number: his number, name and tax number are shown
    // and his field is locked. ListBox1 stays empty because a sole trader was found, and with no
    // month ticked the form is in check mode.
    EXPECT_EQ(form.Text("MaskEdit3"), "00000000002");
    EXPECT_EQ(form.Label2->text(), "Tulaj Tamás");
    EXPECT_EQ(form.Text("Edit3"), "8123456789");
    EXPECT_FALSE(form.Edit("MaskEdit3")->isEnabled());
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_FALSE(form.UtalandoMod());

    const std::vector<QStringList> pages = Run(form);
    const auto rows = Rows();
    // This count covers the check block plus the account block. The transfer test below expects 1
    // + 15 + 1, the account block alone.
    EXPECT_EQ(rows.size(), 28u + 1 + 1 + 15 + 1);
    // The employees and the owner apart; Telepi Teréz's January with the
    // workplace it was computed for.
    EXPECT_EQ(rows.at("B001/IR_001").osszeg, (std::map<std::string, double>{{"1_OSSZEG", 101399},
                                                                            {"1_JARALAP", 0},
                                                                            {"2_OSSZEG", 1400},
                                                                            {"3_OSSZEG", 1400},
                                                                            {"SUM_OSSZEG", 104199}}));
    EXPECT_EQ(rows.at("B001/IR_001").anem, "290");
    EXPECT_EQ(rows.at("B001/IR_002").osszeg.at("SUM_OSSZEG"), 10000);
    // Item 306's base of 1000 appears in the base column of IR_006.
    EXPECT_EQ(rows.at("B001/IR_006").osszeg.at("1_JARALAP"), 1000);
    // The allowance row takes the owner's 328 too (he is not excluded).
    EXPECT_EQ(rows.at("B001/IR_017").osszeg.at("SUM_OSSZEG"), -500);
    // The account block repeats the totals: B002/IR_011 has the same 104199, IR_001 the owner's
    // 10000 and IR_010 the -500.
    EXPECT_EQ(rows.at("B002/IR_011").osszeg.at("SUM_OSSZEG"), 104199);
    EXPECT_EQ(rows.at("B002/IR_001").osszeg.at("SUM_OSSZEG"), 10000);
    EXPECT_EQ(rows.at("B002/IR_010").osszeg.at("SUM_OSSZEG"), -500);
    EXPECT_EQ(rows.at("B002/FEJ").nev, "Mindösszesen");
    EXPECT_TRUE(rows.at("B002/FEJ").osszeg.empty());
    EXPECT_TRUE(rows.at("B001/VEGE").osszeg.empty());
    EXPECT_EQ(rows.at("B002/IR_011").bankszla, "");  // account numbers only when transferring

    ASSERT_GE(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "Bevallás ellenőrző"));
    EXPECT_TRUE(Has(pages[0], "Január | Február"));
    EXPECT_TRUE(Has(pages[0], "Dec. | Összesen"));
    // The accounts start on a new page, after the check block has ended.
    EXPECT_FALSE(Has(pages[0], "Mindösszesen"));
    // Check mode prints all twelve months and then the total.
    EXPECT_EQ(LineWith(pages, "SZJA | 290"),
              "SZJA | 290 | 101399 | 1400 | 1400 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 104199");
    // 101.4, 102.8 and 104.2 thousand to date print as 101, 2, 1 and then 0, total 104.
    bool found = false;
    // Page 0 holds only the check block, so the thousands line is looked for from page 1 on, on
    // the line after each SZJA 290 line. found proves that at least one such line was there.
    for (size_t p = 1; p < pages.size(); ++p)
        for (int i = 0; i + 1 < pages[p].size(); ++i)
            if (pages[p][i].startsWith("SZJA | 290")) {
                EXPECT_EQ(pages[p][i + 1], "ezer Ft | 101 | 2 | 1 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 104");
                found = true;
            }
    EXPECT_TRUE(found);
}

// Telepi Teréz's January was computed at 000001: 000002, her workplace of
// today, shows nothing of it; a row that kept no workplace goes by the record.
TEST_F(ListBevEllTest, AMonthStaysWithTheWorkplaceItsRowsWereComputedFor) {
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"},
            {{"00000000003", "Telepi Teréz", "", 2, "2019.03.05", "320", 20001.0}});
    TList_BevEllForm form;
    Show(form);
    // Both workplace bounds at 000002 leave out her January row, which was computed at 000001. Her
    // February row stays: 0 in January and 20001 in February.
    form.Edit("MaskEdit1")->setText("000002");
    form.Edit("MaskEdit2")->setText("000002");
    const std::vector<QStringList> pages = Run(form);
    EXPECT_EQ(LineWith(pages, "SZJA | 290"),
              "SZJA | 290 | 0 | 20001 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 20001");
}

TEST_F(ListBevEllTest, TransferModePrintsTheTickedMonths) {
    TList_BevEllForm form;
    Show(form);
    form.Check("CheckBox1")->setChecked(true);  // without the sole trader
    form.findChild<QCheckBox*>("cbHo03")->setChecked(true);
    form.findChild<QCheckBox*>("cbHo04")->setChecked(true);
    // With months 3 and 4 ticked the form reports transfer mode.
    ASSERT_TRUE(form.UtalandoMod());
    const std::vector<QStringList> pages = Run(form);

    const auto rows = Rows();
    // Only the account block is written, so check-block rows such as B001/IR_001 are absent.
    EXPECT_EQ(rows.size(), 1u + 15 + 1);
    EXPECT_EQ(rows.count("B001/IR_001"), 0u);
    EXPECT_EQ(rows.at("B002/IR_011").bankszla, "10032000-06055950");
    EXPECT_EQ(rows.at("B002/IR_011").szoveg, "NAV Személyi jövedelemadó beszedési számla");
    // The owner's amounts nowhere, not even in the allowance.
    EXPECT_EQ(rows.at("B002/IR_001").osszeg.at("SUM_OSSZEG"), 0);
    // -300 is Kovács Anna's 328 alone, since the owner's 200 is left out.
    EXPECT_EQ(rows.at("B002/IR_010").osszeg.at("SUM_OSSZEG"), -300);

    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(Has(pages[0], "Utalandó tételek"));
    EXPECT_TRUE(Has(pages[0], "Március | Április"));
    EXPECT_FALSE(Has(pages[0], "Január"));
    EXPECT_FALSE(Has(pages[0], "Összesen"));
    // March shows 1400 and April 0: one column per ticked month and no total column.
    EXPECT_EQ(LineWith(pages, "SZJA | 290"), "SZJA | 290 | 1400 | 0");
    EXPECT_EQ(LineWith(pages, "Utalandó | ezer Ft"), "Utalandó | ezer Ft | 0 | 0");  // the first account row
    EXPECT_EQ(LineWith(pages, "10032000-06055950"),
              "10032000-06055950 | NAV Személyi jövedelemadó beszedési számla");

    // Ticking all twelve months brings back the full row and the total column. CheckBox1 is still
    // ticked, but that leaves SZJA 290 unchanged, because the owner's tax sits on his own row.
    for (int m = 1; m <= 12; ++m)
        form.findChild<QCheckBox*>(QString("cbHo%1").arg(m, 2, 10, QChar('0')))->setChecked(true);
    const std::vector<QStringList> all = Run(form);
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(Has(all[0], "Dec. | Összesen"));
    EXPECT_EQ(LineWith(all, "SZJA | 290"),
              "SZJA | 290 | 101399 | 1400 | 1400 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 104199");
}

// The owner's March withdrawal recorded through the payroll form: his tax
// advance and his charges stand in his own rows.
TEST_F(ListBevEllTest, TheOwnersWithdrawalIsDeclaredOnHisOwnRows) {
    AddRows("Dolgozo_001",
            {"DG_TORZSSZAM", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_NAPIKOTORA", "DG_NYUGJAR",
             "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA", "DG_VALLALKMINBER"},
            {{"00000000002", "2015.01.01", "0", "6", 8, "I", "I", "I", "I", "I", 149000}});
    os::FixedClock clock{os::EncodeDate(2019, 4, 10)};
    testsupport::RecordWithdrawal(dialogs, "00000000002", 3, "100000");
    TList_BevEllForm form;
    Show(form);
    Run(form);
    const auto rows = Rows();
    const std::pair<const char*, double> owner[] = {{"B001/IR_002", 15000}, {"B001/IR_005", 14900},
                                                    {"B001/IR_007", 8940},  {"B001/IR_009", 6705},
                                                    {"B001/IR_011", 3353},  {"B001/IR_018", 32687}};
    // Each owner row is checked in the March column, and the row key is printed on failure.
    for (const auto& [row, amount] : owner) EXPECT_EQ(rows.at(row).osszeg.at("3_OSSZEG"), amount) << row;
    // IR_002 is named as the owner's tax row.
    EXPECT_EQ(rows.at("B001/IR_002").nev, "SZJA EV");
    EXPECT_EQ(rows.at("B001/IR_001").osszeg.at("3_OSSZEG"), 1400);  // the employees' alone
}

TEST_F(ListBevEllTest, NoSoleTraderInThePayroll) {
    // With this tax number for company 001, no employee matches, so no sole trader is found.
    AddRows("Cegek", {"CG_KOD", "CG_EVADOAZ"}, {{"001", "8999999999"}});
    TList_BevEllForm form;
    Show(form);
    ASSERT_EQ(form.ListBox1->count(), 1);
    EXPECT_EQ(form.ListBox1->item(0)->text(), "Nem található egyéni vállalkozó a számfejtésben.");
    EXPECT_EQ(form.Text("MaskEdit3"), "");
    // The note goes into ListBox1 and no dialog is raised.
    EXPECT_TRUE(dialogs.Shown().empty());
    // CheckBox1 is ticked, but with no owner found it leaves nobody out.
    form.Check("CheckBox1")->setChecked(true);
    Run(form);
    const auto rows = Rows();
    // Everybody is one of the others; the owner rows stay at zero.
    EXPECT_EQ(rows.at("B001/IR_001").osszeg.at("SUM_OSSZEG"), 114199);
    // IR_002 gets no amount because no row was matched to an owner.
    EXPECT_EQ(rows.at("B001/IR_002").osszeg.at("SUM_OSSZEG"), 0);
    EXPECT_EQ(rows.at("B001/IR_017").osszeg.at("SUM_OSSZEG"), -500);
}

// Each month is the rounded year-to-date total minus the previous rounded total, so in each case
// the twelve columns add up to the thirteenth. For 1400 a month, the year-to-date amounts are 1.4,
// 2.8 and 4.2 thousand; they round to 1, 3 and 4 and print as 1, 2 and 1. Halves round away from
// zero: -1.5 thousand becomes -2.
TEST(BevEllThousands, AddUpToTheYearToDate) {
    // clang-format off
    const struct { std::array<double, 12> months; std::array<long long, 13> expected; } cases[] = {
        {{1400, 1400, 1400}, {1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}},
        // 0.5, 0.5, 1.5 thousand to date: no swing to -1 in February
        {{500, 0, 1000},     {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        {{-1500},            {-2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(EzerForintok(c.months), c.expected);
}

}  // namespace
