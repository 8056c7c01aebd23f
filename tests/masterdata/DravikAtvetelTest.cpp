// Taking companies over from the other program's dBASE folder: the company
// list, the company row from its parameters, the conversion-table copy with
// the allowance codes and the employees' post-processing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <set>

#include "core/CegTablak.h"
#include "core/StartValues.h"
#include "masterdata/DolgozoMezok.h"
#include "masterdata/DravikAtvetel.h"
#include "masterdata/TorzskezCegek.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "support/ActiveWindow.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/DravikFiles.h"

namespace {

using testsupport::DbfMezo;
using testsupport::KonDVIr;
using testsupport::Konv;
using testsupport::WriteDbf;

const std::string kArvizturo = "\xb5rv\xa1zt\xfbr\x8b";  // "Árvíztűrő" in CP852
// The closing message of the fixture's employees, one of whom left last year.
const std::string kSikeres =
    "Az adatátvitel sikeresen befejeződött!\rAz idei szabályok szerint nem került át:\rDolgozók, akik a "
    "tárgyév előtt kiléptek:\r   4 törzsszámú dolgozó (Negy), kilépett 2018.06.30";

TEST(DravikAtvetel, CompanyNumbersAndTheCompanyList) {
    EXPECT_EQ(SzokozNulla("   12"), "00012");
    EXPECT_EQ(CegSorszam("00012   Név"), 12);
    EXPECT_EQ(CegSorszam(""), 0);

    testsupport::TempHome home;
    const std::string folder = (std::filesystem::path(home.Path()) / "Dravik" / "2018").string();
    WriteDbf(folder + "/CEGEK.DBF", {{"SORSZAM", 'C', 5}, {"D_CEGNEV", 'C', 20}},
             {{"   12", kArvizturo}, {"    3", "Masik"}});
    EXPECT_EQ(DravikCegLista(folder), (std::vector<std::string>{"00012   Árvíztűrő", "00003   Masik"}));
    EXPECT_EQ(DravikCegKonyvtar(folder, 12), folder + "/12");
    EXPECT_THROW(DravikCegLista(folder + "/nincs"), std::exception);
}

int Rows(const std::string& table) {
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = table;
    t.Open();
    return t.RecordCount();
}

const std::vector<DbfMezo> kDolgozoMezok = {
    {"TORZS", 'C', 5},     {"NEV", 'C', 20},      {"SZHAKTIP", 'C', 2},  {"SZHAKKEZD", 'D', 8},
    {"SZHAKVALT", 'D', 8}, {"SZHAKVEGE", 'D', 8}, {"KILEP", 'D', 8},     {"MINBER", 'C', 8},
    {"TAJ", 'C', 9},       {"NYUGD", 'L', 1},     {"ELOSZAB", 'N', 5, 1}};
const std::vector<std::vector<std::string>> kDolgozok = {
    {"1", kArvizturo, "05", "20180101", "", "", "", "", "123456788", "T"},
    {"2", "Ketto", "06", "20170101", "20190630", "", "", "", "234567891", "F"},
    {"3", "Harom", "06", "20170101", "20190630", "20180505"},
    {"4", "Negy", "09", "", "19190630", "", "20180630"},  // a leaver's spoilt date stops nothing
    {"5", "Ot", "", "", "", "", "", "138000"}};

class DravikTest : public testsupport::YearFolderTest {
protected:
    void SetUp() override {
        YearFolderTest::SetUp();
        folder = (std::filesystem::path(home.Path()) / "Dravik" / "2018").string();
        WriteDbf(folder + "/cegek.dbf", {{"SORSZAM", 'C', 5}, {"D_CEGNEV", 'C', 20}, {"D_UGYINTEZ", 'C', 20}},
                 {{"   12", kArvizturo, "Kiss"}});
        WriteDbf(folder + "/12/kparam.dbf",
                 {{"CEG1", 'C', 40}, {"ADOSZAM", 'C', 13}, {"CCIM", 'C', 20}, {"CUTCA", 'C', 30}},
                 {{"", "", "Gy\x8br", "Kossuth Lajos utca 12."}});
        WriteDbf(folder + "/12/DOLGOZO.DBF", kDolgozoMezok, kDolgozok);
        WriteDbf(folder + "/12/KIFHELY.DBF", {{"KOD", 'C', 6}, {"NEV", 'C', 20}}, {{"000001", "Kozpont"}});
        // The workplace the employees' default names.
        WriteDbf(folder + "/12/MHELY.DBF", {{"KOD", 'C', 6}, {"NEV", 'C', 20}, {"KHKOD", 'C', 6}},
                 {{"1", "Iroda", "000001"}});
        WriteDbf(
            folder + "/12/HOZZA.DBF", {{"TORZS", 'C', 5}, {"NEV", 'C', 20}, {"SZULDAT", 'D', 8}},
            {{"1", "Gyerek Egy", "20100101"}, {"1", "Gyerek Ketto", "20120202"}, {"5", "Gyerek Ot", ""}});
        KonDVIr(KonvSorok());
    }
    static const std::vector<Konv> kKifHelySorok, kDolgozoSorok, kHozzaSorok, kMHelySorok;
    // The employees' defaults: every required field the mapped ones leave out but `without`.
    static std::vector<Konv> DolgozoAlap(const std::set<std::string>& without = {}) {
        std::vector<Konv> rows;
        for (const Konv& k : testsupport::KonvAlapertekek("Dolgozo", {"DG_TORZSSZAM", "DG_NEV", "DG_ALKMIN"}))
            if (!without.count(k.field)) rows.push_back(k);
        return rows;
    }
    static std::vector<Konv> Sorok(std::initializer_list<std::vector<Konv>> parts) {
        std::vector<Konv> rows;
        for (const auto& p : parts) rows.insert(rows.end(), p.begin(), p.end());
        return rows;
    }
    // The conversion rows: the payment places, the employees' mapped fields,
    // their defaults, the dependants, then the workplaces.
    static std::vector<Konv> KonvSorok(const std::set<std::string>& without = {}) {
        return Sorok({kKifHelySorok, kDolgozoSorok, DolgozoAlap(without), kHozzaSorok, kMHelySorok});
    }
    // Lists the folder's companies and takes over the one shown, answering
    // the questions in order; the messages shown from then on.
    std::vector<std::string> TakeOver(TTorzskezCegekForm& form, const std::vector<int>& answers) {
        form.Edit1->setText(QString::fromStdString(folder));
        form.BitBtnDRCegekFelgyujt->click();
        const size_t first = dialogs.Shown().size();
        for (int a : answers) dialogs.Answer(a);
        form.BitBtnDravikAdatmasolas->click();
        std::vector<std::string> texts;
        for (size_t i = first; i < dialogs.Shown().size(); ++i) texts.push_back(dialogs.Text(i));
        return texts;
    }
    std::unique_ptr<TTorzskezCegekForm> Open() { return testsupport::OpenActive<TTorzskezCegekForm>(); }
    // The message of a take-over stopped by `why`, the company not made.
    static std::string Elutasitva(const std::string& why) {
        return "HIBA történt! #06\r" + why +
               "\rA cég nem jött létre; az adatátvitel a hiba javítása után megismételhető.";
    }
    // A code the value set of every company made from now on holds.
    static void ErtekkeszletKod(const char* type, const char* code) {
        db::Table ek;
        ek.DatabaseName = AktualisAlias;
        ek.TableName = "Ertekkeszlet";
        ek.Open();
        ek.Append();
        ek.FieldByName("EK_TIPUS").SetAsString(type);
        ek.FieldByName("EK_ERTEK").SetAsString(code);
        ek.Post();
    }

