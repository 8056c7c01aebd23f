// The company register: the next code, a new company's table set made whole
// or not at all (also across a killed program), no delete, the country code
// in upper case.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <optional>

#include "backup/DataFolderBackup.h"
#include "backup/zip/Zipper.h"
#include "controls/DBControls.h"
#include "core/CegTablak.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "masterdata/DravikAtvetel.h"
#include "masterdata/TorzskezCegek.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/ScopeGuard.h"
#include "support/ActiveWindow.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/DravikFiles.h"
#include "support/RestoreHeld.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class CegekTest : public testsupport::YearFolderTest {
protected:
    std::unique_ptr<TTorzskezCegekForm> Open() { return testsupport::OpenActive<TTorzskezCegekForm>(); }
    // Felvitel, the three required texts, Rögzítés and Yes.
    // `boxes`: message boxes the save shows after the question (answered Ok).
    void NewCompany(TTorzskezCegekForm& form, const char* name, int boxes = 0) {
        form.BitBtn5->click();
        QTest::keyClicks(form.CG_NEV, name);
        QTest::keyClicks(form.CG_RNEV, "Rovid");
        QTest::keyClicks(form.CG_ADOSZAM, "12345678142");
        ASSERT_TRUE(form.BitBtn11->isEnabled());
        dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
        for (int i = 0; i < boxes; ++i) dialogs.Answer(ui::Ok);
        form.BitBtn11->click();
    }
    static std::vector<std::string> CompanyFiles(const std::string& code) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(AliasUtvonal(AktualisAlias))) {
            const std::string n = e.path().filename().string();
            if (n.size() > 7 && n.substr(n.size() - 7) == "_" + code + ".DB") names.push_back(n);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Codes() {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Cegek";
        t.Open();
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName("CG_KOD").AsString());
        return out;
    }

    testsupport::ScriptedDialogs dialogs;
};

const std::vector<std::string> kKeszlet = {
    "DolgRegi_001.DB", "Dolgozo_001.DB", "Ertekkeszlet_001.DB", "Hozzatartozo_001.DB", "Jogcim_001.DB",
    "KifHely_001.DB",  "MHely_001.DB",   "RJogcim_001.DB",      "Szamfejt_001.DB",     "Utal_001.DB"};

}  // namespace

TEST(CegKod, NextCodeOfTheRegister) {
    struct Eset {
        const char* last;
        const char* next;
    };
    const Eset esetek[] = {{"", "001"},    {"001", "002"}, {"009", "010"}, {"012", "013"},
                           {"099", "100"}, {"998", "999"}, {"999", ""}};
    for (const Eset& e : esetek) EXPECT_EQ(KovetkezoCegKod(e.last), e.next) << e.last;
}

TEST_F(CegekTest, ANewCompanyGetsItsCodeDefaultsAndWholeTableSet) {
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Törzskezelés/Cégek");
    EXPECT_FALSE(form->CG_KOD->isEnabled());
    EXPECT_FALSE(form->BitBtn8->isVisible());
    form->BitBtn5->click();
    EXPECT_EQ(form->CG_KOD->Text(), "001");
    db::Table& t = *dm->TableCegek;
    EXPECT_EQ(t.FieldByName("CG_POTLSZAMFIX").AsString(), "I");  // supplements by the 174-hour month
    EXPECT_EQ(t.FieldByName("CG_KIVA").AsString(), "N");
    EXPECT_EQ(t.FieldByName("CG_TAVDIJ").AsString(), "I");
    EXPECT_EQ(t.FieldByName("CG_NYITMOD").AsString(), "M");
    dialogs.Answer(ui::No);  // "Valóban végrehajtja a rögzítést?": the row is discarded
    QTest::keyClicks(form->CG_NEV, "Minta Kft");
    QTest::keyClicks(form->CG_RNEV, "Minta");
    QTest::keyClicks(form->CG_ADOSZAM, "12345678142");
    form->BitBtn11->click();
    EXPECT_TRUE(Codes().empty());

    NewCompany(*form, "Minta Kft");
    EXPECT_EQ(dialogs.Text(1), "Valóban végrehajtja a rögzítést?");
    EXPECT_TRUE(form->UjCegKesz);
    EXPECT_EQ(Codes(), std::vector<std::string>{"001"});
    EXPECT_EQ(t.FieldByName("CG_ADOSZAM").AsString(), "12345678142");
    EXPECT_EQ(CompanyFiles("001"), kKeszlet);
    // The history table: DG_SORSZAM, then the employee template's fields.
    db::Table dolgozo, regi;
    dolgozo.DatabaseName = regi.DatabaseName = AktualisAlias;
    dolgozo.TableName = "Dolgozo_001";
    regi.TableName = "DolgRegi_001";
    dolgozo.Open();
    regi.Open();
    ASSERT_EQ(regi.FieldCount(), dolgozo.FieldCount() + 1);
    EXPECT_EQ(regi.Fields(0).FieldName(), "DG_SORSZAM");
    for (int i = 0; i < dolgozo.FieldCount(); ++i)
        EXPECT_EQ(regi.Fields(i + 1).FieldName(), dolgozo.Fields(i).FieldName());
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());  // the mark went with completion
}

