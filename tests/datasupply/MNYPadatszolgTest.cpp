// A private pension fund's month: a member row per employee with payroll rows
// of the fund in the month, an employer row with the totals, the three
// fixed-width files written whole, and the summary sheet.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <csignal>
#include <filesystem>

#include "controls/NumEdits.h"
#include "core/StartValues.h"
#include "datasupply/MNYPadatszolg.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/os/System.h"
#include "platform/ui/DatasetGrid.h"
#include "support/ActiveWindow.h"
#include "support/Golden.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
namespace fs = std::filesystem;

// The refusal shown when writing or printing is asked for without a current collection. Several
// tests compare against it.
const char* const kNemLehet = "A műveletet nem lehet végrehajtani...";

// Fixture: one fund 0125 with an account, one company with a full address, and two employees of
// fund 0125. The payroll rows are chosen so that only March rows of fund 0125 count. The February
// row and the fund-0200 row must stay out of every total.
class MnypTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("NyugP", {"NP_KOD", "NP_NEV", "NP_BANKSZLA"},
                {{"0125", "Első Magánnyugdíjpénztár", "11111111-22222222-33333333"}});
        AddRows("Cegek",
                {"CG_KOD", "CG_ADOSZAM", "CG_BANKSZLA", "CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL",
                 "CG_HAZSZ", "CG_UGYINT", "CG_TEL", "CG_ASZOLG", "CG_ASZOLGTEL", "CG_ASZOLGADOSZ"},
                {{"001", "12345678901", "12345678-87654321", "9400", "Sopron", "Fő", "utca", "1",
                  "Kiss Ágnes", "99/123-456", "Űrlap Bt.", "1/222-333", "87654321123"}});
        // clang-format off
        AddRows("Dolgozo_001",
                {"DG_TORZSSZAM", "DG_NEV", "DG_TAJSZ", "DG_UTLEVELSZ", "DG_MNYP", "DG_MNYPDOLKIEG",
                 "DG_MNYPBEDAT", "DG_BELEPDAT", "DG_KILEPDAT", "DG_ELOZOMNYPKIDAT", "DG_MNYPFORGKOD", "DG_MNYPJOGVKOD"},
                {{"00000000001", "Zöld Ödön", "111111111", "", "0125", 2.5,
                  "2019.03.10", "2019.03.15", "2019.03.20", "2019.03.25", "01", "02"},
                 {"00000000002", "Ács Éva", "", "AB123456", "0125", db::Variant(),
                  "2018.03.05", "2015.01.01", db::Variant(), db::Variant(), "01", "02"}});
        // Two payment dates in March for the first; February and another fund stay out.
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_DGMNYP", "SF_JCKOD", "SF_OSSZEG", "SF_JARALAP"},
                {{"00000000001",   3,          "2019.03.05",  "0125",      "301",      1000.4,      10000.0},
                 {"00000000001",   3,          "2019.03.20",  "0125",      "301",      500.5,       5000.0},
                 {"00000000001",   3,          "2019.03.20",  "0125",      "302",      300.0,       0.0},
                 {"00000000001",   3,          "2019.03.20",  "0125",      "333",      200.0,       0.0},
                 {"00000000001",   3,          "2019.03.20",  "0125",      "100",      300000.0,    0.0},
                 {"00000000002",   3,          "2019.03.05",  "0125",      "301",      800.0,       8000.0},
                 {"00000000001",   2,          "2019.02.05",  "0125",      "301",      9999.0,      99999.0},
                 {"00000000002",   3,          "2019.03.05",  "0200",      "301",      7777.0,      77777.0}});
        // clang-format on
    }

    // Shows the form, chooses the month (March by default) and fund 0125, runs the collection and
    // asserts its completion box. The Ok is queued before the click because the stub answers boxes
    // from its queue.
    void Collect(TMNYPadatszolgForm& form, int month = 3) {
        Show(form);
        form.MonthEdit("CurrencyEdit1")->SetValue(month);
        form.Edit("MaskEdit7")->setText("0125");
        ASSERT_TRUE(form.BitBtn1->isEnabled());
        dialogs.Answer(ui::Ok);
        form.BitBtn1->click();
        ASSERT_EQ(dialogs.Shown().back().text.toStdString(), "A lekérdezés befejeződött.");
    }
    // Queues the Ok for the single box a clean write shows, then clicks write. Tests that expect
    // an overwrite question queue that answer before calling this.
    void Write(TMNYPadatszolgForm& form) {
        dialogs.Answer(ui::Ok);
        form.BitBtn4->click();
    }
    // March's folder for fund 0125 in the processing year; every file of these tests goes under
    // it.
    std::string Base() { return MnypAlapMappa(FeldolgozasiEv, "0125", 3); }
    QString Last() { return dialogs.Shown().back().text; }

    // The fixed clock makes the data-supply date fields come out as 20190408 in every run.
    os::FixedClock clock{os::EncodeDate(2019, 4, 8)};
};