    std::string folder;
    testsupport::ScriptedDialogs dialogs;
};

const std::vector<Konv> DravikTest::kKifHelySorok = {
    {"KifHely", "KH_KOD", "KIFHELY", "KOD", ""},
    {"KifHely", "KH_NEV", "KIFHELY", "NEV", ""},
};
const std::vector<Konv> DravikTest::kDolgozoSorok = {
    {"Dolgozo", "DG_TORZSSZAM", "DOLGOZO", "TORZS", ""},
    {"Dolgozo", "DG_NEV", "DOLGOZO", "NEV", ""},
    {"Dolgozo", "DG_SZHAKEDVKOD", "DOLGOZO", "SZHAKTIP", ""},
    {"Dolgozo", "DG_SZHAKEDVKEZD", "DOLGOZO", "SZHAKKEZD", ""},
    {"Dolgozo", "DG_SZHAKEDVVALT", "DOLGOZO", "SZHAKVALT", ""},
    {"Dolgozo", "DG_KILEPDAT", "DOLGOZO", "KILEP", ""},
    {"Dolgozo", "DG_VALLALKMINBER", "DOLGOZO", "MINBER", ""},
    {"Dolgozo", "DG_ALKMIN", "DOLGOZO", "", "1"},
    {"Dolgozo", "DG_TAJSZ", "DOLGOZO", "TAJ", ""},
    {"Dolgozo", "DG_NYUGDIJAS", "DOLGOZO", "NYUGD", ""},
    {"Dolgozo", "DG_ELOSZAB", "DOLGOZO", "ELOSZAB", ""},
};
const std::vector<Konv> DravikTest::kHozzaSorok = {
    {"Hozzatartozo", "HT_DGTORZSSZAM", "HOZZA", "TORZS", ""},
    {"Hozzatartozo", "HT_NEV", "HOZZA", "NEV", ""},
    {"Hozzatartozo", "HT_SZULDAT", "HOZZA", "SZULDAT", ""},
};
const std::vector<Konv> DravikTest::kMHelySorok = {
    {"MHely", "MH_KOD", "MHELY", "KOD", ""},
    {"MHely", "MH_NEV", "MHELY", "NEV", ""},
    {"MHely", "MH_KHKOD", "MHELY", "KHKOD", ""},
};

// A folder that holds a damaged cegek.dbf was found: the message says the
// file is damaged, and why, where a missing folder says the program is not
// there.
TEST_F(DravikTest, ADamagedCompanyListIsNamedAsDamaged) {
    auto form = Open();
    const std::string damaged = folder + "-serult";
    const std::string whole = testsupport::ReadBytes(folder + "/cegek.dbf");
    testsupport::WriteBytes(damaged + "/cegek.dbf", whole.substr(0, whole.size() - 10));
    form->Edit1->setText(QString::fromStdString(damaged));
    dialogs.Answer(ui::Ok);
    form->BitBtnDRCegekFelgyujt->click();
    EXPECT_EQ(dialogs.Text(0), "A Dravik cégállománya (cegek.dbf) sérült vagy nem olvasható! #05\r" +
                                   damaged + "/cegek.dbf: a fájl csonka");
    EXPECT_EQ(form->ComboBox1->count(), 0);
    EXPECT_TRUE(form->Edit1->isEnabled());
}

TEST_F(DravikTest, ACompanyTakenOverWithItsEmployees) {
    // Last year's leave of one employee; a deleted record is no employee.
    std::vector<std::vector<std::string>> dolgozok = kDolgozok;
    dolgozok[1].resize(kDolgozoMezok.size());
    dolgozok[1].back() = "  4.5";
    dolgozok.push_back({"6", "Torolt"});
    WriteDbf(folder + "/12/DOLGOZO.DBF", kDolgozoMezok, dolgozok, {6});
    auto form = Open();
    EXPECT_EQ(form->Edit1->text().toStdString(), DravikAlapKonyvtar());
    EXPECT_TRUE(form->Edit1->isEnabled());
    EXPECT_FALSE(form->BitBtnDravikAdatmasolas->isEnabled());
    EXPECT_FALSE(form->ComboBox1->isEnabled());

    form->Edit1->setText(QString::fromStdString(folder + "/nincs"));
    dialogs.Answer(ui::Ok);
    form->BitBtnDRCegekFelgyujt->click();
    EXPECT_EQ(dialogs.Text(0).rfind("A megadott helyen nem található a Dravik! #05\r", 0), 0u)
        << dialogs.Text(0);
    EXPECT_EQ(form->ComboBox1->count(), 0);
    EXPECT_TRUE(form->Edit1->isEnabled());

    form->Edit1->setText(QString::fromStdString(folder));
    form->BitBtnDRCegekFelgyujt->click();
    ASSERT_EQ(form->ComboBox1->count(), 1);
    EXPECT_EQ(form->ComboBox1->currentText().toStdString(), "00012   Árvíztűrő");
    EXPECT_FALSE(form->Edit1->isEnabled());
    EXPECT_FALSE(form->BitBtnDRCegekFelgyujt->isEnabled());
    ASSERT_TRUE(form->BitBtnDravikAdatmasolas->isEnabled());

    dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
    dialogs.Answer(ui::Ok);
    form->BitBtnDravikAdatmasolas->click();
    EXPECT_EQ(dialogs.Text(2),
              "Az adatátvitel sikeresen befejeződött!\rAz idei szabályok szerint nem került át:\rElőző évi "
              "szabadság, a tavaly ki nem vett napok kézzel rögzítendők:\r   2 törzsszámú dolgozó (Ketto): "
              "előző évi szabadság 4,5 nap\rDolgozók, akik a tárgyév előtt kiléptek:\r   4 törzsszámú "
              "dolgozó (Negy), kilépett 2018.06.30");

    db::Table& c = *dm->TableCegek;
    const std::pair<const char*, const char*> ceg[] = {
        {"CG_KOD", "001"},           {"CG_NEV", "Üres"},
        {"CG_RNEV", "Üres"},         {"CG_ADOSZAM", "00000000000"},
        {"CG_NYITMOD", "D"},         {"CG_ELOZOEVIKOD", "DR"},
        {"CG_VAROS", "Győr"},        {"CG_KOZTER", "Kossuth Lajos"},
        {"CG_KOZTERJEL", "utca"},    {"CG_HAZSZ", "12."},
        {"CG_LEVVAROS", "Győr"},     {"CG_LEVKOZTER", "Kossuth Lajos"},
        {"CG_LEVKOZTERJEL", "utca"}, {"CG_LEVHAZSZ", "12."},
        {"CG_UGYINT", "Kiss"}};
    for (auto [field, value] : ceg) EXPECT_EQ(c.FieldByName(field).AsString(), value) << field;

    db::Table d;
    d.DatabaseName = AktualisAlias;
    d.TableName = "Dolgozo_001";
    d.Open();
    struct Dolg {
        const char* id;
        const char* nev;
        const char* kod;
        const char* kezd;
        const char* veg;
        const char* taj;
        const char* nyugdijas;  // from a logical field
    };
    const Dolg vart[] = {{"1", "Árvíztűrő", "18", "", "", "123456788", "I"},
                         {"2", "Ketto", "06", "2017.01.01", "2019.06.30", "234567891", "N"},
                         {"3", "Harom", "", "", "", "", ""},
                         {"5", "Ot", "", "", "", "", ""}};
    ASSERT_EQ(d.RecordCount(), 4);  // 4 left last year, 6 deleted
    for (const Dolg& v : vart) {
        SCOPED_TRACE(v.id);
        ASSERT_TRUE(d.Locate("DG_TORZSSZAM", v.id));
        EXPECT_EQ(d.FieldByName("DG_NEV").AsString(), v.nev);
        EXPECT_EQ(d.FieldByName("DG_SZHAKEDVKOD").AsString(), v.kod);
        EXPECT_EQ(d.FieldByName("DG_SZHAKEDVKEZD").AsString(), v.kezd);
        EXPECT_EQ(d.FieldByName("DG_SZHAKEDVVEG").AsString(), v.veg);
        EXPECT_EQ(d.FieldByName("DG_TAJSZ").AsString(), v.taj);
        EXPECT_EQ(d.FieldByName("DG_NYUGDIJAS").AsString(), v.nyugdijas);
        EXPECT_TRUE(d.FieldByName("DG_ELOSZAB").IsNull());
        EXPECT_EQ(d.FieldByName("DG_NYITMOD").AsString(), "D");
        EXPECT_EQ(d.FieldByName("DG_SZHA").AsString(), "I");
        EXPECT_EQ(d.FieldByName("DG_BETEGSZABKER").AsString(), "15");
    }
    ASSERT_TRUE(d.Locate("DG_TORZSSZAM", "5"));
    EXPECT_EQ(d.FieldByName("DG_VALLALKMINBER").AsString(), "149000");
    EXPECT_EQ(Rows("KifHely_001"), 1);
    EXPECT_EQ(Rows("Hozzatartozo_001"), 3);
}

// A take-over is whole or absent: a table failing after others were copied
// removes the company with every table, and a retry makes 001 again. No
// message is shown while the data folder's gate is held for the company.
TEST_F(DravikTest, AFailedTakeOverLeavesNoCompanyAndARetryMakesItAgain) {
    std::vector<bool> gateFree;
    dialogs.onShow = [&](const ui::DialogRequest&) { gateFree.push_back(testsupport::DataFolderGateFree()); };
    // Record 3 holds a wage the employee table cannot store; record 2 left in 2017.
    WriteDbf(folder + "/12/DOLGOZO.DBF", kDolgozoMezok,
             {{"1", "Egy", "", "", "", "", "", "138000"},
              {"2", "Ketto", "", "", "", "", "20170630"},
              {"3", "Harom", "", "", "", "", "", "abc"}});
    auto form = Open();
    form->Edit1->setText(QString::fromStdString(folder));
    form->BitBtnDRCegekFelgyujt->click();
    dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
    dialogs.Answer(ui::Ok);
    form->BitBtnDravikAdatmasolas->click();
    const std::string text = dialogs.Text(1);
    EXPECT_EQ(text.rfind("HIBA történt! #06\r", 0), 0u) << text;
    EXPECT_TRUE(
        text.ends_with("\rA hiba helye: DOLGOZO tábla, 3. rekord, DG_VALLALKMINBER mező (forrás: "
                       "MINBER)\rA cég nem jött létre; az adatátvitel a hiba javítása után "
                       "megismételhető."))
        << text;
    EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
    for (const char* t : {"KifHely_001", "Dolgozo_001", "DolgRegi_001", "Szamfejt_001"})
        EXPECT_FALSE(db::TableExists(AktualisAlias, t)) << t;
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());  // nothing left for the start-up

    WriteDbf(folder + "/12/DOLGOZO.DBF", kDolgozoMezok,
             {{"1", "Egy", "", "", "", "", "", "138000"}, {"5", "Ot", "", "", "", "", "", "180500"}});
    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    form->BitBtnDravikAdatmasolas->click();
    EXPECT_EQ(dialogs.Text(3), "Az adatátvitel sikeresen befejeződött!");
    EXPECT_EQ(gateFree, std::vector<bool>(4, true));
    EXPECT_EQ(dm->TableCegek->FieldByName("CG_KOD").AsString(), "001");
    EXPECT_EQ(Rows("KifHely_001"), 1);
    EXPECT_EQ(Rows("Dolgozo_001"), 2);
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());  // the mark went with the last table
}

