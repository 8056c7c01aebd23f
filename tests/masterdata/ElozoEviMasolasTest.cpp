// Carrying employees over from last year's folder: the row copy by field
// name, the leaver test and the conversion to this year's rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <filesystem>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/CegTablak.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "core/TableLayouts.h"
#include "masterdata/DolgozoMezok.h"
#include "masterdata/ElozoEviMasolas.h"
#include "masterdata/TorzskezCegek.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/os/SystemError.h"
#include "support/ActiveWindow.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

double D(int y, int m, int d) { return os::EncodeDate(y, m, d); }

// The fixture's standing item of a code this year's catalogue lacks, named after "Cég létrehozva...".
const std::string kZZZMarad =
    "Az idei szabályok szerint nem került át:\rRendszeres jogcímek, amelyek jogcíme nincs az idei jogcím "
    "törzsben (a jogcím felvétele után a \"Rendsz. Jogc.\" gomb átviszi őket):\r   2 törzsszámú dolgozó "
    "(Nev): ZZZ";
// The fixture's employee who left on the last day of last year, named last.
const std::string kKilepett =
    "\rDolgozók, akik a tárgyév előtt kiléptek:\r   1 törzsszámú dolgozó (Nev), kilépett 2018.12.31";

// Last year's employee table: this year's layout without DG_SZHALEV, with the
// old leave and allowance fields.
class ElozoEviDolgozoTest : public testsupport::YearFolderTest {
protected:
    void SetUp() override {
        YearFolderTest::SetUp();
        testsupport::MakeCompany("001", "Uj", "Uj");
        old.DatabaseName = (std::filesystem::path(EvKonyvtar()).parent_path() / "2018").string();
        std::filesystem::create_directories(old.DatabaseName);
        old.TableName = "Dolgozo_005";
        db::FieldDefs defs;
        for (const db::FieldDef& f : FindTableLayout("Dolgozo")->FieldDefs())
            if (f.name != "DG_SZHALEV") defs.push_back({f.name, f.type, f.size, false});
        defs.push_back({"DG_EHOLEV", db::FieldType::String, 1});
        for (const char* flag :
             {"DG_SZAKKEPZETLEN", "DG_MEZGAZDKEDV", "DG_KOZFOGL", "DG_KUTATOI", "DG_DOKTORJELOLT",
              "DG_PKEZDO", "DG_ALLASKER", "DG_GYESUTAN", "DG_SZABADVALL"})
            defs.push_back({flag, db::FieldType::String, 1});
        for (const char* date : {"DG_PKEZDOKEZD", "DG_PKEZDOVALT", "DG_ALLASKERKEZD", "DG_ALLASKERVALT",
                                 "DG_ALLASKERVEG", "DG_GYESUTANKEZD", "DG_GYESUTANVALT", "DG_GYESUTANVEG",
                                 "DG_SZABADVALLKEZD", "DG_SZABADVALLVALT", "DG_SZABADVALLVEG"})
            defs.push_back({date, db::FieldType::Date});
        old.SetFieldDefs(defs);
        old.PrimaryIndexFields = "DG_TORZSSZAM";
        old.CreateTable();
        old.Open();
        target.DatabaseName = AktualisAlias;
        target.TableName = "Dolgozo_001";
        target.Open();
    }
    void TearDown() override {
        old.Close();
        target.Close();
        YearFolderTest::TearDown();
    }
    // One old employee with plain required values and the given fields.
    void Old(const std::string& id, const std::vector<std::pair<const char*, db::Variant>>& values) {
        old.Append();
        old.FieldByName("DG_TORZSSZAM").SetAsString(id);
        old.FieldByName("DG_NEV").SetAsString("Nev " + id);
        old.FieldByName("DG_ALKMIN").SetAsString("1");
        old.FieldByName("DG_BERFORM").SetAsString("1");
        for (auto& [name, v] : values) old.FieldByName(name).SetValue(v);
        old.Post();
    }
    // Copies and converts the current old row; the new row stays current.
    void Copy() {
        target.Append();
        MezonkentMasol(old, target);
        DolgozoAtalakit(old, target, 2019, D(2019, 1, 7));
        testsupport::FillRequired(target);
        target.Post();
    }

    db::Table old, target;
};

TEST(ElozoEviMasolas, SpareFieldsAndLeavers) {
    for (const char* spare : {"DG_TNUM1", "KH_TINT2", "MH_TSTR", "DG_TDAT3"})
        EXPECT_TRUE(TartalekMezo(spare)) << spare;
    for (const char* kept : {"DG_NEV", "DG_TNU", "DG_STR1"}) EXPECT_FALSE(TartalekMezo(kept)) << kept;
}

