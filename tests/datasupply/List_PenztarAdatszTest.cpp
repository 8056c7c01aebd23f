// The fund-choice data supply: a page per fund member of the ranges, the
// citizenship as "M" or "K", the correction mark on every page, and the
// work table of this workstation only.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/StartValues.h"
#include "datasupply/List_PenztarAdatsz.h"
#include "platform/db/Table.h"
#include "platform/report/PageText.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
using testsupport::PageLines;

// Fixture: one fund, one workplace and five employees. Four of them have a fund code, one of those
// codes (0202) is absent from the fund register, and one employee has no fund at all. Runs over
// the whole range therefore give four member pages, and the employee without a fund gets none.
class PenztarAdatszTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("NyugP", {"NP_KOD", "NP_NEV"}, {{"0101", "Első Magánnyugdíjpénztár"}});
        AddRows("MHely_001", {"MH_KOD", "MH_NEV"}, {{"000001", "Központ"}});
        // clang-format off
        AddRows("Dolgozo_001",
                {"DG_TORZSSZAM", "DG_NEV",       "DG_MHKOD", "DG_ALLAMP", "DG_MNYP", "DG_KOZTER", "DG_KOZTERJEL", "DG_HAZSZ"},
                {{"00000000001", "Első Ernő",    "000001",   "HUN",       "0101",    "Fő",        "utca",         "1."},
                 {"00000000002", "Második Mária", "000001",  "hun",       "0202",    "",          "",             ""},
                 {"00000000003", "Harmadik Hugó", "000001",  "",          "0101",    "Kert",      "sor",          "3."},
                 {"00000000004", "Negyedik Nóra", "000001",  "SVK",       "0101",    "",          "",             ""},
                 {"00000000005", "Nem tag",       "000001",  "HUN",       "",        "",          "",             ""}});
        // clang-format on
    }

    // Returns the rest of the first page line that begins with the caption, with the " | " cell
    // separators removed so the value can be compared alone. For example, a line "15.
    // Állampolgársága : | M" gives "M". The result "(none)" tells an absent caption apart from an
    // empty value.
    static QString After(const QStringList& page, const QString& caption) {
        for (const QString& l : page)
            if (l.startsWith(caption)) return l.mid(caption.size()).remove(QStringLiteral(" | "));
        return QStringLiteral("(none)");
    }
};

TEST_F(PenztarAdatszTest, APagePerMember) {
    // The proposed range runs from the lowest to the highest employee number. With CheckBox1
    // checked, every page carries the "X" mark checked below.
    TList_PenztarAdatszForm form;
    Show(form);
    EXPECT_EQ(form.Text("MaskEdit5"), "00000000001");
    EXPECT_EQ(form.Text("MaskEdit6"), "00000000005");
    form.Check("CheckBox1")->setChecked(true);
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 4u);
    // One value per page, in employee order. "HUN", "hun" and an empty citizenship all print "M";
    // "SVK" prints "K".
    const char* const allamp[] = {"M", "M", "M", "K"};
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i].join("\n").contains(
            "A foglalkoztatók adatszolgáltatása a pénztártagok pénztárválasztásáról"));
        EXPECT_EQ(After(pages[i], "15. Állampolgársága :"), allamp[i]);
        EXPECT_EQ(After(pages[i], "7. Az adatszolgáltatás típusa :"), "X");
    }
    EXPECT_EQ(After(pages[0], "19. Pénztár neve :"), "Első Magánnyugdíjpénztár");
    EXPECT_EQ(After(pages[0], "16. Lakcíme :"), "");
    // The street line: the parts joined by single blanks (the empty ones keep theirs).
    EXPECT_TRUE(pages[0].contains("Fő utca 1.    ")) << pages[0].join("\n").toStdString();
    // A fund missing from the register: no name, the code still.
    EXPECT_EQ(After(pages[1], "19. Pénztár neve :"), "");
    EXPECT_EQ(After(pages[1], "20. Pénztár kódja :"), "0202");

    // Opens the work table through the current alias to check its layout and that it holds one row
    // per printed member.
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = PenztarValTabla().TableName();
    t.Open();
    // The row written for the other workstation below uses the same 31 fields.
    EXPECT_EQ(t.FieldCount(), 31);
    EXPECT_EQ(t.FieldByName("04_CEGUTCA").Size(), 106);  // the street line's parts and their blanks
    EXPECT_EQ(t.RecordCount(), 4);
    t.Close();
}

TEST_F(PenztarAdatszTest, NoMemberGivesTheHeaderAloneAndOtherWorkstationsKeepTheirTable) {
    // Another workstation's table of the same list.
    WorkTable other = PenztarValTabla("_MASIK");
    ASSERT_TRUE(other.Create());
    db::Record row(31, std::string());
    row[0] = "00000000009";
    other.Write({row});

    TList_PenztarAdatszForm form;
    Show(form);
    // Starting the range at the employee without a fund leaves no member, so only the header page
    // comes out.
    form.Edit("MaskEdit5")->setText("00000000005");
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].join("\n").contains("Pénztártag"));

    // The other table is reopened after the run and still holds its single row.
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = other.TableName();
    t.Open();
    EXPECT_EQ(t.RecordCount(), 1);
    t.Close();
}

// The company's street line of every part at full length and a fund's name
// of 60 characters print whole.
TEST_F(PenztarAdatszTest, TheStreetLineAndTheFundsNameArePrintedWhole) {
    const QString fund = "Hódmezővásárhelyi Önkéntes és Magánnyugdíjpénztár Egyesület";
    // Replaces the fund's name with the long one before the form is shown.
    AddRows("NyugP", {"NP_KOD", "NP_NEV"}, {{"0101", fund.toStdString()}});
    AddRows("Cegek",
            {"CG_KOD", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ", "CG_EPULET", "CG_LEPCSOHAZ", "CG_EMELET",
             "CG_AJTO"},
            {{"001", "Bajcsy-Zsilinszky Endre Sétány", "lakótelepi főútvonal", "112-114/BC", "C. épület",
              "II. lépcső", "12. emelet", "124. ajtó"}});
    // The expected line is the eight company parts joined by single blanks.
    const QString street =
        "Bajcsy-Zsilinszky Endre Sétány lakótelepi főútvonal 112-114/BC C. épület II. lépcső 12. emelet 124. "
        "ajtó";
    TList_PenztarAdatszForm form;
    Show(form);
    // Ending the range at the first employee gives exactly one page.
    form.Edit("MaskEdit6")->setText("00000000001");
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u);
    const QString page = pages[0].join("\n");
    EXPECT_TRUE(page.contains(street)) << page.toStdString();
    EXPECT_EQ(After(pages[0], "19. Pénztár neve :"), fund);
}

TEST_F(PenztarAdatszTest, ThePreviewExportsASoundPdf) {
    TList_PenztarAdatszForm form;
    Show(form);
    // PdfExport is handed the dialog stub before the click so it can answer the preview's export.
    // Check then runs its assertions on the exported file.
    testsupport::PdfExport pdf(dialogs);
    form.BitBtn1->click();
    pdf.Check();
}

}  // namespace