// A conversion table the copy cannot apply as typed makes no company and
// asks nothing: an empty one is named so, and each row it cannot apply is
// named with its fault.
TEST_F(DravikTest, AConversionTableTheCopyCannotApplyCreatesNothing) {
    const std::string ures = "A konverziós tábla (KonDV) üres, az adatátvitel nem végezhető el!";
    // The rows' faults under the table's heading; a source file's before
    // them, and then the table is not the one blamed.
    const auto hibas = [](const std::vector<std::string>& lines, const std::vector<std::string>& files = {}) {
        std::string text = "HIBA történt! #06";
        for (const std::string& line : files) text += "\r" + line;
        if (!lines.empty())
            text += "\rA konverziós tábla (KonDV) " + std::to_string(lines.size()) +
                    " sorát az adatátvitel nem tudja alkalmazni:";
        for (const std::string& line : lines) text += "\r" + line;
        return text + (files.empty()
                           ? "\rA cég nem jött létre; az adatátvitel a konverziós tábla javítása után "
                             "megismételhető."
                           : "\rA cég nem jött létre; az adatátvitel a hiba javítása után megismételhető.");
    };
    const std::vector<Konv> alap = DolgozoAlap();
    const auto sor = [](size_t n) { return std::to_string(n) + ". sor "; };
    // Rows counted from the base ones' ends.
    const size_t kif = kKifHelySorok.size(), dolg = kif + kDolgozoSorok.size(), hozza = dolg + alap.size(),
                 vege = hozza + kHozzaSorok.size(), osszes = vege + kMHelySorok.size();
    std::vector<Konv> taj = KonvSorok();
    taj[kif + 8].field = "DG_TAJ";
    std::vector<Konv> logikai = KonvSorok();
    logikai[kif + 9].field = "DG_SZULHELY";
    // A slip in the middle of the employees' rows: only its row is named.
    std::vector<Konv> forrasElirva = KonvSorok(), celElirva = KonvSorok(), celUres = KonvSorok();
    forrasElirva[kif + 4].table = "DOLGOZ";
    celElirva[kif + 4].target = "Dolgozok";
    celUres[kif + 4].target = "";
    const std::string nincsMappaban = " forrástábla nincs a cég mappájában (" + folder + "/12)";
    // A second source table of the employees, there to be read.
    WriteDbf(folder + "/12/DOLG2.DBF", {{"ANYA", 'C', 20}}, {{"Anya"}});
    const std::vector<Konv> tobbi = {
        {"Cegek", "CG_NEV", "KPARAM", "CEG1", ""},  // the company row is built apart
        {"", "", "", "", ""},                       // a blank line of the loaded file
        {"Hozzatartozo", "HT_ANYJANEV", "HOZZA", "ANYA", ""},
        {"Hozzatartozo", "HT_TAJSZ", "HOZZA", "SZULDAT", ""},
        {"Hozzatartozo", "HT_NEV", "HOZZA", "NEV", ""},
        {"Hozzatartozo", "HT_KAPCSTOL", "", "", "tegnap"},
        {"Fizetes", "FZ_OSSZEG", "FIZETES", "OSSZEG", ""},
        {"Jogcim", "JC_KOD", "JOGCIM", "KOD", ""},
        {"MHely", "MH_GYUJTO", "", "NEV", ""},
        {"RJogcim", "RJ_OSSZEG", "", "", "1"},
        {"Dolgozo", "DG_ANYJANEV", "DOLG2", "ANYA", ""},
    };
    struct Eset {
        const char* name;
        std::vector<Konv> rows;
        std::string message;
    };
    const Eset esetek[] = {
        {"no rows", {}, ures},
        {"a default and the company row",
         {{"Dolgozo", "DG_ALKMIN", "", "", "1"}, {"Cegek", "CG_NEV", "KPARAM", "CEG1", ""}},
         ures},
        {"a target field misspelled", taj,
         hibas(
             {sor(kif + 9) + "(Dolgozo, DG_TAJ, DOLGOZO, TAJ): a(z) Dolgozo táblának nincs DG_TAJ mezője"})},
        {"a dependants' row after another table's rows",
         Sorok({kKifHelySorok, {kHozzaSorok[0], kHozzaSorok[1]}, kDolgozoSorok, alap, {kHozzaSorok[2]}}),
         hibas({sor(vege) + "(Hozzatartozo, HT_SZULDAT, HOZZA, SZULDAT): a(z) HOZZA - Hozzatartozo sorok nem "
                            "állnak együtt (az első a(z) 3. sor), ezt a sort közéjük kell tenni"})},
        {"a second table right after the first from the same source",
         Sorok({kKifHelySorok,
                kDolgozoSorok,
                {{"DolgRegi", "DG_TORZSSZAM", "DOLGOZO", "TORZS", ""}},
                alap,
                kHozzaSorok}),
         hibas({sor(dolg + 1) +
                "(DolgRegi, DG_TORZSSZAM, DOLGOZO, TORZS): a(z) DOLGOZO forrástábla már a(z) "
                "Dolgozo táblát tölti (3. sortól); egy forrástábla csak egy táblát tölthet"})},
        {"a source table misspelled", forrasElirva,
         hibas({}, {sor(kif + 5) + "(Dolgozo, DG_SZHAKEDVVALT, DOLGOZ, SZHAKVALT): a(z) DOLGOZ" +
                    nincsMappaban})},
        {"our table misspelled", celElirva,
         hibas({sor(kif + 5) +
                "(Dolgozok, DG_SZHAKEDVVALT, DOLGOZO, SZHAKVALT): a cégnek nincs Dolgozok nevű táblája"})},
        {"no table named", celUres,
         hibas(
             {sor(kif + 5) + "(, DG_SZHAKEDVVALT, DOLGOZO, SZHAKVALT): a tábla neve (KON_VORNTABLA) üres"})},
        {"a default longer than its field",
         Sorok({KonvSorok(), {{"Dolgozo", "DG_ALKMINADATSZ", "", "", "205"}}}),
         hibas({sor(osszes + 1) + "(Dolgozo, DG_ALKMINADATSZ, , , 205): az alapérték (205) nem fér el a(z) "
                                  "DG_ALKMINADATSZ mezőben (2 karakteres szöveg)"})},
        {"defaults a field never holds",
         Sorok({KonvSorok(),
                {{"Dolgozo", "DG_MPJDOLG", "", "", "x"},
                 {"Dolgozo", "DG_ALKMINADATSZ", "", "", "2O"},
                 {"Dolgozo", "DG_SZULDAT", "", "", "1899.12.31"}}}),
         hibas({sor(osszes + 1) +
                    "(Dolgozo, DG_MPJDOLG, , , x): az alapérték nem írható a(z) DG_MPJDOLG mezőbe "
                    "(1 karakteres szöveg): csak \"I\" vagy \"N\" lehet",
                sor(osszes + 2) + "(Dolgozo, DG_ALKMINADATSZ, , , 2O): az alapérték nem írható a(z) "
                                  "DG_ALKMINADATSZ mezőbe (2 karakteres szöveg): csak számjegy lehet",
                sor(osszes + 3) +
                    "(Dolgozo, DG_SZULDAT, , , 1899.12.31): az alapérték nem írható a(z) "
                    "DG_SZULDAT mezőbe (dátum): Érvénytelen dátum: '1899.12.31' (1900 előtti év)"})},
        {"a logical into a longer text", logikai,
         hibas({sor(kif + 10) + "(Dolgozo, DG_SZULHELY, DOLGOZO, NYUGD): a(z) NYUGD forrásmező (logikai) nem "
                                "vihető át a(z) DG_SZULHELY mezőbe (20 karakteres szöveg)"})},
        {"every other fault", Sorok({kKifHelySorok, kDolgozoSorok, alap, kHozzaSorok, tobbi, kMHelySorok}),
         hibas(
             {sor(vege + 3) +
                  "(Hozzatartozo, HT_ANYJANEV, HOZZA, ANYA): a(z) HOZZA forrástáblának nincs ANYA "
                  "mezője",
              sor(vege + 4) + "(Hozzatartozo, HT_TAJSZ, HOZZA, SZULDAT): a(z) SZULDAT forrásmező (dátum) nem "
                              "vihető át a(z) HT_TAJSZ mezőbe (9 karakteres szöveg)",
              sor(vege + 5) + "(Hozzatartozo, HT_NEV, HOZZA, NEV): a(z) HT_NEV mezőt már a(z) " +
                  std::to_string(hozza + 2) + ". sor tölti",
              sor(vege + 6) + "(Hozzatartozo, HT_KAPCSTOL, , , tegnap): az alapérték nem írható a(z) "
                              "HT_KAPCSTOL mezőbe (dátum): Érvénytelen dátum: 'tegnap'",
              sor(vege + 7) + "(Fizetes, FZ_OSSZEG, FIZETES, OSSZEG): a cégnek nincs Fizetes nevű táblája",
              sor(vege + 9) + "(MHely, MH_GYUJTO, , NEV): forrásmező forrástábla nélkül",
              sor(vege + 10) +
                  "(RJogcim, RJ_OSSZEG, , , 1): a(z) RJogcim táblát egy forrástábla sem tölti, így "
                  "az alapértéke sem kerül át",
              sor(vege + 11) + "(Dolgozo, DG_ANYJANEV, DOLG2, ANYA): a(z) Dolgozo táblát már a(z) DOLGOZO "
                               "forrástábla tölti (3. sortól); egy tábla csak egy forrástáblából tölthető"},
             {sor(vege + 8) + "(Jogcim, JC_KOD, JOGCIM, KOD): a(z) JOGCIM" + nincsMappaban})},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.name);
        KonDVIr(e.rows, true);
        auto form = Open();
        const std::vector<std::string> shown = TakeOver(*form, {ui::Ok});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], e.message);
        EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
        EXPECT_FALSE(db::TableExists(AktualisAlias, "Dolgozo_001"));
    }
}