TEST_F(ElozoEviDolgozoTest, RowCopyByFieldName) {
    Old("1", {{"DG_TSTR1", "7"}, {"DG_MUNKAKOR", "Kovacs"}, {"DG_EHOLEV", "I"}});
    Copy();
    EXPECT_EQ(target.FieldByName("DG_MUNKAKOR").AsString(), "Kovacs");
    EXPECT_TRUE(target.FieldByName("DG_TSTR1").IsNull());
    EXPECT_EQ(target.FieldByName("DG_SZHALEV").AsString(), "I");  // from DG_EHOLEV
    EXPECT_EQ(target.FieldByName("DG_NYITMOD").AsString(), "E");
    EXPECT_EQ(target.FieldByName("DG_NYITDAT").AsDateTime(), D(2019, 1, 7));
    EXPECT_EQ(target.FieldByName("DG_MUNKAREND").AsString(), "1");
    EXPECT_EQ(target.FieldByName("DG_JSORSZADATSZ").AsInteger(), 1);

    struct Eset {
        const char* exit;  // "" none
        bool before;
    };
    for (const Eset& e :
         {Eset{"", false}, {"2018.12.31", true}, {"2019.01.01", false}, {"2017.05.02", true}}) {
        old.Edit();
        old.FieldByName("DG_KILEPDAT").SetAsString(e.exit);
        old.Post();
        EXPECT_EQ(KilepettEvElott(old.FieldByName("DG_KILEPDAT"), 2019), e.before) << e.exit;
    }
}

TEST_F(ElozoEviDolgozoTest, EmployeeConversion) {
    struct Eset {
        const char* name;
        std::vector<std::pair<const char*, db::Variant>> old;
        std::vector<std::pair<const char*, const char*>> expected;  // "" empty
    };
    const db::Variant kVege2019 = D(2019, 6, 30), kVege2018 = D(2018, 6, 30), kKezd = D(2017, 3, 1);
    const Eset esetek[] = {
        {"leave by age",
         {{"DG_SZULDAT", D(1994, 5, 5)}, {"DG_POTSZAB", 2.0}, {"DG_ELOSZAB", 4.0}},
         {{"DG_EVISZAB", "21"}, {"DG_ELOSZAB", ""}, {"DG_SZABKER", "23"}, {"DG_BETEGSZABKER", "15"}}},
        {"no leave for kind 7",
         {{"DG_ALKMIN", "7"}, {"DG_EVISZAB", 20.0}, {"DG_POTSZAB", 2.0}, {"DG_SZABKER", 22.0}},
         {{"DG_EVISZAB", ""}, {"DG_POTSZAB", ""}, {"DG_SZABKER", ""}, {"DG_BETEGSZABKER", ""}}},
        {"minimum wage", {{"DG_VALLALKMINBER", 138000.0}}, {{"DG_VALLALKMINBER", "149000"}}},
        {"higher minimum", {{"DG_VALLALKMINBER", 180500.0}}, {{"DG_VALLALKMINBER", "195000"}}},
        {"other wage kept", {{"DG_VALLALKMINBER", 138001.0}}, {{"DG_VALLALKMINBER", "138001"}}},
        {"wage form of kind 6", {{"DG_ALKMIN", "6"}, {"DG_BERFORM", "2"}}, {{"DG_BERFORM", "0"}}},
        {"cleared allowances",
         {{"DG_CSALKEDV", 5000.0}, {"DG_ELOZOMNYP", "I"}, {"DG_ELSOHAZASOSSZ", 5000.0}},
         {{"DG_CSALKEDV", ""}, {"DG_ELOZOMNYP", ""}, {"DG_ELSOHAZASOSSZ", ""}}},
        {"career starter still running",
         {{"DG_KOZFOGL", "I"},
          {"DG_PKEZDO", "I"},
          {"DG_PKEZDOKEZD", kKezd},
          {"DG_PKEZDOVALT", kVege2019},
          {"DG_SZHAKEDVKEZD", D(2016, 1, 1)}},
         {{"DG_SZHAKEDVKOD", "06"},
          {"DG_SZHAKEDVKEZD", "2017.03.01"},
          {"DG_SZHAKEDVVALT", "2019.06.30"},
          {"DG_SZHAKEDVVEG", "2019.06.30"}}},
        {"career starter run out",
         {{"DG_KOZFOGL", "I"},
          {"DG_PKEZDO", "I"},
          {"DG_PKEZDOKEZD", kKezd},
          {"DG_PKEZDOVALT", kVege2018},
          {"DG_SZHAKEDVKEZD", D(2016, 1, 1)}},
         {{"DG_SZHAKEDVKOD", "23"}, {"DG_SZHAKEDVKEZD", "2016.01.01"}, {"DG_SZHAKEDVVEG", ""}}},
        {"last flag wins",
         {{"DG_SZAKKEPZETLEN", "I"},
          {"DG_DOKTORJELOLT", "I"},
          {"DG_SZABADVALL", "I"},
          {"DG_SZABADVALLVEG", kVege2019}},
         {{"DG_SZHAKEDVKOD", "11"}, {"DG_SZHAKEDVVEG", "2019.06.30"}}},
    };
    int n = 0;
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.name);
        const std::string id = std::to_string(++n);
        Old(id, e.old);
        Copy();
        ASSERT_TRUE(target.Locate("DG_TORZSSZAM", id));
        for (auto [field, value] : e.expected)
            EXPECT_EQ(target.FieldByName(field).AsString(), value) << field;
    }
}