// Reads a field of the current record as text, so callers position the dataset first.
std::string Value(TMemoryData& md, const char* field) { return md.FieldByName(field).AsString(); }

TEST_F(MnypTest, NamesFollowTheFundAndMonth) {
    // Base /m/, company 001, year 2019, month 3, fund 0125. The header and item files go into
    // subfolder F00001 with the month's extension ".mar". The control file stays in the base
    // folder and carries 1903 and 125 in its name.
    const MnypFajlNevek n = ProposeMnypFileNames("/m/", "001", "2019", 3, "0125");
    EXPECT_EQ(n.alkonyvtar, "/m/F00001/");
    EXPECT_EQ(n.fej, "/m/F00001/B00001F9.mar");
    EXPECT_EQ(n.tetel, "/m/F00001/B00001T9.mar");
    EXPECT_EQ(n.kontrol, "/m/BEVA1903.125");
    EXPECT_EQ(ProposeMnypFileNames("/m/", "001", "2019", 12, "0125").fej, "/m/F00001/B00001F9.dec");
    // A blank fund code proposes no header name.
    EXPECT_EQ(ProposeMnypFileNames("/m/", "001", "2019", 3, "    ").fej, "");
    // A rate is written as two integer digits, a point and three decimals, so 2.5 gives "02.500".
    EXPECT_EQ(MnypSzazalek(2.5), "02.500");
    EXPECT_EQ(MnypSzazalek(0), "00.000");
    EXPECT_EQ(MnypSzazalek(12.25), "12.250");
    EXPECT_EQ(Base(), os::BaseFolder() + "/ADATSZLG/2019/MNYP_0125/03/");

    TMNYPadatszolgForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Szerviz/MNYP adatszolgáltatás");
    // March is the latest month on the payroll rows.
    EXPECT_EQ(form.Month("CurrencyEdit1"), 3);
    EXPECT_EQ(form.Text("MaskEdit7"), "0125");  // the lowest fund on the payroll rows
    EXPECT_EQ(form.NameText("MaskEdit7"), "Első Magánnyugdíjpénztár");
    EXPECT_EQ(form.Text("Edit1").toStdString(), Base());
    EXPECT_EQ(form.Text("Edit4").toStdString(), Base() + "BEVA1903.125");
    // Changing the month renames the files at once, here to April's folder and the ".apr"
    // extension.
    form.MonthEdit("CurrencyEdit1")->SetValue(4);
    EXPECT_EQ(form.Text("Edit2").toStdString(), MnypAlapMappa("2019", "0125", 4) + "F00001/B00001F9.apr");

    // "..." picks a folder; cancelled, the proposed one comes back.
    const std::string picked = os::BaseFolder() + "/lemez";
    fs::create_directories(picked);
    // The folder dialog returns the picked folder. Edit3 then shows the item file under it, still
    // inside F00001.
    dialogs.Then([&](const ui::DialogRequest&) {
        return ui::DialogAnswer{ui::Ok, QString::fromStdString(picked), 0};
    });
    form.BitBtn5->click();
    EXPECT_EQ(form.Text("Edit3").toStdString(), picked + "/F00001/B00001T9.apr");
    // A cancelled folder dialog brings back the proposed folder of the current month (April), not
    // the earlier pick.
    dialogs.Then([](const ui::DialogRequest&) { return ui::DialogAnswer{ui::Cancel, {}, 0}; });
    form.BitBtn5->click();
    EXPECT_EQ(form.Text("Edit1").toStdString(), MnypAlapMappa("2019", "0125", 4));
}

