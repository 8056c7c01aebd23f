// The assessments' form-import file: the employer sheet, a form per
// assessment with its pages, the children pages, and the save dialog.
#include "tax/annual/Ado_Adatszolg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <filesystem>

#include "core/CegKival.h"
#include "core/helpers/FormXml.h"
#include "core/helpers/KimenetiMappa.h"
#include "platform/ui/QtString.h"
#include "support/Golden.h"
#include "support/ListFixture.h"
#include "tax/annual/Ado_M29ossz.h"

namespace {

using testsupport::AddRows;

// Gives company 001 two employees, their declarations, three M29 assessments and four children of
// the first employee, all built on the shared list fixture.
class AdatszolgTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        // Builds the three tables of company 001 from their templates; a failure stops SetUp.
        for (const char* t : {"M29", "M292", "Nyilat"}) ASSERT_TRUE(TablaSablonbol(t, "001"));
        // The company name carries an '&', so the test below can check that it is escaped in the
        // XML.
        AddRows("Cegek",
                {"CG_KOD", "CG_NEV", "CG_ADOSZAM", "CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL",
                 "CG_HAZSZ", "CG_UGYINT", "CG_TEL"},
                {{"001", "Kovács & Fia Kft.", "12345678241", "1011", "Budapest", "Fő", "utca", "1.",
                  "Nagy Péter", "06-1/234-5678"}});
        // The second employee has a one-word name and blank personal fields.
        AddRows("Dolgozo_001",
                {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ", "DG_TITULUS", "DG_NEM", "DG_LEANYKNEV", "DG_SZULDAT",
                 "DG_SZULHELY", "DG_ALLAMP", "DG_ANYJANEV", "DG_IRSZ", "DG_VAROS", "DG_KOZTER",
                 "DG_KOZTERJEL", "DG_HAZSZ"},
                {{"00000000001", "Kovács Éva Mária", "8123456789", "dr.", "2", "Nagy Éva", "1980.02.29",
                  "Győr", "HUN", "Tóth Ilona", "9021", "Győr", "Kossuth", "utca", "3."},
                 {"00000000002", "Madonna", "8000000002", "", "2", "", "", "", "", "", "", "", "", "", ""}});
        // The second declaration leaves its amounts null through db::Variant() and its texts
        // empty.
        AddRows("Nyilat_001",
                {"NY_DGTORZSSZAM", "NY_ONADOZO", "NY_S151HADOAZ", "NY_S151HNEV", "NY_S151JANUAR",
                 "NY_S155KOZOSERV", "NY_S155HADOAZ", "NY_S155MARCIUS", "NY_S126", "NY_S128", "NY_S136",
                 "NY_S656BANK", "NY_S656NEV"},
                {{"00000000001", "N", "8111111111", "Kovács Ádám", "I", "I", "8222222222", "I", 1000, "I",
                  500, "117000001234567800000000", "OTP"},
                 {"00000000002", "N", "", "", "", "", "", "", db::Variant(), "", db::Variant(), "", ""}});
        // Computed as the editor's "Adószámítás" would: nothing left over
        // for the first, so its rows 30 and 31 are cleared; the second's
        // allowance is left over, so they stay.
        AddRows("M29_001",
                {"M29_DGADOAZ", "M29_JELLEG", "M29_DGTORZSSZAM", "M29_HOZOTTJOV", "M29_S1D", "M29_S22A",
                 "M29_S30B", "M29_S31B", "M29_S65B"},
                {{"8123456789", "E", "00000000001", "", 1200000, 0, 5, 5, 190000},
                 {"8000000002", "E", "00000000002", "I", 0, 1000, 300, 100, 0},
                 {"8000000002", "H1", "00000000002", "N", 50, 0, 0, 0, 0}});
        // The table is opened only for M29Sorszamozas to number the assessments, and is closed
        // again before any form opens it.
        db::Table& m29 = *dm->TableM29;
        m29.Open();
        M29Sorszamozas(m29);
        m29.Close();
        // Four children of the first, in the order entered.
        AddRows("M292_001",
                {"M292_DGTORZSSZAM", "M292_ADOAZON", "M292_VEZETEK", "M292_KERESZT", "M292_JANUAR",
                 "M292_FEBRUAR", "M292_JOGCIM1", "M292_VARKEZD"},
                {{"00000000001", "8333333331", "Kovács", "Bence", "1", "0", "X", ""},
                 {"00000000001", "8333333332", "Kovács", "Csenge", "1", "1", "X", ""},
                 {"00000000001", "8333333333", "Kovács", "Dóra", "3", "", "", ""},
                 {"00000000001", "", "Kovács", "", "", "", "", "2019.05.01"}});
    }

    // The nature picked in ComboBox1 chooses which assessments go in and the file name's suffix,
    // e.g. "E" gives 16M29_001_E.xml.
    std::unique_ptr<TAdo_AdatszolgForm> Open(const QString& nature) {
        auto form = std::make_unique<TAdo_AdatszolgForm>();
        form->show();
        form->Combo("ComboBox1")->setCurrentText(nature);
        return form;
    }
    // The save dialog confirmed with the name it proposes.
    void AnswerSave() {
        // Queues a handler for the next dialog that records the proposed name and confirms it
        // unchanged.
        dialogs.Then([this](const ui::DialogRequest& r) {
            proposed = r.value;
            return ui::DialogAnswer{ui::Ok, r.value, 0};
        });
    }
    static std::string Folder() { return AdatszolgMappa("2019", "M29"); }

    QString proposed;
};

