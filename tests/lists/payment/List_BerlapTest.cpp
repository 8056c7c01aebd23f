// "Bérlap": the parameter form as a user drives it, the work table the fill
// builds from the payroll rows (compared with a golden table), and the pages
// of the payslips with the receipt and the banknote split.
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "controls/ComboEdits.h"
#include "controls/NumEdits.h"
#include "core/Kivalaszt.h"
#include "core/MainWindowLink.h"
#include "core/SegedUnitDb.h"
#include "lists/payment/List_Berlap.h"
#include "lists/payment/List_BerlapQR.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/os/System.h"
#include "platform/report/PageText.h"
#include "support/EmployeeVersion.h"
#include "support/Golden.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
using testsupport::PageLines;

// The date is a day number, so tests add a fraction or os::EncodeTime to it to set a time of day.
double Day(int y, int m, int d) { return os::EncodeDate(y, m, d); }

// Employee 00000000009 has payroll rows but no employee row, and item "999" has no row in
// Jogcim_001. The pages tests expect both to still be printed.
class ListBerlapTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("KifHely_001", {"KH_KOD", "KH_NEV"}, {{"000001", "Pénztár"}, {"000002", "Bankszámla"}});
        // Each workplace names the other's payment place in MH_KHKOD. Zoltán Kiss at 000001
        // therefore prints "Bankszámla" as his payment place.
        AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"},
                {{"000001", "Központ", "000002"}, {"000002", "Telep", "000001"}});
        // clang-format off
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV",           "JC_TIPUS", "JC_KIFIZ", "JC_SZJAKOT", "JC_ELKULADO", "JC_SZABTIP"},
                {{"100",      "Alapbér",                     "1",        "I",        "I",          "N",           ""},
                 {"110",      "Jutalom természetben",        "2",        "N",        "I",          "N",           ""},
                 {"160",      "Étkezési hozzájárulás",       "1",        "N",        "N",          "N",           ""},
                 {"300",      "Nyugdíjjárulék",              "3",        "I",        "N",          "N",           ""},
                 {"305",      "Különadó",                    "E",        "I",        "N",          "N",           ""},
                 {"320",      "Személyi jövedelemadó",       "4",        "I",        "N",          "N",           ""},
                 {"330",      "Szociális hozzájárulási adó", "5",        "I",        "I",          "N",           ""},
                 {"340",      "Szakképzési hozzájárulás",    "C",        "I",        "N",          "N",           ""},
                 {"500",      "Szabadság",                   "5",        "I",        "N",          "N",           "1"},
                 {"510",      "Betegszabadság",              "5",        "I",        "N",          "N",           "2"}});
        // The DG_TITULUS "dr." is printed before the name, as in "dr. Zoltán Kiss".
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV",      "DG_TITULUS", "DG_MHKOD", "DG_ALAPBER", "DG_SZABKER", "DG_BETEGSZABKER"},
                {{"00000000001", "Zoltán Kiss", "dr.",        "000001",   50000.0,      20.0,         15.0},
                 {"00000000002", "Béla Nagy",   "",           "000002",   12348.0,      21.0,         15.0},
                 {"00000000003", "Ábel Szabó",  "",           "000001",   1000.0,       22.0,         15.0}});
        // Zoltán Kiss's March payable matches 50000 - 7000 - 653 - 30000 = 12347, which
        // KifizetendoKerekites turns into 12345. February has two payment dates, and 2019.02.28 is
        // the later one. Béla Nagy's two March dates add up to 10 + 2 days, 80 + 16 hours and
        // 12348 + 2 = 12350. Ábel Szabó's 1000 - 1007 = -7 becomes -5.
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_NAP", "SF_ORA", "SF_OSSZEG", "SF_ADOALAP", "SF_JARALAP", "SF_DGMHKOD", "SF_DGKHKOD"},
                {{"00000000001",   3,          "2019.03.05",  "100",      21,       168.0,    50000.0,     50000.0,      50000.0,      "000001",     "000002"},
                 {"00000000001",   3,          "2019.03.05",  "110",      0,        0.0,      10000.0,     10000.0,      0.0,          "000001",     "000002"},
                 {"00000000001",   3,          "2019.03.05",  "160",      0,        0.0,      2000.0,      2000.0,       0.0,          "000001",     "000002"},
                 {"00000000001",   3,          "2019.03.05",  "300",      0,        0.0,      7000.0,      0.0,          50000.0,      "000001",     "000002"},
                 {"00000000001",   3,          "2019.03.05",  "305",      0,        0.0,      653.0,       0.0,          0.0,          "000001",     "000002"},
                 {"00000000001",   3,          "2019.03.05",  "320",      0,        0.0,      30000.0,     0.0,          0.0,          "000001",     "000002"},
                 {"00000000001",   3,          "2019.03.05",  "330",      0,        0.0,      8750.0,      99.0,         50000.0,      "000001",     "000002"},
                 {"00000000001",   3,          "2019.03.05",  "340",      0,        0.0,      750.0,       0.0,          0.0,          "000001",     "000002"},
                 {"00000000001",   3,          "2019.03.05",  "999",      0,        0.0,      123.0,       0.0,          0.0,          "000001",     "000002"},
                 {"00000000001",   3,          "2019.03.05",  "510",      4,        0.0,      0.0,         0.0,          0.0,          "000001",     "000002"},
                 {"00000000001",   2,          "2019.02.05",  "500",      3,        0.0,      0.0,         0.0,          0.0,          "000001",     "000002"},
                 {"00000000001",   2,          "2019.02.28",  "100",      20,       160.0,    50000.0,     50000.0,      50000.0,      "000001",     "000002"},
                 {"00000000002",   3,          "2019.03.05",  "100",      10,       80.0,     12348.0,     12348.0,      12348.0,      "000002",     "000001"},
                 {"00000000002",   3,          "2019.03.20",  "100",      2,        16.0,     2.0,         2.0,          2.0,          "000002",     "000001"},
                 {"00000000003",   3,          "2019.03.05",  "100",      1,        8.0,      1000.0,      1000.0,       1000.0,       "000001",     "000002"},
                 {"00000000003",   3,          "2019.03.05",  "300",      0,        0.0,      1007.0,      0.0,          1000.0,       "000001",     "000002"},
                 {"00000000009",   3,          "2019.03.05",  "100",      1,        8.0,      0.0,         0.0,          0.0,          "000002",     "000001"}});
        // clang-format on
    }

    // Nothing is set beyond the form's own defaults, which the tests rely on.
    void Start(TList_BerlapForm& form) { Show(form); }

    // Types into an edit after selecting its text, as a user retypes a field.
    static void Retype(QWidget* w, const QString& text) {
        w->setFocus(Qt::TabFocusReason);
        // Only a QLineEdit gets selectAll, so what is typed replaces its text instead of being
        // appended. Other widgets receive the keys as they stand.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, text);
    }

    // The work table in key order, one line per row.
    static std::vector<std::string> WorkTableLines(const std::string& name, bool withEmployee) {
        // The table is opened by name in AktualisAlias, independent of the form's own table
        // objects.
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = name;
        t.Open();
        std::vector<std::string> lines;
        for (t.First(); !t.Eof(); t.Next()) {
            std::string line;
            std::vector<std::string> fields = {"BLOKK", "SOR",  "TH_JC", "TH_MEGN", "TH_1",
                                               "TH_2",  "TH_3", "TH_4",  "TH_5",    "TH_6"};
            if (withEmployee)
                fields.insert(fields.begin(), {"DOLGOZO_KOD", "DOLGOZO_NEV", "HONAP", "KIFIZDAT"});
            for (const std::string& f : fields)
                line += (line.empty() ? "" : "|") + t.FieldByName(f).AsString();
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(ListBerlapTest, FormDefaultsChecksAndPickList) {
    TList_BerlapForm form;
    Start(form);
    // The screenshot is taken only when the environment variable names a file.
    if (const char* shot = std::getenv("TAVRINA_BERLAP_FORM_SHOT")) form.grab().save(shot);
    EXPECT_EQ(form.windowTitle(), "Kifizetési listák/Bérlap");
    EXPECT_EQ(form.MonthEdit("CurrencyEdit1")->FormattedDisplayText(), "03");
    // 2019.03.20 is the latest March payment date in the payroll, Béla Nagy's second one.
    EXPECT_EQ(form.Date("DateEdit1"), Day(2019, 3, 20));
    EXPECT_EQ(form.Text("MaskEdit1"), "000001");
    EXPECT_EQ(form.Text("MaskEdit2"), "000002");
    EXPECT_EQ(form.Text("MaskEdit3"), "000001");
    EXPECT_EQ(form.Text("MaskEdit4"), "000002");
    EXPECT_EQ(form.Text("MaskEdit5"), "00000000001");
    // The upper employee bound has no row in the employee table, which is why its name stays
    // empty.
    EXPECT_EQ(form.Text("MaskEdit6"), "00000000009");
    EXPECT_EQ(form.NameText("MaskEdit1"), "Központ");
    EXPECT_EQ(form.NameText("MaskEdit6"), "");  // not in the employee table
    EXPECT_TRUE(form.BitBtn1->isEnabled());

    // Leaving the month reloads that month's last payment date.
    form.Edit("MaskEdit6")->setText("00000000003");
    // Retyping the month and leaving with Tab reloads the date to 2019.02.28, the later of the two
    // February payment dates. Focus then moves on to the date edit.
    Retype(form.MonthEdit("CurrencyEdit1"), "2");
    EXPECT_EQ(form.MonthEdit("CurrencyEdit1")->Text().toStdString(), "2");
    QTest::keyClick(form.MonthEdit("CurrencyEdit1"), Qt::Key_Tab);
    EXPECT_EQ(form.Date("DateEdit1"), Day(2019, 2, 28));
    EXPECT_TRUE(form.DateEdit("DateEdit1")->hasFocus());

    // A date that does not exist is cleared; one out of range is kept.
    dialogs.Answer(ui::Ok).Answer(ui::Ok);
    // 2019.02.30 is not a calendar date. It is reported and cleared, focus stays on the edit, and
    // the start button is disabled.
    Retype(form.DateEdit("DateEdit1"), "2019.02.30");
    QTest::keyClick(form.DateEdit("DateEdit1"), Qt::Key_Tab);
    EXPECT_EQ(dialogs.Text(0), "Ilyen dátum nem létezik!");
    EXPECT_FALSE(form.DateEdit("DateEdit1")->HasDateContent());
    EXPECT_TRUE(form.DateEdit("DateEdit1")->hasFocus());
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    // 2021.01.01 is a real date. It is only warned about and kept, while focus stays on the edit.
    Retype(form.DateEdit("DateEdit1"), "2021.01.01");
    QTest::keyClick(form.DateEdit("DateEdit1"), Qt::Key_Tab);
    EXPECT_EQ(dialogs.Text(1), "Ellenőrizze le helyesen írta-e be a dátumot!");
    EXPECT_EQ(form.Text("DateEdit1"), "2021.01.01");
    EXPECT_TRUE(form.DateEdit("DateEdit1")->hasFocus());
    // A valid date is restored so that the later checks start from a runnable form.
    form.DateEdit("DateEdit1")->SetDateValue(Day(2019, 3, 5));

    // A workplace that does not exist.
    dialogs.Answer(ui::Ok);
    // 999999 has no row in MHely_001. The edit is cleared and the start button disabled.
    Retype(form.Edit("MaskEdit1"), "999999");
    QTest::keyClick(form.Edit("MaskEdit1"), Qt::Key_Tab);
    EXPECT_EQ(dialogs.Text(2), "Ilyen munkahely nem létezik!");
    EXPECT_EQ(form.Text("MaskEdit1"), "");
    EXPECT_TRUE(form.Edit("MaskEdit1")->hasFocus());
    EXPECT_FALSE(form.BitBtn1->isEnabled());

    // F2: the chosen workplace's code and name; Esc keeps the edit.
    dialogs.AnswerModal([](QDialog& d) {
        auto& pick = static_cast<TKivalasztForm&>(d);
        QTest::keyClick(pick.DBGrid1, Qt::Key_Down);
        QTest::keyClick(pick.DBGrid1, Qt::Key_Return);
        return 0;
    });
    QTest::keyClick(form.Edit("MaskEdit1"), Qt::Key_F2);
    EXPECT_EQ(form.Text("MaskEdit1"), "000002");
    EXPECT_EQ(form.NameText("MaskEdit1"), "Telep");
    // Escape closes the pick dialog and leaves the edit's value as it was.
    dialogs.AnswerModal([](QDialog& d) {
        QTest::keyClick(static_cast<TKivalasztForm&>(d).DBGrid1, Qt::Key_Escape);
        return 0;
    });
    QTest::keyClick(form.Edit("MaskEdit1"), Qt::Key_F2);
    EXPECT_EQ(form.Text("MaskEdit1"), "000002");
    // The valid workplace code lets the start button be enabled again.
    EXPECT_TRUE(form.BitBtn1->isEnabled());

    // Enter on the last edit goes to "Lekérdezés".
    form.Edit("MaskEdit6")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Edit("MaskEdit6"), Qt::Key_Return);
    EXPECT_TRUE(form.BitBtn1->hasFocus());

    // The monthly payslip hides the date, which is still required.
    QCheckBox* havi = form.Check("CheckBox3");
    // With the monthly payslip on, the date edit is hidden and its caption disabled. Clearing the
    // date still makes NyomtatasMehet disable the start button.
    havi->click();
    EXPECT_TRUE(form.DateEdit("DateEdit1")->isHidden());
    EXPECT_FALSE(form.CaptionLabel("DateEdit1")->isEnabled());
    form.DateEdit("DateEdit1")->SetDateValue(0);
    form.NyomtatasMehet();
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    // A second click restores the date edit and its caption.
    havi->click();
    EXPECT_FALSE(form.DateEdit("DateEdit1")->isHidden());
    EXPECT_TRUE(form.CaptionLabel("DateEdit1")->isEnabled());
}

TEST_F(ListBerlapTest, WorkTableOfOnePaymentDate) {
    TList_BerlapForm form;
    Start(form);
    // Choosing 2019.03.05 leaves out Béla Nagy's 2019.03.20 row.
    form.DateEdit("DateEdit1")->SetDateValue(Day(2019, 3, 5));
    ASSERT_TRUE(form.BerlapFeltolt());
    // After a successful fill, DM1->Table1 is closed, its name cleared and the progress bar set
    // back to 0.
    EXPECT_FALSE(DM1->Table1->Active());
    EXPECT_EQ(DM1->Table1->TableName, "");
    EXPECT_EQ(form.ProgressBar1->value(), 0);
    std::string text;
    // The work table's name carries the workstation suffix from GepNevUtotag.
    for (const std::string& line : WorkTableLines("List_Berlap" + GepNevUtotag(), true)) text += line + "\n";
    EXPECT_TRUE(testsupport::MatchesGolden("lists/payment/golden/List_Berlap", "egy_datum", text));
}

TEST_F(ListBerlapTest, PayableRoundedToFive) {
    struct Case {
        double kifizetendo;
        long long kulonbozet;
    };
    // Each expected value is what gets added to reach a multiple of 5. 12347 gets -2 to 12345,
    // 12348 gets +2 to 12350, -7 gets +2 to -5, and -3 gets +3 to 0. 12347.4 gives -2 like 12347,
    // and 0 gives 0.
    for (Case c : {Case{12347, -2}, {12348, 2}, {12345, 0}, {-7, 2}, {-3, 3}, {12347.4, -2}, {0, 0}}) {
        SCOPED_TRACE(c.kifizetendo);
        EXPECT_EQ(KifizetendoKerekites(c.kifizetendo), c.kulonbozet);
    }
}

TEST_F(ListBerlapTest, MonthlyPayslipSumsTheDatesAndLeaveOptionOff) {
    TList_BerlapForm form;
    Start(form);
    form.Check("CheckBox3")->click();  // "Havi bérlap"
    // With CheckBox2 clicked, no row may belong to block B06.
    form.Check("CheckBox2")->click();  // no leave figures
    form.Edit("MaskEdit5")->setText("00000000002");
    form.Edit("MaskEdit6")->setText("00000000002");
    ASSERT_TRUE(form.BerlapFeltolt());
    const std::vector<std::string> lines = WorkTableLines("List_Berlap" + GepNevUtotag(), true);
    // Béla Nagy's two March dates are summed: 12 days, 96 hours and 12350. KIFIZDAT stays empty in
    // monthly mode.
    const std::vector<std::string> items = {
        "00000000002|Béla Nagy|3||B01|CIM||Alapbére: ||||||",
        "00000000002|Béla Nagy|3||B01|FEJ|Kód|Jogcím|Nap|Óra||Juttatás||Kifizetés",
        "00000000002|Béla Nagy|3||B01|IR_001|100|Alapbér|12|96||12350||12350",
        "00000000002|Béla Nagy|3||B01|LAB||||||||",
    };
    ASSERT_GE(lines.size(), items.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), items);
    for (const std::string& l : lines) EXPECT_EQ(l.find("|B06|"), std::string::npos) << l;
    // The table ends with the LAP/VEGE row.
    EXPECT_EQ(lines.back(), "00000000002|Béla Nagy|3||LAP|VEGE||||||||");
}

