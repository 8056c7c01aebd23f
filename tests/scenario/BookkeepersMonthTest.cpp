// A bookkeeper's month in the real program, from an empty home: the first
// start and the company, the master data typed into their forms, the group
// payroll of March 2019, the lists and files of the month, a backup and a
// restore. Every payroll figure below is worked out by hand from the 2019
// rates the program ships; every written file goes to its own judge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScenarioSupport.h"
#include "app/Fomenu.h"
#include "backup/MentesZip.h"
#include "controls/ComboEdits.h"
#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "controls/NumEdits.h"
#include "core/DataModule1.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "core/helpers/KimenetiMappa.h"
#include "core/helpers/SegedUnit.h"
#include "datasupply/BankiUt.h"
#include "datasupply/NYENYIadatszolg.h"
#include "datasupply/NyugPMod.h"
#include "lists/payment/List_Berlap.h"
#include "lists/payment/List_Cimletjegyz.h"
#include "lists/payment/List_Kifiz.h"
#include "lists/summary/List_Stat.h"
#include "masterdata/TorzskezCegek.h"
#include "masterdata/TorzskezDolgozo.h"
#include "masterdata/TorzskezKifhely.h"
#include "masterdata/TorzskezMhely.h"
#include "masterdata/TorzskezRJogcim.h"
#include "payroll/Szamfejt.h"
#include "payroll/UjJogcim.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/DatasetGridModel.h"
#include "support/DialogTest.h"
#include "support/ListFixture.h"
#include "support/TestSupport.h"
#include "tax/annual/Ado_M30mod.h"
#include "tax/annual/Ado_M30ossz.h"
#include "tax/monthly/FormXmlCheck.h"
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABadatsz.h"
#include "tax/monthly/MABosszesites.h"

