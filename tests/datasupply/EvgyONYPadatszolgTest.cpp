// The voluntary fund's member-fee file: the month's rows of one pay item per
// employee (each rounded before adding), corrected in the grid, written whole
// or not at all, and refused when the grid holds another collection.
#include <gtest/gtest.h>
#include <QProgressBar>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "controls/NumEdits.h"
#include "core/StartValues.h"
#include "core/helpers/KimenetiMappa.h"
#include "datasupply/EvgyONYPadatszolg.h"
#include "platform/os/AtomicFile.h"
#include "platform/ui/DatasetGrid.h"
#include "support/ActiveWindow.h"
#include "support/Golden.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
using testsupport::TypeIntoCell;

class OnypTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV"}, {{"500", "Önkéntes pénztár"}, {"100", "Alapbér"}});
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ"},
                {{"00000000001", "Zöld Ödön", "12345678901"}, {"00000000002", "Ács Éva", "98765432109"}});
        // clang-format off
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",  "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"},
                {{"00000000001",   "Zöld Ödön", 1,          "2019.02.05",  "500",      1000.5},
                 {"00000000001",   "Zöld Ödön", 1,          "2019.02.05",  "500",      2000.4},
                 {"00000000002",   "Ács Éva",   1,          "2019.02.05",  "500",      500.0},
                 {"00000000001",   "Zöld Ödön", 1,          "2019.02.05",  "100",      300000.0},
                 {"00000000001",   "Zöld Ödön", 2,          "2019.03.05",  "500",      7000.0}});
        // clang-format on
    }

    // A form on January and item 500, collected.
    void Collect(TEvgyONYPadatszolgForm& form) {
        Show(form);
        form.MonthEdit("CurrencyEdit1")->SetValue(1);
        form.Edit("MaskEdit1")->setText("500");
        ASSERT_TRUE(form.BitBtn1->isEnabled());
        dialogs.Answer(ui::Ok);  // "A lekérdezés befejeződött."
        form.BitBtn1->click();
        ASSERT_EQ(dialogs.Shown().back().text, "A lekérdezés befejeződött.");
    }
    std::string File() { return AdatszolgMappa(FeldolgozasiEv, "ONYP") + "001.901"; }
};

TEST_F(OnypTest, FileNamesFollowTheMonth) {
    EXPECT_EQ(OnypFajlNev("/x/ONYP/", "001", "2019", 1), "/x/ONYP/001.901");
    EXPECT_EQ(OnypFajlNev("/x/ONYP/", "001", "2019", 10), "/x/ONYP/001.910");
    TEvgyONYPadatszolgForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Szerviz/Évgyűrűk ÖNYP adatszolgáltatás");
    EXPECT_EQ(form.Month("CurrencyEdit1"), 2);  // the last payroll month
    EXPECT_EQ(form.Text("Edit2"), "");          // no item, no file name
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    form.Edit("MaskEdit1")->setText("500");
    EXPECT_EQ(form.Text("Edit2").toStdString(), AdatszolgMappa(FeldolgozasiEv, "ONYP") + "001.902");
    EXPECT_TRUE(form.BitBtn1->isEnabled());
}

TEST_F(OnypTest, CollectedRowsMakeTheFundsFile) {
    TEvgyONYPadatszolgForm form;
    Collect(form);
    ASSERT_EQ(form.mdONYP.RecordCount(), 2);
    // By name: Ács before Zöld; 1000.5 and 2000.4 are rounded one by one.
    form.mdONYP.First();
    EXPECT_EQ(form.mdONYP.FieldByName("ON_DGNEV").AsString(), "Ács Éva");
    form.mdONYP.Next();
    EXPECT_EQ(form.mdONYP.FieldByName("ON_MUNKJ").AsInteger(), 3001);

    dialogs.Answer(ui::Ok);
    form.BitBtn4->click();
    EXPECT_EQ(dialogs.Shown().back().text, "Az adatszolgáltatás fájl elkészült.");
    const std::string written = os::ReadFile(File());
    EXPECT_EQ(written, "98765432109,0,500,0,0\r\n12345678901,0,3001,0,0\r\n\x1a");
    EXPECT_TRUE(testsupport::MatchesGolden("datasupply/golden/EvgyONYPadatszolg", "januar", written,
                                           testsupport::Encoding::Cp852));

    // Cleared in the grid: a tax id writes one blank, an amount nothing.
    form.mdONYP.First();
    form.mdONYP.Edit();
    form.mdONYP.FieldByName("ON_ADOAZ").Clear();
    form.mdONYP.FieldByName("ON_TAGDIJ").Clear();
    form.mdONYP.Post();
    EXPECT_EQ(OnypFajlTartalom(form.mdONYP), " ,,500,0,0\r\n12345678901,0,3001,0,0\r\n\x1a");
}