// Last year's folder under its alias with company 005: two employees, one
// leaving on the last day of last year, with history, standing items (one
// of a code this year's catalogue lacks) and dependants.
class ElozoEviCegTest : public testsupport::YearFolderTest {
protected:
    void SetUp() override {
        YearFolderTest::SetUp();
        folder = (std::filesystem::path(EvKonyvtar()).parent_path() / "2018").string();
        std::filesystem::create_directories(folder);
        AliasLetrehoz(ElozoEviAlias, folder);
        db::Table jc;
        jc.DatabaseName = AktualisAlias;
        jc.TableName = "Jogcim";
        jc.Open();
        ASSERT_FALSE(jc.IsEmpty());
        code = jc.FieldByName("JC_KOD").AsString();

        Old("Cegek", {{"CG_KOD", "005"},
                      {"CG_NEV", "Regi Kft"},
                      {"CG_RNEV", "Regi"},
                      {"CG_ADOSZAM", "11111111142"},
                      {"CG_NYITMOD", "M"}});
        Old("KifHely_005", {{"KH_KOD", "01"}, {"KH_NEV", "Kozpont"}});
        Old("MHely_005", {{"MH_KOD", "01"}, {"MH_NEV", "Iroda"}, {"MH_KHKOD", "01"}});
        for (const char* id : {"1", "2"}) {
            const db::Variant exit = std::string(id) == "1" ? D(2018, 12, 31) : D(2019, 1, 1);
            Old("Dolgozo_005", {{"DG_TORZSSZAM", id},
                                {"DG_NEV", "Nev"},
                                {"DG_ALKMIN", "1"},
                                {"DG_KILEPDAT", exit},
                                {"DG_EHOLEV", "I"}});
            Old("DolgRegi_005",
                {{"DG_SORSZAM", 1}, {"DG_TORZSSZAM", id}, {"DG_NEV", "Nev"}, {"DG_EHOLEV", "N"}});
            Old("RJogcim_005", {{"RJ_DGTORZSSZAM", id}, {"RJ_JCKOD", code}, {"RJ_SORSZAM", 1}});
            Old("RJogcim_005", {{"RJ_DGTORZSSZAM", id}, {"RJ_JCKOD", "ZZZ"}, {"RJ_SORSZAM", 1}});
            Old("Hozzatartozo_005", {{"HT_DGTORZSSZAM", id}, {"HT_NEV", "Gyerek"}});
        }
    }
    // A row of a last-year table, made on first use.
    void Old(const std::string& name, const std::vector<std::pair<const char*, db::Variant>>& values) {
        testsupport::LastYearRow(folder, name, values);
    }
    // A row of last year's payroll: `amount` of pay item `jc` for the
    // employee, paid on the day of the month, of standing item `n` (none: typed).
    void Withheld(const char* id, int month, int day, const std::string& jc, const db::Variant& n,
                  double amount) {
        Old("Szamfejt_005", {{"SF_DGTORZSSZAM", id},
                             {"SF_HONAP", month},
                             {"SF_KIFIZDAT", D(2018, month, day)},
                             {"SF_JCKOD", jc},
                             {"SF_SORSZAM", 1},
                             {"SF_RJSORSZAM", n},
                             {"SF_OSSZEG", amount}});
    }
    std::vector<std::string> Rows(const std::string& name, const char* field) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = name;
        t.Open();
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName(field).AsString());
        return out;
    }
    std::unique_ptr<TTorzskezCegekForm> Open() { return testsupport::OpenActive<TTorzskezCegekForm>(); }
    // Pay item ZZZ added to company `cg`'s catalogue, then "Rendsz. Jogc." pressed.
    void RendszJogcZZZ(TTorzskezCegekForm& form, const std::string& cg) {
        db::Table jc;
        jc.DatabaseName = AktualisAlias;
        jc.TableName = "Jogcim_" + cg;
        jc.Open();
        jc.Append();
        jc.FieldByName("JC_KOD").SetAsString("ZZZ");
        testsupport::FillRequired(jc);
        jc.Post();
        jc.Close();
        dialogs.Answer(ui::Ok);  // the notice
        dialogs.Answer(ui::Ok);  // "Az átvitel megtörtént..."
        form.BitBtnElozoEviRendszJCmasolas->click();
    }

    std::string folder, code;
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(ElozoEviCegTest, CompanyCopiedWithEmployeesStillEmployed) {
    auto form = Open();
    EXPECT_TRUE(form->BitBtnElozoEviAdatmasolas->isEnabled());
    dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
    dialogs.Answer(ui::Ok);   // "Cég létrehozva..."
    dialogs.Answer(ui::Ok);   // what was left behind
    ASSERT_TRUE(form->ElozoEviCegMasol("005"));
    EXPECT_EQ(dialogs.Text(1), "Cég létrehozva...");
    EXPECT_EQ(dialogs.Caption(1), "Üzenet");
    EXPECT_EQ(dialogs.Text(2), kZZZMarad + kKilepett);
    db::Table& cegek = *dm->TableCegek;
    EXPECT_EQ(cegek.FieldByName("CG_KOD").AsString(), "001");
    EXPECT_EQ(cegek.FieldByName("CG_NEV").AsString(), "Regi Kft");
    EXPECT_EQ(cegek.FieldByName("CG_NYITMOD").AsString(), "E");
    EXPECT_EQ(cegek.FieldByName("CG_ELOZOEVIKOD").AsString(), "005");
    EXPECT_EQ(form->ProgressBar1->value(), 0);

    EXPECT_EQ(Rows("KifHely_001", "KH_NEV"), std::vector<std::string>{"Kozpont"});
    EXPECT_EQ(Rows("MHely_001", "MH_NEV"), std::vector<std::string>{"Iroda"});
    EXPECT_EQ(Rows("Dolgozo_001", "DG_TORZSSZAM"), std::vector<std::string>{"2"});
    EXPECT_EQ(Rows("Dolgozo_001", "DG_SZHALEV"), std::vector<std::string>{"I"});
    EXPECT_EQ(Rows("DolgRegi_001", "DG_TORZSSZAM"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Rows("DolgRegi_001", "DG_SZHALEV"), (std::vector<std::string>{"N", "N"}));
    EXPECT_EQ(Rows("RJogcim_001", "RJ_JCKOD"), std::vector<std::string>{code});
    EXPECT_EQ(Rows("RJogcim_001", "RJ_DGTORZSSZAM"), std::vector<std::string>{"2"});
    EXPECT_EQ(Rows("Hozzatartozo_001", "HT_DGTORZSSZAM"), std::vector<std::string>{"2"});

    // Last year's register is untouched and the same company is refused.
    dialogs.Answer(ui::Ok);
    EXPECT_FALSE(form->ElozoEviCegMasol("005"));
    EXPECT_EQ(dialogs.Text(3), "Ilyen Cég (Adószám) már létezik...");
    dialogs.Answer(ui::Ok);
    EXPECT_FALSE(form->ElozoEviCegMasol("009"));
    EXPECT_EQ(dialogs.Text(4), "HIBA történt! #04\rA Cég nem található!");
}

// What this year's rules leave behind is named after "Cég létrehozva...":
// the standing items, the declaration's allowance, last year's leave, a
// value last year's wider field held, left empty, and the employee who left
// last year with his exit date.
TEST_F(ElozoEviCegTest, WhatThisYearsRulesLeaveBehindIsNamed) {
    Old("Dolgozo_005", {{"DG_TORZSSZAM", "3"},
                        {"DG_NEV", "Kovács Éva"},
                        {"DG_ALKMIN", "1"},
                        {"DG_CSALKEDV", 266660.0},
                        {"DG_SZABKER", 23.0},
                        {"DG_ELOSZAB", 2.0}});
    Old("RJogcim_005", {{"RJ_DGTORZSSZAM", "3"}, {"RJ_JCKOD", "ZZZ"}, {"RJ_SORSZAM", 2}});
    // Last year's dependant's name was wider than this year's 30.
    db::FieldDefs defs;
    for (const db::FieldDef& f : FindTableLayout("Hozzatartozo")->FieldDefs())
        defs.push_back({f.name, f.type, f.name == "HT_NEV" ? 50 : f.size, false});
    db::CreateTable(folder, "Hozzatartozo_005", defs, "");
    const std::string hosszu = "Kovácsné Szentgyörgyi-Hollósy Erzsébet Margit";
    Old("Hozzatartozo_005", {{"HT_DGTORZSSZAM", "2"}, {"HT_NEV", "Gyerek"}});
    Old("Hozzatartozo_005", {{"HT_DGTORZSSZAM", "3"}, {"HT_NEV", hosszu}});

    auto form = Open();
    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    dialogs.Answer(ui::Ok);
    ASSERT_TRUE(form->ElozoEviCegMasol("005"));
    EXPECT_EQ(dialogs.Text(1), "Cég létrehozva...");
    EXPECT_EQ(
        dialogs.Text(2),
        kZZZMarad +
            "\r   3 törzsszámú dolgozó (Kovács Éva): ZZZ"
            "\rKedvezmények, amelyeket az új adóelőleg-nyilatkozatból kell rögzíteni:"
            "\r   3 törzsszámú dolgozó (Kovács Éva): családi kedvezmény 266 660"
            "\rElőző évi szabadság, a tavaly ki nem vett napok kézzel rögzítendők:"
            "\r   3 törzsszámú dolgozó (Kovács Éva): tavalyi keret 23 nap"
            "\rÉrtékek, amelyek nem férnek el vagy nem tárolhatók az idei mezőben, ezért üresen maradtak:"
            "\r   Hozzatartozo_001 tábla, 3 törzsszámú dolgozó, HT_NEV mező: \"" +
            hosszu + "\"" + kKilepett);
    EXPECT_EQ(Rows("Hozzatartozo_001", "HT_NEV"), (std::vector<std::string>{"Gyerek", ""}));
    EXPECT_EQ(Rows("Dolgozo_001", "DG_CSALKEDV"), (std::vector<std::string>{"", ""}));
}

// The closing list names what the user adds by hand: last year's pay items
// this year's catalogue lacks (ZZZ once, in the standing items' group), and
// each code this year's value sets lack (whether last year's had it or not)
// that an employee copied or a dependant of one holds, with the employee and
// the field (G 15, last year's; L 15, in neither year's set); a code the run
// reads by its value (work schedule "0") apart, to be changed. A code this
// year has or one of an employee not copied is not named; the employee not
// copied is, as a leaver of last year.
TEST_F(ElozoEviCegTest, LastYearsOwnPayItemsAndCodesAreNamed) {
    const std::pair<std::string, std::string> jogcimek[] = {
        {code, "Idei is megvan"}, {"ZZZ", "Rendszeres"}, {"1202", "Saját jutalom"}};
    for (const auto& [kod, nev] : jogcimek) Old("Jogcim_005", {{"JC_KOD", kod}, {"JC_NEV", nev}});
    db::Table idei;
    idei.DatabaseName = AktualisAlias;
    idei.TableName = "Ertekkeszlet";
    idei.Open();
    ASSERT_FALSE(idei.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("G"), db::Variant("15")}));
    if (!idei.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("G"), db::Variant("20")})) {
        idei.Append();
        idei.FieldByName("EK_TIPUS").SetAsString("G");
        idei.FieldByName("EK_ERTEK").SetAsString("20");
        testsupport::FillRequired(idei);
        idei.Post();
    }
    idei.Close();
    for (const char* kod : {"15", "20"}) Old("Ertekkeszlet_005", {{"EK_TIPUS", "G"}, {"EK_ERTEK", kod}});
    // A dependant's relation and entitlement this year's value set lacks:
    // the relation last year's set had, the entitlement neither had.
    Old("Ertekkeszlet_005", {{"EK_TIPUS", "X1"}, {"EK_ERTEK", "6"}});
    Old("Hozzatartozo_005", {{"HT_DGTORZSSZAM", "9"},
                             {"HT_NEV", "Vadász Panna"},
                             {"HT_KAPCSOLAT", "3"},
                             {"HT_JOGOSULTJOGC", "9"}});
    Old("Hozzatartozo_005", {{"HT_DGTORZSSZAM", "10"}, {"HT_NEV", "Tíz Ede"}, {"HT_KAPCSOLAT", "6"}});
    Old("Hozzatartozo_005", {{"HT_DGTORZSSZAM", "11"}, {"HT_NEV", "Kilépetté"}, {"HT_JOGOSULTJOGC", "9"}});
    Old("Dolgozo_005", {{"DG_TORZSSZAM", "9"},
                        {"DG_NEV", "Vadász Ödönné"},
                        {"DG_ALKMIN", "1"},
                        {"DG_ALKMINADATSZ", "15"},
                        {"DG_NYENYIJOGVKOD", "15"}});
    // An older program's work schedule "0": the run reads it by its value.
    Old("Dolgozo_005", {{"DG_TORZSSZAM", "10"},
                        {"DG_NEV", "Tíz"},
                        {"DG_ALKMIN", "1"},
                        {"DG_ALKMINADATSZ", "20"},
                        {"DG_MUNKAREND", "0"}});
    Old("Dolgozo_005", {{"DG_TORZSSZAM", "11"},
                        {"DG_NEV", "Kilépett"},
                        {"DG_ALKMIN", "1"},
                        {"DG_ALKMINADATSZ", "15"},
                        {"DG_KILEPDAT", D(2018, 6, 30)}});

    auto form = Open();
    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    dialogs.Answer(ui::Ok);
    ASSERT_TRUE(form->ElozoEviCegMasol("005"));
    EXPECT_EQ(
        dialogs.Text(2),
        kZZZMarad +
            "\rSaját jogcímek, amelyek nincsenek az idei jogcím törzsben (kézzel kell felvenni őket):"
            "\r   1202 Saját jutalom"
            "\rKódok, amelyek nincsenek az idei értékkészletben, és a számfejtés az értékük szerint "
            "számol velük (a dolgozó adatlapján javítani kell őket, értékkészletbe felvéve a számfejtés "
            "akkor sem ismeri őket):"
            "\r   S 0: 10 törzsszámú dolgozó (Tíz), " +
            DolgozoMezoje("DG_MUNKAREND") +
            "\rÉrtékkészlet-kódok, amelyek nincsenek az idei értékkészletben, de dolgozói adatban "
            "szerepelnek (javítsa ezeket a kódokat, vagy vegye fel őket az értékkészletbe!):"
            "\r   G 15: 9 törzsszámú dolgozó (Vadász Ödönné), \"Alk. min.\" mezője "
            "(\"Kötelezettségek\" fül)"
            "\r   L 15: 9 törzsszámú dolgozó (Vadász Ödönné), \"NYENYI jogv. kód\" mezője "
            "(\"Kötelezettségek\" fül)"
            "\r   X1 6: 10 törzsszámú dolgozó (Tíz) hozzátartozója (Tíz Ede), \"Kapcsolat\" mezője "
            "(\"Hozzátartozók\", \"Adatok\" fül)"
            "\r   X3 9: 9 törzsszámú dolgozó (Vadász Ödönné) hozzátartozója (Vadász Panna), "
            "\"Jogosultság\" mezője (\"Hozzátartozók\", \"Adatok\" fül)" +
            kKilepett + "\r   11 törzsszámú dolgozó (Kilépett), kilépett 2018.06.30");
    EXPECT_EQ(Rows("Jogcim_001", "JC_KOD").size(), Rows("Jogcim", "JC_KOD").size());  // none brought
}

