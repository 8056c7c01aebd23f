// Every list, every page of it, run with the widest values the shipped data
// and the fields allow, prints each text whole, apart and at reading size.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>

#include "controls/NumEdits.h"
#include "datasupply/List_PenztarAdatsz.h"
#include "datasupply/MNYPadatszolg.h"
#include "lists/fit/FitFixture.h"
#include "lists/occasional/List_Adatlap.h"
#include "lists/occasional/List_Berkarton.h"
#include "lists/occasional/List_EFOigazolas.h"
#include "lists/occasional/List_EKHOigazolas.h"
#include "lists/occasional/List_Foglig.h"
#include "lists/occasional/List_MunkidoKedv.h"
#include "lists/occasional/List_Munkig.h"
#include "lists/occasional/List_NYENYI.h"
#include "lists/occasional/List_Szab.h"
#include "lists/occasional/List_SzabKerFelh.h"
#include "lists/payment/List_Berlap.h"
#include "lists/payment/List_Cimletjegyz.h"
#include "lists/payment/List_EVMNYPbevall.h"
#include "lists/payment/List_Jogcim.h"
#include "lists/payment/List_Kifiz.h"
#include "lists/payment/List_KifizJarul.h"
#include "lists/payment/List_MNYP.h"
#include "lists/payment/List_MNYPbevall.h"
#include "lists/summary/List_BevEll.h"
#include "lists/summary/List_BevalSeg.h"
#include "lists/summary/List_Fokfel.h"
#include "lists/summary/List_JarulOssz.h"
#include "lists/summary/List_JogcimOssz.h"
#include "lists/summary/List_KoltsFeloszt.h"
#include "lists/summary/List_MunkidoKedvOssz.h"
#include "lists/summary/List_SZHAkedv.h"
#include "lists/summary/List_Stat.h"
#include "lists/summary/List_UtalTetel.h"
#include "masterdata/List_TorzsDolgozo.h"
#include "masterdata/List_TorzsJogcim.h"
#include "masterdata/List_TorzsKifhely.h"
#include "masterdata/List_TorzsMhely.h"
#include "masterdata/List_Torzslap.h"
#include "masterdata/TorzskezDolgozo.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "tax/annual/List_AdoelolegElsoHazasNyil.h"
#include "tax/annual/List_AdoelolegKedvNyil.h"
#include "tax/annual/List_AdoelolegSzamNyil.h"
#include "tax/annual/List_CsalkedvNyil.h"
#include "tax/annual/List_K30.h"
#include "tax/annual/List_M29.h"
#include "tax/annual/List_M30.h"
#include "tax/annual/List_Nyilat.h"

