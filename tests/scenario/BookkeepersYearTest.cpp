// The months of a year beyond a plain one, in the real program from an empty
// home: supplements paid in January and February make the absence fee of a
// week of leave in March; an employee leaves in the middle of March; a
// family allowance too large for the tax reaches the contributions; social
// contribution tax allowances; a working pensioner; July's lower rate. Each
// figure is worked out by hand from the 2019 rules the program ships, and the
// payroll, the monthly declaration and the income certificate are tied to it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ScenarioSupport.h"
#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "controls/NumEdits.h"
#include "core/Nyomtatas.h"
#include "core/helpers/KimenetiMappa.h"
#include "lists/occasional/List_Adatlap.h"
#include "lists/occasional/List_Foglig.h"
#include "lists/payment/List_Berlap.h"
#include "masterdata/TorzskezCegek.h"
#include "masterdata/TorzskezDolgozo.h"
#include "payroll/Szamfejt.h"
#include "platform/db/Query.h"
#include "platform/os/DayNumber.h"
#include "support/ListFixture.h"
#include "tax/annual/Ado_M30ossz.h"
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABadatsz.h"
#include "tax/monthly/MABosszesites.h"

namespace {

using scenario::Activate;
using scenario::Count;
using scenario::Keys;
using scenario::Type;
using Amounts = std::map<std::string, double>;

// The text of a cell of the month's page of a declaration sheet ("" when
// empty, "-" when there is no page).
std::string Cell(const std::string& sheet, const char* employee, int month, const std::string& cell) {
    db::Query q;
    q.DatabaseName = AktualisAlias;
    const std::string who = *employee ? " AND TORZSSZAM = '" + std::string(employee) + "'" : "";
    q.SetSQL("SELECT " + cell + " FROM \"" + sheet + "_001\" WHERE HONAP = " + std::to_string(month) + who);
    q.Open();
    return q.Eof() ? "-" : q.Fields(0).AsString();
}

// The saved payroll rows of a month: employee -> code -> amount.
std::map<std::string, Amounts> SavedPayroll(int month) {
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL("SELECT SF_DGTORZSSZAM, SF_JCKOD, SF_OSSZEG FROM \"Szamfejt_001\" WHERE SF_HONAP = " +
             std::to_string(month));
    q.Open();
    std::map<std::string, Amounts> out;
    for (; !q.Eof(); q.Next())
        out[q.FieldByName("SF_DGTORZSSZAM").AsString()][q.FieldByName("SF_JCKOD").AsString()] +=
            q.FieldByName("SF_OSSZEG").AsFloat();
    return out;
}

class BookkeepersYear : public scenario::ScenarioTest {
protected:
    // The first start with the user's name and the first company, the main
    // window, a payment place and a workplace.
    void NewCompany(const char* name, const char* shortName) {
        dialogs.AnswerText("Minta Bériroda");
        dialogs.AnswerModal([this, name, shortName](QDialog& d) {
            auto& reg = static_cast<TTorzskezCegekForm&>(d);
            Activate(reg);
            reg.BitBtn5->click();  // Felvitel
            Keys(reg.CG_NEV, QString::fromUtf8(name));
            Keys(reg.CG_RNEV, QString::fromUtf8(shortName));
            QTest::keyClicks(reg.CG_ADOSZAM, "12345676242");
            dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
            reg.BitBtn11->click();
            return 0;
        });
        main = std::make_unique<TFomenuForm>();
        main->show();
        ASSERT_EQ(main->FormShow(), StartState::CompanySelected);
        PaymentPlaceAndWorkplace();
    }

    // The clock at the end of the month: the payroll form proposes it, paid
    // on its last day.
    void MonthEnd(int month) {
        clock.reset();
        clock.emplace(os::EncodeDate(2019, month, os::DaysInMonth(2019, month)) + os::EncodeTime(16, 0, 0));
    }

    void Add(TSzamfejtForm& f, const char* code, const char* days, const char* hours, const char* amount = "",
             int messages = 0) {
        auto drive = [&](TUjJogcimForm& d) {
            d.Edit1->setFocus();
            QTest::keyClicks(d.Edit1, code);
            QTest::keyClick(d.Edit1, Qt::Key_Return);
            if (*days) TypeInto(d.DBEdit3, days, d.DBEdit8);
            if (*hours) TypeInto(d.DBEdit4, hours, d.DBEdit8);
            if (*amount) TypeInto(d.DBEdit2, amount, d.DBEdit11);
        };
        RowDialog(f.BitBtn5, drive, messages);
    }
    void Days(TSzamfejtForm& f, const char* code, const char* days) {
        ASSERT_TRUE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant(code))) << code;
        RowDialog(f.BitBtn6, [&](TUjJogcimForm& d) { TypeInto(d.DBEdit3, days, d.DBEdit4); });
    }

    // One employee's month in the individual run, changed by hand, saved;
    // paid on the month's last day unless another date is typed.
    void Pay(int month, const char* id, std::function<void(TSzamfejtForm&)> change = {},
             const char* paid = "") {
        MonthEnd(month);
        TSzamfejtForm f;
        f.SzamfejtBeallit(0);
        Activate(f);
        ASSERT_EQ(f.CurrencyEdit1->Value(), month);
        if (*paid) Type(nullptr, f.DateEdit1, paid, f.MaskEdit4);
        f.MaskEdit4->setFocus();
        QTest::keyClicks(f.MaskEdit4, id);
        QTest::keyClick(f.MaskEdit4, Qt::Key_Return);
        ASSERT_TRUE(f.SzamfejtesFolyamatban) << id;
        if (change) change(f);
        f.BitBtn11->click();  // Rögzítés
        f.close();
    }

    // A raise typed into the employee form: the new wage and the day it is
    // valid from; `told` messages after the save's question get OK.
    void Raise(const char* id, const char* wage, const char* from, int told = 0) {
        Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
            ASSERT_TRUE(DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant(id)));
            f.BitBtn6->click();  // Módosít
            Type(f.PageControl1, f.findChild<QWidget*>("DG_ALAPBER"), wage, f.DG_NEV);
            Type(f.PageControl1, f.DG_ERVENYKEZD, from, f.DG_NEV);
            dialogs.Answer(ui::Yes);  // "Valóban módosítani szeretné a rekordot?"
            for (int i = 0; i < told; ++i) dialogs.Answer(ui::Ok);
            f.BitBtn11->click();
            ASSERT_EQ(f.Mode(), 0);
        });
    }

    // Types a new employee into the open employee form, born in `born`, at
    // workplace 000001, then the further fields in order, lets `more` tick
    // and check what it needs, and saves him.
    void NewEmployee(TTorzskezDolgozoForm& f, const char* id, const char* name, const char* taxId,
                     const char* entry, const char* born,
                     const std::vector<std::pair<const char*, const char*>>& fields,
                     const std::function<void()>& more = {}) {
        auto type = [&f](const char* control, const char* text) {
            Type(f.PageControl1, f.findChild<QWidget*>(control), QString::fromUtf8(text), f.DG_NEV);
        };
        f.BitBtn5->click();
        type("DG_TORZSSZAM", id);
        type("DG_NEV", name);
        type("DG_BELEPDAT", entry);
        type("DG_ADOAZ", taxId);
        type("DG_TAJSZ", "123456788");
        type("DG_SZULDAT", born);
        type("DG_MHKOD", "000001");
        for (auto [control, text] : fields) type(control, text);
        if (more) more();
        dialogs.Answer(ui::Yes);  // "Valóban hozzá szeretné adni a rekordot?"
        f.BitBtn11->click();
        ASSERT_EQ(f.Mode(), 0) << id;
    }

    // A new version from `from` typed at the employee form: `pensioner`
    // ticks "Nyugdíjas" (the form unticks the contribution boxes and "SZHA"
    // and offers 7 in "Nyugdíjas (F2)"); else the four boxes are ticked, as
    // the user does for a commission contract whose income reaches the
    // limit (the form cannot know that month's income, so it leaves them).
    void Insurance(const char* id, const char* from, bool pensioner) {
        Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
            ASSERT_TRUE(DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant(id)));
            f.BitBtn6->click();  // Módosít
            Type(f.PageControl1, f.DG_ERVENYKEZD, from, f.DG_NEV);
            auto tick = [&f](QCheckBox* box) {
                f.PageControl1->setCurrentWidget(box->parentWidget());
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Space);
                f.DG_NEV->setFocus();
            };
            if (pensioner) {
                tick(f.DG_NYUGDIJAS);
            } else {
                for (const char* name : {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG"}) {
                    auto* box = f.findChild<QCheckBox*>(name);
                    if (!box->isChecked()) tick(box);
                }
            }
            dialogs.Answer(ui::Yes);  // "Valóban módosítani szeretné a rekordot?"
            f.BitBtn11->click();
            ASSERT_EQ(f.Mode(), 0) << id;
        });
    }

    // The pages a list of the menu previews at "Lekérdezés", as one text.
    template <class Form>
    QString Previewed(const char* item) {
        QString text;
        Through<Form>(item, [&](Form& f) {
            testsupport::AnswerPreview(dialogs, [&text](TNyomtatasForm& preview) {
                const report::PagePrinter& p = preview.QuickRep->PagePrinter();
                for (int i = 1; i <= p.PageCount(); ++i)
                    text += testsupport::PageLines(p, i).join("\n") + "\n";
            });
            f.BitBtn1->click();
        });
        return text;
    }

    // The month's 1908M totals; the text the run closes with.
    std::string Totals(int month) {
        MonthEnd(month);
        std::string closing;
        listed.clear();
        Through<TMABosszesitesForm>("MNU_MAdo_MABosszesites", [&](TMABosszesitesForm& f) {
            EXPECT_EQ(f.MaskEdit1->text(), QString::number(month));
            // A month declared already: asked whether to build it again, "Igen".
            if (QFileInfo::exists(QString::fromStdString(AdatszolgMappa("2019", "MAB")) +
                                  QStringLiteral("001_%1_E.xml").arg(month, 2, 10, QChar('0'))))
                dialogs.Answer(ui::Yes);
            dialogs.Answer(ui::Ok);  // "Az összesítés befejeződött!", or what it lacks
            f.BitBtn2->click();
            closing = dialogs.Shown().back().text.toStdString();
            for (int i = 0; i < f.ListBox1->count(); ++i) listed.push_back(f.ListBox1->item(i)->text());
        });
        return closing;
    }
    void Summary(int month) {
        Through<TMABOSZosszesitesForm>("MNU_MAdo_MABOSZosszesites", [&](TMABOSZosszesitesForm& f) {
            EXPECT_EQ(f.MaskEdit1->text(), QString::number(month));
            dialogs.Answer(ui::Ok);
            f.BitBtn1->click();
            EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Az összesítés befejeződött!");
        });
    }
    // The month's declaration file (its path) and the text the writing closes
    // with; a file already there is replaced ("Felülírja?" "Igen") unless the
    // writing is to be refused before it asks.
    std::pair<std::string, std::string> File(bool refused = false) {
        std::pair<std::string, std::string> out;
        Through<TMABadatszForm>("MNU_MAdo_MABadatsz", [&](TMABadatszForm& f) {
            out.first = f.Edit4->text().toStdString();
            if (!refused && QFileInfo::exists(f.Edit4->text())) dialogs.Answer(ui::Yes);
            dialogs.Answer(ui::Ok);  // "Az adatszolgáltatás fájl elkészült."
            f.BitBtn1->click();
            out.second = dialogs.Shown().back().text.toStdString();
        });
        return out;
    }
    // The month's 1908M and 1908A totals and its declaration file, with
    // nobody left out.
    std::string Declare(int month) {
        EXPECT_EQ(Totals(month), "Az összesítés befejeződött!");
        EXPECT_EQ(listed, QStringList{});
        Summary(month);
        const auto [file, closing] = File();
        EXPECT_EQ(closing, "Az adatszolgáltatás fájl elkészült.");
        return file;
    }

    QStringList listed;  // the last 1908M run's list of employees with a missing field
};

