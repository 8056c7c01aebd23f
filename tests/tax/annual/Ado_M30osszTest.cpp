// The income certificate totals: cells placed from payroll rows, derived
// cells, the run over ranges, and the totals form.
#include "tax/annual/Ado_M30ossz.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <map>

#include "core/CegKival.h"
#include "core/helpers/NyomtatvanyCella.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/DatasetGrid.h"
#include "support/ListFixture.h"
#include "support/TestCompany.h"
#include "tax/annual/Ado_M30mod.h"

namespace {

using testsupport::AddRows;
using testsupport::RowTable;
using Record = std::map<std::string, std::string>;

// The company's certificate table made from its template, the run over it
// and its records.
class M30Fixture : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        ASSERT_TRUE(TablaSablonbol("M30", "001"));
    }
    void Run(const M30Ranges& ranges = {"000001", "000002", "00000000001", "00000000099"}) {
        db::Table& m30 = *dm->TableM30;
        m30.Open();
        dm->TableErtekkeszlet->Open();
        M30osszesit(ranges, "2019");
        dm->TableErtekkeszlet->Close();
        m30.Close();
    }
    // Every record: employee code -> field -> text.
    static std::map<std::string, Record> Records() { return testsupport::TableRecords("M30_001"); }
};

class M30Test : public M30Fixture {
protected:
    void SetUp() override {
        M30Fixture::SetUp();
        // Pay items with their certificate cell: row, column, cost mark.
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_ADOELSOR", "JC_ADOELOSZ", "JC_ADOELKTG"},
                {{"100", "Alapbér", 1, "D", ""},
                 {"201", "Költségtérítés", 2, "B", "C"},
                 {"155A", "Csökkentés", 900, "B", ""},
                 {"165", "Árfolyamnyereség", 165, "B", ""},
                 {"109", "Rossz helyen", 9, "D", ""},
                 {"309", "EKHO alap", 900, "T", ""},
                 {"550", "Tagdíj", 55, "B", ""},
                 {"600", "Megállapított járulék", 900, "B", ""},
                 {"601", "Levont járulék", 900, "D", ""},
                 {"700A", "Nyugdíjjárulék", 900, "B", ""},
                 {"850", "Hozott CSJK", 903, "C", ""}});
    }

    void Employees(const RowTable& rows) {
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_ALKMIN", "DG_MHKOD", "DG_KILEPDAT"}, rows);
    }
    void Rows(const RowTable& rows) {
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP",
                 "SF_JARALAP", "SF_DGMHKOD"},
                rows);
    }
    // "Összesít" on the form's ranges (the first and last of the rows unless
    // the employee range is typed).
    void Osszesit(const char* employeeTo = nullptr) {
        TAdo_M30osszForm form;
        Show(form);
        if (employeeTo) {
            auto* edit = form.findChild<QLineEdit*>("MaskEdit6");
            testsupport::Erase(edit);
            QTest::keyClicks(edit, employeeTo);
        }
        form.findChild<QPushButton*>("BitBtn1")->click();
    }
    // 1D of the record on the editor's grid row `row` typed as `amount`
    // and saved in "M30 módosítás".
    void TypeS1D(int row, const char* amount) {
        TAdo_M30modForm editor;
        Show(editor);
        ui::DatasetGridModel& model = *editor.DBGrid1->Model();
        int column = 0;
        while (model.Columns()[size_t(column)].field != "M30_S1D") ++column;
        editor.DBGrid1->setCurrentIndex(model.index(row, column));
        QTest::keyClick(editor.DBGrid1, Qt::Key_F12);
        QTest::keyClick(editor.DBGrid1, amount[0]);
        auto* edit = editor.DBGrid1->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, amount + 1);
        editor.findChild<QPushButton*>("BitBtn11")->click();
        dm->TableM30->Close();
    }
};

