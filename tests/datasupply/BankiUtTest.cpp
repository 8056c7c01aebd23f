// The wage transfer files of the three banks: golden files byte for byte,
// record widths and field positions, the beneficiary rule, the 64-bit sum,
// and a failed write leaving nothing under the file's name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "controls/ComboEdits.h"
#include "core/StartValues.h"
#include "core/helpers/KimenetiMappa.h"
#include "datasupply/BankiUt.h"
#include "datasupply/BankiUtBPB.h"
#include "datasupply/BankiUtMKB.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "support/Golden.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
using testsupport::RowTable;

double Day(int y, int m, int d) { return os::EncodeDate(y, m, d); }

class BankiUtTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("Cegek", {"CG_KOD", "CG_BANKSZLA"}, {{"001", "12345678-87654321-00000000"}});
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV"}, {{"100", "Alapbér"}});
        // clang-format off
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV",                 "DG_IRSZ", "DG_VAROS", "DG_KOZTER", "DG_HAZSZ"},
                {{"00000000001",                "Árvíztűrő Tükörfúrógép", "1111",    "Budapest", "Fő utca",   "12"},
                 {"00000000002",                "Kiss Béla",              "2000",    "",         "Kert sor",  "3."},
                 {"00000000003",                "Nagy Éva",               "3000",    "Eger",     "Dobó tér",  "1"}});
        // Employee 2's row of a standing item was saved before rows kept their
        // payee: the item, still sending to the row's account, names him.
        AddRows("RJogcim_001", {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV",  "RJ_KEDVNEV", "RJ_KEDVIRSZ", "RJ_KEDVVAROS", "RJ_KEDVUTCA",      "RJ_KEDVHAZSZ", "RJ_KEDVSZAMLASZ"},
                {{"00000000002",                  "100",      1,            "Kiss Béla", "Kiss Anna",  "6720",        "Szeged",       "Tisza Lajos krt.", "5",            "44444444-55555555"}});
        // A row of no standing item has no standing-item number.
        const db::Variant nincs;
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_SZAMLA",                  "SF_RJSORSZAM", "SF_SORSZAM"},
                {{"00000000001",   "Árvíztűrő", 4,         "2019.05.10",  "100",      1000.5,      "11111111-22222222-33333333", nincs, 1},
                 {"00000000002",   "Kiss Béla", 4,         "2019.05.10",  "100",      12345.5,     "44444444-55555555",          1,     2},
                 {"00000000002",   "Kiss Béla", 4,         "2019.05.10",  "100",      200.0,       "44444444-55555555-66666666", nincs, 3},
                 {"00000000003",   "Nagy Éva",  4,         "2019.05.10",  "100",      0.0,         "77777777-88888888",          nincs, 4},
                 {"00000000003",   "Nagy Éva",  4,         "2019.05.10",  "100",      -5.0,        "77777777-88888888",          nincs, 5},
                 {"00000000003",   "Nagy Éva",  4,         "2019.05.10",  "100",      nincs,       "77777777-88888888",          nincs, 6},
                 {"00000000003",   "Nagy Éva",  4,         "2019.05.11",  "100",      9000.0,      "77777777-88888888",          nincs, 7}});
        // clang-format on
    }

    // The form of each bank (0 OTP, 1 MKB, 2 BPB), the batch files' own
    // fields filled.
    static std::unique_ptr<TBankiUtalasForm> BankForm(int bank) {
        std::unique_ptr<TBankiUtalasForm> form;
        if (bank == 0) return std::make_unique<TBankiUtForm>();
        if (bank == 1)
            form = std::make_unique<TBankiUtMKBForm>();
        else
            form = std::make_unique<TBankiUtBPBForm>();
        form->Edit("Edit1")->setText("ABC");
        form->Edit("MaskEdit1")->setText("7");
        return form;
    }
    // Shows the form with the pay item and the payment date typed.
    void Fill(TBankiUtalasForm& form, const QString& jogcim = "100", double kifizetes = Day(2019, 5, 10)) {
        Show(form);
        form.Edit("MaskEdit7")->setText(jogcim);
        form.DateEdit("DateEdit3")->SetDateValue(kifizetes);
        form.NyomtatasMehet();
        EXPECT_TRUE(form.BitBtn1->isEnabled());
    }
    // Fills the form and presses "Küldés"; the save dialog takes the
    // proposed name (or `target`); returns the file's path.
    std::string Send(TBankiUtalasForm& form, const QString& target = {}, bool succeeds = true,
                     const QString& jogcim = "100", double kifizetes = Day(2019, 5, 10)) {
        Fill(form, jogcim, kifizetes);
        std::string path;
        dialogs.Then([&](const ui::DialogRequest& r) {
            path = (target.isEmpty() ? r.value : target).toStdString();
            return ui::DialogAnswer{ui::Ok, QString::fromStdString(path), 0};
        });
        dialogs.Answer(ui::Ok);  // the completion or the error
        form.BitBtn1->click();
        EXPECT_EQ(dialogs.Shown().back().text.startsWith("A küldés befejeződött!"), succeeds)
            << dialogs.Shown().back().text.toStdString();
        EXPECT_TRUE(form.BitBtn1->isEnabled());
        EXPECT_EQ(form.ProgressBar1->value(), 0);
        return path;
    }
    static std::vector<std::string> Records(const std::string& file) {
        std::vector<std::string> out;
        size_t at = 0;
        while (at < file.size()) {
            const size_t end = file.find("\r\n", at);
            out.push_back(file.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    os::FixedClock clock{Day(2019, 5, 8)};
};

TEST_F(BankiUtTest, OtpFile) {
    TBankiUtForm form;
    const std::string path = Send(form);
    EXPECT_EQ(std::filesystem::path(path).filename(), "M8765432.081");
    EXPECT_EQ(std::filesystem::path(path).parent_path().string() + "/",
              AdatszolgMappa(FeldolgozasiEv, "BankiUtOTP"));
    const std::string file = os::ReadFile(path);
    EXPECT_TRUE(
        testsupport::MatchesGolden("datasupply/golden/BankiUt", "otp", file, testsupport::Encoding::Cp852));
    const std::vector<std::string> r = Records(file);
    ASSERT_EQ(r.size(), 5u);  // header, three positive rows, trailer
    for (const std::string& rec : r) EXPECT_EQ(rec.size(), 178u);
    EXPECT_EQ(r[1].substr(12, 14), "00000000001001");
    EXPECT_EQ(r[1].substr(86, 32), "\xb5rv\xa1zt\xfbr\x8b T\x81k\x94rf\xa3r\xa2g\x82p Budapest ");
    EXPECT_EQ(r[1].substr(62, 24), "111111112222222233333333");
    EXPECT_EQ(r[2].substr(62, 24), "4444444455555555        ");
    // The standing item's row pays its beneficiary, the others the employee.
    EXPECT_EQ(r[2].substr(86, 32), "Kiss Anna Szeged Tisza Lajos krt");
    EXPECT_EQ(r[3].substr(86, 32), "Kiss B\x82la  Kert sor 3.          ");
    EXPECT_EQ(r[4].substr(73, 7), "0000003");
    EXPECT_EQ(r[4].substr(80, 14), "00000000013547");  // 1001 + 12346 + 200, each rounded first
    EXPECT_EQ(OtpFajlNev("123456788765432100000000", Day(2019, 5, 8)), "M8765432.081");
    EXPECT_EQ(OtpFajlNev("12345678-87654321", Day(2019, 5, 25)), "M8765432.251");
}

// A garnishment is sent to the bailiff: his name and address are the OTP
// item's payee, as his account is; the wage row beside it names the employee.
TEST_F(BankiUtTest, AnOtpItemOfABeneficiaryNamesHim) {
    const UtalasCeg ceg{"12345678-87654321-00000000", "Őrség"};
    UtalasTetel ber;
    ber.torzsszam = "00000000005";
    ber.osszeg = 254165;
    ber.szamla = "11773016-11111111";
    ber.nev = "Kiss Gabor";
    ber.varos = "Budapest";
    ber.kozter = "Fő utca";
    ber.hazsz = "1";
    UtalasTetel letiltas = ber;
    letiltas.osszeg = 65835;
    letiltas.szamla = "10700024-22222222";
    letiltas.kedvezmenyezett = "Dr. Toth Vegrehajto Iroda";
    letiltas.kedvIrsz = "1055";
    letiltas.kedvVaros = "Budapest";
    letiltas.kedvUtcaHazsz = "Kossuth tér 2";
    UtalasTetel nevtelen = letiltas;  // a standing item without a beneficiary's name
    nevtelen.kedvezmenyezett = " ";
    const std::vector<std::string> r =
        Records(WriteOtpTransferFile({ber, letiltas, nevtelen}, ceg, Day(2019, 5, 8), Day(2019, 5, 9)));
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1].substr(86, 32), "Kiss Gabor Budapest F\x8b utca 1   ");
    EXPECT_EQ(r[2].substr(86, 32), "Dr. Toth Vegrehajto Iroda Budape");
    EXPECT_EQ(r[2].substr(12, 14), "00000000065835");
    EXPECT_EQ(r[2].substr(62, 16), "1070002422222222");
    EXPECT_EQ(r[3].substr(86, 32), r[1].substr(86, 32));
}