// Every employee comes over or the take-over stops: the post-processing's
// defaults are there before the table judges a row, and a row it still
// refuses removes the company, naming the table, the field and each employee,
// with the record's number in the file (deleted records counted).
TEST_F(DravikTest, ARowTheTableRefusesStopsTheTakeOver) {
    const std::vector<std::vector<std::string>> dupla = {{"1", "Egy"}, {"2", "Ketto"}, {"1", "Masodszor"}};
    struct Eset {
        const char* name;
        std::set<std::string> noDefault;
        std::vector<std::vector<std::string>> dolgozok;
        std::vector<std::string> refused;  // empty: taken over
        std::set<size_t> deleted = {};     // records of the file marked deleted
    };
    const Eset esetek[] = {
        {"a duplicate employee number",
         {},
         dupla,
         {"Dolgozo_001: 1 sort a tábla nem fogadott el:",
          "Dolgozo_001 tábla, 1 törzsszámú dolgozó (Masodszor), DOLGOZO tábla, 3. rekord: ismétlődő kulcs: "
          "DG_TORZSSZAM \"1\", mint a(z) 1. rekord kulcsa",
          "A hiba helye: Dolgozo_001 tábla"}},
        {"a duplicate after deleted records: the file's record numbers",
         {},
         {{"1", "Egy"}, {"1", "Torolt"}, {"2", "Ketto"}, {"3", "Torolt"}, {"1", "Masodszor"}},
         {"Dolgozo_001: 1 sort a tábla nem fogadott el:",
          "Dolgozo_001 tábla, 1 törzsszámú dolgozó (Masodszor), DOLGOZO tábla, 5. rekord: ismétlődő kulcs: "
          "DG_TORZSSZAM \"1\", mint a(z) 1. rekord kulcsa",
          "A hiba helye: Dolgozo_001 tábla"},
         {2, 4}},
        {"a value the field cannot store in the 7th record after a deleted 6th",
         {},
         {{"1", "Egy"},
          {"2", "Ketto"},
          {"3", "Harom"},
          {"4", "Negy"},
          {"5", "Ot"},
          {"6", "Torolt", "", "", "", "", "", "abc"},
          {"7", "Het", "", "", "", "", "", "abc"}},
         {"Érvénytelen szám: 'abc'",
          "A hiba helye: DOLGOZO tábla, 7. rekord, DG_VALLALKMINBER mező (forrás: MINBER)"},
         {6}},
        {"an entry date nothing fills, one who left last year passed over",
         {"DG_BELEPDAT", "DG_MUNKAREND"},
         {{"1", "Egy"}, {"2", "Ketto"}, {"4", "Negy", "", "", "", "", "20180630"}, {"1", "Masodszor"}},
         {"Dolgozo_001: 3 sort a tábla nem fogadott el:",
          "Dolgozo_001 tábla, 1 törzsszámú dolgozó (Egy), DOLGOZO tábla, 1. rekord: üres kötelező mező: "
          "DG_BELEPDAT",
          "Dolgozo_001 tábla, 2 törzsszámú dolgozó (Ketto), DOLGOZO tábla, 2. rekord: üres kötelező mező: "
          "DG_BELEPDAT",
          "Dolgozo_001 tábla, 1 törzsszámú dolgozó (Masodszor), DOLGOZO tábla, 4. rekord: üres kötelező "
          "mező: DG_BELEPDAT",
          "A hiba helye: Dolgozo_001 tábla"}},
        {"no work schedule row: the post-processing's default",
         {"DG_MUNKAREND"},
         {{"1", "Egy"}, {"5", "Ot"}},
         {}},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.name);
        KonDVIr(KonvSorok(e.noDefault), true);
        WriteDbf(folder + "/12/DOLGOZO.DBF", kDolgozoMezok, e.dolgozok, e.deleted);
        auto form = Open();
        const std::vector<std::string> shown = TakeOver(*form, {ui::Yes, ui::Ok});
        ASSERT_EQ(shown.size(), 2u);
        if (e.refused.empty()) {
            EXPECT_EQ(shown[1], "Az adatátvitel sikeresen befejeződött!");
            db::Table d;
            d.DatabaseName = AktualisAlias;
            d.TableName = "Dolgozo_001";
            d.Open();
            EXPECT_EQ(d.RecordCount(), 2);
            for (d.First(); !d.Eof(); d.Next()) EXPECT_EQ(d.FieldByName("DG_MUNKAREND").AsString(), "1");
            continue;
        }
        std::string expected = "HIBA történt! #06";
        for (const std::string& line : e.refused) expected += "\r" + line;
        expected += "\rA cég nem jött létre; az adatátvitel a hiba javítása után megismételhető.";
        EXPECT_EQ(shown[1], expected);
        EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
        EXPECT_FALSE(db::TableExists(AktualisAlias, "Dolgozo_001"));
        EXPECT_FALSE(db::TableExists(AktualisAlias, "KifHely_001"));
    }
}

// A text longer than its field comes over cut, and the closing message,
// without "sikeresen", names where it stands and the whole text.
TEST_F(DravikTest, ATextCutToItsFieldIsNamedWhole) {
    // "Őze Ödön Árpád Zsigmond Bonifác Józsi" in CP852, from a 40-wide field.
    const std::string hosszu =
        "\x8a"
        "ze \x99"
        "d\x94"
        "n \xb5"
        "rp\xa0"
        "d Zsigmond Bonif\xa0"
        "c J\xa2"
        "zsi";
    std::vector<DbfMezo> mezok = kDolgozoMezok;
    mezok[1].len = 40;  // NEV
    WriteDbf(folder + "/12/DOLGOZO.DBF", mezok, {{"1", hosszu}, {"5", "Ot"}});
    auto form = Open();
    const std::vector<std::string> shown = TakeOver(*form, {ui::Yes, ui::Ok});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(
        shown[1],
        "Az adatátvitel befejeződött, de az alábbi szövegek nem fértek el a mezőjükben, ezért rövidítve "
        "kerültek át:\rDolgozo_001 tábla, 1 törzsszámú dolgozó (Őze Ödön Árpád Zsigmond Bonifá), "
        "DOLGOZO tábla, 1. rekord, DG_NEV mező (30 karakter): \"Őze Ödön Árpád Zsigmond Bonifác "
        "Józsi\"\rKérem, adja meg ezeknek a rekordoknak a mezőbe férő szöveget!");
    EXPECT_EQ(Rows("Dolgozo_001"), 2);
}

// A company whose tax number the register holds is made again only when the
// user says so; companies without a tax number are not asked about.
TEST_F(DravikTest, ASecondTakeOverOfATaxNumberIsAskedAbout) {
    auto form = Open();
    EXPECT_EQ(TakeOver(*form, {ui::Yes, ui::Ok}).back(), kSikeres);
    EXPECT_EQ(TakeOver(*form, {ui::Yes, ui::Ok}).back(), kSikeres);
    EXPECT_EQ(dm->TableCegek->RecordCount(), 2);  // both "00000000000"

    WriteDbf(folder + "/12/kparam.dbf", {{"CEG1", 'C', 40}, {"ADOSZAM", 'C', 13}},
             {{"Ados Kft", "21234567-2-08"}});
    EXPECT_EQ(TakeOver(*form, {ui::Yes, ui::Ok}).back(), kSikeres);
    ASSERT_EQ(dm->TableCegek->RecordCount(), 3);
    const std::string kerdes =
        "Ilyen Cég (Adószám) már létezik: 003 Ados Kft (21234567-2-08).\rValóban átveszi még egyszer, új "
        "cégként?";
    std::vector<std::string> shown = TakeOver(*form, {ui::No});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], kerdes);
    EXPECT_EQ(dialogs.Shown().back().defaultButton, ui::No);
    EXPECT_EQ(dm->TableCegek->RecordCount(), 3);
    EXPECT_FALSE(db::TableExists(AktualisAlias, "Dolgozo_004"));

    shown = TakeOver(*form, {ui::Yes, ui::Yes, ui::Ok});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], kerdes);
    EXPECT_EQ(shown[2], kSikeres);
    EXPECT_EQ(dm->TableCegek->RecordCount(), 4);
}