struct Employee {
    const char* id;
    const char* name;
    const char* taxId;
    const char* entry;
    const char* wageForm;
    const char* wage;
    const char* feor;
    std::vector<std::pair<const char*, const char*>> fields;  // further fields typed
    bool pensioner;
};

TEST_F(BookkeepersYear, SupplementsLeaveAllowancesAPensionerAndJuly) {
    MonthEnd(1);
    NewCompany("Vasvári Fűrész Kft.", "Vasvári");
    testsupport::AddRows("NyugP", {"NP_KOD", "NP_NEV"}, {{"0125", "Első Magánnyugdíjpénztár"}});

    // Employments of eight hours a day, born in 1980 (27 days of leave)
    // unless said otherwise, typed with the form's defaults: no code of a
    // data supply is typed by hand.
    // clang-format off
    const Employee employees[] = {
        {"00000000001", "Órabéres Ödön",      "8123456786", "20180101", "2", "1500",   "7223", {{"DG_EVISZAB", "4"}}, false},
        {"00000000002", "Havi Hajnalka",      "8123456794", "20180101", "1", "300000", "4121", {}, false},
        {"00000000003", "Kilépő Károly",      "8123456808", "20170502", "1", "300000", "7511", {{"DG_KILEPDAT", "20190312"}}, false},
        {"00000000004", "Családos Csilla",    "8123456816", "20160101", "1", "200000", "4112", {{"DG_GYERMSZAM", "2"}}, false},
        {"00000000005", "Pályakezdő Pál",     "8123456824", "20180901", "1", "200000", "9112",
         {{"DG_SZULDAT", "20000505"}, {"DG_SZHAKEDVKOD", "06"}, {"DG_SZHAKEDVKEZD", "20180901"}}, false},
        {"00000000006", "Nyugdíjas Nándor",   "8123456832", "20150101", "1", "200000", "8211", {}, true},
        {"00000000007", "Júliusi Júlia",      "8123456840", "20150101", "1", "300000", "2511", {}, false},
        {"00000000008", "Pénztártag Piroska", "8123456859", "20150101", "1", "180000", "9112",
         {{"DG_MNYP", "0125"}, {"DG_MNYPBEDAT", "20150101"}, {"DG_SZHAKEDVKOD", "18"}, {"DG_SZHAKEDVKEZD", "20190101"}}, false},
        // The one whose code the bookkeeper will erase.
        {"00000000009", "Kódtalan Kornél",    "8123456867", "20150101", "1", "250000", "3611", {}, false},
    };
    // clang-format on
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        auto type = [&f](const char* control, const char* text) {
            Type(f.PageControl1, f.findChild<QWidget*>(control), QString::fromUtf8(text), f.DG_NEV);
        };
        for (const Employee& e : employees) {
            f.BitBtn5->click();
            type("DG_TORZSSZAM", e.id);
            type("DG_NEV", e.name);
            type("DG_BELEPDAT", e.entry);
            type("DG_ADOAZ", e.taxId);
            type("DG_TAJSZ", "123456788");
            type("DG_SZULDAT", "19800101");
            type("DG_MHKOD", "000001");
            type("DG_BERFORM", e.wageForm);
            if (e.pensioner) {
                f.PageControl1->setCurrentWidget(f.DG_NYUGDIJAS->parentWidget());
                f.DG_NYUGDIJAS->setFocus();
                f.DG_NYUGDIJAS->click();
                f.DG_NEV->setFocus();
            }
            type("DG_FEOR", e.feor);
            type("DG_ALKMIN", "1");
            type("DG_ALAPBER", e.wage);
            for (auto [control, text] : e.fields) type(control, text);
            // The pensioner pays no contribution and his employer no SZHA.
            for (const char* box :
                 {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA"})
                EXPECT_EQ(f.findChild<QCheckBox*>(box)->isChecked(), !e.pensioner) << e.id << " " << box;
            // An employment's codes; a pensioner in his own right, as his
            // contributions take him.
            EXPECT_EQ(f.findChild<QLineEdit*>("DG_ALKMINADATSZ")->text(), "20") << e.id;
            EXPECT_EQ(f.findChild<QLineEdit*>("DG_NYUGALKMIN2")->text(), e.pensioner ? "7" : "") << e.id;
            dialogs.Answer(ui::Yes);  // "Valóban hozzá szeretné adni a rekordot?"
            f.BitBtn11->click();
            ASSERT_EQ(f.Mode(), 0) << e.id;
        }
    });
    // The two children on whom the family allowance rests.
    testsupport::AddRows(
        "Hozzatartozo_001",
        {"HT_DGTORZSSZAM", "HT_NEV", "HT_ADOAZ", "HT_KAPCSOLAT", "HT_ELTMIN", "HT_JOGOSULTJOGC"},
        {{"00000000004", "Családos Cili", "8456789011", "3", "1", "1"},
         {"00000000004", "Családos Csaba", "8456789119", "3", "1", "1"}});

    // --- January and February: shift and night supplements.
    Pay(1, "00000000001", [&](TSzamfejtForm& f) { Add(f, "111", "", "40"); });
    Pay(2, "00000000001", [&](TSzamfejtForm& f) {
        Add(f, "111", "", "40");
        Add(f, "112", "", "20");
    });
    Pay(1, "00000000002", [&](TSzamfejtForm& f) { Add(f, "111", "", "40"); });
    Pay(2, "00000000002", [&](TSzamfejtForm& f) { Add(f, "111", "", "40"); });

    // --- March: a week of leave at the absence fee, overtime, the others' months.
    const std::string leaveFrame =
        "A00000000001 törzsszámú dolgozónak szabadságkeret túllépese van:\r4 megengedett / 5 felhsznált";
    Pay(3, "00000000001", [&](TSzamfejtForm& f) {
        Days(f, "101", "15");
        // Four days of leave allowed: the check speaks after each calculation from now on.
        Add(f, "109", "5", "", "", 1);
        EXPECT_EQ(dialogs.Text(dialogs.Shown().size() - 1), leaveFrame);
        Add(f, "110", "", "10", "15000", 1);
        Add(f, "113", "", "10", "", 1);
    });
    Pay(3, "00000000002", [&](TSzamfejtForm& f) {
        Days(f, "100", "15");
        Add(f, "109", "5", "");
    });
    dialogs.Answer(ui::Ok);  // "A dolgozó kilépett!"
    Pay(3, "00000000003");
    for (const char* id : {"00000000004", "00000000005", "00000000006", "00000000008", "00000000009"})
        Pay(3, id);
    const std::string march = Declare(3);
    scenario::CheckXml(march);
    const std::string marchBytes = testsupport::ReadBytes(march);
    EXPECT_EQ(Count(marchBytes, "<nyomtatvanyazonosito>1908M</nyomtatvanyazonosito>"), 8);

    // The bookkeeper erases Kornél's code of the declaration and builds the
    // 1908M again: the run names him, and the data supply will not write
    // the file with the 1908A that still counts him and his amounts.
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        ASSERT_TRUE(DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant("00000000009")));
        f.BitBtn6->click();  // Módosít
        Type(f.PageControl1, f.findChild<QWidget*>("DG_ALKMINADATSZ"), "", f.DG_NEV);
        dialogs.Answer(ui::Yes);  // "Valóban módosítani szeretné a rekordot?"
        f.BitBtn11->click();
        ASSERT_EQ(f.Mode(), 0);
    });
    EXPECT_EQ(
        Totals(3),
        "Az összesítés befejeződött, de hiányzó törzsadatok miatt nem minden bevallás teljes!\n\n"
        "1 dolgozó adóbevallása nem készült el, mert az \"Alk. min.\" mezője (\"Kötelezettségek\" fül) nincs "
        "kitöltve:\n"
        "00000000009 Kódtalan Kornél");
    EXPECT_EQ(
        listed,
        QStringList{"A \"00000000009\" törzsszámú dolgozó \"Alk. min.\" mezője (\"Kötelezettségek\" fül) "
                    "nincs kitöltve, ezért a dolgozó adóbevallása nem készíthető el!"});
    const std::string refused = File(true).second;
    EXPECT_EQ(
        refused.rfind("Az 1908A összesítés nem egyezik a hónap 1908M bevallásaival, az adatszolgáltatás "
                      "fájl nem készült el!\n\n"
                      "Bevallásban szereplők száma: az 1908A-ban 8, az 1908M bevallások szerint 7\n",
                      0),
        0u)
        << refused;
    EXPECT_NE(
        refused.find("\n1908-02-01 lap 70C: az 1908A-ban 230 282, az 1908M bevallások szerint 192 782\n"),
        std::string::npos)
        << refused;
    EXPECT_EQ(testsupport::ReadBytes(march), marchBytes);
    // With the 1908A again the file is written, and its closing box names
    // Kornél, paid in March and not in it.
    Summary(3);
    const auto [again, closing] = File();
    EXPECT_EQ(
        closing,
        "Az adatszolgáltatás fájl elkészült, de a hónapban kifizetést kapott dolgozók közül nem mindenki "
        "szerepel benne!\n\n"
        "1 dolgozó nem szerepel a fájlban, mert az \"Alk. min.\" mezője (\"Kötelezettségek\" fül) nincs "
        "kitöltve:\n"
        "00000000009 Kódtalan Kornél");
    scenario::CheckXml(again);
    EXPECT_EQ(Count(testsupport::ReadBytes(again), "<nyomtatvanyazonosito>1908M</nyomtatvanyazonosito>"), 7);
    // --- July: the social contribution tax at 17.5 %.
    Pay(7, "00000000005");
    Pay(7, "00000000007");
    scenario::CheckXml(Declare(7));

    // The payroll rows worked out by hand. 2019: tax 15 %, pension 10 %,
    // health 4 % in kind and 3 % in cash, labour market 1.5 %, SZHA 19.5 %
    // until June and 17.5 % from July, vocational contribution 1.5 %; the
    // payable rounded to 5 forints. A monthly wage holds its paid holidays
    // (January 22, February 20, March 20, July 23 working days).
    // clang-format off
    const std::map<int, std::map<std::string, Amounts>> expected = {
        {1, {
            // 176 hours at 1 500 = 264 000, the 1 January holiday's 8 hours
            // 12 000 (no earlier month: no supplement in the absence fee), the
            // shift supplement 30 % of 40 hours 18 000; 294 000 in all.
            {"00000000001", {{"101", 264000}, {"102F", 12000}, {"111", 18000}, {"300", 29400},
                             {"320", 44100}, {"750", 195510}}},
            // 30 % of 40 hours at 300 000 / 174 = 20 689.66: 20 690.
            {"00000000002", {{"100", 300000}, {"111", 20690}, {"320", 48104}, {"330", 62535}}},
        }},
        {2, {
            // 160 hours 240 000, shift 18 000, night 15 % of 20 hours 4 500:
            // 262 500; labour 3 937.5 -> 3 938; net 174 562, payable 174 560.
            {"00000000001", {{"101", 240000}, {"111", 18000}, {"112", 4500}, {"304", 3938},
                             {"748", 174562}, {"749", -2}, {"750", 174560}}},
            // The same 20 690 in a month of 160 hours.
            {"00000000002", {{"100", 300000}, {"111", 20690}}},
        }},
        {3, {
            // The absence fee's supplement: (18 000 + 18 000 + 4 500) / (176 +
            // 160) hours worked = 120.54 an hour. 15 days 120 hours 180 000;
            // the holiday 8 * 1 620.54 = 12 964; the leave 40 * 1 620.54 =
            // 64 821; overtime 15 000 and its supplement 50 % of 10 hours
            // 7 500: 280 285. Tax 42 043, pension 28 029, health 11 211 +
            // 8 409, labour 4 204; net 186 389, payable 186 390; SZHA 54 656.
            {"00000000001", {{"101", 180000}, {"102F", 12964}, {"109", 64821}, {"110", 15000},
                             {"113", 7500}, {"320", 42043}, {"300", 28029}, {"306", 11211},
                             {"307", 8409}, {"304", 4204}, {"750", 186390}, {"330", 54656},
                             {"351", 4204}}},
            // (20 690 + 20 690) / 336 = 123.15 an hour. 15 of 20 days 225 000;
            // the leave 5 * (15 000 + 8 * 123.15) = 79 926: 304 926. Tax
            // 45 739, pension 30 493, health 12 197 + 9 148, labour 4 574; net
            // 202 775; SZHA 59 461.
            {"00000000002", {{"100", 225000}, {"109", 79926}, {"320", 45739}, {"300", 30493},
                             {"306", 12197}, {"307", 9148}, {"304", 4574}, {"750", 202775},
                             {"330", 59461}, {"351", 4574}}},
            // Left on Tuesday the 12th: 8 of the 20 working days, 120 000.
            {"00000000003", {{"100", 120000}, {"320", 18000}, {"300", 12000}, {"306", 4800},
                             {"307", 3600}, {"304", 1800}, {"750", 79800}, {"330", 23400}}},
            // Two children, 2 * 133 330 of base: the tax of 200 000 (30 000)
            // holds 200 000 of the 266 660; the rest, 66 660 * 15 % = 9 999,
            // comes off health in kind (8 000 -> 0), then in cash (6 000 ->
            // 4 001). Net 200 000 - 20 000 - 4 001 - 3 000 = 172 999,
            // payable 173 000.
            {"00000000004", {{"100", 200000}, {"309", 30000}, {"320", 0}, {"314A", 266660},
                             {"706A", 8000}, {"306", 0}, {"707A", 6000}, {"307", 4001},
                             {"300", 20000}, {"750", 173000}, {"330", 39000}, {"351", 3000}}},
            // A career starter: the whole tax on 100 000, 19 500, and no
            // vocational contribution on it.
            {"00000000005", {{"100", 200000}, {"327", 100000}, {"328", 19500}, {"330", 39000},
                             {"351", 1500}, {"750", 133000}}},
            // A working pensioner: the 15 % tax alone; the employer owes nothing.
            {"00000000006", {{"100", 200000}, {"320", 30000}, {"750", 170000}, {"752", 0},
                             {"756", 0}}},
            // A fund member: 10 % to the fund; half the tax on the minimum
            // wage for an unskilled job: 19.5 % * 149 000 / 2 = 14 527.5.
            {"00000000008", {{"100", 180000}, {"701A", 18000}, {"301", 18000}, {"320", 27000},
                             {"750", 119700}, {"327", 149000}, {"328", 14528}, {"330", 35100},
                             {"351", 2700}}},
        }},
        {7, {
            // 17.5 % of 200 000; a career starter keeps 19 500, the first
            // half's allowance, as it stays below the tax due.
            {"00000000005", {{"100", 200000}, {"330", 35000}, {"327", 100000}, {"328", 19500}}},
            {"00000000007", {{"100", 300000}, {"330", 52500}, {"351", 4500}, {"750", 199500}}},
        }},
    };
    // clang-format on
    for (const auto& [month, employeesRows] : expected) {
        const auto saved = SavedPayroll(month);
        for (const auto& [id, rows] : employeesRows)
            for (const auto& [code, amount] : rows) {
                const auto e = saved.find(id);
                ASSERT_NE(e, saved.end()) << month << " " << id;
                const auto r = e->second.find(code);
                EXPECT_TRUE(r != e->second.end() && r->second == amount)
                    << month << " " << id << " " << code << ": "
                    << (r == e->second.end() ? "none" : std::to_string(r->second)) << " instead of "
                    << amount;
            }
    }
    // No vocational contribution and no SZHA on the pensioner's pay.
    for (const char* code : {"351", "330", "300", "304"})
        EXPECT_FALSE(SavedPayroll(3).at("00000000006").count(code)) << code;

    // --- The declarations of March and July.
    struct Tie {
        int month;
        const char* sheet;
        const char* employee;  // "" on the 1908A sheets
        const char* cell;
        const char* value;
    };
    // clang-format off
    const Tie ties[] = {
        // The tax advance sheet: the wages, the tax withheld and as the sheet computes it.
        {3, "MAB04", "00000000001", "S300D", "280285"}, {3, "MAB04", "00000000001", "S331B", "42043"},
        {3, "MAB04", "00000000001", "S330B", "42043"},  {3, "MAB04", "00000000001", "S332B", "0"},
        {3, "MAB04", "00000000002", "S300D", "304926"}, {3, "MAB04", "00000000002", "S331B", "45739"},
        {3, "MAB04", "00000000006", "S300D", "200000"}, {3, "MAB04", "00000000006", "S330B", "30000"},
        {3, "MAB04", "00000000006", "S331B", "30000"},
        // The allowance holds the base up to the base.
        {3, "MAB04", "00000000004", "S314A", "266660"}, {3, "MAB04", "00000000004", "S314D", "200000"},
        {3, "MAB04", "00000000004", "S315D", "0"},      {3, "MAB04", "00000000004", "S331B", "0"},
        {3, "MAB04", "00000000004", "S330B", "0"},      {3, "MAB04", "00000000004", "S332B", "0"},
        // The family allowance sheet names the two children.
        {3, "MAB05", "00000000004", "S345A", "1"},      {3, "MAB05", "00000000004", "S350A", "8456789011"},
        {3, "MAB05", "00000000004", "S351A", "8456789119"}, {3, "MAB05", "00000000004", "S351D", "4"},
        // The contributions as computed and as deducted, with their bases;
        // the allowance taken from them.
        {3, "MAB09", "00000000001", "S577C", "28029"},  {3, "MAB09", "00000000001", "S579C", "28029"},
        {3, "MAB09", "00000000001", "S574C", "280285"}, {3, "MAB09", "00000000001", "S565C", "11211"},
        {3, "MAB09", "00000000001", "S567C", "11211"},  {3, "MAB09", "00000000001", "S564C", "280285"},
        {3, "MAB09", "00000000001", "S569C", "8409"},   {3, "MAB09", "00000000001", "S571C", "8409"},
        {3, "MAB09", "00000000001", "S573C", "4204"},   {3, "MAB09", "00000000001", "S572C", "280285"},
        {3, "MAB09", "00000000004", "S565C", "8000"},   {3, "MAB09", "00000000004", "S567C", "0"},
        {3, "MAB09", "00000000004", "S569C", "6000"},   {3, "MAB09", "00000000004", "S571C", "4001"},
        {3, "MAB09", "00000000004", "S561C", "9999"},   {3, "MAB09", "00000000004", "S560C", "66660"},
        {3, "MAB09", "00000000004", "S566C", "8000"},   {3, "MAB09", "00000000004", "S570C", "1999"},
        {3, "MAB09", "00000000004", "CSALJARKEDV", "I"},
        {3, "MAB09", "00000000008", "S577C", "18000"},  {3, "MAB09", "00000000008", "S579C", "18000"},
        {3, "MAB09", "00000000006", "S577C", "-"},
        // The leaving date closes the insured period.
        {3, "MAB08", "00000000003", "S543B", "2019.03.12"}, {3, "MAB09", "00000000003", "BIZIG", "2019.03.12"},
        // The social contribution tax and its base; with an allowance both
        // move to 1908-12.
        {3, "MAB06", "00000000001", "S386C", "54656"},  {3, "MAB06", "00000000001", "S385C", "280285"},
        {3, "MAB06", "00000000006", "S386C", "-"},
        {3, "MAB12", "00000000005", "ADOKEDVJOGC", "06"}, {3, "MAB12", "00000000005", "S673C", "39000"},
        {3, "MAB12", "00000000005", "S674A", "100000"}, {3, "MAB12", "00000000005", "S674C", "19500"},
        {3, "MAB12", "00000000005", "S680C", "19500"},
        {3, "MAB12", "00000000008", "ADOKEDVJOGC", "18"}, {3, "MAB12", "00000000008", "S673C", "35100"},
        {3, "MAB12", "00000000008", "S675A", "149000"}, {3, "MAB12", "00000000008", "S675C", "14528"},
        {3, "MAB12", "00000000008", "S678C", "14528"},  {3, "MAB12", "00000000008", "S680C", "6044"},
        // In July the career starter's allowance keeps the first half's rate
        // on rows 690-696: 35 000 due less 19 500.
        {7, "MAB12", "00000000005", "S691C", "35000"},  {7, "MAB12", "00000000005", "S692C", "19500"},
        {7, "MAB12", "00000000005", "S696C", "15500"},  {7, "MAB12", "00000000005", "S680C", ""},
        {7, "MAB06", "00000000007", "S386C", "52500"},
        // The 1908A: the tax advances 42 043 + 45 739 + 18 000 + 0 + 30 000 +
        // 30 000 + 27 000; the SZHA due after the allowances 54 656 + 59 461
        // + 23 400 + 39 000 + 19 500 + 6 044, and the unskilled's other half
        // 14 528 apart; pension deducted 28 029 + 30 493 + 12 000 + 20 000 +
        // 20 000 + 18 000; health and labour-market contributions deducted.
        // The pensioner, in his own right, is not insured by his work, and
        // the 1908A counts him as employed beside a pension.
        {3, "MAB08", "00000000006", "NEMBIZTOSITOTT", "X"}, {3, "MAB08", "00000000006", "ALKMIN1", "7"},
        {3, "MABOSZ", "", "NYUGBEVSZAM", "1"},          {3, "MABOSZ", "", "BEVSZAM", "7"},
        {3, "MABOSZ02", "", "S70C", "192782"},          {3, "MABOSZ02", "", "S86C", "202061"},
        {3, "MABOSZ02b", "", "S105C", "14528"},         {3, "MABOSZ02b", "", "S109C", "216589"},
        {3, "MABOSZ02b", "", "S120C", "128522"},        {3, "MABOSZ02c", "", "S150C", "43408"},
        {3, "MABOSZ02c", "", "S151C", "36558"},         {3, "MABOSZ02c", "", "S152C", "19278"},
        {3, "MABOSZ02c", "", "S153C", "99244"},         {3, "MABOSZ02c", "", "S173B", "9999"},
        {7, "MABOSZ02", "", "S70C", "75000"},           {7, "MABOSZ02", "", "S86C", "68000"},
        {7, "MABOSZ02b", "", "S120C", "50000"},         {7, "MABOSZ02c", "", "S153C", "42500"},
    };
    // clang-format on
    for (const Tie& t : ties)
        EXPECT_EQ(Cell(t.sheet, t.employee, t.month, t.cell), t.value)
            << t.month << " " << t.sheet << " " << t.employee << " " << t.cell;

    // --- The income certificates of those employed at the year's end.
    Through<TAdo_M30osszForm>("MNU_Ado_M30ossz", [&](TAdo_M30osszForm& f) {
        dialogs.Answer(ui::Ok);
        f.findChild<QPushButton*>("BitBtn1")->click();
    });
    const auto m30 = testsupport::TableRecords("M30_001");
    EXPECT_FALSE(m30.count("00000000003")) << "left during the year";
    // clang-format off
    const std::vector<std::tuple<const char*, const char*, const char*>> certificate = {
        {"00000000001", "M30_S1D", "836785"},   // 294 000 + 262 500 + 280 285
        {"00000000001", "M30_S65B", "125518"},  // 44 100 + 39 375 + 42 043
        {"00000000001", "M30_S903B", "47649"},  // 28 029 + 11 211 + 8 409
        {"00000000001", "M30_S903D", "47649"},
        {"00000000004", "M30_S610B", "200000"}, // the allowance the tax held
        {"00000000004", "M30_S903B", "34000"},  {"00000000004", "M30_S903C", "9999"},
        {"00000000004", "M30_S903D", "24001"},
        {"00000000005", "M30_S1D", "400000"},   {"00000000005", "M30_S907D", "34000"},
        {"00000000006", "M30_S65B", "30000"},   {"00000000006", "M30_S903B", ""},
        {"00000000008", "M30_S903A", "180000"}, {"00000000008", "M30_S903D", "30600"},
    };
    // clang-format on
    for (const auto& [id, cell, value] : certificate) {
        ASSERT_TRUE(m30.count(id)) << id;
        const std::string stored = m30.at(id).at(cell);
        EXPECT_EQ(stored == "0" ? "" : stored, value) << id << " " << cell;
    }
    main->close();
}

