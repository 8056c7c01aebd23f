// The 1908M totals run and its form: headers built from the payroll rows,
// the checks of the employees, a run repeated, a run that fails half-way,
// the month field and the refresh of the pay items' declaration cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Feltoltokod.h"
#include "core/ReferenceData.h"
#include "core/SzamfejtettHonapok.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"
#include "tax/monthly/MABFixture.h"
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABosszesites.h"

namespace mabtest {
namespace {

using V = db::Variant;

class RunTest : public MABTest {
protected:
    void SetUp() override {
        MABTest::SetUp();
        Employees({{"00000000001", "Kiss Anna", "8000000016"},
                   {"00000000002", "Kovács", "8000000024"},
                   {"00000000003", "Nagy Béla", V()}});
        testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ANYJANEV", "DG_LEANYKNEV", "DG_ALLAMP"},
                             {{"00000000002", "Szabó", "Kovács Éva", "hu"}});
        // A tax id left empty by an older version of the program.
        testsupport::RunCommand(
            "sqlite3 '" + EvKonyvtar() +
            "/Dolgozo_001.DB' \"UPDATE Dolgozo_001 SET DG_ADOAZ = '' WHERE DG_TORZSSZAM = "
            "'00000000003'\"");
        PayItems({{"T01", "Alapbér", "00", 301, "B"}, {"T10", "Táppénz", "10", V(), V()}});
        March({{"00000000001", "T01", 300000, 300000},
               {"00000000001", "T10", 10000, V(), V(), "2019.03.04", "2019.03.06"},
               {"00000000002", "T01", 200000, 200000},
               {"00000000003", "T01", 100000, 100000}});
    }

    std::vector<std::string> Run(const std::string& jelleg = "E", int honap = 3,
                                 const std::string& ig = "00000000009") {
        std::vector<std::string> messages;
        MABOsszesitKellekek k;
        k.honap = honap;
        k.tol = "00000000001";
        k.ig = ig;
        k.jelleg = jelleg;
        k.uzenet = [&messages](const std::string& s) { messages.push_back(s); };
        MABOsszesit(k);
        return messages;
    }

    // The twelve declaration tables as the sqlite3 shell dumps them.
    static std::string Dump() {
        std::string all;
        for (const char* t : {"MAB00", "MAB04", "MAB05", "MAB06", "MAB07", "MAB08", "MAB09", "MAB09a",
                              "MAB10", "MAB11", "MAB12", "MAB13"}) {
            std::string out;
            testsupport::RunCommand("sqlite3 '" + EvKonyvtar() + "/" + t + "_001.DB' .dump", &out);
            all += out;
        }
        return all;
    }
};

TEST_F(RunTest, HeadersFromTheEmployeesAndTheCompany) {
    // A sole trader: the name goes into the family-name field, whole when one word.
    testsupport::AddRows("Cegek", {"CG_KOD", "CG_NEV", "CG_ADOSZAM", "CG_EVADOAZ"},
                         {{"001", "Kovácsné", "12345678242", "8111111118"}});
    DM1->TableCegek->Close();
    Open();
    const std::vector<std::string> messages = Run("O1");
    // The one without a tax id is left out; the two declared lack the
    // occupation code of their sheet 1908-08.
    EXPECT_EQ(messages, (std::vector<std::string>{"A \"00000000001\" törzsszámú dolgozó \"FEOR\" mezője "
                                                  "(\"Munkaszerződési adatok\" fül) nincs kitöltve, "
                                                  "ezért az 1908-08 lap 520. sora üres marad!",
                                                  "A \"00000000002\" törzsszámú dolgozó \"FEOR\" mezője "
                                                  "(\"Munkaszerződési adatok\" fül) nincs kitöltve, "
                                                  "ezért az 1908-08 lap 520. sora üres marad!",
                                                  "A \"00000000003\" törzsszámú dolgozó \"Adóazonosító jel\" "
                                                  "mezője (\"Személyi adatok\" fül) nincs kitöltve, "
                                                  "ezért a dolgozó adóbevallása nem készíthető el!"}));
    struct Case {
        const char* torzsszam;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"00000000001", "DOLGNEV", "Kiss"},         {"00000000001", "DOLGUTONEV", "Anna"},
        {"00000000001", "DOLGADOAZ", "8000000016"}, {"00000000001", "HELYESBITES", "H"},
        {"00000000001", "IG", "2019.03.31"},        {"00000000002", "DOLGNEV", "Kovács"},
        {"00000000002", "DOLGUTONEV", ""},          {"00000000002", "DOLGANYJASZULNEV", "Szabó"},
        {"00000000002", "DOLGSZULNEV", "Kovács"},   {"00000000002", "DOLGSZULUTONEV", "Éva"},
        {"00000000002", "DOLGALLAMP", "HU"},        {"00000000002", "CEGCSALADINEV", "Kovácsné"},
        {"00000000002", "CEGUTONEV", ""},           {"00000000002", "CEGNEV", ""},
        {"00000000002", "CEGADOAZ", "8111111118"},
    };
    db::Table& mab00 = *DM1->TableMAB00;
    EXPECT_EQ(mab00.RecordCount(), 2);
    for (const Case& c : cases) {
        ASSERT_TRUE(mab00.Locate("TORZSSZAM", V(c.torzsszam))) << c.torzsszam;
        EXPECT_EQ(mab00.FieldByName(c.field).AsString(), c.value) << c.torzsszam << " " << c.field;
    }
    EXPECT_EQ(
        Pages("MAB04", "00000000001"),
        std::vector<std::string>{"S300D=0 S301A=2 S301B=300000 S301C=0 S301D=300000 S312D=300000 S313A=0 "
                                 "S313D=0 S315D=300000 S316D=300000 S330B=45000 S331B=0 S332B=45000"});
    EXPECT_EQ(Pages("MAB08", "00000000001"),
              std::vector<std::string>{"S523A=1 S523B=2019.03.01 S523C=2019.03.31 S526A=10 S526B=2019.03.04 "
                                       "S526C=2019.03.06 S542B=N"});
}

// A sole trader is declared by his family and given name: those of his own
// employee record (the company's sole-trader tax id), else the business name
// without its legal form and what follows it, a title apart; each of the
// month's headers says it, and a name of more than two words is named.
TEST_F(RunTest, ASoleTradersNameIsThePersonsOwn) {
    // The owner's record, without payroll rows of the month.
    Employees({{"00000000004", "Szabó Péter", "8111111118"}});
    Open();
    struct Case {
        const char* cegNev;
        const char* evAdoaz;
        const char* titulus;
        const char* csaladi;
        const char* uto;
        bool nevezett;  // the run names the name it took, once
    };
    // clang-format off
    const Case cases[] = {
        {"Nagy Bela egyeni vallalkozo",  "8999999998", "",    "Nagy",     "Bela",              false},
        {"Kovácsné Tóth Éva e.v.",       "8999999998", "",    "Kovácsné", "Tóth Éva",          true},
        {"Szabó Péter asztalos e.v.",    "8111111118", "",    "Szabó",    "Péter",             false},  // his record's name
        {"Dr. Kiss János e.v.",          "8999999998", "Dr.", "Kiss",     "János",             false},
        {"Kiss János e.v. Autójavító",   "8999999998", "",    "Kiss",     "János",             false},
        {"Kiss János autószerelő e.v.",  "8999999998", "",    "Kiss",     "János autószerelő", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cegNev);
        testsupport::AddRows("Cegek", {"CG_KOD", "CG_NEV", "CG_EVADOAZ"}, {{"001", c.cegNev, c.evAdoaz}});
        DM1->TableCegek->Close();
        DM1->TableCegek->Open();
        const std::vector<std::string> messages = Run();
        const std::string nevezett = "A vállalkozó nevét a cég nevéből vettük: " + std::string(c.csaladi) +
                                     " / " + c.uto + " – ellenőrizze!";
        EXPECT_EQ(std::count(messages.begin(), messages.end(), nevezett), c.nevezett ? 1 : 0);
        db::Table& mab00 = *DM1->TableMAB00;
        ASSERT_EQ(mab00.RecordCount(), 2);
        for (mab00.First(); !mab00.Eof(); mab00.Next()) {
            EXPECT_EQ(mab00.FieldByName("CEGTITULUS").AsString(), c.titulus);
            EXPECT_EQ(mab00.FieldByName("CEGCSALADINEV").AsString(), c.csaladi);
            EXPECT_EQ(mab00.FieldByName("CEGUTONEV").AsString(), c.uto);
            EXPECT_EQ(mab00.FieldByName("CEGNEV").AsString(), "");
        }
    }
}