// A sole trader's own tax id whose check digit fails is asked about before
// anything is written, Nem by default: Nem leaves the company typed and
// makes nothing, Igen saves it as typed; a sound one is saved unasked.
TEST_F(CegekTest, ASoleTradersTaxIdFailingItsCheckDigitIsAskedAboutBeforeSaving) {
    const std::string kerdes = "Az adóazonosító jel ellenőrző számjegye hibás. Így rögzíti?";
    auto form = Open();
    form->BitBtn5->click();
    QTest::keyClicks(form->CG_NEV, "Kovacs Peter e.v.");
    QTest::keyClicks(form->CG_RNEV, "Kovacs");
    QTest::keyClicks(form->CG_ADOSZAM, "12345678142");
    QTest::keyClicks(form->CG_EVADOAZ, "8234567897");
    dialogs.Answer(ui::Yes).Answer(ui::No);
    form->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Text(1), kerdes);
    EXPECT_EQ(dialogs.Shown()[1].defaultButton, ui::No);
    EXPECT_EQ(form->Mode(), 1) << "still typed";
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty()) << "no mark of a company was left";

    dialogs.Answer(ui::Yes).Answer(ui::Yes);
    form->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), 4u);
    EXPECT_EQ(dialogs.Text(3), kerdes);
    EXPECT_EQ(Codes(), std::vector<std::string>{"001"});
    EXPECT_EQ(dm->TableCegek->FieldByName("CG_EVADOAZ").AsString(), "8234567897");

    form->BitBtn6->click();
    form->CG_EVADOAZ->clear();
    QTest::keyClicks(form->CG_EVADOAZ, "8234567896");
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Shown().size(), 5u) << "only the saving question";
    EXPECT_EQ(dm->TableCegek->FieldByName("CG_EVADOAZ").AsString(), "8234567896");
}

TEST_F(CegekTest, NoDeleteAndTheCountryCodeInUpperCase) {
    auto form = Open();
    form->BitBtn7->setEnabled(true);
    dialogs.Answer(ui::Ok);
    form->BitBtn7->click();
    EXPECT_EQ(dialogs.Text(0), "Üres az adatbázis!");
    NewCompany(*form, "Minta Kft");
    dialogs.Answer(ui::Ok);
    form->BitBtn7->click();
    EXPECT_EQ(dialogs.Text(2), "A cég nem torolhető!");
    EXPECT_EQ(Codes(), std::vector<std::string>{"001"});

    form->BitBtn6->click();
    form->PageControl1->setCurrentIndex(2);
    form->CG_KULFMORSZAG->setFocus();
    QTest::keyClicks(form->CG_KULFMORSZAG, "hu");
    form->CG_KULFMNEV->setFocus();
    EXPECT_EQ(dm->TableCegek->FieldByName("CG_KULFMORSZAG").AsString(), "HU");
}

namespace {

// A folder in the place of a company's table: no table is written there.
void Blocked(const std::string& table) {
    testsupport::WriteBytes(AliasUtvonal(AktualisAlias) + "/" + table + ".DB/x", "x");
}

}  // namespace