// A deduction's balance crosses the year: what last year's payroll withheld
// on the item (its employee, pay item and number; every month and payment)
// is added to "Eddig levont" and named with the three figures, by the copy
// and by "Rendsz. Jogc." of an item whose pay item came later. Another
// number, another employee, an earning, a leaver's item: untouched.
TEST_F(ElozoEviCegTest, LastYearsWithholdingsAreAddedToWhatWasWithheldSoFar) {
    Old("Dolgozo_005", {{"DG_TORZSSZAM", "7"}, {"DG_NEV", "Csurgó Ilona"}, {"DG_ALKMIN", "1"}});
    const auto item = [this](const char* id, const char* jc, int n, db::Variant teljes, db::Variant eddig) {
        Old("RJogcim_005", {{"RJ_DGTORZSSZAM", id},
                            {"RJ_JCKOD", jc},
                            {"RJ_SORSZAM", n},
                            {"RJ_SZAZ", 33.0},
                            {"RJ_TELJOSSZ", teljes},
                            {"RJ_EDDIGLEVONT", eddig}});
    };
    item("7", "401", 1, 160000.0, 90000.0);
    item("7", "401", 2, db::Variant(), db::Variant());
    item("7", "410", 1, 100000.0, 60000.0);  // nothing withheld last year
    item("1", "401", 1, 160000.0, 0.0);      // left last year
    const auto withheld = [this](const char* id, int month, int day, const std::string& jc, int n,
                                 double amount) { Withheld(id, month, day, jc, n, amount); };
    withheld("7", 11, 30, "401", 1, 30000);
    withheld("7", 12, 10, "401", 1, 20000);  // December paid twice
    withheld("7", 12, 20, "401", 1, 18030);
    withheld("7", 12, 20, "401", 2, 5000);
    withheld("2", 12, 20, "401", 1, 7777);
    withheld("1", 12, 20, "401", 1, 7777);
    withheld("2", 12, 20, code, 1, 250000);  // an earning's amount is no withholding
    withheld("2", 11, 30, "ZZZ", 1, 4000);
    withheld("2", 12, 20, "ZZZ", 1, 4000);

    auto form = Open();
    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    dialogs.Answer(ui::Ok);
    ASSERT_TRUE(form->ElozoEviCegMasol("005"));
    const std::string levont =
        "Rendszeres jogcímek, amelyek \"Eddig levont\" összegéhez a program hozzáadta a tavalyi "
        "számfejtésben "
        "levont összeget (ahol ezt már kézzel beírta, írja vissza az eredetit):";
    EXPECT_EQ(dialogs.Text(2), levont +
                                   "\r   7 törzsszámú dolgozó (Csurgó Ilona), 401/1: eddig levont 90 000 + "
                                   "2018-ban levont 68 030 = 158 030, teljes összeg 160 000"
                                   "\r   7 törzsszámú dolgozó (Csurgó Ilona), 401/2: eddig levont 0 + "
                                   "2018-ban levont 5 000 = 5 000\r" +
                                   kZZZMarad + kKilepett);
    const auto eddig = [this] {
        std::vector<std::string> out;
        for (const std::string& id : Rows("RJogcim_001", "RJ_DGTORZSSZAM")) out.push_back(id);
        const std::vector<std::string> jc = Rows("RJogcim_001", "RJ_JCKOD"),
                                       n = Rows("RJogcim_001", "RJ_SORSZAM"),
                                       e = Rows("RJogcim_001", "RJ_EDDIGLEVONT");
        for (size_t i = 0; i < out.size(); ++i) out[i] += " " + jc[i] + "/" + n[i] + " " + e[i];
        return out;
    };
    EXPECT_EQ(eddig(), (std::vector<std::string>{"2 " + code + "/1 ", "7 401/1 158030", "7 401/2 5000",
                                                 "7 410/1 60000"}));
    EXPECT_EQ(Rows("RJogcim_001", "RJ_TELJOSSZ"), (std::vector<std::string>{"", "160000", "", "100000"}));

    // ZZZ is added to the catalogue: "Rendsz. Jogc." brings the item with its withholdings.
    RendszJogcZZZ(*form, "001");
    EXPECT_EQ(dialogs.Text(4), "Az átvitel megtörtént...\r" + levont +
                                   "\r   2 törzsszámú dolgozó (Nev), ZZZ/1: eddig levont 0 + 2018-ban levont "
                                   "8 000 = 8 000");
    // The items copied before are not added to again.
    EXPECT_EQ(eddig(), (std::vector<std::string>{"2 " + code + "/1 ", "2 ZZZ/1 8000", "7 401/1 158030",
                                                 "7 401/2 5000", "7 410/1 60000"}));
}