TEST_F(RunTest, ARepeatedRunGivesTheSameTablesAndAFailedOneLeavesThemAsTheyWere) {
    Open();
    Run();
    const std::string first = Dump();
    Run();
    EXPECT_EQ(Dump(), first);
    // An amount no cell of the form holds (a typing error of 16 digits) for
    // the second employee, after the first employee's header was rebuilt.
    March({{"00000000002", "T01", 2e15, 0}});
    EXPECT_THROW(Run(), CellaTulcsordulas);
    EXPECT_EQ(Dump(), first);
    EXPECT_EQ(DM1->TableMAB00->RecordCount(), 2);
}

// The run's twelve tables are committed by two connections: a run killed
// between the two commits is undone by the next start's recovery, so every
// table is as before it, the header table too.
TEST_F(RunTest, ARunKilledBetweenItsTwoCommitsIsUndoneByTheRecovery) {
    Employees({{"00000000004", "Új Ede", "8000000040"}});
    Open();
    Run();
    const std::string before = Dump();
    // The first rows of an employee: a new header, new pages.
    March({{"00000000004", "T01", 250000, 250000}, {"00000000001", "T01", 1000, 1000}});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        db::Transaction::SetCommitCheckpoint([](size_t committed) {
            if (committed == 1) raise(SIGKILL);
        });
        try {
            Run();
        } catch (...) {
        }
        _exit(0);  // never back into the test runner
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::vector<db::RecoveredTransaction> done = db::RecoverTransactions(EvKonyvtar());
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].work, "Az 1908M összesítés");
    EXPECT_FALSE(done[0].completed);
    EXPECT_EQ(Dump(), before);
}

// Two employees under one tax id: one header under the smaller employee
// number, the pages of each single-page sheet merged into one.
TEST_F(RunTest, EmployeesOfOneTaxIdShareOneHeaderAndOnePage) {
    testsupport::RunCommand(
        "sqlite3 '" + EvKonyvtar() +
        "/Dolgozo_001.DB' \"UPDATE Dolgozo_001 SET DG_ADOAZ = '8000000016' WHERE DG_TORZSSZAM = "
        "'00000000002'\"");
    Open();
    Run();
    EXPECT_EQ(DM1->TableMAB00->RecordCount(), 1);
    EXPECT_TRUE(Pages("MAB04", "00000000002").empty());
    // 300 000 and 200 000 of wages, 45 000 and 30 000 of tax.
    EXPECT_EQ(
        Pages("MAB04", "00000000001"),
        std::vector<std::string>{"S300D=0 S301A=2 S301B=500000 S301C=0 S301D=500000 S312D=500000 S313A=0 "
                                 "S313D=0 S315D=500000 S316D=500000 S330B=75000 S331B=0 S332B=75000"});
}

// A month of many employees is read a block of them at a time: each one's
// pages hold his own rows of the month, across the blocks' edges, whoever
// is left out between them, and a day without contribution of the month
// before reaches its employee wherever he stands.
TEST_F(RunTest, EachOfManyEmployeesGetsHisOwnRows) {
    PayItems({{"T12", "Táppénz", "10", V(), V()}});
    RowTable dolgozok, kimaradok, sorok;
    std::map<std::string, std::string> want;  // S301B of each one declared
    for (int i = 10; i < 200; ++i) {
        const std::string id = "0000000" + std::to_string(1000 + i);
        dolgozok.push_back({id, "Dolgozó", "8" + id.substr(2)});
        const bool kimarad = i % 64 == 0 || i % 64 == 1;  // without his insured category
        if (kimarad) kimaradok.push_back({id, V()});
        for (int month : {2, 3, 4})
            sorok.push_back({id, month, V(os::EncodeDate(2019, month, 10)), "T01", 1000 * i + month,
                             1000 * i + month, 1000 * i + month, V(), V()});
        if (!kimarad) want[id] = std::to_string(1000 * i + 3);
    }
    // The last of the first block and the first two of the second (the
    // first two are the fixture's).
    for (const char* id : {"00000001139", "00000001140", "00000001141"})
        sorok.push_back(
            {id, 2, V(os::EncodeDate(2019, 2, 28)), "T12", 5000, V(), V(), "2019.02.25", "2019.03.05"});
    Employees(dolgozok);
    testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ALKMINADATSZ"}, kimaradok);
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP", "SF_JARALAP",
             "SF_TOL", "SF_IG"},
            sorok);
    Open();
    Run("E", 3, "00000001999");
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL("SELECT TORZSSZAM, S301B FROM MAB04_001 WHERE HONAP = 3 AND TORZSSZAM >= '00000001000'");
    q.Open();
    std::map<std::string, std::string> got;
    for (; !q.Eof(); q.Next())
        got[q.FieldByName("TORZSSZAM").AsString()] += q.FieldByName("S301B").AsString();
    EXPECT_EQ(got, want);
    for (const char* id : {"00000001139", "00000001140", "00000001141"})
        EXPECT_EQ(Pages("MAB08", id),
                  std::vector<std::string>{"S523A=1 S523B=2019.03.01 S523C=2019.03.31 "
                                           "S526A=10 S526B=2019.03.01 S526C=2019.03.05 S542B=N"})
            << id;
}

// A run merges the pages of a single-page sheet under every header of the
// table, not only its month's: a second 1908-04 page of March is merged by a
// run of April, which has no rows. The sheets are given back in the order
// they were lent, showing every month.
TEST_F(RunTest, ARunOfAnotherMonthMergesAHeadersSecondPage) {
    Open();
    Run();
    const std::vector<std::string> march = Pages("MAB04", "00000000001");
    ASSERT_EQ(march.size(), 1u);
    ASSERT_NE(march[0].find(" S330B=45000 "), std::string::npos);
    {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "MAB04_001";
        t.Open();
        const MABKulcs fej = KulcsOlvas(t);
        const std::string adoszam = t.FieldByName("ADOSZAM").AsString();
        UjLap(t, fej, adoszam);
        t.FieldByName("S330B").SetAsInteger(5);
        t.Post();
    }
    ASSERT_EQ(Pages("MAB04", "00000000001").size(), 2u);
    Run("E", 4);
    std::string merged = march[0];
    merged.replace(merged.find(" S330B=45000 "), 13, " S330B=45005 ");
    EXPECT_EQ(Pages("MAB04", "00000000001"), std::vector<std::string>{merged});
    for (db::Table* lap : MABLapTablak()) {
        EXPECT_EQ(lap->IndexFieldNames, kMABKulcs) << lap->TableName;
        EXPECT_TRUE(lap->Range().empty()) << lap->TableName;
    }
}

