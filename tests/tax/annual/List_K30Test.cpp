// The K30 and K32 printout.
#include "tax/annual/List_K30.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include "core/CegKival.h"
#include "platform/report/PageText.h"
#include "support/Golden.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;

// Fixture that fills company 001's K30 and K32 tables, its employee register and its payroll so
// that both printouts have known rows to render.
class ListK30Test : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        // The K30_001 and K32_001 tables are made from their templates before any rows are written
        // into them; if either cannot be made, the test stops here.
        for (const char* t : {"K30", "K32"}) ASSERT_TRUE(TablaSablonbol(t, "001"));
        // Company 001's tax number 12345678912 is the value later looked for in every K30 page's
        // header.
        AddRows("Cegek", {"CG_KOD", "CG_ADOSZAM"}, {{"001", "12345678912"}});
        // clang-format off
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV",    "DG_MHKOD", "DG_ADOAZ",   "DG_SZULDAT"},
                {{"00000000001",  "Kiss Anna", "000001",   "8123456789", "1980.02.29"},
                 {"00000000002",  "Nagy Béla", "000001",   "8123456790", "1975.07.01"},
                 {"00000000003",  "Tóth Ede",  "000002",   "8123456791", "1990.01.01"}});
        // Employee 1 fills every column, including S31A = 777, which must not appear in the
        // output. Employee 2 leaves most cells null. Employee 3 has zeros and empty strings.
        AddRows("K30_001", {"K30_DGTORZSSZAM", "K30_S1D", "K30_S2B", "K30_S2C", "K30_S2D", "K30_S7A", "K30_S28A", "K30_S28B", "K30_S31A", "K30_S31B", "K30_S36A",   "K30_S48A", "K30_S51AA",  "K30_S51AB",  "K30_S51GA",  "K30_S51GB"},
                {{"00000000001",     250000,    10000,     4000,      6000,      3,         "Bérleti",  5000,       777,        888,        "2019.09.30", 9,          "2019.01.01", "2019.05.09", "2019.07.21", "2019.09.30"},
                 {"00000000002",     180000,    db::Variant(), db::Variant(), db::Variant(), db::Variant(), db::Variant(), db::Variant(), db::Variant(), db::Variant(), db::Variant(), 12, "2019.01.01", "2019.12.31", db::Variant(), db::Variant()},
                 // printed with workplace 000001 on its payroll rows, but now at 000002
                 {"00000000003",     1,         0,         0,         0,         0,         "",         0,          0,          0,          "",           0,          "",           "",           "",           ""}});
        // There are K32 rows only for employees 1 and 3. Employee 1 has absence periods in slots
        // 1, 2 and 10, so unused slots in between stay empty.
        AddRows("K32_001", {"K32_DGTORZSSZAM", "K32_JARKOTJOV", "K32_FELSOHATAR", "K32_BIZTTOL1", "K32_BIZTIG1", "K32_MNYPTAG1", "K32_NYJALAP1", "K32_NYJ1", "K32_ELMARAD1", "K32_GYNYALAP1", "K32_GYNYJ1", "K32_KIESTOL1", "K32_KIESIG1", "K32_KIESTOL2", "K32_KIESIG2", "K32_KIESTOL10", "K32_KIESIG10"},
                {{"00000000001",     2000000,         5307000,          "2019.01.01",   "2019.12.31",  "I",            2000000,        10000,      "0",            100000,          1500,         "2019.05.10",   "2019.05.12",  "2019.06.03",   "2019.06.04",  "2019.12.01",    "2019.12.02"},
                 {"00000000003",     1,               1,                "",             "",            "N",            1,              1,          "4",            0,               0,            "",             "",            "",             "",            "",              ""}});
        // clang-format on
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_DGMHKOD"},
                {{"00000000001", 1, "2019.01.10", "100", "000001"},
                 {"00000000003", 1, "2019.01.10", "100", "000001"}});
    }

    // Runs a button and records the preview's pages.
    // A screenshot of the preview goes where `shotVariable` names, if set.
    std::vector<QStringList> Pages(QPushButton* button, std::string* text = nullptr,
                                   const char* shotVariable = nullptr) {
        // The pages are filled only inside the preview callback. If no preview opens, the vector
        // comes back empty.
        std::vector<QStringList> pages;
        // The handler has to be registered before the button is clicked, because the click opens
        // the preview.
        testsupport::AnswerPreview(dialogs, [&](TNyomtatasForm& preview) {
            const report::PagePrinter& p = preview.QuickRep->PagePrinter();
            // The printer numbers its pages from 1 up to and including PageCount.
            for (int i = 1; i <= p.PageCount(); ++i) pages.push_back(testsupport::PageLines(p, i));
            if (text) *text = report::PagesText(p);
            if (shotVariable)
                if (const char* shot = std::getenv(shotVariable)) {
                    // After BitBtn9 is clicked, twenty rounds of event processing let the queued
                    // events run before the widget is grabbed into the screenshot file.
                    preview.BitBtn9->click();
                    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
                    preview.grab().save(shot);
                }
        });
        // The click runs the list and, through the handler above, fills `pages` and `text` before
        // returning.
        button->click();
        return pages;
    }
};