// A balance counts only its own order's withholdings. Fodor Gréta's 402/1
// from 2018-10-01 (25 000 a month, total 360 000) reuses the number of an
// order of February to May, deleted when paid: "Eddig levont" gets the
// 75 000 paid from its start on (the first on its first day), and the
// 120 000 before it is named beside. Her 410/2, renumbered from 410/1
// during the year, gets its own rows; the 30 000 under 410/1 and a 410 row
// typed without a number are named with their sums. "Rendsz. Jogc." pressed
// later adds and names nothing of hers again.
TEST_F(ElozoEviCegTest, ABalanceCountsOnlyItsOwnOrdersWithholdings) {
    Old("Dolgozo_005", {{"DG_TORZSSZAM", "6"}, {"DG_NEV", "Fodor Gréta"}, {"DG_ALKMIN", "1"}});
    Old("RJogcim_005", {{"RJ_DGTORZSSZAM", "6"},
                        {"RJ_JCKOD", "402"},
                        {"RJ_SORSZAM", 1},
                        {"RJ_OSSZEG", 25000.0},
                        {"RJ_TELJOSSZ", 360000.0},
                        {"RJ_KEZD", D(2018, 10, 1)}});
    Old("RJogcim_005",
        {{"RJ_DGTORZSSZAM", "6"}, {"RJ_JCKOD", "410"}, {"RJ_SORSZAM", 2}, {"RJ_OSSZEG", 10000.0}});
    const auto withheld = [this](int month, int day, const char* jc, db::Variant n, double amount) {
        Withheld("6", month, day, jc, n, amount);
    };
    for (int month = 2; month <= 5; ++month) withheld(month, 28, "402", 1, 30000);
    withheld(10, 1, "402", 1, 25000);
    for (int month = 11; month <= 12; ++month) withheld(month, 28, "402", 1, 25000);
    for (int month = 1; month <= 3; ++month) withheld(month, 28, "410", 1, 10000);
    for (int month = 4; month <= 5; ++month) withheld(month, 28, "410", 2, 10000);
    withheld(6, 28, "410", db::Variant(), 5000);

    auto form = Open();
    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    dialogs.Answer(ui::Ok);
    ASSERT_TRUE(form->ElozoEviCegMasol("005"));
    const std::string fodor = "\r   6 törzsszámú dolgozó (Fodor Gréta), ";
    EXPECT_EQ(dialogs.Text(2),
              "Rendszeres jogcímek, amelyek \"Eddig levont\" összegéhez a program hozzáadta a tavalyi "
              "számfejtésben levont összeget (ahol ezt már kézzel beírta, írja vissza az eredetit):" +
                  fodor + "402/1: eddig levont 0 + 2018-ban levont 75 000 = 75 000, teljes összeg 360 000" +
                  fodor + "410/2: eddig levont 0 + 2018-ban levont 20 000 = 20 000" +
                  "\rTavalyi levonások, amelyeket a program egyik rendszeres jogcím \"Eddig levont\" "
                  "összegéhez sem adta hozzá, mert egy korábbi vagy másik sorszámú tartozáshoz tartoznak (ha "
                  "mégis ugyanazt a tartozást törlesztették, írja be kézzel):" +
                  fodor +
                  "402/1, kezdete 2018.10.01: a kezdete előtt 2018-ban levont 120 000 nem került hozzá, a "
                  "kezdete óta levont 75 000 igen" +
                  fodor + "410 sorszám nélkül: 2018-ban levont 5 000, rendszeres jogcímhez nem kötve" +
                  fodor + "410/1: 2018-ban levont 30 000, de ilyen sorszámú rendszeres jogcíme nincs\r" +
                  kZZZMarad + kKilepett);
    const auto eddig = [this] {
        std::vector<std::string> out = Rows("RJogcim_001", "RJ_EDDIGLEVONT");
        const std::vector<std::string> jc = Rows("RJogcim_001", "RJ_JCKOD");
        for (size_t i = 0; i < out.size(); ++i) out[i] = jc[i] + " " + out[i];
        return out;
    };
    const std::vector<std::string> vart = {code + " ", "402 75000", "410 20000"};
    EXPECT_EQ(eddig(), vart);

    RendszJogcZZZ(*form, "001");
    EXPECT_EQ(dialogs.Text(4), "Az átvitel megtörtént...");
    EXPECT_EQ(eddig(), (std::vector<std::string>{code + " ", "ZZZ ", "402 75000", "410 20000"}));
}