// A day without contribution across the month's end, entered in the month it
// starts or in the one it ends, or running through a whole month: each
// month's sheet 1908-08 declares the days that lie in it, and its amount
// stays with the row's own month (sheet 1908-04 and the 1908A summary). Days
// before the entry or after the leaving are declared nowhere: the sheet's
// suspension lies within the insured period, as does a child-care benefit
// drawn beside work (row 544), which each month declares for its days too.
TEST_F(RunTest, ADayWithoutContributionIsDeclaredInEachMonthForItsDays) {
    PayItems({{"T12", "Táppénz", "10", 301, "B"}, {"205", "GYED", "05", V(), V()}});
    struct Case {
        const char* id;
        int month;  // the row's own
        const char *from, *to;
        std::vector<std::string> want;  // May, June, July: rows 526 to 538 and 544 of 1908-08, and S301B
        const char* entry = "";
        const char* leaving = "";
        const char* code = "T12";
    };
    const std::vector<std::string> acrossMay = {"5: S526A=10 S526B=2019.05.28 S526C=2019.05.31",
                                                "6: S526A=10 S526B=2019.06.01 S526C=2019.06.04", "7:"};
    const Case cases[] = {
        {"00000000004", 5, "2019.05.28", "2019.06.04", acrossMay},
        {"00000000005", 6, "2019.05.28", "2019.06.04", acrossMay},
        {"00000000006",
         5,
         "2019.05.20",
         "2019.07.05",
         {"5: S526A=10 S526B=2019.05.20 S526C=2019.05.31", "6: S526A=10 S526B=2019.06.01 S526C=2019.06.30",
          "7: S526A=10 S526B=2019.07.01 S526C=2019.07.05"}},
        {"00000000007",
         5,
         "2019.05.10",
         "2019.05.12",
         {"5: S526A=10 S526B=2019.05.10 S526C=2019.05.12", "6:", "7:"}},
        // Leaving on Monday 17 June with sick pay dated 13 - 26 June: the
        // sheet stops at the leaving, as its insured period does.
        {"00000000008",
         6,
         "2019.06.13",
         "2019.06.26",
         {"5:", "6: S526A=10 S526B=2019.06.13 S526C=2019.06.17", "7:"},
         "",
         "2019.06.17"},
        // Leaving on 3 June with sick pay of May dated into June: June's
        // sheet takes the days up to the leaving.
        {"00000000009",
         5,
         "2019.05.28",
         "2019.06.12",
         {"5: S526A=10 S526B=2019.05.28 S526C=2019.05.31", "6: S526A=10 S526B=2019.06.01 S526C=2019.06.03",
          "7:"},
         "",
         "2019.06.03"},
        // Joining on Wednesday 22 May, sick pay dated from the Monday.
        {"00000000010",
         5,
         "2019.05.20",
         "2019.05.24",
         {"5: S526A=10 S526B=2019.05.22 S526C=2019.05.24", "6:", "7:"},
         "2019.05.22"},
        {"00000000011",
         6,
         "2019.06.01",
         "2019.06.30",
         {"5:", "6: S544B=2019.06.01 S544C=2019.06.17", "7:"},
         "",
         "2019.06.17",
         "205"},
        // Leaving on 16 July, the benefit beside work of 20 June - 31 July
        // typed in July: June's sheet takes its days of June.
        {"00000000012",
         7,
         "2019.06.20",
         "2019.07.31",
         {"5:", "6: S544B=2019.06.20 S544C=2019.06.30", "7: S544B=2019.07.01 S544C=2019.07.16"},
         "",
         "2019.07.16",
         "205"},
    };
    RowTable rows;
    for (const Case& c : cases) {
        Employees({{c.id, "Beteg", "80" + std::string(c.id).substr(3)}});
        testsupport::AddRows("Dolgozo_001",
                             {"DG_TORZSSZAM", "DG_BELEPDAT", "DG_KILEPDAT", "DG_GYEDGYESMELLETTI"},
                             {{c.id, *c.entry ? V(c.entry) : V(), *c.leaving ? V(c.leaving) : V(),
                               std::string(c.code) == "205" ? V("1") : V()}});
        for (int month : {5, 6, 7})
            rows.push_back(
                {c.id, month, V(os::EncodeDate(2019, month, 28)), "T01", 100000, 100000, 100000, V(), V()});
        rows.push_back(
            {c.id, c.month, V(os::EncodeDate(2019, c.month, 28)), c.code, 20000, 20000, V(), c.from, c.to});
    }
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP", "SF_JARALAP",
             "SF_TOL", "SF_IG"},
            rows);
    Open();
    for (int month : {5, 6, 7}) Run("E", month, "00000000099");
    // The filled cells of the employee's pages of May, June and July, a line a month.
    const auto months = [](const char* sheet, const std::string& id, const std::vector<std::string>& cells) {
        std::vector<std::string> out;
        for (int month : {5, 6, 7}) {
            db::Query q;
            q.DatabaseName = AktualisAlias;
            q.SetSQL(std::string("SELECT * FROM ") + sheet + "_001 WHERE TORZSSZAM = :t AND HONAP = :h");
            q.ParamByName("t").SetAsString(id);
            q.ParamByName("h").SetAsInteger(month);
            q.Open();
            std::string line = std::to_string(month) + ":";
            for (; !q.Eof(); q.Next())
                for (const std::string& cell : cells)
                    if (!q.FieldByName(cell).IsNull())
                        line += " " + cell + "=" + q.FieldByName(cell).AsString();
            out.push_back(line);
        }
        return out;
    };
    std::vector<std::string> suspensions;
    for (int r = 526; r <= 538; ++r)
        for (const char* col : {"A", "B", "C"}) suspensions.push_back("S" + std::to_string(r) + col);
    suspensions.insert(suspensions.end(), {"S544B", "S544C"});
    for (const Case& c : cases) {
        EXPECT_EQ(months("MAB08", c.id, suspensions), c.want) << c.id;
        std::vector<std::string> wages = {"5: S301B=100000", "6: S301B=100000", "7: S301B=100000"};
        if (std::string(c.code) == "T12")
            wages[size_t(c.month - 5)] = std::to_string(c.month) + ": S301B=120000";
        EXPECT_EQ(months("MAB04", c.id, {"S301B"}), wages) << c.id;
    }

    // The summary of June counts the declarations and their wages only.
    MABTablakZarasa();
    open = false;
    MABOSZTablakNyitasa();
    EXPECT_EQ(MABOSZOsszesit({6, "E", {}, {}}), MABOSZEredmeny::Kesz);
    MABOSZTablakZarasa();
    db::Table osz;
    osz.DatabaseName = AktualisAlias;
    osz.TableName = "MABOSZ_001";
    osz.Open();
    ASSERT_TRUE(osz.Locate("HONAP;JELLEG", {V(6), V("E")}));
    EXPECT_EQ(osz.FieldByName("BEVSZAM").AsString(), "9");
}

