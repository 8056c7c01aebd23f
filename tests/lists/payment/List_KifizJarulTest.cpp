// The payment list with deductions: employees, their payment dates and the
// rows of each date chained; eight columns each rounded once a line, employee
// and grand totals in 64 bits, and the "Tételes :" option.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "controls/NumEdits.h"
#include "core/Nyomtatas.h"
#include "lists/payment/List_KifizJarul.h"
#include "lists/payment/List_KifizJarulQR.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "support/ActiveWindow.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;
using testsupport::PageLines;

class ListKifizJarulTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows(
            "MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"},
            {{"000001", "Központ", "000001"}, {"000002", "Telep", "000001"}, {"000009", "Kint", "000001"}});
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD"},
                {{"00000000001", "Kiss Anna", "000001"}, {"00000000002", "Nagy Béla", "000002"}});
        // clang-format off
        Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",  "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_MHKOD"},
                {{"00000000001",   "Kiss Anna", 3,          "2019.03.05",  "270",      200000.0,    "000001"},
                 {"00000000001",   "Kiss Anna", 3,          "2019.03.05",  "320",      10000.4,     "000001"},
                 {"00000000001",   "Kiss Anna", 3,          "2019.03.05",  "321",      500.0,       "000001"},
                 {"00000000001",   "Kiss Anna", 3,          "2019.03.05",  "322",      99.5,        "000001"},
                 {"00000000001",   "Kiss Anna", 3,          "2019.03.05",  "300",      1000.0,      "000001"},
                 {"00000000001",   "Kiss Anna", 3,          "2019.03.05",  "301",      2000.0,      "000001"},
                 // a row of another workplace on a date chosen through an in-range row
                 {"00000000001",   "Kiss Anna", 3,          "2019.03.05",  "755",      150000.0,    "000009"},
                 {"00000000001",   "Kiss Anna", 3,          "2019.03.20",  "270",      50000.0,     "000001"},
                 {"00000000002",   "Nagy Béla", 3,          "2019.03.05",  "270",      100000.0,    "000002"},
                 {"00000000002",   "Nagy Béla", 3,          "2019.03.05",  "306",      4000.0,      "000002"},
                 // out of the workplace range: only this date, so the employee is not listed
                 {"00000000002",   "Nagy Béla", 3,          "2019.03.25",  "270",      777.0,       "000009"}});
        // clang-format on
    }

    void Start(TList_KifizJarulForm& form) { testsupport::Activate(form); }
    static double Day(int y, int m, int d) { return os::EncodeDate(y, m, d); }
};

