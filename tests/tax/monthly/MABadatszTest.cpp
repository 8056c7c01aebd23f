// The month's declaration file: one 1908A and two 1908M forms against a
// golden file, the cells always written, the MMDD dates, the nature's letter,
// the file refused without a summary, into a folder, or with a summary that
// does not add up to the sheets however they changed, and the employees
// paid in the month who are not in it named.
#include "tax/monthly/MABadatsz.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/SzamfejtettHonapok.h"
#include "core/helpers/KimenetiMappa.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "support/Golden.h"
#include "support/TaxId.h"
#include "tax/monthly/FormXmlCheck.h"
#include "tax/monthly/MAB.h"
#include "tax/monthly/MABEVadatsz.h"
#include "tax/monthly/MABFixture.h"
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABosszesites.h"

namespace mabtest {
namespace {

using V = db::Variant;
using testsupport::AddRows;

class DeclarationFileTest : public MABTest {
protected:
    void SetUp() override {
        MABTest::SetUp();
        AddRows("Cegek", {"CG_KOD", "CG_NEV", "CG_ADOSZAM", "CG_TEL"},
                {{"001", "Kovács & Fia Kft.", "12345678242", "(06-1) 234-5678"}});
        DM1->TableCegek->Close();
        Employees(
            {{"00000000001", "dr. Kiss Anna", "8000000016"}, {"00000000002", "Nagy Béla", "8000000024"}});
        // Both paid in March: the headers below declare the payroll's month.
        March({{"00000000001", "T01", 100}, {"00000000002", "T01", 100}});
    }

    static V Nap(int ho, int nap) { return V(os::EncodeDate(2019, ho, nap)); }

    // The month's summary of nature "O3" and two employees' headers, the
    // first with pages of five sheets (three of sheet 08), the second none.
    // The summary's totals are those of the sheets (S71C and S74C the tax
    // of sheet 06, S175A its one employee with row 386 A), beside cells the
    // user fills in the summary editor (S4C, S25C).
    static void Declaration() {
        const std::vector<std::string> k = {"HONAP", "JELLEG"};
        const auto osz = [&k](const std::string& t, std::vector<std::string> f, std::vector<V> v) {
            f.insert(f.begin(), k.begin(), k.end());
            v.insert(v.begin(), {V(3), V("O3")});
            AddRows(t + "_001", f, {v});
        };
        osz("MABOSZ",
            {"TOL", "IG", "CEGNEV", "CEGADOSZAM", "CEGIRSZ", "CEGUGYINTTEL", "BEVSZAM", "NYUGBEVSZAM",
             "KIVA"},
            {Nap(3, 1), Nap(3, 31), "Kovács & Fia Kft.", "12345678242", "1011", "(06-1) 234-5678", 2, 0,
             "X"});
        osz("MABOSZ01", {"S1C", "S4C", "S25C"}, {3, 3, 4});
        osz("MABOSZ01b", {"S30C", "S31C", "S32C", "BEVALLASOKA", "KISVALLALKOZAS"}, {0, 0, V(), "1", "I"});
        osz("MABOSZ01c", {}, {});
        osz("MABOSZ02", {"S71C", "S74C", "S74D", "S74E"}, {1499, 1499, 1, "0"});
        osz("MABOSZ02b", {}, {});
        osz("MABOSZ02c", {"S173C", "S175A"}, {0, 1});

        const std::vector<std::string> mk = {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG", "ADOSZAM"};
        const auto m = [&mk](const std::string& t, const std::string& dolg, std::vector<std::string> f,
                             std::vector<V> v) {
            f.insert(f.begin(), mk.begin(), mk.end());
            v.insert(v.begin(), {V(dolg), V(3), V("O3"), Nap(3, 1), Nap(3, 31),
                                 V(testsupport::ValidTaxId("8" + dolg.substr(2)))});
            AddRows(t + "_001", f, {v});
        };
        m("MAB00", "00000000001",
          {"CEGNEV", "CEGADOSZAM", "DOLGADOAZ", "DOLGNEM", "DOLGTITULUS", "DOLGNEV", "DOLGUTONEV",
           "DOLGSZULDAT", "DOLGTBAZON", "HELYESBITES"},
          {"Kovács & Fia Kft.", "12345678242", "8000000016", "2", "dr.", "Kiss", "Anna",
           V(os::EncodeDate(1980, 2, 29)), "123456788", "H"});
        m("MAB00", "00000000002", {"CEGNEV", "DOLGADOAZ", "DOLGNEV", "DOLGUTONEV"},
          {"Kovács & Fia Kft.", "8000000024", "Nagy", "Béla"});
        m("MAB04", "00000000001", {"S300D", "S301A", "S301D", "S330B", "S331B"}, {150000, "X", 0, 0, V()});
        m("MAB06", "00000000001", {"S385A", "S386D", "S386C", "S386A", "S369E"}, {7, 12, 0, 0, 1499});
        for (int i = 1; i <= 3; ++i)
            m("MAB08", "00000000001", {"BIZTOL", "BIZIG", "ALKMIN1", "ALKMIN3", "S526A", "S526B", "S526C"},
              {i == 2 ? V() : Nap(3, i), Nap(3, 10 * i), "20", "190301", "1" + std::to_string(i), Nap(3, i),
               Nap(3, 10 * i)});
        m("MAB12", "00000000001", {"ADOKEDVJOGC", "S690A", "S694C", "S696A", "S678C"},
          {"09", Nap(3, 1), 0, V(), 0});
        m("MAB13", "00000000001", {"ALKMIN1", "ALKMIN2", "S705A", "S705B", "S705C", "S705D"},
          {"31", "000", "12", Nap(3, 15), V(), 1});
    }

    std::unique_ptr<TMABadatszForm> Form() {
        auto f = std::make_unique<TMABadatszForm>();
        Show(*f);
        f->ComboBox1->setCurrentText("O3");
        return f;
    }
    static std::string Folder() { return AdatszolgMappa("2019", "MAB"); }
};

TEST_F(DeclarationFileTest, OneSummaryAndTwoEmployeesMatchTheGoldenFile) {
    Declaration();
    testsupport::ScriptedDialogs dialogs;
    auto form = Form();
    EXPECT_EQ(form->windowTitle(), "Havi adó/Havi adóbevallás adatszolgáltatás");
    EXPECT_EQ(S(form->MaskEdit1->text()), "3");
    EXPECT_EQ(S(form->Edit1->text()), Folder());
    const std::string path = Folder() + "001_03_O3.xml";
    EXPECT_EQ(S(form->Edit4->text()), path);
    dialogs.Answer(ui::Ok);
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.Text(0), "Az adatszolgáltatás fájl elkészült.");