// A leaver of 31 May whose leave is paid out in June, and a joiner of 1 July
// paid in June: June's sheets declare no insured day of June, their period
// the leaving (entry) day; an employee of the whole month is insured for all
// of it.
TEST_F(RunTest, AMonthOutsideTheEmploymentDeclaresNoInsuredDayOfIt) {
    PayItems({{"T20", "Nyugdíjjárulék alapja", "00", 574, "C"}});
    struct Case {
        const char* id;
        const char *entry, *leaving;
        const char *from, *to;  // BIZTOL and BIZIG of both sheets
    };
    const Case cases[] = {
        {"00000000021", "2015.01.01", "2019.05.31", "2019.05.31", "2019.05.31"},
        {"00000000022", "2019.07.01", "", "2019.07.01", "2019.07.01"},
        {"00000000023", "2015.01.01", "", "2019.06.01", "2019.06.30"},
    };
    RowTable rows;
    for (const Case& c : cases) {
        Employees({{c.id, "Kilépő", "80" + std::string(c.id).substr(3)}});
        testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_BELEPDAT", "DG_KILEPDAT", "DG_FEOR"},
                             {{c.id, V(c.entry), *c.leaving ? V(c.leaving) : V(), "2422"}});
        rows.push_back({c.id, 6, V(os::EncodeDate(2019, 6, 10)), "T01", 100000, 100000, 100000, V(), V()});
        rows.push_back({c.id, 6, V(os::EncodeDate(2019, 6, 10)), "T20", 100000, V(), 100000, V(), V()});
    }
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP", "SF_JARALAP",
             "SF_TOL", "SF_IG"},
            rows);
    Open();
    Run("E", 6, "00000000099");
    const auto first = [](const char* sheet, const std::string& id, const char* field) {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(std::string("SELECT ") + field + " FROM " + sheet +
                 "_001 WHERE TORZSSZAM = :t AND HONAP = :h");
        q.ParamByName("t").SetAsString(id);
        q.ParamByName("h").SetAsInteger(6);
        q.Open();
        return q.Eof() ? std::string("-") : q.Fields(0).AsString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (const char* sheet : {"MAB08", "MAB09"}) {
            EXPECT_EQ(first(sheet, c.id, "BIZTOL"), c.from) << sheet;
            EXPECT_EQ(first(sheet, c.id, "BIZIG"), c.to) << sheet;
        }
    }
}

// M, 350 000 a month at 40 hours a week, on child-care fee (205) from
// October, returns at 20 hours beside it from 1 December with a version
// filed then. October run again declares the whole month's suspension and
// 40 hours as before; December the 20 hours with the benefit beside work.
TEST_F(RunTest, AMonthIsDeclaredWithTheVersionValidInIt) {
    PayItems({{"205", "GYED", "05", V(), V()}});
    const std::string m = "00000000031";
    Employees({{m, "Anya Mária", "8000000318"}});
    testsupport::AddRows(
        "Dolgozo_001",
        {"DG_TORZSSZAM", "DG_BELEPDAT", "DG_FEOR", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_HETIKOTORA"},
        {{m, "2015.01.01", "2422", 350000, 8, 40}});
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP", "SF_JARALAP",
             "SF_TOL", "SF_IG"},
            {{m, 10, "2019.11.05", "205", 100000, 100000, V(), "2019.10.01", "2019.10.31"},
             {m, 12, "2019.12.10", "T01", 175000, 175000, 175000, V(), V()},
             {m, 12, "2019.12.10", "205", 100000, 100000, V(), "2019.12.01", "2019.12.31"}});
    Open();
    Run("E", 10, "00000000099");
    const std::vector<std::string> october = Month(m, 10);
    MABTablakZarasa();
    open = false;

    FileVersion(m, os::EncodeDate(2019, 12, 1),
                {{"DG_ALAPBER", V(175000)},
                 {"DG_NAPIKOTORA", V(4)},
                 {"DG_HETIKOTORA", V(20)},
                 {"DG_GYEDGYESMELLETTI", V("1")}});
    Open();
    for (int month : {10, 12}) Run("E", month, "00000000099");
    EXPECT_EQ(Month(m, 10), october);
    EXPECT_EQ(Pages("MAB08", m),
              (std::vector<std::string>{
                  "S520A=2422 S520B=2019.10.01 S520C=2019.10.31 S524A=40 S524B=2019.10.01 S524C=2019.10.31 "
                  "S526A=05 S526B=2019.10.01 S526C=2019.10.31 S542B=N",
                  "S520A=2422 S520B=2019.12.01 S520C=2019.12.31 S523A=20 S523B=2019.12.01 S523C=2019.12.31 "
                  "S542B=N S544B=2019.12.01 S544C=2019.12.31"}));
}

// --- The form -------------------------------------------------------------------

class FormTest : public RunTest {};

TEST_F(FormTest, MonthFieldAndAFailedRunShownInItsBox) {
    TMABosszesitesForm form;
    Show(form);
    EXPECT_EQ(form.MaskEdit1->text(), "3");
    EXPECT_EQ(form.MaskEdit2->text(), "00000000001");
    EXPECT_EQ(form.Label3->text(), "Kiss Anna");
    EXPECT_EQ(form.ComboBox1->currentText(), "E");
    ASSERT_EQ(form.ListBox1->count(), 3);
    EXPECT_EQ(form.ListBox1->item(0)->text(), "Figyelem!");

    dialogs.Answer(ui::Ok);
    form.MaskEdit1->setFocus();
    form.MaskEdit1->selectAll();
    QTest::keyClicks(form.MaskEdit1, "13");
    QTest::keyClick(form.MaskEdit1, Qt::Key_Return);
    EXPECT_EQ(dialogs.Text(0), "Ilyen hónap nem létezik!");
    EXPECT_TRUE(form.MaskEdit1->hasFocus());
    form.MaskEdit1->selectAll();
    QTest::keyClicks(form.MaskEdit1, "03");
    QTest::keyClick(form.MaskEdit1, Qt::Key_Return);
    EXPECT_EQ(form.MaskEdit1->text(), "3");

    March({{"00000000002", "T01", 2e15, 0}});
    dialogs.Answer(ui::Ok);
    form.BitBtn2->click();
    EXPECT_EQ(dialogs.Caption(1), "Üzenetkezelő");
    EXPECT_EQ(dialogs.Text(1).rfind("HIBA történt az összesítéskor! \r", 0), 0u) << dialogs.Text(1);
    // The form, the sheet, the cell as the form labels it, the value, the employee and what to do.
    EXPECT_EQ(
        dialogs.Text(1),
        "HIBA történt az összesítéskor! \rA(z) 1908M bevallás \"1908-04\" lapjának 301. sor b oszlopába "
        "kerülő 2 000 000 000 200 000 Ft nem fér el a nyomtatvány mezőjében (legfeljebb 15 számjegy).\n"
        "Dolgozó: 00000000002 Kovács\nKeresse meg és javítsa az elírt összeget a számfejtésben, majd "
        "futtassa újra az összesítést!");
    EXPECT_EQ(DM1->TableMAB00->RecordCount(), 0);
    EXPECT_TRUE(form.BitBtn2->isEnabled());
}