TEST_F(M30Test, CellsOfTheCasesAfterARun) {
    const std::string d = "2019.03.10";
    Employees({{"00000000001", "Kő Anna", "1", "000001", ""},
               {"00000000002", "Fa Béla", "1", "000001", ""},
               {"00000000003", "Víz Cili", "1", "000001", ""},
               {"00000000004", "Ég Dénes", "1", "000001", ""},
               {"00000000005", "Út Emil", "1", "000001", ""},
               {"00000000006", "Tó Feri", "6", "000001", ""},
               {"00000000007", "Hegy Gizi", "1", "000001", ""},
               {"00000000008", "Kút Hugó", "1", "000001", ""}});
    Rows({// cost item 2/B: revenue, cost and income
          {"00000000001", 3, d, "201", 10000, 6000, 0, "000001"},
          // row 165: the tax is 15 % rounded half away from zero
          {"00000000002", 3, d, "165", 1001, 0, 0, "000001"},
          {"00000000003", 3, d, "165", 1017, 0, 0, "000001"},
          {"00000000004", 3, d, "165", 1010, 0, 0, "000001"},
          {"00000000005", 3, d, "165", 10, 0, 0, "000001"},
          // kind 6: 17 % of 50 is 8.5, which gives 9
          {"00000000006", 3, d, "309", 0, 50, 0, "000001"},
          {"00000000006", 3, d, "100", 100000, 0, 0, "000001"},
          // brought-in family contribution allowance beside a wage
          {"00000000007", 3, d, "850", 1500, 0, 0, "000001"},
          {"00000000007", 3, d, "100", 100000, 0, 0, "000001"},
          // March: established and withheld contributions
          {"00000000008", 3, d, "600", 3000, 0, 0, "000001"},
          {"00000000008", 3, d, "700A", 2000, 0, 20000, "000001"},
          {"00000000008", 3, d, "601", 1000, 0, 0, "000001"},
          {"00000000008", 3, d, "100", 100000, 0, 0, "000001"}});
    Run();
    auto r = Records();
    struct Case {
        const char* employee;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const Case cases[] = {
        {"00000000001",
         {{"M30_S2B", "10000"}, {"M30_S2C", "4000"}, {"M30_S2D", "6000"}, {"M30_S18D", "6000"}}},
        {"00000000002",
         {{"M30_S165C", "1001"}, {"M30_S165D", "150"}, {"M30_S165E", "150"}, {"M30_S176C", "1001"}}},
        {"00000000003", {{"M30_S165D", "153"}, {"M30_S165E", "153"}}},
        {"00000000004", {{"M30_S165D", "152"}, {"M30_S165E", "152"}, {"M30_S67E", "152"}}},
        {"00000000005", {{"M30_S165D", "2"}, {"M30_S165E", "2"}}},
        {"00000000006", {{"M30_S903A", "50"}, {"M30_S903B", "9"}, {"M30_S903C", ""}}},
        {"00000000007",
         {{"M30_S903C", "1500"},
          {"M30_S0A", "I"},
          {"M30_S610B", "0"},
          {"M30_S913C", "1500"},
          {"M30_S1D", "100000"}}},
        {"00000000008",
         {{"M30_S903A", "20000"},
          {"M30_S903B", "5000"},
          {"M30_S903C", "4000"},
          {"M30_S903D", "1000"},
          {"M30_S913D", "1000"},
          {"M30_S0A", "N"},
          {"M30_S286G", "100000"}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(r.count(c.employee)) << c.employee;
        for (auto [cell, value] : c.cells) EXPECT_EQ(r[c.employee][cell], value) << c.employee << " " << cell;
    }
}

// Kind "6" until June, kind "1" from a version of 1 July filed later: the
// March month row is the entrepreneur's (17 % of the EKHO base), July's not.
TEST_F(M30Test, EachMonthRowReadsTheEmploymentKindOfItsMonth) {
    const std::string id = "00000000009";
    Employees({{id, "Váltó Ida", "1", "000001", ""}});
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ERVENYKEZD"}, {{id, "2019.07.01"}});
    AddRows("DolgRegi_001", {"DG_SORSZAM", "DG_TORZSSZAM", "DG_NEV", "DG_ALKMIN", "DG_MHKOD", "DG_ERVENYVEG"},
            {{1, id, "Váltó Ida", "6", "000001", "2019.06.30"}});
    Rows({{id, 3, "2019.03.10", "309", 0, 50, 0, "000001"},
          {id, 3, "2019.03.10", "100", 100000, 0, 0, "000001"},
          {id, 7, "2019.07.10", "309", 0, 50, 0, "000001"},
          {id, 7, "2019.07.10", "100", 100000, 0, 0, "000001"}});
    Run();
    auto r = Records();
    ASSERT_TRUE(r.count(id));
    EXPECT_EQ(r[id]["M30_S903A"], "50");
    EXPECT_EQ(r[id]["M30_S903B"], "9");
    EXPECT_EQ(r[id]["M30_S907A"], "");
    EXPECT_EQ(r[id]["M30_S907B"], "");
}

TEST_F(M30Test, PlacementErrorsLeaversRepeatsAndKeptWorkplaces) {
    const std::string d = "2019.05.10";
    Employees({{"00000000001", "Kő Anna", "1", "000001", ""},
               {"00000000002", "Fa Béla", "1", "000001", "2019.06.30"},
               {"00000000003", "Víz Cili", "1", "000002", ""}});
    Rows({{"00000000001", 5, d, "109", 700, 0, 0, "000001"},
          {"00000000001", 5, d, "100", 50000, 0, 0, "000001"},
          {"00000000001", 6, d, "100", 50000, 0, 0, "000001"},
          {"00000000002", 5, d, "100", 80000, 0, 0, "000001"},
          // another workplace: a membership fee and a brought-in allowance,
          // so correcting S1D or S610B twice would show
          {"00000000003", 5, d, "100", 90000, 0, 0, "000002"},
          {"00000000003", 5, d, "550", 1000, 0, 0, "000002"},
          {"00000000003", 5, d, "850", 300, 0, 0, "000002"}});
    // The message waits for the user with the data folder free: a backup
    // taken meanwhile is not kept waiting.
    const int wait = db::FolderGate::Wait();
    db::FolderGate::SetWait(100);
    bool backupRan = false;
    dialogs.onShow = [&backupRan](const ui::DialogRequest&) {
        try {
            db::FolderGate backup(
                std::filesystem::path(db::TableFilePath(AktualisAlias, "M30_001")).parent_path().string(),
                db::FolderGate::Copy);
            backupRan = true;
        } catch (const db::EngineError&) {
        }
    };
    dialogs.Answer(ui::Ok);
    Run();
    dialogs.onShow = nullptr;
    db::FolderGate::SetWait(wait);
    EXPECT_TRUE(backupRan);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(
        dialogs.Text(0),
        "A 00000000001 Törzsszámú dolgozónak a 109 kódú jogcím Adóelsz. sor és Adóelsz. oszl. mezők értékeit "
        "ellenőrizze le!");
    auto first = Records();
    EXPECT_EQ(first["00000000001"]["M30_S1D"], "100000");
    EXPECT_FALSE(first.count("00000000002"));  // left before the last day of the year
    EXPECT_EQ(first["00000000003"]["M30_S1D"], "89000");
    EXPECT_EQ(first["00000000003"]["M30_S610B"], "0");

    dialogs.Answer(ui::Ok);
    Run();
    EXPECT_EQ(Records(), first);

    // Only the first workplace: the other's record stays cell for cell.
    dialogs.Answer(ui::Ok);
    Run({"000001", "000001", "00000000001", "00000000099"});
    EXPECT_EQ(Records(), first);
}

TEST_F(M30Test, DerivedCellsOfARecord) {
    db::Table& m30 = *dm->TableM30;
    m30.Open();
    m30.Append();
    m30.FieldByName("M30_DGTORZSSZAM").SetAsString("00000000001");
    for (auto [cell, value] : {std::pair{"M30_S1D", 200000},
                               {"M30_S55B", 2000},
                               {"M30_S8B", 500},
                               {"M30_S8C", 100},
                               {"M30_S7B", 900},
                               {"M30_S7C", 300},
                               {"M30_S45B", 100000},
                               {"M30_S56B", 10},
                               {"M30_S610B", 20000},
                               {"M30_S905C", 1500}})
        m30.FieldByName(cell).SetAsInteger(value);
    ComputeM30Totals(m30, {.inPlaceCorrections = true, .s45Cap = 12 * 5000});
    EXPECT_EQ(m30.FieldByName("M30_S1D").AsInteger(), 198000);
    EXPECT_EQ(m30.FieldByName("M30_S18D").AsInteger(), 198000 + 600);  // row 8 only through row 7
    EXPECT_EQ(m30.FieldByName("M30_S286G").AsInteger(), 198000 + 600 + 2000);
    EXPECT_EQ(m30.FieldByName("M30_S45B").AsInteger(), 60000);
    EXPECT_EQ(m30.FieldByName("M30_S56A").AsInteger(), 2);  // 1.5 away from zero
    EXPECT_EQ(m30.FieldByName("M30_S610B").AsInteger(), 10000);
    // Saved again from the editor: the in-place corrections are not repeated.
    ComputeM30Totals(m30, {.inPlaceCorrections = false, .s45Cap = std::nullopt});
    EXPECT_EQ(m30.FieldByName("M30_S1D").AsInteger(), 198000);
    EXPECT_EQ(m30.FieldByName("M30_S610B").AsInteger(), 10000);
    // A sum no cell of the certificate holds stops.
    m30.FieldByName("M30_S2B").SetAsInteger(999999999999999LL);
    m30.FieldByName("M30_S2C").SetAsInteger(-1);
    EXPECT_THROW(ComputeM30Totals(m30, {}), CellaTulcsordulas);
    m30.Cancel();
    m30.Close();
}

TEST_F(M30Test, TheFormLoadsAMissingPlacementAndAFailedRunGivesTheButtonBack) {
    AddRows("Jogcim_001", {"JC_KOD", "JC_ADOELSOR", "JC_ADOELOSZ"}, {{"100", db::Variant(), db::Variant()}});
    AddRows("JC2019", {"JC_KOD", "JC_NEV", "JC_ADOELSOR", "JC_ADOELOSZ", "JC_ADOELKTG"},
            {{"100", "Alapbér", 1, "D", ""}});
    Employees({{"00000000001", "Kő Anna", "1", "000001", ""}, {"00000000002", "Fa Béla", "1", "000001", ""}});
    Rows({{"00000000001", 1, "2019.01.10", "100", 100000, 0, 0, "000001"},
          {"00000000002", 1, "2019.01.10", "100", 3e15, 0, 0, "000001"}});
    AddRows("M30_001", {"M30_DGTORZSSZAM", "M30_S1D"}, {{"00000000001", 5}});
    std::vector<std::string> errors;
    testsupport::CollectApplicationErrors(errors);
    {
        dialogs.Answer(ui::Ok);  // the placement is loaded
        TAdo_M30osszForm form;
        Show(form);
        EXPECT_EQ(dialogs.Text(0), "A jogcímek aktualizálása megtörtént");
        EXPECT_EQ(LookupText(*dm->TableJogcim, "JC_KOD", "100", "JC_ADOELSOR"), "1");
        EXPECT_EQ(form.Text("MaskEdit5"), "00000000001");
        EXPECT_EQ(form.Text("MaskEdit6"), "00000000002");
        auto* osszesit = form.findChild<QPushButton*>("BitBtn1");
        ASSERT_TRUE(osszesit->isEnabled());
        osszesit->click();  // 16 digits do not fit a cell
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(osszesit->text(), "Összesít");
        EXPECT_TRUE(osszesit->isEnabled());
        EXPECT_EQ(dialogs.Shown().size(), 1u);  // no completion message
        form.close();
    }
    db::SetApplicationExceptionHandler(nullptr);
    auto r = Records();  // rolled back: the record as it was
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r["00000000001"]["M30_S1D"], "5");
}

// A correction typed in "M30 módosítás" is not rebuilt unasked: Horváth
// Anna's 1D typed as 612 345 and saved marks her record; "Összesít" over a
// range that rebuilds it names her, "Nem" changes nothing, "Igen" rebuilds
// it from her rows and takes the mark off. A range that keeps her record
// asks nothing.
TEST_F(M30Test, ARecordChangedByHandIsRebuiltOnlyWhenTheUserSaysSo) {
    AddRows("MHely_001", {"MH_KOD", "MH_NEV"}, {{"000001", "Iroda"}});
    Employees(
        {{"00000000001", "Kő Anna", "1", "000001", ""}, {"00000000002", "Horváth Anna", "1", "000001", ""}});
    Rows({{"00000000001", 3, "2019.04.10", "100", 400000, 0, 0, "000001"},
          {"00000000002", 3, "2019.04.10", "100", 600000, 0, 0, "000001"}});
    const auto s1d = [] { return Records()["00000000002"]["M30_S1D"]; };
    const auto osszesit = [this](const char* employeeTo = nullptr) { Osszesit(employeeTo); };
    dialogs.Answer(ui::Ok);
    osszesit();
    ASSERT_EQ(s1d(), "600000");

    TypeS1D(1, "612345");
    ASSERT_EQ(s1d(), "612345");
    EXPECT_EQ(Records()["00000000001"]["M30_S1D"], "400000");

    const std::string question =
        "Az alábbi dolgozók M30 adatait az „M30 módosítás” menüpontban kézzel módosították:\n"
        "00000000002 Horváth Anna\n\nAz összesítés felülírja a módosításokat. Folytatja?";
    size_t shown = dialogs.Shown().size();
    dialogs.Answer(ui::No);
    osszesit();
    ASSERT_EQ(dialogs.Shown().size(), shown + 1);  // no completion either
    EXPECT_EQ(dialogs.Text(shown), question);
    EXPECT_EQ(dialogs.Shown()[shown].icon, ui::Icon::Question);
    EXPECT_EQ(s1d(), "612345");

    // Her record is not the range's: nothing asked, nothing lost.
    dialogs.Answer(ui::Ok);
    osszesit("00000000001");
    EXPECT_EQ(dialogs.Text(shown + 1), "Az összesítés befejeződött!");
    EXPECT_EQ(s1d(), "612345");

    dialogs.Answer(ui::Yes).Answer(ui::Ok);
    osszesit();
    EXPECT_EQ(dialogs.Text(shown + 2), question);
    EXPECT_EQ(dialogs.Text(shown + 3), "Az összesítés befejeződött!");
    EXPECT_EQ(s1d(), "600000");
    EXPECT_TRUE(M30KeziModositasok({"000001", "000001", "00000000001", "00000000002"}).empty());
    shown = dialogs.Shown().size();
    dialogs.Answer(ui::Ok);
    osszesit();
    ASSERT_EQ(dialogs.Shown().size(), shown + 1);
    EXPECT_EQ(dialogs.Text(shown), "Az összesítés befejeződött!");
}

// A tax id that fails its check digit goes into the certificate and its
// file as stored: the run names each employee whose number fails.
TEST_F(M30Test, AnEmployeesTaxIdFailingItsCheckDigitIsNamedByTheRun) {
    Employees(
        {{"00000000001", "Kiss Péter", "1", "000001", ""}, {"00000000002", "Fa Béla", "1", "000001", ""}});
    Rows({{"00000000001", 5, "2019.05.10", "100", 50000, 0, 0, "000001"},
          {"00000000002", 5, "2019.05.10", "100", 60000, 0, 0, "000001"}});
    for (const char* kiss : {"8345126767", "8345126766"}) {
        SCOPED_TRACE(kiss);
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ADOAZ"},
                {{"00000000001", kiss}, {"00000000002", "8000000008"}});
        const size_t shown = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        Osszesit();
        ASSERT_EQ(dialogs.Shown().size(), shown + 1);
        EXPECT_EQ(dialogs.Text(shown),
                  std::string(kiss) == "8345126767"
                      ? "Az összesítés befejeződött, de hibás adóazonosító jel szerepel benne!\n\n1 dolgozó "
                        "adóazonosító jele hibás (nem egyezik az ellenőrző számjegye), javítandó a dolgozó "
                        "törzsadatai között:\n00000000001 Kiss Péter"
                      : "Az összesítés befejeződött!");
    }
}

// A correction another workstation (a table on a connection of its own)
// posts in "M30 módosítás" while the question naming Horváth Anna's is
// open: "Igen" rebuilds hers, keeps Kő Anna's as corrected, with its mark,
// and the closing box names Kő Anna instead of saying the run is done; the
// next "Összesít" asks about her.
TEST_F(M30Test, ACorrectionPostedAfterTheQuestionIsKeptAndNamed) {
    AddRows("MHely_001", {"MH_KOD", "MH_NEV"}, {{"000001", "Iroda"}});
    Employees(
        {{"00000000001", "Kő Anna", "1", "000001", ""}, {"00000000002", "Horváth Anna", "1", "000001", ""}});
    Rows({{"00000000001", 3, "2019.04.10", "100", 400000, 0, 0, "000001"},
          {"00000000002", 3, "2019.04.10", "100", 600000, 0, 0, "000001"}});
    const auto s1d = [](const char* employee) { return Records()[employee]["M30_S1D"]; };
    dialogs.Answer(ui::Ok);
    Osszesit();
    TypeS1D(1, "612345");
    ASSERT_EQ(s1d("00000000002"), "612345");

    const auto correctKo = [] {
        db::Table other;
        other.DatabaseName = AktualisAlias;
        other.TableName = "M30_001";
        other.Open();
        ASSERT_TRUE(other.Locate("M30_DGTORZSSZAM", db::Variant("00000000001")));
        other.Edit();
        other.FieldByName("M30_S1D").SetAsInteger(412345);
        M30KeziModositasJeloles(other);
        other.Post();
    };
    const size_t shown = dialogs.Shown().size();
    dialogs.onShow = [&](const ui::DialogRequest&) {
        if (dialogs.Shown().size() == shown) correctKo();
    };
    dialogs.Answer(ui::Yes).Answer(ui::Ok);
    Osszesit();
    dialogs.onShow = nullptr;
    ASSERT_EQ(dialogs.Shown().size(), shown + 2);
    EXPECT_EQ(dialogs.Text(shown),
              "Az alábbi dolgozók M30 adatait az „M30 módosítás” menüpontban kézzel módosították:\n"
              "00000000002 Horváth Anna\n\nAz összesítés felülírja a módosításokat. Folytatja?");
    EXPECT_EQ(dialogs.Text(shown + 1),
              "Az összesítés befejeződött, de a közben kézzel módosított M30 adatokat nem írta felül "
              "(felülírásukhoz indítsa újra az összesítést)!\n\n"
              "1 dolgozó M30 adatait az összesítés indítása után az „M30 módosítás” menüpontban kézzel "
              "módosították, ezért az összesítés nem írta felül:\n"
              "00000000001 Kő Anna");
    EXPECT_EQ(dialogs.Shown()[shown + 1].icon, ui::Icon::Warning);
    EXPECT_EQ(s1d("00000000002"), "600000");
    EXPECT_EQ(s1d("00000000001"), "412345");
    EXPECT_EQ(M30KeziModositasok({"000001", "000001", "00000000001", "00000000002"}),
              std::vector<std::string>{"00000000001"});

    dialogs.Answer(ui::Yes).Answer(ui::Ok);
    Osszesit();
    EXPECT_EQ(dialogs.Text(shown + 2),
              "Az alábbi dolgozók M30 adatait az „M30 módosítás” menüpontban kézzel módosították:\n"
              "00000000001 Kő Anna\n\nAz összesítés felülírja a módosításokat. Folytatja?");
    EXPECT_EQ(dialogs.Text(shown + 3), "Az összesítés befejeződött!");
    EXPECT_EQ(s1d("00000000001"), "400000");
}

// The mark of a correction typed in "M30 módosítás" is the record's, not its
// payroll rows': Lakatos (paid in December only) has 1D typed as 300 000,
// then his December deleted and computed again with a bonus of 20 000, new
// rows that carry no mark; Fa's record was marked and his rows deleted
// since, which the run would delete; Kő's mark is on his payroll rows, as
// an earlier release kept it. "Összesít" names all three and asks, "Nem"
// keeps 300 000, "Igen" rebuilds them and takes every mark off. The editor
// does not show the mark.
TEST_F(M30Test, AHandCorrectionIsKeptWhenTheMonthIsComputedAnew) {
    AddRows("MHely_001", {"MH_KOD", "MH_NEV"}, {{"000001", "Iroda"}});
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_ADOELSOR", "JC_ADOELOSZ", "JC_ADOELKTG"},
            {{"121", "Jutalom", 1, "D", ""}});
    Employees({{"00000000001", "Kő Anna", "1", "000001", ""},
               {"00000000002", "Fa Béla", "1", "000001", ""},
               {"00000000003", "Lakatos Péter", "1", "000001", ""}});
    Rows({{"00000000001", 3, "2019.04.10", "100", 400000, 0, 0, "000001"},
          {"00000000002", 3, "2019.04.10", "100", 500000, 0, 0, "000001"},
          {"00000000003", 12, "2019.12.20", "100", 300000, 0, 0, "000001"},
          {"00000000003", 12, "2019.12.20", "121", 50000, 0, 0, "000001"}});
    const auto s1d = [](const char* employee) { return Records()[employee]["M30_S1D"]; };
    dialogs.Answer(ui::Ok);
    Osszesit();
    ASSERT_EQ(s1d("00000000003"), "350000");

    TypeS1D(2, "300000");
    ASSERT_EQ(s1d("00000000003"), "300000");
    {
        TAdo_M30modForm editor;
        Show(editor);
        for (const auto& column : editor.DBGrid1->Model()->Columns())
            EXPECT_NE(column.field, kM30KeziJelMezo);
        dm->TableM30->Close();
    }
    db::Query q;
    q.DatabaseName = AktualisAlias;
    for (const char* sql :
         {"DELETE FROM Szamfejt_001 WHERE SF_DGTORZSSZAM IN ('00000000002', '00000000003')",
          "UPDATE M30_001 SET M30_TSTR1 = 'I' WHERE M30_DGTORZSSZAM = '00000000002'",
          "UPDATE Szamfejt_001 SET SF_TSTR2 = 'M30' WHERE SF_DGTORZSSZAM = '00000000001'"}) {
        q.SetSQL(sql);
        q.ExecSQL();
    }
    Rows({{"00000000003", 12, "2019.12.20", "100", 300000, 0, 0, "000001"},
          {"00000000003", 12, "2019.12.20", "121", 20000, 0, 0, "000001"}});

    const std::string question =
        "Az alábbi dolgozók M30 adatait az „M30 módosítás” menüpontban kézzel módosították:\n"
        "00000000001 Kő Anna\n00000000002 Fa Béla\n00000000003 Lakatos Péter\n\n"
        "Az összesítés felülírja a módosításokat. Folytatja?";
    size_t shown = dialogs.Shown().size();
    dialogs.Answer(ui::No);
    Osszesit();
    ASSERT_EQ(dialogs.Shown().size(), shown + 1);
    EXPECT_EQ(dialogs.Text(shown), question);
    EXPECT_EQ(s1d("00000000003"), "300000");
    EXPECT_EQ(s1d("00000000002"), "500000");

    dialogs.Answer(ui::Yes).Answer(ui::Ok);
    Osszesit();
    EXPECT_EQ(dialogs.Text(shown + 1), question);
    EXPECT_EQ(dialogs.Text(shown + 2), "Az összesítés befejeződött!");
    EXPECT_EQ(s1d("00000000003"), "320000");
    EXPECT_FALSE(Records().count("00000000002"));
    EXPECT_TRUE(M30KeziModositasok({"000001", "000001", "00000000001", "00000000099"}).empty());
}