TEST_F(ListKifizJarulTest, DefaultsAndTheStartButton) {
    TList_KifizJarulForm form;
    Start(form);
    EXPECT_EQ(form.windowTitle(), "Kifizetési listák/Kifizetési lista levonásokkal");
    EXPECT_EQ(form.Month("CurrencyEdit1"), 3);
    EXPECT_EQ(form.Month("CurrencyEdit2"), 3);
    EXPECT_EQ(form.Date("DateEdit1"), Day(2019, 3, 1));
    EXPECT_EQ(form.Date("DateEdit2"), Day(2019, 3, 25));
    EXPECT_EQ(form.Text("MaskEdit1"), "000001");
    EXPECT_EQ(form.Text("MaskEdit2"), "000009");
    EXPECT_EQ(form.Text("MaskEdit5"), "00000000001");
    EXPECT_EQ(form.Text("MaskEdit6"), "00000000002");
    EXPECT_FALSE(form.Checked("CheckBox1"));
    EXPECT_TRUE(form.Checked("CheckBoxListaDatum"));
    EXPECT_TRUE(form.BitBtn1->isEnabled());

    TCurrencyEdit* ig = form.MonthEdit("CurrencyEdit2");
    ig->clear();
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

// Keys only: Enter walks the fields to "Lekérdezés" and runs the list; Esc
// closes the preview, the focus is back on "Lekérdezés", and Enter runs the
// list again rather than closing the form with the ranges typed.
TEST_F(ListKifizJarulTest, EscFromThePreviewThenEnterRunsTheListAgain) {
    TList_KifizJarulForm form;
    Start(form);
    for (int i = 0; i < 20 && QApplication::focusWidget() != form.BitBtn1; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form.BitBtn1);
    for (size_t run = 1; run <= 2; ++run) {
        testsupport::AnswerPreview(
            dialogs, [](TNyomtatasForm& preview) { QTest::keyClick(&preview, Qt::Key_Escape); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialogs.Shown().size(), 2 * run);
        testsupport::Activate(form);  // as the window manager does once the preview is gone
        EXPECT_EQ(QApplication::focusWidget(), form.BitBtn1);
        EXPECT_TRUE(form.isVisible());
    }
}

TEST_F(ListKifizJarulTest, ItemizedDatesWithColumnsRoundedOnceALine) {
    os::FixedClock clock(Day(2019, 4, 1));
    TList_KifizJarulForm form;
    Start(form);
    form.SetValue("MaskEdit2", "000002");
    form.Check("CheckBox1")->setChecked(true);
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& p = pages[0];
    EXPECT_TRUE(p.contains("Hónap : | 03 - 03")) << p.join("\n").toStdString();
    EXPECT_TRUE(
        p.contains("Kifiz. dátum | Munkabér | Kereset | SZJA | NYJ 10% | EBJ term 4% | EBJ pénz 3% | "
                   "MPJ d. 1,5% | Nettó"));
    EXPECT_TRUE(p.contains("00000000001 | Kiss Anna"));
    // SZJA 10 000.4 + 500 + 99.5 = 10 599.9 rounds once to 10 600; 300 and 301
    // share "NYJ 10%"; the 755 row of workplace 000009 counts.
    EXPECT_TRUE(p.contains("2019.03.05 | 200000 | 0 | 10600 | 3000 | 0 | 0 | 0 | 150000"));
    EXPECT_TRUE(p.contains("2019.03.20 | 50000 | 0 | 0 | 0 | 0 | 0 | 0 | 0"));
    EXPECT_TRUE(p.contains("Összesen : | 250000 | 0 | 10600 | 3000 | 0 | 0 | 0 | 150000"));
    EXPECT_TRUE(p.contains("00000000002 | Nagy Béla"));
    EXPECT_TRUE(p.contains("2019.03.05 | 100000 | 0 | 0 | 0 | 4000 | 0 | 0 | 0"));
    EXPECT_FALSE(p.join("\n").contains("777"));
    EXPECT_EQ(p.last(), "Összesen : | 350000 | 0 | 10600 | 3000 | 4000 | 0 | 0 | 150000");
}

TEST_F(ListKifizJarulTest, UnticedTheDatesTakeNoRoomButStillCount) {
    os::FixedClock clock(Day(2019, 4, 1));
    TList_KifizJarulForm form;
    Start(form);
    form.SetValue("MaskEdit2", "000002");
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& p = pages[0];
    EXPECT_FALSE(p.join("\n").contains("2019.03.05"));
    EXPECT_FALSE(p.join("\n").contains("Kifiz. dátum"));
    const int anna = p.indexOf("00000000001 | Kiss Anna");
    ASSERT_GE(anna, 0);
    EXPECT_EQ(p[anna + 1], "250000 | 0 | 10600 | 3000 | 0 | 0 | 0 | 150000");
    EXPECT_EQ(p.last(), "Összesen : | 350000 | 0 | 10600 | 3000 | 4000 | 0 | 0 | 150000");
}

// A date is chosen through any of its rows in the workplace range, not only
// its first; a date paid in two months is one line with both months' rows;
// the dates print in their order, not their months'. The same lines whether
// the employee is one of most of the company (its months' rows read whole) or
// one of a few (his rows read by the key), and whether some rows lie outside
// the workplace range or none do.
TEST_F(ListKifizJarulTest, ADateCountsThroughAnyRowOfItsMonths) {
    // clang-format off
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",  "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_MHKOD"},
            {{"00000000002",   "Nagy Béla", 3,          "2019.03.25",  "755",      5000.0,      "000002"},
             {"00000000002",   "Nagy Béla", 2,          "2019.03.05",  "270",      1000.0,      "000009"},
             {"00000000002",   "Nagy Béla", 2,          "2019.02.10",  "270",      3.0,         "000009"},
             {"00000000002",   "Nagy Béla", 2,          "2019.03.30",  "306",      10.0,        "000002"},
             // a later month's row of a date in the range: not of the months asked for
             {"00000000002",   "Nagy Béla", 4,          "2019.03.30",  "306",      1000.0,      "000002"}});
    // clang-format on
    // Béla alone is one of a few employees.
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD"},
            {{"00000000003", "Tóth Cecília", "000001"},
             {"00000000004", "Varga Dénes", "000001"},
             {"00000000005", "Szabó Emma", "000001"}});
    const QStringList ketMunkahely = {"2019.03.05 | 101000 | 0 | 0 | 0 | 4000 | 0 | 0 | 0",
                                      "2019.03.25 | 777 | 0 | 0 | 0 | 0 | 0 | 0 | 5000",
                                      "2019.03.30 | 0 | 0 | 0 | 0 | 10 | 0 | 0 | 0",
                                      "Összesen : | 101777 | 0 | 0 | 0 | 4010 | 0 | 0 | 5000"};
    const QStringList mind = {"2019.02.10 | 3 | 0 | 0 | 0 | 0 | 0 | 0 | 0", ketMunkahely[0], ketMunkahely[1],
                              ketMunkahely[2], "Összesen : | 101780 | 0 | 0 | 0 | 4010 | 0 | 0 | 5000"};
    struct Eset {
        const char* elso;         // the employee range's first
        const char* munkahelyIg;  // the workplace range's last
        QStringList sorok;        // Béla's lines
    };
    for (const Eset& e :
         {Eset{"00000000001", "000002", ketMunkahely}, Eset{"00000000002", "000002", ketMunkahely},
          Eset{"00000000001", "000009", mind}, Eset{"00000000002", "000009", mind}}) {
        SCOPED_TRACE(std::string(e.elso) + " " + e.munkahelyIg);
        os::FixedClock clock(Day(2019, 4, 1));
        TList_KifizJarulForm form;
        Start(form);
        form.SetValue("CurrencyEdit1", 2);
        form.SetValue("CurrencyEdit2", 3);
        form.SetValue("DateEdit1", Day(2019, 2, 1));
        form.SetValue("DateEdit2", Day(2019, 3, 31));
        form.SetValue("MaskEdit2", e.munkahelyIg);
        form.SetValue("MaskEdit5", e.elso);
        form.SetValue("MaskEdit6", "00000000002");
        form.Check("CheckBox1")->setChecked(true);
        const std::vector<QStringList> pages = Run(form);
        ASSERT_EQ(pages.size(), 1u);
        const QStringList& p = pages[0];
        EXPECT_EQ(p.contains("00000000001 | Kiss Anna"), std::string(e.elso) == "00000000001");
        const int bela = p.indexOf("00000000002 | Nagy Béla");
        ASSERT_GE(bela, 0) << p.join("\n").toStdString();
        EXPECT_EQ(p.mid(bela + 1, e.sorok.size()), e.sorok) << p.join("\n").toStdString();
    }
}

