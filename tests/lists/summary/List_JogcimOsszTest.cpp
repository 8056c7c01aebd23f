// "Jogcím összesítő": totals by pay item, the rows on request, the optional
// job-number bounds and the payment dates.
#include <gtest/gtest.h>

#include <QCheckBox>

#include <QLineEdit>
#include <QPushButton>
#include "controls/ComboEdits.h"

#include "lists/summary/List_JogcimOssz.h"
#include "lists/summary/List_JogcimOsszQR.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
using testsupport::PageLines;

// Fixture for every test below: one workplace, the pay items 100 and 200, two employees and four
// payroll rows, of which the last is paid on 2019.03.25.
class ListJogcimOsszTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("KifHely_001", {"KH_KOD", "KH_NEV"}, {{"000001", "Pénztár"}});
        AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"}, {{"000001", "Központ", "000001"}});
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV"}, {{"100", "Alapbér"}, {"200", "Prémium"}});
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD"},
                {{"00000000001", "Zoltán Péter", "000001"}, {"00000000002", "Ábel Anna", "000001"}});
        // clang-format off
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",     "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JCNEV",    "SF_OSSZEG", "SF_NAP", "SF_ORA", "SF_MUNKSZAM", "SF_MHKOD", "SF_DGKHKOD"},
                {{"00000000001",   "Zoltán Péter", 3,          "2019.03.05",  "100",      "Alapbér régi", 1000.0,     20,       160,      "000050",      "000001",   "000001"},
                 {"00000000002",   "Ábel Anna",    3,          "2019.03.05",  "100",      "Alapbér",     1500.0,      21,       168,      "000100",      "000001",   "000001"},
                 {"00000000002",   "Ábel Anna",    3,          "2019.03.05",  "100",      "Alapbér",     250.5,       db::Variant(), db::Variant(), db::Variant(), "000001", "000001"},
                 // paid after the dates chosen below
                 {"00000000001",   "Zoltán Péter", 3,          "2019.03.25",  "200",      "Prémium",     700.0,       0,        0,        "000200",      "000001",   "000001"}});
        // clang-format on
    }

    // The answer has to be registered before the click, because the click opens the preview. It
    // captures page 1. If no preview appears, the result stays empty, which is why the later tests
    // assert that it is not.
    QStringList Preview(TList_JogcimOsszForm& form) {
        QStringList lines;
        testsupport::AnswerPreview(
            dialogs, [&](TNyomtatasForm& preview) { lines = PageLines(preview.QuickRep->PagePrinter(), 1); });
        form.BitBtn1->click();
        return lines;
    }
};

TEST_F(ListJogcimOsszTest, TotalsByItemWithTheRowsOnRequest) {
    // The fixed clock makes the header's "Dátum" read 2019.04.02.
    os::FixedClock clock(os::EncodeDate(2019, 4, 2) + 0.5);
    TList_JogcimOsszForm form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Összesítő listák/Jogcím összesítő");
    EXPECT_EQ(form.Text("MaskEdit7"), "100");
    EXPECT_EQ(form.Text("MaskEdit8"), "200");
    // The job-number bounds are cleared so that no row is dropped by SF_MUNKSZAM, including the
    // row without one.
    form.Edit("MaskEdit9")->clear();
    form.Edit("MaskEdit10")->clear();
    // With payment dates ending on 2019.03.20, the item-200 row paid on 03.25 is excluded. The
    // item-100 total is then 1000+1500+250.5 = 2750.5, the days are 20+21 = 41 and the hours are
    // 160+168 = 328. The row with null days and hours adds nothing.
    form.DateEdit("DateEdit2")->SetDateValue(os::EncodeDate(2019, 3, 20));
    ASSERT_TRUE(form.BitBtn1->isEnabled());

    QStringList lines = Preview(form);
    QStringList expected = {
        "Tavrina 2019 | Selvo Studio | Lapszám : 1",
        "Felhasználó : | Űrlap Bérszámfejtő Bt.",
        "Őrség Tűzifa Kft. | Dátum : | 2019.04.02",
        "Bérösszesítő",
        "Hónap : | 03 - 03",
        "Kifiz. dát. : | 2019.03.01 - 2019.03.20",
        "Munkahely : | 000001 - 000001",
        "Dolgozó : | 00000000001 - 00000000002",
        "Jogcím : | 100 - 200",
        "Jogcím | Összeg | Nap | Óra | Dolgozó",
        "100 | Alapbér | összesen : | 2750.5 | 41 | 328",  // 200 lies wholly after the dates
    };
    // Comparing the joined pages shows the whole page when there is a mismatch.
    EXPECT_EQ(lines.join("\n").toStdString(), expected.join("\n").toStdString());

    // CheckBox1 prints each row above its total. Clearing CheckBoxListaDatum removes the date from
    // the third header line. The null days and hours of the 250.5 row print as 0.
    form.Check("CheckBox1")->setChecked(true);
    form.Check("CheckBoxListaDatum")->setChecked(false);
    lines = Preview(form);
    expected = {
        "Tavrina 2019 | Selvo Studio | Lapszám : 1",
        "Felhasználó : | Űrlap Bérszámfejtő Bt.",
        "Őrség Tűzifa Kft.",
        "Bérösszesítő",
        "Hónap : | 03 - 03",
        "Kifiz. dát. : | 2019.03.01 - 2019.03.20",
        "Munkahely : | 000001 - 000001",
        "Dolgozó : | 00000000001 - 00000000002",
        "Jogcím : | 100 - 200",
        "Jogcím | Összeg | Nap | Óra | Dolgozó",
        "100 | Alapbér régi | 1000 | 20 | 160 | 00000000001 | Zoltán Péter",
        "100 | Alapbér | 1500 | 21 | 168 | 00000000002 | Ábel Anna",
        "100 | Alapbér | 250.5 | 0 | 0 | 00000000002 | Ábel Anna",
        "100 | Alapbér | összesen : | 2750.5 | 41 | 328",
    };
    EXPECT_EQ(lines.join("\n").toStdString(), expected.join("\n").toStdString());
}