    const std::string bytes = testsupport::ReadBytes(path);
    EXPECT_TRUE(testsupport::MatchesGolden("tax/monthly/golden/MABadatsz", "summary-and-two-employees", bytes,
                                           testsupport::Encoding::Cp1250, "expected.xml"));
    FormXmlCheck(path, bytes);
    EXPECT_NE(bytes.find(" &amp; Fia Kft.</nev>"), std::string::npos);
    for (const char* line : {
             "<mezo eazon=\"0A0001C041A\">O</mezo>",    // nature O3
             "<mezo eazon=\"0C0001D0030CA\">0</mezo>",  // always written, also at 0
             "<mezo eazon=\"0B0001D0330BA\">0</mezo>",
             "<mezo eazon=\"0L0001D0705BA\">0315</mezo>",
             "<mezo eazon=\"0B0001E0025CA\">4</mezo>",
             "<mezo eazon=\"0F0003B001A\">3</mezo>",
         })
        EXPECT_NE(bytes.find(line), std::string::npos) << line;
    for (const char* cell : {"0C0001D0031CA", "0C0001D0032CA", "0B0001D0331BA", "0F0002C001A", "0A0001C045A"})
        EXPECT_EQ(bytes.find(cell), std::string::npos) << cell;
}

// Neither a refusal nor a failure shows beside a half-filled progress bar.
TEST_F(DeclarationFileTest, NoSummaryOrAFolderInThePlaceOfTheFileWritesNothing) {
    Declaration();
    testsupport::ScriptedDialogs dialogs;
    auto form = Form();
    int bar = -1;  // the progress bar while the message shows
    const auto answer = [&] {
        dialogs.Then([&](const ui::DialogRequest&) {
            bar = form->ProgressBar1->value();
            ui::DialogAnswer ok;
            ok.button = ui::Ok;
            return ok;
        });
    };
    form->ComboBox1->setCurrentText("H2");
    EXPECT_EQ(S(form->Edit4->text()), Folder() + "001_03_H2.xml");
    answer();
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.Caption(0), "Üzenet");
    EXPECT_EQ(dialogs.Text(0), "Nem létezik ilyen összesítés!");
    EXPECT_EQ(bar, 0);
    EXPECT_FALSE(QFileInfo::exists(Q(Folder() + "001_03_H2.xml")));

    form->ComboBox1->setCurrentText("O3");
    QDir().mkpath(Q(Folder() + "001_03_O3.xml"));
    answer();
    form->BitBtn1->click();
    EXPECT_EQ(
        dialogs.Text(1).rfind("Hiba történt a(z) " + Folder() + "001_03_O3.xml fájl írása során...\r", 0),
        0u);
    EXPECT_EQ(bar, 0);
    EXPECT_TRUE(QFileInfo(Q(Folder() + "001_03_O3.xml")).isDir());
    EXPECT_TRUE(form->BitBtn1->isEnabled());

    // Another folder through "...": the name follows it.
    const std::string other = EvKonyvtar() + "/masik";
    QDir().mkpath(Q(other));
    dialogs.AnswerText(Q(other));
    form->BitBtn5->click();
    EXPECT_EQ(S(form->Edit4->text()), other + "/001_03_O3.xml");
    form->MaskEdit1->setText("");
    EXPECT_FALSE(form->BitBtn1->isEnabled());
}

// A character the file's code page lacks names the employee and the field
// it stands in, and no file is written.
TEST_F(DeclarationFileTest, ACharacterOutsideTheCodePageNamesTheEmployeeAndTheField) {
    Declaration();
    testsupport::RunCommand("sqlite3 '" + EvKonyvtar() +
                            "/MAB00_001.DB' \"UPDATE MAB00_001 SET DOLGSZULHELY = 'Київ' WHERE TORZSSZAM = "
                            "'00000000002'\"");
    testsupport::ScriptedDialogs dialogs;
    auto form = Form();
    dialogs.Answer(ui::Ok);
    form->BitBtn1->click();
    const std::string text = dialogs.Text(0);
    EXPECT_NE(text.find("\"К\" (U+041A) karakter nem ábrázolható"), std::string::npos) << text;
    EXPECT_NE(text.find("Mező: 0A0001C026A (\"Київ\")"), std::string::npos) << text;
    EXPECT_NE(text.find("Dolgozó: 8000000024 Nagy Béla."), std::string::npos) << text;
    EXPECT_FALSE(QFileInfo::exists(Q(Folder() + "001_03_O3.xml")));
}

// A summary that counts other declarations than the month's 1908M (built
// before the 1908M run changed them) writes no file.
TEST_F(DeclarationFileTest, ASummaryOlderThanTheDeclarationsIsRefused) {
    Declaration();
    testsupport::RunCommand("sqlite3 '" + EvKonyvtar() +
                            "/MAB00_001.DB' \"DELETE FROM MAB00_001 WHERE TORZSSZAM = '00000000002'\"");
    testsupport::ScriptedDialogs dialogs;
    auto form = Form();
    dialogs.Answer(ui::Ok);
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.Caption(0), "Üzenet");
    EXPECT_EQ(dialogs.Text(0),
              "Az 1908A összesítés nem egyezik a hónap 1908M bevallásaival, az adatszolgáltatás fájl nem "
              "készült el!\n\n"
              "Bevallásban szereplők száma: az 1908A-ban 2, az 1908M bevallások szerint 1\n\n"
              "Futtassa újra az 1908A összesítést!");
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(Q(Folder() + "001_03_O3.xml")));
}

// A month declared from its payroll through the forms: the 1908M run, the
// 1908A summary and the file, as a user runs them.
class MonthTest : public MABTest {
protected:
    void SetUp() override {
        MABTest::SetUp();
        AddRows("Cegek", {"CG_KOD", "CG_NEV", "CG_ADOSZAM"}, {{"001", "Kovács & Fia Kft.", "12345678242"}});
        DM1->TableCegek->Close();
        Employees({{"00000000001", "Kiss Anna", "8000000016"}, {"00000000002", "Nagy Béla", "8000000024"}});
        Feor({"00000000001", "00000000002"});
        // Wages and sick pay as other wage income, the tax withheld, the
        // pension contribution and its base.
        PayItems({{"T01", "Alapbér", "00", 300, "D"},
                  {"T02", "Prémium", "00", 300, "D"},
                  {"T10", "Táppénz", "10", 303, "D"},
                  {"T32", "Személyi jövedelemadó", "00", 331, "B"},
                  {"T30", "Nyugdíjjárulék", "00", 579, "C"},
                  {"T31", "Nyugdíjjárulék alapja", "00", 574, "C"}});
        March({{"00000000001", "T01", 300000, 300000, 300000},
               {"00000000001", "T10", 50000, 50000, V(), "2019.03.11", "2019.03.17"},
               {"00000000001", "T32", 52500},
               {"00000000001", "T30", 35000},
               {"00000000001", "T31", 350000},
               {"00000000002", "T01", 200000, 200000, 200000},
               {"00000000002", "T32", 30000},
               {"00000000002", "T30", 20000},
               {"00000000002", "T31", 200000}});
    }

    // The occupation code the insured employees' sheet 1908-08 needs.
    static void Feor(const std::vector<std::string>& torzsszamok) {
        for (const std::string& t : torzsszamok)
            AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_FEOR"}, {{t, "4112"}});
    }
    // A statement on a table, as a payroll saved again (or an older version
    // of the program) leaves it.
    static void Sql(const std::string& statement, const std::string& table = "Szamfejt_001") {
        ASSERT_EQ(
            testsupport::RunCommand("sqlite3 '" + EvKonyvtar() + "/" + table + ".DB' \"" + statement + "\""),
            0)
            << statement;
    }
    static void Amount(const char* torzsszam, const char* item, long long amount) {
        Sql("UPDATE Szamfejt_001 SET SF_OSSZEG = " + std::to_string(amount) + " WHERE SF_DGTORZSSZAM = '" +
            torzsszam + "' AND SF_JCKOD = '" + item + "'");
    }