// A table typed by hand as CSV: blanks after the commas, a box's "i" in
// lower case and a source table named with its ".dbf" are read as meant, so
// the contribution boxes are ticked ("I", which the run tests) and the code
// is "20", every employee alike.
TEST_F(DravikTest, TheColumnsOfATypedTableAreReadTrimmed) {
    const std::set<std::string> boxes = {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG"};
    std::vector<Konv> typed;
    for (const std::string& box : boxes) typed.push_back({"Dolgozo", box, "", "", " i"});
    typed.push_back({" Dolgozo", "DG_ALKMINADATSZ ", "", "", " 20"});
    std::vector<Konv> hozza = kHozzaSorok;
    for (Konv& k : hozza) k.table = " hozza.DBF ";
    std::set<std::string> mapped = boxes;
    mapped.insert("DG_ALKMINADATSZ");
    KonDVIr(Sorok({kKifHelySorok, kDolgozoSorok, DolgozoAlap(mapped), typed, hozza, kMHelySorok}), true);
    auto form = Open();
    EXPECT_EQ(TakeOver(*form, {ui::Yes, ui::Ok}).back(), kSikeres);
    db::Table d;
    d.DatabaseName = AktualisAlias;
    d.TableName = "Dolgozo_001";
    d.Open();
    ASSERT_EQ(d.RecordCount(), 4);
    for (d.First(); !d.Eof(); d.Next()) {
        for (const std::string& box : boxes) EXPECT_EQ(d.FieldByName(box).AsString(), "I") << box;
        EXPECT_EQ(d.FieldByName("DG_ALKMINADATSZ").AsString(), "20");
    }
    EXPECT_EQ(Rows("Hozzatartozo_001"), 3);
}

// A value comes over only as what it plainly is. A text date not written
// year first, a date text into an amount, an allowance date it cannot read,
// a number longer than its field of digits, anything but digits there, or a
// box neither "I" nor "N" stops the take-over, naming the record, the field
// and the value. A number gets leading zeros in a TAJ and a two-digit code,
// up to the field's width, and in any other field (the tax identifier) only
// its digits; a box's "i" is "I".
TEST_F(DravikTest, AValueIsTakenOnlyAsWhatItPlainlyIs) {
    const std::vector<DbfMezo> mezok = {{"TORZS", 'C', 5},  {"NEV", 'C', 20},     {"KILEP", 'C', 16},
                                        {"ATLAG", 'C', 10}, {"SZHAKTIP", 'C', 2}, {"SZHAKVEGE", 'C', 10},
                                        {"TAJ", 'N', 10},   {"ADOAZ", 'N', 10},   {"ADATSZ", 'N', 2},
                                        {"NYUGJ", 'C', 1}};
    const std::vector<Konv> dolgozo = {
        {"Dolgozo", "DG_TORZSSZAM", "DOLGOZO", "TORZS", ""},
        {"Dolgozo", "DG_NEV", "DOLGOZO", "NEV", ""},
        {"Dolgozo", "DG_ALKMIN", "DOLGOZO", "", "1"},
        {"Dolgozo", "DG_KILEPDAT", "DOLGOZO", "KILEP", ""},
        {"Dolgozo", "DG_ATLAGKER", "DOLGOZO", "ATLAG", ""},
        {"Dolgozo", "DG_SZHAKEDVKOD", "DOLGOZO", "SZHAKTIP", ""},
        {"Dolgozo", "DG_TAJSZ", "DOLGOZO", "TAJ", ""},
        {"Dolgozo", "DG_ADOAZ", "DOLGOZO", "ADOAZ", ""},
        {"Dolgozo", "DG_ALKMINADATSZ", "DOLGOZO", "ADATSZ", ""},
        {"Dolgozo", "DG_NYUGJAR", "DOLGOZO", "NYUGJ", ""},
    };
    KonDVIr(Sorok({kKifHelySorok, dolgozo, DolgozoAlap({"DG_ADOAZ"}), kHozzaSorok, kMHelySorok}), true);
    WriteDbf(folder + "/12/HOZZA.DBF", {{"TORZS", 'C', 5}, {"NEV", 'C', 20}, {"SZULDAT", 'D', 8}},
             {{"1", "Gyerek Egy", "20100101"}});
    ErtekkeszletKod("G", "05");  // the code the number 5 arrives as
    const auto hely = [](const char* field, const char* source) {
        return std::string("\rA hiba helye: DOLGOZO tábla, 2. rekord, ") + field +
               " mező (forrás: " + source + ")";
    };
    const std::vector<std::string> zold = {"1", "Zold Zsofia", "2019.01.15", "",  "",
                                           "",  "12345678",    "8123456789", "5", "i"};
    struct Eset {
        const char* name;
        std::vector<std::string> second;  // the second record, after Zöld Zsófia
        std::string refused;              // empty: taken over
    };
    const Eset esetek[] = {
        {"day first",
         {"2", "Ketto", "15.01.2019"},
         "Érvénytelen dátum: '15.01.2019'" + hely("DG_KILEPDAT", "KILEP")},
        {"a two-digit year",
         {"2", "Ketto", "19.01.15"},
         "Érvénytelen dátum: '19.01.15'" + hely("DG_KILEPDAT", "KILEP")},
        {"words after the date",
         {"2", "Ketto", "2019.01.15 du."},
         "Érvénytelen dátum: '2019.01.15 du.'" + hely("DG_KILEPDAT", "KILEP")},
        {"a date into an amount",
         {"2", "Ketto", "", "2018.03.01"},
         "Érvénytelen szám: '2018.03.01'" + hely("DG_ATLAGKER", "ATLAG")},
        {"an allowance end day first",
         {"2", "Ketto", "", "", "06", "31.12.2019"},
         "Érvénytelen dátum: '31.12.2019' (SZHAKVEGE mező)\rA hiba helye: DOLGOZO tábla, 2. rekord"},
        {"a TAJ number of ten digits",
         {"2", "Ketto", "", "", "", "", "1234567890"},
         "a(z) 1234567890 szám nem írható a(z) DG_TAJSZ mezőbe (legfeljebb 9 számjegy)" +
             hely("DG_TAJSZ", "TAJ")},
        {"a negative two-digit code",
         {"2", "Ketto", "", "", "", "", "", "", "-5"},
         "a(z) -5 szám nem írható a(z) DG_ALKMINADATSZ mezőbe (csak számjegy lehet)" +
             hely("DG_ALKMINADATSZ", "ADATSZ")},
        {"a letter in an employee number",
         {"2x", "Ketto"},
         "a(z) \"2x\" érték nem írható a(z) DG_TORZSSZAM mezőbe (csak számjegy lehet)" +
             hely("DG_TORZSSZAM", "TORZS")},
        {"a box neither I nor N",
         {"2", "Ketto", "", "", "", "", "", "", "", "X"},
         "a(z) \"X\" érték nem írható a(z) DG_NYUGJAR mezőbe (csak \"I\" vagy \"N\" lehet)" +
             hely("DG_NYUGJAR", "NYUGJ")},
        {"a time after the date, a leaver", {"2", "Ketto", "2018.12.31 16:00", "350000"}, ""},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.name);
        WriteDbf(folder + "/12/DOLGOZO.DBF", mezok, {zold, e.second});
        auto form = Open();
        const std::vector<std::string> shown = TakeOver(*form, {ui::Yes, ui::Ok});
        ASSERT_EQ(shown.size(), 2u);
        if (!e.refused.empty()) {
            EXPECT_EQ(shown[1], Elutasitva(e.refused));
            EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
            continue;
        }
        EXPECT_EQ(
            shown[1],
            "Az adatátvitel sikeresen befejeződött!\rAz idei szabályok szerint nem került át:\rDolgozók, "
            "akik a tárgyév előtt kiléptek:\r   2 törzsszámú dolgozó (Ketto), kilépett 2018.12.31");
        db::Table d;
        d.DatabaseName = AktualisAlias;
        d.TableName = "Dolgozo_001";
        d.Open();
        ASSERT_EQ(d.RecordCount(), 1);  // Ketto left last year
        const std::pair<const char*, const char*> vart[] = {
            {"DG_NEV", "Zold Zsofia"},  {"DG_KILEPDAT", "2019.01.15"}, {"DG_TAJSZ", "012345678"},
            {"DG_ADOAZ", "8123456789"}, {"DG_ALKMINADATSZ", "05"},     {"DG_NYUGJAR", "I"}};
        for (auto [field, value] : vart) EXPECT_EQ(d.FieldByName(field).AsString(), value) << field;
    }
}

// A fault of a source file is said once, for the rows that read it, with
// the file and the record, and the conversion table is not blamed.
TEST_F(DravikTest, ASourceFilesFaultIsSaidOnceOfTheFile) {
    // The employees' rows with a source field, after the payment places'.
    const std::string sorok = "3.–" + std::to_string(2 + kDolgozoSorok.size()) + ". sor (Dolgozo, DOLGOZO): ";
    std::vector<std::vector<std::string>> rossz = kDolgozok;
    rossz.push_back({"6", "Hat"});
    rossz.push_back({"7", "Het", "05", "20181345"});
    struct Eset {
        const char* name;
        std::function<void()> make;
        std::string line;
    };
    const Eset esetek[] = {
        {"a date no calendar has in record 7",
         [&] { WriteDbf(folder + "/12/DOLGOZO.DBF", kDolgozoMezok, rossz); },
         sorok + "a(z) DOLGOZO forrástábla nem olvasható: " + folder +
             "/12/DOLGOZO.DBF: a(z) 7. rekord SZHAKKEZD mezője: '20181345' nem dátum"},
        {"no employee file", [&] { std::filesystem::remove(folder + "/12/DOLGOZO.DBF"); },
         sorok + "a(z) DOLGOZO forrástábla nincs a cég mappájában (" + folder + "/12)"},
        {"no company folder", [&] { std::filesystem::remove_all(folder + "/12"); },
         "A cég mappája nem található: " + folder + "/12"},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.name);
        e.make();
        auto form = Open();
        const std::vector<std::string> shown = TakeOver(*form, {ui::Ok});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], Elutasitva(e.line));
        EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
    }
}