TEST_F(MnypTest, CollectionMakesAMemberRowPerEmployee) {
    TMNYPadatszolgForm form;
    Collect(form);
    // Only two member rows come out: the February row and the row of fund 0200 are left out.
    ASSERT_EQ(form.mdHaviForg.RecordCount(), 2);
    struct Case {
        const char* field;
        const char* first;   // both payment dates summed, dates in March
        const char* second;  // no rate, no social security number, dates of other months
    };
    // The first employee's March sums: base 10000+5000=15000. Item 301 amounts 1000.4 and 500.5
    // give a fee of 1501. Item 302 gives 300 and item 333 gives 200, so the total is
    // 1501+300+200=2001. Item 100 is not counted.
    const Case cases[] = {
        {"HF_TAJSZ", "111111111", ""},
        {"HF_NEV", "Zöld Ödön", "Ács Éva"},
        {"HF_AZONTIP", "1", "1"},
        {"HF_MUNKADOSZ", "12345678901", "12345678901"},
        {"HF_BEVALLIDOSZ", "201903", "201903"},
        {"HF_JARALAP", "15000", "8000"},
        {"HF_TAGDIJ", "1501", "800"},
        {"HF_MUNKVALLKIEG", "300", "0"},
        {"HF_MUNKKIEG", "200", "0"},
        {"HF_OSSZBEVALL", "2001", "800"},
        {"HF_MUNKVALLKIEGSZAZ", "02.500", "00.000"},
        {"HF_ALKMINKEZD", "20190315", ""},
        {"HF_ALKMINVEG", "20190320", ""},
        {"HF_ASZOLGDAT", "20190408", "20190408"},
        {"HF_PENZTARKOD", "0125", "0125"},
        {"HF_UTLEVELSZ", "", "AB123456"},
        {"HF_ELTEROADAT", "N", "N"},
    };
    for (const Case& c : cases) {
        form.mdHaviForg.First();
        EXPECT_EQ(Value(form.mdHaviForg, c.field), c.first) << c.field;
        form.mdHaviForg.Next();
        EXPECT_EQ(Value(form.mdHaviForg, c.field), c.second) << c.field;
    }
    // Employer totals over both members: base 15000+8000=23000, fees 1501+800=2301, payment
    // 2301+300+200=2801. Both accounts appear with their hyphens dropped.
    const std::pair<const char*, const char*> employer[] = {
        {"FO_AZONTIP", "1"},
        {"FO_TERMSZEM", "F"},
        {"FO_PENZFJELZ", "1234567887654321"},
        {"FO_TAGSZAM", "2"},
        {"FO_JARALAP", "23000"},
        {"FO_TAGDIJ", "2301"},
        {"FO_MUNKVALLKIEG", "300"},
        {"FO_MUNKKIEG", "200"},
        {"FO_MUNKKIEGMERT", "02.500"},
        {"FO_BEFIZ", "2801"},
        {"FO_PENZTARPENZFJ", "111111112222222233333333"},
        {"FO_HFAJLNEV", "B00001T9.mar"},
        {"FO_CIM", "Fő utca 1    "},
        {"FO_BEVALLJELL", ""},
    };
    for (const auto& [field, value] : employer) EXPECT_EQ(Value(form.mdFoglOssz, field), value) << field;

    // A private person's ten-character tax id.
    AddRows("Cegek", {"CG_KOD", "CG_ADOSZAM"}, {{"001", "1234567890"}});
    // The company table is refreshed so the ten-character tax id is seen. Collecting again then
    // switches the identifier type to "8" in both rows, and the "F" mark to "T".
    DM1->TableCegek->Refresh();
    dialogs.Answer(ui::Ok);
    form.BitBtn1->click();
    EXPECT_EQ(Value(form.mdHaviForg, "HF_AZONTIP"), "8");
    EXPECT_EQ(Value(form.mdFoglOssz, "FO_AZONTIP"), "8");
    EXPECT_EQ(Value(form.mdFoglOssz, "FO_TERMSZEM"), "T");
}

TEST_F(MnypTest, FilesMatchTheirLayouts) {
    TMNYPadatszolgForm form;
    Collect(form);
    Write(form);
    EXPECT_EQ(Last(), "Az adatszolgáltatás fájlok elkészültek.");
    const std::string tetel = os::ReadFile(Base() + "F00001/B00001T9.mar");
    const std::string fej = os::ReadFile(Base() + "F00001/B00001F9.mar");
    const std::string kontrol = os::ReadFile(Base() + "BEVA1903.125");
    // Each member record is 165 bytes with CRLF at offset 163, and there are two members.
    ASSERT_EQ(tetel.size(), 2u * 165);  // accented names keep the length
    EXPECT_EQ(tetel.substr(163, 2), "\r\n");
    // The second record starts at byte 165.
    EXPECT_EQ(tetel.substr(165 + 111, 8), "        ");  // no start day
    // The header is a single 780-byte line.
    ASSERT_EQ(fej.size(), 780u);
    EXPECT_EQ(fej.substr(778), "\r\n");
    // The control line is 273 fixed bytes, then one 12-character header name, then CRLF. Offset
    // 269 holds the right-aligned count of names, here 1.
    ASSERT_EQ(kontrol.size(), 273u + 12 + 2);
    EXPECT_EQ(kontrol.substr(269, 4), "   1");
    for (const auto& [name, bytes] : {std::pair{"tetel", tetel}, {"fej", fej}, {"kontrol", kontrol}})
        EXPECT_TRUE(testsupport::MatchesGolden("datasupply/golden/MNYPadatszolg", name, bytes,
                                               testsupport::Encoding::Cp852))
            << name;

    // A rate cleared in the grid is written as zeros.
    form.mdHaviForg.First();
    // Edits the in-memory row as the grid would. MnypTetelSor formats the current record without
    // writing a file; the rate sits at offset 91, six characters wide.
    form.mdHaviForg.Edit();
    form.mdHaviForg.FieldByName("HF_MUNKVALLKIEGSZAZ").Clear();
    form.mdHaviForg.Post();
    EXPECT_EQ(MnypTetelSor(form.mdHaviForg).substr(91, 6), "000000");
}

