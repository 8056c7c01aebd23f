// The labour statistics: every cell a count or sum over the month's rows of
// the employees in employment, the totals from the cells, the amounts in
// thousands; one row in the work table, replaced by each run.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <map>
#include <stdexcept>
#include <tuple>

#include "controls/NumEdits.h"
#include "core/StartValues.h"
#include "lists/summary/List_Stat.h"
#include "lists/summary/List_StatQR.h"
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

// The cell statement called `failing` (counted from 1) fails.
class FailingStatForm : public TList_StatForm {
public:
    int failing = 0;
    int calls = 0;

protected:
    double Eredmeny(const ListSql& sql) override {
        if (++calls == failing) throw std::runtime_error("no such column: tSzamf.SF_HIBA");
        return TList_StatForm::Eredmeny(sql);
    }
};

class ListStatTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"},
                {{"000001", "Központ", "000001"}, {"000005", "Raktár", "000001"}});
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_KERESET"},
                {{"100", "Alapbér", "I"},
                 {"110", "Túlóra", "I"},
                 {"120", "Prémium", "N"},
                 {"160", "Egyéb munkajövedelem", "N"}});
        // clang-format off
        AddRows("Dolgozo_001",
                {"DG_TORZSSZAM", "DG_NEV",  "DG_MHKOD", "DG_JOGIALL", "DG_BELEPDAT", "DG_KILEPDAT", "DG_NAPIKOTORA", "DG_HETIKOTORA", "DG_FEOR", "DG_ALLAMP"},
                {{"00000000001", "Fizikai", "000001",   "N",          "2018.01.01",  db::Variant(), 8.0,             40.0,            "7111",    "HUN"},
                 {"00000000002", "Szellemi", "000001",  "N",          "2018.01.01",  db::Variant(), 8.0,             40.0,            "2511",    "svk"},
                 {"00000000003", "Részes",  "000001",   "N",          "2018.01.01",  db::Variant(), 6.0,             10.0,            "9112",    "HUN"},
                 {"00000000004", "FEOR nélkül", "000001", "N",        "2018.01.01",  db::Variant(), 4.0,             10.0,            "",        "HUN"},
                 {"00000000005", "Hatvan felett", "000001", "N",      "2018.01.01",  db::Variant(), 4.0,             20.0,            "4111",    "HUN"},
                 // the month's last day is still in it
                 {"00000000011", "Utolsó nap", "000001", "N",         "2019.03.31",  db::Variant(), 8.0,             40.0,            "7111",    "HUN"},
                 // in no cell: not "N", entry after the month, exit before it (an entry date is required)
                 {"00000000006", "Üres jogáll", "000001", "",         "2018.01.01",  db::Variant(), 8.0,             40.0,            "7111",    "HUN"},
                 {"00000000007", "Más jogáll", "000001", "M",         "2018.01.01",  db::Variant(), 8.0,             40.0,            "7111",    "HUN"},
                 {"00000000008", "Belépés után", "000001", "N",       "2019.04.01",  db::Variant(), 8.0,             40.0,            "7111",    "HUN"},
                 {"00000000009", "Kilépett", "000001",  "N",          "2018.01.01",  "2019.02.28",  8.0,             40.0,            "7111",    "HUN"}});
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_ORA", "SF_OSSZEG"},
                {{"00000000001",   "Fizikai",  3,          "2019.04.05",  "100",      160.0,    1000.0},
                 {"00000000001",   "Fizikai",  3,          "2019.04.05",  "110",      10.0,     499.0},
                 {"00000000001",   "Fizikai",  3,          "2019.04.05",  "120",      0.0,      2000.0},
                 {"00000000002",   "Szellemi", 3,          "2019.04.05",  "100",      168.0,    1500.0},
                 {"00000000002",   "Szellemi", 3,          "2019.04.05",  "160",      0.0,      3000.0},
                 {"00000000003",   "Részes",   3,          "2019.04.05",  "100",      40.0,     50000.0},
                 {"00000000004",   "FEOR nélkül", 3,       "2019.04.05",  "100",      20.0,     20000.0},
                 {"00000000005",   "Hatvan felett", 3,     "2019.04.05",  "100",      30.0,     10000.0},
                 {"00000000011",   "Utolsó nap", 3,        "2019.04.05",  "120",      0.0,      1000.0},
                 // another month and a pay item missing from the pay-item table
                 {"00000000001",   "Fizikai",  2,          "2019.03.05",  "100",      100.0,    100000.0},
                 {"00000000001",   "Fizikai",  3,          "2019.04.05",  "999",      100.0,    100000.0},
                 {"00000000006",   "Üres jogáll", 3,       "2019.04.05",  "100",      100.0,    100000.0},
                 {"00000000007",   "Más jogáll", 3,        "2019.04.05",  "100",      100.0,    100000.0},
                 {"00000000008",   "Belépés után", 3,      "2019.04.05",  "100",      100.0,    100000.0},
                 {"00000000009",   "Kilépett", 3,          "2019.04.05",  "100",      100.0,    100000.0},
                 {"00000000010",   "Nincs dolgozó", 3,     "2019.04.05",  "100",      100.0,    100000.0}});
        // clang-format on
    }

    // Runs the list and returns the printed lines of its page.
    QStringList Run(TList_StatForm& form) {
        const std::vector<QStringList> pages = ListFixtureTest::Run(form);
        EXPECT_EQ(pages.size(), 1u);
        EXPECT_EQ(form.ProgressBar1->value(), 0);
        return pages.empty() ? QStringList() : pages[0];
    }

    // The rows of the work table, cell by cell.
    static std::vector<std::map<std::string, double>> Cells() {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = StatTabla().TableName();
        t.Open();
        std::vector<std::map<std::string, double>> rows;
        for (t.First(); !t.Eof(); t.Next()) {
            std::map<std::string, double> row;
            for (const std::string& m : StatMezok()) row[m] = t.FieldByName(m).AsFloat();
            rows.push_back(row);
        }
        t.Close();
        return rows;
    }
    static double Day(int y, int m, int d) { return os::EncodeDate(y, m, d); }
};