TEST_F(ElozoEviCegTest, StandingItemsAddedLaterWithoutDuplicates) {
    testsupport::MakeCompany("001", "Kezi", "Kezi");  // entered by hand: "M"
    auto form = Open();
    dm->TableCegek->First();
    dm->TableCegek->Edit();
    dm->TableCegek->FieldByName("CG_NYITMOD").SetAsString("M");
    dm->TableCegek->Post();
    dialogs.Answer(ui::Ok);
    form->BitBtnElozoEviRendszJCmasolas->click();
    EXPECT_EQ(dialogs.Text(0), "A kiválasztott cég nem az előző évi programból lett áthozva!");

    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    dialogs.Answer(ui::Ok);  // what was left behind
    ASSERT_TRUE(form->ElozoEviCegMasol("005"));
    EXPECT_EQ(dm->TableCegek->FieldByName("CG_KOD").AsString(), "002");
    RendszJogcZZZ(*form, "002");
    EXPECT_EQ(dialogs.Text(5), "Az átvitel megtörtént...");
    EXPECT_EQ(Rows("RJogcim_002", "RJ_JCKOD"), (std::vector<std::string>{code, "ZZZ"}));
}

}  // namespace

namespace {

// A copy is whole or absent: a table failing after others were filled
// removes the company with every table, and a retry makes 001 again.
TEST_F(ElozoEviCegTest, AFailedCopyLeavesNoCompanyAndARetryMakesItAgain) {
    const std::string dependants = db::TableFilePath(ElozoEviAlias, "Hozzatartozo_005");
    const std::string sound = testsupport::ReadBytes(dependants);
    testsupport::WriteBytes(dependants, "this is no table");
    auto form = Open();
    dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
    dialogs.Answer(ui::Ok);
    EXPECT_FALSE(form->ElozoEviCegMasol("005"));
    const std::string text = dialogs.Text(1);
    EXPECT_EQ(text.rfind("HIBA történt! #03\r", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("\rA cég nem jött létre; a másolás a hiba javítása után megismételhető."))
        << text;
    EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
    for (const char* t : {"KifHely_001", "MHely_001", "Dolgozo_001", "RJogcim_001", "Hozzatartozo_001"})
        EXPECT_FALSE(db::TableExists(AktualisAlias, t)) << t;
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());  // nothing left for the start-up

    testsupport::WriteBytes(dependants, sound);
    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    dialogs.Answer(ui::Ok);
    ASSERT_TRUE(form->ElozoEviCegMasol("005"));
    EXPECT_EQ(dialogs.Text(3), "Cég létrehozva...");
    EXPECT_EQ(dm->TableCegek->FieldByName("CG_KOD").AsString(), "001");
    EXPECT_EQ(Rows("KifHely_001", "KH_NEV"), std::vector<std::string>{"Kozpont"});
    EXPECT_EQ(Rows("Hozzatartozo_001", "HT_DGTORZSSZAM"), std::vector<std::string>{"2"});
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());  // the mark went with the last table
}