// A fee typed into the members' grid and left by Enter only is in the item
// file; the header and control files are written with it.
TEST_F(MnypTest, ATypedFeeReachesTheItemFile) {
    TMNYPadatszolgForm form;
    Collect(form);
    ui::DatasetGrid* grid = form.DBGrid2;
    // The fee column is found by its header rather than by a fixed index.
    int tagdij = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Tagdíj") tagdij = c;
    ASSERT_GE(tagdij, 0);
    // TypeIntoCell leaves the cell by Enter only, so the write itself must post the pending edit.
    testsupport::TypeIntoCell(grid, 0, tagdij, "5000");
    Write(form);
    EXPECT_EQ(Last(), "Az adatszolgáltatás fájlok elkészültek.");
    const std::string tetel = os::ReadFile(Base() + "F00001/B00001T9.mar");
    ASSERT_EQ(tetel.size(), 2u * 165);
    // The fee sits at offset 77, right-aligned in seven characters.
    EXPECT_EQ(tetel.substr(77, 7), "   5000");
    form.mdHaviForg.First();
    // The first record in the file equals the formatter's output for the posted first row.
    EXPECT_EQ(tetel.substr(0, 165), MnypTetelSor(form.mdHaviForg));
}

// Both accounts go into the fund's files as typed, their digits whole,
// right-aligned in 24: the company's into the header, the fund's into the
// header and the control line. One never typed gives blanks. A letter among
// the digits or a wrong count of them stops the collection, naming the
// account and where to mend it; an account made faulty in the grid stops the
// header.
TEST_F(MnypTest, AccountsGoIntoTheFilesAsTyped) {
    // The two error tails: a forbidden character, or a wrong count of digits.
    const std::string betu = "hibás: csak számjegyet, szóközt és kötőjelet tartalmazhat!";
    const std::string jegyek = "hibás: 16 vagy 24 számjegyből áll!";
    // clang-format off
    const struct { const char* szamla; std::string mezo; const std::string* hiba; } esetek[] = {
        {"12345678-87654321",          "        1234567887654321", nullptr},
        {"1234 5678 8765 4321",        "        1234567887654321", nullptr},
        {"12345678 87654321 00000000", "123456788765432100000000", nullptr},
        {"12345678-87654321-11112222", "123456788765432111112222", nullptr},
        {"",                           std::string(24, ' '),       nullptr},
        {"1234567l-87654321",          "",                         &betu},  // an l for a 1
        {"1234567l-87654321-1",        "",                         &betu},  // 16 digits left
        {"12345678-8765432O",          "",                         &betu},  // an O for a 0
        {"12345678-8765432",           "",                         &jegyek},
        {"12345678-87654321-0000",     "",                         &jegyek},
    };
    // clang-format on
    const std::string fejFajl = Base() + "F00001/B00001F9.mar", kontrolFajl = Base() + "BEVA1903.125";
    // Every case runs twice: first as the company's account with a valid fund account, then as the
    // fund's with a valid company account.
    for (const bool penztar : {false, true}) {
        for (const auto& e : esetek) {
            SCOPED_TRACE(std::string(penztar ? "fund " : "company ") + "'" + e.szamla + "'");
            const char* const jo = "11111111-22222222-33333333";
            AddRows("Cegek", {"CG_KOD", "CG_BANKSZLA"}, {{"001", penztar ? jo : e.szamla}});
            AddRows("NyugP", {"NP_KOD", "NP_BANKSZLA"}, {{"0125", penztar ? e.szamla : jo}});
            // Open tables are refreshed so the next collection sees the new accounts.
            for (db::Table* t : {DM1->TableCegek, DM1->TableNyugP})
                if (t->Active()) t->Refresh();
            TMNYPadatszolgForm form;
            if (!e.hiba) {
                // Earlier files are removed so the write asks no overwrite question and Write's
                // single Ok is enough.
                fs::remove_all(Base());
                Collect(form);
                Write(form);
                EXPECT_EQ(Last(), "Az adatszolgáltatás fájlok elkészültek.");
                const std::string fej = os::ReadFile(fejFajl), kontrol = os::ReadFile(kontrolFajl);
                // Header offset 12 holds the company account and offset 383 the fund's. Control
                // offset 230 holds the fund's.
                EXPECT_EQ(fej.substr(12, 24), penztar ? "111111112222222233333333" : e.mezo);
                EXPECT_EQ(fej.substr(383, 24), penztar ? e.mezo : "111111112222222233333333");
                EXPECT_EQ(kontrol.substr(230, 24), penztar ? e.mezo : "111111112222222233333333");
                continue;
            }
            // A faulty account stops the collection with an error box. The write that follows is
            // refused because no collection stands.
            Show(form);
            form.MonthEdit("CurrencyEdit1")->SetValue(3);
            form.Edit("MaskEdit7")->setText("0125");
            dialogs.Answer(ui::Ok);
            form.BitBtn1->click();
            EXPECT_EQ(dialogs.Caption(dialogs.Shown().size() - 1), "Üzenetkezelő");
            EXPECT_EQ(Last().toStdString(),
                      (penztar ? "A pénztár bankszámlaszáma (" : "A cég bankszámlaszáma (") +
                          std::string(e.szamla) + ") " + *e.hiba +
                          (penztar ? "\rAdja meg a nyugdíjpénztárak között (Bankszámla), "
                                   : "\rAdja meg a cég adatai között (Bankszámlaszám), ") +
                          "az adatszolgáltatás nem készült el.");
            dialogs.Answer(ui::Ok);
            form.BitBtn4->click();
            EXPECT_EQ(Last(), kNemLehet);
        }
    }

    // Typed faulty into the grid: the header file refuses it, naming it, and
    // none of the three is written.
    fs::remove_all(Base());
    AddRows("NyugP", {"NP_KOD", "NP_BANKSZLA"}, {{"0125", "11111111-22222222-33333333"}});
    TMNYPadatszolgForm form;
    Collect(form);
    // Edits the employer row directly, so the account skips the collection's check and only the
    // header writer can catch it.
    form.mdFoglOssz.Edit();
    form.mdFoglOssz.FieldByName("FO_PENZFJELZ").SetAsString("1234567l87654321");
    form.mdFoglOssz.Post();
    const size_t before = dialogs.Shown().size();
    dialogs.Answer(ui::Ok);
    form.BitBtn4->click();
    ASSERT_EQ(dialogs.Shown().size(), before + 1);  // no completion message
    // Write errors use this caption, not the one used by collection errors.
    EXPECT_EQ(dialogs.Caption(before), "Üzenet");
    EXPECT_EQ(Last().toStdString(), "Hiba történt a(z) " + fejFajl +
                                        " fájl írása során...\rA számlaszám (1234567l87654321) " + betu +
                                        " (MNYP fej, FO_PENZFJELZ)");
    // Only folders may remain under the base: no file of the three and no temporary.
    for (const auto& e : fs::recursive_directory_iterator(Base()))
        EXPECT_FALSE(e.is_regular_file()) << e.path();
}