TEST_F(BankiUtTest, TrailersOfNoRowsAndOfLargeSums) {
    const UtalasCeg ceg{"12345678-87654321-00000000", "Őrség"};
    std::vector<std::string> r = Records(WriteOtpTransferFile({}, ceg, Day(2019, 5, 8), Day(2019, 5, 9)));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].substr(73, 21), "000000000000000000000");
    // Three billions pass the 32-bit range of the sum.
    UtalasTetel milliard;
    milliard.torzsszam = "00000000001";
    milliard.osszeg = 1e9;
    milliard.szamla = "11111111-22222222";
    milliard.nev = "X";
    r = Records(
        WriteOtpTransferFile(std::vector<UtalasTetel>(3, milliard), ceg, Day(2019, 5, 8), Day(2019, 5, 9)));
    EXPECT_EQ(r.back().substr(80, 14), "00003000000000");
    r = Records(
        AtutalasiFajlIras({}, ceg, {"ABC", "7", Day(2019, 5, 8), Day(2019, 5, 8), 0}, AtutalBank::MKB));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], "03000000" + std::string(16, '0'));
}

TEST_F(BankiUtTest, BatchFilesOfTheTwoBanks) {
    for (AtutalBank bank : {AtutalBank::MKB, AtutalBank::BPB}) {
        const bool mkb = bank == AtutalBank::MKB;
        SCOPED_TRACE(mkb ? "MKB" : "BPB");
        std::unique_ptr<TBankiUtalasForm> form;
        if (mkb)
            form = std::make_unique<TBankiUtMKBForm>();
        else
            form = std::make_unique<TBankiUtBPBForm>();
        form->Edit("Edit1")->setText("ABC");
        form->Edit("MaskEdit1")->setText("7");
        const std::string path = Send(*form);
        EXPECT_EQ(std::filesystem::path(path).filename(), mkb ? "ABC_0007.CAT" : "ABC_0007.121");
        const std::string file = os::ReadFile(path);
        EXPECT_TRUE(testsupport::MatchesGolden("datasupply/golden/BankiUt", mkb ? "mkb" : "bpb", file,
                                               testsupport::Encoding::Cp852));
        const std::vector<std::string> r = Records(file);
        ASSERT_EQ(r.size(), 5u);
        EXPECT_EQ(r[0].size(), 174u);
        EXPECT_EQ(r[0].substr(9, 13), "ABC          ");
        EXPECT_EQ(r[0].substr(30, 4), "0007");
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(r[i].size(), 249u);
        EXPECT_EQ(r[4].size(), 24u);
        EXPECT_EQ(r[2].substr(16, 10), "0000012346");
        // The standing item's row names its beneficiary, the others the employee.
        EXPECT_EQ(r[2].substr(144, 9), "Kiss Anna");
        EXPECT_EQ(r[3].substr(144, 10), "Kiss B\x82la ");
        EXPECT_EQ(r[2].substr(109, 20), "2000  Kert sor 3.   ");  // an empty town keeps its blank
        EXPECT_EQ(r[1].substr(179, 8), "Munkab\x82r");
        EXPECT_EQ(r[1].substr(8, 8), mkb ? "20190509" : "        ");
        EXPECT_EQ(r[0].substr(58, 8), "20190508");
    }
}