// The run ends with a warning naming who was left out and whose row 520 is
// empty; once the master data is complete, with the plain closing text.
TEST_F(FormTest, ARunThatLeavesSomeoneOutSaysSoAndNamesHim) {
    testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_FEOR"}, {{"00000000002", "4112"}});
    TMABosszesitesForm form;
    Show(form);
    dialogs.Answer(ui::Ok);
    form.BitBtn2->click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(dialogs.Text(0),
              "Az összesítés befejeződött, de hiányzó törzsadatok miatt nem minden bevallás teljes!\n\n"
              "1 dolgozó adóbevallása nem készült el, mert az \"Adóazonosító jel\" mezője (\"Személyi "
              "adatok\" fül) nincs "
              "kitöltve:\n"
              "00000000003 Nagy Béla\n\n"
              "1 dolgozó 1908-08 lapjának 520. sora üres maradt, mert a \"FEOR\" mezője (\"Munkaszerződési "
              "adatok\" fül) "
              "nincs kitöltve:\n"
              "00000000001 Kiss Anna");
    EXPECT_EQ(form.ListBox1->count(), 2);

    testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ADOAZ", "DG_FEOR"},
                         {{"00000000001", "8000000016", "7223"}, {"00000000003", "8000000032", "9112"}});
    DM1->TableDolgozo->Refresh();
    dialogs.Answer(ui::Ok);
    form.BitBtn2->click();
    EXPECT_EQ(dialogs.Text(1), "Az összesítés befejeződött!");
    EXPECT_EQ(dialogs.Shown()[1].icon, ui::Icon::Information);
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_EQ(DM1->TableMAB00->RecordCount(), 3);
}

// A month marked because a payment of it was deleted is named with that
// payment, apart from one marked by a change of the employee's data: the
// list and the closing box give each its own reason.
TEST_F(FormTest, EachMarkIsNamedWithItsOwnReason) {
    testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ADOAZ", "DG_FEOR"},
                         {{"00000000001", "8000000016", "7223"},
                          {"00000000002", "8000000024", "4112"},
                          {"00000000003", "8000000032", "9112"}});
    // Marks are kept on the rows of the payroll's own codes.
    PayItems({{"101", "Prémium", "00", 301, "B"}});
    March({{"00000000001", "101", 0, 0}, {"00000000003", "101", 0, 0}});
    db::Table szamfejt;
    szamfejt.DatabaseName = AktualisAlias;
    szamfejt.TableName = "Szamfejt_001";
    ToroltKifizetesJeloles(szamfejt, "00000000001", 3, os::EncodeDate(2019, 3, 20));
    UjraszamolandoJeloles(szamfejt, "00000000003", {3});
    szamfejt.Close();
    TMABosszesitesForm form;
    Show(form);
    dialogs.Answer(ui::Ok);
    form.BitBtn2->click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(
        dialogs.Text(0),
        "Az összesítés befejeződött, de van olyan bevallás, amelynek hónapját újra kell számfejteni!\n\n"
        "1 dolgozó hónapja a hónapot érintő adatai módosítása előtt lett számfejtve, a bevallása a "
        "rögzített sorokból készült, a hónapot újra kell számfejteni:\n"
        "00000000003 Nagy Béla\n\n"
        "1 dolgozó hónapjának kifizetései egy azóta törölt kifizetéssel együtt lettek számfejtve, a "
        "bevallása a rögzített sorokból készült, ezeket a kifizetéseket újra kell számfejteni:\n"
        "00000000001 Kiss Anna");
    ASSERT_EQ(form.ListBox1->count(), 2);
    EXPECT_EQ(form.ListBox1->item(0)->text().toStdString(),
              "A \"00000000001\" törzsszámú dolgozó március havi bevallása a rögzített sorokból készül. A(z) "
              "2019.03.20-i kifizetés törlése miatt a hónap többi kifizetését (2019.03.10) újra kell "
              "számfejteni: előbb mindegyiken \"Számf. törlés\" és \"Rögzítés\", majd a kifizetések újra, "
              "az alapbért tartalmazóval kezdve.");
    EXPECT_EQ(form.ListBox1->item(1)->text().toStdString(),
              "A \"00000000003\" törzsszámú dolgozó március havi számfejtése a hónapot érintő adatai "
              "módosítása előtt készült, a bevallás a rögzített sorokból készül. A hónapot újra kell "
              "számfejteni!");
}

// A sole trader's owner (the employee of the company's sole-trader tax id)
// is named, once, as the owner his own return declares, whatever his record
// holds of the 1908's fields: he gets no header or page of the 1908M, an old
// one of his goes, and the employees' returns are as they would be without
// him; the run is complete without him.
TEST_F(FormTest, TheOwnerIsNamedAsDeclaredOnHisOwnReturn) {
    testsupport::AddRows("Cegek", {"CG_KOD", "CG_NEV", "CG_EVADOAZ"}, {{"001", "Kovács", "8000000024"}});
    DM1->TableCegek->Close();
    testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ADOAZ", "DG_FEOR"},
                         {{"00000000001", "8000000016", "7223"}, {"00000000003", "8000000032", "9112"}});
    const std::string owner = "00000000002";
    struct Case {
        const char* what;
        const char* fields;  // the owner's record, as an update of it
        const char* jelleg;
    };
    const Case cases[] = {
        {"the 1908's fields empty", "DG_ALKMINADATSZ = NULL, DG_JSORSZADATSZ = NULL", "E"},
        {"every 1908 field filled", "DG_ALKMINADATSZ = '20', DG_JSORSZADATSZ = '1'", "E"},
        {"filled, his tax id with a blank after it, a correction",
         "DG_ALKMINADATSZ = '20', DG_JSORSZADATSZ = '1', DG_ADOAZ = '8000000024 '", "O"},
    };
    const std::vector<std::string> lapok = {"MAB04",  "MAB05", "MAB06", "MAB07", "MAB08", "MAB09",
                                            "MAB09a", "MAB10", "MAB11", "MAB12", "MAB13"};
    std::map<std::string, std::vector<std::string>> employeesPages;  // the first case's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RunCommand("sqlite3 '" + EvKonyvtar() + "/Dolgozo_001.DB' \"UPDATE Dolgozo_001 SET " +
                                c.fields + " WHERE DG_TORZSSZAM = '" + owner + "'\"");
        // His header and page of the month as an earlier run made them.
        for (const char* t : {"MAB00_001", "MAB04_001"})
            testsupport::AddRows(t, {"TORZSSZAM", "ADOSZAM", "HONAP", "JELLEG", "TOL", "IG"},
                                 {{owner, "8000000024", 3, c.jelleg, "2019.03.01", "2019.03.31"}});
        TMABosszesitesForm form;
        Show(form);
        form.ComboBox1->setCurrentText(c.jelleg);
        dialogs.Answer(ui::Ok);
        form.BitBtn2->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az összesítés befejeződött!");
        ASSERT_EQ(form.ListBox1->count(), 1);
        EXPECT_EQ(
            form.ListBox1->item(0)->text().toStdString(),
            "A \"00000000002\" törzsszámú dolgozó a cég egyéni vállalkozója: adóját és járulékait az 1958-as "
            "bevallás (\"EV adatszolgáltatás\") tartalmazza, az 1908 bevallásban nem szerepel.");
        // Nothing of his, under his number or his tax id, in any nature.
        std::vector<std::string> tablak = {"MAB00"};
        tablak.insert(tablak.end(), lapok.begin(), lapok.end());
        for (const std::string& t : tablak) {
            db::Table tabla;
            tabla.DatabaseName = AktualisAlias;
            tabla.TableName = t + "_001";
            tabla.Open();
            for (; !tabla.Eof(); tabla.Next()) {
                EXPECT_NE(tabla.FieldByName("TORZSSZAM").AsString(), owner) << t;
                EXPECT_NE(os::TrimWhitespace(tabla.FieldByName("ADOSZAM").AsString()), "8000000024") << t;
            }
        }
        db::Table& mab00 = *DM1->TableMAB00;
        int headers = 0;
        for (mab00.First(); !mab00.Eof(); mab00.Next())
            headers += mab00.FieldByName("JELLEG").AsString() == c.jelleg;
        EXPECT_EQ(headers, 2);
        EXPECT_EQ(Pages("MAB04", "00000000001", c.jelleg),
                  std::vector<std::string>{"S300D=0 S301A=2 S301B=300000 S301C=0 S301D=300000 S312D=300000 "
                                           "S313A=0 S313D=0 S315D=300000 S316D=300000 S330B=45000 S331B=0 "
                                           "S332B=45000"});
        for (const std::string& t : lapok)
            for (const char* torzsszam : {"00000000001", "00000000003"}) {
                const std::vector<std::string> pages = Pages(t, torzsszam, c.jelleg);
                const auto it = employeesPages.emplace(t + " " + torzsszam, pages).first;
                EXPECT_EQ(pages, it->second) << t << " " << torzsszam;
            }
    }
}