TEST_F(CegekTest, AFailedTableLeavesNoPartOfTheCompany) {
    testsupport::MakeCompany("001", "Első", "Első");
    // The set fails at its sixth table, and what was made goes again with
    // the row.
    Blocked("RJogcim_002");
    auto form = Open();
    NewCompany(*form, "Masodik Kft", 1);
    EXPECT_EQ(dialogs.Text(1).rfind("Nem hozható létre a tábla! #01\rRJogcim_002: ", 0), 0u)
        << dialogs.Text(1);
    EXPECT_FALSE(form->UjCegKesz);
    EXPECT_EQ(Codes(), std::vector<std::string>{"001"});
    EXPECT_EQ(CompanyFiles("002"), std::vector<std::string>{"RJogcim_002.DB"});
    EXPECT_EQ(form->Mode(), 0);

    // The history table failing: its own message, and the same undo.
    fs::remove_all(AliasUtvonal(AktualisAlias) + "/RJogcim_002.DB");
    Blocked("DolgRegi_002");
    NewCompany(*form, "Masodik Kft", 1);
    EXPECT_EQ(dialogs.Text(3).rfind("HIBA történt a DolgRegi_002.DB létrehozásakor! \r", 0), 0u)
        << dialogs.Text(3);
    EXPECT_EQ(CompanyFiles("002"), std::vector<std::string>{"DolgRegi_002.DB"});
    EXPECT_EQ(Codes(), std::vector<std::string>{"001"});

    // The next try offers 002 again and succeeds.
    fs::remove_all(AliasUtvonal(AktualisAlias) + "/DolgRegi_002.DB");
    NewCompany(*form, "Masodik Kft");
    EXPECT_TRUE(form->UjCegKesz);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(CompanyFiles("002").size(), kKeszlet.size());
}

// Tables of a code no company row has (a gone company's, brought back by a
// restore without its row) never block a new company of the code: its set
// overwrites them, the gone company's other tables go, and the user is told
// which were there. They are no leftover of a creation: no start-up removes
// them.
TEST_F(CegekTest, TablesOfAGoneCompanyAreOverwrittenAndNamed) {
    testsupport::MakeCompany("001", "Első", "Első");
    CegTablakLetrehozasa("002");
    db::CreateTable(AktualisAlias, "M30_002", {{"X", db::FieldType::Integer}}, "");
    {
        db::Table dolgozo;
        dolgozo.DatabaseName = AktualisAlias;
        dolgozo.TableName = "Dolgozo_002";
        dolgozo.Open();
        testsupport::AddEmployees(dolgozo, {{"00000000001", "Régi Ödön"}});
    }
    db::DeleteTable(AktualisAlias, "Utal_002");
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());
    EXPECT_EQ(CompanyFiles("002").size(), kKeszlet.size());

    auto form = Open();
    NewCompany(*form, "Masodik Kft", 1);
    EXPECT_EQ(
        dialogs.Text(1),
        "A(z) 002 kód egy korábbi, már nem létező cégének táblái az adatkönyvtárban maradtak; az új cég "
        "ezeket felülírta:\rDolgRegi_002.DB\rDolgozo_002.DB\rErtekkeszlet_002.DB\rHozzatartozo_002.DB\r"
        "Jogcim_002.DB\rKifHely_002.DB\rM30_002.DB\rMHely_002.DB\rRJogcim_002.DB\rSzamfejt_002.DB");
    EXPECT_TRUE(form->UjCegKesz);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"001", "002"}));
    std::vector<std::string> set;
    for (std::string name : kKeszlet) set.push_back(name.replace(name.size() - 6, 3, "002"));
    EXPECT_EQ(CompanyFiles("002"), set);
    db::Table dolgozo;
    dolgozo.DatabaseName = AktualisAlias;
    dolgozo.TableName = "Dolgozo_002";
    dolgozo.Open();
    EXPECT_TRUE(dolgozo.IsEmpty());
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());
}