TEST_F(ListStatTest, MonthAndWorkplaceDefaults) {
    TList_StatForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Összesítő listák/Munkaügyi adatok");
    EXPECT_EQ(form.Month("CurrencyEdit1"), 3);
    // From the workplace table: no payroll row names "000005".
    EXPECT_EQ(form.Text("MaskEdit1"), "000001");
    EXPECT_EQ(form.Text("MaskEdit2"), "000005");
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    form.Edit("MaskEdit2")->clear();
    form.NyomtatasMehet();
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

TEST_F(ListStatTest, MonthEndsFromTheDateHelper) {
    // clang-format off
    const struct { int year, month, lastDay; } cases[] = {
        {2019, 2, 28}, {2020, 2, 29}, {2019, 4, 30}, {2019, 12, 31},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto [tol, ig] = StatIdoszak(c.year, c.month);
        EXPECT_EQ(tol, Day(c.year, c.month, 1));
        EXPECT_EQ(ig, Day(c.year, c.month, c.lastDay)) << c.year << "." << c.month;
    }
}

TEST_F(ListStatTest, CellsOfTheFixtureEmployees) {
    os::FixedClock clock(Day(2019, 4, 10));
    TList_StatForm form;
    Show(form);
    dialogs.Answer(ui::Ok);
    Run(form);  // a second run replaces the first one's table
    dialogs.Answer(ui::Ok);
    const QStringList p = Run(form);
    const std::string& text = pagesText;
    // Before the list, those whom its staff rows leave out for their record.
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(dialogs.Text(3), dialogs.Text(0));  // each run says it
    EXPECT_EQ(
        dialogs.Text(0),
        "A lista nem teljes!\n\n"
        "1 dolgozó nem szerepel az 1.1-1.4. és a 2.1-2.2. sorokban, mert a \"FEOR\" mezője "
        "(\"Munkaszerződési adatok\" fül) üres, "
        "vagy nem 1-9 számjeggyel kezdődik:\n00000000004 FEOR nélkül\n\n"
        "2 dolgozó egyik sorban sem szerepel, mert a \"Jogi állomány\" mezője (\"Személyi adatok\" fül) üres "
        "vagy érvénytelen:\n"
        "00000000006 Üres jogáll\n00000000007 Más jogáll");

    const auto rows = Cells();
    ASSERT_EQ(rows.size(), 1u);
    std::map<std::string, double> expected;
    for (const std::string& m : StatMezok()) expected[m] = 0;
    // clang-format off
    const std::map<std::string, double> filled = {
        // 1.1: 1 499 Ft of earnings print as 1, the bonuses 3 000 as 3; the
        // employee who entered on the month's last day counts
        {"S11A", 2}, {"S11B", 1}, {"S11D", 3},
        // 1.2: 1 500 Ft as 2; the foreign employee also in 1.9
        {"S12A", 1}, {"S12B", 2}, {"S12C", 3},
        // the part-timer of 80 hours a month; the "9112" one of 40 is in 1.5 alone
        {"S14A", 1}, {"S14B", 10},
        // the part-timer under 60 hours and the one without FEOR
        {"S15A", 2}, {"S15B", 70},
        // each employee once
        {"S18A", 6}, {"S18B", 83}, {"S18C", 3}, {"S18D", 3},
        {"S19A", 1}, {"S19B", 2}, {"S19C", 3},
        {"S111A", 13}, {"S111B", 167}, {"S111C", 9}, {"S111D", 6},
        // item 110 in the staff row and in 2.5
        {"S21A", 170}, {"S22A", 168}, {"S23A", 30}, {"S24A", 60}, {"S25A", 10}, {"S27A", 438},
    };
    // clang-format on
    for (const auto& [cell, value] : filled) expected[cell] = value;
    for (const auto& [cell, value] : expected) EXPECT_EQ(rows[0].at(cell), value) << cell;

    EXPECT_TRUE(p.contains("Őrség | Dátum : | 2019.04.10")) << p.join("\n").toStdString();
    EXPECT_TRUE(p.contains("1.1 | Teljes munkaidős fizikai foglalkoztatásúak | 2 | 1 | 0 | 3"));
    EXPECT_TRUE(p.contains("1.6 | Egyéb, állományba nem tartozó munkavállalók | 0 | 0 | 0"));
    EXPECT_TRUE(p.contains("2.1 | Teljes munkaidóben foglalkoztatott fizikaiak teljesített munkaórái | 170"));
    EXPECT_TRUE(p.contains("2.6 | Kölcsönvett munkavállalók | 0"));
    EXPECT_TRUE(testsupport::MatchesGolden("lists/summary/golden/List_StatQR", "marcius", text,
                                           testsupport::Encoding::Utf8, "pages.txt"));
}

// Kovács worked at 000001 in March and has been at 000005 since: March's
// cells of 000001 count him and his hours, 000005 alone shows nothing of March.
TEST_F(ListStatTest, AMonthsCellsTakeTheWorkplaceItsRowsWereComputedFor) {
    AddRows("Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_JOGIALL", "DG_BELEPDAT", "DG_NAPIKOTORA",
             "DG_HETIKOTORA", "DG_FEOR", "DG_ALLAMP"},
            {{"00000000012", "Kovács Vándor", "000005", "N", "2018.01.01", 8.0, 40.0, "7111", "HUN"}});
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_ORA",
             "SF_OSSZEG"},
            {{"00000000012", "Kovács Vándor", "000001", 3, "2019.04.05", "100", 160.0, 400000.0}});
    struct Case {
        const char* workplace;
        std::map<std::string, double> cells;
        bool incomplete;  // the fixture's employees its rows leave out are named
    };
    // 000001: the fixture's cells (CellsOfTheFixtureEmployees) and his.
    const Case cases[] = {
        {"000001", {{"S11A", 3}, {"S11B", 401}, {"S18A", 7}, {"S18B", 483}, {"S21A", 330}}, true},
        {"000005", {{"S11A", 0}, {"S11B", 0}, {"S18A", 0}, {"S18B", 0}, {"S21A", 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workplace);
        TList_StatForm form;
        Show(form);
        form.Edit("MaskEdit1")->setText(c.workplace);
        form.Edit("MaskEdit2")->setText(c.workplace);
        if (c.incomplete) dialogs.Answer(ui::Ok);
        Run(form);
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), 1u);
        for (const auto& [cell, value] : c.cells) EXPECT_EQ(cells[0].at(cell), value) << cell;
    }
}