    // Whether the form's file is there: the file form's own, the 1908M run's
    // the one of its month and nature.
    template <class Form>
    static bool Written(const Form& form) {
        if constexpr (std::is_base_of_v<TMABKeretForm, Form>) {
            return form.Edit4 && !form.Edit4->text().isEmpty() && QFileInfo::exists(form.Edit4->text());
        } else {
            char name[32];
            std::snprintf(name, sizeof name, "001_%02d_%s.xml", std::stoi(S(form.MaskEdit1->text())),
                          S(form.ComboBox1->currentText()).c_str());
            return QFileInfo::exists(Q(AdatszolgMappa("2019", "MAB") + name));
        }
    }
    // Off while a write is expected to be refused before anything is asked.
    bool agree = true;

    // Each form as the menu opens it, its start button clicked and its
    // closing box answered; the box's text.
    template <class Form>
    std::string Start(QPushButton* Form::*start, const std::function<void(Form&)>& before = {},
                      const std::function<void(Form&)>& after = {}) {
        Form form;
        Show(form);
        if (before) before(form);
        // Building again or replacing a declaration already written out is
        // asked; here the user agrees (the question has a test of its own).
        if (agree && Written(form)) dialogs.Answer(ui::Yes);
        dialogs.Answer(ui::Ok);
        (form.*start)->click();
        if (after) after(form);
        return dialogs.Shown().empty() ? "" : dialogs.Shown().back().text.toStdString();
    }
    std::string Totals(const std::function<void(TMABosszesitesForm&)>& before = {},
                       const std::function<void(TMABosszesitesForm&)>& after = {}) {
        return Start<TMABosszesitesForm>(&TMABosszesitesForm::BitBtn2, before, after);
    }
    std::string Summary() { return Start<TMABOSZosszesitesForm>(&TMABOSZosszesitesForm::BitBtn1); }
    std::string Supply(const std::function<void(TMABadatszForm&)>& before = {}) {
        return Start<TMABadatszForm>(&TMABadatszForm::BitBtn1, before);
    }
    static std::string File() {
        return testsupport::ReadBytes(AdatszolgMappa("2019", "MAB") + "001_03_E.xml");
    }
};

// The 1908M run, the 1908A totals and the 1908 file by Enter alone from
// "Hónap": "Jelleg", then the start button, which runs; after the run the
// focus is on the start button again, so the next Enter runs it once more
// and never closes the form. Tab goes top to bottom; Enter in the folder or
// the file name goes to the start button, never to "...".
TEST_F(MonthTest, TheTotalsAndTheFileByEnterFromTheMonth) {
    // Enter on the start button, the run's closing box answered (after
    // `asked`, a question answered "Igen"); the focus stays on the button.
    const auto run = [this](QDialog& form, QPushButton* start, const char* closing, bool asked) {
        ASSERT_EQ(QApplication::focusWidget(), start);
        const size_t before = dialogs.Shown().size();
        if (asked) dialogs.Answer(ui::Yes);
        dialogs.Answer(ui::Ok);
        QTest::keyClick(start, Qt::Key_Return);
        ASSERT_EQ(dialogs.Shown().size(), before + 1 + asked);
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), closing);
        EXPECT_EQ(QApplication::focusWidget(), start);
        EXPECT_TRUE(form.isVisible());
    };
    {
        TMABosszesitesForm month;
        Show(month);
        month.ComboBox1->setFocus();
        QTest::keyClick(month.ComboBox1, Qt::Key_Return);
        for (int i = 0; i < 2; ++i) run(month, month.BitBtn2, "Az összesítés befejeződött!", false);
    }
    const auto byEnter = [&](TMABKeretForm& form, const char* closing, bool askedAgain) {
        Show(form);
        form.MaskEdit1->setFocus();
        QTest::keyClick(form.MaskEdit1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), form.ComboBox1);
        QTest::keyClick(form.ComboBox1, Qt::Key_Return);
        run(form, form.BitBtn1, closing, false);
        run(form, form.BitBtn1, closing, askedAgain);
    };
    TMABOSZosszesitesForm totals;
    byEnter(totals, "Az összesítés befejeződött!", false);
    TMABadatszForm file;
    byEnter(file, "Az adatszolgáltatás fájl elkészült.", true);
    EXPECT_FALSE(File().empty());

    std::vector<QWidget*> tabs;
    for (QWidget* w = file.MaskEdit1; tabs.size() < 8; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&file) && w->window() == &file)
            tabs.push_back(w);
    EXPECT_EQ(tabs, (std::vector<QWidget*>{file.MaskEdit1, file.ComboBox1, file.Edit1, file.BitBtn5,
                                           file.Edit4, file.BitBtn1, file.BitBtn2, file.MaskEdit1}));
    for (QLineEdit* e : {file.Edit1, file.Edit4}) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);  // an unasked folder chooser fails the dialog script
        EXPECT_EQ(QApplication::focusWidget(), file.BitBtn1) << e->objectName().toStdString();
    }
}