namespace {

using fittest::FitCheck;

class ListFitTest : public fittest::FitTest {
protected:
    // Runs every list, the employee form's sheets and the fund data
    // supply's summary, each into a check of its own handed to `record`.
    // `coverage`, when given, adds up what every run printed.
    void WalkEveryList(const std::function<void(const FitCheck&)>& record,
                       fittest::Coverage* coverage = nullptr);
};

// Names in capitals, as many firms keep them: they print wider than in mixed
// case.
class CapitalsFitTest : public ListFitTest {
protected:
    CapitalsFitTest() { letters = fittest::Letters::Capitals; }
};

using Make = std::function<std::unique_ptr<ListForm>()>;
using Fill = std::function<void(ListForm&)>;  // what a user types before starting

template <class F>
Make Form() {
    return [] { return std::make_unique<F>(); };
}

struct FitList {
    const char* name;
    Make make;
    Fill fill;
};

// Month and payment-date ranges over the whole year: a year's sums are the
// widest a list prints.
void WholeYear(ListForm& form) {
    if (form.MonthEdit("CurrencyEdit1") && form.MonthEdit("CurrencyEdit2")) form.SetValue("CurrencyEdit1", 1);
    if (form.DateEdit("DateEdit1") && form.DateEdit("DateEdit2")) form.SetValue("DateEdit1", "2019.01.01");
}

// Runs every start button of the list's form into `check`.
void RunList(const FitList& list, const std::function<void(QWidget&)>& show) {
    std::unique_ptr<ListForm> form = list.make();
    show(*form);
    WholeYear(*form);
    if (list.fill) list.fill(*form);
    for (QPushButton* start : form->StartButtons()) {
        EXPECT_TRUE(start->isEnabled()) << start->text().toStdString();
        if (start->isEnabled()) start->click();
    }
    form->close();
}

std::vector<FitList> EveryList() {
    const Fill none;
    const Fill employee = [](ListForm& f) { f.SetValue("MaskEdit5", "99999999999"); };
    const Fill itemised = [](ListForm& f) { f.Check("CheckBox1")->setChecked(true); };
    return {
        // occasional lists and certificates
        {"Adatlap", Form<TList_AdatlapForm>(), none},
        {"Berkarton", Form<TList_BerkartonForm>(), none},
        {"EFOigazolas", Form<TList_EFOigazolasForm>(), none},
        {"EKHOigazolas", Form<TList_EKHOigazolasForm>(), employee},
        {"Foglig", Form<TList_FogligForm>(), none},
        {"MunkidoKedv", Form<TList_MunkidoKedvForm>(), employee},
        {"Munkig", Form<TList_MunkigForm>(), none},
        {"NYENYI", Form<TList_NYENYIForm>(), none},
        {"Szab", Form<TList_SzabForm>(), none},
        {"SzabKerFelh", Form<TList_SzabKerFelhForm>(), none},
        // payment lists
        {"Berlap", Form<TList_BerlapForm>(), none},
        {"Berlap havi", Form<TList_BerlapForm>(),
         [](ListForm& f) {
             for (const char* option : {"CheckBox3", "CheckBoxAtvetelDatuma", "CheckBox4"})
                 f.Check(option)->setChecked(true);
         }},
        // October's payslip is paid out: its banknote split prints.
        {"Berlap október", Form<TList_BerlapForm>(),
         [](ListForm& f) {
             f.SetValue("CurrencyEdit1", 10);
             f.SetValue("DateEdit1", "2019.10.28");
         }},
        {"Cimletjegyz", Form<TList_CimletjegyzForm>(), none},
        {"EVMNYPbevall", Form<TList_EVMNYPbevallForm>(), none},
        {"Jogcim", Form<TList_JogcimForm>(), [](ListForm& f) { f.SetValue("MaskEdit7", "270"); }},
        {"Kifiz", Form<TList_KifizForm>(), none},
        {"KifizJarul", Form<TList_KifizJarulForm>(), itemised},
        {"MNYP", Form<TList_MNYPForm>(), none},
        {"MNYPbevall", Form<TList_MNYPbevallForm>(),
         [](ListForm& f) {
             for (const char* combo : {"ComboBox1", "ComboBox2"}) f.Combo(combo)->setCurrentIndex(2);
         }},
        // summary lists
        {"BevEll", Form<TList_BevEllForm>(), none},
        {"BevEll utalandó", Form<TList_BevEllForm>(),
         [](ListForm& f) {
             for (QCheckBox* month : f.findChildren<QCheckBox*>(QRegularExpression("^cbHo")))
                 month->setChecked(true);
         }},
        {"BevalSeg", Form<TList_BevalSegForm>(), none},
        {"Fokfel", Form<TList_FokfelForm>(), [](ListForm& f) { f.Check("CheckBox3")->setChecked(true); }},
        {"JarulOssz", Form<TList_JarulOsszForm>(), itemised},
        {"JogcimOssz", Form<TList_JogcimOsszForm>(), itemised},
        {"KoltsFeloszt", Form<TList_KoltsFelosztForm>(), itemised},
        {"MunkidoKedvOssz", Form<TList_MunkidoKedvOsszForm>(), none},
        {"SZHAkedv", Form<TList_SZHAkedvForm>(), none},
        {"Stat", Form<TList_StatForm>(), none},
        {"UtalTetel", Form<TList_UtalTetelForm>(), none},
        {"PenztarAdatsz", Form<TList_PenztarAdatszForm>(), none},
        // master data
        {"TorzsKifhely", Form<TList_TorzsKifhelyForm>(), none},
        {"TorzsMhely", Form<TList_TorzsMhelyForm>(), none},
        {"TorzsJogcim", Form<TList_TorzsJogcimForm>(), none},
        {"TorzsDolgozo", Form<TList_TorzsDolgozoForm>(), none},
        {"Torzslap", Form<TList_TorzslapForm>(), none},
        // annual tax
        {"M30", Form<TList_M30Form>(), none},
        {"M29", Form<TList_M29Form>(), none},
        {"K30", Form<TList_K30Form>(), none},
        {"Nyilat", Form<TList_NyilatForm>(), none},
        {"AdoelolegKedvNyil", Form<TList_AdoelolegKedvNyilForm>(), none},
        {"AdoelolegSzamNyil", Form<TList_AdoelolegSzamNyilForm>(), none},
        {"AdoelolegElsoHazasNyil", Form<TList_AdoelolegElsoHazasNyilForm>(), none},
        {"CsalkedvNyil", Form<TList_CsalkedvNyilForm>(), none},
    };
}

// The texts the layouts leave empty whatever the data: by layout and the
// control (its place, or its field or name).
const struct {
    const char* layout;
    const char* control;
    const char* why;
} kLeftEmpty[] = {
    {"List_AdatlapQRForm", "S175A", "nothing fills the name of row 175"},
    {"List_AdoelolegSzamNyilQRForm", "QRLabelAdoszam", "the employee writes his tax number in"},
    {"List_JovIgQRForm", "M08", "a spare column"},
    {"List_MNYPQRbevallForm", "page header left empty the text at 90, 61 mm",
     "a tax number of eleven digits prints in its own box"},
    {"List_MNYPQRbevallForm", "detail left empty the text at 150, 27 mm",
     "a tax number of eleven digits prints in its own box"},
    {"List_MNYPQRbevallForm", "at 105, 7 mm", "the passport number prints for a member without TAJ"},
    {"List_MNYPadatszOsszQRForm", "at 91, 201 mm", "the late payment file is never written"},
    {"List_NYENYIQRForm", "at 60, 98 mm", "the employer's tax identifier is left blank"},
    {"List_NYENYIQRForm", "at 158, 111 mm", "a membership ends only for a member who left his fund"},
    {"List_NYENYIQRForm", "at 156, 134 mm", "sections 9.10 and 9.11 are filled in by hand"},
    {"List_NYENYIQRForm", "at 174, 134 mm", "sections 9.10 and 9.11 are filled in by hand"},
    {"List_PenztarAdatszQRForm", "at 75, 57 mm", "the passport number is left blank"},
    {"List_PenztarAdatszQRForm", "at 75, 91 mm", "the legal title code is filled in by hand"},
};

void ListFitTest::WalkEveryList(const std::function<void(const FitCheck&)>& record,
                                fittest::Coverage* coverage) {
    for (const FitList& list : EveryList()) {
        SCOPED_TRACE(list.name);
        FitCheck check;
        check.coverage = coverage;
        RunList(list, [](QWidget& form) { Show(form); });
        record(check);
    }
    // The current employee's registration sheets, from the employee form.
    {
        SCOPED_TRACE("TorzskezDolgozo");
        FitCheck check;
        check.coverage = coverage;
        TTorzskezDolgozoForm form;
        form.show();
        // The sole trader, who left on the year's last day, as chosen in the grid.
        EXPECT_TRUE(DM1->TableDolgozo->Locate("DG_TORZSSZAM", kSoleTrader));
        for (QPushButton* sheet : {form.BitBtn14, form.BitBtn17}) sheet->click();
        form.close();
        EXPECT_EQ(check.previews, 2);
        record(check);
    }
    // The fund data supply's summary sheet, once November is collected.
    {
        SCOPED_TRACE("MNYPadatszolg");
        FitCheck check;
        check.coverage = coverage;
        TMNYPadatszolgForm form;
        Show(form);
        form.MonthEdit("CurrencyEdit1")->SetValue(11);
        form.Edit("MaskEdit7")->setText("9999");
        form.BitBtn1->click();
        form.BitBtn3->click();
        form.close();
        record(check);
    }
}

TEST_F(CapitalsFitTest, EveryListPrintsItsWidestValuesWholeApartAndAtReadingSize) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(23, 59, 59));
    std::map<QString, double> smallest;
    std::map<QString, int> pages;
    fittest::Coverage coverage;
    WalkEveryList(
        [&](const FitCheck& check) {
            EXPECT_GT(check.previews, 0) << "no list was shown:\n" << check.messages.join('\n').toStdString();
            EXPECT_TRUE(check.empty.isEmpty()) << "no rows printed: " << check.empty.join(", ").toStdString();
            EXPECT_TRUE(check.findings.isEmpty()) << check.findings.join('\n').toStdString();
            for (const auto& [layout, size] : check.smallest)
                if (!smallest.count(layout) || size < smallest[layout]) smallest[layout] = size;
            for (const auto& [layout, n] : check.pages) pages[layout] += n;
        },
        &coverage);
    QStringList gaps = coverage.Gaps();
    gaps.removeIf([](const QString& gap) {
        for (const auto& e : kLeftEmpty)
            if (gap.startsWith(QString(e.layout) + ": ") && gap.contains(QString::fromUtf8(e.control)))
                return true;
        return false;
    });
    EXPECT_TRUE(gaps.isEmpty()) << gaps.join('\n').toStdString();
    std::printf("smallest text printed, by layout (pages):\n");
    for (const auto& [layout, size] : smallest)
        std::printf("  %-36s %4.1f pt (%d)\n", layout.toUtf8().constData(), size, pages[layout]);
}