TEST_F(MnypTest, ControlLineListsEveryCompanyOfTheFolder) {
    // A second company's header and item files already sit in March's folder. The control line
    // lists the header name of each company subfolder, in order.
    testsupport::MakeCompany("002", "Második Kft.", "Második");
    fs::create_directories(Base() + "F00002");
    os::WriteFileAtomic(Base() + "F00002/B00002F9.mar", "x");
    os::WriteFileAtomic(Base() + "F00002/B00002T9.mar", "x");
    TMNYPadatszolgForm form;
    Collect(form);
    Write(form);
    const std::string kontrol = os::ReadFile(Base() + "BEVA1903.125");
    EXPECT_EQ(kontrol.substr(269, 4), "   2");
    EXPECT_EQ(kontrol.substr(273), "B00001F9.marB00002F9.mar\r\n");

    // A failed item file: its box, no completion, and the header and control
    // files as they were (the control line still names this company's header).
    const std::string fej = os::ReadFile(Base() + "F00001/B00001F9.mar");
    // A folder at the item file's path makes its write fail.
    fs::remove(Base() + "F00001/B00001T9.mar");
    fs::create_directories(Base() + "F00001/B00001T9.mar");
    const size_t before = dialogs.Shown().size();
    // Yes answers the overwrite question, which is asked because the header and control files are
    // there.
    dialogs.Answer(ui::Yes);  // the header and control files are there
    Write(form);
    // Two boxes: the question and the write error.
    ASSERT_EQ(dialogs.Shown().size(), before + 2);
    EXPECT_EQ(dialogs.Caption(before + 1), "Üzenet");
    EXPECT_TRUE(Last().startsWith(
        QString::fromStdString("Hiba történt a(z) " + Base() + "F00001/B00001T9.mar fájl írása során...\r")));
    EXPECT_TRUE(fs::is_directory(Base() + "F00001/B00001T9.mar"));
    EXPECT_EQ(os::ReadFile(Base() + "BEVA1903.125"), kontrol);
    EXPECT_EQ(os::ReadFile(Base() + "F00001/B00001F9.mar"), fej);
    // Only the item folder and the old header remain in F00001.
    for (const auto& e : fs::directory_iterator(Base() + "F00001"))
        EXPECT_TRUE(e.path().filename() == "B00001T9.mar" || e.path().filename() == "B00001F9.mar")
            << e.path();
}