// Whatever changed the month's sheets after its summary, the file waits for
// a new summary, naming what no longer adds up; the summary made again goes
// out with the sheets it is the sum of. Each change starts from a month whose
// file was written.
TEST_F(MonthTest, ASummaryGoesOutOnlyWithTheSheetsItAddsUpTo) {
    ASSERT_EQ(Totals(), "Az összesítés befejeződött!");
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    ASSERT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
    const auto line = [](const char* place, const char* stored, const char* sheets) {
        return std::string(place) + ": az 1908A-ban " + stored + ", az 1908M bevallások szerint " + sheets;
    };
    struct Change {
        const char* what;
        std::function<void()> change;         // of the payroll, the 1908M run again after it
        std::function<void(TMABForm&)> edit;  // of a sheet in the editor instead
        std::vector<std::string> named;
    };
    const Change changes[] = {
        {"a sick-pay row deleted, its tax and contribution with it",
         [] {
             Sql("DELETE FROM Szamfejt_001 WHERE SF_JCKOD = 'T10'");
             Amount("00000000001", "T32", 45000);
             Amount("00000000001", "T30", 30000);
         },
         {},
         {line("1908-02-01 lap 70C", "82 500", "75 000"), line("1908-02-02 lap 120C", "55 000", "50 000")}},
        {"a wage corrected",
         [] {
             Amount("00000000002", "T01", 210000);
             Amount("00000000002", "T32", 31500);
             Amount("00000000002", "T30", 21000);
         },
         {},
         {line("1908-02-01 lap 70C", "75 000", "76 500"), line("1908-02-02 lap 120C", "50 000", "51 000")}},
        {"a bonus added",
         [this] {
             March({{"00000000002", "T02", 50000, 50000, 50000}});
             Amount("00000000002", "T32", 39000);
             Amount("00000000002", "T30", 26000);
         },
         {},
         {line("1908-02-01 lap 70C", "76 500", "84 000"), line("1908-02-02 lap 120C", "51 000", "56 000")}},
        {"a sheet corrected in the editor",
         {},
         [this](TMABForm& form) {
             const int lap = Lap(form, "1908-04");
             form.PageControl1->setCurrentIndex(lap);
             ASSERT_EQ(DM1->TableMAB00->FieldByName("TORZSSZAM").AsString(), "00000000001");
             form.BitBtn6->click();
             Type(form.Bemenet(lap, "S331B"), "45500");
             dialogs.Answer(ui::Yes);  // "Valóban módosítani szeretné a rekordot?"
             form.BitBtn11->click();
         },
         {line("1908-02-01 lap 70C", "84 000", "84 500")}},
        {"an employee more, the editor's correction gone with the run",
         [this] {
             Employees({{"00000000003", "Tóth Ede", "8000000032"}});
             Feor({"00000000003"});
             March({{"00000000003", "T01", 100000, 100000, 100000},
                    {"00000000003", "T32", 15000},
                    {"00000000003", "T30", 10000},
                    {"00000000003", "T31", 100000}});
         },
         {},
         {line("Bevallásban szereplők száma", "2", "3"), line("1908-02-01 lap 70C", "84 500", "99 000"),
          line("1908-02-02 lap 120C", "56 000", "66 000")}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const std::string before = File();
        if (c.change) {
            c.change();
            ASSERT_EQ(Totals(), "Az összesítés befejeződött!");
        } else {
            auto form = std::make_unique<TMABForm>();
            Show(*form);
            c.edit(*form);
        }
        const size_t shown = dialogs.Shown().size();
        agree = false;
        const std::string refused = Supply();
        agree = true;
        ASSERT_EQ(dialogs.Shown().size(), shown + 1);
        EXPECT_EQ(dialogs.Caption(shown), "Üzenet");
        EXPECT_EQ(dialogs.Shown()[shown].icon, ui::Icon::Warning);
        EXPECT_EQ(
            refused.rfind("Az 1908A összesítés nem egyezik a hónap 1908M bevallásaival, az adatszolgáltatás "
                          "fájl nem készült el!\n\n",
                          0),
            0u)
            << refused;
        for (const std::string& named : c.named)
            EXPECT_NE(refused.find(named + "\n"), std::string::npos) << refused;
        EXPECT_NE(refused.find("\n\nFuttassa újra az 1908A összesítést!"), std::string::npos);
        EXPECT_EQ(File(), before);

        ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
        ASSERT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
        const std::string file = File();
        // The tax and the pension contribution, and the 1908A's of them in thousands.
        const long long tax = FormXmlSum(file, "1908M", "0331BA"),
                        pension = FormXmlSum(file, "1908M", "0579CA");
        EXPECT_GT(tax, 0);
        EXPECT_GT(pension, 0);
        EXPECT_EQ(FormXmlSum(file, "1908A", "0070CA"), tax);
        EXPECT_EQ(FormXmlSum(file, "1908A", "0074DA"), Kerekit(tax / 1000.0L));
        EXPECT_EQ(FormXmlSum(file, "1908A", "0120CA"), pension);
    }
}

// A file of the month that leaves out someone paid in it says who, and
// why, once it is written: a master field the 1908M run lacked, or no 1908M
// at all. A correction carries only whom it corrects.
TEST_F(MonthTest, TheClosingBoxNamesWhoPaidInTheMonthIsNotInTheFile) {
    Employees({{"00000000003", "Tóth Ede", "8000000032"}, {"00000000004", "Szabó Éva", "8000000040"}});
    Feor({"00000000003", "00000000004"});
    Sql("UPDATE Dolgozo_001 SET DG_ADOAZ = '' WHERE DG_TORZSSZAM = '00000000003'", "Dolgozo_001");
    March({{"00000000003", "T01", 100000, 100000, 100000}, {"00000000004", "T01", 100000, 100000, 100000}});
    const auto range = [](TMABosszesitesForm& f) { f.MaskEdit3->setText("00000000003"); };
    EXPECT_EQ(Totals(range).rfind("Az összesítés befejeződött, de hiányzó törzsadatok miatt nem minden", 0),
              0u);
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    const size_t shown = dialogs.Shown().size();
    EXPECT_EQ(
        Supply(),
        "Az adatszolgáltatás fájl elkészült, de a hónapban kifizetést kapott dolgozók közül nem mindenki "
        "szerepel benne!\n\n"
        "1 dolgozó nem szerepel a fájlban, mert az \"Adóazonosító jel\" mezője (\"Személyi adatok\" fül) "
        "nincs kitöltve:\n"
        "00000000003 Tóth Ede\n\n"
        "1 dolgozónak van a hónapban kifizetése, de nincs 1908M bevallása:\n"
        "00000000004 Szabó Éva");
    EXPECT_EQ(dialogs.Shown()[shown].icon, ui::Icon::Warning);
    EXPECT_EQ(FormXmlSum(File(), "1908M", "0300DA"), 500000);

    // A self-revision of the first employee alone.
    const auto revision = [](TMABosszesitesForm& f) {
        f.MaskEdit3->setText("00000000001");
        f.ComboBox1->setCurrentText("O");
    };
    EXPECT_EQ(Totals(revision), "Az összesítés befejeződött!");
    EXPECT_EQ(
        Start<TMABOSZosszesitesForm>(&TMABOSZosszesitesForm::BitBtn1,
                                     [](TMABOSZosszesitesForm& f) { f.ComboBox1->setCurrentText("O"); }),
        "Az összesítés befejeződött!");
    EXPECT_EQ(Supply([](TMABadatszForm& f) { f.ComboBox1->setCurrentText("O"); }),
              "Az adatszolgáltatás fájl elkészült.");

    // Everyone in: the plain closing text.
    testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ADOAZ"}, {{"00000000003", "8000000032"}});
    EXPECT_EQ(Totals(), "Az összesítés befejeződött!");
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    EXPECT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
}

// A tax id or TAJ number that fails its check digit goes into the
// declaration as typed, and the run's and the file's closing boxes name its
// employee, the run's list which number; numbers that pass are taken
// without a word.
TEST_F(MonthTest, ANumberFailingItsCheckDigitIsNamedByTheRunAndByTheFile) {
    Employees({{"00000000007", "Hibás Hanna", "8412861044"}});
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_TAJSZ"}, {{"00000000007", "123490033"}});
    Feor({"00000000007"});
    March({{"00000000007", "T01", 100000, 100000, 100000}});
    QStringList listed;
    const auto list = [&listed](TMABosszesitesForm& f) {
        for (int i = 0; i < f.ListBox1->count(); ++i) listed << f.ListBox1->item(i)->text();
    };
    const std::string named =
        "\n\n1 dolgozó adóazonosító jele vagy TAJ száma hibás (nem egyezik az ellenőrző számjegye):\n"
        "00000000007 Hibás Hanna";
    EXPECT_EQ(Totals({}, list),
              "Az összesítés befejeződött, de hiányzó törzsadatok miatt nem minden bevallás teljes!" + named);
    EXPECT_EQ(listed,
              QStringList({"A \"00000000007\" törzsszámú dolgozó adóazonosító jelének (8412861044) "
                           "ellenőrző számjegye hibás, javítandó az \"Adóazonosító jel\" mezője "
                           "(\"Személyi adatok\" fül)!",
                           "A \"00000000007\" törzsszámú dolgozó TAJ számának (123490033) ellenőrző "
                           "számjegye hibás, javítandó a \"TAJ szám\" mezője (\"Személyi adatok\" fül)!"}))
        << listed.join("\n").toStdString();
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    EXPECT_EQ(Supply(),
              "Az adatszolgáltatás fájl elkészült, de hiányzó törzsadatok miatt nem minden bevallás teljes "
              "benne: rögzítse a hiányzó adatokat, majd futtassa újra az 1908M és az 1908A összesítést!" +
                  named);
    EXPECT_NE(File().find(">8412861044<"), std::string::npos);

    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ADOAZ", "DG_TAJSZ"},
            {{"00000000007", "8412861043", "123490032"}});
    EXPECT_EQ(Totals(), "Az összesítés befejeződött!");
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    EXPECT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
    EXPECT_NE(File().find(">8412861043<"), std::string::npos);
}