TEST_F(CegekTest, ACreationCutShortIsRemovedWholeBeforeTheTablesOpen) {
    testsupport::MakeCompany("001", "Első", "Első");
    // As a killed program leaves it: the mark, the row, four tables, the
    // temporary file of the fifth being copied with its journal, and the
    // journal of a table being written.
    testsupport::AbandonedCreationMark("002");
    testsupport::MakeCompany("002", "Félbe", "Félbe");
    for (const char* t : {"Jogcim_002", "RJogcim_002", "Szamfejt_002", "Utal_002", "Hozzatartozo_002"})
        db::DeleteTable(AktualisAlias, t);
    ASSERT_EQ(CompanyFiles("002").size(), 5u);
    const std::string folder = AliasUtvonal(AktualisAlias) + "/";
    const std::vector<std::string> left = {"Jogcim_002.DB.tmp480213", "Jogcim_002.DB.tmp480213-journal",
                                           "Dolgozo_002.DB-journal"};
    for (const std::string& f : left) testsupport::WriteBytes(folder + f, "x");
    // Another company's table with its journal is no leftover.
    testsupport::WriteBytes(folder + "Utal_001.DB-journal", "");

    const std::vector<FelbeszakadtCeg> removed = FelbeszakadtCegekTorlese();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].code, "002");
    EXPECT_EQ(removed[0].name, "Félbe");
    EXPECT_TRUE(CompanyFiles("002").empty());
    for (const std::string& f : left) EXPECT_FALSE(fs::exists(folder + f)) << f;
    EXPECT_TRUE(fs::exists(folder + "Utal_001.DB-journal"));
    EXPECT_EQ(Codes(), std::vector<std::string>{"001"});
    EXPECT_EQ(CompanyFiles("001").size(), kKeszlet.size());
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());
}

// A leftover that cannot be removed (here a folder with a file in it in a
// temporary table's place) stops the removal with its cause in Hungarian;
// the mark stays, so the next start tries again.
TEST_F(CegekTest, ALeftoverThatCannotBeRemovedNamesItsCauseAndKeepsTheMark) {
    testsupport::AbandonedCreationMark("002");
    testsupport::MakeCompany("002", "Félbe", "Félbe");
    const std::string stuck = AliasUtvonal(AktualisAlias) + "/Jogcim_002.DB.tmp7";
    testsupport::WriteBytes(stuck + "/x", "x");
    try {
        FelbeszakadtCegekTorlese();
        ADD_FAILURE() << "removed";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Nem törölhető: Jogcim_002.DB.tmp7 (a mappa nem üres)");
    }
    EXPECT_TRUE(CegLetrehozasJelVan("002"));
    fs::remove_all(stuck);
    ASSERT_EQ(FelbeszakadtCegekTorlese().size(), 1u);
    EXPECT_TRUE(CompanyFiles("002").empty());
    EXPECT_FALSE(CegLetrehozasJelVan("002"));
}

// Another workstation saved the code meanwhile: the refused row leaves no
// mark, which would remove that company at the next start.
TEST_F(CegekTest, ARowRefusedForItsCodeLeavesTheOtherCompanyAlone) {
    testsupport::MakeCompany("001", "Első", "Első");
    auto form = Open();
    form->BitBtn5->click();
    ASSERT_EQ(form->CG_KOD->Text(), "002");
    testsupport::MakeCompany("002", "Máshol", "Máshol");
    QTest::keyClicks(form->CG_NEV, "Masodik Kft");
    QTest::keyClicks(form->CG_RNEV, "Rovid");
    QTest::keyClicks(form->CG_ADOSZAM, "12345678142");
    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Text(1), "Ez a rekord már szerepel a nyilvántartásban!");
    EXPECT_FALSE(form->UjCegKesz);
    form->BitBtn9->click();  // Mégsem

    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(CompanyFiles("002").size(), kKeszlet.size());
}

// Two workstations press Felvitel at once and get the same code: the one
// whose mark the other holds is refused before its row is saved and keeps
// what was typed; once the other is gone, the save goes through.
TEST_F(CegekTest, ACodeAnotherWorkstationIsMakingIsRefusedBeforeItsRowIsSaved) {
    testsupport::MakeCompany("001", "Első", "Első");
    auto form = Open();
    testsupport::CompanyInTheMaking other("002");
    ASSERT_TRUE(other.Ready());
    NewCompany(*form, "Masodik Kft", 1);
    EXPECT_EQ(dialogs.Text(1), "A(z) 002 kódú cég létrehozása egy másik munkaállomáson folyamatban van!");
    EXPECT_FALSE(form->UjCegKesz);
    EXPECT_EQ(Codes(), std::vector<std::string>{"001"});
    EXPECT_EQ(form->CG_NEV->Text(), "Masodik Kft");
    EXPECT_TRUE(form->BitBtn11->isEnabled());

    other.Kill();
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_TRUE(form->UjCegKesz);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(CompanyFiles("002").size(), kKeszlet.size());
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());  // the mark went with the company made
}