// Negative amounts of the same widths, a sign wider, print whole too, with
// names in mixed case. (A list that prints only what is to be paid out may
// print no rows of them.)
TEST_F(ListFitTest, EveryListPrintsNegativeAmountsWhole) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(23, 59, 59));
    fittest::NegateAmounts();
    WalkEveryList([](const FitCheck& check) {
        EXPECT_TRUE(check.findings.isEmpty()) << check.findings.join('\n').toStdString();
    });
}

// A company of a thousand employees: the lists that add up a company's year
// or month print its ten-digit sums, its hours of seven digits and two
// decimals, and the labour statistics' every cell whole. (An employee's own
// widest amounts are the main run's: the lists of a page per employee are
// left out.)
TEST_F(ListFitTest, ACompanysYearOfAThousandEmployeesPrintsItsSumsWhole) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(23, 59, 59));
    AddThousandEmployees();
    const std::set<std::string> company = {
        "Kifiz",      "KifizJarul", "Cimletjegyz", "Jogcim",          "MNYP",
        "MNYPbevall", "JogcimOssz", "JarulOssz",   "KoltsFeloszt",    "Stat",
        "UtalTetel",  "BevEll",     "BevalSeg",    "MunkidoKedvOssz", "Fokfel"};
    int run = 0;
    for (const FitList& list : EveryList()) {
        if (!company.count(list.name)) continue;
        SCOPED_TRACE(list.name);
        ++run;
        FitCheck check;
        const bool item = std::string(list.name) == "Jogcim";  // the list of one item needs it
        RunList({list.name, list.make, item ? list.fill : Fill()}, [](QWidget& form) { Show(form); });
        EXPECT_GT(check.previews, 0) << check.messages.join('\n').toStdString();
        EXPECT_TRUE(check.findings.isEmpty()) << check.findings.join('\n').toStdString();
    }
    EXPECT_EQ(run, int(company.size()));
    // The labour statistics were measured with a number in every cell the
    // payroll fills (leased workers and their like are not in it).
    db::Table stat;
    stat.DatabaseName = AktualisAlias;
    stat.TableName = StatTabla().TableName();
    stat.Open();
    stat.First();
    const std::set<std::string> unfilled = {"S16B", "S16C", "S16D", "S17A", "S110A", "S26A"};
    for (const std::string& cell : StatMezok()) {
        if (unfilled.count(cell)) continue;
        EXPECT_NE(stat.FieldByName(cell).AsFloat(), 0) << cell;
    }
    stat.Close();
}