// The owner of a sole trader's company, paid in the month, is declared on
// his own return whatever his record holds of the 1908's fields: neither the
// run nor the file counts him as left out, the 1908A and the file count him
// nowhere, and the sole trader's return still finds him and his month.
TEST_F(MonthTest, TheOwnerOfASoleTraderIsNotNamedAsLeftOut) {
    AddRows("Cegek", {"CG_KOD", "CG_EVADOAZ"}, {{"001", "8000000032"}});
    DM1->TableCegek->Close();
    AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNUM"}, {{"0", "32a", 149000}});
    Employees({{"00000000003", "Tóth Ede", "8000000032"}});
    March({{"00000000003", "T01", 100000, 100000, 100000}});
    const char* const fields[] = {
        "DG_ALKMINADATSZ = NULL",
        "DG_ALKMINADATSZ = '20'",
        "DG_ADOAZ = '8000000032 '",
    };
    for (const char* f : fields) {
        SCOPED_TRACE(f);
        Sql(std::string("UPDATE Dolgozo_001 SET ") + f + " WHERE DG_TORZSSZAM = '00000000003'",
            "Dolgozo_001");
        EXPECT_EQ(Totals(), "Az összesítés befejeződött!");
        ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
        EXPECT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
        const std::string file = File();
        EXPECT_EQ(FormXmlSum(file, "1908M", "0300DA"), 500000);
        EXPECT_EQ(FormXmlSum(file, "1908A", "0A0001C044A"), 2);
        size_t forms = 0;
        for (size_t at = file.find(">1908M<"); at != std::string::npos; at = file.find(">1908M<", at + 1))
            ++forms;
        EXPECT_EQ(forms, 2u);
        std::string owner;
        EXPECT_EQ(Start<TMABEVadatszForm>(&TMABEVadatszForm::BitBtn1,
                                          [&owner](TMABEVadatszForm& form) {
                                              owner =
                                                  S(form.MaskEdit3->text()) + " " + S(form.MaskEdit1->text());
                                          }),
                  "Az adatszolgáltatás fájl elkészült.");
        EXPECT_EQ(owner, "00000000003 3");
    }
}

// A sole trader's own tax id goes into every return as the declarant's: one
// that fails its check digit is named by each paper that carries it, the
// 1908M run, the 1908A, the 1908 file and the 1958, until it is corrected.
TEST_F(MonthTest, TheDeclarantsTaxIdFailingItsCheckDigitIsNamedByEveryPaper) {
    AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNUM"}, {{"0", "32a", 149000}});
    March({{"00000000003", "T01", 100000, 100000, 100000}});
    const std::string named =
        "\n\nA cég „EV adóazon.” mezőjében az egyéni vállalkozó adóazonosító jele (8234567897) hibás (nem "
        "egyezik az ellenőrző számjegye): javítsa a cégadatok között!";
    struct Case {
        const char* paper;
        std::function<std::string()> run;
        std::string failing, sound;
    };
    const std::string kesz = "Az adatszolgáltatás fájl elkészült";
    const Case cases[] = {
        {"1908M", [this] { return Totals(); },
         "Az összesítés befejeződött, de a bevallásokban hibás a bevalló adóazonosító jele!" + named,
         "Az összesítés befejeződött!"},
        {"1908A", [this] { return Summary(); },
         "Az összesítés befejeződött, de hibás a bevalló adóazonosító jele!" + named,
         "Az összesítés befejeződött!"},
        {"1908 file", [this] { return Supply(); },
         kesz + ", de hibás benne a bevalló adóazonosító jele!" + named, kesz + "."},
        {"1958", [this] { return Start<TMABEVadatszForm>(&TMABEVadatszForm::BitBtn1); },
         kesz + ", de hibás benne a bevalló adóazonosító jele!" + named, kesz + "."},
    };
    for (const char* adoaz : {"8234567897", "8234567896"}) {
        SCOPED_TRACE(adoaz);
        AddRows("Cegek", {"CG_KOD", "CG_EVADOAZ"}, {{"001", adoaz}});
        DM1->TableCegek->Close();
        Employees({{"00000000003", "Tóth Ede", adoaz}});
        for (const Case& c : cases)
            EXPECT_EQ(c.run(), std::string(adoaz) == "8234567897" ? c.failing : c.sound) << c.paper;
    }
}