// What the user typed into "Tagdíj" and left by Enter only is in the file,
// the edit of the last row too; the other fields as collected.
TEST_F(OnypTest, TypedFeesReachTheFile) {
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ"},
            {{"00000000003", "Vég Vilma", "81234568321"}});
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"},
            {{"00000000003", "Vég Vilma", 1, "2019.02.05", "500", 10000.0}});
    TEvgyONYPadatszolgForm form;
    Collect(form);
    ASSERT_EQ(form.DBGrid1->model()->headerData(3, Qt::Horizontal).toString(), "Tagdíj");
    // Ács Éva, Vég Vilma, Zöld Ödön: the first and the last edited.
    TypeIntoCell(form.DBGrid1, 0, 3, "5000");
    TypeIntoCell(form.DBGrid1, 2, 3, "7000");
    EXPECT_EQ(form.DBGrid1->model()->index(2, 3).data().toString(), "7000");
    dialogs.Answer(ui::Ok);
    form.BitBtn4->click();
    EXPECT_EQ(dialogs.Shown().back().text, "Az adatszolgáltatás fájl elkészült.");
    EXPECT_EQ(os::ReadFile(File()),
              "98765432109,5000,500,0,0\r\n81234568321,0,10000,0,0\r\n12345678901,7000,3001,0,0\r\n\x1a");

    // An edit that cannot be posted (the field is required here, and the
    // user emptied it) is told, stays in the grid, and writes no file.
    std::filesystem::remove(File());
    form.mdONYP.FieldByName("ON_TAGDIJ").Required = true;
    TypeIntoCell(form.DBGrid1, 1, 3, "");
    dialogs.Answer(ui::Ok);
    const size_t before = dialogs.Shown().size();
    form.BitBtn4->click();
    ASSERT_EQ(dialogs.Shown().size(), before + 1);
    EXPECT_EQ(dialogs.Caption(before), "Üzenetkezelő");
    EXPECT_EQ(dialogs.Shown().back().icon, ui::Icon::Error);
    EXPECT_NE(dialogs.Text(before), "Az adatszolgáltatás fájl elkészült.");
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(form.mdONYP.State(), db::DatasetState::Edit);
    EXPECT_EQ(form.ProgressBar1->value(), 0);
}

// An employee's sum is kept whole past 32 bits, as every amount is.
TEST_F(OnypTest, AMembersSumPast32BitsIsKeptWhole) {
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"},
            {{"00000000002", "Ács Éva", 1, "2019.02.05", "500", 2147483000.0},
             {"00000000002", "Ács Éva", 1, "2019.02.05", "500", 1000.0}});
    TEvgyONYPadatszolgForm form;
    Collect(form);
    form.mdONYP.First();
    ASSERT_EQ(form.mdONYP.FieldByName("ON_DGNEV").AsString(), "Ács Éva");
    EXPECT_EQ(form.mdONYP.FieldByName("ON_MUNKJ").AsInteger(), 2147484500LL);
}

// A month without a row of the item is nothing to report: no file (an
// earlier one stays as it was, unasked), and the box says so.
TEST_F(OnypTest, NoRowsWriteNoFile) {
    const std::string path = AdatszolgMappa(FeldolgozasiEv, "ONYP") + "001.903";
    for (const bool regi : {false, true}) {
        SCOPED_TRACE(regi ? "a file there" : "no file");
        if (regi) os::WriteFileAtomic(path, "earlier file");
        TEvgyONYPadatszolgForm form;
        Show(form);
        form.MonthEdit("CurrencyEdit1")->SetValue(3);
        form.Edit("MaskEdit1")->setText("500");
        dialogs.Answer(ui::Ok).Answer(ui::Ok);
        form.BitBtn1->click();
        ASSERT_EQ(form.mdONYP.RecordCount(), 0);
        form.BitBtn4->click();
        ASSERT_EQ(dialogs.Shown().size(), regi ? 4u : 2u);
        EXPECT_EQ(dialogs.Shown().back().text,
                  "Nincs jelenthető tétel, az adatszolgáltatás fájl nem készült el!");
        EXPECT_EQ(dialogs.Caption(dialogs.Shown().size() - 1), "Üzenetkezelő");
        EXPECT_EQ(dialogs.Shown().back().icon, ui::Icon::Warning);
        EXPECT_EQ(std::filesystem::exists(path) ? os::ReadFile(path) : "(none)",
                  regi ? "earlier file" : "(none)");
        EXPECT_EQ(form.ProgressBar1->value(), 0);
    }
}