// A garnishment's transfer goes to the payee its row was computed for:
// Kovács's row keeps the bailiff beside the account, so the item deleted, or
// replaced by one for another bailiff without an account, changes nothing in
// any bank's file. Szabó's row was saved before rows kept their payee: today's
// item names him only while it sends to the row's account, else the row is
// named and left out, never sent under the debtor's name.
TEST_F(BankiUtTest, AStandingItemsRowKeepsThePayeeItWasComputedFor) {
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV"}, {{"401", "Letiltás"}});
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV"},
            {{"00000000004", "Kovács Péter"}, {"00000000005", "Szabó Éva"}});
    // clang-format off
    AddRows("Szamfejt_001",
            {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM", "SF_RJSORSZAM", "SF_OSSZEG", "SF_SZAMLA",                  "SF_TSTR3",                  "SF_TSTR4",      "SF_TSTR5"},
            {{"00000000004",   12,         "2019.12.10",  "401",      1,            1,              100980.0,    "11600006-00000000-12345678", "Dr. Tóth Végrehajtó Iroda", "1055 Budapest", "Kossuth tér 2"},
             {"00000000005",   12,         "2019.12.10",  "401",      1,            1,              50000.0,     "11773016-11111111",          db::Variant(),               db::Variant(),   db::Variant()}});
    const std::vector<std::string> rj = {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_KEDVNEV",                "RJ_KEDVVAROS", "RJ_KEDVSZAMLASZ"};
    const RowTable szamitaskor = {{"00000000004",     "401",      1,            "Dr. Tóth Végrehajtó Iroda", "Budapest",     "11600006-00000000-12345678"},
                                  {"00000000005",     "401",      1,            "Harmadik Iroda",            "Pécs",         "11773016-11111111"}};
    const RowTable masik      = {{"00000000004",     "401",      1,            "Második Végrehajtó Iroda",  "Győr",         db::Variant()},
                                  {"00000000005",     "401",      1,            "Negyedik Iroda",            "Pécs",         db::Variant()}};
    // clang-format on
    const std::string kovacs = "116000060000000012345678Dr. T\xa2th V\x82grehajt\xa2 Iroda Budape";
    const std::string kimaradt =
        "A küldés befejeződött!\rKedvezményezett nélkül kimaradt (a rendszeres tétel törölve, vagy más "
        "számlára utal): Szabó Éva, 401 jogcím, 2019.12.10, 50000";
    struct Eset {
        const char* mi;
        const RowTable* tetelek;
        bool szaboMegy;
    };
    for (const Eset& e : {Eset{"as computed", &szamitaskor, true}, Eset{"deleted", nullptr, false},
                          Eset{"another bailiff", &masik, false}}) {
        SCOPED_TRACE(e.mi);
        {
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = "RJogcim_001";
            t.Open();
            t.EmptyTable();
        }
        if (e.tetelek) AddRows("RJogcim_001", rj, *e.tetelek);
        for (int bank = 0; bank < 2; ++bank) {
            std::unique_ptr<TBankiUtalasForm> form = BankForm(bank);
            const std::string path = Send(*form, {}, true, "401", Day(2019, 12, 10));
            const std::vector<std::string> r = Records(os::ReadFile(path));
            std::filesystem::remove(path);
            EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
                      e.szaboMegy ? "A küldés befejeződött!" : kimaradt);
            ASSERT_EQ(r.size(), e.szaboMegy ? 4u : 3u);
            if (bank == 0) {
                EXPECT_EQ(r[1].substr(12, 14), "00000000100980");
                EXPECT_EQ(r[1].substr(62, 56), kovacs);
                if (e.szaboMegy) {
                    EXPECT_EQ(r[2].substr(86, 20),
                              "Harmadik Iroda P\x82"
                              "cs ");
                }
            } else {
                EXPECT_EQ(r[1].substr(16, 34), "0000100980116000060000000012345678");
                EXPECT_EQ(r[1].substr(74, 12),
                          "Kov\xa0"
                          "cs P\x82ter");  // the debtor
                EXPECT_EQ(r[1].substr(144, 26), "Dr. T\xa2th V\x82grehajt\xa2 Iroda ");
                if (e.szaboMegy) {
                    EXPECT_EQ(r[2].substr(144, 15), "Harmadik Iroda ");
                }
            }
        }
    }
}

