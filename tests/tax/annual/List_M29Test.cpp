// The assessment printout: the main form, the children sheet and the
// declaration sheets.
#include "tax/annual/List_M29.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <cstdlib>

#include "core/CegKival.h"
#include "platform/db/Table.h"
#include "support/ListFixture.h"
#include "tax/annual/List_M29QR.h"

namespace {

using testsupport::AddRows;

// Fixture that fills company 001's M29, M292, M294 and Nyilat tables for three employees, all at
// workplace 000001.
class ListM29Test : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        for (const char* t : {"M29", "M292", "M294", "Nyilat"}) ASSERT_TRUE(TablaSablonbol(t, "001"));
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ", "DG_MHKOD"},
                {{"00000000001", "Kő Anna", "8000000001", "000001"},
                 {"00000000002", "Fa Béla", "8000000002", "000001"},
                 {"00000000003", "Víz Cili", "8000000003", "000001"}});
        // Only employee 2 has S128 = "I" and a value in S126. The declaration test expects only
        // his name on the first sheet.
        AddRows("Nyilat_001", {"NY_DGTORZSSZAM", "NY_ONADOZO", "NY_S126", "NY_S128"},
                {{"00000000001", "N", db::Variant(), ""},
                 {"00000000002", "N", 1000, "I"},
                 {"00000000003", "N", db::Variant(), ""}});
        // Employees 1 and 2 have nature "E", and employee 3 has "H3". Employee 2's S1D is null.
        AddRows("M29_001", {"M29_DGADOAZ", "M29_JELLEG", "M29_DGTORZSSZAM", "M29_SORSZAM", "M29_S1D"},
                {{"8000000001", "E", "00000000001", 1, 1000},
                 {"8000000002", "E", "00000000002", 2, db::Variant()},
                 {"8000000003", "H3", "00000000003", 1, 5}});
        // The children in the order entered, not in the order of their names
        // or tax ids, another employee's among them.
        AddRows("M292_001", {"M292_DGTORZSSZAM", "M292_ADOAZON", "M292_VEZETEK", "M292_KERESZT"},
                {{"00000000001", "8100000003", "Kő", "Csaba"},
                 {"00000000002", "8200000001", "Fa", "Gyula"},
                 {"00000000001", "8100000004", "Kő", "Dénes"},
                 {"00000000001", "8100000001", "Kő", "Ádám"},
                 {"00000000001", "8100000002", "Kő", "Béla"}});
        // Employee 2 has no payroll row.
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_DGMHKOD"},
                {{"00000000001", 1, "2019.01.10", "100", 1000, "000001"},
                 {"00000000003", 1, "2019.01.10", "100", 1000, "000001"}});
    }

    // The pages of a start button's preview.
    // A screenshot of the preview goes where `shotVariable` names, if set.
    std::vector<QStringList> Pages(TList_M29Form& form, const char* button, const QString& nature = "E",
                                   const char* shotVariable = nullptr) {
        // The nature combo is set before the click, because the list reads it when it starts.
        form.Combo("ComboBox1")->setCurrentText(nature);
        std::vector<QStringList> pages;
        testsupport::AnswerPreview(dialogs, [&](TNyomtatasForm& preview) {
            const report::PagePrinter& p = preview.QuickRep->PagePrinter();
            for (int i = 1; i <= p.PageCount(); ++i) pages.push_back(testsupport::PageLines(p, i));
            if (shotVariable)
                if (const char* shot = std::getenv(shotVariable)) {
                    preview.BitBtn9->click();
                    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
                    preview.grab().save(shot);
                }
        });
        // The button is looked up by object name. A name that does not exist gives a null pointer
        // here.
        form.findChild<QPushButton*>(button)->click();
        return pages;
    }
};

// The lines are joined with newlines, so the searched text may span several lines of a page.
bool Has(const QStringList& page, const QString& text) { return page.join("\n").contains(text); }