TEST_F(ListBerlapTest, APayItemRenamedSinceKeepsTheNameItsRowsWereComputedWith) {
    // April was computed while item 100 was "Havi alapbér"; the item is
    // "Alapbér" today. A row that kept no name takes today's.
    // clang-format off
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JCNEV",     "SF_NAP", "SF_ORA", "SF_OSSZEG", "SF_DGMHKOD", "SF_DGKHKOD"},
            {{"00000000002",   4,          "2019.04.05",  "100",      "Havi alapbér", 10,       80.0,     12348.0,     "000002",     "000001"},
             {"00000000002",   4,          "2019.04.20",  "100",      "Havi alapbér", 2,        16.0,     2.0,         "000002",     "000001"},
             {"00000000002",   4,          "2019.04.05",  "110",      "",             0,        0.0,      500.0,       "000002",     "000001"}});
    // clang-format on
    TList_BerlapForm form;
    Start(form);
    for (const bool havi : {false, true}) {
        SCOPED_TRACE(havi);
        // The parameters are filled directly and passed to BerlapSorok, bypassing the form. The
        // month-4 rows added above are read with the seeded rows.
        BerlapParameterek p;
        p.honap = 4;
        p.kifizDat = Day(2019, 4, 5);
        p.mhTol = p.khTol = "000001";
        p.mhIg = p.khIg = "000002";
        p.dgTol = p.dgIg = "00000000002";
        p.havi = havi;
        std::map<std::string, std::string> nevek;  // TH_JC -> TH_MEGN of the item rows
        for (const db::Record& r : BerlapSorok(p))
            if (r[2].ToString().rfind("IR_0", 0) == 0) nevek[r[3].ToString()] = r[5].ToString();
        // Item 100 keeps its stored name in both modes. Item 110's empty SF_JCNEV falls back to
        // today's item name.
        EXPECT_EQ(nevek, (std::map<std::string, std::string>{{"100", "Havi alapbér"},
                                                             {"110", "Jutalom természetben"}}));
    }
}