// Every allowance whose sheet needs records typed elsewhere, claimed
// without them: the 1908M run and the file declare the employee with his
// claim, as the payroll paid it, and their closing boxes name him and what
// is missing, until the records are typed and the declaration built again.
TEST_F(MonthTest, AClaimWithoutItsProofIsNamedByTheRunAndByTheFile) {
    // clang-format off
    Employees({{"00000000003", "Család Csaba", "8000000032"}, {"00000000004", "Egygyerek Emma", "8000000040"},
               {"00000000005", "Beszámító Berta", "8000000059"}, {"00000000006", "Megosztó Márta", "8000000067"},
               {"00000000007", "Ifjú Imre", "8000000075"}, {"00000000008", "Fogyatékos Ferenc", "8000000008"},
               {"00000000009", "Gyógyult Gyula", "8000000091"}, {"00000000010", "Kedvezményes Kata", "8000000105"}});
    Feor({"00000000003", "00000000004", "00000000005", "00000000006", "00000000007", "00000000008",
          "00000000009", "00000000010"});
    AddRows("Dolgozo_001",
            {"DG_TORZSSZAM", "DG_GYERMSZAM", "DG_BESZAMGYERM", "DG_CSALKEDV", "DG_CSALKEDVSZAM",
             "DG_ELSOHAZASOSSZ", "DG_FOGYKEDV", "DG_FOGYKEZD", "DG_FOGYVEG"},
            {// two children, none typed
             {"00000000003", 2, V(), 266660, 266660},
             // two children, one typed without tax id and entitlement
             {"00000000004", 2, V(), 266660, 266660},
             // a child and one counted only, the one counted not typed
             {"00000000005", 1, 1, 133330, 133330},
             // half of the allowance: the rest is the spouse's, not typed
             {"00000000006", 1, V(), 33335, 66670},
             // the first-marriage allowance without the spouse
             {"00000000007", V(), V(), V(), V(), 33335},
             // disabled: since when not typed; no longer disabled in March
             {"00000000008", V(), V(), V(), V(), V(), "I"},
             {"00000000009", V(), V(), V(), V(), V(), "I", "2015.01.01", "2019.02.28"}});
    // Name, relation, status, entitlement, tax id, from.
    const auto dependants = [](const std::string& id, const RowTable& rows) {
        RowTable full;
        for (const auto& r : rows) {
            std::vector<V> row = {V(id)};
            row.insert(row.end(), r.begin(), r.end());
            full.push_back(row);
        }
        AddRows("Hozzatartozo_001",
                {"HT_DGTORZSSZAM", "HT_NEV", "HT_KAPCSOLAT", "HT_ELTMIN", "HT_JOGOSULTJOGC", "HT_ADOAZ",
                 "HT_KAPCSTOL"},
                full);
    };
    dependants("00000000004", {{"Egy Ede", "3", "1"}});
    dependants("00000000005", {{"Első Bori", "3", "1", "1", "8456789038"}});
    dependants("00000000006", {{"Márta Mari", "3", "1", "1", "8456789046"}});
    PayItems({{"T13", "Első házasok kedvezménye", "00", 313, "D"},
              {"T14", "Családi kedvezmény", "00", 314, "D"},
              {"T74", "Szociális hozzájárulási adó kedvezmény", "00", 674, "C"}});
    RowTable wages;
    for (const char* id : {"00000000003", "00000000004", "00000000005", "00000000006", "00000000007",
                           "00000000008", "00000000009", "00000000010"})
        wages.push_back({id, "T01", 300000, 300000, 300000});
    March(wages);
    March({{"00000000003", "T14", 266660}, {"00000000004", "T14", 266660}, {"00000000005", "T14", 133330},
           {"00000000006", "T14", 33335},  {"00000000007", "T13", 33335},  {"00000000010", "T74", 50000}});
    // clang-format on

    // The closing boxes' reasons, each with its employees.
    std::vector<std::string> reasons = {
        "2 dolgozó családi kedvezményt érvényesít, de nem minden kedvezményezett eltartottja szerepel az "
        "1908-05 lapján, mert nincsenek mind rögzítve a \"Hozzátartozók\" között:\n"
        "00000000003 Család Csaba\n00000000004 Egygyerek Emma",
        "1 dolgozó családi kedvezményt érvényesít, de nem minden beszámító eltartottja szerepel az 1908-05 "
        "lapján, mert nincsenek mind rögzítve a \"Hozzátartozók\" között:\n"
        "00000000005 Beszámító Berta",
        "1 dolgozó a családi kedvezményt megosztva érvényesíti, de házastársa vagy élettársa nem szerepel az "
        "1908-05 lapján, mert nincs rögzítve a \"Hozzátartozók\" között a hónap egészére:\n"
        "00000000006 Megosztó Márta",
        "1 dolgozó első házasok kedvezményét érvényesíti, de házastársa nem szerepel az 1908-04 lapján, mert "
        "nincs rögzítve a \"Hozzátartozók\" között a hónap egészére:\n"
        "00000000007 Ifjú Imre",
        "1 dolgozó hozzátartozója adóazonosító jel nélkül szerepel a bevallásban, mert az \"Adóazonosító "
        "jel\" "
        "mezője (\"Hozzátartozók\", \"Adatok\" fül) nincs kitöltve:\n"
        "00000000004 Egygyerek Emma",
        "1 dolgozó eltartottja jogosultság nélkül szerepel az 1908-05 lapján, mert a \"Jogosultság\" mezője "
        "(\"Hozzátartozók\", \"Adatok\" fül) nincs kitöltve:\n"
        "00000000004 Egygyerek Emma",
        "1 dolgozó fogyatékossági kedvezményt érvényesít, de a \"Fogyatékosság kezd.\" mezője "
        "(\"Kedvezmények\" fül) nincs kitöltve:\n"
        "00000000008 Fogyatékos Ferenc",
        "1 dolgozó fogyatékossági kedvezményt érvényesít, de a \"Fogyatékosság kezd.\" mezője "
        "(\"Kedvezmények\" fül) és a \"Fogyatékosság vége\" mezője (\"Kedvezmények\" fül) szerint a hónapban "
        "nem fogyatékos:\n"
        "00000000009 Gyógyult Gyula",
        "1 dolgozó 1908-12 lapján jogcím nélkül szerepel szociális hozzájárulási adó kedvezmény, mert a "
        "\"SZHA kedv. kód\" mezője (\"SZHA kedv.\" fül) nincs kitöltve:\n"
        "00000000010 Kedvezményes Kata",
    };
    const auto box = [&reasons](const std::string& heading, const std::string& before = "") {
        std::string text = heading + before;
        for (const std::string& r : reasons) text += "\n\n" + r;
        return text;
    };
    const std::string incomplete =
        "Az adatszolgáltatás fájl elkészült, de hiányzó törzsadatok miatt nem minden bevallás teljes benne: "
        "rögzítse a hiányzó adatokat, majd futtassa újra az 1908M és az 1908A összesítést!";
    QStringList listed;
    const auto list = [&listed](TMABosszesitesForm& f) {
        listed.clear();
        for (int i = 0; i < f.ListBox1->count(); ++i) listed << f.ListBox1->item(i)->text();
    };
    EXPECT_EQ(Totals({}, list),
              box("Az összesítés befejeződött, de hiányzó törzsadatok miatt nem minden bevallás teljes!"));
    // The list says how many are on the sheet and what the record claims.
    ASSERT_EQ(listed.size(), 10);
    EXPECT_EQ(
        listed[1].toStdString(),
        "A \"00000000004\" törzsszámú dolgozó családi kedvezményt érvényesít, de az 1908-05 lapon 1 "
        "kedvezményezett eltartottja szerepel, a \"Gyermekek száma\" mezője (\"Kedvezmények\" fül) szerint "
        "2: a hiányzókat rögzítse a \"Hozzátartozók\" között!");
    EXPECT_EQ(listed[2].toStdString(),
              "A \"00000000004\" törzsszámú dolgozó hozzátartozója adóazonosító jel nélkül szerepel a "
              "bevallásban, mert az \"Adóazonosító jel\" mezője (\"Hozzátartozók\", \"Adatok\" fül) nincs "
              "kitöltve: Egy Ede");
    EXPECT_EQ(listed[8].toStdString(),
              "A \"00000000009\" törzsszámú dolgozó fogyatékossági kedvezményt érvényesít, de a "
              "\"Fogyatékosság kezd.\" mezője (\"Kedvezmények\" fül) és a \"Fogyatékosság vége\" mezője "
              "(\"Kedvezmények\" fül) szerint (2015.01.01 - 2019.02.28) a hónapban nem fogyatékos!");
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    // The file declares each of them with his claim, as the payroll paid it,
    // and says whom it leaves incomplete.
    const size_t shown = dialogs.Shown().size();
    EXPECT_EQ(Supply(), box(incomplete));
    EXPECT_EQ(dialogs.Shown()[shown].icon, ui::Icon::Warning);
    const std::string first = File();
    size_t forms = 0;
    for (size_t at = first.find(">1908M<"); at != std::string::npos; at = first.find(">1908M<", at + 1))
        ++forms;
    EXPECT_EQ(forms, 10u);
    EXPECT_EQ(FormXmlSum(first, "1908M", "0314DA"), 266660 + 266660 + 133330 + 33335);

    // The records typed: the children (one born on the 10th), the entitlement
    // and tax id, the one counted only, the spouses (one behind a former
    // partner), the disability's dates and the allowance's title.
    dependants("00000000003", {{"Család Cili", "3", "1", "1", "8456789011"},
                               {"Család Csongor", "3", "1", "1", "8456789119", "2019.03.10"}});
    {
        db::Table h;
        h.DatabaseName = AktualisAlias;
        h.TableName = "Hozzatartozo_001";
        h.Open();
        ASSERT_TRUE(h.Locate("HT_NEV", V("Egy Ede")));
        h.Edit();
        h.FieldByName("HT_ADOAZ").SetAsString("8456789054");
        h.FieldByName("HT_JOGOSULTJOGC").SetAsString("1");
        h.Post();
    }
    dependants("00000000004", {{"Egy Eszter", "3", "1", "2", "8456789062"}});
    dependants("00000000005", {{"Beszámító Bence", "3", "2", V(), "8456789070"}});
    dependants("00000000006", {{"Megosztó Miklós", "1", V(), V(), "8456789089", "2010.06.01"}});
    dependants("00000000007", {{"Volt Vera", "2", V(), V(), "8456789097", "2015.01.01"},
                               {"Ifjú Ilona", "1", V(), V(), "8456789100", "2018.06.01"}});
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_FOGYKEZD", "DG_FOGYVEG", "DG_SZHAKEDVKOD"},
            {{"00000000008", "2010.05.01"},
             {"00000000009", "2015.01.01", "2019.03.15"},
             {"00000000010", V(), V(), "06"}});
    // And one more paid in March, whom no 1908M carries yet. The file of
    // the declaration as it was built still lacks the records (the
    // disability's dates are the record's, not the file's), and leaves him out.
    Employees({{"00000000011", "Új Ödön", "8000000113"}});
    Feor({"00000000011"});
    March({{"00000000011", "T01", 100000, 100000, 100000}});
    reasons.erase(reasons.begin() + 6, reasons.begin() + 8);
    EXPECT_EQ(
        Supply(),
        box("Az adatszolgáltatás fájl elkészült, de a hónapban kifizetést kapott dolgozók közül nem "
            "mindenki szerepel benne, és hiányzó törzsadatok miatt nem minden bevallás teljes benne: "
            "rögzítse a hiányzó adatokat, majd futtassa újra az 1908M és az 1908A összesítést!",
            "\n\n1 dolgozónak van a hónapban kifizetése, de nincs 1908M bevallása:\n00000000011 Új Ödön"));
    EXPECT_EQ(Totals({}, list), "Az összesítés befejeződött!");
    EXPECT_TRUE(listed.isEmpty()) << listed.join("\n").toStdString();
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    EXPECT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
    const std::string file = File();
    for (const char* adoaz :
         {"8456789011", "8456789119", "8456789054", "8456789062", "8456789070", "8456789089", "8456789100"})
        EXPECT_NE(file.find(std::string(">") + adoaz + "<"), std::string::npos) << adoaz;
    EXPECT_EQ(file.find(">8456789097<"), std::string::npos);  // the former partner
    EXPECT_NE(file.find(">20190310<"), std::string::npos);    // the child born in the month
    EXPECT_EQ(FormXmlSum(file, "1908M", "0314DA"), FormXmlSum(first, "1908M", "0314DA"));
}