// A run that left every paid employee out made no declaration at all, and
// its box says so instead of calling the declarations incomplete.
TEST_F(FormTest, ARunThatLeavesEveryoneOutSaysNoReturnWasMade) {
    testsupport::RunCommand("sqlite3 '" + EvKonyvtar() +
                            "/Dolgozo_001.DB' \"UPDATE Dolgozo_001 SET DG_ADOAZ = ''\"");
    TMABosszesitesForm form;
    Show(form);
    dialogs.Answer(ui::Ok);
    form.BitBtn2->click();
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(dialogs.Text(0),
              "Az összesítés befejeződött, de hiányzó törzsadatok miatt egyetlen bevallás sem készült el!\n\n"
              "3 dolgozó adóbevallása nem készült el, mert az \"Adóazonosító jel\" mezője (\"Személyi "
              "adatok\" fül) nincs kitöltve:\n"
              "00000000001 Kiss Anna\n00000000002 Kovács\n00000000003 Nagy Béla");
    EXPECT_EQ(DM1->TableMAB00->RecordCount(), 0);
}

// Two records of one tax id are merged onto one return under the smaller
// number; the run names them when they are plainly two people (a tax id
// typed for the wrong employee), not one person in two legal relations.
TEST_F(FormTest, RecordsOfTwoPeopleMergedUnderOneTaxIdAreNamed) {
    struct Case {
        const char* name;  // of 00000000002, "Kiss Anna" being 00000000001's
        const char* birth;
        const char* taj;
        const char* differ;  // "" when one person
    };
    const Case cases[] = {
        {"Kiss Anna", "1980.05.01", "111111110", ""},
        {"Kiss Anna", "1980.05.01", "222222220", "TAJ számuk"},
        {"Kovács", "1979.01.02", "222222220", "nevük, születési dátumuk és TAJ számuk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.birth + " " + c.taj);
        testsupport::AddRows("Dolgozo_001",
                             {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ", "DG_SZULDAT", "DG_TAJSZ", "DG_FEOR"},
                             {{"00000000001", "Kiss Anna", "8000000016", "1980.05.01", "111111110", "7223"},
                              {"00000000002", c.name, "8000000016", c.birth, c.taj, "7223"},
                              {"00000000003", "Nagy Béla", "8000000032", V(), V(), "9112"}});
        TMABosszesitesForm form;
        Show(form);
        dialogs.Answer(ui::Ok);
        form.BitBtn2->click();
        const size_t last = dialogs.Shown().size() - 1;
        if (!*c.differ) {
            EXPECT_EQ(dialogs.Text(last), "Az összesítés befejeződött!");
            EXPECT_EQ(form.ListBox1->count(), 0);
        } else {
            EXPECT_EQ(dialogs.Shown()[last].icon, ui::Icon::Warning);
            EXPECT_EQ(
                dialogs.Text(last),
                "Az összesítés befejeződött, de ellentmondó törzsadatok miatt van olyan bevallás, amelyet "
                "ellenőrizni kell!\n\n"
                "2 dolgozó bevallása egy azonos adóazonosító jelű dolgozóéval összevonva készült, pedig "
                "nevük, születési dátumuk vagy TAJ számuk eltér:\n"
                "00000000001 Kiss Anna\n00000000002 " +
                    std::string(c.name));
            ASSERT_EQ(form.ListBox1->count(), 1);
            EXPECT_EQ(
                form.ListBox1->item(0)->text().toStdString(),
                "A \"00000000002\" törzsszámú dolgozó bevallása a \"00000000001\" törzsszámú dolgozóéval "
                "összevonva készült, mert adóazonosító jelük azonos, de " +
                    std::string(c.differ) + " eltér!");
        }
        // Merged all the same: one return of the tax id, with both wages.
        EXPECT_EQ(DM1->TableMAB00->RecordCount(), 2);
        const std::vector<std::string> pages = Pages("MAB04", "00000000001");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NE(pages[0].find(" S301B=500000 "), std::string::npos) << pages[0];
    }
}

// What of the month the declaration does not hold, or holds against the
// record, is named in the list and the closing box: an EKHO base of one who
// has not chosen the EKHO, a simplified employment row without its dates,
// and each row the amounts to transfer count that reached no cell. A month
// of simplified employment alone is declared without an insured category;
// with any other item the code is wanted as ever.
TEST_F(FormTest, RowsTheDeclarationDoesNotHoldAreNamed) {
    PayItems({{"282A", "EKHO alapja", "00", 621, "A"},
              {"340B", "EKHO fogl.", "00", 621, "C"},
              {"281A", "Egyszerűsített foglalkoztatás", "00", V(), V()},
              {"281B", "Közteher", "00", V(), V()},
              {"300A", "Adó a 220A után", "00", V(), V()},
              {"T99", "Tájékoztató", "00", V(), V()},
              {"320", "Adóelőleg", "00", 331, "B"},
              {"750", "Kifizetendő", "00", V(), V()}});
    testsupport::AddRows("Jogcim_001", {"JC_KOD", "JC_TIPUS"},
                         {{"T01", "1"},
                          {"282A", "1"},
                          {"340B", "H"},
                          {"281A", "1"},
                          {"281B", "H"},
                          {"300A", "8"},
                          {"T99", "0"},
                          {"320", "E"},
                          {"750", "0"}});
    Employees({{"00000000004", "Ekho Elek", "8000000040"},
               {"00000000005", "Ekho Eszter", "8000000059"},
               {"00000000006", "Alkalmi Antal", "8000000067"},
               {"00000000007", "Kódtalan Kata", "8000000075"}});
    testsupport::AddRows("Dolgozo_001",
                         {"DG_TORZSSZAM", "DG_ADOAZ", "DG_FEOR", "DG_EKHOVALTELJ", "DG_ALKMINADATSZ"},
                         {{"00000000001", "8000000016", "7223", "N", "20"},
                          {"00000000002", "8000000024", "4112", "N", "20"},
                          {"00000000003", "8000000032", "9112", "N", "20"},
                          {"00000000004", "8000000040", "2511", "N", "20"},
                          {"00000000005", "8000000059", "2511", "I", "20"},
                          {"00000000006", "8000000067", "9310", "N", V()},
                          {"00000000007", "8000000075", "9310", "N", V()}});
    March({{"00000000001", "300A", 6000},
           {"00000000001", "T99", 500},
           {"00000000001", "320", 45000},
           {"00000000004", "282A", 100000},
           {"00000000004", "340B", 17500},
           {"00000000005", "282A", 300000},
           {"00000000005", "340B", 58500},
           {"00000000006", "281A", 27000, V(), V(), "2019.03.04", "2019.03.06"},
           {"00000000006", "281B", 2700},
           {"00000000006", "281A", 1500, V(), V(), "2019.03.11", V()},
           {"00000000006", "750", 28500},
           {"00000000007", "281A", 30000, V(), V(), "2019.03.04", "2019.03.06"},
           {"00000000007", "281B", 3000},
           {"00000000007", "T01", 10000, 10000}});
    TMABosszesitesForm form;
    Show(form);
    dialogs.Answer(ui::Ok);
    form.BitBtn2->click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(dialogs.Text(0),
              "Az összesítés befejeződött, de hiányzó törzsadatok miatt nem minden bevallás teljes, és van "
              "olyan számfejtett tétel, amely nem került a bevallásba, és ellentmondó törzsadatok miatt van "
              "olyan bevallás, amelyet ellenőrizni kell!\n\n"
              "1 dolgozó adóbevallása nem készült el, mert az \"Alk. min.\" mezője (\"Kötelezettségek\" fül) "
              "nincs kitöltve:\n00000000007 Kódtalan Kata\n\n"
              "1 dolgozó hónapjában EKHO alap (282A) van, de az \"EKHO-val teljesít\" mezője "
              "(\"Nyilatkozatok\" fül) nincs bejelölve:\n00000000004 Ekho Elek\n\n"
              "1 dolgozó egyszerűsített foglalkoztatásának (281A) sora \"Tól\" vagy \"Ig\" dátum nélkül nem "
              "került az 1908-13 lapra:\n00000000006 Alkalmi Antal\n\n"
              "1 dolgozó utalandó tételének összege az 1908 bevallás egyetlen cellájába sem került:\n"
              "00000000001 Kiss Anna");
    std::vector<std::string> listed;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        listed.push_back(form.ListBox1->item(i)->text().toStdString());
    const std::vector<std::string> named = {
        "A \"00000000007\" törzsszámú dolgozó \"Alk. min.\" mezője (\"Kötelezettségek\" fül) nincs kitöltve, "
        "ezért a dolgozó adóbevallása nem készíthető el!",
        "A \"00000000001\" törzsszámú dolgozó 2019.03.10 kifizetésű \"300A\" jogcímű sorának 6 000 Ft "
        "összegét az utalandó tételek tartalmazzák, de az 1908 bevallás egyetlen cellájába sem került!",
        "A \"00000000004\" törzsszámú dolgozó hónapjában EKHO alap (282A) van, de az \"EKHO-val teljesít\" "
        "mezője (\"Nyilatkozatok\" fül) nincs bejelölve: az EKHO az 1908-10 lapon szerepel, ellenőrizze!",
        "A \"00000000006\" törzsszámú dolgozó 2019.03.10 kifizetésű \"281A\" jogcímű sorának \"Tól\" vagy "
        "\"Ig\" dátuma nincs kitöltve, ezért az egyszerűsített foglalkoztatás nem került az 1908-13 lapra!"};
    EXPECT_EQ(listed, named);
    // The EKHO on 1908-10 all the same; the dated period on 1908-13, its
    // header without a code; nothing of the one without a code.
    EXPECT_EQ(Pages("MAB10", "00000000004"), std::vector<std::string>{"S621A=100000 S621C=17500"});
    EXPECT_EQ(Pages("MAB13", "00000000006"),
              std::vector<std::string>{"S700B=2019.03.04 S700C=2019.03.06 S700D=3 S700E=27000 S700F=2700 "
                                       "S700G=N S716E=27000 S716F=2700"});
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL("SELECT ALKMIN1, ALKMIN2 FROM MAB13_001 WHERE TORZSSZAM = '00000000006'");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Fields(0).AsString() + "/" + q.Fields(1).AsString(), "0/");
    EXPECT_EQ(Pages("MAB13", "00000000007"), std::vector<std::string>{});
}

// A pay item placed on a cell the sheet pass computes afresh (written into
// the table: the pay-item form refuses it) adds nothing to that cell, and
// the run names its row, though the amounts to transfer do not count it:
// the declaration is that of the other rows, as it was, but no longer
// silently.
TEST_F(FormTest, AnItemOnAComputedCellIsNamedNotAdded) {
    Employees({{"00000000004", "Tóth Gábor", "8000000040"}});
    PayItems({{"100", "Alapbér", "00", 300, "D"}, {"110", "Túlóra", "00", 312, "D"}});
    March({{"00000000004", "100", 252000, 252000}, {"00000000004", "110", 22500, 22500}});
    Open();
    Header("00000000004", "8000000040");
    Distribute("00000000004");
    EXPECT_EQ(Pages("MAB04", "00000000004"), std::vector<std::string>{"S300D=252000"});
    MABTablakZarasa();
    open = false;

    TMABosszesitesForm form;
    Show(form);
    dialogs.Answer(ui::Ok);
    form.BitBtn2->click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Text(0).find("van olyan számfejtett tétel, amely nem került a bevallásba"),
              std::string::npos)
        << dialogs.Text(0);
    EXPECT_NE(dialogs.Text(0).find("\n00000000004 Tóth Gábor"), std::string::npos) << dialogs.Text(0);
    std::vector<std::string> listed;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        listed.push_back(form.ListBox1->item(i)->text().toStdString());
    EXPECT_EQ(
        std::count(listed.begin(), listed.end(),
                   "A \"00000000004\" törzsszámú dolgozó 2019.03.10 kifizetésű \"110\" jogcímű sorának "
                   "22 500 Ft összege az S312D cellára van beállítva, amelyet az összesítés felülír, ezért "
                   "nem került az 1908 bevallásba!"),
        1)
        << testing::PrintToString(listed);
    const std::vector<std::string> pages = Pages("MAB04", "00000000004");
    ASSERT_EQ(pages.size(), 1u);
    for (const char* cell : {" S300D=252000 ", " S312D=252000 ", " S315D=252000 ", " S316D=252000 "})
        EXPECT_NE((" " + pages[0] + " ").find(cell), std::string::npos) << cell << pages[0];
}