TEST_F(ListBerlapTest, SecondRunReplacesTheTableAndAnotherWorkstationHasItsOwn) {
    TList_BerlapForm form;
    Start(form);
    ASSERT_TRUE(form.BerlapFeltolt());
    const std::string own = "List_Berlap" + GepNevUtotag();
    const size_t first = WorkTableLines(own, false).size();
    form.Edit("MaskEdit6")->setText("00000000001");
    ASSERT_TRUE(form.BerlapFeltolt());
    // The narrower second range yields fewer rows, so the second fill replaces the table rather
    // than adding to it.
    EXPECT_LT(WorkTableLines(own, false).size(), first);

    // Another workstation's table beside it.
    ASSERT_TRUE(BerlapTabla(false, std::string("_MASIKGEP")).Create());
    EXPECT_TRUE(db::TableExists(AktualisAlias, "List_Berlap_MASIKGEP"));
    EXPECT_TRUE(db::TableExists(AktualisAlias, own));
    EXPECT_NE(own, "List_Berlap_MASIKGEP");
}

TEST_F(ListBerlapTest, FillErrorIsReportedAndNothingPreviewed) {
    TList_BerlapForm form;
    Start(form);
    // The payroll table is closed and then pointed at a missing name, so the fill fails. The name
    // is restored after the click for the tests that follow.
    DM1->TableSzamfejt->Close();
    DM1->TableSzamfejt->TableName = "Szamfejt_999";
    dialogs.Answer(ui::Ok);
    form.BitBtn1->click();  // no preview is scripted: none may open
    DM1->TableSzamfejt->TableName = "Szamfejt_001";
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Caption(0), "Üzenetkezelő");
    // The prefix test requires the collection error's text and carriage return at the start of the
    // message.
    EXPECT_EQ(dialogs.Text(0).rfind("HIBA történt a tárgyhavi adatok felgyűjtésekor! \r", 0), 0u)
        << dialogs.Text(0);
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_TRUE(form.BitBtn2->isEnabled());
    // After the failure DM1->Table1 is closed and unnamed, and Query1 holds no SQL.
    EXPECT_FALSE(DM1->Table1->Active());
    EXPECT_EQ(DM1->Table1->TableName, "");
    EXPECT_EQ(DM1->Query1->SQL(), "");
}