// The text of the n-th form ("<nyomtatvany>" ... "</nyomtatvany>").
std::string Form(const std::string& file, int n) {
    // n counts from 0 with the employer sheet as form 0, so n=1 is the first assessment's form.
    // Each pass searches from one past the last match, and the result is empty when there are
    // fewer forms.
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = file.find("<nyomtatvany>", at + 1);
        if (at == std::string::npos) return {};
    }
    // The text ends just before the closing tag; with no closing tag, npos makes substr take the
    // rest of the file.
    return file.substr(at, file.find("</nyomtatvany>", at) - at);
}

TEST_F(AdatszolgTest, TwoAssessmentsOfNatureE) {
    auto form = Open("E");
    EXPECT_EQ(form->windowTitle(), "Adó/Adatszolgáltatás");
    AnswerSave();
    // Answers the count message that follows the save dialog; that message is dialog 1, after the
    // save dialog's 0.
    dialogs.Answer(ui::Ok);
    form->findChild<QPushButton*>("BitBtn1")->click();
    // The proposed name has no extension; the file below carries ".xml".
    EXPECT_EQ(S(proposed), Folder() + "16M29_001_E");
    EXPECT_EQ(dialogs.Text(1), "A feldolgozott tételek száma: 2");
    const std::string path = Folder() + "16M29_001_E.xml";
    const std::string bytes = testsupport::ReadBytes(path);
    EXPECT_TRUE(testsupport::MatchesGolden("tax/annual/golden/Ado_Adatszolg", "two-employees", bytes,
                                           testsupport::Encoding::Cp1250, "expected.xml"));
    std::string out;
    // xmllint only checks that the file is well-formed XML.
    EXPECT_EQ(testsupport::RunCommand("xmllint --noout '" + path + "' 2>&1", &out), 0) << out;

    // The literal is split because a hex escape would otherwise swallow the following hex digit
    // 'c'. The file is in Cp1250, so the letter is the single byte 0xE1, and the '&' is escaped as
    // "&amp;".
    EXPECT_NE(bytes.find("Kov\xE1"
                         "cs &amp; Fia Kft."),
              std::string::npos);
    // Nature "E": no letter on the employer sheet or on page A.
    EXPECT_EQ(bytes.find("0A0001C025A"), std::string::npos);
    EXPECT_EQ(bytes.find("0A0001D002A"), std::string::npos);
    // In number order: the one-word name first.
    const std::string second = Form(bytes, 1), first = Form(bytes, 2);
    // The third form belongs to the first employee, whose name starts with the title.
    ASSERT_NE(first.find("<nev>dr. Kov"), std::string::npos);
    // The fourth child on a second copy of page E, after that copy's head.
    const size_t head = first.find("<mezo eazon=\"0E0002B001A\">2</mezo>");
    // Page E has room for three children, so a head with copy number 2 must come before the fourth
    // child's field and after the third child's field on copy 1.
    ASSERT_NE(head, std::string::npos);
    EXPECT_LT(head, first.find("0E0002D001A"));
    EXPECT_LT(first.find("0E0001F002A"), head);
    // Nothing left over: rows 30 and 31 go, 27 to 29 stay.
    for (const char* row : {"0B0001E0027BA", "0B0001E0028BA", "0B0001E0029BA"})
        EXPECT_NE(first.find(row), std::string::npos) << row;
    for (const char* row : {"0B0001E0030BA", "0B0001E0031BA"})
        EXPECT_EQ(first.find(row), std::string::npos) << row;
    // The second employee keeps row 30 with its M29_S30B value of 300.
    EXPECT_NE(second.find("<mezo eazon=\"0B0001E0030BA\">300</mezo>"), std::string::npos);
    // Pages F and G always, with their heads.
    EXPECT_NE(second.find("0F0001B001A"), std::string::npos);
    // Page G's head carries the copy number 01.
    EXPECT_NE(second.find("<mezo eazon=\"0G0001B001A\">01</mezo>"), std::string::npos);
}