// A commission contract as a new user types it, below and above the
// insurance limit (an income of 30 % of the minimum wage, 44 700 a month),
// with the shipped commission fee: 90 % of the fee is income, taxed at 15 %;
// its payer owes the social contribution tax and the training levy on it
// whether or not the person is insured; the contributions only the insured
// one pays. And a casual worker of the same kind, whose simplified
// employment bears no social contribution tax, and whose public charge the
// run asks for when it is forgotten.
TEST_F(BookkeepersYear, CommissionContractsAndCasualWork) {
    MonthEnd(3);
    NewCompany("Rábaközi Szerviz Kft.", "Rábaközi");
    struct Contract {
        const char* id;
        const char* name;
        const char* taxId;
        const char* feor;
        const char* code;  // the insurance relation, "" when the user leaves it
        bool insured;      // the user ticks the insurance boxes
    };
    // clang-format off
    const Contract contracts[] = {
        {"00000000011", "Alsó Aliz",    "8123456786", "2422", "41", false},
        {"00000000012", "Felső Ferenc", "8123456794", "2422", "41", true},
        {"00000000013", "Alkalmi Antal", "8123456808", "9310", "",  false},
    };
    // clang-format on
    const char* const insurance[] = {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG"};
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        auto type = [&f](const char* control, const char* text) {
            Type(f.PageControl1, f.findChild<QWidget*>(control), QString::fromUtf8(text), f.DG_NEV);
        };
        for (const Contract& c : contracts) {
            f.BitBtn5->click();
            type("DG_TORZSSZAM", c.id);
            type("DG_NEV", c.name);
            type("DG_BELEPDAT", "20190101");
            type("DG_ADOAZ", c.taxId);
            type("DG_TAJSZ", "123456788");
            type("DG_SZULDAT", "19800101");
            type("DG_MHKOD", "000001");
            type("DG_BERFORM", "0");  // no base wage
            type("DG_FEOR", c.feor);
            type("DG_ALKMIN", "9");  // "Egyéb jogviszony"
            // The social contribution tax ticked, the insurance left to the user.
            EXPECT_TRUE(f.findChild<QCheckBox*>("DG_SZHA")->isChecked()) << c.id;
            for (const char* box : insurance) {
                auto* b = f.findChild<QCheckBox*>(box);
                EXPECT_FALSE(b->isChecked()) << c.id << " " << box;
                if (c.insured) {
                    f.PageControl1->setCurrentWidget(b->parentWidget());
                    b->setFocus();
                    b->click();
                    f.DG_NEV->setFocus();
                }
            }
            if (*c.code) {
                type("DG_ALKMINADATSZ", c.code);
                EXPECT_EQ(f.findChild<QLabel*>("LabelDG_ALKMINADATSZ")->text(),
                          "Megbízási jogviszony, egyéb munkavégzés");
            }
            dialogs.Answer(ui::Yes);  // "Valóban hozzá szeretné adni a rekordot?"
            f.BitBtn11->click();
            ASSERT_EQ(f.Mode(), 0) << c.id;
        }
    });
    // The fees of March through the row dialog, the shipped item typed by its code.
    Pay(3, "00000000011", [&](TSzamfejtForm& f) { Add(f, "130", "", "", "40000"); });
    Pay(3, "00000000012", [&](TSzamfejtForm& f) { Add(f, "130", "", "", "60000"); });

    // Below the limit: income 36 000, tax 5 400, SZHA 19.5 % 7 020, training
    // levy 1.5 % 540, no contribution; payable 34 600. Above: income 54 000,
    // tax 8 100, pension 5 400, health 2 160 + 1 620, labour 810, SZHA
    // 10 530, levy 810; payable 60 000 - 18 090 = 41 910.
    // clang-format off
    const std::map<std::string, Amounts> expected = {
        {"00000000011", {{"130", 40000}, {"320", 5400}, {"330", 7020}, {"351", 540}, {"750", 34600}}},
        {"00000000012", {{"130", 60000}, {"320", 8100}, {"300", 5400}, {"306", 2160}, {"307", 1620},
                         {"304", 810}, {"330", 10530}, {"351", 810}, {"750", 41910}}},
    };
    // clang-format on
    const auto march = SavedPayroll(3);
    for (const auto& [id, rows] : expected)
        for (const auto& [code, amount] : rows) {
            const auto r = march.at(id).find(code);
            EXPECT_TRUE(r != march.at(id).end() && r->second == amount)
                << id << " " << code << ": "
                << (r == march.at(id).end() ? "none" : std::to_string(r->second));
        }
    for (const char* code : {"300", "304", "306", "307"}) {
        const auto r = march.at("00000000011").find(code);
        EXPECT_TRUE(r == march.at("00000000011").end() || r->second == 0) << code;
    }

    // --- The declaration of March: the fee on row 306 as income from an
    // independent activity with the 10 % flat cost, the uninsured one named
    // so on 1908-08 and without a contribution sheet.
    EXPECT_EQ(Totals(3), "Az összesítés befejeződött!");
    EXPECT_EQ(listed, QStringList{});
    Summary(3);
    struct Tie {
        const char* sheet;
        const char* employee;  // "" on the 1908A sheets
        const char* cell;
        const char* value;
    };
    // clang-format off
    const Tie ties[] = {
        {"MAB04", "00000000011", "S306A", "1"},     {"MAB04", "00000000011", "S306B", "40000"},
        {"MAB04", "00000000011", "S306C", "4000"},  {"MAB04", "00000000011", "S306D", "36000"},
        {"MAB04", "00000000011", "S300D", "0"},     {"MAB04", "00000000011", "S312D", "36000"},
        {"MAB04", "00000000011", "S330B", "5400"},  {"MAB04", "00000000011", "S331B", "5400"},
        {"MAB04", "00000000011", "L04_SZAKKEPZESIALAP", "36000"},
        {"MAB06", "00000000011", "S385C", "36000"}, {"MAB06", "00000000011", "S386C", "7020"},
        {"MAB08", "00000000011", "ALKMIN2", "41"},  {"MAB08", "00000000011", "NEMBIZTOSITOTT", "X"},
        {"MAB09", "00000000011", "S577C", "-"},
        {"MAB04", "00000000012", "S306A", "1"},     {"MAB04", "00000000012", "S306B", "60000"},
        {"MAB04", "00000000012", "S306C", "6000"},  {"MAB04", "00000000012", "S306D", "54000"},
        {"MAB04", "00000000012", "S312D", "54000"}, {"MAB04", "00000000012", "S331B", "8100"},
        {"MAB06", "00000000012", "S385C", "54000"}, {"MAB06", "00000000012", "S386C", "10530"},
        {"MAB08", "00000000012", "ALKMIN2", "41"},  {"MAB08", "00000000012", "NEMBIZTOSITOTT", ""},
        {"MAB09", "00000000012", "S564C", "54000"}, {"MAB09", "00000000012", "S567C", "2160"},
        {"MAB09", "00000000012", "S571C", "1620"},  {"MAB09", "00000000012", "S573C", "810"},
        {"MAB09", "00000000012", "S577C", "5400"},  {"MAB09", "00000000012", "S579C", "5400"},
        // The 1908A: tax 5 400 + 8 100, SZHA 7 020 + 10 530, the insured one's contributions.
        {"MABOSZ", "", "BEVSZAM", "2"},
        {"MABOSZ02", "", "S70C", "13500"},          {"MABOSZ02", "", "S86C", "17550"},
        {"MABOSZ02b", "", "S120C", "5400"},         {"MABOSZ02c", "", "S150C", "2160"},
        {"MABOSZ02c", "", "S151C", "1620"},         {"MABOSZ02c", "", "S152C", "810"},
    };
    // clang-format on
    for (const Tie& t : ties)
        EXPECT_EQ(Cell(t.sheet, t.employee, 3, t.cell), t.value)
            << t.sheet << " " << t.employee << " " << t.cell;

    // --- April: a day of casual work. Saved without its public charge, the
    // run asks; the user adds it and saves. The employment bears no social
    // contribution tax though the box is ticked.
    Pay(4, "00000000013", [&](TSzamfejtForm& f) {
        RowDialog(f.BitBtn5, [&](TUjJogcimForm& d) {
            d.Edit1->setFocus();
            QTest::keyClicks(d.Edit1, "281A");
            QTest::keyClick(d.Edit1, Qt::Key_Return);
            TypeInto(d.DBEdit2, "8000", d.DBEdit11);
            Type(nullptr, d.DBDateEdit1, "20190410", d.DBEdit8);
            Type(nullptr, d.DBDateEdit2, "20190410", d.DBEdit8);
        });
        dialogs.Answer(ui::No);
        f.BitBtn11->click();  // Rögzítés
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
                  "Az egyszerűsített foglalkoztatás (281A) közterhe (281B) nincs rögzítve!\n"
                  "Valóban rögzíteni szeretné a számfejtést?");
        EXPECT_TRUE(f.SzamfejtesFolyamatban);
        EXPECT_TRUE(SavedPayroll(4).empty());
        Add(f, "281B", "", "", "1000");
    });
    const auto april = SavedPayroll(4).at("00000000013");
    EXPECT_EQ(april.at("281A"), 8000);
    EXPECT_EQ(april.at("281B"), 1000);
    EXPECT_EQ(april.at("750"), 8000);
    EXPECT_FALSE(april.count("330"));
    EXPECT_FALSE(april.count("351"));

    // The income certificate: the fee on row 7, its flat cost in column C.
    Through<TAdo_M30osszForm>("MNU_Ado_M30ossz", [&](TAdo_M30osszForm& f) {
        dialogs.Answer(ui::Ok);
        f.findChild<QPushButton*>("BitBtn1")->click();
    });
    const auto m30 = testsupport::TableRecords("M30_001");
    ASSERT_TRUE(m30.count("00000000011"));
    const auto& aliz = m30.at("00000000011");
    EXPECT_EQ(aliz.at("M30_S7B"), "40000");
    EXPECT_EQ(aliz.at("M30_S7C"), "4000");
    EXPECT_EQ(aliz.at("M30_S7D"), "36000");
    EXPECT_EQ(aliz.at("M30_S18D"), "36000");
    EXPECT_EQ(aliz.at("M30_S65B"), "5400");
    main->close();
}