// The item, header and control files of a month go together or not at all.
// A month without a member writes none of them and says so; files already
// there are replaced only when the user agrees, all or none; a file that
// cannot be written leaves the other two as they were.
TEST_F(MnypTest, TheThreeFilesGoTogether) {
    const std::string tetel = Base() + "F00001/B00001T9.mar", fej = Base() + "F00001/B00001F9.mar",
                      kontrol = Base() + "BEVA1903.125";
    // Index 0 is the item file, 1 the header, 2 the control file, matching the golden names.
    const std::string fajlok[] = {tetel, fej, kontrol};
    const char* const golden[] = {"tetel", "fej", "kontrol"};
    // Each planted file gets its own content so an untouched file can be told from a rewritten
    // one.
    const auto regi = [](const std::string& path) { return "earlier " + fs::path(path).filename().string(); };
    // Clears the base folder and plants only the chosen files, with their earlier content.
    const auto ultet = [&](const std::vector<int>& melyek) {
        fs::remove_all(Base());
        fs::create_directories(Base() + "F00001");
        for (int i : melyek) os::WriteFileAtomic(fajlok[i], regi(fajlok[i]));
    };
    TMNYPadatszolgForm form;

    // No member in April: nothing written, also over the files of an earlier run.
    const std::string april = MnypAlapMappa("2019", "0125", 4);
    for (const bool voltak : {false, true}) {
        SCOPED_TRACE(voltak ? "April's files there" : "no file");
        fs::remove_all(april);
        const std::string aprilis[] = {april + "F00001/B00001T9.apr", april + "F00001/B00001F9.apr",
                                       april + "BEVA1904.125"};
        if (voltak) {
            fs::create_directories(april + "F00001");
            for (const std::string& f : aprilis) os::WriteFileAtomic(f, regi(f));
        }
        // The same form collects April, which has no payroll rows, so the collection is empty.
        Collect(form, 4);
        const size_t before = dialogs.Shown().size();
        Write(form);
        // Only the warning appears, even over existing files: no overwrite question.
        ASSERT_EQ(dialogs.Shown().size(), before + 1);  // no question
        EXPECT_EQ(Last(), "Nincs jelenthető tag, az adatszolgáltatás fájlok nem készültek el!");
        EXPECT_EQ(dialogs.Shown().back().icon, ui::Icon::Warning);
        for (const std::string& f : aprilis)
            EXPECT_EQ(fs::exists(f) ? os::ReadFile(f) : "(none)", voltak ? regi(f) : "(none)") << f;
        if (!voltak) {
            // Without members not even the company subfolder is created.
            EXPECT_FALSE(fs::exists(april + "F00001"));
        }
    }

    // Files of March already there, answered No and Yes.
    Collect(form);
    // Cases: each single file present, then all three together.
    const std::vector<std::vector<int>> meglevok = {{0}, {1}, {2}, {0, 1, 2}};
    for (const std::vector<int>& melyek : meglevok) {
        for (const int valasz : {ui::No, ui::Yes}) {
            SCOPED_TRACE(std::to_string(melyek.size()) + " there, first " + golden[melyek[0]] +
                         (valasz == ui::Yes ? ", Yes" : ", No"));
            ultet(melyek);
            dialogs.Answer(valasz);
            const size_t before = dialogs.Shown().size();
            Write(form);
            ASSERT_EQ(dialogs.Shown().size(), before + 2);
            // One file gets the single-file question. Several get a list, one path per line,
            // followed by the plural question.
            std::string kerdes = melyek.size() == 1
                                     ? "A(z) " + fajlok[melyek[0]] + " fájl már létezik.\rFelülírja?"
                                     : "A következő fájlok már léteznek:";
            if (melyek.size() > 1) {
                for (int i : melyek) kerdes += "\r" + fajlok[i];
                kerdes += "\rFelülírja őket?";
            }
            EXPECT_EQ(dialogs.Text(before), kerdes);
            // No is the default button, so Enter alone never overwrites.
            EXPECT_EQ(dialogs.Shown()[before].defaultButton, ui::No);
            for (int i = 0; i < 3; ++i) {
                const bool volt = std::find(melyek.begin(), melyek.end(), i) != melyek.end();
                // On No every file is untouched and absent ones stay absent. On Yes all three
                // match the golden files, even where only one existed.
                if (valasz == ui::No) {
                    EXPECT_EQ(fs::exists(fajlok[i]) ? os::ReadFile(fajlok[i]) : "(none)",
                              volt ? regi(fajlok[i]) : "(none)")
                        << golden[i];
                } else {
                    EXPECT_TRUE(testsupport::MatchesGolden("datasupply/golden/MNYPadatszolg", golden[i],
                                                           os::ReadFile(fajlok[i]),
                                                           testsupport::Encoding::Cp852))
                        << golden[i];
                }
            }
            EXPECT_EQ(Last(),
                      valasz == ui::Yes ? "Az adatszolgáltatás fájlok elkészültek."
                      : melyek.size() == 1
                          ? QString::fromStdString("A(z) " + fajlok[melyek[0]] +
                                                   " fájl változatlan maradt, új fájl nem készült.")
                          : QStringLiteral("A meglévő fájlok változatlanok maradtak, új fájl nem készült."));
        }
    }

    // One file that cannot be written (a folder holds its name): the other
    // two are as they were, those written before it put back or taken away.
    for (int hibas = 0; hibas < 3; ++hibas) {
        // Each file in turn has a folder at its path. The other two are either planted (and the
        // overwrite answered Yes) or absent.
        for (const bool voltak : {true, false}) {
            SCOPED_TRACE(std::string("failing ") + golden[hibas] + (voltak ? ", the others there" : ""));
            std::vector<int> tobbi;
            for (int i = 0; i < 3; ++i)
                if (i != hibas) tobbi.push_back(i);
            ultet(voltak ? tobbi : std::vector<int>{});
            fs::create_directories(fajlok[hibas]);
            // The question appears only when the other files exist.
            if (voltak) dialogs.Answer(ui::Yes);
            const size_t before = dialogs.Shown().size();
            Write(form);
            // Either the question and the error, or the error alone.
            ASSERT_EQ(dialogs.Shown().size(), before + (voltak ? 2 : 1));
            EXPECT_EQ(dialogs.Caption(dialogs.Shown().size() - 1), "Üzenet");
            EXPECT_TRUE(Last().startsWith(
                QString::fromStdString("Hiba történt a(z) " + fajlok[hibas] + " fájl írása során...\r")))
                << Last().toStdString();
            EXPECT_FALSE(Last().contains("nem állítható vissza")) << Last().toStdString();
            for (int i : tobbi)
                EXPECT_EQ(fs::exists(fajlok[i]) ? os::ReadFile(fajlok[i]) : "(none)",
                          voltak ? regi(fajlok[i]) : "(none)")
                    << golden[i];
            EXPECT_TRUE(fs::is_directory(fajlok[hibas]));
            // Nothing else beside them: no temporary left.
            size_t n = 0;
            // Counting regular files shows only the planted ones, so no temporary is left behind.
            for (const auto& e : fs::recursive_directory_iterator(Base()))
                if (e.is_regular_file()) ++n;
            EXPECT_EQ(n, voltak ? 2u : 0u);
            // The progress bar is back at zero after the failure.
            EXPECT_EQ(form.ProgressBar1->value(), 0);
        }
    }
}