// A copy that fails and whose undo fails too (here a folder with a file in a
// temporary table's place) is left to the next start-up, which removes the
// rest and knows an error cut it short, not the program's stopping.
TEST_F(ElozoEviCegTest, AFailureTheCopyCannotUndoIsLeftToTheStartUpWithItsError) {
    const std::string dependants = db::TableFilePath(ElozoEviAlias, "Hozzatartozo_005");
    testsupport::WriteBytes(dependants, "this is no table");
    const std::string stuck = AliasUtvonal(AktualisAlias) + "/Jogcim_001.DB.tmp7";
    testsupport::WriteBytes(stuck + "/x", "x");
    // The program that fails, told so, and then left by the user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TTorzskezCegekForm form;
        dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
        dialogs.Answer(ui::Ok);
        const bool made = form.ElozoEviCegMasol("005");
        _exit(!made && dialogs.Text(1).rfind("HIBA történt! #03\r", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(CegLetrehozasJelVan("001"));

    fs::remove_all(stuck);
    const std::vector<FelbeszakadtCeg> removed = FelbeszakadtCegekTorlese();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].code, "001");
    EXPECT_TRUE(removed[0].hiba);
    EXPECT_FALSE(db::TableExists(AktualisAlias, "KifHely_001"));
    EXPECT_FALSE(CegLetrehozasJelVan("001"));
}