// A company row the register cannot save (a full disk) is an error the
// program shows and goes on from: it leaves no creation mark, so the next
// start-up removes no company "because the program stopped"; once there is
// room the same save goes through.
TEST_F(CegekTest, ARowTheDiskCannotTakeLeavesNothingForTheNextStart) {
    testsupport::MakeCompany("001", "Első", "Első");
    auto form = Open();
    form->BitBtn5->click();
    QTest::keyClicks(form->CG_NEV, "Masodik Kft");
    QTest::keyClicks(form->CG_RNEV, "Rovid");
    QTest::keyClicks(form->CG_ADOSZAM, "12345678142");
    dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
    {
        // Room for the mark, none for the table's rollback journal.
        const testsupport::FileSizeLimit full(64);
        EXPECT_THROW(form->BitBtn11->click(), std::exception);
    }
    EXPECT_FALSE(form->UjCegKesz);
    EXPECT_FALSE(CegLetrehozasJelVan("002"));
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());
    EXPECT_EQ(Codes(), std::vector<std::string>{"001"});
    EXPECT_TRUE(CompanyFiles("002").empty());

    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_TRUE(form->UjCegKesz);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(CompanyFiles("002").size(), kKeszlet.size());
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());
}

namespace {

// How a company's creation fails: what the folder holds before the save
// (after Felvitel in the register), and what is left of the company after it.
struct FailedCreation {
    const char* name;
    void (*prepare)();
    bool lastYear;                            // last year's copy, not the register's save
    unsigned long long room;                  // a file size limit over the save; 0: none
    const char* said;                         // the message's start; empty: the error goes to the caller
    enum { None, Dead, HeldUntilExit } mark;  // the creation mark of 002 left for the start-up
    std::vector<std::string> strays;          // files of 002 that are no part of the company made
};
void PrintTo(const FailedCreation& c, std::ostream* os) { *os << c.name; }

// A killed program's company 002: its mark and what `more` adds.
void KilledWith(void (*more)()) {
    testsupport::AbandonedCreationMark("002");
    if (more) more();
}
void StrayTable() { Blocked("RJogcim_002"); }
void LastYearCompany() {
    const std::string folder = (fs::path(EvKonyvtar()).parent_path() / "2018").string();
    fs::create_directories(folder);
    AliasLetrehoz(ElozoEviAlias, folder);
    testsupport::LastYearRow(folder, "Cegek",
                             {{"CG_KOD", "005"}, {"CG_NEV", "Regi Kft"}, {"CG_ADOSZAM", "11111111142"}});
}
// A temporary table's place taken by a folder with a file in it: the
// company's removal fails on it.
const char kStuck[] = "/Jogcim_002.DB.tmp7";

void LastYearsStuck() {
    LastYearCompany();
    testsupport::WriteBytes(AliasUtvonal(AktualisAlias) + kStuck + "/x", "x");
}
void KilledWithRow() {
    KilledWith([] { testsupport::AddCompanyRow("002", "Félbe", "Félbe"); });
}
const char kTableFails[] = "Nem hozható létre a tábla! #01\rRJogcim_002: ";

// clang-format off
const FailedCreation kFailedCreations[] = {
//   name                                            prepare                          lastYear room
//   said                                            mark                             strays
    {"RowRefusedAfterTakingOverADeadMark",           KilledWithRow,                   false,   0,
     "Ez a rekord már szerepel a nyilvántartásban!", FailedCreation::Dead,          {}},
    {"TableOfTheSetFails",                           StrayTable,                      false,   0,
     kTableFails,                                    FailedCreation::None,          {"RJogcim_002.DB"}},
    {"TableOfTheSetFailsAfterTakingOverADeadMark",   [] { KilledWith(StrayTable); },  false,   0,
     kTableFails,                                    FailedCreation::Dead,          {"RJogcim_002.DB"}},
    {"RowTheDiskCannotTakeAfterTakingOverADeadMark", [] { KilledWith(nullptr); },     false,   64,
     "",                                             FailedCreation::Dead,          {}},
    {"LastYearsCopyFails",                           LastYearCompany,                 true,    0,
     "HIBA történt! #03\r",                          FailedCreation::None,          {}},
    {"LastYearsCopyFailsAndCannotBeUndone",          LastYearsStuck,                  true,    0,
     "HIBA történt! #03\r",                          FailedCreation::HeldUntilExit, {}},
};
// clang-format on

class FailedCreationTest : public CegekTest, public ::testing::WithParamInterface<FailedCreation> {};

}  // namespace