// An allowance declared under a code the payroll's table lacks (rows saved
// before the run stopped paying such a code) is named by the 1908M run
// beside its other checks, and the declaration's cells stay as the payroll
// paid them; once the record holds a code of the table, the run built again
// names no one.
TEST_F(MonthTest, AnAllowanceUnderACodeTheTableLacksIsNamedByTheRun) {
    Employees({{"00000000003", "Ujvári Jolán", "8000000032"}, {"00000000004", "Antal Anna", "8000000040"}});
    Feor({"00000000003", "00000000004"});
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_SZHAKEDVKOD"},
            {{"00000000003", "03"}, {"00000000004", "18"}});
    PayItems({{"T74", "Szociális hozzájárulási adó kedvezmény", "00", 674, "C"}});
    March({{"00000000003", "T01", 300000, 300000, 300000},
           {"00000000004", "T01", 300000, 300000, 300000},
           {"00000000003", "T74", 29055},
           {"00000000004", "T74", 14528}});
    QStringList listed;
    const auto list = [&listed](TMABosszesitesForm& f) {
        listed.clear();
        for (int i = 0; i < f.ListBox1->count(); ++i) listed << f.ListBox1->item(i)->text();
    };
    EXPECT_EQ(Totals({}, list),
              "Az összesítés befejeződött, de hiányzó törzsadatok miatt nem minden bevallás teljes!\n\n"
              "1 dolgozó 1908-12 lapján olyan jogcímen szerepel szociális hozzájárulási adó kedvezmény, "
              "amelyet a program nem ismer, mert a \"SZHA kedv. kód\" mezője (\"SZHA kedv.\" fül) nem "
              "érvényes kódot tartalmaz:\n00000000003 Ujvári Jolán");
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].toStdString(),
              "A \"00000000003\" törzsszámú dolgozó 1908-12 lapján szociális hozzájárulási adó kedvezmény "
              "szerepel a program által nem ismert jogcímen (03), mert a \"SZHA kedv. kód\" mezője (\"SZHA "
              "kedv.\" fül) nem érvényes kódot tartalmaz: javítsa, és számfejtse újra a hónapot!");
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    // The file names him too, and declares what the payroll paid.
    EXPECT_NE(Supply().find("1 dolgozó 1908-12 lapján olyan jogcímen szerepel"), std::string::npos);
    EXPECT_EQ(FormXmlSum(File(), "1908M", "0674CA"), 29055 + 14528);

    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_SZHAKEDVKOD"}, {{"00000000003", "18"}});
    EXPECT_EQ(Totals({}, list), "Az összesítés befejeződött!");
    EXPECT_TRUE(listed.isEmpty()) << listed.join("\n").toStdString();
}

// The questions are answered from the tables as they were; what another
// workstation (a table on a connection of its own) changes while one is
// open (Nagy Béla's March deleted, or his 1908M header, which the 1908A
// counted) is not written in silence: "Igen" writes nothing and says why,
// and the next try asks about the tables as they stand.
TEST_F(MonthTest, WhatChangesWhileTheFileFormAsksIsNotWrittenInSilence) {
    PayItems({{"121", "Jutalom", "00", 300, "D"}});
    March({{"00000000001", "121", 10000, 10000, 10000}});
    ASSERT_EQ(Totals(), "Az összesítés befejeződött!");
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    const auto other = [](const char* tabla, const std::function<void(db::Table&)>& change) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = tabla;
        t.Open();
        change(t);
    };
    // Kiss Anna's month marked: the form asks before it writes.
    other("Szamfejt_001", [](db::Table& t) { UjraszamolandoJeloles(t, "00000000001", {3}); });
    const std::function<void(db::Table&)> deleteHis = [](db::Table& t) {
        for (t.First(); !t.Eof();)
            if (t.FieldByName("SF_DGTORZSSZAM").AsString() == "00000000002")
                t.Delete();
            else
                t.Next();
    };
    const std::function<void(db::Table&)> deleteHeader = [](db::Table& t) {
        ASSERT_TRUE(t.Locate("TORZSSZAM", V("00000000002")));
        t.Delete();
    };
    const std::pair<const char*, std::function<void(db::Table&)>> meanwhile[] = {{"Szamfejt_001", deleteHis},
                                                                                 {"MAB00_001", deleteHeader}};
    const std::string path = AdatszolgMappa("2019", "MAB") + "001_03_E.xml";
    for (const auto& [tabla, change] : meanwhile) {
        SCOPED_TRACE(tabla);
        const size_t shown = dialogs.Shown().size();
        dialogs.onShow = [&, tabla = tabla, change = change](const ui::DialogRequest&) {
            if (dialogs.Shown().size() == shown) other(tabla, change);
        };
        dialogs.Answer(ui::Yes);
        EXPECT_EQ(Supply(),
                  "A hónap 1908M vagy 1908A adatait, illetve számfejtését közben egy másik munkaállomás "
                  "módosította, ezért a fájl nem készült el. Indítsa újra az adatszolgáltatást!");
        dialogs.onShow = nullptr;
        if (tabla == meanwhile[0].first) {
            EXPECT_EQ(dialogs.Text(shown).find("Nagy Béla"), std::string::npos);
        }
        EXPECT_FALSE(QFileInfo::exists(Q(path)));
    }
    // Asked again as the tables stand: the 1908A no longer adds up.
    const size_t shown = dialogs.Shown().size();
    EXPECT_NE(Supply().find("1908A"), std::string::npos);
    EXPECT_EQ(dialogs.Shown().size(), shown + 1);
    EXPECT_FALSE(QFileInfo::exists(Q(path)));
}