// Two payments in April, a family allowance larger than the first: the
// month is settled as one, so its base of 300 000 takes the whole 266 660
// and nothing is left to lower the contributions; the second payment, a
// bonus of 100 000, carries the month's tax, 15 % of the 33 340 left, 5 001,
// and gives back the 9 999 the first payment took off its contributions.
// The tax sheet declares the 266 660 and the contribution sheet none, so the
// allowance is declared once; the 1908A's tax is the month's.
TEST_F(BookkeepersYear, TwoPaymentsOfAMonthDeclareTheFamilyAllowanceOnce) {
    MonthEnd(4);
    NewCompany("Kétkifizetős Kft.", "Kétkifizetős");
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        auto type = [&f](const char* control, const char* text) {
            Type(f.PageControl1, f.findChild<QWidget*>(control), QString::fromUtf8(text), f.DG_NEV);
        };
        f.BitBtn5->click();
        type("DG_TORZSSZAM", "00000000021");
        type("DG_NEV", "Kétszer Katalin");
        type("DG_BELEPDAT", "20160101");
        type("DG_ADOAZ", "8123456816");
        type("DG_TAJSZ", "123456788");
        type("DG_SZULDAT", "19800101");
        type("DG_MHKOD", "000001");
        type("DG_BERFORM", "1");
        type("DG_FEOR", "4112");
        type("DG_ALKMIN", "1");
        type("DG_ALAPBER", "200000");
        type("DG_GYERMSZAM", "2");
        dialogs.Answer(ui::Yes);
        f.BitBtn11->click();
        ASSERT_EQ(f.Mode(), 0);
    });
    testsupport::AddRows(
        "Hozzatartozo_001",
        {"HT_DGTORZSSZAM", "HT_NEV", "HT_ADOAZ", "HT_KAPCSOLAT", "HT_ELTMIN", "HT_JOGOSULTJOGC"},
        {{"00000000021", "Kétszer Kinga", "8456789011", "3", "1", "1"},
         {"00000000021", "Kétszer Kristóf", "8456789119", "3", "1", "1"}});
    Pay(4, "00000000021", {}, "20190410");
    dialogs.Answer(ui::Ok);  // the month's earlier payment
    Pay(
        4, "00000000021", [&](TSzamfejtForm& f) { Add(f, "121", "", "", "100000"); }, "20190420");
    EXPECT_EQ(SavedPayroll(4).at("00000000021").at("314A"), 266660);

    EXPECT_EQ(Totals(4), "Az összesítés befejeződött!");
    Summary(4);
    // clang-format off
    const std::tuple<const char*, const char*, const char*> cells[] = {
        {"MAB04", "S312D", "300000"}, {"MAB04", "S314A", "266660"}, {"MAB04", "S314D", "266660"},
        {"MAB04", "S315D", "33340"},  {"MAB04", "S330B", "5001"},   {"MAB04", "S331B", "5001"},
        {"MAB04", "S332B", "0"},
        {"MAB09", "S561C", "0"},      {"MAB09", "S560C", "0"},      {"MAB09", "CSALJARKEDV", "N"},
        {"MAB05", "S345A", "1"},
        {"MABOSZ02", "S70C", "5001"},
    };
    // clang-format on
    for (const auto& [sheet, cell, value] : cells) {
        const bool summary = std::string(sheet).rfind("MABOSZ", 0) == 0;
        EXPECT_EQ(Cell(sheet, summary ? "" : "00000000021", 4, cell), value) << sheet << " " << cell;
    }
    main->close();
}