// However a company's creation fails (its row refused, a table of its set or
// of last year's copy failing, an error thrown), the data folder's gate is
// free before anything is said of it: a backup waits for the work, never for
// a message left open. A mark a killed program left is left as it was found,
// for the start-up, which then leaves no part of the company.
TEST_P(FailedCreationTest, TheGateIsFreeBeforeAnythingIsSaid) {
    const FailedCreation& c = GetParam();
    testsupport::MakeCompany("001", "Első", "Első");
    auto form = Open();
    std::vector<bool> gateFree;
    dialogs.onShow = [&](const ui::DialogRequest&) { gateFree.push_back(testsupport::DataFolderGateFree()); };
    dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
    if (*c.said) dialogs.Answer(ui::Ok);
    if (c.lastYear) {
        c.prepare();
        EXPECT_FALSE(form->ElozoEviCegMasol("005"));
    } else {
        form->BitBtn5->click();
        ASSERT_EQ(form->CG_KOD->Text(), "002");
        c.prepare();
        QTest::keyClicks(form->CG_NEV, "Masodik Kft");
        QTest::keyClicks(form->CG_RNEV, "Rovid");
        QTest::keyClicks(form->CG_ADOSZAM, "12345678142");
        std::optional<testsupport::FileSizeLimit> full;
        if (c.room) full.emplace(c.room);
        if (*c.said)
            form->BitBtn11->click();
        else
            EXPECT_THROW(form->BitBtn11->click(), std::exception);
    }
    ASSERT_EQ(dialogs.Shown().size(), *c.said ? 2u : 1u);
    EXPECT_EQ(dialogs.Text(1).rfind(c.said, 0), 0u) << dialogs.Text(1);
    EXPECT_EQ(gateFree, std::vector<bool>(dialogs.Shown().size(), true));
    EXPECT_TRUE(testsupport::DataFolderGateFree());

    std::vector<CegLetrehozasJel> marks = CegLetrehozasJelek(AliasUtvonal(AktualisAlias));
    ASSERT_EQ(marks.size(), c.mark == FailedCreation::None ? 0u : 1u);
    if (!marks.empty()) {
        EXPECT_EQ(marks[0].el, c.mark == FailedCreation::HeldUntilExit);
    }
    // The program ends, the folder is mended, the next start-up runs.
    CegLetrehozasJelElenged("002");
    fs::remove_all(AliasUtvonal(AktualisAlias) + kStuck);
    form.reset();
    const std::vector<FelbeszakadtCeg> removed = FelbeszakadtCegekTorlese();
    EXPECT_EQ(removed.size(), marks.size());
    EXPECT_EQ(Codes(), std::vector<std::string>{"001"});
    EXPECT_EQ(CompanyFiles("002"), c.strays);
    EXPECT_EQ(CompanyFiles("001"), kKeszlet);
}

INSTANTIATE_TEST_SUITE_P(Cegek, FailedCreationTest, ::testing::ValuesIn(kFailedCreations),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A company of the other program's folder to take over: its payment places.
void TakeOverFolder() {
    const std::string folder = DravikAlapKonyvtar();
    testsupport::WriteDbf(folder + "/cegek.dbf", {{"SORSZAM", 'C', 5}, {"D_CEGNEV", 'C', 20}},
                          {{"    7", "Atvett"}});
    testsupport::WriteDbf(folder + "/7/kparam.dbf", {{"CEG1", 'C', 40}, {"ADOSZAM", 'C', 13}},
                          {{"Atvett Kft", "87654321-2-42"}});
    testsupport::WriteDbf(folder + "/7/KIFHELY.DBF", {{"KOD", 'C', 6}, {"NEV", 'C', 20}},
                          {{"000001", "Kozpont"}});
    testsupport::KonDVIr(
        {{"KifHely", "KH_KOD", "KIFHELY", "KOD", ""}, {"KifHely", "KH_NEV", "KIFHELY", "NEV", ""}});
}

}  // namespace