// A part-timer is in one staff row by his monthly hours, so the total
// counts each employee and his pay once; a foreign one is once in 1.9.
TEST_F(ListStatTest, APartTimerCountsOnceInTheTotals) {
    // clang-format off
    AddRows("Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV",   "DG_MHKOD", "DG_JOGIALL", "DG_BELEPDAT", "DG_NAPIKOTORA", "DG_HETIKOTORA", "DG_FEOR", "DG_ALLAMP"},
            {{"00000000021", "Teljes A", "000001",   "N",          "2018.01.01",  8.0,             40.0,            "7111",    "HUN"},
             {"00000000022", "Teljes B", "000001",   "N",          "2018.01.01",  8.0,             40.0,            "2511",    "HUN"},
             {"00000000023", "Teljes C", "000001",   "N",          "2018.01.01",  8.0,             40.0,            "8121",    "HUN"},
             // 20 hours a week: 80 a month; 10 hours a week: 40
             {"00000000024", "Húszórás", "000001",   "N",          "2018.01.01",  4.0,             20.0,            "9112",    "HUN"},
             {"00000000025", "Tízórás",  "000001",   "N",          "2018.01.01",  2.0,             10.0,            "9112",    "HUN"},
             {"00000000026", "Külföldi", "000001",   "N",          "2018.01.01",  2.0,             10.0,            "9112",    "SVK"}});
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_ORA", "SF_OSSZEG"},
            {{"00000000021",   "Teljes A", 12,         "2020.01.05",  "100",      168.0,    400000.0},
             {"00000000022",   "Teljes B", 12,         "2020.01.05",  "100",      168.0,    500000.0},
             {"00000000023",   "Teljes C", 12,         "2020.01.05",  "100",      168.0,    402000.0},
             {"00000000024",   "Húszórás", 12,         "2020.01.05",  "100",      84.0,     110000.0},
             {"00000000025",   "Tízórás",  12,         "2020.01.05",  "100",      42.0,     40000.0},
             {"00000000026",   "Külföldi", 11,         "2019.12.05",  "100",      42.0,     40000.0}});
    // clang-format on
    struct Case {
        int month;
        std::map<std::string, double> cells;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {12, {{"S13A", 1}, {"S13B", 110}, {"S15A", 1}, {"S15B", 40}, {"S18A", 5}, {"S18B", 1452},
              {"S19A", 0}, {"S111A", 10}, {"S111B", 2904}},
         "three full-timers and two part-timers"},
        {11, {{"S13A", 0}, {"S15A", 1}, {"S15B", 40}, {"S18A", 1}, {"S18B", 40}, {"S19A", 1}, {"S19B", 40},
              {"S111A", 3}, {"S111B", 120}},
         "a foreign part-timer of 10 hours a week"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TList_StatForm form;
        Show(form);
        form.MonthEdit("CurrencyEdit1")->SetValue(c.month);
        Run(form);
        const auto rows = Cells();
        ASSERT_EQ(rows.size(), 1u);
        for (const auto& [cell, value] : c.cells) EXPECT_EQ(rows[0].at(cell), value) << cell;
    }
}