TEST_F(BankiUtTest, RowsWithoutAUsableAccountAreLeftOutAndNamed) {
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV"}, {{"750", "Kifizetendő"}});
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV"}, {{"00000000004", "Tóth Pál"}});
    // An account never typed is stored empty or as its mask's dashes alone;
    // one of 11 or 20 digits is no account either, nor one with a letter
    // among its digits.
    // clang-format off
    AddRows("Szamfejt_001",
            {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM", "SF_OSSZEG", "SF_SZAMLA"},
            {{"00000000001",   5,          "2019.05.31",  "750",      1,            150000.0,    "11111111-22222222"},
             {"00000000001",   5,          "2019.05.31",  "750",      2,            5000.0,      "11111111-222"},
             {"00000000002",   5,          "2019.05.31",  "750",      1,            98765.0,     db::Variant()},
             {"00000000003",   5,          "2019.05.31",  "750",      1,            4321.5,      "        -        -        "},
             {"00000000004",   5,          "2019.05.31",  "750",      1,            7000.0,      "11111111-22222222-3333"},
             {"00000000004",   5,          "2019.05.31",  "750",      2,            3000.0,      "1111111l-22222222-3"}});
    // clang-format on
    const std::string kimaradt =
        "A küldés befejeződött!"
        "\rHibás számlaszámmal kimaradt: Árvíztűrő Tükörfúrógép 5000 (11111111-222)"
        "\rSzámlaszám nélkül kimaradt: Kiss Béla 98765"
        "\rSzámlaszám nélkül kimaradt: Nagy Éva 4322"
        "\rHibás számlaszámmal kimaradt: Tóth Pál 7000 (11111111-22222222-3333)"
        "\rHibás számlaszámmal kimaradt: Tóth Pál 3000 (1111111l-22222222-3)";
    struct Eset {
        size_t darab, osszeg, szamla;  // trailer positions, and the account's in the item
        int darabHossz, osszegHossz;
    };
    const Eset esetek[] = {{73, 80, 62, 7, 14}, {2, 8, 26, 6, 16}, {2, 8, 26, 6, 16}};
    for (int bank = 0; bank < 3; ++bank) {
        const Eset& e = esetek[bank];
        std::unique_ptr<TBankiUtalasForm> form = BankForm(bank);
        SCOPED_TRACE(form->objectName().toStdString());
        const std::vector<std::string> r =
            Records(os::ReadFile(Send(*form, {}, true, "750", Day(2019, 5, 31))));
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), kimaradt);
        ASSERT_EQ(r.size(), 3u);  // header, the one row with an account, trailer
        EXPECT_EQ(r[1].substr(e.szamla, 16), "1111111122222222");
        EXPECT_EQ(r[2].substr(e.darab, e.darabHossz), std::string(e.darabHossz - 1, '0') + "1");
        EXPECT_EQ(r[2].substr(e.osszeg, e.osszegHossz), std::string(e.osszegHossz - 6, '0') + "150000");
    }
}