class BerlapPages : public ListBerlapTest {
protected:
    // Runs "Lekérdezés" and returns the printed lines of every page.
    std::vector<QStringList> Run(TList_BerlapForm& form) {
        // No button is passed, and both buttons must be disabled for as long as the preview is
        // open.
        return ListFixtureTest::Run(form, nullptr, [&form](TNyomtatasForm&) {
            EXPECT_FALSE(form.BitBtn1->isEnabled());
            EXPECT_FALSE(form.BitBtn2->isEnabled());
        });
    }
    static bool Has(const QStringList& lines, const QString& text) {
        // Matches a line that contains the text anywhere, not only a whole line.
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
    }
};

// Kiss's raise to 60 000 with 25 days of leave, a new name and workplace
// from 1 April, filed after March was paid: March's payslip printed again
// is the one printed before.
TEST_F(BerlapPages, APayslipPrintedAgainIsThatOfItsMonth) {
    // The clock is set to 2019.04.06, a quarter day in. It stays fixed for both prints, so their
    // date lines agree.
    os::FixedClock clock(Day(2019, 4, 6) + 0.25);
    // Each print builds and runs a fresh form, so the second one reads the data after the new
    // version is filed.
    const auto print = [&] {
        TList_BerlapForm form;
        Start(form);
        form.DateEdit("DateEdit1")->SetDateValue(Day(2019, 3, 5));
        std::vector<std::string> pages;
        for (const QStringList& page : Run(form)) pages.push_back(page.join('\n').toStdString());
        return pages;
    };
    const std::vector<std::string> before = print();
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before[0].find("Alapbére: 50000"), std::string::npos) << before[0];
    // The new employee version takes effect on 2019.04.01. The March pages must still match the
    // earlier print word for word.
    testsupport::FileVersion("00000000001", Day(2019, 4, 1),
                             {{"DG_ALAPBER", 60000.0},
                              {"DG_SZABKER", 25.0},
                              {"DG_NEV", "Zoltán Kiss-Nagy"},
                              {"DG_MHKOD", "000002"}});
    EXPECT_EQ(print(), before);
}