// A sick leave typed into a laid-out month, and a raise from the middle of
// June typed into the employee form, as a newcomer types them: the month pays
// each working day once, at the wage valid that day, on the payslip and in
// the monthly declaration. March has 20 working days, June 19 (and Whit
// Monday); the new company's monthly wage pays the working days alone.
TEST_F(BookkeepersYear, ASickLeaveAndARaiseWithinTheMonth) {
    MonthEnd(3);
    NewCompany("Rábai Asztalos Kft.", "Rábai");
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        const std::vector<std::vector<const char*>> employees = {
            {"00000000001", "Beteg Béla", "8123456786", "20170201", "300000", "7511"},
            {"00000000002", "Emelt Emma", "8123456794", "20160101", "250000", "4121"},
        };
        for (const auto& e : employees)
            NewEmployee(f, e[0], e[1], e[2], e[3], "19800101",
                        {{"DG_BERFORM", "1"}, {"DG_FEOR", e[5]}, {"DG_ALKMIN", "1"}, {"DG_ALAPBER", e[4]}});
    });

    // --- Three days of sick leave at 70 %: 17 days of wage, 17 × 15 000 =
    // 255 000, and 3 × 15 000 × 0.7 = 31 500; 286 500 in all. Pension
    // 28 650, labour 4 298 (4 297.5), health 11 460 + 8 595, tax 42 975: net
    // 190 522, payable 190 520. SZHA 19.5 %: 55 868 (55 867.5).
    Pay(3, "00000000001", [&](TSzamfejtForm& f) {
        RowDialog(f.BitBtn5, [](TUjJogcimForm& d) {
            d.Edit1->setFocus();
            QTest::keyClicks(d.Edit1, "103");
            QTest::keyClick(d.Edit1, Qt::Key_Return);
            EXPECT_EQ(d.Label1->text().toStdString(), "Betegszabadság");
            TypeInto(d.DBEdit3, "3", d.DBEdit4);
            EXPECT_EQ(d.Label17->text().toStdString(),
                      "Az alapbér sora a távollét napjaival módosul: 100 jogcím 20 helyett 17 nap, 300 000 "
                      "helyett 255 000.");
        });
        EXPECT_EQ(f.Osszesen[0]->text(), "286500");
        EXPECT_EQ(f.Osszesen[8]->text(), "190520");
    });
    Pay(3, "00000000002");
    const Amounts march = SavedPayroll(3).at("00000000001");
    for (const auto& [code, amount] : Amounts{{"100", 255000},
                                              {"103", 31500},
                                              {"300", 28650},
                                              {"304", 4298},
                                              {"306", 11460},
                                              {"307", 8595},
                                              {"320", 42975},
                                              {"750", 190520},
                                              {"330", 55868}})
        EXPECT_EQ(march.at(code), amount) << code;

    // The payslip: the wage of 17 days beside the sick leave.
    QStringList payslip;
    Through<TList_BerlapForm>("MNU_LIST_Kifiz_Berlap", [&](TList_BerlapForm& f) {
        testsupport::AnswerPreview(dialogs, [&payslip](TNyomtatasForm& preview) {
            payslip = testsupport::PageLines(preview.QuickRep->PagePrinter(), 1);
        });
        f.BitBtn1->click();
    });
    const QString page = payslip.join("\n");
    EXPECT_TRUE(page.contains("00000000001 | Beteg Béla")) << page.toStdString();
    EXPECT_TRUE(page.contains("100 | Munkanapok bére (havibér) | 17 | 136 | 255000")) << page.toStdString();
    EXPECT_TRUE(page.contains("103 | Betegszabadság | 3 | 24 | 31500")) << page.toStdString();
    EXPECT_TRUE(page.contains("Kifizetendő | 190520")) << page.toStdString();

    // The monthly declaration: both rows are wages.
    const std::string file = Declare(3);
    scenario::CheckXml(file);
    // clang-format off
    const std::tuple<const char*, const char*, const char*> cells[] = {
        {"MAB04", "S300D", "286500"}, {"MAB04", "S331B", "42975"}, {"MAB09", "S574C", "286500"},
        {"MAB09", "S579C", "28650"},  {"MAB09", "S567C", "11460"}, {"MAB09", "S571C", "8595"},
        {"MAB09", "S573C", "4298"},   {"MAB06", "S386C", "55868"},
    };
    // clang-format on
    for (const auto& [sheet, cell, value] : cells)
        EXPECT_EQ(Cell(sheet, "00000000001", 3, cell), value) << sheet << " " << cell;

    // --- Emma's raise to 300 000 from 17 June, typed in May: the form files
    // her 250 000 as the earlier version.
    MonthEnd(5);
    Raise("00000000002", "300000", "20190617");
    // May at the wage of May.
    Pay(5, "00000000002");
    EXPECT_EQ(SavedPayroll(5).at("00000000002").at("100"), 250000);
    // June: 9 days at 250 000 and 10 at 300 000, 118 421 + 157 895 =
    // 276 316; net 183 750 (pension 27 632, labour 4 145, health 11 053 +
    // 8 289, tax 41 447). The run says so.
    dialogs.Answer(ui::Ok);
    Pay(6, "00000000002", [&](TSzamfejtForm& f) {
        EXPECT_EQ(
            dialogs.Shown().back().text.toStdString(),
            "A dolgozó alapbére a hónapban megváltozott (2019.06.01 - 2019.06.16: 250 000; 2019.06.17 - "
            "2019.06.30: 300 000), az alapbér sorai a változás napjától külön sorban, az akkor érvényes "
            "alapbérrel készültek.");
        EXPECT_EQ(f.Osszesen[0]->text(), "276316");
        EXPECT_EQ(f.Osszesen[8]->text(), "183750");
    });
    EXPECT_EQ(SavedPayroll(6).at("00000000002").at("100"), 276316);
    Pay(6, "00000000001");
    Declare(6);
    EXPECT_EQ(Cell("MAB04", "00000000002", 6, "S300D"), "276316");
    EXPECT_EQ(Cell("MAB04", "00000000002", 6, "S331B"), "41447");

    // --- Béla's raise to 330 000 from 10 June, filed in July, after June was
    // saved and declared: the employee form names June (not March, before
    // the raise). June keeps its saved rows, and the payroll form and June's
    // 1908M name him until June is computed anew.
    MonthEnd(7);
    Raise("00000000001", "330000", "20190610", 1);
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
              "A módosítás már számfejtett hónapot érint: június. A hónapot újra kell számfejteni!");
    const std::string told = "A(z) 00000000001 törzsszámú dolgozó (Beteg Béla) hónapot érintő adatai";
    dialogs.Answer(ui::Ok);  // "Az adott hónapra már létezik számfejtés!" and what changed since
    // June's 1908M is built: each save of June says it must be run again.
    const std::string declared =
        "A hónap 1908M összesítése már elkészült: a változás az 1908M újbóli futtatásával kerül a "
        "bevallásba.";
    dialogs.Answer(ui::Ok);
    Pay(6, "00000000001", [&](TSzamfejtForm&) {
        EXPECT_NE(dialogs.Shown().back().text.toStdString().find(told), std::string::npos)
            << dialogs.Shown().back().text.toStdString();
    });
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(), declared);
    EXPECT_EQ(SavedPayroll(6).at("00000000001").at("100"), 300000);  // kept as it was saved
    EXPECT_EQ(
        Totals(6),
        "Az összesítés befejeződött, de van olyan bevallás, amelynek hónapját újra kell számfejteni!\n\n"
        "1 dolgozó hónapja a hónapot érintő adatai módosítása előtt lett számfejtve, a bevallása a "
        "rögzített sorokból készült, a hónapot újra kell számfejteni:\n"
        "00000000001 Beteg Béla");
    EXPECT_EQ(listed,
              QStringList{QString::fromUtf8(
                  "A \"00000000001\" törzsszámú dolgozó június havi számfejtése a hónapot érintő "
                  "adatai módosítása előtt készült, a bevallás a rögzített sorokból készül. A hónapot "
                  "újra kell számfejteni!")});
    // June computed anew: at the raise, and nothing more to tell.
    dialogs.Answer(ui::Ok).Answer(ui::Ok);
    Pay(6, "00000000001", [&](TSzamfejtForm& f) { f.BitBtn12->click(); });  // Számf. törlés
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(), declared);
    dialogs.Answer(ui::Ok);  // the wage changes within the month
    dialogs.Answer(ui::Ok);
    Pay(6, "00000000001");
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(), declared);
    EXPECT_GT(SavedPayroll(6).at("00000000001").at("100"), 300000);
    EXPECT_EQ(Totals(6), "Az összesítés befejeződött!");
    main->close();
}