// A character the file's code page lacks names the employee and the field.
TEST_F(AdatszolgTest, ACharacterOutsideTheCodePageNamesTheEmployeeAndTheField) {
    // A Cyrillic birthplace replaces the first employee's, and Cp1250 has no such letters.
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_SZULHELY"}, {{"00000000001", "Київ"}});
    auto form = Open("E");
    AnswerSave();
    dialogs.Answer(ui::Ok);
    form->findChild<QPushButton*>("BitBtn1")->click();
    const std::string text = dialogs.Text(1);
    // The message names the first character that cannot be written and its code point, then the
    // field, its value and the employee.
    EXPECT_NE(text.find("\"К\" (U+041A) karakter nem ábrázolható a(z) 1250-es kódlapon. Mező: "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" (\"Київ\"). Dolgozó: 00000000001 Kovács Éva Mária."), std::string::npos) << text;
    // A refused export leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(Q(Folder() + "16M29_001_E.xml")));
}

TEST_F(AdatszolgTest, ALetterNatureNoRowsAndCancel) {
    auto form = Open("H1");
    AnswerSave();
    dialogs.Answer(ui::Ok);
    form->findChild<QPushButton*>("BitBtn1")->click();
    const std::string h1 = testsupport::ReadBytes(Folder() + "16M29_001_H1.xml");
    // A lettered nature writes its letter H into both the employer sheet and page A.
    EXPECT_NE(h1.find("<mezo eazon=\"0A0001C025A\">H</mezo>"), std::string::npos);
    EXPECT_NE(h1.find("<mezo eazon=\"0A0001D002A\">H</mezo>"), std::string::npos);
    EXPECT_NE(h1.find("<mezo eazon=\"0A0001D001A\">0</mezo>"), std::string::npos);

    // No assessment of the nature: the employer sheet alone.
    form->Combo("ComboBox1")->setCurrentText("P");
    AnswerSave();
    dialogs.Answer(ui::Ok);
    form->findChild<QPushButton*>("BitBtn1")->click();
    // Dialog 3 is the fourth one: the save and count dialogs of the H1 run, then this run's save
    // dialog, then its count.
    EXPECT_EQ(dialogs.Text(3), "A feldolgozott tételek száma: 0");
    const std::string path = Folder() + "16M29_001_P.xml";
    EXPECT_TRUE(testsupport::MatchesGolden("tax/annual/golden/Ado_Adatszolg", "no-rows",
                                           testsupport::ReadBytes(path), testsupport::Encoding::Cp1250,
                                           "expected.xml"));
    std::string out;
    EXPECT_EQ(testsupport::RunCommand("xmllint --noout '" + path + "' 2>&1", &out), 0) << out;

    // Cancel in "Mentés" writes nothing.
    form->Combo("ComboBox1")->setCurrentText("H");
    // An empty, unconfirmed answer cancels the save dialog; the button must be usable again and no
    // dialog may have gone unanswered.
    dialogs.AnswerText({}, false);
    form->findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_FALSE(QFileInfo::exists(Q(Folder() + "16M29_001_H.xml")));
    EXPECT_TRUE(form->findChild<QPushButton*>("BitBtn1")->isEnabled());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// The declarations' bank accounts go in as typed: their digits whole, split
// after the first group where the form has two cells; a faulty one refuses
// the file, naming the employee and the account.
TEST_F(AdatszolgTest, BankAccountsAsTyped) {
    // The same path serves every case, and it is removed first so a refused case cannot find an
    // earlier case's file.
    const std::string path = Folder() + "16M29_001_E.xml";
    // clang-format off
    const struct { const char* mezo; const char* szamla; std::string vart; } esetek[] = {
        {"NY_S656BANK", "11700000-12345678",
         "<mezo eazon=\"0G0001F50000A\">11700000</mezo><mezo eazon=\"0G0001F50001A\">12345678</mezo>"},
        {"NY_S127BANK", "11700000 12345678", "<mezo eazon=\"0F0001C0127CA\">1170000012345678</mezo>"},
        {"NY_S656BANK", "11700000123456780000000",
         "Kovács Éva Mária 656. bankszámlaszáma (11700000123456780000000) hibás: 16 vagy 24 számjegyből áll!"},
        {"NY_S127BANK", "1170000l-12345678",
         "Kovács Éva Mária 127. bankszámlaszáma (1170000l-12345678) hibás: csak számjegyet, szóközt és "
         "kötőjelet tartalmazhat!"},
    };
    // clang-format on
    for (const auto& e : esetek) {
        SCOPED_TRACE(std::string(e.mezo) + " '" + e.szamla + "'");
        std::filesystem::remove(path);
        AddRows("Nyilat_001", {"NY_DGTORZSSZAM", e.mezo}, {{"00000000001", e.szamla}});
        auto form = Open("E");
        AnswerSave();
        dialogs.Answer(ui::Ok);
        form->findChild<QPushButton*>("BitBtn1")->click();
        // Cases that expect a field start with "<mezo"; the others expect the refusal text.
        if (e.vart.starts_with("<mezo")) {
            EXPECT_EQ(S(dialogs.Shown().back().text), "A feldolgozott tételek száma: 2");
            const std::string xml = testsupport::ReadBytes(path);
            std::string szoveg;  // the cells without the line breaks between them
            // The expected cells sit next to each other, so line breaks are dropped before
            // searching.
            for (char c : xml)
                if (c != '\n' && c != '\r') szoveg += c;
            EXPECT_NE(szoveg.find(e.vart), std::string::npos) << xml;
        } else {
            EXPECT_EQ(dialogs.Caption(dialogs.Shown().size() - 1), "Üzenet");
            // The refusal is shown wrapped by XmlWriteError with the file's path, and no file is
            // left.
            EXPECT_EQ(S(dialogs.Shown().back().text), XmlWriteError(path, e.vart));
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        // Empties the field again, so the next case starts without this case's account.
        AddRows("Nyilat_001", {"NY_DGTORZSSZAM", e.mezo}, {{"00000000001", ""}});
    }
}

}  // namespace