// The other program's numbers and codes kept as dBASE numbers (N fields),
// as texts or as zero-filled texts arrive as their number ("00001" and 1
// both as "1", "0401" as "401"), so every table links whichever way each
// keeps them: the dependants and standing items to their employee, the
// standing items to the catalogue's pay items, the employees to their
// workplace and that to its payment place. A TAJ keeps its leading zero.
// The standing item of a pay item the catalogue lacks comes over, and an
// employment code the company's value set lacks: both named, without
// "sikeresen", the code as one to be changed (the run reads it by its
// value). The payroll run withholds Őszi Ödön's garnishment, and names
// Fehér Orsolya, whom it pays no base wage.
TEST_F(DravikTest, NumbersKeptAsNumbersLinkAsTextsDo) {
    const std::string oszi =
        "\x8aszi \x99"
        "d\x94n";  // "Őszi Ödön" in CP852
    const std::vector<Konv> sorok = Sorok({
        {{"KifHely", "KH_KOD", "KIFHELY", "KOD", ""}, {"KifHely", "KH_NEV", "KIFHELY", "NEV", ""}},
        kMHelySorok,
        {{"Dolgozo", "DG_TORZSSZAM", "DOLGOZO", "TORZSSZAM", ""},
         {"Dolgozo", "DG_NEV", "DOLGOZO", "NEV", ""},
         {"Dolgozo", "DG_BELEPDAT", "DOLGOZO", "BELEPES", ""},
         {"Dolgozo", "DG_SZULDAT", "DOLGOZO", "SZULDAT", ""},
         {"Dolgozo", "DG_ALAPBER", "DOLGOZO", "ALAPBER", ""},
         {"Dolgozo", "DG_ADOAZ", "DOLGOZO", "ADOAZ", ""},
         {"Dolgozo", "DG_TAJSZ", "DOLGOZO", "TAJ", ""},
         {"Dolgozo", "DG_MHKOD", "DOLGOZO", "MHKOD", ""},
         {"Dolgozo", "DG_ALKMIN", "DOLGOZO", "ALKMIN", "1"},
         {"Dolgozo", "DG_BERFORM", "", "", "1"},
         {"Dolgozo", "DG_NAPIKOTORA", "", "", "8"},
         {"Dolgozo", "DG_HETIKOTORA", "", "", "40"},
         {"Dolgozo", "DG_NAPIATL", "", "", "0"},
         {"Dolgozo", "DG_NYUGJAR", "", "", "I"},
         {"Dolgozo", "DG_EGBIZJARTERM", "", "", "I"},
         {"Dolgozo", "DG_EGBIZJARPENZ", "", "", "I"},
         {"Dolgozo", "DG_MPJDOLG", "", "", "I"}},
        {{"RJogcim", "RJ_DGTORZSSZAM", "RENDSZ", "TORZSSZAM", ""},
         {"RJogcim", "RJ_JCKOD", "RENDSZ", "JCKOD", ""},
         {"RJogcim", "RJ_SORSZAM", "RENDSZ", "SORSZAM", ""},
         {"RJogcim", "RJ_SZAZ", "RENDSZ", "SZAZ", ""},
         {"RJogcim", "RJ_OSSZEG", "RENDSZ", "OSSZEG", ""},
         {"RJogcim", "RJ_DGNEV", "RENDSZ", "NEV", ""}},
        {{"Hozzatartozo", "HT_DGTORZSSZAM", "HOZZATAR", "TORZSSZAM", ""},
         {"Hozzatartozo", "HT_NEV", "HOZZATAR", "NEV", ""},
         {"Hozzatartozo", "HT_TAJSZ", "HOZZATAR", "TAJ", ""},
         {"Hozzatartozo", "HT_SZULDAT", "HOZZATAR", "SZULDAT", ""}},
    });
    KonDVIr(sorok, true);
    struct Elrendezes {
        const char* name;
        // How the employees' table and the others keep their keys: 'N' a
        // number, 'C' a text, 'Z' a zero-filled text.
        char dolgozo, tobbi;
    };
    const auto mezo = [](char type) { return type == 'N' ? 'N' : 'C'; };
    const auto kulcs = [](char type, const std::string& v, size_t width) {
        return type == 'C' ? v : std::string(width - v.size(), type == 'N' ? ' ' : '0') + v;
    };
    for (const Elrendezes& e : {Elrendezes{"every table keeps numbers", 'N', 'N'},
                                Elrendezes{"only the employees' table keeps numbers", 'N', 'C'},
                                Elrendezes{"the others keep zero-filled texts", 'N', 'Z'},
                                Elrendezes{"the employees' table keeps zero-filled texts", 'Z', 'N'}}) {
        SCOPED_TRACE(e.name);
        const char d = e.dolgozo, n = e.tobbi;
        WriteDbf(folder + "/12/DOLGOZO.DBF",
                 {{"TORZSSZAM", mezo(d), 5},
                  {"NEV", 'C', 30},
                  {"BELEPES", 'D', 8},
                  {"SZULDAT", 'D', 8},
                  {"ALAPBER", 'N', 8},
                  {"ADOAZ", 'N', 10},
                  {"TAJ", 'N', 9},
                  {"MHKOD", mezo(d), 6},
                  {"ALKMIN", 'C', 1}},
                 {{kulcs(d, "1", 5), oszi, "20150101", "19700512", "  248400", "8123456789", " 12345678",
                   kulcs(d, "1", 6)},
                  {kulcs(d, "2", 5), "Kiss Anna", "20160301", "19800101", "  300000", "8234567890",
                   "234567891", kulcs(d, "1", 6)},
                  {kulcs(d, "3", 5), "Feh\x82r Orsolya", "20170101", "19850101", "  276000", "8345678901", "",
                   kulcs(d, "1", 6), "3"}});
        WriteDbf(folder + "/12/KIFHELY.DBF", {{"KOD", mezo(n), 6}, {"NEV", 'C', 20}},
                 {{kulcs(n, "1", 6), "Kozpont"}});
        WriteDbf(folder + "/12/MHELY.DBF", {{"KOD", mezo(n), 6}, {"NEV", 'C', 20}, {"KHKOD", mezo(n), 6}},
                 {{kulcs(n, "1", 6), "Iroda", kulcs(n, "1", 6)}});
        WriteDbf(folder + "/12/RENDSZ.DBF",
                 {{"TORZSSZAM", mezo(n), 5},
                  {"JCKOD", mezo(n), 4},
                  {"SORSZAM", 'N', 2},
                  {"SZAZ", 'N', 3},
                  {"OSSZEG", 'N', 8},
                  {"NEV", 'C', 30}},
                 {{kulcs(n, "1", 5), kulcs(n, "401", 4), " 1", " 33", "", oszi},
                  {kulcs(n, "1", 5), kulcs(n, "405", 4), " 2", "", "    5000", oszi},
                  {kulcs(n, "2", 5), kulcs(n, "280", 4), " 1", "  1", "", "Kiss Anna"}});
        WriteDbf(folder + "/12/HOZZATAR.DBF",
                 {{"TORZSSZAM", mezo(n), 5}, {"NEV", 'C', 30}, {"TAJ", 'N', 9}, {"SZULDAT", 'D', 8}},
                 {{kulcs(n, "1", 5),
                   "\x8aszi \xb5"
                   "bel",
                   " 12345678", "20100505"},
                  {kulcs(n, "2", 5), "Kiss Bela", "", "20120101"}});
        auto form = Open();
        const std::vector<std::string> shown = TakeOver(*form, {ui::Yes, ui::Ok});
        ASSERT_EQ(shown.size(), 2u);
        const std::string code = dm->TableCegek->FieldByName("CG_KOD").AsString();
        EXPECT_EQ(
            shown[1],
            "Az adatátvitel befejeződött, de az alábbi rendszeres jogcímek jogcíme nincs a cég jogcím "
            "törzsében: a sor átkerült, de a számfejtés kihagyja, amíg a jogcímet fel nem veszik a "
            "törzsbe:\r   RJogcim_" +
                code +
                " tábla, 1 törzsszámú dolgozó, RENDSZ tábla, 2. rekord: 405\rAz alábbi kódok nincsenek "
                "a cég értékkészletében, és a számfejtés az értékük szerint számol velük:\r   Dolgozo_" +
                code + " tábla, 3 törzsszámú dolgozó (Fehér Orsolya), " + DolgozoMezoje("DG_ALKMIN") +
                ": 3\rKérem, javítsa ezeket a kódokat a dolgozó adatlapján: a számfejtés a kód értéke "
                "szerint számol, az értékkészletbe felvett új kódot nem ismeri!");
        const auto oszlopok = [&code](const std::string& table, std::vector<const char*> fields) {
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = table + "_" + code;
            t.Open();
            std::vector<std::string> rows;
            for (t.First(); !t.Eof(); t.Next()) {
                std::string row;
                for (const char* f : fields) row += (row.empty() ? "" : "/") + t.FieldByName(f).AsString();
                rows.push_back(row);
            }
            return rows;
        };
        using Vart = std::vector<std::string>;
        EXPECT_EQ(oszlopok("Dolgozo", {"DG_TORZSSZAM", "DG_MHKOD", "DG_TAJSZ", "DG_ADOAZ", "DG_NYUGJAR"}),
                  (Vart{"1/1/012345678/8123456789/I", "2/1/234567891/8234567890/I", "3/1//8345678901/I"}));
        EXPECT_EQ(oszlopok("RJogcim", {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM"}),
                  (Vart{"1/401/1", "1/405/2", "2/280/1"}));
        EXPECT_EQ(oszlopok("Hozzatartozo", {"HT_DGTORZSSZAM", "HT_NEV", "HT_TAJSZ"}),
                  (Vart{"1/Őszi Ábel/012345678", "2/Kiss Bela/"}));
        EXPECT_EQ(oszlopok("MHely", {"MH_KOD", "MH_KHKOD"}), Vart{"1/1"});
        EXPECT_EQ(oszlopok("KifHely", {"KH_KOD"}), Vart{"1"});

        // January: 33 % of the net withheld for the garnishment.
        payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, code, 2019});
        const payroll::RunContext ctx = loader.Load("1", 1, os::EncodeDate(2019, 2, 8));
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        const auto amount = [](const payroll::PayrollRun& r, const char* item) {
            const int at = r.rows.FindFirst(item);
            return at < 0 ? -1 : r.rows[at].Osszeg();
        };
        EXPECT_EQ(amount(run, "401"), 54511);
        EXPECT_EQ(amount(run, "750"), 110675);
        EXPECT_EQ(amount(run, "405"), -1);  // skipped until the pay item is in the catalogue

        // Her code is none the run knows a wage of: no base wage, and she is named.
        payroll::RunContext feher = loader.Load("3", 1, os::EncodeDate(2019, 2, 8));
        std::vector<std::string> said;
        feher.message = [&said](payroll::MessageKind, const std::string& text) { said.push_back(text); };
        payroll::PayrollRun nothing(feher);
        payroll::Szamf(nothing);
        EXPECT_EQ(amount(nothing, "100"), -1);
        EXPECT_EQ(said, Vart{"A(z) 3 törzsszámú dolgozó (Fehér Orsolya) alkalmazási minősége (3) nincs az "
                             "értékkészletben, ezért alapbér sor nem készült!"});
    }
}