TEST_F(ListM29Test, MainFormThreePagesPerAssessment) {
    TList_M29Form form;
    Show(form);
    EXPECT_EQ(form.Text("ComboBox1"), "E");
    const auto pages = Pages(form, "BitBtn1");
    // There are six pages: three for each of the two "E" assessments. Pages 0–2 belong to Kő Anna,
    // and pages 3–5 to Fa Béla with his one child.
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_TRUE(Has(pages[0], "Kő Anna"));
    EXPECT_TRUE(Has(pages[0], "16M29M-02 : | 2"));  // four children: 3 + 1
    EXPECT_TRUE(Has(pages[0], "16M29M-03 : | 0"));
    EXPECT_TRUE(Has(pages[3], "16M29M-02 : | 1"));
    EXPECT_TRUE(Has(pages[3], "16M29M-03 : | 1"));
    EXPECT_TRUE(Has(pages[1], "1000"));
    // A null cell prints "0".
    EXPECT_TRUE(Has(pages[4], "Munkaviszonyból származó bérjövedelem érdekképv. tagdij nélkül | 0"));
    EXPECT_TRUE(Has(pages[5], "A dolgozó aláírása"));

    // "H3" prints its letter.
    const auto h3 = Pages(form, "BitBtn1", "H3");
    ASSERT_EQ(h3.size(), 3u);
    EXPECT_TRUE(Has(h3[0], "Az adatszolgáltatás jellege : | H"));
    EXPECT_FALSE(Has(h3[0], "H3"));
}

TEST_F(ListM29Test, ChildrenSheetAnEmployeeAPageThreeChildrenAPage) {
    TList_M29Form form;
    Show(form);
    const auto pages = Pages(form, "BitBtn4", "E", "TAVRINA_M293_SHOT");
    // Kő Anna's four children, in entry order Csaba, Dénes, Ádám and Béla, fill page 0 with the
    // first three and page 1 with Béla alone.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(Has(pages[0], "Kő Anna"));
    EXPECT_TRUE(Has(pages[0], "Kő Csaba"));
    EXPECT_TRUE(Has(pages[0], "Kő Dénes"));
    EXPECT_FALSE(Has(pages[0], "Kő Béla"));
    EXPECT_TRUE(Has(pages[1], "Kő Anna"));
    EXPECT_TRUE(Has(pages[1], "Kő Béla"));
    // The next employee on a page of its own under his own header.
    EXPECT_TRUE(Has(pages[2], "Fa Béla"));
    EXPECT_FALSE(Has(pages[2], "Kő Anna"));
    EXPECT_TRUE(Has(pages[2], "Fa Gyula"));
    EXPECT_TRUE(Has(pages[2], "A 16M29M-es elszámolás részét képező"));
}

TEST_F(ListM29Test, DeclarationSheets) {
    TList_M29Form form;
    Show(form);
    const auto pages = Pages(form, "BitBtn5");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "Rendelkező nyilatkozatok az adóról I."));
    EXPECT_TRUE(Has(pages[0], "Fa Béla"));
    // Fa Béla's S128 = "I" prints as an X next to item 128.
    EXPECT_TRUE(Has(pages[0], "128. | X"));
    // Nobody with the second sheet's declarations: an empty preview.
    const auto none = Pages(form, "BitBtn6");
    // Even with no matching employee, the preview has one page.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(Has(none[0], "Fa Béla"));
    // The empty nature matches nothing.
    EXPECT_FALSE(Has(Pages(form, "BitBtn1", "")[0], "Kő Anna"));
}

TEST_F(ListM29Test, ASpouseWithoutChildrenCountsOneChildrenPage) {
    {
        db::Table ny;
        ny.DatabaseName = AktualisAlias;
        ny.TableName = "Nyilat_001";
        ny.Open();
        // The locate has to succeed before the edit; otherwise the edit would not change employee
        // 3's row.
        ASSERT_TRUE(ny.Locate("NY_DGTORZSSZAM", "00000000003"));
        ny.Edit();
        ny.FieldByName("NY_S151HADOAZ").SetAsString("8300000001");
        ny.Post();
        ny.Close();
    }
    TList_M29Form form;
    Show(form);
    const auto h3 = Pages(form, "BitBtn1", "H3");
    ASSERT_EQ(h3.size(), 3u);
    // The spouse alone makes the children count 1 for employee 3.
    EXPECT_TRUE(Has(h3[0], "16M29M-02 : | 1"));
    // His children page: his own header with the spouse, no child.
    const auto pages = Pages(form, "BitBtn4", "H3");
    // One page shows employee 3's header with the spouse's tax id and no child rows.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "Víz Cili"));
    EXPECT_TRUE(Has(pages[0], "8300000001"));
    EXPECT_FALSE(Has(pages[0], "Kő Anna"));
}

}  // namespace