// A write error in the second file (a size limit that the item file stays
// under and the header file does not): all three stay as they were, nothing
// is left beside them, the error names the header file, and the completion
// message is not said.
TEST_F(MnypTest, AWriteErrorInTheSecondFileLeavesAllThreeOld) {
    const std::string fajlok[] = {Base() + "F00001/B00001T9.mar", Base() + "F00001/B00001F9.mar",
                                  Base() + "BEVA1903.125"};
    fs::remove_all(Base());
    fs::create_directories(Base() + "F00001");
    for (const std::string& f : fajlok) os::WriteFileAtomic(f, "earlier");
    TMNYPadatszolgForm form;
    Collect(form);
    // The current file-size limit is saved so it can be put back after the write.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With a 600-byte limit, the 330-byte item file fits and the 780-byte header does not.
    const rlimit small{600, saved.rlim_max};
    // SIGXFSZ is ignored so crossing the limit makes the write fail instead of ending the process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    dialogs.Answer(ui::Yes);  // the three files are there
    const size_t before = dialogs.Shown().size();
    Write(form);
    // The limit and the handler are restored before any ASSERT can return early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_EQ(dialogs.Shown().size(), before + 2);
    EXPECT_TRUE(Last().startsWith(
        QString::fromStdString("Hiba történt a(z) " + fajlok[1] + " fájl írása során...\r")))
        << Last().toStdString();
    // No box of the whole run carries the completion text.
    for (const ui::DialogRequest& shown : dialogs.Shown())
        EXPECT_FALSE(shown.text.contains("elkészültek")) << shown.text.toStdString();
    for (const std::string& f : fajlok) EXPECT_EQ(os::ReadFile(f), "earlier") << f;
    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(Base()))
        if (e.is_regular_file()) ++n;
    // Exactly the three old files remain under the base.
    EXPECT_EQ(n, 3u);
}