namespace {

using scenario::Activate;
using scenario::CheckXml;
using scenario::Count;
using scenario::Keys;
using scenario::Type;
namespace fs = std::filesystem;
using Amounts = std::map<std::string, double>;

// An employee as the bookkeeper types it.
struct Employee {
    const char* id;
    const char* name;
    const char* taxId;
    const char* taj;
    const char* entry;
    const char* wageForm;  // 1 monthly, 2 hourly
    const char* wage;
    const char* feor;      // the occupation code
    const char* children;  // "" for none
    const char* fund;      // "" for none
};

// The saved payroll rows of the month: employee -> code -> amount.
std::map<std::string, Amounts> SavedPayroll(int month = 3) {
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL("SELECT SF_DGTORZSSZAM, SF_JCKOD, SF_OSSZEG FROM \"Szamfejt_001\" WHERE SF_HONAP = " +
             std::to_string(month));
    q.Open();
    std::map<std::string, Amounts> out;
    for (q.First(); !q.Eof(); q.Next())
        out[q.FieldByName("SF_DGTORZSSZAM").AsString()][q.FieldByName("SF_JCKOD").AsString()] +=
            q.FieldByName("SF_OSSZEG").AsFloat();
    return out;
}

// A list's preview answered with a PDF export of its pages.
struct Exported {
    std::string pdf;
    int pages = 0;
    QStringList text;  // the printed lines of every page
};
void ExportPdf(testsupport::ScriptedDialogs& dialogs, Exported& out) {
    testsupport::AnswerPreview(dialogs, [&dialogs, &out](TNyomtatasForm& preview) {
        const report::PagePrinter& p = preview.QuickRep->PagePrinter();
        out.pages = p.PageCount();
        for (int i = 1; i <= out.pages; ++i) out.text << testsupport::PageLines(p, i).join("\n");
        dialogs.Then([&out](const ui::DialogRequest& r) {
            out.pdf = (r.value + ".PDF").toStdString();
            return ui::DialogAnswer{ui::Ok, r.value, 0};
        });
        preview.BitBtn10->click();
        preview.BitBtn2->click();
    });
}
// qpdf finds the file sound and counts the preview's pages in it.
void CheckPdf(const Exported& e) {
    std::string out;
    ASSERT_EQ(testsupport::RunCommand("qpdf --check '" + e.pdf + "'", &out), 0) << e.pdf << out;
    ASSERT_EQ(testsupport::RunCommand("qpdf --show-npages '" + e.pdf + "'", &out), 0) << out;
    EXPECT_EQ(std::stoi(out), e.pages) << e.pdf;
}
class BookkeepersMonth : public scenario::ScenarioTest {
protected:
    // The last days of March: the payroll form proposes March.
    BookkeepersMonth() { clock.emplace(os::EncodeDate(2019, 3, 29) + os::EncodeTime(16, 0, 0)); }
};

TEST_F(BookkeepersMonth, FromAnEmptyHomeToARestoredCompany) {
    // --- The first start: the user name, then the register for the first company.
    dialogs.AnswerText("Minta Bériroda");
    dialogs.AnswerModal([this](QDialog& d) {
        auto& reg = static_cast<TTorzskezCegekForm&>(d);
        EXPECT_EQ(d.objectName(), "TorzskezCegekForm");
        Activate(reg);
        reg.BitBtn5->click();  // Felvitel
        EXPECT_EQ(reg.CG_KOD->Text(), "001");
        Keys(reg.CG_NEV, "Őrség Tűzifa Kft.");
        Keys(reg.CG_RNEV, "Őrség");
        QTest::keyClicks(reg.CG_ADOSZAM, "12345676242");
        if (auto* bank = reg.findChild<QLineEdit*>("CG_BANKSZLA"))
            QTest::keyClicks(bank, "117730161111101800000000");
        dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
        reg.BitBtn11->click();
        EXPECT_TRUE(reg.UjCegKesz);
        return 0;
    });
    main = std::make_unique<TFomenuForm>();
    main->show();
    ASSERT_EQ(main->FormShow(), StartState::CompanySelected);
    EXPECT_EQ(dialogs.Caption(0), "Felhasználó");
    EXPECT_EQ(main->Label2->text(), "001");
    EXPECT_EQ(main->Label4->text(), "Őrség Tűzifa Kft.");
    EXPECT_EQ(main->Label6->text(), "Őrség");
    EXPECT_EQ(db::Engine::AliasPath(AktualisAlias), home.Path() + "/Tavrina/2019");
    if (const char* shots = std::getenv("TAVRINA_SCENARIO_SHOTS"))
        QCoreApplication::processEvents(), main->grab().save(QString(shots) + "/main-window.png");

    // --- A payment place and a workplace, through their maintenance forms.
    PaymentPlaceAndWorkplace();

    // --- The private pension fund of the fund member (the register is shared
    // by every company; its grid is typed into through the dataset, as the
    // fund register's own test does).
    {
        TNyugPModForm form;
        Activate(form);
        form.findChild<QPushButton*>("BitBtn5")->click();
        db::Table& nyugp = *DM1->TableNyugP;
        ASSERT_EQ(nyugp.State(), db::DatasetState::Insert);
        nyugp.FieldByName("NP_KOD").SetAsString("0125");
        nyugp.FieldByName("NP_NEV").SetAsString("Első Magánnyugdíjpénztár");
        form.findChild<QPushButton*>("BitBtn11")->click();
        EXPECT_EQ(nyugp.State(), db::DatasetState::Browse);
        dialogs.Answer(ui::Yes);
        form.close();
    }

    // --- Seven employees through the employee form, typed as a newcomer
    // types them: identity, entry, wage, employment kind and occupation. The
    // contributions of an employment and the codes of the data supplies are
    // the form's defaults, never typed by hand.
    // clang-format off
    const Employee employees[] = {
        {"00000000001", "Havi Anna",         "8123456786", "123456788", "20150105", "1", "300000", "4121", "",  ""},
        {"00000000002", "Órabéres Olga",     "8123456794", "223456781", "20160301", "2", "1200",   "7223", "",  ""},
        {"00000000003", "Kétgyermekes Kálmán","8123456808","323456784", "20170901", "1", "350000", "2511", "2", ""},
        {"00000000004", "Pénztártag Péter",  "8123456816", "423456787", "20180115", "1", "250000", "3611", "",  "0125"},
        {"00000000005", "Belépő Bence",      "8123456824", "523456780", "20190310", "1", "210000", "9112", "",  ""},
        {"00000000006", "Alap Aladár",       "8123456832", "623456783", "20180601", "1", "300000", "8211", "",  ""},
        {"00000000007", "Beteg Béla",        "8123456840", "723456786", "20170201", "1", "300000", "7511", "",  ""},
    };
    // clang-format on
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        auto type = [&f](const char* control, const QString& text) {
            Type(f.PageControl1, f.findChild<QWidget*>(control), text, f.DG_NEV);
        };
        for (const Employee& e : employees) {
            f.BitBtn5->click();
            ASSERT_EQ(f.Mode(), 1) << e.id;
            type("DG_TORZSSZAM", e.id);
            type("DG_NEV", e.name);
            type("DG_BELEPDAT", e.entry);
            type("DG_ADOAZ", e.taxId);
            type("DG_TAJSZ", e.taj);
            type("DG_SZULDAT", "19800101");
            type("DG_SZULHELY", "Szombathely");
            type("DG_MHKOD", "000001");
            type("DG_FEOR", e.feor);
            type("DG_BERFORM", e.wageForm);
            type("DG_ALKMIN", "1");
            type("DG_ALAPBER", e.wage);
            if (*e.children) type("DG_GYERMSZAM", e.children);
            if (*e.fund) {
                type("DG_MNYP", e.fund);
                type("DG_MNYPBEDAT", e.entry);  // a member of the fund since he came
            }
            // The contributions the employment carries, ticked by the form.
            for (const char* box :
                 {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA"}) {
                auto* b = f.findChild<QCheckBox*>(box);
                ASSERT_NE(b, nullptr) << box;
                EXPECT_TRUE(b->isChecked()) << e.id << " " << box;
            }
            // And the codes of an employment, in the monthly declaration and
            // the pension insurance records alike.
            for (const char* code : {"DG_ALKMINADATSZ", "DG_NYENYIJOGVKOD"})
                EXPECT_EQ(f.findChild<QLineEdit*>(code)->text(), "20") << e.id << " " << code;
            EXPECT_EQ(f.findChild<QLineEdit*>("DG_JSORSZADATSZ")->text(), "1") << e.id;
            ASSERT_TRUE(f.BitBtn11->isEnabled()) << e.id;
            dialogs.Answer(ui::Yes);  // "Valóban hozzá szeretné adni a rekordot?"
            f.BitBtn11->click();
            ASSERT_EQ(f.Mode(), 0) << e.id;
        }
        EXPECT_EQ(DM1->TableDolgozo->RecordCount(), 7);
        ASSERT_TRUE(DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant("00000000003")));
        // Two children: 133 330 of tax base each.
        EXPECT_EQ(DM1->TableDolgozo->FieldByName("DG_CSALKEDV").AsFloat(), 266660);
    });

    // --- A standing item: Havi Anna's monthly premium of 20 000, paid by
    // transfer to her own account.
    Through<TTorzskezRJogcimForm>("MNU_Torzsk_RJ", [&](TTorzskezRJogcimForm& f) {
        f.BitBtn5->click();
        QTest::keyClicks(f.RJ_DGTORZSSZAM, "00000000001");
        QTest::keyClick(f.RJ_DGTORZSSZAM, Qt::Key_Return);
        QTest::keyClicks(f.RJ_JCKOD, "120");
        Type(f.PageControl1, f.RJ_OSSZEG, "20000", f.RJ_SORSZAM);
        Type(f.PageControl1, f.RJ_KEDVNEV, "Havi Anna", f.RJ_SORSZAM);
        Type(f.PageControl1, f.findChild<QWidget*>("RJ_KEDVSZAMLASZ"), "117730162222222200000000",
             f.RJ_SORSZAM);
        dialogs.Answer(ui::Yes);
        f.BitBtn11->click();
        EXPECT_EQ(DM1->TableRJogcim->RecordCount(), 1);
        EXPECT_EQ(DM1->TableRJogcim->FieldByName("RJ_OSSZEG").AsFloat(), 20000);
    });

    // --- The group payroll of March for the workplace, each employee saved
    // with "Rögzítés".
    // 2019 rates: pension 10 %, health 4 % in kind and 3 % in cash, labour
    // market 1.5 %, income tax 15 %; the employer's social contribution tax
    // 19.5 % and vocational contribution 1.5 %. March 2019 has 20 working
    // days and the 15th, a paid holiday on a Friday. The new company keeps
    // the register's "távolléti díj" setting: a monthly wage holds the
    // holiday ("100" alone), an hourly wage pays it as "102F". The payable
    // is rounded to 5 forints. The contributions as computed (700A to 707A)
    // are those deducted: no family allowance is left for them.
    // clang-format off
    const std::map<std::string, Amounts> expected = {
        // 300 000 + the premium 20 000 = 320 000; pension 32 000, labour
        // 4 800, health 12 800 + 9 600, tax 48 000; net 320 000 * 0.665 =
        // 212 800; employer 62 400 and 4 800.
        {"00000000001", {{"100", 300000}, {"120", 20000}, {"300", 32000}, {"700A", 32000}, {"304", 4800},
                         {"306", 12800}, {"706A", 12800}, {"307", 9600}, {"707A", 9600}, {"320", 48000},
                         {"748", 212800}, {"750", 212800}, {"330", 62400}, {"351", 4800}}},
        // 1 200 an hour: 20 days * 8 h = 160 h = 192 000 and the holiday's
        // 8 h = 9 600; 201 600 in all; pension 20 160, labour 3 024, health
        // 8 064 + 6 048, tax 30 240; net 134 064, payable 134 065 (+1);
        // employer 39 312 and 3 024.
        {"00000000002", {{"101", 192000}, {"102F", 9600}, {"300", 20160}, {"700A", 20160}, {"304", 3024},
                         {"306", 8064}, {"706A", 8064}, {"307", 6048}, {"707A", 6048}, {"320", 30240},
                         {"748", 134064}, {"749", 1}, {"750", 134065}, {"330", 39312}, {"351", 3024}}},
        // 350 000, two children: pension 35 000, labour 5 250, health
        // 14 000 + 10 500; tax base 350 000 - 2 * 133 330 = 83 340, tax
        // 12 501; net 272 749, payable 272 750 (+1); employer 68 250 and 5 250.
        {"00000000003", {{"100", 350000}, {"300", 35000}, {"700A", 35000}, {"304", 5250}, {"306", 14000},
                         {"706A", 14000}, {"307", 10500}, {"707A", 10500}, {"314A", 266660}, {"320", 12501},
                         {"748", 272749}, {"749", 1}, {"750", 272750}, {"330", 68250}, {"351", 5250}}},
        // 250 000, a fund member: the 10 % goes to the fund as "301";
        // labour 3 750, health 10 000 + 7 500, tax 37 500; net 166 250;
        // employer 48 750 and 3 750.
        {"00000000004", {{"100", 250000}, {"301", 25000}, {"701A", 25000}, {"304", 3750}, {"306", 10000},
                         {"706A", 10000}, {"307", 7500}, {"707A", 7500}, {"320", 37500}, {"748", 166250},
                         {"750", 166250}, {"330", 48750}, {"351", 3750}}},
        // 210 000 from Sunday the 10th, as the run computes it: the
        // company's monthly wage pays the 20 working days (the holiday is in
        // the wage, no "102" row), 210 000 / 20 = 10 500 a day; in the
        // employment 14 working days (11-14, 18-22, 25-29): 14 * 10 500 =
        // 147 000. Pension 14 700, labour 2 205, health 5 880 + 4 410, tax
        // 22 050; net 147 000 - 49 245 = 97 755, payable as it is (it ends
        // in 5); employer 28 665 and 2 205.
        {"00000000005", {{"100", 147000}, {"300", 14700}, {"700A", 14700}, {"304", 2205}, {"306", 5880},
                         {"706A", 5880}, {"307", 4410}, {"707A", 4410}, {"320", 22050}, {"748", 97755},
                         {"749", 0}, {"750", 97755}, {"330", 28665}, {"351", 2205}}},
        // 300 000 and nothing else: pension 30 000, labour 4 500, health
        // 12 000 + 9 000, tax 45 000; net 300 000 * 0.665 = 199 500;
        // employer 58 500 and 4 500.
        {"00000000006", {{"100", 300000}, {"300", 30000}, {"700A", 30000}, {"304", 4500}, {"306", 12000},
                         {"706A", 12000}, {"307", 9000}, {"707A", 9000}, {"320", 45000}, {"748", 199500},
                         {"749", 0}, {"750", 199500}, {"330", 58500}, {"351", 4500}}},
        // 300 000, sick from Monday the 11th to Sunday the 17th: the wage
        // of the 15 working days left, 15 * 300 000 / 20 = 225 000, and
        // 50 000 of sick pay. Tax 15 % and pension 10 % of both: 41 250 and
        // 27 500 (7 500 and 5 000 of them on the sick pay); labour 3 375 and
        // health 9 000 + 6 750 of the wage alone; net 275 000 - 87 875 =
        // 187 125; employer 43 875 and 3 375, of the wage alone.
        {"00000000007", {{"100", 225000}, {"200", 50000}, {"300", 27500}, {"700A", 27500}, {"304", 3375},
                         {"306", 9000}, {"706A", 9000}, {"307", 6750}, {"707A", 6750}, {"320", 41250},
                         {"748", 187125}, {"749", 0}, {"750", 187125}, {"330", 43875}, {"351", 3375}}},
    };
    // clang-format on
    // What the totals panel shows for each: earnings (the sick pay is a benefit) and payable.
    const std::map<std::string, std::pair<long long, long long>> panel = {
        {"00000000001", {320000, 212800}}, {"00000000002", {201600, 134065}},
        {"00000000003", {350000, 272750}}, {"00000000004", {250000, 166250}},
        {"00000000005", {147000, 97755}},  {"00000000006", {300000, 199500}},
        {"00000000007", {225000, 187125}}};
    // The sick week of 00000000007: his working-days row cut to the days he
    // worked, and the sick pay through the row dialog.
    auto sickWeek = [&](TSzamfejtForm& f) {
        ASSERT_TRUE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant("100")));
        RowDialog(f.BitBtn6, [&](TUjJogcimForm& d) {  // Módosítás
            TypeInto(d.DBEdit3, "15", d.DBEdit4);
            EXPECT_EQ(DM1->MemoryData1->FieldByName("SF_OSSZEG").AsFloat(), 225000);
        });
        EXPECT_EQ(f.Label6->text().toStdString(), "Beteg Béla");
        RowDialog(f.BitBtn5, [&](TUjJogcimForm& d) {  // Felvitel
            d.Edit1->setFocus();
            QTest::keyClicks(d.Edit1, "200");
            QTest::keyClick(d.Edit1, Qt::Key_Return);
            EXPECT_EQ(d.Label1->text().toStdString(), "Táppénz");
            TypeInto(d.DBEdit3, "7", d.DBEdit4);
            TypeInto(d.DBEdit2, "50000", d.DBEdit11);
            Type(nullptr, d.DBDateEdit1, "20190311", d.DBEdit8);
            Type(nullptr, d.DBDateEdit2, "20190317", d.DBEdit8);
        });
        EXPECT_EQ(f.Label6->text().toStdString(), "Beteg Béla");
    };
    Through<TSzamfejtForm>("MNU_Szamf_Csop", [&](TSzamfejtForm& f) {
        EXPECT_EQ(f.CurrencyEdit1->Value(), 3);
        EXPECT_EQ(f.DateEdit1->Text().toStdString(), "2019.03.31");
        f.MaskEdit3->setFocus();
        QTest::keyClicks(f.MaskEdit3, "000001");
        QTest::keyClick(f.MaskEdit3, Qt::Key_Return);
        for (const Employee& e : employees) {
            ASSERT_TRUE(f.SzamfejtesFolyamatban) << e.id;
            EXPECT_EQ(f.MaskEdit4->text().trimmed().toStdString(), e.id);
            EXPECT_EQ(f.Label6->text().toStdString(), e.name);
            const std::string id = e.id;
            if (id == "00000000007") sickWeek(f);
            EXPECT_EQ(f.Osszesen[0]->text().toLongLong(), panel.at(e.id).first) << e.id;
            EXPECT_EQ(f.Osszesen[8]->text().toLongLong(), panel.at(e.id).second) << e.id;
            if (id == "00000000005")
                if (const char* shots = std::getenv("TAVRINA_SCENARIO_SHOTS"))
                    QCoreApplication::processEvents(), f.grab().save(QString(shots) + "/payroll-form.png");
            // The next one's warnings come as the run moves on to it.
            if (id == "00000000002") dialogs.Answer(ui::Ok);  // the dependants of 00000000003
            if (id == "00000000007") dialogs.Answer(ui::Ok);  // "Nincs több dolgozó!"
            f.BitBtn11->click();                              // Rögzítés
            if (id == "00000000002") {
                EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
                          "A bevallás elkészítéséig a kedvezményezett eltartottakat rögzítse!");
            }
        }
        EXPECT_EQ(dialogs.Shown().back().text, "Nincs több dolgozó!");
        EXPECT_FALSE(f.SzamfejtesFolyamatban);
    });
    const auto saved = SavedPayroll();
    for (const auto& [id, rows] : expected)
        for (const auto& [code, amount] : rows) {
            auto e = saved.find(id);
            ASSERT_NE(e, saved.end()) << id;
            auto r = e->second.find(code);
            EXPECT_TRUE(r != e->second.end() && r->second == amount)
                << id << " " << code << ": " << (r == e->second.end() ? -1 : r->second) << " instead of "
                << amount;
        }

    // --- The lists of the payment date, exported to PDF from their previews.
    const char* shots = std::getenv("TAVRINA_SCENARIO_SHOTS");
    Exported payslips, payments, notes;
    Through<TList_BerlapForm>("MNU_LIST_Kifiz_Berlap", [&](TList_BerlapForm& f) {
        EXPECT_EQ(f.Date("DateEdit1"), os::EncodeDate(2019, 3, 31));
        ExportPdf(dialogs, payslips);
        f.BitBtn1->click();
    });
    CheckPdf(payslips);
    if (shots)
        testsupport::RunCommand("pdftoppm -f 1 -l 1 -r 80 -png '" + payslips.pdf + "' '" + shots +
                                "/payslip'");
    Through<TList_KifizForm>("MNU_LIST_Kifiz_Kifiz", [&](TList_KifizForm& f) {
        ExportPdf(dialogs, payments);
        f.BitBtn1->click();
    });
    CheckPdf(payments);
    Through<TList_CimletjegyzForm>("MNU_LIST_Kifiz_Cimletjegyz", [&](TList_CimletjegyzForm& f) {
        ExportPdf(dialogs, notes);
        f.BitBtn1->click();
    });
    CheckPdf(notes);
    // One payslip a page, each with its payable; the place's list and its
    // total 212 800 + 134 065 + 272 750 + 166 250 + 97 755 + 199 500 +
    // 187 125 = 1 270 245.
    ASSERT_EQ(payslips.pages, 7);
    for (int i = 0; i < 7; ++i) {
        const Employee& e = employees[i];
        EXPECT_TRUE(payslips.text[i].contains(QString(e.id) + " | " + e.name)) << e.id;
        EXPECT_TRUE(payslips.text[i].contains("Kifizetendő | " + QString::number(panel.at(e.id).second)))
            << e.id;
    }
    EXPECT_TRUE(payslips.text[2].contains("320 | Személyi jövedelemadó-előleg | 350000 | 12501 | -12501"));
    EXPECT_TRUE(payslips.text[6].contains("200 | Táppénz |")) << payslips.text[6].toStdString();
    ASSERT_EQ(payments.pages, 1);
    EXPECT_TRUE(payments.text[0].contains("00000000002 | Órabéres Olga | 2019.03.31 | 134065"));
    EXPECT_TRUE(payments.text[0].contains("Kifizetőhely összesen : | 1270245"));
    // The notes by envelope, from 20 000 down to 5: 212 800 = 10*20 000 +
    // 10 000 + 2 000 + 500 + 200 + 100; 134 065 = 6*20 000 + 10 000 +
    // 2*2 000 + 50 + 10 + 5; 272 750 = 13*20 000 + 10 000 + 2 000 + 500 +
    // 200 + 50; 166 250 = 8*20 000 + 5 000 + 1 000 + 200 + 50; 97 755 =
    // 4*20 000 + 10 000 + 5 000 + 2 000 + 500 + 200 + 50 + 5; 199 500 =
    // 9*20 000 + 10 000 + 5 000 + 2*2 000 + 500; 187 125 = 9*20 000 +
    // 5 000 + 2 000 + 100 + 20 + 5.
    ASSERT_EQ(notes.pages, 1);
    EXPECT_TRUE(notes.text[0].contains("Kifizetőhely : | 000001 | 1270245"));
    EXPECT_TRUE(notes.text[0].contains("59 | 5 | 4 | 8 | 1 | 4 | 4 | 2 | 4 | 1 | 1 | 3"))
        << notes.text[0].toStdString();

    // --- Kétgyermekes Kálmán's allowance rests on two children the payroll
    // reminded of and nobody typed: the 1908M run declares him with his
    // claim, as the payroll withheld the tax, and its closing box names him
    // and what is missing. The bookkeeper types the two through the
    // dependants form, and the run below closes plainly.
    {
        Through<TMABosszesitesForm>("MNU_MAdo_MABosszesites", [&](TMABosszesitesForm& f) {
            dialogs.Answer(ui::Ok);
            f.BitBtn2->click();
            EXPECT_EQ(dialogs.Shown().back().icon, ui::Icon::Warning);
            EXPECT_EQ(
                dialogs.Shown().back().text.toStdString(),
                "Az összesítés befejeződött, de hiányzó törzsadatok miatt nem minden bevallás teljes!\n\n"
                "1 dolgozó családi kedvezményt érvényesít, de nem minden kedvezményezett eltartottja "
                "szerepel az 1908-05 lapján, mert nincsenek mind rögzítve a \"Hozzátartozók\" között:\n"
                "00000000003 Kétgyermekes Kálmán");
            ASSERT_EQ(f.ListBox1->count(), 1);
            EXPECT_EQ(
                f.ListBox1->item(0)->text().toStdString(),
                "A \"00000000003\" törzsszámú dolgozó családi kedvezményt érvényesít, de az 1908-05 lapon 0 "
                "kedvezményezett eltartottja szerepel, a \"Gyermekek száma\" mezője (\"Kedvezmények\" "
                "fül) szerint 2: a hiányzókat rögzítse a \"Hozzátartozók\" között!");
        });
        struct Child {
            const char* name;
            const char* taxId;
            const char* born;
        };
        const Child children[] = {{"Kétgyermekes Kata", "8456789011", "20120514"},
                                  {"Kétgyermekes Kristóf", "8456789119", "20150902"}};
        Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
            ASSERT_TRUE(DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant("00000000003")));
            dialogs.AnswerModal([&](QDialog& d) {
                EXPECT_EQ(d.objectName(), "TorzskezDolgozoHozzatartozoForm");
                Activate(d);
                auto* pages = d.findChild<QTabWidget*>("PageControl1");
                auto type = [&](const char* field, const char* text) {
                    QWidget* w = d.findChild<QWidget*>(field);
                    Type(pages, w, QString::fromUtf8(text),
                         d.findChild<QWidget*>(std::string(field) == "HT_NEV" ? "HT_ADOAZ" : "HT_NEV"));
                };
                for (const Child& c : children) {
                    d.findChild<QPushButton*>("BitBtn5")->click();  // Felvitel
                    type("HT_KAPCSOLAT", "3");
                    type("HT_NEV", c.name);
                    type("HT_ADOAZ", c.taxId);
                    type("HT_SZULDAT", c.born);
                    type("HT_ELTMIN", "1");        // a beneficiary dependant
                    type("HT_JOGOSULTJOGC", "1");  // code 4 of the declaration
                    dialogs.Answer(ui::Yes);       // "Valóban hozzá szeretné adni a rekordot?"
                    d.findChild<QPushButton*>("BitBtn11")->click();  // Rögzítés
                }
                EXPECT_EQ(DM1->TableHozzatartozo->RecordCount(), 2);
                return 0;
            });
            f.BitBtn16->click();  // "Hozzátartozók"
        });
        // Each under Kálmán's number, as the form files it.
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT HT_NEV, HT_ADOAZ FROM \"Hozzatartozo_001\" WHERE HT_DGTORZSSZAM = '00000000003'"
            " AND HT_KAPCSOLAT = '3' AND HT_ELTMIN = '1' AND HT_JOGOSULTJOGC = '1' ORDER BY HT_NEV");
        q.Open();
        for (const Child& c : children) {
            ASSERT_FALSE(q.Eof());
            EXPECT_EQ(q.FieldByName("HT_NEV").AsString(), c.name);
            EXPECT_EQ(q.FieldByName("HT_ADOAZ").AsString(), c.taxId);
            q.Next();
        }
        EXPECT_TRUE(q.Eof());
    }

    // --- The monthly declaration: the 1908M totals, the 1908A summary, the
    // file, from the pay items' cells as the catalogue ships them.
    Through<TMABosszesitesForm>("MNU_MAdo_MABosszesites", [&](TMABosszesitesForm& f) {
        EXPECT_EQ(f.MaskEdit1->text(), "3");
        dialogs.Answer(ui::Ok);
        f.BitBtn2->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az összesítés befejeződött!");
        EXPECT_EQ(f.ListBox1->count(), 0);  // no employee with a missing field
    });
    Through<TMABOSZosszesitesForm>("MNU_MAdo_MABOSZosszesites", [&](TMABOSZosszesitesForm& f) {
        EXPECT_EQ(f.MaskEdit1->text(), "3");
        dialogs.Answer(ui::Ok);
        f.BitBtn1->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az összesítés befejeződött!");
    });
    std::string declaration;
    Through<TMABadatszForm>("MNU_MAdo_MABadatsz", [&](TMABadatszForm& f) {
        declaration = f.Edit4->text().toStdString();
        dialogs.Answer(ui::Ok);
        f.BitBtn1->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az adatszolgáltatás fájl elkészült.");
    });
    // Each employee's 1908M cells tied to his payroll rows: a cell holds the
    // amounts of its items, and is empty when he has none of them.
    // 00000000006 is the plain month: 300 000 in 300D, 45 000 in 330B and
    // 331B, 30 000 in 579C, 12 000 in 567C, 9 000 in 571C, 4 500 in 573C and
    // 58 500 in 386C.
    EXPECT_EQ(testsupport::TableRecords("MAB00_001").size(), 7u);
    const std::vector<std::string> wageItems = {"100", "101", "102F", "120"};
    struct Tie {
        const char* sheet;
        const char* cell;
        std::vector<std::string> items;
    };
    // clang-format off
    const Tie ties[] = {
        {"MAB04", "S300D", wageItems},
        // The sick pay is other wage income: its tax is in 331B with the wages'.
        {"MAB04", "S303D", {"200"}},
        {"MAB04", "S312D", {"100", "101", "102F", "120", "200"}},
        {"MAB04", "S331B", {"320"}},          // the tax advance withheld
        {"MAB04", "S330B", {"320"}},          // and as the sheet computes it
        {"MAB04", "S314D", {"314A"}},
        {"MAB09", "S577C", {"700A", "701A"}}, {"MAB09", "S579C", {"300", "301"}},
        {"MAB09", "S565C", {"706A"}},         {"MAB09", "S567C", {"306"}},
        {"MAB09", "S569C", {"707A"}},         {"MAB09", "S571C", {"307"}},
        {"MAB09", "S573C", {"304"}},          {"MAB06", "S386C", {"330"}},
        // The bases: the pension's holds the sick pay, the others the wages alone.
        {"MAB09", "S574C", {"100", "101", "102F", "120", "200"}},
        {"MAB09", "S564C", wageItems}, {"MAB09", "S568C", wageItems}, {"MAB09", "S572C", wageItems},
        {"MAB06", "S385C", wageItems},
    };
    // clang-format on
    auto sum = [&expected](const std::string& id, const std::vector<std::string>& items) {
        std::optional<long long> total;
        for (const std::string& code : items)
            if (auto r = expected.at(id).find(code); r != expected.at(id).end())
                total = total.value_or(0) + static_cast<long long>(r->second);
        return total;
    };
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> sheets;
    for (const char* sheet : {"MAB04", "MAB06", "MAB08", "MAB09"})
        sheets[sheet] = testsupport::TableRecords(std::string(sheet) + "_001");
    for (const Employee& e : employees) {
        for (const Tie& t : ties) {
            ASSERT_EQ(sheets[t.sheet].count(e.id), 1u) << e.id << " " << t.sheet;
            const std::optional<long long> amount = sum(e.id, t.items);
            EXPECT_EQ(sheets[t.sheet].at(e.id).at(t.cell), amount ? std::to_string(*amount) : "")
                << e.id << " " << t.cell;
        }
        EXPECT_EQ(sheets["MAB04"].at(e.id).at("S332B"), "0") << e.id;  // nothing left unwithheld
    }
    // The sick week is a period without contribution.
    const auto& sick = sheets["MAB08"].at("00000000007");
    EXPECT_EQ(sick.at("S526A"), "10");
    EXPECT_EQ(sick.at("S526B"), "2019.03.11");
    EXPECT_EQ(sick.at("S526C"), "2019.03.17");
    // The 1908A: the month's sums of the same rows.
    auto total = [&](const std::vector<std::string>& items) {
        long long t = 0;
        for (const Employee& e : employees) t += sum(e.id, items).value_or(0);
        return std::to_string(t);
    };
    const auto a00 = testsupport::TableRecords("MABOSZ_001").at("3");
    const auto a02 = testsupport::TableRecords("MABOSZ02_001").at("3");
    const auto a02b = testsupport::TableRecords("MABOSZ02b_001").at("3");
    const auto a02c = testsupport::TableRecords("MABOSZ02c_001").at("3");
    EXPECT_EQ(a02.at("S70C"), total({"320"}));
    EXPECT_EQ(a02.at("S86C"), total({"330"}));
    EXPECT_EQ(a02b.at("S120C"), total({"300", "301"}));
    EXPECT_EQ(a02c.at("S150C"), total({"306"}));
    EXPECT_EQ(a02c.at("S151C"), total({"307"}));
    EXPECT_EQ(a02c.at("S152C"), total({"304"}));
    EXPECT_EQ(fs::path(declaration).filename(), "001_03_E.xml");
    CheckXml(declaration);
    const std::string declared = testsupport::ReadBytes(declaration);
    EXPECT_NE(declared.find(">350000<"), std::string::npos);
    // Every employee's 1908M is in the file, and his occupation code in row
    // 520 of his sheet 1908-08.
    EXPECT_EQ(Count(declared, "<nyomtatvanyazonosito>1908M</nyomtatvanyazonosito>"), 7);
    EXPECT_EQ(a00.at("BEVSZAM"), "7");
    for (const Employee& e : employees) {
        EXPECT_EQ(sheets["MAB08"].at(e.id).at("S520A"), e.feor) << e.id;
        EXPECT_EQ(sheets["MAB08"].at(e.id).at("ALKMIN2"), "20") << e.id;
    }

    // --- The labour statistics of March: every paid employee in the staff
    // row of his occupation (all full time), with his earnings and hours,
    // and no word of anyone left out.
    const size_t beforeStat = dialogs.Shown().size();
    QStringList stat;
    Through<TList_StatForm>("MNU_LIST_Ossz_Stat", [&](TList_StatForm& f) {
        EXPECT_EQ(f.Month("CurrencyEdit1"), 3);
        testsupport::AnswerPreview(dialogs, [&stat](TNyomtatasForm& preview) {
            stat = testsupport::PageLines(preview.QuickRep->PagePrinter(), 1);
        });
        f.BitBtn1->click();
    });
    for (size_t i = beforeStat; i < dialogs.Shown().size(); ++i)
        EXPECT_NE(dialogs.Shown()[i].kind, ui::DialogKind::Message) << dialogs.Text(i);
    {
        std::vector<std::string> manual, office;
        for (const Employee& e : employees) (e.feor[0] >= '5' ? manual : office).push_back(e.id);
        auto thousands = [&](const std::vector<std::string>& ids, const std::vector<std::string>& items) {
            long long t = 0;
            for (const std::string& id : ids) t += sum(id, items).value_or(0);
            return std::to_string(Kerekit(t / 1000.0L));
        };
        // The hours of the worked-time items as the payroll saved them.
        auto hours = [](const std::vector<std::string>& ids) {
            double h = 0;
            db::Query q;
            q.DatabaseName = AktualisAlias;
            q.SetSQL(
                "SELECT SF_DGTORZSSZAM, SF_ORA FROM \"Szamfejt_001\" WHERE SF_HONAP = 3 AND SF_JCKOD IN "
                "('100', '101', '104', '105', '106', '110') AND SF_ORA > 0");
            q.Open();
            for (; !q.Eof(); q.Next())
                if (std::count(ids.begin(), ids.end(), q.FieldByName("SF_DGTORZSSZAM").AsString()))
                    h += q.FieldByName("SF_ORA").AsFloat();
            return QString::number(h);
        };
        const std::vector<std::string> premium = {"120", "121"};
        const QString row11 = QString("1.1 | Teljes munkaidős fizikai foglalkoztatásúak | %1 | %2 | 0 | %3")
                                  .arg(manual.size())
                                  .arg(QString::fromStdString(thousands(manual, wageItems)))
                                  .arg(QString::fromStdString(thousands(manual, premium)));
        const QString row12 = QString("1.2 | Teljes munkaidős szellemi foglalkoztatásúak | %1 | %2 | 0 | %3")
                                  .arg(office.size())
                                  .arg(QString::fromStdString(thousands(office, wageItems)))
                                  .arg(QString::fromStdString(thousands(office, premium)));
        EXPECT_TRUE(stat.contains(row11)) << row11.toStdString() << "\n" << stat.join("\n").toStdString();
        EXPECT_TRUE(stat.contains(row12)) << row12.toStdString();
        EXPECT_TRUE(stat.contains(
            "2.1 | Teljes munkaidóben foglalkoztatott fizikaiak teljesített munkaórái | " + hours(manual)))
            << stat.join("\n").toStdString();
        EXPECT_TRUE(stat.contains(
            "2.2 | Teljes munkaidóben foglalkoztatott szellemiek teljesített munkaórái | " + hours(office)));
    }

    // --- The pension insurance records of the year so far. Their data
    // supply stays off the menu as the program ships it; its form is opened
    // the way the menu would open it.
    {
        TNYENYIadatszolgForm form;
        Activate(form);
        const size_t before = dialogs.Shown().size();
        form.BitBtn1->click();                      // "Lekérdezés"
        EXPECT_EQ(dialogs.Shown().size(), before);  // nobody left out
        TMemoryData& set = form.RX_TableNYENYIadatsz;
        auto record = [&set](const std::string& id, const char* rekordjel, const char* field) {
            return set.Locate("Torzsszam;Rekordjel", {db::Variant(id), db::Variant(rekordjel)})
                       ? set.FieldByName(field).AsString()
                       : std::string("(none)");
        };
        for (const Employee& e : employees) {
            EXPECT_EQ(record(e.id, "07", "07_AlkMinNYENYI"), "20") << e.id;
            EXPECT_EQ(record(e.id, "12", "12_FEOR"), e.feor) << e.id;
            // The pension contribution deducted, as on the payslip.
            EXPECT_EQ(record(e.id, "09", "09_NYJlevont"), std::to_string(sum(e.id, {"300"}).value_or(0)))
                << e.id;
        }
        dialogs.Then([](const ui::DialogRequest& r) { return ui::DialogAnswer{ui::Ok, r.value, 0}; });
        dialogs.Answer(ui::Ok);
        form.BitBtn3->click();  // "Adatszolg."
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "A művelet befejeződött!");
        const std::string nyenyi = AdatszolgMappa(FeldolgozasiEv, "NYENYI") + "NY001.xml";
        CheckXml(nyenyi);
        EXPECT_EQ(Count(testsupport::ReadBytes(nyenyi), "<biztositottOkmanyaival"), 7);
        dialogs.Answer(ui::Yes);  // "Valóban ki szeretne lépni?"
        form.close();
    }

    // --- The bank transfer file of the premium.
    std::string bank;
    Through<TBankiUtForm>("MNU_Szerviz_BankiUt", [&](TBankiUtForm& f) {
        f.Edit("MaskEdit7")->setText("120");
        f.DateEdit("DateEdit3")->SetDateValue(os::EncodeDate(2019, 3, 31));
        f.NyomtatasMehet();
        dialogs.Then([&bank](const ui::DialogRequest& r) {
            bank = r.value.toStdString();
            return ui::DialogAnswer{ui::Ok, r.value, 0};
        });
        dialogs.Answer(ui::Ok);
        f.BitBtn1->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "A küldés befejeződött!");
    });
    // Header, the premium's record, trailer: 178 characters each, CR LF ended.
    {
        const std::string file = testsupport::ReadBytes(bank);
        std::vector<std::string> records;
        for (size_t at = 0; at < file.size();) {
            const size_t end = file.find("\r\n", at);
            ASSERT_NE(end, std::string::npos) << "a record without CR LF";
            records.push_back(file.substr(at, end - at));
            at = end + 2;
        }
        ASSERT_EQ(records.size(), 3u);
        for (const std::string& r : records) EXPECT_EQ(r.size(), 178u);
        EXPECT_NE(records[1].find("117730162222222200000000Havi Anna"), std::string::npos);
        EXPECT_EQ(records[2].substr(73, 7), "0000001");
        EXPECT_EQ(records[2].substr(80, 14), "00000000020000");
    }

    // --- The income certificate totals and one employee's return file.
    Through<TAdo_M30osszForm>("MNU_Ado_M30ossz", [&](TAdo_M30osszForm& f) {
        dialogs.Answer(ui::Ok);
        f.findChild<QPushButton*>("BitBtn1")->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az összesítés befejeződött!");
    });
    std::string ret;
    Through<TAdo_M30modForm>("MNU_Ado_M30mod", [&](TAdo_M30modForm& f) {
        ASSERT_TRUE(DM1->TableM30->Locate("M30_DGTORZSSZAM", db::Variant("00000000001")));
        dialogs.Then([&ret](const ui::DialogRequest& r) {
            ret = r.value.toStdString() + ".xml";
            return ui::DialogAnswer{ui::Ok, r.value, 0};
        });
        f.findChild<QPushButton*>("BitBtn1")->click();
        dialogs.Answer(ui::Yes);
        f.close();
    });
    // The income certificate tied to the payroll rows too: row 1 D the
    // wages, 4 D the sick pay (other wage income, its tax in 65 B with the
    // wages'), 65 B the tax, 610 B the family allowance, the March row 903
    // the contributions as computed (B) and as deducted (D).
    const auto m30 = testsupport::TableRecords("M30_001");
    EXPECT_EQ(m30.size(), 7u);  // every employee has his certificate
    const std::pair<const char*, std::vector<std::string>> certificate[] = {
        {"M30_S1D", wageItems},
        {"M30_S4D", {"200"}},
        {"M30_S65B", {"320"}},
        {"M30_S610B", {"314A"}},
        {"M30_S903B", {"700A", "701A", "706A", "707A"}},
        {"M30_S903D", {"300", "301", "306", "307"}},
    };
    for (const Employee& e : employees)
        for (const auto& [cell, items] : certificate) {
            const std::optional<long long> amount = sum(e.id, items);
            const std::string stored = m30.at(e.id).at(cell);  // an empty cell counts as 0
            EXPECT_EQ(stored.empty() ? "0" : stored, std::to_string(amount.value_or(0)))
                << e.id << " " << cell;
        }
    EXPECT_EQ(fs::path(ret).filename(), "19SZJA_001_8123456786.xml");
    CheckXml(ret);

    // --- A backup through "Mentés", a change, and the company restored.
    std::string archive;
    Through<TMentesZipForm>("MNU_Szerviz_Ment", [&](TMentesZipForm& f) {
        // The proposed name accepted as it stands; the form adds ".zip".
        dialogs.Then([&archive](const ui::DialogRequest& r) {
            archive = r.value.toStdString() + ".zip";
            return ui::DialogAnswer{ui::Ok, r.value, 0};
        });
        dialogs.Answer(ui::Ok);
        f.BitBtn1->click();
        EXPECT_NE(dialogs.Shown().back().text.indexOf(" Fájl sikeresen becsomagolva!"), -1)
            << dialogs.Shown().back().text.toStdString();
    });
    {
        std::string out;
        EXPECT_EQ(testsupport::RunCommand("unzip -tq '" + archive + "'", &out), 0) << archive << out;
    }
    // The change: Havi Anna's wage raised (written into the table).
    testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ALAPBER"}, {{"00000000001", 999999.0}});
    Through<TMentesZipForm>("MNU_Szerviz_Ment", [&](TMentesZipForm& f) {
        f.PageControl1->setCurrentIndex(1);
        f.MaskEdit1->setText("001");
        f.Frissit();
        dialogs.Answer(ui::Yes);  // "Biztos benne, hogy a(z) 001 céget szeretné visszatölteni?"
        dialogs.Then([&archive](const ui::DialogRequest&) {
            return ui::DialogAnswer{ui::Ok, QString::fromStdString(archive), 0};
        });
        dialogs.Answer(ui::Ok);
        f.BitBtn6->click();
        EXPECT_NE(dialogs.Shown().back().text.indexOf(" Fájl sikeresen kicsomagolva!"), -1)
            << dialogs.Shown().back().text.toStdString();
    });
    EXPECT_EQ(testsupport::TableRecords("Dolgozo_001").at("00000000001").at("DG_ALAPBER"), "300000");
    EXPECT_EQ(SavedPayroll(), saved);
    for (const auto& e : fs::directory_iterator(EvKonyvtar())) {
        if (e.path().extension() != ".DB") continue;
        std::string out;
        EXPECT_EQ(
            testsupport::RunCommand("sqlite3 '" + e.path().string() + "' 'PRAGMA integrity_check'", &out), 0);
        EXPECT_EQ(out, "ok\n") << e.path();
    }

    // --- A change after the month's file: Beteg Béla's sick pay was not due.
    // His run opened again, its sick-pay row deleted and the run saved: the
    // 7 500 of tax and 5 000 of pension contribution on it go with it.
    Through<TSzamfejtForm>("MNU_Szamf_Egyedi", [&](TSzamfejtForm& f) {
        dialogs.Answer(ui::Ok);  // the month's runs so far
        f.MaskEdit4->setFocus();
        QTest::keyClicks(f.MaskEdit4, "00000000007");
        QTest::keyClick(f.MaskEdit4, Qt::Key_Return);
        ASSERT_TRUE(f.SzamfejtesFolyamatban);
        ASSERT_TRUE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant("200")));
        dialogs.Answer(ui::Yes);  // "Valóban törölni szeretné a rekordot?"
        f.BitBtn7->click();
        EXPECT_FALSE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant("200")));
        const size_t told = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        f.BitBtn11->click();  // Rögzítés
        EXPECT_FALSE(f.SzamfejtesFolyamatban);
        // The month's 1908M is built: the save says it must be run again.
        EXPECT_EQ(dialogs.Text(told),
                  "A hónap 1908M összesítése már elkészült: a változás az 1908M újbóli "
                  "futtatásával kerül a bevallásba.");
    });
    const auto changed = SavedPayroll().at("00000000007");
    EXPECT_EQ(changed.count("200"), 0u);
    EXPECT_EQ(changed.at("320"), 33750);
    EXPECT_EQ(changed.at("300"), 22500);
    // The 1908M run again: the month's "E" is written out already, so the
    // run asks (naming the file) and the bookkeeper, not having filed it
    // yet, agrees. The file waits for the 1908A, naming what its old totals
    // no longer are, and leaves the month's file as it was.
    Through<TMABosszesitesForm>("MNU_MAdo_MABosszesites", [&](TMABosszesitesForm& f) {
        const size_t asked = dialogs.Shown().size();
        dialogs.Answer(ui::Yes);
        dialogs.Answer(ui::Ok);
        f.BitBtn2->click();
        EXPECT_NE(dialogs.Text(asked).find(declaration), std::string::npos) << dialogs.Text(asked);
        EXPECT_EQ(dialogs.Shown()[asked].defaultButton, ui::No);
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az összesítés befejeződött!");
    });
    const std::string first = testsupport::ReadBytes(declaration);
    Through<TMABadatszForm>("MNU_MAdo_MABadatsz", [&](TMABadatszForm& f) {
        dialogs.Answer(ui::Ok);
        f.BitBtn1->click();
        const std::string refused = dialogs.Shown().back().text.toStdString();
        EXPECT_EQ(refused.rfind("Az 1908A összesítés nem egyezik a hónap 1908M bevallásaival, az "
                                "adatszolgáltatás fájl nem készült el!",
                                0),
                  0u)
            << refused;
        // 236 541 of tax less 7 500; 184 360 of pension contribution less 5 000.
        EXPECT_NE(
            refused.find("1908-02-01 lap 70C: az 1908A-ban 236 541, az 1908M bevallások szerint 229 041"),
            std::string::npos)
            << refused;
        EXPECT_NE(
            refused.find("1908-02-02 lap 120C: az 1908A-ban 184 360, az 1908M bevallások szerint 179 360"),
            std::string::npos)
            << refused;
        EXPECT_NE(refused.find("Futtassa újra az 1908A összesítést!"), std::string::npos);
    });
    EXPECT_EQ(testsupport::ReadBytes(declaration), first);
    // The 1908A again, and the file with it (it replaces the month's file
    // when the bookkeeper agrees): its totals are its sheets' sums.
    Through<TMABOSZosszesitesForm>("MNU_MAdo_MABOSZosszesites", [&](TMABOSZosszesitesForm& f) {
        dialogs.Answer(ui::Ok);
        f.BitBtn1->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az összesítés befejeződött!");
    });
    Through<TMABadatszForm>("MNU_MAdo_MABadatsz", [&](TMABadatszForm& f) {
        dialogs.Answer(ui::Yes);  // "A(z) ... fájl már létezik. Felülírja?"
        dialogs.Answer(ui::Ok);
        f.BitBtn1->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az adatszolgáltatás fájl elkészült.");
    });
    CheckXml(declaration);
    {
        const std::string file = testsupport::ReadBytes(declaration);
        EXPECT_EQ(Count(file, "<nyomtatvanyazonosito>1908M</nyomtatvanyazonosito>"), 7);
        const auto sheets = [&file](std::initializer_list<const char*> items) {
            long long sum = 0;
            for (const char* item : items) sum += mabtest::FormXmlSum(file, "1908M", item);
            return sum;
        };
        const auto summary = [&file](const char* item) { return mabtest::FormXmlSum(file, "1908A", item); };
        EXPECT_EQ(summary("0070CA"), 229041);
        EXPECT_EQ(summary("0070CA"), sheets({"0331BA"}));  // tax
        EXPECT_EQ(summary("0074CA"), sheets({"0331BA", "0369EA", "0398AA", "0406AA"}));
        EXPECT_EQ(summary("0086CA"),
                  sheets({"0386CA", "0645CA", "0680CA", "0696CA"}));  // social contribution tax
        EXPECT_EQ(summary("0120CA"), sheets({"0579CA", "0605CA"}));   // pension
        EXPECT_EQ(summary("0150CA"), sheets({"0567CA"}));             // health in kind
        EXPECT_EQ(summary("0151CA"), sheets({"0571CA"}));             // health in cash
        EXPECT_EQ(summary("0152CA"), sheets({"0573CA"}));             // labour market
        EXPECT_EQ(summary("0A0001C044A"), 7);                         // the declarations counted
    }

    // --- April and May. Alap Aladár leaves on 17 April, his unused five days
    // of leave paid out with his last wage; Beteg Béla falls sick on 29 April
    // into May. April has 20 working days (Good Friday the 19th and Easter
    // Monday the 22nd are holidays, in the monthly wage): 15 000 a day.
    const auto monthEnd = [&](int month) {
        clock.reset();
        clock.emplace(os::EncodeDate(2019, month, os::DaysInMonth(2019, month)) + os::EncodeTime(16, 0, 0));
    };
    monthEnd(4);
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        ASSERT_TRUE(DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant("00000000006")));
        f.BitBtn6->click();  // Módosítás
        Type(f.PageControl1, f.findChild<QWidget*>("DG_KILEPDAT"), "20190417", f.DG_NEV);
        dialogs.Answer(ui::Yes);  // "Valóban módosítani szeretné a rekordot?"
        f.BitBtn11->click();
        EXPECT_EQ(f.Mode(), 0);
    });
    // One employee's month in the individual run, the `messages` its start
    // shows answered, changed as `change` says and saved with "Rögzítés"; a
    // row's code typed in the row dialog.
    const auto payAlone = [&](const char* id, int messages,
                              const std::function<void(TSzamfejtForm&)>& change) {
        Through<TSzamfejtForm>("MNU_Szamf_Egyedi", [&](TSzamfejtForm& f) {
            for (int i = 0; i < messages; ++i) dialogs.Answer(ui::Ok);
            f.MaskEdit4->setFocus();
            QTest::keyClicks(f.MaskEdit4, id);
            QTest::keyClick(f.MaskEdit4, Qt::Key_Return);
            ASSERT_TRUE(f.SzamfejtesFolyamatban) << id;
            change(f);
            f.BitBtn11->click();  // Rögzítés
            EXPECT_FALSE(f.SzamfejtesFolyamatban) << id;
        });
    };
    const auto typeCode = [](TUjJogcimForm& d, const char* c) {
        d.Edit1->setFocus();
        QTest::keyClicks(d.Edit1, c);
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    };
    // The leave typed without dates in the leaving month is the leave paid
    // out: the dialog says so, the wage keeps the 13 working days employed
    // (195 000), the leave is 5 × 15 000 = 75 000, and the save asks.
    payAlone("00000000006", 1, [&](TSzamfejtForm& f) {  // "A dolgozó kilépett!"
        EXPECT_EQ(f.CurrencyEdit1->Value(), 4);
        RowDialog(f.BitBtn5, [&](TUjJogcimForm& d) {
            typeCode(d, "109");
            TypeInto(d.DBEdit3, "5", d.DBEdit4);
            EXPECT_EQ(d.Label17->text().toStdString().rfind(
                          "A(z) 109 jogcím 5 napja dátum nélkül a kilépés (2019.04.17) hónapjában", 0),
                      0u)
                << d.Label17->text().toStdString();
        });
        dialogs.Answer(ui::Yes);  // "... Valóban rögzíteni szeretné a számfejtést?"
    });
    EXPECT_NE(dialogs.Shown().back().text.toStdString().find("kifizetett szabadságnak"), std::string::npos);
    // Sick pay of 35 000 from Monday 29 April to Sunday 5 May, typed with its
    // dates in April: April's wage loses the 29th and 30th (18 × 15 000 =
    // 270 000).
    payAlone("00000000007", 0, [&](TSzamfejtForm& f) {
        RowDialog(f.BitBtn5, [&](TUjJogcimForm& d) {
            typeCode(d, "200");
            TypeInto(d.DBEdit3, "7", d.DBEdit4);
            TypeInto(d.DBEdit2, "35000", d.DBEdit11);
            Type(nullptr, d.DBDateEdit1, "20190429", d.DBEdit8);
            Type(nullptr, d.DBDateEdit2, "20190505", d.DBEdit8);
        });
    });
    // 270 000 + 75 000 for Aladár: pension 27 000, labour 4 050, health
    // 10 800 + 8 100, tax 40 500; net 179 550. Béla: pension and tax on the
    // sick pay too (30 500, 45 750), labour 4 050 and health 10 800 + 8 100
    // of the wage; net 305 000 - 99 200 = 205 800.
    const auto april = SavedPayroll(4);
    for (const auto& [id, rows] : std::map<std::string, Amounts>{
             {"00000000006", {{"100", 195000}, {"109", 75000}, {"750", 179550}}},
             {"00000000007",
              {{"100", 270000}, {"200", 35000}, {"300", 30500}, {"320", 45750}, {"750", 205800}}}})
        for (const auto& [code, amount] : rows) EXPECT_EQ(april.at(id).at(code), amount) << id << " " << code;
    // April's 1908M declares the wages as they were paid, the leave paid out
    // with Aladár's: 270 000 each in 300D, Béla's sick pay in 303D; the
    // 1908A's tax is their sum, 40 500 + 45 750.
    Through<TMABosszesitesForm>("MNU_MAdo_MABosszesites", [&](TMABosszesitesForm& f) {
        EXPECT_EQ(f.MaskEdit1->text(), "4");
        dialogs.Answer(ui::Ok);
        f.BitBtn2->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az összesítés befejeződött!");
    });
    Through<TMABOSZosszesitesForm>("MNU_MAdo_MABOSZosszesites", [&](TMABOSZosszesitesForm& f) {
        dialogs.Answer(ui::Ok);
        f.BitBtn1->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az összesítés befejeződött!");
    });
    const auto aprilCell = [](const char* table, const char* key, const char* cell) {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL("SELECT " + std::string(cell) + " FROM \"" + table + "\" WHERE HONAP = 4" +
                 (*key ? " AND TORZSSZAM = '" + std::string(key) + "'" : std::string()));
        q.Open();
        return q.Eof() ? std::string("none") : q.Fields(0).AsString();
    };
    EXPECT_EQ(aprilCell("MAB04_001", "00000000006", "S300D"), "270000");
    EXPECT_EQ(aprilCell("MAB04_001", "00000000007", "S300D"), "270000");
    EXPECT_EQ(aprilCell("MAB04_001", "00000000007", "S303D"), "35000");
    EXPECT_EQ(aprilCell("MABOSZ02_001", "", "S70C"), "86250");
    // May's run reads the sick pay of April: its 2 and 3 May (the 1st is a
    // holiday) are not paid as work: 300 000 × 20 / 22 = 272 727.27.
    monthEnd(5);
    payAlone("00000000007", 1, [&](TSzamfejtForm& f) {  // what May's run says of April's sick pay
        EXPECT_EQ(f.CurrencyEdit1->Value(), 5);
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
                  "A dolgozó más hónapban számfejtett távolléte erre a hónapra is kiterjed, ezeket a napokat "
                  "az alapbér sorai nem fizetik: 200 jogcím (2019.04.29 - 2019.05.05, 2019.04. havi "
                  "számfejtés): 2 munkanap.");
    });
    EXPECT_EQ(SavedPayroll(5).at("00000000007").at("100"), 272727);
    // Havi Anna is raised to 330 000 from 1 June, and before it takes three
    // days of leave, Thursday 30 May to Monday 3 June, typed in May: each
    // day at its own month's wage and days, 2 × 300 000 / 22 + 330 000 / 19
    // = 44 641.15 (not 3 × 13 636.36 = 40 909); May's wage its 20 days left,
    // 272 727.27.
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        ASSERT_TRUE(DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant("00000000001")));
        f.BitBtn6->click();  // Módosítás
        Type(f.PageControl1, f.findChild<QWidget*>("DG_ALAPBER"), "330000", f.DG_NEV);
        Type(f.PageControl1, f.DG_ERVENYKEZD, "20190601", f.DG_NEV);
        dialogs.Answer(ui::Yes);  // "Valóban módosítani szeretné a rekordot?"
        f.BitBtn11->click();
        EXPECT_EQ(f.Mode(), 0);
    });
    payAlone("00000000001", 0, [&](TSzamfejtForm& f) {
        RowDialog(f.BitBtn5, [&](TUjJogcimForm& d) {
            typeCode(d, "109");
            TypeInto(d.DBEdit3, "3", d.DBEdit4);
            Type(nullptr, d.DBDateEdit1, "20190530", d.DBEdit8);
            Type(nullptr, d.DBDateEdit2, "20190603", d.DBEdit8);
        });
    });
    EXPECT_EQ(SavedPayroll(5).at("00000000001").at("109"), 44641);
    EXPECT_EQ(SavedPayroll(5).at("00000000001").at("100"), 272727);
    main->close();
}

}  // namespace