// A casual worker (simplified employment, 281A with its charge 281B, and
// no hours in his record) is paid in no earnings cell, so a month of that
// work alone counts him in no staff row, and the closing message names him;
// a month with other pay counts him as everybody. May: seven full-timers,
// one part-timer under 60 hours and the casual worker.
TEST_F(ListStatTest, ACasualWorkersMonthOfSimplifiedEmploymentAloneIsInNoStaffRow) {
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_KERESET"},
            {{"100", "Alapbér", "1", "I"},
             {"281A", "Egyszerűsített foglalkoztatás", "1", "N"},
             {"281B", "Egyszerűsített foglalkoztatás közterhe", "8", "N"},
             {"750", "Kifizetendő", "0", "N"}});
    const std::vector<std::string> header = {"DG_TORZSSZAM",  "DG_NEV",      "DG_MHKOD",
                                             "DG_JOGIALL",    "DG_BELEPDAT", "DG_NAPIKOTORA",
                                             "DG_HETIKOTORA", "DG_FEOR",     "DG_ALLAMP"};
    testsupport::RowTable staff;
    for (int i = 1; i <= 7; ++i)
        staff.push_back({"0000000004" + std::to_string(i), "Teljes " + std::to_string(i), "000001", "N",
                         "2018.01.01", 8.0, 40.0, "7111", "HUN"});
    staff.push_back({"00000000048", "Részes", "000001", "N", "2018.01.01", 2.0, 10.0, "9112", "HUN"});
    staff.push_back({"00000000049", "Alkalmi Antal", "000001", "N", "2018.01.01", 0.0, 0.0, "9310", "HUN"});
    AddRows("Dolgozo_001", header, staff);
    testsupport::RowTable rows;
    for (int month : {5, 6})
        for (int i = 1; i <= 8; ++i)
            rows.push_back({"0000000004" + std::to_string(i), month, "2019.06.05", "100", 100000.0});
    // May: the casual work and its charge beside the informational total;
    // June: a wage besides; July: the charge alone.
    for (const auto& [month, code, amount] :
         std::vector<std::tuple<int, const char*, double>>{{5, "281A", 8000},
                                                           {5, "281B", 1000},
                                                           {5, "750", 8000},
                                                           {6, "281A", 8000},
                                                           {6, "100", 20000},
                                                           {7, "281B", 1000}})
        rows.push_back({"00000000049", month, "2019.06.05", code, amount});
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"}, rows);

    const std::string named =
        "A lista nem teljes!\n\n1 dolgozó egyik sorban sem szerepel, mert a hónapban csak egyszerűsített "
        "foglalkoztatása (281A, 281B) volt:\n00000000049 Alkalmi Antal";
    struct Case {
        int month;
        double s15a, s18a, s111a;
        bool named;
    };
    const Case cases[] = {{5, 1, 8, 16, true}, {6, 2, 9, 18, false}, {7, 0, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        TList_StatForm form;
        Show(form);
        form.MonthEdit("CurrencyEdit1")->SetValue(c.month);
        const size_t shown = dialogs.Shown().size();
        if (c.named) dialogs.Answer(ui::Ok);
        Run(form);
        int told = 0;
        for (size_t i = shown; i < dialogs.Shown().size(); ++i)
            if (dialogs.Shown()[i].icon == ui::Icon::Warning) {
                EXPECT_EQ(dialogs.Text(i), named);
                ++told;
            }
        EXPECT_EQ(told, c.named ? 1 : 0);
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0].at("S15A"), c.s15a);
        EXPECT_EQ(cells[0].at("S18A"), c.s18a);
        EXPECT_EQ(cells[0].at("S111A"), c.s111a);
    }
}