// A public charge of simplified employment (281B) in a month without the
// employment (281A) is named for what it is; a month of that charge alone
// asks no "Alk. min." code, one with a wage does as ever.
TEST_F(FormTest, AChargeWithoutItsEmploymentIsNamedForIt) {
    PayItems({{"281A", "Egyszerűsített foglalkoztatás", "00", V(), V()},
              {"281B", "Közteher", "00", V(), V()},
              {"750", "Kifizetendő", "00", V(), V()}});
    testsupport::AddRows("Jogcim_001", {"JC_KOD", "JC_TIPUS"}, {{"281A", "1"}, {"281B", "H"}, {"750", "0"}});
    Employees({{"00000000008", "Közteher Kornél", "8000000008"}, {"00000000009", "Bér Béla", "8000000091"}});
    testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ALKMINADATSZ"},
                         {{"00000000008", V()}, {"00000000009", V()}});
    March({{"00000000008", "281B", 1000},
           {"00000000008", "750", 0},
           {"00000000009", "281B", 1000},
           {"00000000009", "T01", 10000, 10000}});
    TMABosszesitesForm form;
    Show(form);
    dialogs.Answer(ui::Ok);
    form.BitBtn2->click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    std::vector<std::string> listed;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        listed.push_back(form.ListBox1->item(i)->text().toStdString());
    const auto named = [&listed](const std::string& text) {
        return std::count(listed.begin(), listed.end(), text);
    };
    const auto charge = [](const char* torzsszam) {
        return "A \"" + std::string(torzsszam) +
               "\" törzsszámú dolgozó hónapjában egyszerűsített foglalkoztatás közterhe (281B) van, de "
               "egyszerűsített foglalkoztatás (281A) sora nincs rögzítve!";
    };
    const auto code = [](const char* torzsszam) {
        return "A \"" + std::string(torzsszam) +
               "\" törzsszámú dolgozó \"Alk. min.\" mezője (\"Kötelezettségek\" fül) nincs kitöltve, ezért "
               "a dolgozó adóbevallása nem készíthető el!";
    };
    EXPECT_EQ(named(charge("00000000008")), 1) << testing::PrintToString(listed);
    EXPECT_EQ(named(code("00000000008")), 0) << testing::PrintToString(listed);
    EXPECT_EQ(named(charge("00000000009")), 1) << testing::PrintToString(listed);
    EXPECT_EQ(named(code("00000000009")), 1) << testing::PrintToString(listed);
    EXPECT_NE(dialogs.Text(0).find("van olyan számfejtett tétel, amely nem került a bevallásba"),
              std::string::npos)
        << dialogs.Text(0);
    EXPECT_NE(dialogs.Text(0).find("2 dolgozó hónapjában egyszerűsített foglalkoztatás közterhe (281B) van "
                                   "egyszerűsített foglalkoztatás (281A) sora nélkül:\n00000000008 Közteher "
                                   "Kornél\n00000000009 Bér Béla"),
              std::string::npos)
        << dialogs.Text(0);
    EXPECT_EQ(Pages("MAB13", "00000000008"), std::vector<std::string>{});
}