// Last year's copy on a full disk: the row is saved, its tables cannot be
// made. The register's message names the table and the cause, and nothing of
// the company is left, for the user or for the next start-up.
TEST_F(ElozoEviCegTest, AFullDiskNamesItsCauseAndLeavesNoCompany) {
    const std::string data = AliasUtvonal(AktualisAlias);
    const auto size = [&](const char* table) { return fs::file_size(data + "/" + table + ".DB"); };
    // Room for the register's row, none for the value sets copied first.
    const auto room = size("Ertekkeszlet") - 1;
    ASSERT_GT(room, size("Cegek") + 8192);
    auto form = Open();
    dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
    dialogs.Answer(ui::Ok);
    {
        const testsupport::FileSizeLimit full(room);
        EXPECT_FALSE(form->ElozoEviCegMasol("005"));
    }
    const std::string text = dialogs.Text(1);
    EXPECT_EQ(text.rfind("Nem hozható létre a tábla! #01\r", 0), 0u) << text;
    EXPECT_NE(text.find("Ertekkeszlet_001"), std::string::npos) << text;
    EXPECT_NE(text.find(os::ErrorText(EFBIG)), std::string::npos) << text;
    EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
    EXPECT_FALSE(db::TableExists(AktualisAlias, "Ertekkeszlet_001"));
    EXPECT_FALSE(CegLetrehozasJelVan("001"));
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());
}

// A program killed while it copies the employees leaves the company marked:
// the start-up's recovery removes it whole and names it, and the copy can be
// done again.
TEST_F(ElozoEviCegTest, ACopyKilledPartWayIsRemovedAtTheNextStartAndCanBeRedone) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TTorzskezCegekForm form;
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&form](int value) {
            if (form.Label15->text() == QStringLiteral("Dolgozó") && value == 1) raise(SIGKILL);
        });
        dialogs.Answer(ui::Yes);
        form.ElozoEviCegMasol("005");
        _exit(0);  // never back into the test runner
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(db::TableExists(AktualisAlias, "KifHely_001"));  // killed part-way

    const std::vector<FelbeszakadtCeg> removed = FelbeszakadtCegekTorlese();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].code, "001");
    EXPECT_EQ(removed[0].name, "Regi Kft");
    EXPECT_EQ(removed[0].taxNumber, "11111111142");
    EXPECT_EQ(removed[0].openedAs, "E");
    EXPECT_FALSE(removed[0].hiba);
    EXPECT_FALSE(db::TableExists(AktualisAlias, "KifHely_001"));

    auto form = Open();
    EXPECT_EQ(dm->TableCegek->RecordCount(), 0);
    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    dialogs.Answer(ui::Ok);
    ASSERT_TRUE(form->ElozoEviCegMasol("005"));
    EXPECT_EQ(dialogs.Text(1), "Cég létrehozva...");
    EXPECT_EQ(Rows("KifHely_001", "KH_NEV"), std::vector<std::string>{"Kozpont"});
    EXPECT_EQ(Rows("Dolgozo_001", "DG_TORZSSZAM"), std::vector<std::string>{"2"});
    EXPECT_EQ(Rows("RJogcim_001", "RJ_JCKOD"), std::vector<std::string>{code});
}

}  // namespace