// An allowance code is read by its value, however the file keeps it: as a
// dBASE number (with a decimal too), as text STR() wrote (" 5"), zero-filled
// or left-aligned, SZHAKTIP 5 becomes "18", 2 "23", 3 nothing, 6 whose
// change was last year nothing, and 6 changing this year stays "06" ending
// on its change. Nothing is left to do, so the take-over says "sikeresen".
TEST_F(DravikTest, AnAllowanceCodeConvertsByItsValueWhateverItsSpelling) {
    struct Iras {
        const char* name;
        DbfMezo mezo;
        std::vector<std::string> kodok;  // 5, 2, 3, 6, 6 as the file keeps them
    };
    const Iras irasok[] = {
        {"a dBASE number", {"SZHAKTIP", 'N', 2}, {" 5", " 2", " 3", " 6", " 6"}},
        {"a dBASE number with a decimal", {"SZHAKTIP", 'N', 4, 1}, {" 5.0", " 2.0", " 3.0", " 6.0", " 6.0"}},
        {"text written by STR()", {"SZHAKTIP", 'C', 2}, {" 5", " 2", " 3", " 6", " 6"}},
        {"zero-filled text", {"SZHAKTIP", 'C', 2}, {"05", "02", "03", "06", "06"}},
        {"text of one digit", {"SZHAKTIP", 'C', 2}, {"5", "2", "3", "6", "6"}},
    };
    const char* valtozas[] = {"", "", "", "20180831", "20190831"};
    struct Vart {
        const char *kod, *valt, *veg;
    };
    const Vart vart[] = {
        {"18", "", ""}, {"23", "", ""}, {"", "", ""}, {"", "", ""}, {"06", "2019.08.31", "2019.08.31"}};
    for (const Iras& i : irasok) {
        SCOPED_TRACE(i.name);
        std::vector<DbfMezo> mezok = kDolgozoMezok;
        mezok[2] = i.mezo;
        std::vector<std::vector<std::string>> dolgozok;
        for (size_t n = 0; n < i.kodok.size(); ++n)
            dolgozok.push_back({std::to_string(n + 1), "Dolg", i.kodok[n], "", valtozas[n]});
        WriteDbf(folder + "/12/DOLGOZO.DBF", mezok, dolgozok);
        auto form = Open();
        EXPECT_EQ(TakeOver(*form, {ui::Yes, ui::Ok}).back(), "Az adatátvitel sikeresen befejeződött!");
        db::Table d;
        d.DatabaseName = AktualisAlias;
        d.TableName = "Dolgozo_" + dm->TableCegek->FieldByName("CG_KOD").AsString();
        d.Open();
        for (size_t n = 0; n < std::size(vart); ++n) {
            SCOPED_TRACE(n + 1);
            ASSERT_TRUE(d.Locate("DG_TORZSSZAM", std::to_string(n + 1)));
            EXPECT_EQ(d.FieldByName("DG_SZHAKEDVKOD").AsString(), vart[n].kod);
            EXPECT_EQ(d.FieldByName("DG_SZHAKEDVVALT").AsString(), vart[n].valt);
            EXPECT_EQ(d.FieldByName("DG_SZHAKEDVVEG").AsString(), vart[n].veg);
        }
    }
}

// Two source keys that become one ("01" and "1" of a workplace) stop the
// take-over naming the value they became, both records and how each wrote it.
TEST_F(DravikTest, TwoKeysThatBecomeOneNameBothRecords) {
    WriteDbf(folder + "/12/MHELY.DBF", {{"KOD", 'C', 6}, {"NEV", 'C', 20}, {"KHKOD", 'C', 6}},
             {{"01", "Iroda", "000001"}, {"1", "Raktar", "000001"}});
    auto form = Open();
    EXPECT_EQ(
        TakeOver(*form, {ui::Yes, ui::Ok}).back(),
        Elutasitva("MHely_001: 1 sort a tábla nem fogadott el:\rMHely_001 tábla, MHELY tábla, 2. rekord: "
                   "ismétlődő kulcs: MH_KOD \"1\", mint a(z) 1. rekord kulcsa (a forrásban KOD \"01\", "
                   "illetve KOD \"1\")\rA hiba helye: MHely_001 tábla"));
    EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
}

// A date that cannot be true is refused naming the record and the field,
// as a D field stores it when a two-digit year was typed: an exit before the
// entry (she would be deleted as a leaver of 1919), an entry before the
// birth, a year before 1900, an allowance's change or end before the entry
// (the allowance would be cleared as one that ended in 1919). A header whose count lags the file's records is
// a damaged file, and an overflowed number a damaged value: named, with no
// company made.
TEST_F(DravikTest, AnImpossibleDateOrADamagedFileIsRefused) {
    const std::vector<DbfMezo> mezok = {{"TORZS", 'C', 5},    {"NEV", 'C', 20},      {"BELEPES", 'D', 8},
                                        {"KILEPES", 'D', 8},  {"SZULDAT", 'D', 8},   {"ATLAG", 'N', 6},
                                        {"SZHAKTIP", 'C', 2}, {"SZHAKVALT", 'D', 8}, {"SZHAKVEGE", 'D', 8},
                                        {"KEDVVALT", 'D', 8}};
    const std::vector<Konv> dolgozo = {{"Dolgozo", "DG_TORZSSZAM", "DOLGOZO", "TORZS", ""},
                                       {"Dolgozo", "DG_NEV", "DOLGOZO", "NEV", ""},
                                       {"Dolgozo", "DG_BELEPDAT", "DOLGOZO", "BELEPES", ""},
                                       {"Dolgozo", "DG_KILEPDAT", "DOLGOZO", "KILEPES", ""},
                                       {"Dolgozo", "DG_SZULDAT", "DOLGOZO", "SZULDAT", ""},
                                       {"Dolgozo", "DG_ATLAGKER", "DOLGOZO", "ATLAG", ""},
                                       {"Dolgozo", "DG_SZHAKEDVKOD", "DOLGOZO", "SZHAKTIP", ""},
                                       {"Dolgozo", "DG_SZHAKEDVVALT", "DOLGOZO", "KEDVVALT", ""},
                                       {"Dolgozo", "DG_ALKMIN", "", "", "1"}};
    KonDVIr(Sorok({kKifHelySorok, dolgozo, DolgozoAlap({"DG_BELEPDAT"}), kHozzaSorok, kMHelySorok}), true);
    WriteDbf(folder + "/12/HOZZA.DBF", {{"TORZS", 'C', 5}, {"NEV", 'C', 20}, {"SZULDAT", 'D', 8}}, {});
    const std::vector<std::string> elso = {"1", "Egy", "20150101", "", "19700101"};
    const std::string dolgozoSorai =
        "3.–10. sor (Dolgozo, DOLGOZO): a(z) DOLGOZO forrástábla nem olvasható: ";
    struct Eset {
        const char* name;
        std::vector<std::vector<std::string>> records;
        std::string refused;
        int count = -1;  // the header's record count, when not the file's
    };
    // A damaged file is refused before the company is asked for; a date, while it is copied.
    const Eset esetek[] = {
        {"an exit before the entry",
         {elso, {"2", "Zold Zsofia", "20190102", "19190115", "19900303"}},
         "Lehetetlen dátum: a kilépés korábbi a belépésnél (DG_BELEPDAT 2019.01.02, DG_KILEPDAT 1919.01.15)"
         "\rA hiba helye: DOLGOZO tábla, 2. rekord, DG_KILEPDAT mező (forrás: KILEPES)"},
        {"an entry before the birth",
         {elso, {"2", "Kovacsne", "19000301", "", "19650412"}},
         "Lehetetlen dátum: a belépés korábbi a születésnél (DG_SZULDAT 1965.04.12, DG_BELEPDAT 1900.03.01)"
         "\rA hiba helye: DOLGOZO tábla, 2. rekord, DG_BELEPDAT mező (forrás: BELEPES)"},
        {"a year before 1900",
         {elso, {"2", "Ketto", "20150101", "", "18990101"}},
         "Érvénytelen dátum: '1899.01.01' (1900 előtti év)"
         "\rA hiba helye: DOLGOZO tábla, 2. rekord, DG_SZULDAT mező (forrás: SZULDAT)"},
        {"an allowance's change of a two-digit year",
         {elso, {"2", "Ketto", "20150101", "", "19700101", "", "06", "19190630"}},
         "Lehetetlen dátum: az SZHA kedvezmény dátuma korábbi a belépésnél (DG_BELEPDAT 2015.01.01, "
         "SZHAKVALT 1919.06.30)\rA hiba helye: DOLGOZO tábla, 2. rekord, SZHAKVALT mező"},
        {"an allowance's end of a two-digit year",
         {elso, {"2", "Ketto", "20150101", "", "19700101", "", "05", "", "19191231"}},
         "Lehetetlen dátum: az SZHA kedvezmény dátuma korábbi a belépésnél (DG_BELEPDAT 2015.01.01, "
         "SZHAKVEGE 1919.12.31)\rA hiba helye: DOLGOZO tábla, 2. rekord, SZHAKVEGE mező"},
        {"an allowance's change of a two-digit year the conversion table maps",
         {elso, {"2", "Ketto", "20150101", "", "19700101", "", "09", "", "", "19190630"}},
         "Lehetetlen dátum: az SZHA kedvezmény változása korábbi a belépésnél (DG_BELEPDAT 2015.01.01, "
         "DG_SZHAKEDVVALT 1919.06.30)\rA hiba helye: DOLGOZO tábla, 2. rekord, DG_SZHAKEDVVALT mező "
         "(forrás: KEDVVALT)"},
        {"a number that overflowed its field",
         {elso, {"2", "Ketto", "20150101", "", "", "******"}},
         dolgozoSorai + folder +
             "/12/DOLGOZO.DBF: a(z) 2. rekord ATLAG mezője: '******' nem szám (a dBASE nem "
             "tudta beírni, mert nem fért el a mezőben)"},
        {"a header count short of the file",
         {elso, {"2", "Ketto", "20150101"}, {"3", "Harom", "20150101"}},
         dolgozoSorai + folder +
             "/12/DOLGOZO.DBF: sérült fejléc (a fejléc 2 rekordot jelez, de a fájlban "
             "utána még legalább 1 teljes rekord áll)",
         2},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.name);
        WriteDbf(folder + "/12/DOLGOZO.DBF", mezok, e.records);
        if (e.count >= 0) {
            std::string bytes = testsupport::ReadBytes(folder + "/12/DOLGOZO.DBF");
            bytes[4] = static_cast<char>(e.count);
            testsupport::WriteBytes(folder + "/12/DOLGOZO.DBF", bytes);
        }
        const bool fajl = e.refused.starts_with(dolgozoSorai);
        auto form = Open();
        const std::vector<std::string> shown =
            TakeOver(*form, fajl ? std::vector<int>{ui::Ok} : std::vector<int>{ui::Yes, ui::Ok});
        ASSERT_EQ(shown.size(), fajl ? 1u : 2u);
        EXPECT_EQ(shown.back(), Elutasitva(e.refused));
        EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
        EXPECT_FALSE(db::TableExists(AktualisAlias, "Dolgozo_001"));
    }
}