// A batch of no transfer is no file: nothing matched the pay item and date,
// or every row lacks a usable account (one faulty, the others missing). The
// closing box says nothing was sent and names those left out before any file
// name is asked for; a file already in the bank's folder stays as it was, and
// nobody is asked about it.
TEST_F(BankiUtTest, NothingToSendIsSaidBeforeTheFileIsAskedFor) {
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV"}, {{"750", "Kifizetendő"}});
    // clang-format off
    AddRows("Szamfejt_001",
            {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM", "SF_OSSZEG", "SF_SZAMLA"},
            {{"00000000001",   5,          "2019.05.31",  "750",      1,            5000.0,      "11111111-222"},
             {"00000000002",   5,          "2019.05.31",  "750",      1,            98765.0,     db::Variant()},
             {"00000000003",   5,          "2019.05.31",  "750",      1,            4321.5,      "        -        -        "}});
    // clang-format on
    const struct {
        const char* what;
        double kifizetes;
        const char* kimaradtak;
    } esetek[] = {
        {"no row", Day(2019, 6, 28), ""},
        {"every row left out", Day(2019, 5, 31),
         "\rHibás számlaszámmal kimaradt: Árvíztűrő Tükörfúrógép 5000 (11111111-222)"
         "\rSzámlaszám nélkül kimaradt: Kiss Béla 98765"
         "\rSzámlaszám nélkül kimaradt: Nagy Éva 4322"},
    };
    const char* const mappak[] = {"BankiUtOTP", "BankiUtMKB", "BankiUtBPB"};
    for (const auto& e : esetek) {
        for (const bool regi : {false, true}) {
            for (int bank = 0; bank < 3; ++bank) {
                std::unique_ptr<TBankiUtalasForm> form = BankForm(bank);
                SCOPED_TRACE(form->objectName().toStdString() + ", " + e.what +
                             (regi ? ", a file there" : ""));
                Fill(*form, "750", e.kifizetes);
                const std::filesystem::path mappa = AdatszolgMappa(FeldolgozasiEv, mappak[bank]);
                const std::filesystem::path earlier = mappa / "earlier";
                if (regi) {
                    std::filesystem::create_directories(mappa);
                    os::WriteFileAtomic(earlier.string(), "earlier file");
                }
                dialogs.Answer(ui::Ok);
                const size_t before = dialogs.Shown().size();
                form->BitBtn1->click();
                ASSERT_EQ(dialogs.Shown().size(), before + 1);  // the closing box, no save dialog
                EXPECT_EQ(dialogs.Caption(before), "Üzenet");
                EXPECT_EQ(dialogs.Shown().back().icon, ui::Icon::Warning);
                EXPECT_EQ(dialogs.Text(before),
                          std::string("Nincs utalható tétel, a fájl nem készült el!") + e.kimaradtak);
                if (regi) {
                    EXPECT_EQ(os::ReadFile(earlier.string()), "earlier file");
                    std::filesystem::remove(earlier);
                }
                EXPECT_TRUE(!std::filesystem::exists(mappa) || std::filesystem::is_empty(mappa));
                EXPECT_TRUE(form->BitBtn1->isEnabled());
                EXPECT_EQ(form->ProgressBar1->value(), 0);
            }
        }
    }
}

// A file of the name chosen that is already there is replaced only when the
// user agrees: No leaves it byte for byte and says nothing was written, Yes
// writes the batch as a first run does.
TEST_F(BankiUtTest, AFileAlreadyThereIsReplacedOnlyWhenTheUserAgrees) {
    const char* const golden[] = {"otp", "mkb", "bpb"};
    for (int bank = 0; bank < 3; ++bank) {
        std::unique_ptr<TBankiUtalasForm> form = BankForm(bank);
        SCOPED_TRACE(form->objectName().toStdString());
        const std::string path = Send(*form);
        os::WriteFileAtomic(path, "earlier file\r\n");
        for (const int valasz : {ui::No, ui::Yes}) {
            SCOPED_TRACE(valasz == ui::Yes ? "Yes" : "No");
            Fill(*form);
            dialogs.Then([](const ui::DialogRequest& r) { return ui::DialogAnswer{ui::Ok, r.value, 0}; });
            dialogs.Answer(valasz).Answer(ui::Ok);
            const size_t before = dialogs.Shown().size();
            form->BitBtn1->click();
            ASSERT_EQ(dialogs.Shown().size(), before + 3);
            const ui::DialogRequest& kerdes = dialogs.Shown()[before + 1];
            EXPECT_EQ(kerdes.caption, "Üzenet");
            EXPECT_EQ(kerdes.icon, ui::Icon::Question);
            EXPECT_EQ(kerdes.buttons, ui::Yes | ui::No);
            EXPECT_EQ(kerdes.defaultButton, ui::No);
            EXPECT_EQ(kerdes.text.toStdString(), "A(z) " + path + " fájl már létezik.\rFelülírja?");
            if (valasz == ui::No) {
                EXPECT_EQ(dialogs.Text(before + 2),
                          "A(z) " + path + " fájl változatlan maradt, új fájl nem készült.");
                EXPECT_EQ(os::ReadFile(path), "earlier file\r\n");
            } else {
                EXPECT_EQ(dialogs.Text(before + 2), "A küldés befejeződött!");
                EXPECT_TRUE(testsupport::MatchesGolden("datasupply/golden/BankiUt", golden[bank],
                                                       os::ReadFile(path), testsupport::Encoding::Cp852));
            }
            EXPECT_EQ(
                std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                              std::filesystem::directory_iterator()),
                1);  // no temporary left beside it
            EXPECT_TRUE(form->BitBtn1->isEnabled());
            EXPECT_EQ(form->ProgressBar1->value(), 0);
        }
    }
}