TEST_F(BerlapPages, OnePayslipPerEmployeeWithReceiptAndSplit) {
    os::FixedClock clock(Day(2019, 3, 6) + 0.25);
    TList_BerlapForm form;
    Start(form);
    form.DateEdit("DateEdit1")->SetDateValue(Day(2019, 3, 5));
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 4u);  // employees 1, 2, 3 and the one missing from the employee table
    EXPECT_TRUE(testsupport::MatchesGolden("lists/payment/golden/List_BerlapQR", "egy_datum", pagesText,
                                           testsupport::Encoding::Utf8, "pages.txt"));

    const QStringList& kiss = pages[0];
    ASSERT_GE(kiss.size(), 8);
    EXPECT_EQ(kiss[2], "Őrség | Dátum : | 2019.03.06");  // the short name
    EXPECT_EQ(kiss[3], "Bérlap");
    // The workplace's payment place, not the employee's own.
    EXPECT_EQ(kiss[4], "Munkahely : | Központ | Kifizető hely : | Bankszámla");
    EXPECT_EQ(kiss[5], "00000000001 | dr. Zoltán Kiss | Hónap : | 3 | Kifiz. dát. : | 2019.03.05");
    // 12345 is 12347 adjusted by -2.
    EXPECT_TRUE(kiss.contains("Kifizetendő | 12345")) << kiss.join('\n').toStdString();
    EXPECT_TRUE(kiss.contains("A fenti összeget és a bérlapot átvettem."));
    EXPECT_TRUE(
        kiss.contains("Címlet : | 20e | 10e | 5000 | 2000 | 1000 | 500 | 200 | 100 | 50 | 20 | 10 | 5"));
    // The split of 12345 is 10000 + 2000 + 200 + 100 + 2 × 20 + 5.
    EXPECT_TRUE(kiss.contains("0 | 1 | 0 | 1 | 0 | 0 | 1 | 1 | 0 | 2 | 0 | 1"))
        << kiss.join('\n').toStdString();
    EXPECT_FALSE(Has(kiss, "Dátum :  "));

    // A negative payable: the receipt, no split.
    const QStringList& szabo = pages[2];
    // 1000 - 1007 = -7, adjusted by +2 to -5.
    EXPECT_TRUE(szabo.contains("Kifizetendő | -5"));
    EXPECT_TRUE(Has(szabo, "A fenti összeget és a bérlapot átvettem."));
    EXPECT_FALSE(Has(szabo, "Címlet :"));

    // Missing from the employee table: a payslip of his own, name and
    // workplace empty; a payable of 0 gets the copy sentence, no split.
    const QStringList& senki = pages[3];
    EXPECT_EQ(senki[4], "Munkahely : | Kifizető hely :");
    EXPECT_EQ(senki[5], "00000000009 | Hónap : | 3 | Kifiz. dát. : | 2019.03.05");
    EXPECT_TRUE(Has(senki, "A bérlap 1 példányát átvettem."));
    EXPECT_FALSE(Has(senki, "Címlet :"));
}

