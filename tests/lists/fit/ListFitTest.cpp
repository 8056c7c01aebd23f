// Every list, every page of it, run with the widest values the shipped data
// and the fields allow, prints each text whole, apart and at reading size.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <memory>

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

class ListFitTest : public fittest::FitTest {};

// The run in mixed case and in capitals.
class EveryListFitTest : public fittest::FitTest, public ::testing::WithParamInterface<fittest::Letters> {
protected:
    EveryListFitTest() { letters = GetParam(); }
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

// Runs every start button of the list's form into `check`.
void RunList(const FitList& list, const std::function<void(QWidget&)>& show) {
    std::unique_ptr<ListForm> form = list.make();
    show(*form);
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
             f.SetValue("DateEdit1", "2019.10.31");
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

TEST_P(EveryListFitTest, PrintsItsWidestValuesWholeApartAndAtReadingSize) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(23, 59, 59));
    std::map<QString, double> smallest;
    std::map<QString, int> pages;
    fittest::Coverage coverage;
    auto record = [&](const FitCheck& check) {
        EXPECT_GT(check.previews, 0) << "no list was shown:\n" << check.messages.join('\n').toStdString();
        EXPECT_TRUE(check.empty.isEmpty()) << "no rows printed: " << check.empty.join(", ").toStdString();
        EXPECT_TRUE(check.findings.isEmpty()) << check.findings.join('\n').toStdString();
        for (const auto& [layout, size] : check.smallest)
            if (!smallest.count(layout) || size < smallest[layout]) smallest[layout] = size;
        for (const auto& [layout, n] : check.pages) pages[layout] += n;
    };
    for (const FitList& list : EveryList()) {
        SCOPED_TRACE(list.name);
        FitCheck check;
        check.coverage = &coverage;
        RunList(list, [this](QWidget& form) { Show(form); });
        record(check);
    }
    // The current employee's registration sheets, from the employee form.
    {
        SCOPED_TRACE("TorzskezDolgozo");
        FitCheck check;
        check.coverage = &coverage;
        TTorzskezDolgozoForm form;
        form.show();
        for (QPushButton* sheet : {form.BitBtn14, form.BitBtn17}) sheet->click();
        form.close();
        EXPECT_EQ(check.previews, 2);
        record(check);
    }
    // The fund data supply's summary sheet, once November is collected.
    {
        SCOPED_TRACE("MNYPadatszolg");
        FitCheck check;
        check.coverage = &coverage;
        TMNYPadatszolgForm form;
        Show(form);
        form.MonthEdit("CurrencyEdit1")->SetValue(11);
        form.Edit("MaskEdit7")->setText("9999");
        form.BitBtn1->click();
        form.BitBtn3->click();
        form.close();
        EXPECT_EQ(check.previews, 1);
        record(check);
    }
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

INSTANTIATE_TEST_SUITE_P(Letters, EveryListFitTest,
                         ::testing::Values(fittest::Letters::Mixed, fittest::Letters::Capitals),
                         [](const auto& info) {
                             return info.param == fittest::Letters::Mixed ? "MixedCase" : "Capitals";
                         });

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

// The check sees a layout that no longer holds its widest value: the payment
// list with deductions with its widest column narrowed by 2 mm.
TEST_F(ListFitTest, FindsAColumnNarrowedByTwoMillimetres) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(23, 59, 59));
    FitCheck check;
    check.change = [](report::Report& r) {
        double left = -1;
        for (const report::Control& c : r.ColumnHeader()->Controls())
            if (c.Caption == QStringLiteral("Munkabér")) left = c.Left;
        ASSERT_GE(left, 0);
        std::vector<report::Band*> bands = {r.ColumnHeader(), r.Detail(), r.Summary()};
        for (const auto& b : r.SubDetails()) bands.push_back(b.get());
        for (report::Band* band : bands)
            for (report::Control& c : band->Controls())
                if (c.Left == left) c.Width -= 2;
    };
    TList_KifizJarulForm form;
    Show(form);
    form.BitBtn1->click();
    form.close();
    ASSERT_EQ(check.previews, 1);
    EXPECT_TRUE(check.findings.join('\n').contains("\"999999999\" needs"))
        << check.findings.join('\n').toStdString();
}

}  // namespace