// Every layout carries the payer's account as typed: its digits whole,
// however grouped (a 24-digit account whose third group is zeros is the same
// 16-digit one), and the first bank's file is named from them. A company
// without one, with a wrong one, or with one a layout cannot carry whole gets
// no file of that layout, refused before the save dialog.
TEST_F(BankiUtTest, TheCompanysAccountAsTyped) {
    const std::string megadni = "\rAdja meg a cég adatai között (Bankszámlaszám), a fájl nem készült el.";
    const std::string hibas = "A cég bankszámlaszáma (%) hibás: 16 vagy 24 számjegyből áll!" + megadni;
    const std::string betu =
        "A cég bankszámlaszáma (%) hibás: csak számjegyet, szóközt és kötőjelet tartalmazhat!" + megadni;
    const std::string hosszu =
        "A cég bankszámlaszáma (%) 24 jegyű: ez a fájl csak 16 jegyű számlaszámot visz!"
        "\rA fájl nem készült el.";
    const std::string nincs = "A cég bankszámlaszáma nincs megadva!" + megadni;
    // A layout's account field, or the refusal ("%" stands for the account).
    struct Kimenet {
        const char* mezo;
        const std::string* hiba = nullptr;
    };
    struct Eset {
        const char* szamla;
        const char* otpNev;  // the first bank's file name
        Kimenet otp;         // its header's and trailer's 16 characters
        Kimenet atutal;      // the batch files' 24 characters of the header
    };
    // clang-format off
    const Eset esetek[] = {
        {"12345678-87654321-00000000", "M8765432.081", {"1234567887654321"}, {"123456788765432100000000"}},
        {"12345678-87654321",          "M8765432.081", {"1234567887654321"}, {"1234567887654321        "}},
        {"1234567887654321",           "M8765432.081", {"1234567887654321"}, {"1234567887654321        "}},
        {"12345678 87654321",          "M8765432.081", {"1234567887654321"}, {"1234567887654321        "}},
        {"1234 5678 8765 4321",        "M8765432.081", {"1234567887654321"}, {"1234567887654321        "}},
        {"12345678-87654321-11112222", "",             {"", &hosszu},        {"123456788765432111112222"}},
        {"",                           "",             {"", &nincs},         {"", &nincs}},
        {"        -        -        ", "",             {"", &nincs},         {"", &nincs}},
        {"12345678-123",               "",             {"", &hibas},         {"", &hibas}},
        {"12345678-87654321-0000",     "",             {"", &hibas},         {"", &hibas}},
        {"1234567l-87654321",          "",             {"", &betu},          {"", &betu}},
        {"1234567l-87654321-1",        "",             {"", &betu},          {"", &betu}},  // 16 digits
    };
    // clang-format on
    for (const Eset& e : esetek) {
        AddRows("Cegek", {"CG_KOD", "CG_BANKSZLA"}, {{"001", e.szamla}});
        for (int bank = 0; bank < 3; ++bank) {
            std::unique_ptr<TBankiUtalasForm> form = BankForm(bank);
            SCOPED_TRACE(form->objectName().toStdString() + " '" + e.szamla + "'");
            const Kimenet& vart = bank == 0 ? e.otp : e.atutal;
            if (!vart.hiba) {
                const std::string path = Send(*form);
                const std::vector<std::string> r = Records(os::ReadFile(path));
                std::filesystem::remove(path);  // the next account's run finds no file there
                ASSERT_GE(r.size(), 2u);
                if (bank == 0) {
                    EXPECT_EQ(std::filesystem::path(path).filename(), e.otpNev);
                    EXPECT_EQ(r.front().substr(5, 16), vart.mezo);
                    EXPECT_EQ(r.back().substr(5, 16), vart.mezo);
                } else {
                    EXPECT_EQ(r.front().substr(34, 24), vart.mezo);
                }
                continue;
            }
            std::string uzenet = *vart.hiba;
            if (const size_t at = uzenet.find('%'); at != std::string::npos) uzenet.replace(at, 1, e.szamla);
            Fill(*form);
            const size_t shown = dialogs.Shown().size();
            dialogs.Answer(ui::Ok);
            form->BitBtn1->click();
            ASSERT_EQ(dialogs.Shown().size(), shown + 1);  // no save dialog
            EXPECT_EQ(dialogs.Shown().back().text.toStdString(), uzenet);
            EXPECT_EQ(dialogs.Caption(shown), "Üzenetkezelő");
            EXPECT_TRUE(form->BitBtn1->isEnabled());
        }
    }
    // The first bank's writer on its own drops no group either.
    EXPECT_THROW(
        WriteOtpTransferFile({}, {"12345678-87654321-11112222", "Őrség"}, Day(2019, 5, 8), Day(2019, 5, 9)),
        FieldFormatError);
}