// What the run would miss is named in its group, and a leaver's rows with
// him: a dependant of an employee the employees' table does not hold, a
// workplace whose payment place is not there; a dependant's relation and
// entitlement the company's value set lacks, a birth of a two-digit year
// read as 1913 (carried), a tax number of 10 digits. The dependant and the
// standing item of one deleted as a leaver of last year come over, named
// with him, not among the codes to correct. Zero-filled "00001" is 1.
TEST_F(DravikTest, AKeyWithoutItsRowAndALeaverAreNamed) {
    KonDVIr(Sorok({kKifHelySorok,
                   kDolgozoSorok,
                   DolgozoAlap(),
                   kHozzaSorok,
                   {{"Hozzatartozo", "HT_KAPCSOLAT", "HOZZA", "KAPCS", ""},
                    {"Hozzatartozo", "HT_JOGOSULTJOGC", "HOZZA", "JOG", ""}},
                   {{"RJogcim", "RJ_DGTORZSSZAM", "RENDSZ", "TORZS", ""},
                    {"RJogcim", "RJ_JCKOD", "RENDSZ", "JCKOD", ""},
                    {"RJogcim", "RJ_SORSZAM", "RENDSZ", "SORSZAM", ""}},
                   testsupport::KonvAlapertekek("RJogcim", {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM"}),
                   kMHelySorok}),
            true);
    WriteDbf(folder + "/12/kparam.dbf", {{"CEG1", 'C', 40}, {"ADOSZAM", 'C', 13}},
             {{"Tiz Kft", "12345678-9-0"}});
    WriteDbf(folder + "/12/DOLGOZO.DBF", kDolgozoMezok,
             {{"1", "Egy"}, {"4", "Negy", "", "", "", "", "20180630"}});
    WriteDbf(folder + "/12/HOZZA.DBF",
             {{"TORZS", 'C', 5}, {"NEV", 'C', 20}, {"SZULDAT", 'D', 8}, {"KAPCS", 'C', 1}, {"JOG", 'C', 1}},
             {{"1", "Gyerek Egy", "20100101", "3", "1"},
              {"4", "Gyerek Negy", "", "6", "9"},
              {"00001", "Nagyapa Nulla", "19130813", "6", "9"},
              {"7", "Gyerek Het", ""}});
    WriteDbf(folder + "/12/RENDSZ.DBF", {{"TORZS", 'C', 5}, {"JCKOD", 'C', 4}, {"SORSZAM", 'N', 2}},
             {{"00001", "0401", " 1"}, {"4", "410", " 1"}});
    WriteDbf(folder + "/12/MHELY.DBF", {{"KOD", 'C', 6}, {"NEV", 'C', 20}, {"KHKOD", 'C', 6}},
             {{"1", "Iroda", "000002"}});
    auto form = Open();
    const std::vector<std::string> shown = TakeOver(*form, {ui::Yes, ui::Ok});
    ASSERT_EQ(shown.size(), 2u);
    const std::string nagyapa =
        "   Hozzatartozo_001 tábla, 1 törzsszámú dolgozó hozzátartozója (Nagyapa Nulla), ";
    EXPECT_EQ(
        shown[1],
        "Az adatátvitel befejeződött, de az alábbi sorok olyan sorra hivatkoznak, amely a hivatkozott "
        "táblában nincs meg:"
        "\r   Hozzatartozo_001 tábla, 7 törzsszámú dolgozó, HOZZA tábla, 4. rekord: a(z) HT_DGTORZSSZAM "
        "mező értéke (7) nincs a(z) Dolgozo_001 tábla DG_TORZSSZAM mezőjében"
        "\r   MHely_001 tábla, MHELY tábla, 1. rekord: a(z) MH_KHKOD mező értéke (2) nincs a(z) "
        "KifHely_001 tábla KH_KOD mezőjében"
        "\rKérem, javítsa ezeket a kódokat, vagy vegye fel a hiányzó sorokat!"
        "\rAz alábbi kódok nincsenek a cég értékkészletében:\r" +
            nagyapa + HozzatartozoMezoje("HT_KAPCSOLAT") + ": 6\r" + nagyapa +
            HozzatartozoMezoje("HT_JOGOSULTJOGC") +
            ": 9"
            "\rKérem, javítsa ezeket a kódokat, vagy vegye fel őket az értékkészletbe!"
            "\rAz alábbi adatok valószínűleg hibásak:"
            "\r   Hozzatartozo_001 tábla, 1 törzsszámú dolgozó, HOZZA tábla, 3. rekord, HT_SZULDAT mező: "
            "1913.08.13 (több mint 100 évvel a tárgyév előtt)"
            "\r   Cegek tábla, a cég sora, CG_ADOSZAM mező: 1234567890 (az adószám nem 11 számjegyű)"
            "\rKérem, ellenőrizze és javítsa ezeket az adatokat!"
            "\rAz idei szabályok szerint nem került át:\rDolgozók, akik a tárgyév előtt kiléptek:"
            "\r   4 törzsszámú dolgozó (Negy), kilépett 2018.06.30; a kilépett dolgozó sorai: a számfejtés "
            "nem használja őket:"
            "\r      Hozzatartozo_001 tábla, HOZZA tábla, 2. rekord: Gyerek Negy"
            "\r      RJogcim_001 tábla, RENDSZ tábla, 2. rekord: jogcím 410");
    EXPECT_EQ(Rows("Hozzatartozo_001"), 4);
    EXPECT_EQ(Rows("RJogcim_001"), 2);
}

// One rule for a TAJ number, the employee's and the dependant's alike:
// blanks and hyphens left out, nine digits taken; anything else refused
// naming the table, the record and the field, never cut.
TEST_F(DravikTest, ATajNumberIsItsNineDigitsOrRefused) {
    std::vector<DbfMezo> mezok = kDolgozoMezok;
    mezok[8].len = 13;  // TAJ
    KonDVIr(Sorok({kKifHelySorok,
                   kDolgozoSorok,
                   DolgozoAlap(),
                   kHozzaSorok,
                   {{"Hozzatartozo", "HT_TAJSZ", "HOZZA", "TAJ", ""}},
                   kMHelySorok}),
            true);
    struct Eset {
        const char* name;
        std::string dolgozo, hozza;  // the TAJ of employee 1 and of his dependant
        std::string refused;         // empty: taken over
    };
    // The one taken over last: a refused take-over leaves no company.
    const Eset esetek[] = {
        {"ten digits with blanks", "034567892", "023 456 7850",
         "a(z) \"023 456 7850\" érték nem írható a(z) HT_TAJSZ mezőbe (legfeljebb 9 számjegy)\rA hiba "
         "helye: HOZZA tábla, 1. rekord, HT_TAJSZ mező (forrás: TAJ)"},
        {"eight digits", "3456-7892", "023456785",
         "a(z) \"3456-7892\" érték nem írható a(z) DG_TAJSZ mezőbe (9 számjegy kell)\rA hiba helye: DOLGOZO "
         "tábla, 1. rekord, DG_TAJSZ mező (forrás: TAJ)"},
        {"slashes", "034567892", "023/456/785",
         "a(z) \"023/456/785\" érték nem írható a(z) HT_TAJSZ mezőbe (csak számjegy lehet)\rA hiba helye: "
         "HOZZA tábla, 1. rekord, HT_TAJSZ mező (forrás: TAJ)"},
        {"hyphens and blanks", "034-567-892", "023 456 785", ""},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.name);
        WriteDbf(folder + "/12/DOLGOZO.DBF", mezok, {{"1", "Egy", "", "", "", "", "", "", e.dolgozo}});
        WriteDbf(folder + "/12/HOZZA.DBF",
                 {{"TORZS", 'C', 5}, {"NEV", 'C', 20}, {"SZULDAT", 'D', 8}, {"TAJ", 'C', 13}},
                 {{"1", "Gyerek Egy", "20100101", e.hozza}});
        auto form = Open();
        const std::vector<std::string> shown = TakeOver(*form, {ui::Yes, ui::Ok});
        ASSERT_EQ(shown.size(), 2u);
        if (!e.refused.empty()) {
            EXPECT_EQ(shown[1], Elutasitva(e.refused));
            EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
            continue;
        }
        EXPECT_EQ(shown[1], "Az adatátvitel sikeresen befejeződött!");
        db::Table d;
        d.DatabaseName = AktualisAlias;
        d.TableName = "Dolgozo_001";
        d.Open();
        EXPECT_EQ(d.FieldByName("DG_TAJSZ").AsString(), "034567892");
        db::Table h;
        h.DatabaseName = AktualisAlias;
        h.TableName = "Hozzatartozo_001";
        h.Open();
        EXPECT_EQ(h.FieldByName("HT_TAJSZ").AsString(), "023456785");
    }
}

// A file whose header marks code page 1250 is read in it, the others in
// 852: the company's parameters and the dependants' names keep their accents.
TEST_F(DravikTest, TextsAreReadInTheCodePageTheHeaderMarks) {
    const auto mark1250 = [](const std::string& path) {
        std::string bytes = testsupport::ReadBytes(path);
        bytes[29] = '\xc8';
        testsupport::WriteBytes(path, bytes);
    };
    WriteDbf(folder + "/12/kparam.dbf", {{"CEG1", 'C', 40}},
             {{"\xd5szi \xc1"
               "csok Kft"}});
    mark1250(folder + "/12/kparam.dbf");
    WriteDbf(folder + "/12/HOZZA.DBF", {{"TORZS", 'C', 5}, {"NEV", 'C', 20}, {"SZULDAT", 'D', 8}},
             {{"1",
               "\xd5szi \xc1"
               "bel",
               "20100101"}});
    mark1250(folder + "/12/HOZZA.DBF");
    auto form = Open();
    EXPECT_EQ(TakeOver(*form, {ui::Yes, ui::Ok}).back(), kSikeres);
    EXPECT_EQ(dm->TableCegek->FieldByName("CG_NEV").AsString(), "Őszi Ácsok Kft");
    db::Table h;
    h.DatabaseName = AktualisAlias;
    h.TableName = "Hozzatartozo_001";
    h.Open();
    EXPECT_EQ(h.FieldByName("HT_NEV").AsString(), "Őszi Ábel");
    EXPECT_EQ(Rows("Dolgozo_001"), 4);  // the employees' file, unmarked, as before
}

}  // namespace