// Months paid on several dates, each payment computed and saved as the
// payroll form saves it, on the shipped catalogue, in several orders of
// entry; the month is settled as one on the certificate's March row. A,
// 300 000 (three children: 660 000 of family allowance, also against the
// contributions): bonuses of 80 000 on 25 March and 200 000 on 20 April and
// the wage on 5 April; no tax and a family contribution allowance of
// 12 000, 15 % of the 80 000 of allowance the month's base of 580 000 could
// not take. K, 200 000 (266 660 of family allowance, also against the
// contributions): the wage on 5 April and a correction of -250 000 on 20
// April; the month's base is -50 000, its contributions given back whole
// (-8 500 established and withheld), and no allowance, none negative.
TEST_F(M30Fixture, AMonthPaidOnSeveralDatesIsTheMonthsOnTheCertificate) {
    AddRows("Cegek", {"CG_KOD"}, {{"001"}});
    AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"}, {{"000001", "Iroda", "000001"}});
    using enginetest::BaseWage;
    struct Entry {
        double date;
        std::vector<enginetest::TypedRow> typed;
        BaseWage baseWage;
    };
    const Entry early{os::EncodeDate(2019, 3, 25), {{"120", 80000}}, BaseWage::None},
        wage{os::EncodeDate(2019, 4, 5), {}, BaseWage::Always},
        late{os::EncodeDate(2019, 4, 20), {{"120", 200000}}, BaseWage::None},
        correction{os::EncodeDate(2019, 4, 20), {{"120", -250000}}, BaseWage::None};
    struct Case {
        const char* id;
        int wage, allowance;
        std::vector<Entry> order;
        Record want;
    };
    const Record a = {{"M30_S65B", "0"},
                      {"M30_S903C", "12000"},
                      {"M30_S610B", "580000"},  // the allowance the base took
                      {"M30_S1D", "580000"}};
    const Record k = {{"M30_S903B", "-8500"}, {"M30_S903C", "0"}, {"M30_S903D", "-8500"},
                      {"M30_S913C", "0"},     {"M30_S610B", "0"}, {"M30_S1D", "-50000"}};
    const Case cases[] = {
        {"00000000001", 300000, 660000, {early, wage, late}, a},
        {"00000000002", 300000, 660000, {wage, late, early}, a},
        {"00000000003", 300000, 660000, {late, early, wage}, a},
        {"00000000004", 200000, 266660, {wage, correction}, k},
        {"00000000005", 200000, 266660, {correction, wage}, k},
    };
    for (const Case& c : cases)
        AddRows("Dolgozo_001",
                {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_ALKMIN", "DG_MUNKAREND", "DG_BELEPDAT",
                 "DG_BERFORM", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM",
                 "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZABKER", "DG_CSALKEDV", "DG_CSJARKEDVERV"},
                {{c.id, "Teszt Elek", "000001", "1", "1", "2015.01.01", "1", c.wage, 8, "I", "I", "I", "I",
                  25, c.allowance, "I"}});
    payroll::RunLoader loader({AktualisAlias, "", "001", 2019});
    db::Table payroll;
    payroll.DatabaseName = AktualisAlias;
    payroll.TableName = "Szamfejt_001";
    for (const Case& c : cases)
        for (const Entry& e : c.order)
            enginetest::SavePayment(loader, payroll, c.id, 3, e.date, e.typed, e.baseWage);

    Run();
    auto r = Records();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(r.count(c.id));
        for (const auto& [cell, value] : c.want) EXPECT_EQ(r[c.id][cell], value) << cell;
    }
}

}  // namespace