// Versions typed at the employee form as the README says. A man of 400 000
// retires on 1 July: from then his employer owes no training levy and no
// SZHA on his pay. Two commission contracts become insured by a version:
// one of 200 000 a month from August, the July before it unticked; one of
// 30 000 in August (income 27 000, below the limit) and 200 000 in
// September, ticked from September. Each is charged the pension on its own
// month's income part, 18 000, never on a month it was not liable in.
TEST_F(BookkeepersYear, ARetireeAndTwoContractsInsuredByANewVersion) {
    MonthEnd(6);
    NewCompany("Mosoni Gépjavító Kft.", "Mosoni");
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        // clang-format off
        const std::vector<std::vector<const char*>> people = {
            {"00000000021", "Réti Rezső",  "8123456786", "20150101", "1", "400000", "7223", "1", ""},
            {"00000000022", "Csóka Csaba", "8123456794", "20190701", "0", "",       "2422", "9", "41"},
            {"00000000023", "Dudás Dóra",  "8123456808", "20190801", "0", "",       "2422", "9", "41"},
        };
        // clang-format on
        for (const auto& e : people) {
            std::vector<std::pair<const char*, const char*>> fields = {
                {"DG_BERFORM", e[4]}, {"DG_FEOR", e[6]}, {"DG_ALKMIN", e[7]}};
            if (*e[5]) fields.push_back({"DG_ALAPBER", e[5]});
            if (*e[8]) fields.push_back({"DG_ALKMINADATSZ", e[8]});
            NewEmployee(f, e[0], e[1], e[2], e[3], "19600101", fields);
        }
    });
    auto fee = [&](const char* amount) {
        return [this, amount](TSzamfejtForm& f) { Add(f, "130", "", "", amount); };
    };

    // --- June as ever: the training levy 1.5 % and SZHA 19.5 % of 400 000.
    Pay(6, "00000000021");
    EXPECT_EQ(SavedPayroll(6).at("00000000021").at("351"), 6000);
    EXPECT_EQ(SavedPayroll(6).at("00000000021").at("330"), 78000);
    MonthEnd(7);
    Insurance("00000000021", "20190701", true);
    Pay(7, "00000000021");
    dialogs.Answer(ui::Ok);  // "A dolgozó belépés dátuma : 2019.07.01"
    // July's fee insures the contract whose boxes are unticked: the run names
    // it once the fee is typed and again at the save.
    Pay(7, "00000000022", [this](TSzamfejtForm& f) {
        Add(f, "130", "", "", "200000", 1);
        dialogs.Answer(ui::Ok);
    });
    EXPECT_TRUE(std::any_of(dialogs.Shown().begin(), dialogs.Shown().end(), [](const auto& said) {
        return said.text.toStdString() ==
               "A(z) 00000000022 törzsszámú dolgozó (Csóka Csaba) megbízási jogviszonyának tárgyhavi "
               "jövedelme "
               "(180 000 Ft) eléri a biztosítási határt (44 700 Ft), de a járulékai nincsenek bejelölve!";
    }));
    const Amounts july = SavedPayroll(7).at("00000000021");
    EXPECT_FALSE(july.count("351"));
    EXPECT_FALSE(july.count("330"));
    EXPECT_FALSE(july.count("300"));

    // --- August: the contract of 200 000 insured from its version; the
    // other below the limit. Income 180 000: tax 27 000, pension 18 000,
    // health 7 200 + 5 400, labour 2 700; net 139 700.
    MonthEnd(8);
    Insurance("00000000022", "20190801", false);
    Pay(8, "00000000022", fee("200000"));
    dialogs.Answer(ui::Ok);  // "A dolgozó belépés dátuma : 2019.08.01"
    Pay(8, "00000000023", fee("30000"));
    const Amounts august = SavedPayroll(8).at("00000000022");
    EXPECT_EQ(august.at("300"), 18000);
    EXPECT_EQ(august.at("750"), 139700);
    Totals(8);
    EXPECT_EQ(Cell("MAB09", "00000000022", 8, "S564C"), "180000");
    EXPECT_EQ(Cell("MAB09", "00000000022", 8, "S579C"), "18000");

    MonthEnd(9);
    Insurance("00000000023", "20190901", false);
    Pay(9, "00000000023", fee("200000"));
    EXPECT_EQ(SavedPayroll(9).at("00000000023").at("300"), 18000);
    Totals(9);
    EXPECT_EQ(Cell("MAB09", "00000000023", 9, "S564C"), "180000");
    EXPECT_EQ(Cell("MAB09", "00000000023", 9, "S579C"), "18000");
    main->close();
}