using fittest::Bands;

// The columns widened to their widest values leave no millimetre to spare:
// each narrowed by one, the run finds its widest text cut. (A box that
// shrinks a long value has room to spare by design.)
TEST_F(ListFitTest, FindsAWidenedColumnNarrowedByAMillimetre) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(23, 59, 59));
    const struct {
        FitList list;
        const char* layout;
        QString column;  // a control's name or caption
        QString widest;  // the text it then cuts
    } cases[] = {
        {{"M30", Form<TList_M30Form>(), {}},
         "List_M30QRForm",
         "Megállapított EBJ és NYJ összege",
         "Megállapított EBJ és NYJ összege"},
        {{"TorzsDolgozo", Form<TList_TorzsDolgozoForm>(), {}},
         "List_TorzsDolgozoQRForm",
         "Belépés dátuma",
         "Belépés dátuma"},
        {{"TorzsDolgozo", Form<TList_TorzsDolgozoForm>(), {}},
         "List_TorzsDolgozoQRForm",
         "Alkalm. min.",
         "Alkalm. min."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        FitCheck check;
        int narrowed = 0;
        check.change = [&](report::Report& r) {
            if (r.ReportTitle != c.layout) return;
            const std::vector<report::Band*> bands = Bands(r);
            double left = -1, width = -1;
            for (report::Band* band : bands)
                for (const report::Control& control : band->Controls())
                    if (control.Name == c.column || control.Caption == c.column)
                        left = control.Left, width = control.Width;
            for (report::Band* band : bands)
                for (report::Control& control : band->Controls())
                    if (control.Left == left && control.Width == width) control.Width -= 1, ++narrowed;
        };
        RunList(c.list, [this](QWidget& form) { Show(form); });
        EXPECT_GT(narrowed, 0);
        EXPECT_TRUE(check.findings.join('\n').contains('"' + c.widest + "\" needs"))
            << check.findings.join('\n').toStdString();
    }
}