TEST_F(BerlapPages, MonthlyNamesOrderAndReceiptDate) {
    TList_BerlapForm form;
    Start(form);
    form.Check("CheckBox3")->click();              // monthly
    // Clicking CheckBox4 orders the pages by name, so Ábel comes before Béla and Béla before
    // Zoltán. The range ends at 00000000003, which leaves out employee 9 and gives 3 pages.
    form.Check("CheckBox4")->click();              // by name
    form.Check("CheckBoxAtvetelDatuma")->click();  // the receipt's date line
    form.Check("CheckBoxListaDatum")->click();     // no current date
    form.Edit("MaskEdit6")->setText("00000000003");
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0][5], "00000000003 | Ábel Szabó | Hónap : | 3");
    EXPECT_EQ(pages[1][5], "00000000002 | Béla Nagy | Hónap : | 3");
    EXPECT_EQ(pages[2][5], "00000000001 | dr. Zoltán Kiss | Hónap : | 3");
    for (const QStringList& page : pages) {
        // With CheckBoxListaDatum clicked, the short name line carries no date.
        EXPECT_EQ(page[2], "Őrség");
        EXPECT_TRUE(page.contains("Kód | Jogcím | Levonás | Kifizetés"));  // no "Alap" column
        EXPECT_FALSE(Has(page, "Címlet :"));
        EXPECT_TRUE(page.contains("Dátum :"));  // the receipt's own line
    }
    // The summed month of employee 2: 12 350 paid in full.
    EXPECT_TRUE(pages[1].contains("Kifizetendő | 12350"));
}