// March's 1908M and 1908A built, then another workstation (a table on a
// connection of its own) deletes Nagy Béla's March and marks Kiss Anna's to
// compute again. The file form names both before writing: "Nem" writes
// nothing, "Igen" writes the file from the sheets as they are. A sheet
// edited by hand is named by nobody.
TEST_F(MonthTest, SheetsThePayrollHasLeftAreNamedBeforeTheFileIsWritten) {
    // A computed row (its code below "800") that a mark can be put on.
    PayItems({{"121", "Jutalom", "00", 300, "D"}});
    March({{"00000000001", "121", 10000, 10000, 10000}});
    ASSERT_EQ(Totals(), "Az összesítés befejeződött!");
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    {
        db::Table other;
        other.DatabaseName = AktualisAlias;
        other.TableName = "Szamfejt_001";
        other.Open();
        for (other.First(); !other.Eof();)
            if (other.FieldByName("SF_DGTORZSSZAM").AsString() == "00000000002")
                other.Delete();
            else
                other.Next();
        UjraszamolandoJeloles(other, "00000000001", {3});
    }
    const std::string path = AdatszolgMappa("2019", "MAB") + "001_03_E.xml";
    const std::string asked =
        "Az alábbi 1908M bevallások nem a hónap mostani számfejtését tartalmazzák:\n\n"
        "1 dolgozónak van 1908M bevallása, de a hónapban már nincs számfejtése:\n"
        "00000000002 Nagy Béla\n\n"
        "1 dolgozó hónapját újra kell számfejteni, 1908M bevallása a korábbi számfejtésből készült:\n"
        "00000000001 Kiss Anna\n\n"
        "A hónap számfejtése után futtassa újra az 1908M és az 1908A összesítést! Ennek ellenére elkészíti "
        "az "
        "adatszolgáltatás fájlt?";
    size_t shown = dialogs.Shown().size();
    {
        TMABadatszForm form;
        Show(form);
        dialogs.Answer(ui::No);
        form.BitBtn1->click();
        ASSERT_EQ(dialogs.Shown().size(), shown + 1);
        EXPECT_EQ(dialogs.Text(shown), asked);
        EXPECT_EQ(dialogs.Shown()[shown].defaultButton, ui::No);
        EXPECT_FALSE(QFileInfo::exists(Q(path)));
    }
    shown = dialogs.Shown().size();
    dialogs.Answer(ui::Yes);
    EXPECT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
    EXPECT_EQ(dialogs.Text(shown), asked);
    EXPECT_EQ(FormXmlSum(File(), "1908M", "0331BA"), 52500 + 30000) << "the sheets as they were built";

    // Both computed again and declared anew, then a sheet edited by hand.
    Sql("UPDATE Szamfejt_001 SET SF_USERMODIFYDATE = NULL, SF_USERMODIFYTIME = NULL");
    March({{"00000000002", "T01", 200000, 200000, 200000}, {"00000000002", "T32", 30000}});
    EXPECT_EQ(Totals(), "Az összesítés befejeződött!");
    db::Query edit;
    edit.DatabaseName = AktualisAlias;
    edit.SetSQL("UPDATE MAB04_001 SET S331B = S331B + 1 WHERE TORZSSZAM = '00000000002'");
    edit.ExecSQL();
    ASSERT_EQ(edit.RowsAffected(), 1);
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    shown = dialogs.Shown().size();
    EXPECT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
    EXPECT_EQ(dialogs.Shown().size(), shown + 2) << "the file replaced, nothing else asked";
}

// March's "E" written out, then a wage corrected: the 1908M run of "E" asks
// before it builds the filed declaration again, naming the file and where a
// correction belongs, and "Nem" (the default) changes nothing; the file form
// asks before it replaces the file, "Nem" (the default) keeps it byte for
// byte. Another nature is not asked about.
TEST_F(MonthTest, AWrittenDeclarationIsBuiltAgainOrReplacedOnlyWhenAsked) {
    ASSERT_EQ(Totals(), "Az összesítés befejeződött!");
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    ASSERT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
    const std::string path = AdatszolgMappa("2019", "MAB") + "001_03_E.xml";
    const std::string filed = File();
    const std::vector<std::string> headers = Month("00000000002", 3);
    Amount("00000000002", "T01", 210000);
    Amount("00000000002", "T32", 31500);

    {
        TMABosszesitesForm form;
        Show(form);
        const size_t shown = dialogs.Shown().size();
        const int lines = form.ListBox1->count();
        dialogs.Answer(ui::No);
        form.BitBtn2->click();
        ASSERT_EQ(dialogs.Shown().size(), shown + 1);
        const ui::DialogRequest& asked = dialogs.Shown()[shown];
        const std::string text = asked.text.toStdString();
        EXPECT_EQ(asked.defaultButton, ui::No);
        EXPECT_EQ(asked.icon, ui::Icon::Question);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("\"O\" (önellenőrzés) vagy \"H\" (helyesbítés)"), std::string::npos) << text;
        EXPECT_EQ(form.ListBox1->count(), lines) << "nothing ran";
        EXPECT_TRUE(form.BitBtn2->isEnabled());
    }
    EXPECT_EQ(Month("00000000002", 3), headers);
    EXPECT_EQ(File(), filed);

    // The correction under "O": no file of its own yet, no question.
    size_t shown = dialogs.Shown().size();
    EXPECT_EQ(Totals([](TMABosszesitesForm& f) { f.ComboBox1->setCurrentText("O"); }),
              "Az összesítés befejeződött!");
    EXPECT_EQ(dialogs.Shown().size(), shown + 1);
    EXPECT_EQ(Month("00000000002", 3).size(), 2 * headers.size()) << "\"E\" and \"O\" side by side";

    // "E" built again when the user says so, then its file: asked before it
    // is replaced; "Nem" keeps the filed one.
    shown = dialogs.Shown().size();
    ASSERT_EQ(Totals(), "Az összesítés befejeződött!");
    EXPECT_EQ(dialogs.Shown().size(), shown + 2);
    ASSERT_EQ(Summary(), "Az összesítés befejeződött!");
    shown = dialogs.Shown().size();
    {
        TMABadatszForm form;
        Show(form);
        dialogs.Answer(ui::No);
        dialogs.Answer(ui::Ok);
        form.BitBtn1->click();
        ASSERT_EQ(dialogs.Shown().size(), shown + 2);
        EXPECT_EQ(dialogs.Text(shown), "A(z) " + path + " fájl már létezik.\rFelülírja?");
        EXPECT_EQ(dialogs.Shown()[shown].defaultButton, ui::No);
        EXPECT_EQ(dialogs.Text(shown + 1), "A(z) " + path + " fájl változatlan maradt, új fájl nem készült.");
        EXPECT_EQ(form.ProgressBar1->value(), 0);
    }
    EXPECT_EQ(File(), filed);
    ASSERT_EQ(Supply(), "Az adatszolgáltatás fájl elkészült.");
    const std::string replaced = File();
    EXPECT_NE(replaced, filed);
    EXPECT_EQ(FormXmlSum(replaced, "1908M", "0331BA"), 52500 + 31500);
    EXPECT_EQ(FormXmlSum(filed, "1908M", "0331BA"), 52500 + 30000);
}

}  // namespace
}  // namespace mabtest