// The check sees amounts that run together: the payment list with
// deductions with its first column's amounts moved 2 mm towards the next.
TEST_F(ListFitTest, FindsAmountsMovedCloserThanADigit) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(23, 59, 59));
    FitCheck check;
    int moved = 0;
    check.change = [&moved](report::Report& r) {
        double right = -1;
        for (const report::Control& c : r.ColumnHeader()->Controls())
            if (c.Caption == QStringLiteral("Munkabér")) right = c.Left + c.Width;
        ASSERT_GE(right, 0);
        std::vector<report::Band*> bands = {r.Detail(), r.Summary()};
        for (const auto& b : r.SubDetails()) bands.push_back(b.get());
        for (report::Band* band : bands)
            for (report::Control& c : band->Controls())
                if (c.Kind == report::ControlKind::Computed && std::abs(c.Left + c.Width - right) < 0.01)
                    c.Left += 2, ++moved;
    };
    TList_KifizJarulForm form;
    Show(form);
    form.BitBtn1->click();
    form.close();
    ASSERT_EQ(check.previews, 1);
    EXPECT_GT(moved, 0);
    const QRegularExpression together("\" (collides with|stands less than a digit's width from) \"");
    EXPECT_TRUE(check.findings.join('\n').contains(together)) << check.findings.join('\n').toStdString();
}

}  // namespace