TEST_F(MnypTest, StaleOrStoppedCollectionsAreRefused) {
    TMNYPadatszolgForm form;
    Show(form);
    // Before any collection, both write (BitBtn4) and print (BitBtn3) are refused.
    for (QPushButton* b : {form.BitBtn4, form.BitBtn3}) {
        dialogs.Answer(ui::Ok);
        b->click();
        EXPECT_EQ(Last(), kNemLehet);
    }
    Collect(form);
    // Entering the same month again keeps the collection.
    form.MonthEdit("CurrencyEdit1")->SetValue(3);  // the same month again
    Write(form);
    EXPECT_EQ(Last(), "Az adatszolgáltatás fájlok elkészültek.");
    // A cancelled folder dialog also keeps the collection.
    dialogs.Then([](const ui::DialogRequest&) { return ui::DialogAnswer{ui::Cancel, {}, 0}; });
    form.BitBtn5->click();    // "..." keeps the collection
    dialogs.Answer(ui::Yes);  // the files of the first write are there
    Write(form);
    EXPECT_EQ(Last(), "Az adatszolgáltatás fájlok elkészültek.");
    // Another fund makes the collection stale, so both buttons are refused.
    form.Edit("MaskEdit7")->setText("0126");
    for (QPushButton* b : {form.BitBtn4, form.BitBtn3}) {
        dialogs.Answer(ui::Ok);
        b->click();
        EXPECT_EQ(Last(), kNemLehet);
    }

    // A fee that does not fit its seven characters stops the collection.
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_DGMNYP", "SF_JCKOD", "SF_OSSZEG"},
            {{"00000000002", 3, "2019.03.25", "0125", "301", 9999200.0}});
    // Back on 0125, employee 2's fee becomes 800+9999200=10000000. That is eight digits, too wide
    // for seven characters, so the collection stops and no collection stands for write or print.
    form.Edit("MaskEdit7")->setText("0125");
    dialogs.Answer(ui::Ok);
    form.BitBtn1->click();
    EXPECT_EQ(dialogs.Caption(dialogs.Shown().size() - 1), "Üzenetkezelő");
    EXPECT_EQ(Last(), "A(z) 10000000 érték nem fér el a(z) 7 karakter széles mezőben.");
    for (QPushButton* b : {form.BitBtn4, form.BitBtn3}) {
        dialogs.Answer(ui::Ok);
        b->click();
        EXPECT_EQ(Last(), kNemLehet);
    }
}

TEST_F(MnypTest, SummarySheetRepeatsTheEmployerRow) {
    TMNYPadatszolgForm form;
    Collect(form);
    // A posted grid edit is what the sheet prints.
    form.mdFoglOssz.Edit();
    // The employer row is edited directly. The sheet must print the posted value.
    form.mdFoglOssz.FieldByName("FO_KAPCSSZEM").SetAsString("Nagy Anna");
    form.mdFoglOssz.Post();
    QStringList lines;
    // AnswerPreview handles the preview window and hands it over so page 1's lines can be read.
    testsupport::AnswerPreview(dialogs, [&](TNyomtatasForm& preview) {
        lines = testsupport::PageLines(preview.QuickRep->PagePrinter(), 1);
    });
    form.BitBtn3->click();
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("Magánnyugdíjpénztári összesítő adatlap")) << text.toStdString();
    EXPECT_TRUE(text.contains("Fájlnév | /F00001/B00001F9.mar")) << text.toStdString();
    EXPECT_TRUE(text.contains("Havi forgalom adatok fájlnév | B00001T9.mar")) << text.toStdString();
    EXPECT_TRUE(text.contains("Kapcsolattartó neve | Nagy Anna")) << text.toStdString();
    EXPECT_TRUE(text.contains("**Adatszolgáltató neve | Űrlap Bt.")) << text.toStdString();

    // The second click exports the sheet to PDF, which is expected to be one page.
    testsupport::PdfExport pdf(dialogs);
    form.BitBtn3->click();
    EXPECT_EQ(pdf.pages, 1);
    pdf.Check();
}

}  // namespace