// T of 300 000 a month retires from 16 July, the version typed before July's
// run: July's rows split at the 16th, 11 of its 23 working days insured
// (143 478: pension 14 348, health 5 739 + 4 304, labour market 2 152, SZHA
// 25 109). The year's papers add up the split rows: the M30's July row, the
// certificate of contributions and the data sheet carry July's insured part
// beside June's whole month.
TEST_F(BookkeepersYear, ARetireeFromTheSixteenthOnTheYearsPapers) {
    MonthEnd(6);
    NewCompany("Rábai Asztalosműhely Kft.", "Rábai");
    const char* const t = "00000000041";
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        NewEmployee(f, t, "Teszt Tamás", "8123456786", "20150101", "19600101",
                    {{"DG_BERFORM", "1"}, {"DG_FEOR", "7223"}, {"DG_ALKMIN", "1"}, {"DG_ALAPBER", "300000"}});
    });
    Pay(6, t);
    MonthEnd(7);
    Insurance(t, "20190716", true);
    dialogs.Answer(ui::Ok);  // "A dolgozó biztosítási adatai a hónapban megváltoztak (2019.07.16): ..."
    Pay(7, t);
    const auto& shown = dialogs.Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& said) {
        return said.text.startsWith(
            QString::fromUtf8("A dolgozó biztosítási adatai a hónapban megváltoztak (2019.07.16)"));
    }));
    const Amounts july = SavedPayroll(7).at(t);
    for (const auto& [code, amount] : std::vector<std::pair<const char*, double>>{
             {"300", 14348}, {"306", 5739}, {"307", 4304}, {"304", 2152}, {"330", 25109}, {"750", 228455}})
        EXPECT_EQ(july.at(code), amount) << code;

    Through<TAdo_M30osszForm>("MNU_Ado_M30ossz", [&](TAdo_M30osszForm& f) {
        dialogs.Answer(ui::Ok);
        f.findChild<QPushButton*>("BitBtn1")->click();
    });
    const auto m30 = testsupport::TableRecords("M30_001");
    ASSERT_TRUE(m30.count(t));
    // The month rows: the pension base, then pension and health.
    // clang-format off
    const std::vector<std::pair<const char*, const char*>> certificate = {
        {"M30_S1D", "600000"},
        {"M30_S906A", "300000"}, {"M30_S906B", "51000"},  // 30 000 + 12 000 + 9 000
        {"M30_S907A", "143478"}, {"M30_S907B", "24391"},  // 14 348 + 5 739 + 4 304
    };
    // clang-format on
    for (const auto& [cell, value] : certificate) EXPECT_EQ(m30.at(t).at(cell), value) << cell;

    MonthEnd(12);
    // June's 300 000 and July's 143 478 insured.
    const QString foglig = Previewed<TList_FogligForm>("MNU_LIST_Eseti_Foglig");
    for (const char* line : {
             "bruttó összege : | 443478", "- munkaerőpiaci járulék : | 6652 | (Alapja : | 443478 | )",
             "- egészségbiztosítási járulék (Term) : | 17739 | (Alapja : | 443478 | )",
             "- egészségbiztosítási járulék (Pénz) : | 13304 | (Alapja : | 443478 | )",
             "- nyugdíjjárulék : | 44348 | (Alapja : | 443478 | )",
             "(kedvezménnyel csökkentett) : | 83609",  // 58 500 + 25 109
         })
        EXPECT_TRUE(foglig.contains(QString::fromUtf8(line))) << line << "\n" << foglig.toStdString();
    const QString adatlap = Previewed<TList_AdatlapForm>("MNU_LIST_Eseti_Adatlap");
    for (const char* line : {
             "1. Munkaviszonyból származó bérjövedelem érdekképviseleti tagdíj nélkül | 600000",
             "65. Levont adóelőleg összege | 90000",
             "6. Június | 300000 | 51000",
             "7. Július | 143478 | 24391",
         })
        EXPECT_TRUE(adatlap.contains(QString::fromUtf8(line))) << line << "\n" << adatlap.toStdString();
    main->close();
}