// Only the month's staff is in a staff row: a commission fee without
// earnings, and a month of CSED, GYED or GYES alone, are no staff headcount
// whatever their rows' amounts (0 Ft where the fund pays),
// and the closing message names them (rows 1.6 and 1.7 are the user's to
// fill); a month of sick pay alone, or a child-care benefit beside a wage,
// counts as before. Each one is placed by the version of his record valid in
// the month, not by the record as it stands.
TEST_F(ListStatTest, OnlyTheMonthsStaffIsInAStaffRowPlacedByTheMonthsRecord) {
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_KERESET"},
            {{"100", "Alapbér", "1", "I"},
             {"130", "Megbízási díj", "1", "N"},
             {"200", "Táppénz", "2", "N"},
             {"205", "GYED", "2", "N"},
             {"210", "GYES", "2", "N"},
             {"230", "CSED", "2", "N"},
             {"300", "Nyugdíjjárulék", "9", "N"},
             {"750", "Kifizetendő", "0", "N"}});
    // clang-format off
    AddRows("Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV",        "DG_MHKOD", "DG_JOGIALL", "DG_BELEPDAT", "DG_NAPIKOTORA", "DG_HETIKOTORA", "DG_FEOR", "DG_ALLAMP"},
            {{"00000000051", "Teljes Ede",     "000001",   "N",          "2018.01.01",  8.0,             40.0,            "7111",    "HUN"},
             {"00000000052", "Teljes Feri",    "000001",   "N",          "2018.01.01",  8.0,             40.0,            "7111",    "HUN"},
             {"00000000053", "Szellemi Gizi",  "000001",   "N",          "2018.01.01",  8.0,             40.0,            "2511",    "HUN"},
             {"00000000054", "Táppénzes Hugó", "000001",   "N",          "2018.01.01",  8.0,             40.0,            "7111",    "HUN"},
             {"00000000055", "Kovács Ödön",    "000001",   "N",          "2018.01.01",  8.0,             40.0,            "2511",    "HUN"},
             {"00000000056", "Dolgozó Anya",   "000001",   "N",          "2018.01.01",  4.0,             20.0,            "9112",    "HUN"},
             {"00000000057", "Molnár Béla",    "000001",   "N",          "2018.01.01",  8.0,             40.0,            "2511",    "HUN"},
             {"00000000058", "Horváth Anna",   "000001",   "N",          "2018.01.01",  8.0,             40.0,            "2511",    "HUN"}});
    // clang-format on
    // From September Kovács works 4 hours, from November Horváth beside GYED.
    testsupport::FileVersion("00000000055", Day(2019, 9, 1),
                             {{"DG_NAPIKOTORA", 4.0}, {"DG_HETIKOTORA", 20.0}});
    testsupport::FileVersion("00000000058", Day(2019, 11, 1),
                             {{"DG_NAPIKOTORA", 4.0}, {"DG_HETIKOTORA", 20.0}});
    testsupport::RowTable rows;
    for (const char* id : {"00000000051", "00000000052", "00000000053", "00000000055"})
        rows.push_back({id, 5, "2019.06.05", "100", 300000.0});
    // clang-format off
    for (const auto& [id, month, code, amount] : std::vector<std::tuple<const char*, int, const char*, double>>{
             {"00000000054", 5, "200", 90000},   // sick pay alone
             {"00000000056", 5, "230", 150000},  // CSED beside her wage
             {"00000000056", 5, "100", 100000},
             {"00000000057", 5, "130", 120000},  // a commission fee alone
             {"00000000057", 5, "300", 12000},
             {"00000000057", 5, "750", 108000},
             {"00000000058", 5, "230", 250000},  // CSED alone, with its deduction
             {"00000000058", 5, "300", 25000},
             {"00000000058", 5, "750", 225000},
             {"00000000057", 6, "130", 120000},  // a commission fee beside a wage
             {"00000000057", 6, "100", 50000},
             {"00000000058", 6, "210", 30000},   // GYES alone
             {"00000000058", 11, "205", 200000}, // GYED beside her 4 hours
             {"00000000058", 11, "100", 150000},
             // September: the fund pays the benefits, the rows carry 0 Ft
             {"00000000051", 9, "100", 300000},
             {"00000000058", 9, "230", 0},       // CSED alone, at 0
             {"00000000058", 9, "300", 0},
             {"00000000058", 9, "750", 0},
             {"00000000056", 9, "230", 0},       // CSED at 0 beside her wage
             {"00000000056", 9, "100", 100000},
             {"00000000057", 9, "130", 0}})      // a commission fee at 0
        rows.push_back({id, month, "2019.06.05", code, amount});
    // clang-format on
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"}, rows);

    const std::string kezzel = " (az 1.6. és az 1.7. sor kézzel kitölthető):\n";
    const std::string megbizasi =
        "1 dolgozó egyik sorban sem szerepel, mert nem állományi létszám: megbízási "
        "jogviszony" +
        kezzel + "00000000057 Molnár Béla";
    const std::string gyermek =
        "1 dolgozó egyik sorban sem szerepel, mert nem állományi létszám: CSED/GYED/GYES, "
        "munkavégzés nélkül" +
        kezzel + "00000000058 Horváth Anna";
    struct Case {
        int month;
        std::map<std::string, double> cells;  // the rest of rows 1.1-1.11 are 0
        std::string named;                    // empty: no warning
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {5, {{"S11A", 3}, {"S11B", 600}, {"S12A", 2}, {"S12B", 600}, {"S13A", 1}, {"S13B", 100},
             {"S18A", 6}, {"S18B", 1300}, {"S111A", 12}, {"S111B", 2600}},
         "A lista nem teljes!\n\n" + megbizasi + "\n\n" + gyermek,
         "Kovács at 8 hours in May is full time; Molnár and Horváth are no staff"},
        {6, {{"S12A", 1}, {"S12B", 50}, {"S18A", 1}, {"S18B", 50}, {"S111A", 2}, {"S111B", 100}},
         "A lista nem teljes!\n\n" + gyermek,
         "Molnár with a wage is staff; Horváth on GYES alone is not"},
        {11, {{"S14A", 1}, {"S14B", 150}, {"S18A", 1}, {"S18B", 150}, {"S111A", 2}, {"S111B", 300}},
         "", "Horváth works 4 hours beside GYED: part time by her November record"},
        {9, {{"S11A", 1}, {"S11B", 300}, {"S13A", 1}, {"S13B", 100}, {"S18A", 2}, {"S18B", 400},
             {"S111A", 4}, {"S111B", 800}},
         "A lista nem teljes!\n\n" + megbizasi + "\n\n" + gyermek,
         "rows at 0 Ft judged by their kind: Molnár and Horváth are no staff, Dolgozó Anya works"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TList_StatForm form;
        Show(form);
        form.MonthEdit("CurrencyEdit1")->SetValue(c.month);
        const size_t shown = dialogs.Shown().size();
        if (!c.named.empty()) dialogs.Answer(ui::Ok);
        Run(form);
        std::vector<std::string> told;
        for (size_t i = shown; i < dialogs.Shown().size(); ++i)
            if (dialogs.Shown()[i].icon == ui::Icon::Warning) told.push_back(dialogs.Text(i));
        EXPECT_EQ(told, c.named.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.named});
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), 1u);
        for (const std::string& m : StatMezok()) {
            if (m[1] != '1') continue;  // section 2: hours, none typed
            EXPECT_EQ(cells[0].at(m), c.cells.count(m) ? c.cells.at(m) : 0) << m;
        }
    }
}

TEST_F(ListStatTest, AFailingCellQueryLeavesZeroAndTheOthersFilled) {
    FailingStatForm form;
    form.failing = 13;  // row 1.2, other income
    Show(form);
    dialogs.Answer(ui::Ok).Answer(ui::Ok);  // the failing cell, those left out
    Run(form);
    EXPECT_EQ(dialogs.Text(0), "no such column: tSzamf.SF_HIBA");
    const auto rows = Cells();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("S12C"), 0);
    EXPECT_EQ(rows[0].at("S19C"), 3);  // its foreign variant ran
    EXPECT_EQ(rows[0].at("S12B"), 2);
    EXPECT_EQ(rows[0].at("S27A"), 438);
}

TEST_F(ListStatTest, ExportsToPdf) {
    os::FixedClock clock(Day(2019, 4, 10) + os::EncodeTime(8, 0, 0));
    TList_StatForm form;
    Show(form);
    dialogs.Answer(ui::Ok);  // those left out
    testsupport::PdfExport pdf(dialogs);
    form.BitBtn1->click();
    pdf.Check();
    EXPECT_EQ(pdf.pages, 1);
}

}  // namespace