TEST_F(ListK30Test, K30ThreeSheetsPerEmployeeOfTheCurrentWorkplaceAndK32OnePage) {
    TList_K30Form form;
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Adó/K30,32 lista");
    // Both workplace edits start at 000001. This is why employee 3, now registered at 000002,
    // drops out of the list.
    EXPECT_EQ(form.Text("MaskEdit1"), "000001");
    EXPECT_EQ(form.Text("MaskEdit2"), "000001");
    form.SetValue("MaskEdit6", "00000000009");
    form.Frissit();

    std::string text;
    // The K30 list runs with BitBtn1, and a screenshot is taken if TAVRINA_K30_SHOT is set.
    const auto pages = Pages(form.BitBtn1, &text, "TAVRINA_K30_SHOT");
    // Employee 3 is at another workplace now: not printed.
    ASSERT_EQ(pages.size(), 4u);
    // Each employee spans two pages, and the three sheet titles must appear across them in this
    // order.
    const QStringList titles = {"K30/2004", "K30-A/2004", "K30-B/2004"};
    for (int e = 0; e < 2; ++e) {
        const QString sheets = pages[2 * e].join("\n") + "\n" + pages[2 * e + 1].join("\n");
        // `at` starts at -1, so the first title may sit anywhere. A missing title gives indexOf =
        // -1, and -1 is not greater than `at`, so the check fails. For example, if K30-A were
        // missing, next = -1 after K30 was found at, say, 0.
        qsizetype at = -1;
        for (const QString& t : titles) {
            const qsizetype next = sheets.indexOf(t + "\n");
            EXPECT_GT(next, at) << e << " " << t.toStdString();
            at = next;
        }
        // Pages 2e and 2e+1 belong to employee e: pages 0–1 to Kiss Anna and pages 2–3 to Nagy
        // Béla.
        for (int p = 2 * e; p < 2 * e + 2; ++p) {
            EXPECT_TRUE(pages[p].join("\n").contains("12345678912")) << p;  // the header on every page
            EXPECT_TRUE(pages[p].join("\n").contains(e == 0 ? "Kiss Anna" : "Nagy Béla")) << p;
        }
    }
    EXPECT_FALSE(text.find("777") != std::string::npos);  // S31A is not printed
    // The whole preview text is compared with the stored expected file k30-two-employees.
    EXPECT_TRUE(testsupport::MatchesGolden("tax/annual/golden/List_K30", "k30-two-employees", text,
                                           testsupport::Encoding::Utf8, "pages.txt"));

    // K32 starts also with an edit empty; here the ranges select one record.
    form.Edit("MaskEdit5")->clear();
    // After NyomtatasMehet, the K30 button is disabled and the K32 button is enabled.
    form.NyomtatasMehet();
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    ASSERT_TRUE(form.BitBtn4->isEnabled());
    // With MaskEdit5 cleared, no K32 record is selected, yet the preview still shows one page.
    EXPECT_EQ(Pages(form.BitBtn4).size(), 1u);  // the empty range: a page without a record
    form.SetValue("MaskEdit5", "00000000001");
    form.Frissit();
    // `text` is overwritten with the K32 preview, and the golden comparison below uses that text.
    const auto k32 = Pages(form.BitBtn4, &text);
    ASSERT_EQ(k32.size(), 1u);
    EXPECT_TRUE(k32[0].join("\n").contains("K32/2004"));
    EXPECT_TRUE(testsupport::MatchesGolden("tax/annual/golden/List_K30", "k32-one-employee", text,
                                           testsupport::Encoding::Utf8, "pages.txt"));

    // While `pdf` is alive, clicking BitBtn1 exports the K30 list to PDF instead of previewing it.
    // The export must again hold the four pages.
    testsupport::PdfExport pdf(dialogs);
    form.BitBtn1->click();
    ASSERT_FALSE(pdf.pdf.empty());
    pdf.Check();
    EXPECT_EQ(pdf.pages, 4);
    form.close();
}

// A query that fails is shown as every list's error, Query1 left clean.
TEST_F(ListK30Test, AFailingQueryIsShownAsTheListsError) {
    TList_K30Form form;
    Show(form);
    // Pointing the K30 table at a name that does not exist makes the list's query fail.
    DM1->TableK30->TableName = "K30_999";  // no such table
    // The OK answer is queued before the click so that the error box is closed when it appears.
    dialogs.Answer(ui::Ok);
    form.BitBtn1->click();
    // The table name is restored before the asserts, so a failing ASSERT cannot leave the data
    // module pointing at the missing table.
    DM1->TableK30->TableName = "K30_001";
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Caption(0), "Üzenetkezelő");
    // rfind at position 0 checks that the message starts with this prefix; the error detail may
    // follow.
    EXPECT_EQ(dialogs.Text(0).rfind("HIBA történt a lista megjelenítésekor! \r", 0), 0u);
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    // Query1's SQL is left empty after the failure.
    EXPECT_EQ(DM1->Query1->SQL(), "");
    form.close();
}

}  // namespace