// The month's file already there is replaced only when the user agrees.
TEST_F(OnypTest, AFileAlreadyThereIsReplacedOnlyWhenTheUserAgrees) {
    os::WriteFileAtomic(File(), "earlier file");
    TEvgyONYPadatszolgForm form;
    Collect(form);
    for (const int valasz : {ui::No, ui::Yes}) {
        SCOPED_TRACE(valasz == ui::Yes ? "Yes" : "No");
        dialogs.Answer(valasz).Answer(ui::Ok);
        const size_t before = dialogs.Shown().size();
        form.BitBtn4->click();
        ASSERT_EQ(dialogs.Shown().size(), before + 2);
        EXPECT_EQ(dialogs.Text(before), "A(z) " + File() + " fájl már létezik.\rFelülírja?");
        EXPECT_EQ(dialogs.Shown()[before].icon, ui::Icon::Question);
        if (valasz == ui::No) {
            EXPECT_EQ(dialogs.Text(before + 1),
                      "A(z) " + File() + " fájl változatlan maradt, új fájl nem készült.");
            EXPECT_EQ(os::ReadFile(File()), "earlier file");
        } else {
            EXPECT_EQ(dialogs.Text(before + 1), "Az adatszolgáltatás fájl elkészült.");
            EXPECT_TRUE(testsupport::MatchesGolden("datasupply/golden/EvgyONYPadatszolg", "januar",
                                                   os::ReadFile(File()), testsupport::Encoding::Cp852));
        }
        EXPECT_EQ(form.ProgressBar1->value(), 0);
    }
}

TEST_F(OnypTest, AnotherMonthOrNoCollectionWritesNothing) {
    {
        TEvgyONYPadatszolgForm form;
        Show(form);
        form.Edit("MaskEdit1")->setText("500");
        dialogs.Answer(ui::Ok);
        form.BitBtn4->click();  // nothing collected yet
        EXPECT_EQ(dialogs.Shown().back().text, "A műveletet nem lehet végrehajtani...");
    }
    TEvgyONYPadatszolgForm form;
    Collect(form);
    // The same month typed again keeps the grid.
    form.MonthEdit("CurrencyEdit1")->SetValue(1);
    dialogs.Answer(ui::Ok);
    form.BitBtn4->click();
    EXPECT_EQ(dialogs.Shown().back().text, "Az adatszolgáltatás fájl elkészült.");
    std::filesystem::remove(File());
    // Another month names another file: the grid is not its collection.
    form.MonthEdit("CurrencyEdit1")->SetValue(2);
    dialogs.Answer(ui::Ok);
    form.BitBtn4->click();
    EXPECT_EQ(dialogs.Shown().back().text, "A műveletet nem lehet végrehajtani...");
    EXPECT_FALSE(form.mdONYP.Active());
    EXPECT_FALSE(std::filesystem::exists(AdatszolgMappa(FeldolgozasiEv, "ONYP") + "001.902"));
}

// ...and shows no half-filled progress bar beside its error.
TEST_F(OnypTest, AFailedWriteLeavesNoFile) {
    TEvgyONYPadatszolgForm form;
    Collect(form);
    std::filesystem::create_directories(File());  // a folder where the file goes
    int bar = -1;
    dialogs.Then([&](const ui::DialogRequest&) {
        bar = form.ProgressBar1->value();
        ui::DialogAnswer ok;
        ok.button = ui::Ok;
        return ok;
    });
    form.BitBtn4->click();
    EXPECT_EQ(bar, 0);
    EXPECT_EQ(dialogs.Caption(dialogs.Shown().size() - 1), "Üzenetkezelő");
    EXPECT_TRUE(dialogs.Shown().back().text.startsWith(
        QString::fromStdString("Hiba történt a(z) " + File() + " fájl írása során...\r")));
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    for (const auto& e : std::filesystem::directory_iterator(AdatszolgMappa(FeldolgozasiEv, "ONYP")))
        EXPECT_EQ(e.path().string(), File());  // no temporary left behind
}

}  // namespace