// The proposed dates are today's month and day in the processing year and
// the day after, whatever year the clock shows: leaving them never asks.
TEST_F(BankiUtTest, ProposedDatesPassTheFormsOwnCheck) {
    // clang-format off
    const struct { double ma, datum, utalas; } esetek[] = {
        {Day(2019, 5, 8),   Day(2019, 5, 8),   Day(2019, 5, 9)},
        {Day(2025, 5, 2),   Day(2019, 5, 2),   Day(2019, 5, 3)},
        {Day(2020, 3, 16),  Day(2019, 3, 16),  Day(2019, 3, 17)},  // a year the check takes
        {Day(2020, 12, 31), Day(2019, 12, 31), Day(2020, 1, 1)},  // tomorrow would be refused
        {Day(2024, 2, 29),  Day(2019, 2, 28),  Day(2019, 3, 1)},  // no such day in the year
    };
    // clang-format on
    for (const auto& e : esetek) {
        os::FixedClock ora(e.ma);
        for (int bank = 0; bank < 3; ++bank) {
            std::unique_ptr<TBankiUtalasForm> form = BankForm(bank);
            SCOPED_TRACE(form->objectName().toStdString() + " " + std::to_string(e.ma));
            Show(*form);
            EXPECT_EQ(form->Date("DateEdit1"), e.datum);
            std::vector<const char*> datumok = {"DateEdit1"};
            if (bank != 2) {  // the second bank has no credit date
                datumok.push_back("DateEdit2");
                EXPECT_EQ(form->Date("DateEdit2"), e.utalas);
            }
            // A box here would be unscripted and fail the test.
            for (const char* datum : datumok) {
                form->DateEdit(datum)->setFocus();
                QTest::keyClick(form->DateEdit(datum), Qt::Key_Tab);
                EXPECT_FALSE(form->DateEdit(datum)->hasFocus()) << datum;
            }
        }
    }
}