// The simplified public charge (EKHO) and simplified employment, typed as a
// bookkeeper does, up to the file: two employees of 149 000 under the normal
// rules and 300 000 of EKHO income, one of them a professional athlete; two
// casual workers whose records carry no insured category, the 2019 code list
// having none for them. What the transfer list asks for (the employer's EKHO
// of account 190, the employees' of account 191) stands on the 1908-10, the
// 1908A and in the file; a casual day saved without its dates is asked about
// and named.
TEST_F(BookkeepersYear, EkhoAndSimplifiedEmploymentReachTheirSheets) {
    MonthEnd(3);
    NewCompany("Dunaparti Színház Kft.", "Dunaparti");
    struct Person {
        const char* id;
        const char* name;
        const char* taxId;
        const char* wageForm;
        const char* wage;
        const char* feor;
        const char* kind;    // "Alk. min."
        const char* nature;  // "Fogl. jell.", the casual work's
        bool ekho;
    };
    // clang-format off
    const Person people[] = {
        {"00000000031", "Ekhós Emese",   "8123456786", "1", "149000", "2651", "1", "",   true},
        {"00000000032", "Futó Ferenc",   "8123456794", "1", "149000", "3721", "1", "",   true},
        {"00000000033", "Szüreti Sára",  "8123456808", "0", "",       "9211", "9", "01", false},
        {"00000000034", "Szüreti Simon", "8123456816", "0", "",       "9211", "9", "03", false},
    };
    // clang-format on
    Through<TTorzskezDolgozoForm>("MNU_Torzsk_DG", [&](TTorzskezDolgozoForm& f) {
        for (const Person& p : people) {
            std::vector<std::pair<const char*, const char*>> fields = {
                {"DG_BERFORM", p.wageForm}, {"DG_FEOR", p.feor}, {"DG_ALKMIN", p.kind}};
            if (*p.wage) fields.push_back({"DG_ALAPBER", p.wage});
            if (*p.nature) fields.push_back({"DG_FOGLJELL", p.nature});
            NewEmployee(f, p.id, p.name, p.taxId, "20190101", "19800101", fields, [&] {
                if (p.ekho) {
                    auto* box = f.findChild<QCheckBox*>("DG_EKHOVALTELJ");
                    f.PageControl1->setCurrentWidget(box->parentWidget());
                    box->setFocus();
                    box->click();
                    f.DG_NEV->setFocus();
                }
                EXPECT_EQ(f.findChild<QLineEdit*>("DG_ALKMINADATSZ")->text(), *p.nature ? "" : "20") << p.id;
            });
        }
    });
    const auto ekho = [&](TSzamfejtForm& f) { Add(f, "282A", "", "", "300000"); };
    // A casual period: its days, its pay and its public charge.
    const auto casual = [&](TSzamfejtForm& f, const char* from, const char* to, const char* pay,
                            const char* charge) {
        RowDialog(f.BitBtn5, [&](TUjJogcimForm& d) {
            d.Edit1->setFocus();
            QTest::keyClicks(d.Edit1, "281A");
            QTest::keyClick(d.Edit1, Qt::Key_Return);
            TypeInto(d.DBEdit2, pay, d.DBEdit11);
            if (*from) Type(nullptr, d.DBDateEdit1, from, d.DBEdit8);
            if (*to) Type(nullptr, d.DBDateEdit2, to, d.DBEdit8);
        });
        Add(f, "281B", "", "", charge);
    };
    Pay(3, "00000000031", ekho);
    Pay(3, "00000000032", ekho);
    Pay(3, "00000000033", [&](TSzamfejtForm& f) {
        casual(f, "20190304", "20190306", "27000", "1500");
        casual(f, "20190318", "20190320", "27000", "1500");
    });
    // Saved without its period, the run asks; the user types it.
    Pay(3, "00000000034", [&](TSzamfejtForm& f) {
        casual(f, "", "", "30000", "3000");
        dialogs.Answer(ui::No);
        f.BitBtn11->click();  // Rögzítés
        EXPECT_EQ(
            dialogs.Shown().back().text.toStdString(),
            "Az egyszerűsített foglalkoztatás (281A) sorának \"Tól\" vagy \"Ig\" dátuma nincs kitöltve, "
            "így a foglalkoztatás nem kerül az 1908-13 lapra!\nValóban rögzíteni szeretné a számfejtést?");
        EXPECT_TRUE(SavedPayroll(3).count("00000000034") == 0);
        ASSERT_TRUE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant("281A")));
        RowDialog(f.BitBtn6, [&](TUjJogcimForm& d) {
            Type(nullptr, d.DBDateEdit1, "20190311", d.DBEdit8);
            Type(nullptr, d.DBDateEdit2, "20190313", d.DBEdit8);
        });
    });
    // EKHO of 300 000: the employee's 9.5 + 3.9 + 1.6 %, the employer's 19.5 %
    // but for the athlete.
    const auto march = SavedPayroll(3);
    for (const char* id : {"00000000031", "00000000032"}) {
        EXPECT_EQ(march.at(id).at("320A"), 28500) << id;
        EXPECT_EQ(march.at(id).at("320B"), 11700) << id;
        EXPECT_EQ(march.at(id).at("320C"), 4800) << id;
    }
    EXPECT_EQ(march.at("00000000031").at("340B"), 58500);
    EXPECT_FALSE(march.at("00000000032").count("340B"));

    const std::string file = Declare(3);
    scenario::CheckXml(file);
    struct Tie {
        const char* sheet;
        const char* employee;  // "" on the 1908A sheets
        const char* cell;
        const char* value;
    };
    // clang-format off
    const Tie ties[] = {
        {"MAB10", "00000000031", "S621A", "300000"}, {"MAB10", "00000000031", "S621C", "58500"},
        {"MAB10", "00000000031", "S623A", "300000"}, {"MAB10", "00000000031", "S623C", "45000"},
        {"MAB10", "00000000031", "S624C", "28500"},  {"MAB10", "00000000031", "S625C", "11700"},
        {"MAB10", "00000000031", "S626C", "4800"},   {"MAB10", "00000000031", "EKHOSPORTOLO", ""},
        {"MAB10", "00000000032", "S621A", "300000"}, {"MAB10", "00000000032", "S621C", ""},
        {"MAB10", "00000000032", "S623C", "45000"},  {"MAB10", "00000000032", "EKHOSPORTOLO", "X"},
        {"MAB13", "00000000033", "ALKMIN2", ""},     {"MAB13", "00000000033", "S700A", "01"},
        {"MAB13", "00000000033", "S700D", "3"},      {"MAB13", "00000000033", "S700E", "27000"},
        {"MAB13", "00000000033", "S701E", "27000"},  {"MAB13", "00000000033", "S716F", "3000"},
        {"MAB13", "00000000034", "ALKMIN2", ""},     {"MAB13", "00000000034", "S700D", "3"},
        {"MAB13", "00000000034", "S700E", "30000"},  {"MAB13", "00000000034", "S716F", "3000"},
        // The 1908A: the employer's EKHO (account 190) and the employees' (191).
        {"MABOSZ02c", "", "S155C", "58500"},         {"MABOSZ02c", "", "S157C", "90000"},
        {"MABOSZ02c", "", "S158C", "23400"},         {"MABOSZ02c", "", "S159C", "9600"},
        {"MABOSZ02c", "", "S160C", "6000"},
    };
    // clang-format on
    for (const Tie& t : ties)
        EXPECT_EQ(Cell(t.sheet, t.employee, 3, t.cell), t.value)
            << t.sheet << " " << t.employee << " " << t.cell;
    const std::string bytes = testsupport::ReadBytes(file);
    EXPECT_NE(bytes.find(">58500<"), std::string::npos);
    EXPECT_NE(bytes.find(">45000<"), std::string::npos);

    // August at 17.5 %.
    Pay(8, "00000000031", ekho);
    EXPECT_EQ(SavedPayroll(8).at("00000000031").at("340B"), 52500);
    Declare(8);
    EXPECT_EQ(Cell("MAB10", "00000000031", 8, "S621C"), "52500");

    // A casual day saved without its dates in September: asked about, and
    // named by the run.
    Pay(9, "00000000034", [&](TSzamfejtForm& f) {
        casual(f, "", "", "10000", "1000");
        dialogs.Answer(ui::Yes);
    });
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
              "Az egyszerűsített foglalkoztatás (281A) sorának \"Tól\" vagy \"Ig\" dátuma nincs kitöltve, "
              "így a foglalkoztatás nem kerül az 1908-13 lapra!\nValóban rögzíteni szeretné a számfejtést?");
    EXPECT_EQ(SavedPayroll(9).at("00000000034").at("281A"), 10000);
    EXPECT_EQ(Totals(9),
              "Az összesítés befejeződött, de van olyan számfejtett tétel, amely nem került a bevallásba!\n\n"
              "1 dolgozó egyszerűsített foglalkoztatásának (281A) sora \"Tól\" vagy \"Ig\" dátum nélkül nem "
              "került az 1908-13 lapra:\n"
              "00000000034 Szüreti Simon");
    EXPECT_EQ(listed,
              QStringList{QString::fromUtf8(
                  "A \"00000000034\" törzsszámú dolgozó 2019.09.30 kifizetésű \"281A\" jogcímű sorának "
                  "\"Tól\" vagy \"Ig\" dátuma nincs kitöltve, ezért az egyszerűsített foglalkoztatás nem "
                  "került az 1908-13 lapra!")});
    // Its public charge declared, the employment not: what the run named.
    EXPECT_EQ(Cell("MAB13", "00000000034", 9, "S700F"), "1000");
    EXPECT_EQ(Cell("MAB13", "00000000034", 9, "S700E"), "");
    main->close();
}

}  // namespace