// A year's placement on a cell no sheet has, or on one the totals compute
// afresh, is refused and named; the company's stays.
TEST_F(FormTest, PayItemCellsRefreshedFromTheYearsTable) {
    PayItems({{"T12", "Összevont alap", "00", 301, "B"}, {"T57", "Járulékalap", "00", 557, "C"}});
    testsupport::AddRows("JC2019", {"JC_KOD", "JC_HAVIBEVSOR", "JC_HAVIBEVOSZL"},
                         {{"T01", 307, "B"}, {"T12", 312, "D"}, {"T57", 999, "Z"}, {"T10", V(), V()}});
    TMABosszesitesForm form;
    Show(form);
    dialogs.Answer(ui::Ok).Answer(ui::Ok).Answer(ui::Ok);
    form.BitBtn1->click();
    EXPECT_EQ(dialogs.Text(0),
              "A(z) T12 számú jogcímhez nem rendelhető a(z) S312D számú feltöltőkód, mert ezt a cellát az "
              "összesítés számítja ki.");
    EXPECT_EQ(dialogs.Text(1), "A(z) T57 számú jogcímhez nem rendelhető a(z) S999Z számú feltöltőkód.");
    EXPECT_EQ(dialogs.Text(2), "A jogcímek aktualizálása megtörtént");
    db::Table& jogcim = *DM1->TableJogcim;
    EXPECT_TRUE(jogcim.ReadOnly);
    const auto placement = [&jogcim](const char* kod) {
        jogcim.Locate("JC_KOD", V(kod));
        return jogcim.FieldByName("JC_HAVIBEVSOR").AsString() +
               jogcim.FieldByName("JC_HAVIBEVOSZL").AsString();
    };
    EXPECT_EQ(placement("T01"), "307B");
    EXPECT_EQ(placement("T12"), "301B");
    EXPECT_EQ(placement("T57"), "557C");
    EXPECT_EQ(placement("T10"), "");
    EXPECT_EQ(form.BitBtn1->text(), "Jogcímek aktualizálása");

    std::filesystem::remove(EvKonyvtar() + "/JC2019.DB");
    dialogs.Answer(ui::Ok);
    form.BitBtn1->click();
    EXPECT_EQ(dialogs.Text(3),
              "HIBA! A \"JC2019\" adatállomány nem elérhető! A jogcímek aktualizálása nem történt meg!");
    EXPECT_TRUE(jogcim.ReadOnly);
}

// A run by keys only: Enter walks the fields to "Összesítés" and presses it
// there. Enter anywhere else presses nothing: after the run Tab from
// "Kilépés" reaches the message list, and Enter there leaves the pay items'
// placements as they are; "Jogcímek aktualizálása" is no default button.
TEST_F(FormTest, EnterWalksToTheRunAndNeverRefreshesThePayItemsUnasked) {
    testsupport::AddRows("JC2019", {"JC_KOD", "JC_HAVIBEVSOR", "JC_HAVIBEVOSZL"}, {{"T01", 307, "B"}});
    db::Table& jogcim = *DM1->TableJogcim;
    const auto placement = [&jogcim] {
        jogcim.Locate("JC_KOD", V("T01"));
        return jogcim.FieldByName("JC_HAVIBEVSOR").AsString() +
               jogcim.FieldByName("JC_HAVIBEVOSZL").AsString();
    };
    TMABosszesitesForm form;
    Show(form);
    ASSERT_EQ(placement(), "301B");
    for (QPushButton* b : form.findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();

    form.MaskEdit1->setFocus();
    for (QWidget* expected : {static_cast<QWidget*>(form.MaskEdit2), static_cast<QWidget*>(form.MaskEdit3),
                              static_cast<QWidget*>(form.ComboBox1), static_cast<QWidget*>(form.BitBtn2)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
    ASSERT_TRUE(dialogs.Shown().empty());
    dialogs.Answer(ui::Ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_GT(DM1->TableMAB00->RecordCount(), 0);

    form.BitBtn3->setFocus();
    QTest::keyClick(form.BitBtn3, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.ListBox1);
    QTest::keyClick(form.ListBox1, Qt::Key_Return);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(placement(), "301B");
    EXPECT_TRUE(form.isVisible());
}

// The shipped placements each name a cell of a 1908M sheet, and a company
// whose pay items lost theirs gets back, without a warning, every one the
// year's table carries.
TEST_F(FormTest, ShippedPlacementsNameSheetCellsAndTheRefreshRestoresThem) {
    testsupport::RunCommand(
        "sqlite3 '" + EvKonyvtar() +
        "/Jogcim_001.DB' 'UPDATE Jogcim_001 SET JC_HAVIBEVSOR = NULL, JC_HAVIBEVOSZL = NULL'");
    TMABosszesitesForm form;
    Show(form);
    for (const SeedRow& item : ShippedPayItems())
        if (const std::string* row = item.Value("JC_HAVIBEVSOR")) {
            EXPECT_TRUE(FeltoltokodRendelheto("S" + *row + *item.Value("JC_HAVIBEVOSZL"))) << item.key;
        }

    dialogs.Answer(ui::Ok);
    form.BitBtn1->click();
    ASSERT_EQ(dialogs.Shown().size(), 1u) << dialogs.Text(0);
    EXPECT_EQ(dialogs.Text(0), "A jogcímek aktualizálása megtörtént");
    db::Table& jogcim = *DM1->TableJogcim;
    const auto placement = [&jogcim](const std::string& kod) {
        jogcim.Locate("JC_KOD", V(kod));
        return jogcim.FieldByName("JC_HAVIBEVSOR").AsString() +
               jogcim.FieldByName("JC_HAVIBEVOSZL").AsString();
    };
    for (const SeedRow& item : ShippedYearPayItems())
        if (const std::string* row = item.Value("JC_HAVIBEVSOR")) {
            EXPECT_EQ(placement(item.key), *row + *item.Value("JC_HAVIBEVOSZL")) << item.key;
        }
    EXPECT_EQ(placement("320"), "331B");
}

}  // namespace
}  // namespace mabtest