// The name of the pay item typed reads whole without the form growing for
// it: a window manager may keep the size the form first showed with. The
// name is as long as a shipped one and the field allow.
TEST_F(BankiUtTest, ThePayItemsNameHasItsRoomFromTheStart) {
    testsupport::RunCommand(
        "sqlite3 '" + EvKonyvtar() +
        "/Jogcim_001.DB' \"UPDATE Jogcim_001 SET JC_NEV = 'Nyugdíjjárulék-számítás (MNYP)' "
        "WHERE JC_KOD = '100'\"");
    for (int bank = 0; bank < 3; ++bank) {
        std::unique_ptr<TBankiUtalasForm> form = BankForm(bank);
        SCOPED_TRACE(form->objectName().toStdString());
        Show(*form);
        const int width = form->width();
        QLineEdit* code = form->Edit("MaskEdit7");
        code->setFocus();
        QTest::keyClicks(code, "100");
        QTest::keyClick(code, Qt::Key_Tab);
        QApplication::processEvents();
        const QLabel* name = form->NameLabel("MaskEdit7");
        EXPECT_EQ(name->text(), "Nyugdíjjárulék-számítás (MNYP)");
        EXPECT_GE(name->width(), name->sizeHint().width());
        EXPECT_EQ(form->width(), width);
    }
}

TEST_F(BankiUtTest, AFailedWriteLeavesTheOldFileAlone) {
    {
        // A folder where the file goes.
        TBankiUtForm form;
        const std::string folder = AdatszolgMappa(FeldolgozasiEv, "BankiUtOTP") + "M8765432.081";
        std::filesystem::create_directories(folder);
        Send(form, QString::fromStdString(folder), false);
        EXPECT_EQ(dialogs.Caption(dialogs.Shown().size() - 1), "Üzenet");
        EXPECT_TRUE(dialogs.Shown().back().text.startsWith(
            QString::fromStdString("Hiba történt a(z) " + folder + " fájl írása során...\r")));
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    // An amount the 10-digit field cannot hold: the earlier file stays.
    AddRows("Szamfejt_001",
            {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM", "SF_OSSZEG", "SF_SZAMLA"},
            {{"00000000003", 4, "2019.05.10", "100", 99, 1e10, "77777777-88888888"}});
    const std::string old = AdatszolgMappa(FeldolgozasiEv, "BankiUtMKB") + "ABC_0007.CAT";
    os::WriteFileAtomic(old, "earlier file");
    TBankiUtMKBForm form;
    form.Edit("Edit1")->setText("ABC");
    form.Edit("MaskEdit1")->setText("7");
    Send(form, {}, false);
    EXPECT_TRUE(dialogs.Shown().back().text.contains("10000000000"))
        << dialogs.Shown().back().text.toStdString();
    EXPECT_EQ(os::ReadFile(old), "earlier file");
}

TEST_F(BankiUtTest, FieldChecks) {
    TBankiUtMKBForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Szerviz/Munkabér átutalás");
    EXPECT_EQ(form.Date("DateEdit1"), Day(2019, 5, 8));
    EXPECT_EQ(form.Date("DateEdit2"), Day(2019, 5, 9));
    // The originator id takes no "/" (it names the file).
    form.Edit("Edit1")->setFocus();
    QTest::keyClicks(form.Edit("Edit1"), "A/B");
    EXPECT_EQ(form.Edit("Edit1")->text(), "AB");
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

}  // namespace