TEST_F(ListJogcimOsszTest, OneJobNumberBoundAlsoTakesRowsWithoutOne) {
    struct Case {
        // Traced on item 100: 000100 to blank keeps 000100 (1500) and the row without a number
        // (250.5), giving 1750.5. 000100 to 000200 keeps 1500 only, dropping the unnumbered row.
        // Blank to 000050 keeps 1000+250.5 = 1250.5.
        const char *from, *to, *total;
    } cases[] = {{"000100", "", "1750.5"}, {"000100", "000200", "1500"}, {"", "000050", "1250.5"}};
    TList_JogcimOsszForm form;
    Show(form);
    // The date is set once, leaving only the bounds to change between runs.
    form.DateEdit("DateEdit2")->SetDateValue(os::EncodeDate(2019, 3, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to);
        form.Edit("MaskEdit9")->setText(c.from);
        form.Edit("MaskEdit10")->setText(c.to);
        const QStringList lines = Preview(form);
        ASSERT_FALSE(lines.isEmpty());
        // Only the prefix is checked, because the days and hours columns follow the amount.
        EXPECT_TRUE(lines.back().startsWith(QStringLiteral("100 | Alapbér | összesen : | ") + c.total))
            << lines.back().toStdString();
    }
}

// Hours are entered to two places: their sum over many rows prints so, not
// with the error a floating-point sum gathers (127 rows of 173.33 add up to
// 22012.9100000001 in doubles).
TEST_F(ListJogcimOsszTest, ASumOfHoursPrintsToTheTwoPlacesTheyAreEnteredIn) {
    testsupport::RowTable rows;
    for (int i = 0; i < 127; ++i)
        rows.push_back({"00000000001", 3, "2019.03.06", "200", 1.0, 173.33, "000001", "000001"});
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ORA", "SF_MHKOD",
             "SF_DGKHKOD"},
            rows);
    TList_JogcimOsszForm form;
    Show(form);
    // A lower pay-item bound of 200 leaves out item 100. The fixture's own item-200 row is paid
    // after 03.20, so only these 127 rows are summed.
    form.Edit("MaskEdit7")->setText("200");
    form.Edit("MaskEdit9")->clear();
    form.Edit("MaskEdit10")->clear();
    form.DateEdit("DateEdit2")->SetDateValue(os::EncodeDate(2019, 3, 20));
    const QStringList lines = Preview(form);
    ASSERT_FALSE(lines.isEmpty());
    // These rows have no SF_JCNEV, yet the total row prints "Prémium". In the first test, the
    // total also printed "Alapbér" while a detail row said "Alapbér régi".
    EXPECT_EQ(lines.back().toStdString(), "200 | Prémium | összesen : | 127 | 0 | 22012.91");
}

TEST_F(ListJogcimOsszTest, ThePreviewExportsASoundPdf) {
    TList_JogcimOsszForm form;
    Show(form);
    // Rows on request are switched on so that the exported PDF includes detail rows as well as
    // totals.
    form.Check("CheckBox1")->setChecked(true);
    testsupport::PdfExport pdf(dialogs);
    form.BitBtn1->click();
    // The export object answers the dialogs that the click raises, so it is checked only after the
    // click.
    pdf.Check();
}

}  // namespace