// A company being made (a new one, last year's copy, the take-over) while a
// restore of the whole folder is in its swap waits for it, naming it; the
// register it read is then gone, so the company is not made: nothing of it
// stays, and the user is told why and to do it again, which then makes it.
TEST_F(CegekTest, ACompanyBeingMadeBesideARestoreIsNotMadeAndSaysWhy) {
    testsupport::MakeCompany("001", "Első", "Első");
    LastYearCompany();
    TakeOverFolder();
    const std::string data = AliasUtvonal(AktualisAlias);
    const std::string memory = std::exchange(BackupMemoryFolder, home.Path() + "/shm");
    os::ScopeGuard memoryBack([memory] { BackupMemoryFolder = memory; });
    fs::create_directories(BackupMemoryFolder);
    fs::create_directories(data + "/Ment");
    const std::string archive = data + "/Ment/TR19_19-05-02_14-30-05.zip";
    {
        TZipper z;
        ASSERT_GT(BackupDataFolder(z, data, archive), 0);
    }
    const auto holder = db::FolderGate::SetHolder(DataFolderGateHolder);
    os::ScopeGuard holderBack([holder] { db::FolderGate::SetHolder(holder); });
    struct Case {
        const char* what;
        const char* said;
        std::function<void(TTorzskezCegekForm&)> make;  // up to its one question
    };
    const Case cases[] = {
        {"new company", "HIBA történt! #01",
         [&](TTorzskezCegekForm& form) {
             form.BitBtn5->click();
             QTest::keyClicks(form.CG_NEV, "Masodik Kft");
             QTest::keyClicks(form.CG_RNEV, "Rovid");
             QTest::keyClicks(form.CG_ADOSZAM, "12345678142");
             form.BitBtn11->click();
         }},
        {"last year's copy", "HIBA történt! #03",
         [](TTorzskezCegekForm& form) { EXPECT_FALSE(form.ElozoEviCegMasol("005")); }},
        {"take-over", "HIBA történt! #06",
         [](TTorzskezCegekForm& form) {
             form.BitBtnDRCegekFelgyujt->click();
             form.BitBtnDravikAdatmasolas->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = Open();
        testsupport::RestoreHeldAtItsSwap restore(data, archive, RestoreScope::Full);
        ASSERT_TRUE(restore.Paused());
        std::vector<bool> gateFree;
        dialogs.onShow = [&](const ui::DialogRequest&) {
            gateFree.push_back(testsupport::DataFolderGateFree());
        };
        const size_t first = dialogs.Shown().size();
        dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
        dialogs.Answer(ui::Ok);
        c.make(*form);
        dialogs.onShow = nullptr;
        ASSERT_EQ(dialogs.Shown().size(), first + 2);
        EXPECT_EQ(dialogs.Text(first + 1),
                  std::string(c.said) +
                      "\rKözben egy másik munkaállomás visszatöltötte az adatkönyvtárat, ezért a(z) 002 kódú "
                      "cég nem jött létre. Kérem, ismételje meg!");
        EXPECT_TRUE(gateFree.back());  // at the message; at the question the restore held it
        ASSERT_FALSE(restore.told.empty());
        EXPECT_EQ(
            restore.told[0],
            "Ebben az adatkönyvtárban egy visszatöltés folyamatban van (ezen vagy egy másik munkaállomáson)");
        EXPECT_NE(restore.restored.rfind("error", 0), 0u) << restore.restored;
        EXPECT_EQ(Codes(), std::vector<std::string>{"001"});
        EXPECT_TRUE(CompanyFiles("002").empty());
        EXPECT_TRUE(CegLetrehozasJelek(data).empty());
        EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());

        // Done again, the company is made in the restored register.
        dialogs.Answer(ui::Yes);
        form->BitBtn5->click();
        EXPECT_EQ(form->CG_KOD->Text(), "002");
        QTest::keyClicks(form->CG_NEV, "Masodik Kft");
        QTest::keyClicks(form->CG_RNEV, "Rovid");
        QTest::keyClicks(form->CG_ADOSZAM, "12345678142");
        form->BitBtn11->click();
        EXPECT_TRUE(form->UjCegKesz);
        EXPECT_EQ(Codes(), (std::vector<std::string>{"001", "002"}));
        EXPECT_EQ(CompanyFiles("002").size(), kKeszlet.size());
        // The next case's form reads a register without it, as the restore leaves it.
        CegTablakTorlese("002");
        ASSERT_TRUE(dm->TableCegek->Locate("CG_KOD", "002"));
        dm->TableCegek->Delete();
    }
}