TEST_F(BerlapPages, PdfThroughThePreview) {
    os::FixedClock clock(Day(2019, 3, 6) + os::EncodeTime(14, 30, 5));
    // The company window serves as the main window during the export and is reset to null before
    // it goes out of scope.
    testsupport::CompanyWindow window;
    SetMainWindow(&window);
    TList_BerlapForm form;
    Start(form);
    form.DateEdit("DateEdit1")->SetDateValue(Day(2019, 3, 5));
    QString pdf;
    int pages = 0;
    testsupport::AnswerPreview(dialogs, [&](TNyomtatasForm& preview) {
        pages = preview.QuickRep->PagePrinter().PageCount();
        if (const char* shot = std::getenv("TAVRINA_BERLAP_SHOT")) {
            preview.BitBtn9->click();
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            preview.grab().save(shot);
        }
        // This answer catches the save request that follows, records its proposed path and accepts
        // it unchanged.
        dialogs.Then([&](const ui::DialogRequest& request) {
            pdf = request.value;
            return ui::DialogAnswer{ui::Ok, request.value, 0};
        });
        preview.BitBtn10->click();
        preview.BitBtn2->click();
    });
    form.BitBtn1->click();
    SetMainWindow(nullptr);
    ASSERT_EQ(pages, 4);
    // The file name is built from the fixed clock's date and time, 2019-03-06_14-30-05.
    EXPECT_TRUE(pdf.endsWith("/PDF/2019/001/Berlap_2019-03-06_14-30-05")) << pdf.toStdString();
    const std::string file = (pdf + ".PDF").toStdString();
    std::string out;
    // qpdf --check must accept the file. pdftotext then ends each page with a form feed, so their
    // count must equal the preview's 4 pages.
    ASSERT_EQ(testsupport::RunCommand("qpdf --check '" + file + "'", &out), 0) << out;
    ASSERT_EQ(testsupport::RunCommand("pdftotext '" + file + "' -", &out), 0) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), pages);
}

}  // namespace