// A company's year passes 32 bits: its totals print whole.
TEST_F(ListKifizJarulTest, TotalsBeyond32BitsPrintWhole) {
    // clang-format off
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV",  "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG",  "SF_MHKOD"},
            {{"00000000001",   "Kiss Anna", 3,          "2019.03.06",  "271",      2220000000.0, "000001"},
             {"00000000001",   "Kiss Anna", 3,          "2019.03.07",  "271",      2220000000.0, "000001"},
             {"00000000002",   "Nagy Béla", 3,          "2019.03.06",  "271",      -2220000000.0, "000002"}});
    // clang-format on
    TList_KifizJarulForm form;
    Start(form);
    form.SetValue("MaskEdit2", "000002");
    const std::vector<QStringList> pages = Run(form);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& p = pages[0];
    const int anna = p.indexOf("00000000001 | Kiss Anna");
    ASSERT_GE(anna, 0) << p.join("\n").toStdString();
    EXPECT_EQ(p[anna + 1], "250000 | 4440000000 | 10600 | 3000 | 0 | 0 | 0 | 150000");
    EXPECT_EQ(p.last(), "Összesen : | 350000 | 2220000000 | 10600 | 3000 | 4000 | 0 | 0 | 150000");
    EXPECT_TRUE(form.BitBtn1->isEnabled());
}

TEST_F(ListKifizJarulTest, ExportsToPdf) {
    os::FixedClock clock(Day(2019, 4, 1) + os::EncodeTime(8, 0, 0));
    TList_KifizJarulForm form;
    Start(form);
    testsupport::PdfExport pdf(dialogs);
    form.BitBtn1->click();
    pdf.Check();
    EXPECT_EQ(pdf.pages, 1);
}

}  // namespace
