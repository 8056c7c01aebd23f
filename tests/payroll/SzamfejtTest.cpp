// The payroll run form driven the way a bookkeeper drives it, on a company
// with the shipped 2019 catalogue and parameters.
#include "payroll/Szamfejt.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "controls/ComboEdits.h"
#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "controls/MaskCaret.h"
#include "controls/NumEdits.h"
#include "core/CegKival.h"
#include "core/PickList.h"
#include "core/SzamfejtettHonapok.h"
#include "core/helpers/ParameterCodes.h"
#include "payroll/ErintettHonapok.h"
#include "payroll/HozottAdatok.h"
#include "payroll/UjJogcim.h"
#include "platform/db/Query.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/DatasetGrid.h"
#include "support/ActiveWindow.h"
#include "support/DialogTest.h"
#include "support/GuardedDelete.h"
#include "support/OwnerWithdrawal.h"
#include "support/TestCompany.h"

namespace {

using enginetest::WriteRows;

TEST(KifizDatum, PaydayOfTheMonthOrOfTheNext) {
    struct Case {
        const char* payday;
        int month;
        const char* date;
    };
    const Case cases[] = {
        {"10", 5, "2019.06.10"},  {"25", 5, "2019.05.25"}, {"31", 2, "2019.02.28"},
        {"05", 12, "2020.01.05"}, {"", 4, "2019.04.30"},   {"31", 4, "2019.04.30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::DateToText(KifizDatum(c.payday, c.month, 2019)), c.date) << c.payday << " " << c.month;
}

TEST(KifizDatum, DefaultMonthWaitsForAnEarlyPayday) {
    struct Case {
        const char* today;
        const char* payday;
        int month;
    };
    const Case cases[] = {
        {"2019.05.03", "05", 4},
        {"2019.01.03", "05", 1},
        {"2019.05.07", "10", 5},
        {"2019.05.05", "05", 5},
    };
    for (const Case& c : cases) {
        double today = 0;
        ASSERT_TRUE(os::TextToDate(c.today, today));
        EXPECT_EQ(AlapHonap(today, c.payday), c.month) << c.today << " " << c.payday;
    }
}

// Company 001 with the shipped reference data, workplace 000001 and three
// monthly-paid employees; the clock stands in February 2019 (no holiday).
class SzamfejtTest : public testsupport::YearFolderTest {
protected:
    void SetUp() override {
        YearFolderTest::SetUp();
        testsupport::MakeCompany("001", "Próba Kft", "Próba");
        dm->SetCompanyTableNames("001");
        WriteRows(AktualisAlias, "MHely_001",
                  {{"MH_KOD", "MH_NEV", "MH_KHKOD"}, {"000001", "Iroda", "000100"}});
        // clang-format off
        WriteRows(AktualisAlias, "Dolgozo_001", {
            {"DG_TORZSSZAM", "DG_NEV",        "DG_MHKOD", "DG_BELEPDAT", "DG_KILEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA", "DG_SZABKER", "DG_BETEGSZABKER"},
            {"00001",        "Havi Anna",     "000001",   "2015.01.01",  "",            "1",          "1",         "300000",     "8",             "I",          "I",               "I",               "I",          "I",       "20",         "15"},
            {"00002",        "Kilépett Béla", "000001",   "2015.01.01",  "2019.01.31",  "1",          "1",         "200000",     "8",             "I",          "I",               "I",               "I",          "I",       "20",         "15"},
            {"00003",        "Harmadik Cili", "000001",   "2015.01.01",  "",            "1",          "1",         "250000",     "8",             "I",          "I",               "I",               "I",          "I",       "20",         "15"},
        });
        // clang-format on
    }

    std::unique_ptr<TSzamfejtForm> Open(int mode = 0) {
        auto form = std::make_unique<TSzamfejtForm>();
        form->SzamfejtBeallit(mode);
        testsupport::Activate(*form);
        return form;
    }
    // The group run of December (2019.12.31 proposed) started on workplace
    // 000001 by the keys: the run of its first employee, 00001, opens.
    std::unique_ptr<TSzamfejtForm> DecemberGroupRun() {
        auto form = Open(1);
        form->CurrencyEdit1->setFocus();
        form->CurrencyEdit1->selectAll();
        QTest::keyClicks(form->CurrencyEdit1, "12");
        Start(form->MaskEdit3, "000001");
        return form;
    }
    // A payment date typed: the month edit is left first (which proposes its own).
    static void SetDate(TSzamfejtForm& form, int y, int m, int d) {
        form.DateEdit1->setFocus();
        form.DateEdit1->SetDateValue(os::EncodeDate(y, m, d));
    }
    // Types the employee (or workplace) and presses Enter: the run starts.
    static void Start(QLineEdit* edit, const char* number) {
        edit->setFocus();
        QTest::keyClicks(edit, number);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The grid's rows as "code amount" with the amount as shown.
    static std::vector<std::string> Shown(TSzamfejtForm& form) {
        std::vector<std::string> out;
        ui::DatasetGridModel* m = form.DBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            out.push_back(m->data(m->index(r, 0)).toString().toStdString() + " " +
                          m->data(m->index(r, 4)).toString().toStdString());
        return out;
    }
    static bool Has(const std::vector<std::string>& rows, const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    static bool HasCode(const std::vector<std::string>& rows, const std::string& code) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const std::string& r) { return r.rfind(code + " ", 0) == 0; });
    }
    // Employee 00001's run of `month` and `date` (computed, or `deleted`:
    // emptied as "Számf. törlés" leaves it) saved by `save` through the
    // payroll table in another process, which the save's hooks kill.
    static void KilledSave(int month, double date, bool deleted,
                           const std::function<void(const payroll::PayrollRun&, db::Table&)>& save) {
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, "001", 2019});
                const payroll::RunContext ctx = loader.Load("00001", month, date);
                payroll::PayrollRun run(ctx);
                if (!deleted) payroll::Szamf(run);
                db::Table t;
                t.DatabaseName = AktualisAlias;
                t.TableName = "Szamfejt_001";
                save(run, t);
            } catch (...) {
            }
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
    }

    // The open run's save of 00001's `month` and `date` (KilledSave) and the
    // marks it puts on February stand or fall together. Killed at the first
    // mark (`marks` writing them), and through the form with each mark's
    // post failing, the saved rows stay and no mark is left; the form says
    // nothing was saved and keeps the run open, and saved again once the
    // marks can be written it goes through and marks February.
    void SaveStandsOrFallsWithItsMarks(
        TSzamfejtForm& form, int month, double date, bool deleted,
        const std::function<void(db::Table&, const payroll::PayrollRun&)>& marks) {
        const std::vector<std::string> saved = Saved("00001");
        KilledSave(month, date, deleted, [&marks](const payroll::PayrollRun& run, db::Table& t) {
            payroll::SaveRun(run, t, nullptr, [&](db::Table& payroll) {
                payroll.AfterPost = [](db::Dataset&) { kill(getpid(), SIGKILL); };
                marks(payroll, run);
            });
        });
        EXPECT_EQ(Saved("00001"), saved);
        EXPECT_TRUE(UjraszamolandoHonapok("00001").empty());

        db::Table& t = *DM1->TableSzamfejt;
        const db::Dataset::Event before = t.BeforePost;
        t.BeforePost = [before](db::Dataset& d) {
            if (!d.FieldByName("SF_USERMODIFYDATE").IsNull()) throw db::DatabaseError("A lemez megtelt");
            if (before) before(d);
        };
        const size_t asked = dialogs.Shown().size();
        dialogs.Answer(ui::Yes).Answer(ui::Ok);
        form.BitBtn11->click();
        ASSERT_EQ(dialogs.Shown().size(), asked + 2);
        const std::string said = dialogs.Text(asked + 1);
        EXPECT_EQ(said.rfind("HIBA történt a számfejtés rögzítésekor, ezért semmi sem került rögzítésre", 0),
                  0u)
            << said;
        EXPECT_NE(said.find("A lemez megtelt"), std::string::npos) << said;
        EXPECT_TRUE(form.SzamfejtesFolyamatban);
        EXPECT_EQ(Saved("00001"), saved);
        EXPECT_TRUE(UjraszamolandoHonapok("00001").empty());

        t.BeforePost = before;
        dialogs.Answer(ui::Yes);
        form.BitBtn11->click();
        EXPECT_FALSE(form.SzamfejtesFolyamatban);
        EXPECT_NE(Saved("00001"), saved);
        EXPECT_EQ(UjraszamolandoHonapok("00001"), std::vector<int>{2});
    }

    // An employee paid 300 000 a month since 2015, as Havi Anna is.
    static void MonthlyEmployee(const char* id, const char* name) {
        WriteRows(AktualisAlias, "Dolgozo_001",
                  {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN",
                    "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",
                    "DG_MPJDOLG", "DG_SZHA", "DG_SZABKER", "DG_BETEGSZABKER"},
                   {id, name, "000001", "2015.01.01", "1", "1", "300000", "8", "I", "I", "I", "I", "I", "20",
                    "15"}});
    }
    // No saved payroll row.
    static void NoPayroll() {
        db::Query wipe;
        wipe.DatabaseName = AktualisAlias;
        wipe.SetSQL("DELETE FROM \"Szamfejt_001\"");
        wipe.ExecSQL();
    }

    // The saved rows of an employee as "code/number/amount", in key order.
    std::vector<std::string> Saved(const char* employee) {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT SF_JCKOD, SF_SORSZAM, SF_OSSZEG, SF_KIFIZDAT FROM \"Szamfejt_001\" WHERE SF_DGTORZSSZAM "
            "= :e "
            "ORDER BY SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_SORSZAM");
        q.ParamByName("e").SetAsString(employee);
        q.Open();
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next())
            out.push_back(q.FieldByName("SF_JCKOD").AsString() + "/" +
                          q.FieldByName("SF_SORSZAM").AsString() + "/" +
                          q.FieldByName("SF_OSSZEG").AsString());
        return out;
    }
    void AddBroughtForward(const char* employee, const char* code, long long number, double amount,
                           const char* date) {
        WriteRows(AktualisAlias, "Szamfejt_001",
                  {{"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM", "SF_OSSZEG"},
                   {employee, "2", date, code, std::to_string(number), std::to_string(amount)}});
    }

    // 00003's raise to 250 000 from 15 February, as the employee form files
    // it: the earlier version, 200 000 for `dailyHours` hours a day, in the
    // history, the whole record.
    void RaiseOfCili(const char* dailyHours = "8") {
        WriteRows(AktualisAlias, "Dolgozo_001", {{"DG_TORZSSZAM", "DG_ERVENYKEZD"}, {"00003", "2019.02.15"}});
        WriteRows(AktualisAlias, "DolgRegi_001",
                  {{"DG_SORSZAM", "DG_TORZSSZAM", "DG_NEV", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER",
                    "DG_NAPIKOTORA", "DG_MUNKAREND", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",
                    "DG_MPJDOLG", "DG_SZHA", "DG_ERVENYVEG"},
                   {"1", "00003", "Harmadik Cili", "1", "1", "200000", dailyHours, "1", "I", "I", "I", "I",
                    "I", "2019.02.14"}});
    }

    os::FixedClock clock{os::EncodeDate(2019, 2, 15)};
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(SzamfejtTest, RunShowsFormattedRowsSavesThemAndLoadsThemAgain) {
    auto form = Open();
    EXPECT_EQ(form->CurrencyEdit1->Value(), 2);
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), "2019.02.28");
    EXPECT_FALSE(form->BitBtn11->isEnabled());
    Start(form->MaskEdit4, "00001");
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(form->Label6->text().toStdString(), "Havi Anna");
    std::vector<std::string> rows = Shown(*form);
    EXPECT_TRUE(Has(rows, "100 300 000")) << rows.size();
    EXPECT_TRUE(Has(rows, "320 45 000"));
    EXPECT_FALSE(HasCode(rows, "102"));
    EXPECT_EQ(form->Osszesen[0]->text().toStdString(), "300000");
    EXPECT_EQ(form->Osszesen[8]->text().toStdString(), "199500");
    EXPECT_TRUE(form->MaskEdit4->isReadOnly());

    form->BitBtn11->click();
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_TRUE(form->Osszesen[8]->text().isEmpty());
    const std::vector<std::string> saved = Saved("00001");
    ASSERT_EQ(saved.size(), rows.size());
    std::vector<std::string> numbers;
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(saved[i].substr(saved[i].find('/') + 1, saved[i].rfind('/') - saved[i].find('/') - 1),
                  std::to_string(i + 1))
            << saved[i];
    // The table's own text of an amount stays plain.
    db::Table& t = *DM1->TableSzamfejt;
    ASSERT_TRUE(t.Locate("SF_DGTORZSSZAM;SF_JCKOD", {db::Variant("00001"), db::Variant("100")}));
    EXPECT_EQ(t.FieldByName("SF_OSSZEG").AsString(), "300000");

    // The same employee, month and date again: the saved rows, not a new
    // calculation (a saved amount changed by hand shows as it is).
    t.Edit();
    t.FieldByName("SF_OSSZEG").SetAsFloat(1234567);
    t.Post();
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    EXPECT_EQ(dialogs.Text(0),
              "Az adott hónapra már létezik számfejtés!\n\nA hónap számfejtései : \n2019.02.28");
    rows = Shown(*form);
    EXPECT_TRUE(Has(rows, "100 1 234 567"));
    EXPECT_EQ(rows.size(), saved.size());
    form->BitBtn9->click();

    // A second payment date of the month: the dates, no second base wage,
    // and the message says why the wage is missing.
    SetDate(*form, 2019, 3, 5);
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    EXPECT_EQ(dialogs.Text(1),
              "Az adott hónapra már létezik számfejtés!\n\nA hónap számfejtései : \n2019.02.28\n\n"
              "A hónapnak más kifizetési dátummal is van számfejtése, ezért az alapbér sorai nem "
              "készültek el.");
    rows = Shown(*form);
    EXPECT_FALSE(HasCode(rows, "100"));
    EXPECT_TRUE(HasCode(rows, "750"));

    // Closing with the run open asks; No keeps the form.
    dialogs.Answer(ui::No);
    form->BitBtn10->click();
    EXPECT_TRUE(form->isVisible());
    dialogs.Answer(ui::Yes);
    form->BitBtn10->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SzamfejtTest, EarlierDateNamesTheLastRunAndBroughtForwardRowsStayApart) {
    // Only a brought-forward row in February: the month is not computed.
    AddBroughtForward("00001", "820", 8001, 777, "2019.03.03");
    auto form = Open();
    Start(form->MaskEdit4, "00001");
    EXPECT_TRUE(Has(Shown(*form), "100 300 000"));
    form->BitBtn11->click();

    // Run again on the brought-forward row's date: it is not loaded, and
    // "Számf. törlés" then "Rögzítés" removes the payroll rows only.
    SetDate(*form, 2019, 3, 3);
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    EXPECT_FALSE(HasCode(Shown(*form), "820"));
    EXPECT_FALSE(HasCode(Shown(*form), "100"));
    form->BitBtn11->click();
    EXPECT_TRUE(Has(Saved("00001"), "820/8001/777"));
    SetDate(*form, 2019, 3, 3);
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    form->BitBtn12->click();
    EXPECT_TRUE(Shown(*form).empty());
    // Deleting the payment names the month's other one, settled with it.
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Text(2),
              "Figyelem!\nA hónap többi kifizetését újra kell számfejteni: 2019.02.28.\n\nValóban rögzíteni "
              "szeretné a számfejtést?");
    const std::vector<std::string> saved = Saved("00001");
    EXPECT_TRUE(Has(saved, "820/8001/777"));
    EXPECT_TRUE(Has(saved, "100/1/300000"));  // the first date's rows stay

    // An earlier date than the last saved one names that date, and that
    // the allowances the later payment used are counted; the month's other
    // payment, marked by the delete, is named with the deleted one.
    SetDate(*form, 2019, 2, 20);
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    EXPECT_EQ(dialogs.Text(3),
              "Az adott hónapra már létezik számfejtés!\n\nA(z) 2019.03.03-i kifizetés törlése miatt a hónap "
              "többi kifizetését (2019.02.28) újra kell számfejteni: előbb mindegyiken \"Számf. törlés\" és "
              "\"Rögzítés\", majd a kifizetések újra, az alapbért tartalmazóval kezdve.\n\n"
              "Az utolsó számfejtés dátuma : 2019.02.28\n\n"
              "A hónap későbbi kifizetésében már igénybe vett havi kedvezményeket (adóalap- és "
              "adókedvezmények, szociális hozzájárulási adó kedvezmény) ez a számfejtés is figyelembe "
              "veszi.\n\n"
              "A hónap számfejtései : \n2019.02.28\n\n"
              "A hónapnak más kifizetési dátummal is van számfejtése, ezért az alapbér sorai nem "
              "készültek el.");
    form->BitBtn9->click();
}

// The month's last payment, whose rows are the last of the month's, opened
// again and saved as it is, deleted, and typed again: each save goes through.
// Deleting it names the month's other payments, which were settled with it.
TEST_F(SzamfejtTest, TheMonthsLastPaymentIsSavedAgainDeletedAndTypedAgain) {
    auto form = Open();
    Start(form->MaskEdit4, "00001");
    form->BitBtn11->click();
    const auto open = [&](int day) {
        SetDate(*form, 2019, 3, day);
        dialogs.Answer(ui::Ok);
        Start(form->MaskEdit4, "00001");
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
    };
    open(5);
    form->BitBtn11->click();
    const std::vector<std::string> twoPayments = Saved("00001");
    open(10);
    form->BitBtn11->click();
    const std::vector<std::string> saved = Saved("00001");
    ASSERT_GT(saved.size(), twoPayments.size());

    open(10);
    form->BitBtn11->click();
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(Saved("00001"), saved);

    open(10);
    form->BitBtn12->click();
    const size_t asked = dialogs.Shown().size();
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), asked + 1);
    EXPECT_EQ(
        dialogs.Text(asked),
        "Figyelem!\nA hónap többi kifizetését újra kell számfejteni: 2019.02.28, 2019.03.05.\n\nValóban "
        "rögzíteni szeretné a számfejtést?");
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(Saved("00001"), twoPayments);

    open(10);
    form->BitBtn11->click();
    EXPECT_EQ(Saved("00001"), saved);
}

// February paid on 28 February, 5 and 10 March; the 5 March payment deleted.
// The two others were settled with it: the delete marks them, the form names
// them wherever the month is opened, and each computed anew ("Számf. törlés",
// "Rögzítés", the payment again) is named no more; the month is named until
// the last of them is.
TEST_F(SzamfejtTest, APaymentDeletedMarksTheMonthsOthersUntilEachIsComputedAnew) {
    auto form = Open();
    Start(form->MaskEdit4, "00001");
    form->BitBtn11->click();
    // The payment opened: the box the form shows ("" none).
    const auto open = [&](int month, int day) {
        SetDate(*form, 2019, month, day);
        const size_t from = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        Start(form->MaskEdit4, "00001");
        EXPECT_TRUE(form->SzamfejtesFolyamatban);
        return dialogs.Shown().size() > from ? dialogs.Text(from) : std::string();
    };
    // "Számf. törlés", "Rögzítés": what the save asked.
    const auto deleted = [&](int month, int day) {
        open(month, day);
        form->BitBtn12->click();
        const size_t from = dialogs.Shown().size();
        dialogs.Answer(ui::Yes);
        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        return dialogs.Shown().size() > from ? dialogs.Text(from) : std::string();
    };
    for (int day : {5, 10}) {
        open(3, day);
        form->BitBtn11->click();
    }
    EXPECT_NE(deleted(3, 5).find("A hónap többi kifizetését újra kell számfejteni: 2019.02.28, 2019.03.10."),
              std::string::npos);
    EXPECT_EQ(UjraszamolandoHonapok("00001"), std::vector<int>{2});
    // Named with the deleted payment, not as a change of the employee's data.
    const auto told = [](const char* deleted, const char* others) {
        return "A(z) " + std::string(deleted) + "-i kifizetés törlése miatt a hónap többi kifizetését (" +
               others +
               ") újra kell számfejteni: előbb mindegyiken \"Számf. törlés\" és \"Rögzítés\", "
               "majd a kifizetések újra, az alapbért tartalmazóval kezdve.\n\n";
    };
    const std::string opened = open(2, 28);
    EXPECT_NE(opened.find(told("2019.03.05", "2019.02.28, 2019.03.10")), std::string::npos) << opened;
    EXPECT_EQ(opened.find("módosultak"), std::string::npos) << opened;
    form->BitBtn9->click();

    // 10 March computed anew: 28 February is still to compute.
    deleted(3, 10);
    EXPECT_NE(open(3, 10).find(told("2019.03.05", "2019.02.28")), std::string::npos);
    form->BitBtn11->click();
    EXPECT_EQ(UjraszamolandoHonapok("00001"), std::vector<int>{2});
    // 28 February deleted marks 10 March, computed anew it takes that back.
    EXPECT_NE(deleted(2, 28).find("A hónap többi kifizetését újra kell számfejteni: 2019.03.10."),
              std::string::npos);
    EXPECT_NE(open(2, 28).find(told("2019.02.28", "2019.03.10")), std::string::npos);
    form->BitBtn11->click();
    EXPECT_TRUE(UjraszamolandoHonapok("00001").empty());
    const std::string settled = open(2, 28);
    EXPECT_EQ(settled.find("újra kell számfejteni"), std::string::npos) << settled;
    form->BitBtn9->click();
}

// Nagy Petra's July paid on 25 July (the wage), 5 and 20 August; 5 August
// deleted. Opening 25 July names the deleted payment, and its advice ("Számf.
// törlés" and "Rögzítés" on each, then the payments again, the wage's
// first) gives the month its base wage again and leaves no mark.
TEST_F(SzamfejtTest, APaymentMarkedByADeleteNamesItAndItsAdviceKeepsTheBaseWage) {
    MonthlyEmployee("00004", "Nagy Petra");
    auto form = Open();
    form->CurrencyEdit1->setFocus();
    form->CurrencyEdit1->selectAll();
    QTest::keyClicks(form->CurrencyEdit1, "7");
    // The payment opened: the box the form shows ("" when `box` is false).
    const auto open = [&](int month, int day, bool box) {
        SetDate(*form, 2019, month, day);
        const size_t from = dialogs.Shown().size();
        if (box) dialogs.Answer(ui::Ok);
        Start(form->MaskEdit4, "00004");
        EXPECT_TRUE(form->SzamfejtesFolyamatban);
        return dialogs.Shown().size() > from ? dialogs.Text(from) : std::string();
    };
    // "Számf. törlés", "Rögzítés"; `asks`: the save names other payments.
    const auto deleted = [&](int month, int day, bool asks) {
        const std::string opened = open(month, day, true);
        form->BitBtn12->click();
        if (asks) dialogs.Answer(ui::Yes);
        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        return opened;
    };
    open(7, 25, false);
    form->BitBtn11->click();
    const std::vector<std::string> wage = Saved("00004");
    ASSERT_TRUE(Has(wage, "100/1/300000"));
    for (int day : {5, 20}) {
        open(8, day, true);
        form->BitBtn11->click();
    }
    deleted(8, 5, true);
    EXPECT_EQ(
        dialogs.Shown().back().text.toStdString(),
        "Figyelem!\nA hónap többi kifizetését újra kell számfejteni: 2019.07.25, 2019.08.20.\n\nValóban "
        "rögzíteni szeretné a számfejtést?");

    const std::string advice =
        "A(z) 2019.08.05-i kifizetés törlése miatt a hónap többi kifizetését (2019.07.25, 2019.08.20) újra "
        "kell számfejteni: előbb mindegyiken \"Számf. törlés\" és \"Rögzítés\", majd a kifizetések újra, az "
        "alapbért tartalmazóval kezdve.";
    const std::string opened = deleted(7, 25, true);
    EXPECT_NE(opened.find(advice), std::string::npos) << opened;
    EXPECT_EQ(opened.find("módosultak"), std::string::npos) << opened;
    EXPECT_NE(deleted(8, 20, false)
                  .find("A(z) 2019.08.05-i kifizetés törlése miatt a hónap többi "
                        "kifizetését (2019.08.20) újra kell számfejteni"),
              std::string::npos);
    EXPECT_TRUE(Saved("00004").empty());
    EXPECT_EQ(open(7, 25, false), "");
    form->BitBtn11->click();
    EXPECT_EQ(Saved("00004"), wage);
    open(8, 20, true);
    form->BitBtn11->click();
    const std::vector<std::string> month = Saved("00004");
    EXPECT_EQ(std::vector<std::string>(month.begin(), month.begin() + long(wage.size())), wage);
    EXPECT_GT(month.size(), wage.size());
    EXPECT_TRUE(UjraszamolandoHonapok("00004").empty());
    EXPECT_EQ(open(7, 25, true).find("újra kell számfejteni"), std::string::npos);
    form->BitBtn9->click();
}

// The delete and the marks it puts on the month's other payments are one
// commit.
TEST_F(SzamfejtTest, ADeleteAndTheMarksItPutsOnTheMonthStandOrFallTogether) {
    auto form = Open();
    Start(form->MaskEdit4, "00001");
    form->BitBtn11->click();
    SetDate(*form, 2019, 3, 5);
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    form->BitBtn11->click();
    SetDate(*form, 2019, 3, 5);
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    form->BitBtn12->click();
    SaveStandsOrFallsWithItsMarks(
        *form, 2, os::EncodeDate(2019, 3, 5), true, [](db::Table& t, const payroll::PayrollRun& run) {
            const payroll::RunContext& ctx = run.Context();
            payroll::JelolesekIrasa(t, ctx,
                                    payroll::ErintettHonapokJelolese(run, payroll::SavedRunRows(ctx), {}));
        });
}

// A save killed halfway (the process dies after its third new row) leaves
// the saved rows of the run as they were.
TEST_F(SzamfejtTest, SaveKilledHalfwayLeavesTheSavedRows) {
    auto form = Open();
    Start(form->MaskEdit4, "00001");
    form->BitBtn11->click();
    const std::vector<std::string> before = Saved("00001");
    ASSERT_FALSE(before.empty());
    KilledSave(2, os::EncodeDate(2019, 2, 28), false, [](const payroll::PayrollRun& run, db::Table& t) {
        int posts = 0;
        t.AfterPost = [&posts](db::Dataset&) {
            if (++posts == 3) kill(getpid(), SIGKILL);
        };
        payroll::SaveRun(run, t);
    });
    EXPECT_EQ(Saved("00001"), before);
}

// Another workstation: a process of its own that loads the employee's
// February run on `payDate` when made (its saved rows, else computed and
// then changed by `change`), as the form does, and saves it when told.
class OtherWorkstation {
public:
    enum Result { Saved = 0, Failed = 1, SavedMeanwhile = 2 };

    OtherWorkstation(const char* employee, double payDate,
                     const std::function<void(payroll::PayrollRun&)>& change = {}) {
        int loaded[2], go[2];
        if (pipe(loaded) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(loaded[0]);
            close(go[1]);
            int rc = Failed;
            try {
                payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, "001", 2019});
                payroll::RunContext ctx = loader.Load(employee, 2, payDate);
                ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
                payroll::PayrollRun run(ctx);
                run.rows.Assign(payroll::SavedRunRows(ctx));
                if (run.rows.empty()) payroll::Szamf(run);
                if (change) change(run);
                const std::vector<payroll::SzamfejtRow> startedFrom = payroll::SavedMonthRows(ctx);
                char c = 'l';
                if (write(loaded[1], &c, 1) == 1 && read(go[0], &c, 1) == 1) {
                    db::Table t;
                    t.DatabaseName = AktualisAlias;
                    t.TableName = "Szamfejt_001";
                    try {
                        payroll::SaveRun(run, t, &startedFrom);
                        rc = Saved;
                    } catch (const payroll::SavedMeanwhileError&) {
                        rc = SavedMeanwhile;
                    }
                }
            } catch (...) {
            }
            _exit(rc);
        }
        close(loaded[1]);
        close(go[0]);
        go_ = go[1];
        char c = 0;
        loaded_ = read(loaded[0], &c, 1) == 1;
        close(loaded[0]);
    }
    ~OtherWorkstation() {
        if (go_ >= 0) close(go_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool Loaded() const { return loaded_; }
    Result Save() {
        const char c = 's';
        if (write(go_, &c, 1) != 1) return Failed;
        close(go_);
        go_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? static_cast<Result>(WEXITSTATUS(status)) : Failed;
    }

private:
    pid_t pid_ = -1;
    int go_ = -1;
    bool loaded_ = false;
};

// The month saved on another workstation while the form had it open: the
// form's save is refused for that reason, writes nothing, and the form shows
// the month as saved there (computed afresh when none is); saving then goes through.
TEST_F(SzamfejtTest, AMonthSavedMeanwhileElsewhereIsReloadedNotOverwritten) {
    struct Case {
        const char* employee;
        bool savedBefore;  // the form opens a month saved before
        std::function<void(payroll::PayrollRun&)> change;
        const char* shownAfter;  // a grid row after the reload
    };
    const Case cases[] = {
        // Saved there with a wage changed by hand.
        {"00001", false,
         [](payroll::PayrollRun& run) {
             payroll::SzamfejtRow wage = run.rows[0];
             wage.SF_OSSZEG = 310000;
             run.rows.Post(0, wage);
         },
         "100 310 000"},
        // "Számf. törlés" saved there.
        {"00003", true, [](payroll::PayrollRun& run) { run.rows.Assign({}); }, "100 250 000"},
    };
    auto form = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employee);
        if (c.savedBefore) {
            Start(form->MaskEdit4, c.employee);
            form->BitBtn11->click();
            dialogs.Answer(ui::Ok);  // "Az adott hónapra már létezik számfejtés! ..."
        }
        Start(form->MaskEdit4, c.employee);
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        OtherWorkstation other(c.employee, os::EncodeDate(2019, 2, 28), c.change);
        ASSERT_TRUE(other.Loaded());
        ASSERT_EQ(other.Save(), OtherWorkstation::Saved);
        const std::vector<std::string> there = Saved(c.employee);

        const size_t shown = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        if (!there.empty()) dialogs.Answer(ui::Ok);  // the start's message of a saved month
        form->BitBtn11->click();
        ASSERT_GT(dialogs.Shown().size(), shown);
        EXPECT_EQ(dialogs.Text(shown),
                  "A dolgozó számfejtését közben egy másik munkaállomás rögzítette!\n\nA rögzített "
                  "számfejtés betöltődött.");
        EXPECT_EQ(Saved(c.employee), there);
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        const std::vector<std::string> reloaded = Shown(*form);
        EXPECT_TRUE(Has(reloaded, c.shownAfter));

        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        EXPECT_EQ(Saved(c.employee).size(), reloaded.size());
    }
}

// A month computed before another workstation changed the employee is never
// saved at the old wage: the save is refused naming that change (no payroll
// was saved there), writes nothing, and the form computes the month again
// from the stored record, which saving then pays.
TEST_F(SzamfejtTest, AnEmployeeChangedElsewhereSinceTheRunReadItIsComputedAgainNotSavedAtTheOldWage) {
    auto form = Open();
    Start(form->MaskEdit4, "00001");
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    ASSERT_TRUE(Has(Shown(*form), "100 300 000"));
    // Another workstation, a process of its own, corrects the wage.
    const pid_t pid = fork();
    if (pid == 0) {
        int rc = 1;
        try {
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = "Dolgozo_001";
            t.Open();
            if (t.Locate("DG_TORZSSZAM", db::Variant("00001"))) {
                t.Edit();
                t.FieldByName("DG_ALAPBER").SetAsInteger(310000);
                t.Post();
                rc = 0;
            }
        } catch (...) {
        }
        _exit(rc);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const size_t shown = dialogs.Shown().size();
    dialogs.Answer(ui::Ok);
    form->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), shown + 1);
    EXPECT_EQ(dialogs.Text(shown),
              "A(z) 00001 törzsszámú dolgozó (Havi Anna) adatait a számfejtés megkezdése óta egy másik "
              "munkaállomás módosította, ezért a számfejtés nem került rögzítésre!\n\nA számfejtés a dolgozó "
              "tárolt adataival újra betöltődött.");
    EXPECT_TRUE(Saved("00001").empty());
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    EXPECT_TRUE(Has(Shown(*form), "100 310 000"));

    form->BitBtn11->click();
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_TRUE(Has(Saved("00001"), "100/1/310000"));
}

// A pay item another workstation (a table object on its own connection)
// changed or deleted since the run was loaded: one the run uses (the base
// wage's, a standing item's) refuses the save, naming the item as the run
// knew it and what became of it; nothing is written, the month is loaded
// again with the stored items, and then saves. An item of no row or
// standing item refuses nothing.
TEST_F(SzamfejtTest, APayItemTheRunUsesChangedOrDeletedElsewhereRefusesTheSaveAnotherNothing) {
    const auto name = [](const char* code, const std::string& to) {
        db::Table b;
        b.DatabaseName = AktualisAlias;
        b.TableName = "Jogcim_001";
        b.Open();
        EXPECT_TRUE(b.Locate("JC_KOD", db::Variant(code)));
        const std::string was = b.FieldByName("JC_NEV").AsString();
        b.Edit();
        b.FieldByName("JC_NEV").SetAsString(to);
        b.Post();
        return was;
    };
    // The base wage's name as shipped, given back in each case.
    const std::string wage = name("100", "Havi alapbér");
    const auto rename = [&](const char* code) { name(code, "Átnevezve"); };
    const testsupport::GuardedDelete payItem{
        "Jogcim_001", "JC_KOD", "RJogcim_001", "RJ_JCKOD", {{"Szamfejt_001", "SF_JCKOD"}}};
    const auto remove = [&](const char* code) { EXPECT_EQ(payItem.Run(code), "deleted"); };
    const auto refusal = [](const char* item, const char* what) {
        return std::string("A(z) ") + item + " adatait a számfejtés megkezdése óta egy másik munkaállomás " +
               what +
               ", ezért a számfejtés nem került rögzítésre!\n\nA számfejtés a tárolt adatokkal újra "
               "betöltődött.";
    };
    struct Case {
        const char* code;
        std::function<void(const char*)> change;
        std::string refused;  // empty: saved at once
        bool standing;        // 277 saved in the end
    };
    const Case cases[] = {
        {"276", rename, "", true},
        {"276", remove, "", true},
        {"100", rename, refusal(("100 kódú jogcím (" + wage + ")").c_str(), "módosította"), true},
        {"277", rename, refusal("277 kódú jogcím (Ösztönző)", "módosította"), true},
        {"277", remove, refusal("277 kódú jogcím (Ösztönző)", "törölte"), false},
    };
    const auto saved = [&](const char* code) {
        const std::vector<std::string> rows = Saved("00001");
        return std::any_of(rows.begin(), rows.end(),
                           [&](const std::string& r) { return r.rfind(std::string(code) + "/", 0) == 0; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.refused.empty() ? "" : " used"));
        // The company's own items as they were: 276 in no row, 277 standing.
        name("100", wage);
        WriteRows(AktualisAlias, "Jogcim_001",
                  {{"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_SZAMKEP", "JC_SZAZ"},
                   {"276", "Étkezési hozzájárulás", "1", "08", "100"},
                   {"277", "Ösztönző", "1", "08", "100"}});
        WriteRows(
            AktualisAlias, "RJogcim_001",
            {{"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_OSSZEG"}, {"00001", "277", "1", "25000"}});
        {
            db::Table payroll;
            payroll.DatabaseName = AktualisAlias;
            payroll.TableName = "Szamfejt_001";
            payroll.Open();
            payroll.EmptyTable();
        }
        auto form = Open();
        Start(form->MaskEdit4, "00001");
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        ASSERT_TRUE(HasCode(Shown(*form), "277"));
        c.change(c.code);

        const size_t shown = dialogs.Shown().size();
        if (!c.refused.empty()) {
            dialogs.Answer(ui::Ok);
            form->BitBtn11->click();
            ASSERT_EQ(dialogs.Shown().size(), shown + 1);
            EXPECT_EQ(dialogs.Text(shown), c.refused);
            EXPECT_TRUE(Saved("00001").empty());
            ASSERT_TRUE(form->SzamfejtesFolyamatban);
        }
        form->BitBtn11->click();
        EXPECT_EQ(dialogs.Shown().size(), shown + !c.refused.empty());
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        EXPECT_TRUE(Has(Saved("00001"), "100/1/300000"));
        EXPECT_EQ(saved("277"), c.standing);
    }
}

// An employee another workstation deleted, his standing items with him, as
// its employee form deletes, while his month is open here: the save names
// the delete (not the standing items that went with him), writes nothing and
// loads nothing again, there being nothing to load.
TEST_F(SzamfejtTest, AnEmployeeDeletedElsewhereWhileHisMonthIsOpenIsNamedAsDeletedAndNotReloaded) {
    WriteRows(AktualisAlias, "RJogcim_001",
              {{"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_OSSZEG"}, {"00003", "120", "1", "25000"}});
    auto form = Open();
    Start(form->MaskEdit4, "00003");
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    const std::vector<std::string> computed = Shown(*form);
    const testsupport::GuardedDelete employee{
        "Dolgozo_001", "DG_TORZSSZAM", "RJogcim_001", "RJ_DGTORZSSZAM", {{"Szamfejt_001", "SF_DGTORZSSZAM"}}};
    ASSERT_EQ(employee.Run("00003"), "deleted");

    const size_t shown = dialogs.Shown().size();
    dialogs.Answer(ui::Ok);
    form->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), shown + 1);
    EXPECT_EQ(dialogs.Text(shown),
              "A(z) 00003 törzsszámú dolgozó (Harmadik Cili) adatait a számfejtés megkezdése óta egy másik "
              "munkaállomás törölte, ezért a számfejtés nem került rögzítésre!");
    EXPECT_TRUE(Saved("00003").empty());
    EXPECT_TRUE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(Shown(*form), computed) << "nothing loaded again";
}

// Two workstations open an employee's February before either saves, on one
// payment date or on two: whichever saves second is refused, and the month
// holds its base wage once. The form is one workstation, a process of its
// own the other; refused, the form computes the month's second run afresh.
TEST_F(SzamfejtTest, AMonthIsPaidOnceWhicheverWorkstationSavesFirst) {
    struct Case {
        const char* employee;
        bool twoDates;  // the other workstation pays on 2019.03.05, the form on 2019.02.28
        bool formFirst;
    };
    const Case cases[] = {
        {"00011", false, false},
        {"00012", false, true},
        {"00013", true, false},
        {"00014", true, true},
    };
    enginetest::Lines employees = {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM",
                                    "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR",
                                    "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA"}};
    for (const Case& c : cases)
        employees.push_back({c.employee, "Kettős Kata", "000001", "2015.01.01", "1", "1", "300000", "8", "I",
                             "I", "I", "I", "I"});
    WriteRows(AktualisAlias, "Dolgozo_001", employees);
    const auto count = [this](const char* employee, const std::string& code) {
        const std::vector<std::string> saved = Saved(employee);
        return std::count_if(saved.begin(), saved.end(),
                             [&](const std::string& r) { return r.rfind(code + "/", 0) == 0; });
    };
    auto form = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employee);
        Start(form->MaskEdit4, c.employee);
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        ASSERT_TRUE(HasCode(Shown(*form), "100"));
        OtherWorkstation other(c.employee,
                               c.twoDates ? os::EncodeDate(2019, 3, 5) : os::EncodeDate(2019, 2, 28));
        ASSERT_TRUE(other.Loaded());
        if (c.formFirst) {
            form->BitBtn11->click();
            EXPECT_FALSE(form->SzamfejtesFolyamatban);
            EXPECT_EQ(other.Save(), OtherWorkstation::SavedMeanwhile);
        } else {
            ASSERT_EQ(other.Save(), OtherWorkstation::Saved);
            const size_t shown = dialogs.Shown().size();
            dialogs.Answer(ui::Ok);
            dialogs.Answer(ui::Ok);  // "Az adott hónapra már létezik számfejtés! ..."
            form->BitBtn11->click();
            ASSERT_EQ(dialogs.Shown().size(), shown + 2);
            EXPECT_EQ(dialogs.Text(shown),
                      "A dolgozó számfejtését közben egy másik munkaállomás rögzítette!\n\nA rögzített "
                      "számfejtés betöltődött.");
            ASSERT_TRUE(form->SzamfejtesFolyamatban);
            // One date: the other's run as saved; two: the month's second run.
            EXPECT_EQ(HasCode(Shown(*form), "100"), !c.twoDates);
            form->BitBtn11->click();
            EXPECT_FALSE(form->SzamfejtesFolyamatban);
        }
        EXPECT_EQ(count(c.employee, "100"), 1);
        EXPECT_EQ(count(c.employee, "750"), c.twoDates && !c.formFirst ? 2 : 1);
    }
}

// Havi Anna's April saved by another workstation (a loader and a table on
// connections of their own) before the form opened her February, or while
// it had it open: either way February's save marks April, whose year's
// totals sum February's rows, as if the two saves had followed each other.
// Asked before the save when April was there at the load, said after it
// when April was saved meanwhile.
TEST_F(SzamfejtTest, ALaterMonthSavedMeanwhileElsewhereIsMarkedAsIfSavedBefore) {
    const auto saveApril = [] {
        payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, "001", 2019});
        const payroll::RunContext ctx = loader.Load("00001", 4, os::EncodeDate(2019, 4, 30));
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Szamfejt_001";
        const std::vector<payroll::SzamfejtRow> startedFrom = payroll::SavedMonthRows(ctx);
        payroll::SaveRun(run, t, &startedFrom);
    };
    const std::string marked =
        "A módosítás már számfejtett hónapot érint: április. A hónapot újra kell számfejteni!";
    for (const bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "saved meanwhile" : "saved before");
        db::Query wipe;
        wipe.DatabaseName = AktualisAlias;
        wipe.SetSQL("DELETE FROM \"Szamfejt_001\"");
        wipe.ExecSQL();
        if (!meanwhile) saveApril();
        auto form = Open();
        if (!meanwhile) dialogs.Answer(ui::Ok);  // "Az utolsó számfejtés dátuma : 2019.04.30"
        Start(form->MaskEdit4, "00001");
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        if (meanwhile) saveApril();
        const size_t shown = dialogs.Shown().size();
        dialogs.Answer(meanwhile ? ui::Ok : ui::Yes);
        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        ASSERT_EQ(dialogs.Shown().size(), shown + 1);
        EXPECT_EQ(
            dialogs.Text(shown),
            meanwhile ? marked : "Figyelem!\n" + marked + "\n\nValóban rögzíteni szeretné a számfejtést?");
        EXPECT_EQ(UjraszamolandoHonapok("00001"), std::vector<int>{4});
    }
}

// A payment of another workstation: a loader and a payroll table of its
// own. Loaded when made: the employee's `month` on `date` computed afresh
// (a further payment of the month gets no base wage) with a bonus (120
// "Prémium") of `bonus` Ft typed in, or emptied as "Számf. törlés" leaves it;
// Save() saves it as the payroll form does, with its marks.
struct PaymentElsewhere {
    enum Kind { Computed, Deleted };
    PaymentElsewhere(const char* employee, int month, double date, Kind kind, double bonus = 0)
        : ctx(loader.Load(employee, month, date)), run(ctx) {
        ctx.message = [](payroll::MessageKind, const std::string&) {};
        ctx.HonapSzamfejtve = !payroll::OtherPaymentDates(ctx).empty();
        if (kind == Deleted) return;
        payroll::Szamf(run);
        if (bonus != 0) enginetest::TypeRow(run, ctx, "120", bonus);
    }
    payroll::ErintettJeloles Save() {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Szamfejt_001";
        return payroll::MentesJelolesekkel(run, t, loader);
    }

    payroll::RunLoader loader{{AktualisAlias, ElozoEviAlias, "001", 2019}};
    payroll::RunContext ctx;
    payroll::PayrollRun run;
};

// Szabó Péter's February is paid on 28 February (the wage) and on 15 March
// (a bonus). Workstation B (the form) computes his April; meanwhile
// workstation A (a process of its own) deletes the bonus payment. Whichever
// commits first, April is saved and ends marked with what it was computed
// with, and the April 1908M names him: A's delete marks April when April
// was saved first; when the delete was, B's save marks its own month and
// says so after the save.
TEST_F(SzamfejtTest, AMonthComputedFromAnEarlierOneChangedMeanwhileIsMarkedWhicheverSavesFirst) {
    MonthlyEmployee("00005", "Szabó Péter");
    const double bonusDate = os::EncodeDate(2019, 3, 15);
    std::map<int, std::string> marks[2];
    for (const bool deleteFirst : {true, false}) {
        SCOPED_TRACE(deleteFirst ? "the delete first" : "April first");
        NoPayroll();
        PaymentElsewhere("00005", 2, os::EncodeDate(2019, 2, 28), PaymentElsewhere::Computed).Save();
        PaymentElsewhere("00005", 2, bonusDate, PaymentElsewhere::Computed, 150000).Save();
        testsupport::PausedProcess a([bonusDate](const std::function<void()>& pause) {
            PaymentElsewhere deleted("00005", 2, bonusDate, PaymentElsewhere::Deleted);
            pause();
            const payroll::ErintettJeloles marked = deleted.Save();
            std::string said = marked.torolt ? "deleted" : "";
            for (int h : marked.honapok) said += " " + std::to_string(h);
            return said;
        });
        ASSERT_TRUE(a.Paused());

        auto form = Open();
        form->CurrencyEdit1->setFocus();
        form->CurrencyEdit1->selectAll();
        QTest::keyClicks(form->CurrencyEdit1, "4");
        SetDate(*form, 2019, 4, 30);
        Start(form->MaskEdit4, "00005");
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        if (deleteFirst) {
            EXPECT_EQ(a.Go(), "deleted");
        }
        const size_t shown = dialogs.Shown().size();
        if (deleteFirst) dialogs.Answer(ui::Ok);
        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        if (deleteFirst) {
            ASSERT_EQ(dialogs.Shown().size(), shown + 1);
            EXPECT_EQ(dialogs.Text(shown),
                      "A dolgozó február havi számfejtését közben egy másik munkaállomás módosította, ezért "
                      "ezt a hónapot újra kell számfejteni!");
        } else {
            EXPECT_EQ(dialogs.Shown().size(), shown);
            EXPECT_EQ(a.Go(), "deleted 4");
        }
        const std::vector<std::string> saved = Saved("00005");
        EXPECT_EQ(std::count_if(saved.begin(), saved.end(),
                                [](const std::string& r) { return r.rfind("120/", 0) == 0; }),
                  0);
        EXPECT_EQ(UjraszamolandoHonapok("00005"), (std::vector<int>{2, 4}));
        EXPECT_EQ(UjraszamolandoDolgozok(4, "00005", "00005"), std::vector<std::string>{"00005"});
        marks[deleteFirst] = UjraszamolandoAlapok("00005");
        // Opened again, April is named to compute anew.
        dialogs.Answer(ui::Ok);
        Start(form->MaskEdit4, "00005");
        EXPECT_NE(dialogs.Shown().back().text.toStdString().find("újra kell számfejteni"), std::string::npos);
        form->BitBtn9->click();
    }
    // What April keeps of what it was computed with, whichever came first.
    EXPECT_EQ(marks[0], marks[1]);
    EXPECT_FALSE(marks[0][4].empty());
}

// Havi Anna's March is saved; brought-forward amounts of February on a
// company's own item liable to the pension contribution (850), which
// March's year's totals sum, are saved in "Hozott adatok". Saved after
// March, they mark March and say so; saved while March's run was open on
// another workstation, that run's save marks its own month. Either way
// March keeps the same text of what it was computed with.
TEST_F(SzamfejtTest, BroughtForwardAmountsMarkALaterMonthWhicheverSavesFirst) {
    WriteRows(
        AktualisAlias, "Jogcim_001",
        {{"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_NYJKOT"}, {"850", "Hozott nyugdíjköteles bér", "0", "I"}});
    const double march = os::EncodeDate(2019, 3, 31);
    // February's amount typed on the 850 line and saved.
    const auto broughtForward = [this] {
        auto form = testsupport::OpenActive<THozottAdatokForm>();
        form->CurrencyEdit1->setFocus();
        form->CurrencyEdit1->SetValue(2);
        form->MaskEdit4->setFocus();
        QTest::keyClicks(form->MaskEdit4, "00001");
        QTest::keyClick(form->MaskEdit4, Qt::Key_Return);
        ASSERT_EQ(form->DateEdit1->Text().toStdString(), "2019.03.03");
        ui::DatasetGridModel* m = form->DBGrid1->Model();
        int line = 0;
        while (line < m->rowCount() && m->data(m->index(line, 0)).toString() != "850") ++line;
        ASSERT_LT(line, m->rowCount());
        ASSERT_TRUE(m->setData(m->index(line, 2), "400000"));
        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
    };
    std::map<int, std::string> marks[2];
    for (const bool marchFirst : {true, false}) {
        SCOPED_TRACE(marchFirst ? "March first" : "the amounts first");
        NoPayroll();
        PaymentElsewhere run("00001", 3, march, PaymentElsewhere::Computed);
        if (marchFirst) run.Save();
        const size_t shown = dialogs.Shown().size();
        if (marchFirst) dialogs.Answer(ui::Ok);
        broughtForward();
        if (marchFirst) {
            ASSERT_EQ(dialogs.Shown().size(), shown + 1);
            EXPECT_EQ(dialogs.Text(shown),
                      "A módosítás már számfejtett hónapot érint: március. A hónapot újra kell számfejteni!");
        } else {
            EXPECT_EQ(dialogs.Shown().size(), shown);
            const payroll::ErintettJeloles marked = run.Save();
            EXPECT_TRUE(marked.sajatHonap);
            EXPECT_EQ(
                payroll::SajatHonapUzenet(marked),
                "A dolgozó február havi számfejtését közben egy másik munkaállomás módosította, ezért ezt "
                "a hónapot újra kell számfejteni!");
        }
        EXPECT_EQ(UjraszamolandoHonapok("00001"), std::vector<int>{3});
        marks[marchFirst] = UjraszamolandoAlapok("00001");
    }
    EXPECT_EQ(marks[0], marks[1]);
}

// Two workstations each load a payment of Havi Anna's first half-year
// before either saves: a month's wage computed afresh, a bonus payment (on
// the 15th of the next month) added, or a saved payment deleted; the two of
// different months. Whichever commits first, the saved rows and their marks
// (which months, what each keeps, which deleted payment marked it) end the
// same. Seeded: the months saved before, the two payments and their kinds.
TEST_F(SzamfejtTest, TwoSavesEndWithTheSameMarksInEitherCommitOrder) {
    struct Payment {
        int month;
        bool bonus;  // the bonus payment, else the wage's
        double Date() const {
            return bonus ? os::EncodeDate(2019, month + 1, 15)
                         : os::EncodeDate(2019, month, os::DaysInMonth(2019, month));
        }
    };
    // The employee's rows with their marks.
    const auto rows = [] {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_SORSZAM, SF_OSSZEG, SF_USERMODIFYDATE IS NOT NULL AS "
            "JEL, "
            "SF_TSTR1, SF_TDAT1 FROM \"Szamfejt_001\" WHERE SF_DGTORZSSZAM = '00001' "
            "ORDER BY SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_SORSZAM");
        std::vector<std::string> out;
        q.EachRow([&out, &q](const db::Record& r) {
            std::string line;
            for (size_t i = 0; i < r.size(); ++i) line += db::Field::Format(q.Columns()[i].type, r[i]) + "|";
            out.push_back(line);
        });
        return out;
    };
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        const auto chance = [&random](int percent) { return int(random() % 100) < percent; };
        std::vector<Payment> before;
        for (int m = 1; m <= 6; ++m) {
            if (chance(60)) before.push_back({m, false});
            if (chance(30)) before.push_back({m, true});
        }
        const int m1 = 1 + int(random() % 6);
        int m2 = 1 + int(random() % 5);
        if (m2 >= m1) ++m2;
        // Each: the payment, and deleted or computed (a bonus payment with its bonus typed).
        std::vector<std::pair<Payment, bool>> two;
        for (int m : {m1, m2}) {
            const Payment p{m, chance(40)};
            const bool saved = std::any_of(before.begin(), before.end(), [&](const Payment& b) {
                return b.month == p.month && b.bonus == p.bonus;
            });
            two.push_back({p, saved && chance(50)});
        }
        std::ostringstream what;
        what << "seed " << seed << ": saved before";
        for (const Payment& p : before) what << " " << p.month << (p.bonus ? "b" : "");
        for (const auto& [p, deleted] : two)
            what << (deleted ? ", deleted " : ", computed ") << p.month << (p.bonus ? "b" : "");
        SCOPED_TRACE(what.str());

        std::vector<std::string> ended[2];
        for (const bool firstFirst : {true, false}) {
            NoPayroll();
            for (const Payment& p : before)
                PaymentElsewhere("00001", p.month, p.Date(), PaymentElsewhere::Computed, p.bonus ? 40000 : 0)
                    .Save();
            std::vector<std::unique_ptr<PaymentElsewhere>> loaded;
            for (const auto& [p, deleted] : two)
                loaded.push_back(std::make_unique<PaymentElsewhere>(
                    "00001", p.month, p.Date(),
                    deleted ? PaymentElsewhere::Deleted : PaymentElsewhere::Computed, p.bonus ? 60000 : 0));
            if (!firstFirst) std::swap(loaded[0], loaded[1]);
            for (const auto& l : loaded) ASSERT_NO_THROW(l->Save());
            ended[firstFirst] = rows();
            std::sort(ended[firstFirst].begin(), ended[firstFirst].end());
        }
        // Told by the rows that differ.
        std::vector<std::string> firstOnly, secondOnly;
        std::set_difference(ended[true].begin(), ended[true].end(), ended[false].begin(), ended[false].end(),
                            std::back_inserter(firstOnly));
        std::set_difference(ended[false].begin(), ended[false].end(), ended[true].begin(), ended[true].end(),
                            std::back_inserter(secondOnly));
        EXPECT_EQ(firstOnly, secondOnly);
    }
}

// A month whose 1908M is built (its header for the employee's number and
// month, written by another workstation) says so at its save and at the
// delete of its payment, each time; another month says nothing.
TEST_F(SzamfejtTest, ASaveOrDeleteOfAMonthWhoseDeclarationIsBuiltSaysSo) {
    const std::string said =
        "A hónap 1908M összesítése már elkészült: a változás az 1908M újbóli futtatásával kerül a "
        "bevallásba.";
    const auto header = [](const char* month, const char* from, const char* to) {
        WriteRows(AktualisAlias, "MAB00_001",
                  {{"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG"}, {"00001", month, "E", from, to}});
    };
    ASSERT_TRUE(TablaSablonbol("MAB00", "001"));
    auto form = Open();
    // February opened again (saved) and saved, or its payment deleted: what
    // the save said after it.
    const auto save = [&](bool deleted, bool told) {
        dialogs.Answer(ui::Ok);  // "Az adott hónapra már létezik számfejtés! ..."
        Start(form->MaskEdit4, "00001");
        if (deleted) form->BitBtn12->click();
        const size_t shown = dialogs.Shown().size();
        if (told) dialogs.Answer(ui::Ok);
        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        EXPECT_EQ(dialogs.Shown().size(), shown + told);
        return told && dialogs.Shown().size() > shown ? dialogs.Text(shown) : std::string();
    };
    Start(form->MaskEdit4, "00001");
    form->BitBtn11->click();
    header("3", "2019.03.01", "2019.03.31");
    save(false, false);  // March's declaration is not February's
    header("2", "2019.02.01", "2019.02.28");
    EXPECT_EQ(save(false, true), said);
    EXPECT_EQ(save(true, true), said);
    EXPECT_TRUE(Saved("00001").empty());
}

// The payroll table damaged while the form is open: the start names the
// table as damaged, and no run is left whose "Rögzítés" would save it.
TEST_F(SzamfejtTest, ADamagedPayrollTableStopsTheStartNamingTheTable) {
    auto form = Open();
    testsupport::WriteBytes(DM1->TableSzamfejt->FilePath(), std::string(3000, 'x'));
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    EXPECT_NE(dialogs.Text(0).find("Szamfejt_001: A tábla megsérült!"), std::string::npos) << dialogs.Text(0);
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_FALSE(form->BitBtn11->isEnabled());
}

TEST_F(SzamfejtTest, GroupRunWalksTheWorkplaceAndSkipsWhoLeft) {
    auto form = Open(1);
    EXPECT_FALSE(form->MaskEdit4->isEnabled());
    Start(form->MaskEdit3, "000001");
    EXPECT_EQ(form->MaskEdit4->text().trimmed().toStdString(), "00001");
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    dialogs.Answer(ui::Ok);
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Text(0), "A dolgozó kilépett, egyedi számfejtésben számfejthető!");
    EXPECT_EQ(form->MaskEdit4->text().trimmed().toStdString(), "00003");
    EXPECT_TRUE(Has(Shown(*form), "100 250 000"));
    dialogs.Answer(ui::Ok);
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Text(1), "Nincs több dolgozó!");
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_FALSE(Saved("00001").empty());
    EXPECT_TRUE(Saved("00002").empty());
    EXPECT_FALSE(Saved("00003").empty());
}

// The group run pays each employee's month at the wages of its days: the
// raise of 00003 from 15 February (200 000 before it) is said as the walk
// reaches her, and her month is paid at both wages.
TEST_F(SzamfejtTest, GroupRunPaysARaiseWithinTheMonthAtBothWages) {
    RaiseOfCili();
    auto form = Open(1);
    Start(form->MaskEdit3, "000001");
    ASSERT_EQ(form->MaskEdit4->text().trimmed().toStdString(), "00001");
    EXPECT_TRUE(Has(Shown(*form), "100 300 000"));
    dialogs.Answer(ui::Ok);  // 00002 left
    dialogs.Answer(ui::Ok);  // the raise of 00003
    form->BitBtn11->click();
    EXPECT_EQ(form->MaskEdit4->text().trimmed().toStdString(), "00003");
    EXPECT_EQ(dialogs.Text(1).rfind("A dolgozó alapbére a hónapban megváltozott (2019.02.01 - 2019.02.14: "
                                    "200 000; 2019.02.15 - 2019.02.28: 250 000)",
                                    0),
              0u)
        << dialogs.Text(1);
    const std::vector<std::string> rows = Shown(*form);
    EXPECT_TRUE(Has(rows, "100 100 000"));
    EXPECT_TRUE(Has(rows, "100 125 000"));
    dialogs.Answer(ui::Ok);  // "Nincs több dolgozó!"
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Text(2), "Nincs több dolgozó!");
    EXPECT_EQ(Saved("00003").size(), rows.size());
}

// February saved in one piece by a program that did not split a month where
// the insurance changes, Havi Anna's retirement from 15 February already
// filed (no mark on the month): opened, the form names the month to compute
// anew; computed anew its rows split at the 15th and it is named no more.
TEST_F(SzamfejtTest, AMonthSavedWholeAcrossARetirementIsNamedToComputeAnew) {
    auto form = Open();
    Start(form->MaskEdit4, "00001");
    form->BitBtn11->click();
    WriteRows(AktualisAlias, "Dolgozo_001",
              {{"DG_TORZSSZAM", "DG_ERVENYKEZD", "DG_NYUGDIJAS", "DG_NYUGJAR", "DG_EGBIZJARTERM",
                "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA"},
               {"00001", "2019.02.15", "I", "N", "N", "N", "N", "N"}});
    WriteRows(AktualisAlias, "DolgRegi_001",
              {{"DG_SORSZAM", "DG_TORZSSZAM", "DG_NEV", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER",
                "DG_NAPIKOTORA", "DG_MUNKAREND", "DG_NYUGDIJAS", "DG_NYUGJAR", "DG_EGBIZJARTERM",
                "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA", "DG_ERVENYVEG"},
               {"1", "00001", "Havi Anna", "1", "1", "300000", "8", "1", "N", "I", "I", "I", "I", "I",
                "2019.02.14"}});
    const std::string told =
        "A(z) 00001 törzsszámú dolgozó (Havi Anna) hónapot érintő adatai a hónap számfejtése után "
        "módosultak, a rögzített sorok a korábbi adatokkal készültek. A hónapot újra kell számfejteni";
    const auto opened = [&] {
        const size_t from = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        Start(form->MaskEdit4, "00001");
        EXPECT_EQ(dialogs.Shown().size(), from + 1);
        return dialogs.Text(from);
    };
    EXPECT_NE(opened().find(told), std::string::npos);
    form->BitBtn12->click();  // Számf. törlés
    form->BitBtn11->click();
    const std::string anew = opened();
    EXPECT_NE(anew.find("A dolgozó biztosítási adatai a hónapban megváltoztak (2019.02.15)"),
              std::string::npos)
        << anew;
    EXPECT_TRUE(Has(Shown(*form), "100 150 000")) << Shown(*form).size();
    form->BitBtn11->click();
    const std::string again = opened();
    EXPECT_NE(again.find("Az adott hónapra már létezik számfejtés!"), std::string::npos) << again;
    EXPECT_EQ(again.find(told), std::string::npos) << again;
    form->BitBtn9->click();
}

// A pick starts the run by itself. The list answers with the form left
// inactive, as a window manager leaves it when the list closes: a focus
// change then sends no focus-out, so nothing may wait for one.
TEST_F(SzamfejtTest, PickStartsTheRunWhileTheFormIsNotActiveYet) {
    struct Case {
        int mode;
        bool workplace;
        Qt::Key key;
        const char* employee;
    };
    const Case cases[] = {
        {0, false, Qt::Key_F2, "00001"},  // the employee list
        {0, false, Qt::Key_F3, "00001"},  // the employees without a run in the month
        {1, true, Qt::Key_F2, "00001"},   // a workplace: its first employee
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.key);
        auto form = Open(c.mode);
        QLineEdit* edit = c.workplace ? form->MaskEdit3 : form->MaskEdit4;
        edit->setFocus();
        const size_t shown = dialogs.Shown().size();
        dialogs.AnswerModal([](QDialog& d) {
            QTest::keyClick(static_cast<PickListDialog&>(d).DBGrid1, Qt::Key_Return);
            QApplication::setActiveWindow(nullptr);
            return 0;
        });
        QTest::keyClick(edit, c.key);
        EXPECT_TRUE(form->SzamfejtesFolyamatban);
        EXPECT_EQ(form->MaskEdit4->text().trimmed().toStdString(), c.employee);
        EXPECT_TRUE(Has(Shown(*form), "100 300 000"));
        // Focus coming back to the form runs nothing a second time.
        QApplication::setActiveWindow(form.get());
        EXPECT_EQ(dialogs.Shown().size(), shown + 1);
    }
}

// A payment date typed for the next employee stays however the month edit
// is left unchanged: by Tab, by Enter, by a click into "Törzsszám", and
// after "Rögzítés", which puts the focus back into "Hónap". A month typed
// anew still sets the date of that month.
TEST_F(SzamfejtTest, ATypedPaymentDateStaysWhileTheMonthStays) {
    auto form = Open();
    ASSERT_EQ(QApplication::focusWidget(), form->CurrencyEdit1);
    ASSERT_EQ(form->DateEdit1->Text().toStdString(), "2019.02.28");
    // A click, and what it sets off (the number edits select their text).
    const auto click = [](QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    };
    const auto typeDate = [&](const char* digits) {
        click(form->DateEdit1);
        testsupport::Erase(form->DateEdit1);
        QTest::keyClicks(form->DateEdit1, digits);
    };
    typeDate("20190310");
    ASSERT_EQ(form->DateEdit1->Text().toStdString(), "2019.03.10");
    const std::string typed = "2019.03.10";

    QTest::keyClick(form->DateEdit1, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), form->CurrencyEdit1);
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_Tab);
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), typed) << "left by Tab";

    click(form->CurrencyEdit1);
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->DateEdit1);
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), typed) << "left by Enter";

    click(form->CurrencyEdit1);
    click(form->MaskEdit4);
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), typed) << "left by a click";
    QTest::keyClicks(form->MaskEdit4, "00001");
    QTest::keyClick(form->MaskEdit4, Qt::Key_Return);
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    form->BitBtn11->click();  // Rögzítés
    ASSERT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(QApplication::focusWidget(), form->CurrencyEdit1);
    ASSERT_FALSE(Saved("00001").empty());

    // The next employee of the same date: a click into "Törzsszám" and the number.
    click(form->MaskEdit4);
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), typed) << "left after Rögzítés";
    QTest::keyClicks(form->MaskEdit4, "00003");
    QTest::keyClick(form->MaskEdit4, Qt::Key_Return);
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    form->BitBtn11->click();
    db::Table& t = *DM1->TableSzamfejt;
    ASSERT_TRUE(t.Locate("SF_DGTORZSSZAM;SF_JCKOD", {db::Variant("00003"), db::Variant("100")}));
    EXPECT_EQ(os::DateToText(t.FieldByName("SF_KIFIZDAT").AsDateTime()), typed);

    // A month typed anew: its own payment date, and the same month typed
    // over itself changes nothing.
    click(form->CurrencyEdit1);
    form->CurrencyEdit1->selectAll();
    QTest::keyClicks(form->CurrencyEdit1, "4");
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_Tab);
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), "2019.04.30");
    typeDate("20190505");
    click(form->CurrencyEdit1);
    form->CurrencyEdit1->selectAll();
    QTest::keyClicks(form->CurrencyEdit1, "4");
    click(form->MaskEdit4);
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), "2019.05.05");
}

// Enter in an empty "Munkahely" (group run) or "Törzsszám" starts nothing:
// it says what is missing and the focus stays, so what is typed next goes
// into the edit and Enter then starts the run.
TEST_F(SzamfejtTest, EnterInAnEmptyStartEditAsksForItAndKeepsTheFocus) {
    const struct {
        int mode;
        const char* message;
        const char* typed;
    } cases[] = {{1, "Adja meg a munkahelyet!", "000001"}, {0, "Adja meg a törzsszámot!", "00001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto form = Open(c.mode);
        QLineEdit* edit = c.mode == 1 ? form->MaskEdit3 : form->MaskEdit4;
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QCoreApplication::processEvents();  // the click selects the whole number
        const size_t before = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(dialogs.Shown().size(), before + 1);
        EXPECT_EQ(dialogs.Text(before), c.message);
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(edit->text().trimmed().toStdString(), c.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(form->SzamfejtesFolyamatban);
        EXPECT_EQ(form->MaskEdit4->text().trimmed().toStdString(), "00001");
    }
}

// Wages of December paid after 10 January are the next year's income, and a
// payment before 1 January (20181231 typed for 20191231) is not 2019's: the
// 2019 payroll takes no such date, typed and left, or proposed for December
// (a payday of the 15th) or standing in the edit, and started without the
// date edit being visited; in the individual and the group run alike.
// 1 January and 10 January are still 2019's.
TEST_F(SzamfejtTest, APaymentDateOutsideTheYearIsRefused) {
    WriteRows(AktualisAlias, "Ertekkeszlet_001",
              {{"EK_TIPUS", "EK_ERTEK", "EK_ERTEKCHAR"}, {"0", "30", "15"}});
    const std::string refusal =
        "A 2020. január 10. utáni kifizetés a 2020. év jövedelme, a 2019. évi feldolgozásban nem "
        "számfejthető!";
    const std::string early =
        "A 2019. január 1. előtti kifizetés nem a 2019. év jövedelme, a 2019. évi feldolgozásban nem "
        "számfejthető!";
    const auto click = [](QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    };
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "individual" : "group");
        auto form = Open(mode);
        QLineEdit* start = mode == 0 ? form->MaskEdit4 : form->MaskEdit3;
        click(form->CurrencyEdit1);
        form->CurrencyEdit1->selectAll();
        QTest::keyClicks(form->CurrencyEdit1, "12");
        const size_t before = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        Start(start, mode == 0 ? "00001" : "000001");
        EXPECT_EQ(form->DateEdit1->Text().toStdString(), "2020.01.15");
        ASSERT_EQ(dialogs.Shown().size(), before + 1);
        EXPECT_EQ(dialogs.Text(before), refusal);
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        EXPECT_EQ(QApplication::focusWidget(), form->DateEdit1);

        // Typed over and left: refused again, kept for the correction; a slip
        // of the year, before it, alike.
        const struct {
            const char *typed, *shown;
            const std::string& message;
        } typedOver[] = {{"20200120", "2020.01.20", refusal}, {"20181231", "2018.12.31", early}};
        size_t told = before + 1;
        for (const auto& c : typedOver) {
            testsupport::Erase(form->DateEdit1);
            QTest::keyClicks(form->DateEdit1, c.typed);
            dialogs.Answer(ui::Ok);
            click(start);
            ASSERT_EQ(dialogs.Shown().size(), ++told);
            EXPECT_EQ(dialogs.Text(told - 1), c.message);
            EXPECT_EQ(QApplication::focusWidget(), form->DateEdit1);
            EXPECT_EQ(form->DateEdit1->Text().toStdString(), c.shown);
        }
        // And at the start of a run whose edit holds it without having been left.
        testsupport::Erase(form->DateEdit1);
        QTest::keyClicks(form->DateEdit1, "20191231");
        form->CurrencyEdit1->setFocus();
        form->DateEdit1->SetDateValue(os::EncodeDate(2018, 12, 20));
        dialogs.Answer(ui::Ok);
        start->clear();
        Start(start, mode == 0 ? "00001" : "000001");
        ASSERT_EQ(dialogs.Shown().size(), before + 4);
        EXPECT_EQ(dialogs.Text(before + 3), early);
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        EXPECT_EQ(QApplication::focusWidget(), form->DateEdit1);
        EXPECT_TRUE(Saved("00001").empty());

        testsupport::Erase(form->DateEdit1);
        QTest::keyClicks(form->DateEdit1, "20200110");
        QTest::keyClick(form->DateEdit1, Qt::Key_Return);
        EXPECT_EQ(dialogs.Shown().size(), before + 4);
        if (mode == 0) {
            Start(start, "");
        } else {
            start->clear();
            Start(start, "000001");
        }
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        if (mode == 1) dialogs.Answer(ui::Ok).Answer(ui::Ok);  // the leaver skipped, "Nincs több dolgozó!"
        form->BitBtn9->click();                                // Mégsem
        if (mode == 1) form->BitBtn9->click();
        form->close();
    }
    // January's wages paid on its first day are 2019's; December's paid on
    // 10 January too, each saved so dated.
    auto form = Open();
    db::Table& t = *DM1->TableSzamfejt;
    const struct {
        int month;
        const char *typed, *saved;
    } saves[] = {{1, "20190101", "2019.01.01"}, {12, "20200110", "2020.01.10"}};
    for (const auto& c : saves) {
        click(form->CurrencyEdit1);
        form->CurrencyEdit1->selectAll();
        QTest::keyClicks(form->CurrencyEdit1, QString::number(c.month));
        click(form->DateEdit1);
        testsupport::Erase(form->DateEdit1);
        QTest::keyClicks(form->DateEdit1, c.typed);
        Start(form->MaskEdit4, "00001");
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        form->BitBtn11->click();
        ASSERT_TRUE(t.Locate("SF_DGTORZSSZAM;SF_HONAP;SF_JCKOD",
                             {db::Variant("00001"), db::Variant(c.month), db::Variant("100")}));
        EXPECT_EQ(os::DateToText(t.FieldByName("SF_KIFIZDAT").AsDateTime()), c.saved);
    }
}

// The group run of December, 2019.12.31 proposed: while an employee's run
// is open neither the calendar button nor a key changes the payment date or
// the month, so the walk goes on under the date it started with and every
// employee's rows are saved with it.
TEST_F(SzamfejtTest, WhileARunIsOpenItsMonthAndPaymentDateTakeNoChange) {
    auto form = DecemberGroupRun();
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    ASSERT_EQ(form->DateEdit1->Text().toStdString(), "2019.12.31");
    TDateEdit* date = form->DateEdit1;
    const struct {
        const char* way;
        std::function<void()> press;
    } ways[] = {
        {"calendar button", [date] { QTest::mouseClick(date->Button(), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"keypad +", [date] { QTest::keyClick(date, Qt::Key_Plus, Qt::KeypadModifier); }},
        {"T", [date] { QTest::keyClicks(date, "T"); }},
        {"digits", [date] { QTest::keyClicks(date, "20200120"); }},
        {"the month", [&form] { QTest::keyClicks(form->CurrencyEdit1, "1"); }},
    };
    for (const auto& w : ways) {
        w.press();
        EXPECT_FALSE(date->PopupVisible()) << w.way;
        EXPECT_EQ(date->Text().toStdString(), "2019.12.31") << w.way;
        EXPECT_EQ(form->CurrencyEdit1->Text().toStdString(), "12") << w.way;
    }
    dialogs.Answer(ui::Ok);  // 00002 left
    form->BitBtn11->click();
    EXPECT_EQ(form->MaskEdit4->text().trimmed().toStdString(), "00003");
    dialogs.Answer(ui::Ok);
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Text(1), "Nincs több dolgozó!");
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL("SELECT DISTINCT SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT FROM \"Szamfejt_001\" ORDER BY 1");
    q.Open();
    std::vector<std::string> saved;
    for (q.First(); !q.Eof(); q.Next())
        saved.push_back(q.Fields(0).AsString() + " " + q.Fields(1).AsString() + " " +
                        os::DateToText(q.Fields(2).AsDateTime()));
    EXPECT_EQ(saved, (std::vector<std::string>{"00001 12 2019.12.31", "00003 12 2019.12.31"}));
}

// A step of the group walk its start refuses leaves no run open: the buttons
// go off as after "Nincs több dolgozó!", the totals of the employee saved
// go, and no button or key acts on the run that is gone. (The date here is
// changed behind the locked edit, the one way left to make the step fail.)
TEST_F(SzamfejtTest, AGroupStepRefusedAtItsStartEndsTheOpenRun) {
    auto form = DecemberGroupRun();
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    ASSERT_FALSE(form->Osszesen[8]->text().isEmpty());
    form->DateEdit1->SetDateValue(os::EncodeDate(2020, 1, 20));
    dialogs.Answer(ui::Ok).Answer(ui::Ok);  // 00002 left, the date refused for 00003
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Text(1),
              "A 2020. január 10. utáni kifizetés a 2020. év jövedelme, a 2019. évi feldolgozásban nem "
              "számfejthető!");
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(form->Run(), nullptr);
    for (QPushButton* b :
         {form->BitBtn5, form->BitBtn6, form->BitBtn7, form->BitBtn12, form->BitBtn11, form->BitBtn9})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    for (QLabel* total : form->Osszesen) EXPECT_TRUE(total->text().isEmpty());
    form->BitBtn11->click();
    for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2}) QTest::keyClick(form.get(), key);
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_FALSE(Saved("00001").empty());
    EXPECT_TRUE(Saved("00003").empty());
    EXPECT_EQ(QApplication::focusWidget(), form->DateEdit1);
    EXPECT_FALSE(form->DateEdit1->isReadOnly());
}

// What the group run's error box adds when its walk stops at an employee.
const std::string kWalkStopped =
    "\n\nA csoportos számfejtés ennél a dolgozónál megállt, a munkahely további dolgozói nem kerültek "
    "számfejtésre.";

// A month the calculation cannot finish (a value-set parameter deleted) is
// never left open to be saved empty: the run is closed as after a refused
// step with the error named, the employee cleared, nothing of him written.
// So for a run open when the parameter goes ("Rögzítés" reloads it), and for
// the group walk, which stops at the employee.
TEST_F(SzamfejtTest, AMonthAnErrorLeftUncomputedIsClosedNotSaved) {
    const std::string missing = param::MissingMessage("20");
    const auto closed = [&](TSzamfejtForm& form, QWidget* focus) {
        EXPECT_FALSE(form.SzamfejtesFolyamatban);
        EXPECT_EQ(form.Run(), nullptr);
        for (QPushButton* b :
             {form.BitBtn5, form.BitBtn6, form.BitBtn7, form.BitBtn12, form.BitBtn11, form.BitBtn9})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        for (QLabel* total : form.Osszesen) EXPECT_TRUE(total->text().isEmpty());
        EXPECT_TRUE(form.MaskEdit4->text().isEmpty());
        EXPECT_TRUE(form.Label6->text().isEmpty());
        EXPECT_EQ(form.DBGrid1->Model()->rowCount(), 0);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        const size_t shown = dialogs.Shown().size();
        form.BitBtn11->click();
        for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_F12})
            QTest::keyClick(&form, key);
        EXPECT_EQ(dialogs.Shown().size(), shown);
        EXPECT_TRUE(Saved("00001").empty());
        EXPECT_TRUE(Saved("00003").empty());
    };
    auto single = Open();
    Start(single->MaskEdit4, "00003");
    ASSERT_TRUE(single->SzamfejtesFolyamatban);
    db::Query remove;
    remove.DatabaseName = AktualisAlias;
    remove.SetSQL("DELETE FROM Ertekkeszlet_001 WHERE EK_TIPUS = '0' AND EK_ERTEK = '20'");
    remove.ExecSQL();
    dialogs.Answer(ui::Ok).Answer(ui::Ok);  // the inputs changed, the error
    single->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Text(1),
              "A(z) 00003 törzsszámú dolgozó (Harmadik Cili) számfejtése nem készült el:\n" + missing);
    closed(*single, single->MaskEdit4);
    single.reset();

    dialogs.Answer(ui::Ok);
    auto group = DecemberGroupRun();
    ASSERT_EQ(dialogs.Shown().size(), 3u);
    EXPECT_EQ(dialogs.Text(2), "A(z) 00001 törzsszámú dolgozó (Havi Anna) számfejtése nem készült el:\n" +
                                   missing + kWalkStopped);
    closed(*group, group->MaskEdit3);
}

// A run whose calculation fails names its employee, whom the cleared edits
// no longer show. The group walk, which saved those before him, says it
// stopped at him, and its progress bar is back at the start; "Egyedi" names
// him as well. (A union member, and no union fee rate "21" in the value set.)
TEST_F(SzamfejtTest, AFailedRunNamesItsEmployeeAndTheGroupWalkThatItStoppedThere) {
    // clang-format off
    WriteRows(AktualisAlias, "Dolgozo_001", {
        {"DG_TORZSSZAM", "DG_NEV",     "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA", "DG_SZABKER", "DG_BETEGSZABKER", "DG_ERDEKTAGD"},
        {"00004",        "Tóth Gábor", "000001",   "2015.01.01",  "1",          "1",         "280000",     "8",             "I",          "I",               "I",               "I",          "I",       "20",         "15",              "I"},
    });
    // clang-format on
    const std::string failed = "A(z) 00004 törzsszámú dolgozó (Tóth Gábor) számfejtése nem készült el:\n" +
                               param::MissingMessage("21");
    auto group = DecemberGroupRun();
    dialogs.Answer(ui::Ok);  // 00002 left
    group->BitBtn11->click();
    ASSERT_EQ(group->MaskEdit4->text().trimmed().toStdString(), "00003");
    // How far 00004's run moves the bar before it fails.
    int furthest = 0;
    QObject::connect(group->ProgressBar1, &QProgressBar::valueChanged,
                     [&](int v) { furthest = std::max(furthest, v); });
    dialogs.Answer(ui::Ok);
    group->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Text(1), failed + kWalkStopped);
    EXPECT_EQ(dialogs.Shown()[1].icon, ui::Icon::Error);
    EXPECT_GT(furthest, 0);
    EXPECT_EQ(group->ProgressBar1->value(), 0);
    EXPECT_FALSE(group->SzamfejtesFolyamatban);
    EXPECT_TRUE(group->MaskEdit4->text().trimmed().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), group->MaskEdit3);
    EXPECT_FALSE(Saved("00001").empty());
    EXPECT_FALSE(Saved("00003").empty());
    EXPECT_TRUE(Saved("00004").empty());
    group.reset();

    auto single = Open();
    dialogs.Answer(ui::Ok);
    Start(single->MaskEdit4, "00004");
    ASSERT_EQ(dialogs.Shown().size(), 3u);
    EXPECT_EQ(dialogs.Text(2), failed);
    EXPECT_FALSE(single->SzamfejtesFolyamatban);
    EXPECT_EQ(QApplication::focusWidget(), single->MaskEdit4);
}

// "Hónap" outside 1 to 12 is refused as the date beside it is: the message,
// the focus kept with what was typed, the payment date as it was, nothing
// run. A month typed right then goes on.
TEST_F(SzamfejtTest, AMonthOutsideOneToTwelveIsRefusedAndNothingRuns) {
    for (const char* typed : {"13", "0", ""}) {
        SCOPED_TRACE(std::string("\"") + typed + "\"");
        auto form = Open();
        const size_t before = dialogs.Shown().size();
        testsupport::Erase(form->CurrencyEdit1);
        QTest::keyClicks(form->CurrencyEdit1, typed);
        dialogs.Answer(ui::Ok).Answer(ui::Ok);
        QTest::keyClick(form->CurrencyEdit1, Qt::Key_Return);
        QTest::mouseClick(form->MaskEdit4, Qt::LeftButton, {}, form->MaskEdit4->rect().center());
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs.Shown().size(), before + 2);
        EXPECT_EQ(dialogs.Text(before), "Ilyen hónap nem létezik!");
        EXPECT_EQ(dialogs.Text(before + 1), "Ilyen hónap nem létezik!");
        EXPECT_EQ(QApplication::focusWidget(), form->CurrencyEdit1);
        EXPECT_EQ(form->CurrencyEdit1->Text().toStdString(), typed);
        EXPECT_EQ(form->DateEdit1->Text().toStdString(), "2019.02.28");
        EXPECT_FALSE(form->SzamfejtesFolyamatban);

        form->CurrencyEdit1->selectAll();
        QTest::keyClicks(form->CurrencyEdit1, "12");
        QTest::keyClick(form->CurrencyEdit1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), form->DateEdit1);
        EXPECT_EQ(form->DateEdit1->Text().toStdString(), "2019.12.31");
    }
}

// The row dialog on a run of employee 00001.
class UjJogcimTest : public SzamfejtTest {
protected:
    void SetUp() override {
        SzamfejtTest::SetUp();
        form = Open();
        Start(form->MaskEdit4, "00001");
    }
    void TearDown() override {
        form.reset();
        SzamfejtTest::TearDown();
    }
    // The run made again, so that it reads the catalogue as it stands now.
    void Restart() {
        form->BitBtn9->click();
        Start(form->MaskEdit4, "00001");
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
    }
    // "Felvitel" with the dialog driven by `drive`; its result is the dialog's.
    // `messages` message boxes the dialog shows are answered with OK.
    void Add(const std::function<int(TUjJogcimForm&)>& drive, int messages = 0) {
        dialogs.AnswerModal([drive](QDialog& d) {
            auto& dialog = static_cast<TUjJogcimForm&>(d);
            testsupport::Activate(dialog);
            return drive(dialog);
        });
        for (int i = 0; i < messages; ++i) dialogs.Answer(ui::Ok);
        form->BitBtn5->click();
    }
    // "Módosít" on the grid's row of the code, the dialog driven as by Add.
    void Change(const char* code, const std::function<int(TUjJogcimForm&)>& drive) {
        ASSERT_TRUE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant(code)));
        dialogs.AnswerModal([drive](QDialog& d) {
            auto& dialog = static_cast<TUjJogcimForm&>(d);
            testsupport::Activate(dialog);
            return drive(dialog);
        });
        form->BitBtn6->click();
    }
    // Days typed over and left for the hours.
    static void Days(TUjJogcimForm& d, const char* days) {
        d.DBEdit3->setFocus();
        d.DBEdit3->selectAll();
        QTest::keyClicks(d.DBEdit3, days);
        d.DBEdit4->setFocus();
    }
    static void Code(TUjJogcimForm& d, const char* code) {
        d.Edit1->setFocus();
        QTest::keyClicks(d.Edit1, code);
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    }
    // The amount typed over and left for the tax base.
    static void Amount(TUjJogcimForm& d, const char* amount) {
        d.DBEdit2->setFocus();
        d.DBEdit2->selectAll();
        QTest::keyClicks(d.DBEdit2, amount);
        d.DBEdit11->setFocus();
    }
    // "Tól" and "Ig" typed over, each left for the workplace.
    static void Period(TUjJogcimForm& d, const char* from, const char* to) {
        for (auto [edit, date] : {std::pair(d.DBDateEdit1, from), std::pair(d.DBDateEdit2, to)}) {
            edit->setFocus();
            testsupport::Erase(edit);
            QTest::keyClicks(edit, date);
            d.DBEdit8->setFocus();
        }
    }
    // The month typed and Enter.
    void Month(const char* month) {
        form->CurrencyEdit1->setFocus();
        form->CurrencyEdit1->selectAll();
        QTest::keyClicks(form->CurrencyEdit1, month);
        QTest::keyClick(form->CurrencyEdit1, Qt::Key_Return);
    }
    // "Rögzítés" asks `question` (a warning, No the default): No keeps the
    // run unsaved, Yes saves it.
    void SavedAfterAsking(const std::string& question) {
        const size_t asked = dialogs.Shown().size();
        dialogs.Answer(ui::No);
        form->BitBtn11->click();
        ASSERT_EQ(dialogs.Shown().size(), asked + 1);
        EXPECT_EQ(dialogs.Text(asked), question);
        EXPECT_EQ(dialogs.Shown()[asked].icon, ui::Icon::Warning);
        EXPECT_EQ(dialogs.Shown()[asked].defaultButton, ui::No);
        EXPECT_TRUE(form->SzamfejtesFolyamatban);
        EXPECT_TRUE(Saved("00001").empty());
        dialogs.Answer(ui::Yes);
        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        EXPECT_FALSE(Saved("00001").empty());
    }
    // February saved, then March's run with a row 200 dated into February.
    void MarchRowIntoSavedFebruary() {
        form->BitBtn11->click();
        ASSERT_FALSE(form->SzamfejtesFolyamatban);
        Month("3");
        ASSERT_EQ(form->DateEdit1->Text().toStdString(), "2019.03.31");
        Start(form->MaskEdit4, "00001");
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        Add([&](TUjJogcimForm& d) {
            Code(d, "200");
            Amount(d, "40000");
            Period(d, "20190226", "20190304");
            d.BitBtn1->click();
            return d.result();
        });
        ASSERT_TRUE(HasCode(Shown(*form), "200"));
    }
    std::unique_ptr<TSzamfejtForm> form;
};

TEST_F(UjJogcimTest, NewWageRowIsFilledAndAMembershipFeeHasANegativeTaxBase) {
    Add([](TUjJogcimForm& d) {
        EXPECT_FALSE(d.BitBtn1->isEnabled());
        EXPECT_FALSE(d.DBEdit3->isEnabled());
        Code(d, "100");
        EXPECT_FALSE(d.Edit1->isEnabled());
        EXPECT_EQ(d.Label1->text().toStdString(), "Munkanapok bére (havibér)");
        db::Dataset& md = *DM1->MemoryData1;
        EXPECT_EQ(md.FieldByName("SF_NAP").AsInteger(), 20);
        EXPECT_EQ(md.FieldByName("SF_ORA").AsFloat(), 160);
        EXPECT_EQ(md.FieldByName("SF_OSSZEG").AsFloat(), 300000);
        EXPECT_EQ(md.FieldByName("SF_ADOALAP").AsFloat(), 300000);
        EXPECT_EQ(md.FieldByName("SF_JARALAP").AsFloat(), 300000);
        EXPECT_EQ(d.DBEdit2->text().toStdString(), "300000");
        return QDialog::Rejected;
    });
    EXPECT_EQ(DM1->MemoryData1->State(), db::DatasetState::Browse);

    Add([](TUjJogcimForm& d) {
        Code(d, "280");
        Amount(d, "2500");
        EXPECT_EQ(DM1->MemoryData1->FieldByName("SF_ADOALAP").AsFloat(), -2500);
        return QDialog::Rejected;
    });
}

TEST_F(UjJogcimTest, PeriodMustNotEndBeforeItStartsAndOkRecalculates) {
    const std::vector<std::string> before = Shown(*form);
    ASSERT_TRUE(Has(before, "750 199 500"));
    Add(
        [this](TUjJogcimForm& d) {
            Code(d, "120");
            d.DBEdit2->setFocus();
            d.DBEdit2->selectAll();
            QTest::keyClicks(d.DBEdit2, "10000");
            d.DBEdit11->setFocus();
            d.DBDateEdit1->SetDateValue(os::EncodeDate(2019, 3, 10));
            d.DBDateEdit2->SetDateValue(os::EncodeDate(2019, 3, 5));
            const size_t asked = dialogs.Shown().size();
            d.BitBtn1->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(dialogs.Text(asked), "A 'Tól' mezőnek kisebbnek kel lennie mint az 'Ig' mezőnek!");
            d.DBDateEdit2->SetDateValue(os::EncodeDate(2019, 3, 12));
            d.BitBtn1->click();
            return d.result();
        },
        1);
    const std::vector<std::string> after = Shown(*form);
    EXPECT_TRUE(HasCode(after, "120"));
    EXPECT_FALSE(Has(after, "750 199 500"));
}

// Esc and "Mégsem" leave the row dialog whatever its period holds; the
// period is checked by "OK" only. A row changed with "Tól" after "Ig": OK
// refused, "Tól" corrected, Esc from it: the row as it was. A new row with
// "Tól" and no "Ig": "Mégsem", or Esc from "Összeg", drops it.
TEST_F(UjJogcimTest, EscAndMegsemLeaveWhateverThePeriodHolds) {
    const char* const period = "A 'Tól' mezőnek kisebbnek kel lennie mint az 'Ig' mezőnek!";
    const std::vector<std::string> before = Shown(*form);
    Change("100", [&](TUjJogcimForm& d) {
        Period(d, "20190312", "20190305");
        const size_t asked = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        d.BitBtn1->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(dialogs.Text(asked), period);
        EXPECT_EQ(QApplication::focusWidget(), d.DBDateEdit1);
        testsupport::Erase(d.DBDateEdit1);
        QTest::keyClicks(d.DBDateEdit1, "20190301");
        QTest::keyClick(d.DBDateEdit1, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        return d.result();
    });
    EXPECT_EQ(Shown(*form), before);

    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Mégsem");
        Add([&](TUjJogcimForm& d) {
            Code(d, "120");
            testsupport::Erase(d.DBDateEdit1);
            QTest::keyClicks(d.DBDateEdit1, "20190210");
            QTest::keyClick(d.DBDateEdit1, Qt::Key_Tab);
            if (esc) {
                d.DBEdit2->setFocus();
                QTest::keyClick(d.DBEdit2, Qt::Key_Escape);
            } else {
                d.BitBtn2->click();
            }
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        EXPECT_EQ(Shown(*form), before);
    }
}

// A note of several lines shows whole above the buttons, the dialog on the
// screen.
TEST_F(UjJogcimTest, ALongNoteShowsWholeAboveTheButtons) {
    Change("100", [](TUjJogcimForm& d) {
        Days(d, "19");
        d.BitBtn1->click();
        return d.result();
    });
    Add([&](TUjJogcimForm& d) {
        const int empty = d.height();
        Code(d, "109");
        Days(d, "3");
        const QString note = d.Label17->text();
        EXPECT_TRUE(note.startsWith("Kétszer fizetett munkanapok")) << note.toStdString();
        // Wrapped at its width it needs no more height than it has, and it
        // stands between the last edit and the buttons.
        EXPECT_TRUE(d.Label17->isVisible());
        EXPECT_GE(d.Label17->height(), d.Label17->heightForWidth(d.Label17->width()));
        const QRect shown = d.Label17->visibleRegion().boundingRect();
        EXPECT_EQ(shown.height(), d.Label17->height());
        const int noteTop = d.Label17->mapTo(&d, QPoint(0, 0)).y();
        EXPECT_GE(noteTop, d.DBEdit12->mapTo(&d, QPoint(0, d.DBEdit12->height())).y());
        EXPECT_LE(noteTop + d.Label17->height(), d.BitBtn1->mapTo(&d, QPoint(0, 0)).y());
        EXPECT_LE(d.BitBtn1->mapTo(&d, QPoint(0, d.BitBtn1->height())).y(), d.height());
        EXPECT_GT(d.height(), empty);
        EXPECT_TRUE(d.screen()->availableGeometry().contains(d.frameGeometry()));
        return QDialog::Rejected;
    });
}

// An absence (sick pay, contribution code "10") is saved only with the dates
// of its period (a start alone the period check refuses already); "Mégsem"
// needs none. The refusal's message is a window of its own: the program puts
// the focus into "Tól" while the message has the activation, the window
// manager hands the dialog its turn afterwards, and the dates are typed
// there and after a Tab, as a user types them (with the program's caret
// rule).
TEST_F(UjJogcimTest, AnAbsenceRowIsSavedOnlyWithItsPeriod) {
    MaskCaret caret;
    qApp->installEventFilter(&caret);
    QWidget message;
    message.resize(200, 100);
    Add([&](TUjJogcimForm& d) {
        Code(d, "200");
        Amount(d, "50000");
        dialogs.Then([&](const ui::DialogRequest&) {
            testsupport::Activate(message);
            ui::DialogAnswer ok;
            ok.button = ui::Ok;
            return ok;
        });
        d.BitBtn1->click();
        message.hide();
        testsupport::Activate(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(dialogs.Text(1),
                  "A(z) 200 jogcím távollét (járulék kód: 10), a 'Tól' és az 'Ig' mezőt is ki kell tölteni!");
        EXPECT_TRUE(d.DBDateEdit1->hasFocus());
        QTest::keyClicks(d.DBDateEdit1, "20190311");
        QTest::keyClick(d.DBDateEdit1, Qt::Key_Tab);
        EXPECT_TRUE(d.DBDateEdit2->hasFocus());
        QTest::keyClicks(d.DBDateEdit2, "20190317");
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);  // leaving "Ig" writes it
        return d.result();
    });
    ASSERT_TRUE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant("200")));
    EXPECT_EQ(DM1->MemoryData1->FieldByName("SF_TOL").AsDateTime(), os::EncodeDate(2019, 3, 11));
    EXPECT_EQ(DM1->MemoryData1->FieldByName("SF_IG").AsDateTime(), os::EncodeDate(2019, 3, 17));

    const size_t shown = dialogs.Shown().size();
    Add([](TUjJogcimForm& d) {
        Code(d, "204");
        d.BitBtn2->click();
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    EXPECT_EQ(dialogs.Shown().size(), shown + 1);  // the dialog alone
    EXPECT_FALSE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant("204")));
}

// A row that would enter the month at 0 Ft is asked about at OK, "Nem" the
// default and back where the figure is missing: an item paid by its typed
// amount (formula 0 or 8, however the catalogue writes it) with days or
// hours and no amount, dated or not, and an item priced by its days or
// hours with neither (its dates fill none). Typed then, the row pays it;
// "Igen" takes the 0 Ft row, and "Módosít" asks again. An absence (its
// period required) and an informational item are 0 Ft by nature, and a
// priced item with its hours pays them: taken without a question.
TEST_F(UjJogcimTest, ARowAtZeroForintsIsAskedNotAddedInSilence) {
    // The company's own typed-amount items.
    WriteRows(AktualisAlias, "Jogcim_001",
              {{"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_SZAMKEP", "JC_SZAZ", "JC_JARULKOD", "JC_KIFIZ"},
               {"125", "Beírt összeg", "1", "00", "100", "00", "I"},
               {"126", "Régi beírt összeg", "1", "8", "100", "00", "I"}});
    Restart();
    const std::string amount = "Az \"Összeg\" üres: a sor 0 Ft-tal kerül a számfejtésbe. Felveszi így?";
    const std::string neither =
        "A sorban nincs sem nap, sem óra: 0 Ft-tal kerül a számfejtésbe. Felveszi így?";
    const auto hours = [](TUjJogcimForm& d, const char* typed) {
        d.DBEdit4->setFocus();
        d.DBEdit4->selectAll();
        QTest::keyClicks(d.DBEdit4, typed);
        d.DBEdit7->setFocus();
    };
    size_t asked = dialogs.Shown().size();
    Add([&](TUjJogcimForm& d) {
        Code(d, "110");
        hours(d, "5");
        dialogs.Answer(ui::No);
        d.BitBtn1->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.DBEdit2->hasFocus());
        Amount(d, "7500");
        d.BitBtn1->click();
        return d.result();
    });
    ASSERT_EQ(dialogs.Shown().size(), asked + 2);  // the dialog, the question
    EXPECT_EQ(dialogs.Text(asked + 1), amount);
    EXPECT_EQ(dialogs.Shown()[asked + 1].icon, ui::Icon::Question);
    EXPECT_EQ(dialogs.Shown()[asked + 1].buttons, ui::Yes | ui::No);
    EXPECT_EQ(dialogs.Shown()[asked + 1].defaultButton, ui::No);
    EXPECT_TRUE(Has(Shown(*form), "110 7 500"));

    struct Case {
        const char* code;
        const char* days;
        const char* hours;
        const char* from;  // "Tól" and "Ig", or none
        const char* to;
        const std::string* question;  // none: taken as it is
        TDBEdit* TUjJogcimForm::*back;
    };
    const Case cases[] = {
        {"120", "3", "", "", "", &amount, &TUjJogcimForm::DBEdit2},
        {"110", "", "5", "20190211", "20190211", &amount, &TUjJogcimForm::DBEdit2},
        {"125", "", "5", "", "", &amount, &TUjJogcimForm::DBEdit2},
        {"126", "1", "", "20190211", "20190211", &amount, &TUjJogcimForm::DBEdit2},
        {"109", "", "", "20190211", "20190212", &neither, &TUjJogcimForm::DBEdit3},
        {"205", "", "5", "20190218", "20190222", nullptr, nullptr},  // GYED
        {"230", "", "", "20190225", "20190228", nullptr, nullptr},   // CSED
        {"136", "3", "", "", "", nullptr, nullptr},                  // "Biztosítási időszak"
        {"113", "", "5", "", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.days + "/" + c.hours + " " + c.from);
        asked = dialogs.Shown().size();
        Add([&](TUjJogcimForm& d) {
            Code(d, c.code);
            if (*c.days) Days(d, c.days);
            if (*c.hours) hours(d, c.hours);
            if (*c.from) Period(d, c.from, c.to);
            if (c.question) {
                dialogs.Answer(ui::No);
                d.BitBtn1->click();
                EXPECT_TRUE(d.isVisible());
                EXPECT_TRUE((d.*c.back)->hasFocus());
                EXPECT_EQ(DM1->MemoryData1->FieldByName("SF_NAP").AsFloat(), std::atof(c.days));
                dialogs.Answer(ui::Yes);
            }
            d.BitBtn1->click();
            return d.result();
        });
        ASSERT_EQ(dialogs.Shown().size(), asked + 1 + (c.question ? 2 : 0));
        if (c.question) {
            EXPECT_EQ(dialogs.Text(asked + 1), *c.question);
            EXPECT_EQ(dialogs.Text(asked + 2), *c.question);
            EXPECT_TRUE(Has(Shown(*form), std::string(c.code) + " 0"));
        } else {
            EXPECT_TRUE(HasCode(Shown(*form), c.code));
        }
    }

    asked = dialogs.Shown().size();
    Change("125", [&](TUjJogcimForm& d) {
        dialogs.Answer(ui::No);
        d.BitBtn1->click();
        EXPECT_TRUE(d.DBEdit2->hasFocus());
        Amount(d, "4000");
        d.BitBtn1->click();
        return d.result();
    });
    ASSERT_EQ(dialogs.Shown().size(), asked + 2);
    EXPECT_EQ(dialogs.Text(asked + 1), amount);
    EXPECT_TRUE(Has(Shown(*form), "125 4 000"));
}

// An item whose formula cannot be computed (kind 9 without its rate "46")
// makes no row: the error, and the focus back on the code. Enter there, or
// OK, says it again and adds nothing; the dialog never closes as if a row
// were taken.
TEST_F(UjJogcimTest, AFormulaErrorKeepsTheDialogOnTheCodeAndAddsNothing) {
    WriteRows(AktualisAlias, "Jogcim_001",
              {{"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_SZAMKEP", "JC_SZAZ", "JC_JARULKOD", "JC_KIFIZ"},
               {"127", "Adóalap arányos juttatás", "1", "09", "100", "00", "I"}});
    Restart();
    const std::vector<std::string> before = Shown(*form);
    const size_t asked = dialogs.Shown().size();
    Add([&](TUjJogcimForm& d) {
        dialogs.Answer(ui::Ok).Answer(ui::Ok).Answer(ui::Ok);
        Code(d, "127");
        EXPECT_EQ(QApplication::focusWidget(), d.Edit1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.Edit1);
        d.BitBtn1->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.Edit1);
        d.BitBtn2->click();
        return d.result();
    });
    ASSERT_EQ(dialogs.Shown().size(), asked + 4);
    for (size_t i = asked + 1; i < asked + 4; ++i) {
        EXPECT_EQ(dialogs.Text(i), param::MissingMessage("46"));
        EXPECT_EQ(dialogs.Shown()[i].icon, ui::Icon::Error);
    }
    EXPECT_EQ(Shown(*form), before);
}

// The account of a row (the net pay's, where the transfer takes it from) is
// typed whole and shows whole: 24 digits and the two dashes.
TEST_F(UjJogcimTest, AWholeAccountShowsInTheAccountEdit) {
    Add([](TUjJogcimForm& d) {
        Code(d, "100");
        d.DBEdit12->setFocus();
        QTest::keyClicks(d.DBEdit12, "123456781234567812345678");
        EXPECT_EQ(d.DBEdit12->displayText(), "12345678-12345678-12345678");
        const int frame = d.DBEdit12->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        // The line edit keeps two pixels each side and one for the caret.
        EXPECT_GE(d.DBEdit12->width(),
                  d.DBEdit12->fontMetrics().horizontalAdvance(d.DBEdit12->displayText()) + 2 * frame + 5);
        return QDialog::Rejected;
    });
}

// A change through the dialog keeps the number of rows: the grid must still
// show the recalculated rows, the ones the totals and the save use.
TEST_F(UjJogcimTest, ChangedRowAndItsRecalculationShowInTheGridAsSaved) {
    ASSERT_TRUE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant("100")));
    dialogs.AnswerModal([](QDialog& d) {
        auto& dialog = static_cast<TUjJogcimForm&>(d);
        testsupport::Activate(dialog);
        dialog.DBEdit2->setFocus();
        dialog.DBEdit2->selectAll();
        QTest::keyClicks(dialog.DBEdit2, "200000");
        dialog.DBEdit11->setFocus();
        dialog.BitBtn1->click();
        return dialog.result();
    });
    form->BitBtn6->click();
    // 200 000 in place of 300 000: pension 20 000, labour 3 000, health
    // 8 000 + 6 000, tax 30 000; net 133 000.
    const std::vector<std::string> shown = Shown(*form);
    for (const char* row : {"100 200 000", "300 20 000", "748 133 000", "750 133 000"})
        EXPECT_TRUE(Has(shown, row)) << row;
    EXPECT_FALSE(Has(shown, "100 300 000"));
    EXPECT_EQ(form->Osszesen[8]->text().toStdString(), "133000");
    form->BitBtn11->click();
    std::vector<std::string> saved;
    for (const std::string& r : Saved("00001")) {
        const std::string code = r.substr(0, r.find('/'));
        const double amount = std::stod(r.substr(r.rfind('/') + 1));
        saved.push_back(code + " " +
                        db::Field::Format(db::FieldType::Float, db::Variant(amount), "## ### ##0"));
    }
    EXPECT_EQ(shown, saved);
}

// A leave through the row dialog: the dialog says what the base-wage row
// becomes, and the row follows the leave as it is added, shortened and
// deleted. February has 20 working days: 15 000 a day of 300 000.
TEST_F(UjJogcimTest, ALeaveTakesItsDaysOffTheBaseWageRowAndGivesThemBack) {
    Add([&](TUjJogcimForm& d) {
        Code(d, "109");
        Days(d, "3");
        EXPECT_EQ(d.Label17->text().toStdString(),
                  "Az alapbér sora a távollét napjaival módosul: 100 jogcím 20 helyett 17 nap, 300 000 "
                  "helyett 255 000.");
        d.BitBtn1->click();
        return d.result();
    });
    std::vector<std::string> rows = Shown(*form);
    EXPECT_TRUE(Has(rows, "100 255 000"));
    EXPECT_TRUE(Has(rows, "109 45 000"));
    EXPECT_TRUE(Has(rows, "748 199 500"));

    Change("109", [&](TUjJogcimForm& d) {
        EXPECT_TRUE(d.Label17->text().isEmpty());
        Days(d, "1");
        EXPECT_EQ(d.Label17->text().toStdString(),
                  "Az alapbér sora a távollét napjaival módosul: 100 jogcím 17 helyett 19 nap, 255 000 "
                  "helyett 285 000.");
        d.BitBtn1->click();
        return d.result();
    });
    rows = Shown(*form);
    EXPECT_TRUE(Has(rows, "100 285 000"));
    EXPECT_TRUE(Has(rows, "109 15 000"));

    ASSERT_TRUE(DM1->MemoryData1->Locate("SF_JCKOD", db::Variant("109")));
    dialogs.Answer(ui::Yes);  // "Valóban törölni szeretné a rekordot?"
    form->BitBtn7->click();
    rows = Shown(*form);
    EXPECT_TRUE(Has(rows, "100 300 000"));
    EXPECT_FALSE(HasCode(rows, "109"));
}

// A base-wage row whose days were set by hand is left to the user: the
// dialog and then the save say which days the month pays twice, and "No"
// keeps the run open, unsaved.
TEST_F(UjJogcimTest, TheSaveAsksBeforeAMonthPaysADayTwice) {
    Change("100", [](TUjJogcimForm& d) {
        Days(d, "19");
        d.BitBtn1->click();
        return d.result();
    });
    const std::string twice =
        "Kétszer fizetett munkanapok, 2019.02.01 - 2019.02.28: 20 munkanapra 22 nap jut (100 jogcím: 19 "
        "nap, "
        "109 jogcím: 3 nap).";
    Add([&](TUjJogcimForm& d) {
        Code(d, "109");
        Days(d, "3");
        EXPECT_EQ(d.Label17->text().toStdString(), twice + "\nRögzítéskor a program rákérdez.");
        d.BitBtn1->click();
        return d.result();
    });
    EXPECT_TRUE(Has(Shown(*form), "100 285 000"));
    SavedAfterAsking("Figyelem!\n" + twice + "\n\nValóban rögzíteni szeretné a számfejtést?");
}

// A public charge of simplified employment without the employment would be
// transferred and never declared: the save asks, No the default.
TEST_F(UjJogcimTest, TheSaveAsksAboutAChargeWithoutItsEmployment) {
    Add([](TUjJogcimForm& d) {
        Code(d, "281B");
        Amount(d, "1000");
        d.BitBtn1->click();
        return d.result();
    });
    ASSERT_TRUE(HasCode(Shown(*form), "281B"));
    SavedAfterAsking(
        "Az egyszerűsített foglalkoztatás közterhe (281B) mellett nincs egyszerűsített foglalkoztatás (281A) "
        "sor "
        "rögzítve!\nValóban rögzíteni szeretné a számfejtést?");
}

// A raise from 15 February filed in the history (200 000 before it): the
// run says so and pays the 10 working days before at the old wage and the
// 10 from it at the new one. A leave typed with its dates in the first half
// is paid at the old wage and leaves the days of the old wage's row.
TEST_F(UjJogcimTest, ALeaveInARaiseMonthIsPaidAtTheWageOfItsDays) {
    RaiseOfCili();
    form->BitBtn9->click();  // Mégsem
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00003");
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
              "A dolgozó alapbére a hónapban megváltozott (2019.02.01 - 2019.02.14: 200 000; 2019.02.15 - "
              "2019.02.28: 250 000), az alapbér sorai a változás napjától külön sorban, az akkor érvényes "
              "alapbérrel készültek.");
    EXPECT_TRUE(Has(Shown(*form), "100 100 000"));
    EXPECT_TRUE(Has(Shown(*form), "100 125 000"));
    Add([&](TUjJogcimForm& d) {
        Code(d, "109");
        Days(d, "2");
        EXPECT_EQ(DM1->MemoryData1->FieldByName("SF_OSSZEG").AsFloat(), 25000);
        Period(d, "20190204", "20190205");
        EXPECT_EQ(DM1->MemoryData1->FieldByName("SF_OSSZEG").AsFloat(), 20000);
        EXPECT_EQ(
            d.Label17->text().toStdString(),
            "Az alapbér sora a távollét napjaival módosul: 100 jogcím (2019.02.01 - 2019.02.14) 10 helyett 8 "
            "nap, 100 000 helyett 80 000.");
        d.BitBtn1->click();
        return d.result();
    });
    const std::vector<std::string> rows = Shown(*form);
    for (const char* row : {"100 80 000", "100 125 000", "109 20 000"}) EXPECT_TRUE(Has(rows, row)) << row;
}

// The same raise month with 4 hours a day before the 15th: a leave's "Óra"
// is each day's hours, filled when "Nap" is left (no dates yet: the
// month's last version's 8 hours a day) and again whenever its dates are
// left, until hours are typed by hand.
TEST_F(UjJogcimTest, TheHoursOfALeaveAreEachDaysHoursUntilTypedByHand) {
    RaiseOfCili("4");
    form->BitBtn9->click();  // Mégsem
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00003");
    Add([&](TUjJogcimForm& d) {
        const auto hours = [] { return DM1->MemoryData1->FieldByName("SF_ORA").AsFloat(); };
        Code(d, "109");
        Days(d, "2");
        EXPECT_EQ(hours(), 16);
        Period(d, "20190204", "20190205");
        EXPECT_EQ(hours(), 8);
        EXPECT_EQ(DM1->MemoryData1->FieldByName("SF_OSSZEG").AsFloat(), 20000);
        Period(d, "20190214", "20190215");
        EXPECT_EQ(hours(), 12);
        Days(d, "1");
        EXPECT_EQ(hours(), 4);
        Days(d, "2");
        d.DBEdit4->selectAll();
        QTest::keyClicks(d.DBEdit4, "10");
        Period(d, "20190204", "20190205");
        EXPECT_EQ(hours(), 10);
        Days(d, "2");
        EXPECT_EQ(hours(), 10);
        d.BitBtn1->click();
        return d.result();
    });
    EXPECT_TRUE(Has(Shown(*form), "109 20 000"));
}

// Leaving on 20 February (14 working days of 20: 210 000), two days of leave
// typed without dates: the dialog notes them as the leave paid out at
// leaving, which takes no worked day, and the save asks. Dated on the last
// two days employed, the leave is taken leave: the wage row follows it and
// the save asks nothing.
TEST_F(UjJogcimTest, TheLeavePaidOutAtLeavingIsNotedAndAsked) {
    WriteRows(AktualisAlias, "Dolgozo_001", {{"DG_TORZSSZAM", "DG_KILEPDAT"}, {"00001", "2019.02.20"}});
    form->BitBtn9->click();  // Mégsem
    Start(form->MaskEdit4, "00001");
    EXPECT_TRUE(Has(Shown(*form), "100 210 000"));
    const std::string paidOut =
        "A(z) 109 jogcím 2 napja dátum nélkül a kilépés (2019.02.20) hónapjában: a program a kilépéskor "
        "kifizetett szabadságnak veszi, az alapbér sorából nem von le napot. Ha a dolgozó a szabadságot "
        "kivette, adja meg a dátumait!";
    Add([&](TUjJogcimForm& d) {
        Code(d, "109");
        Days(d, "2");
        EXPECT_EQ(d.Label17->text().toStdString(), paidOut + "\nRögzítéskor a program rákérdez.");
        d.BitBtn1->click();
        return d.result();
    });
    std::vector<std::string> rows = Shown(*form);
    EXPECT_TRUE(Has(rows, "100 210 000"));
    EXPECT_TRUE(Has(rows, "109 30 000"));
    const size_t asked = dialogs.Shown().size();
    dialogs.Answer(ui::No);
    form->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), asked + 1);
    EXPECT_EQ(dialogs.Text(asked), "Figyelem!\n" + paidOut + "\n\nValóban rögzíteni szeretné a számfejtést?");
    EXPECT_TRUE(Saved("00001").empty());

    Change("109", [&](TUjJogcimForm& d) {
        for (auto [edit, date] :
             {std::pair(d.DBDateEdit1, "20190219"), std::pair(d.DBDateEdit2, "20190220")}) {
            edit->setFocus();
            testsupport::Erase(edit);
            QTest::keyClicks(edit, date);
            d.DBEdit8->setFocus();
        }
        EXPECT_EQ(d.Label17->text().toStdString(),
                  "Az alapbér sora a távollét napjaival módosul: 100 jogcím 14 helyett 12 nap, 210 000 "
                  "helyett 180 000.");
        d.BitBtn1->click();
        return d.result();
    });
    rows = Shown(*form);
    EXPECT_TRUE(Has(rows, "100 180 000"));
    EXPECT_TRUE(Has(rows, "109 30 000"));
    form->BitBtn11->click();
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_FALSE(Saved("00001").empty());
}

// A sick pay of March dated back into February after February was saved:
// the save names February as a month to compute again and asks. Saved, the
// run form names the employee when February is opened, until February is
// computed anew ("Számf. törlés", "Rögzítés", then the month again).
TEST_F(UjJogcimTest, ARowDatedIntoASavedMonthNamesItAtTheSaveAndWhereItIsOpened) {
    MarchRowIntoSavedFebruary();
    const std::string named =
        "A módosítás már számfejtett hónapot érint: február. A hónapot újra kell számfejteni!";
    size_t asked = dialogs.Shown().size();
    dialogs.Answer(ui::No);
    form->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), asked + 1);
    EXPECT_NE(dialogs.Text(asked).find(named), std::string::npos) << dialogs.Text(asked);
    EXPECT_NE(dialogs.Text(asked).find("Valóban rögzíteni szeretné a számfejtést?"), std::string::npos);
    EXPECT_EQ(dialogs.Shown()[asked].defaultButton, ui::No);
    EXPECT_TRUE(form->SzamfejtesFolyamatban);
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_FALSE(form->SzamfejtesFolyamatban);

    // February opened: the box names the employee.
    testsupport::Activate(*form);  // after the row dialog
    const std::string told =
        "A(z) 00001 törzsszámú dolgozó (Havi Anna) hónapot érintő adatai a hónap számfejtése után "
        "módosultak, a rögzített sorok a korábbi adatokkal készültek. A hónapot újra kell számfejteni "
        "(\"Számf. törlés\", \"Rögzítés\", majd a hónap ismételt számfejtése)!";
    Month("2");
    asked = dialogs.Shown().size();
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    ASSERT_EQ(dialogs.Shown().size(), asked + 1);
    EXPECT_NE(dialogs.Text(asked).find(told), std::string::npos) << dialogs.Text(asked);
    // "Számf. törlés" asks nothing: the box says what it takes with it.
    EXPECT_NE(dialogs.Text(asked).find(" A \"Számf. törlés\" a kézzel felvitt sorokat is törli: ezeket a "
                                       "hónap ismételt számfejtése előtt újra fel kell vinni."),
              std::string::npos)
        << dialogs.Text(asked);
    // Saved again as it was loaded, the month is still to compute: its
    // saved wage row pays the three February days March's row pays too,
    // and the save asks.
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_NE(dialogs.Text(asked + 1).find("Kétszer fizetett munkanapok"), std::string::npos)
        << dialogs.Text(asked + 1);
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    EXPECT_NE(dialogs.Text(asked + 2).find(told), std::string::npos);
    // Computed anew: nothing more to tell. Deleting February's rows and
    // saving them anew changes what March summed into its year's totals:
    // both saves name March.
    const std::string march =
        "A módosítás már számfejtett hónapot érint: március. A hónapot újra kell számfejteni!";
    form->BitBtn12->click();  // Számf. törlés
    asked = dialogs.Shown().size();
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_NE(dialogs.Text(asked).find(march), std::string::npos) << dialogs.Text(asked);
    dialogs.Answer(ui::Ok);
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    EXPECT_EQ(dialogs.Text(asked + 1), "Az utolsó számfejtés dátuma : 2019.03.31\n\n");
    // The new run reads March's row and leaves its February days unpaid.
    EXPECT_NE(dialogs.Text(asked + 2).find("200 jogcím (2019.02.26 - 2019.03.04"), std::string::npos)
        << dialogs.Text(asked + 2);
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_NE(dialogs.Text(asked + 3).find(march), std::string::npos) << dialogs.Text(asked + 3);
    dialogs.Answer(ui::Ok);
    Start(form->MaskEdit4, "00001");
    EXPECT_EQ(dialogs.Text(asked + 4).rfind("Az adott hónapra már létezik számfejtés!", 0), 0u);
    EXPECT_EQ(dialogs.Text(asked + 4).find(told), std::string::npos) << dialogs.Text(asked + 4);
    form->BitBtn9->click();
}

// A save whose row reaches a saved month and the mark it puts on that month
// are one commit: a kill or a failure between them leaves neither; the
// failure says nothing was saved and the run stays open to be saved again.
TEST_F(UjJogcimTest, ASaveAndTheMarkItPutsOnASavedMonthStandOrFallTogether) {
    MarchRowIntoSavedFebruary();
    SaveStandsOrFallsWithItsMarks(
        *form, 3, os::EncodeDate(2019, 3, 31), false,
        [](db::Table& t, const payroll::PayrollRun&) { UjraszamolandoJeloles(t, "00001", {2}); });
    form->BitBtn9->click();
}

// February's sick pay dated into March, March saved after it. February
// computed anew ("Számf. törlés", "Rögzítés", then the month again): the
// empty save names March, whose days the row no longer excuses; the same row
// saved again leaves March as it was computed, and takes its mark back. A row
// of other dates names it and keeps it marked.
TEST_F(UjJogcimTest, AMonthComputedAnewMarksAnotherOnlyWhenItsRowsDiffer) {
    const auto sickPay = [this](const char* from) {
        Add([from](TUjJogcimForm& d) {
            Code(d, "200");
            Amount(d, "40000");
            Period(d, from, "20190304");
            d.BitBtn1->click();
            return d.result();
        });
    };
    const std::string named =
        "A módosítás már számfejtett hónapot érint: március. A hónapot újra kell számfejteni!";
    // What the save asked, answered Yes; "" when it is to ask nothing.
    const auto save = [this](bool asks) -> std::string {
        const size_t asked = dialogs.Shown().size();
        if (asks) dialogs.Answer(ui::Yes);
        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        return asks ? dialogs.Text(asked) : "";
    };
    sickPay("20190226");
    save(false);
    testsupport::Activate(*form);  // after the row dialog
    Month("3");
    dialogs.Answer(ui::Ok);  // February's row reaches into March
    Start(form->MaskEdit4, "00001");
    save(false);
    ASSERT_TRUE(UjraszamolandoHonapok("00001").empty());

    Month("2");
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "the same row" : "another row");
        dialogs.Answer(ui::Ok);  // the month is saved
        Start(form->MaskEdit4, "00001");
        form->BitBtn12->click();  // Számf. törlés
        EXPECT_NE(save(true).find(named), std::string::npos);
        EXPECT_EQ(UjraszamolandoHonapok("00001"), std::vector<int>{3});
        dialogs.Answer(ui::Ok);  // the last payment date
        Start(form->MaskEdit4, "00001");
        sickPay(same ? "20190226" : "20190225");
        testsupport::Activate(*form);  // after the row dialog
        if (same) {
            save(false);
            EXPECT_TRUE(UjraszamolandoHonapok("00001").empty());
        } else {
            EXPECT_NE(save(true).find(named), std::string::npos);
            EXPECT_EQ(UjraszamolandoHonapok("00001"), std::vector<int>{3});
        }
    }
    form->BitBtn9->click();
}

// Kilépés asks only while no run is open; with one open, leaving asks
// whether to drop it, and No keeps the run.
// A wage advance of 25 000 a month from July, 50 000 in all, ending with
// August: July and August are saved without a word; September's run names
// the item, its end and its total, and the save asks: No saves nothing, Yes
// saves the month as computed, the advance taken a third time.
// Szel Ottó's commission contract ("Adatsz. Alk. min." 41, boxes ticked):
// a payment is told nothing before its fee is typed, then what its rows do
// once the row dialog's OK computes them, and again at "Rögzítés". 40 000
// on 25 July stays below the limit; 20 000 on 10 August takes July to
// 54 000 and withholds its 9 990.
TEST_F(UjJogcimTest, ACommissionContractIsToldWhatItsRowsDoOnceItsFeeIsTyped) {
    WriteRows(
        AktualisAlias, "Dolgozo_001",
        {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALKMINADATSZ",
          "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA"},
         {"00041", "Szel Ottó", "000001", "2015.01.01", "0", "9", "41", "I", "I", "I", "I", "I"}});
    form->BitBtn9->click();
    Month("7");
    const std::string who =
        "A(z) 00041 törzsszámú dolgozó (Szel Ottó) megbízási jogviszonyának tárgyhavi jövedelme (";
    // The payment opened (`box`: the month's box it shows, answered), its
    // fee typed and saved: what was said after the fee and at the save.
    const auto pay = [&](int month, int day, const char* fee, bool box) {
        testsupport::Activate(*form);  // back from the row dialog
        SetDate(*form, 2019, month, day);
        if (box) dialogs.Answer(ui::Ok);
        const size_t opened = dialogs.Shown().size() + (box ? 1 : 0);
        Start(form->MaskEdit4, "00041");
        EXPECT_EQ(dialogs.Shown().size(), opened) << "told nothing before the fee";

        Add(
            [fee](TUjJogcimForm& d) {
                Code(d, "130");
                Amount(d, fee);
                d.BitBtn1->click();
                return d.result();
            },
            1);
        dialogs.Answer(ui::Ok);
        form->BitBtn11->click();
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        // The row dialog, then the two messages.
        EXPECT_EQ(dialogs.Shown().size(), opened + 3);
        return std::vector<std::string>{dialogs.Text(opened + 1), dialogs.Text(opened + 2)};
    };
    const std::string below =
        who +
        "36 000 Ft) nem éri el a biztosítási határt (44 700 Ft), a hónapban nem biztosított: "
        "a program járulékot nem von le.";
    EXPECT_EQ(pay(7, 25, "40000", false), (std::vector<std::string>{below, below}));
    const std::string reached =
        who +
        "54 000 Ft) eléri a biztosítási határt (44 700 Ft), a hónapban biztosított: a "
        "hónap járulékait (9 990 Ft) ez a kifizetés vonja le.";
    EXPECT_EQ(pay(8, 10, "20000", true), (std::vector<std::string>{reached, reached}));
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL(
        "SELECT SUM(SF_OSSZEG) AS S FROM \"Szamfejt_001\" WHERE SF_DGTORZSSZAM = '00041' AND SF_JCKOD IN "
        "('300', '304', '306', '307') AND SF_KIFIZDAT = :d");
    q.ParamByName("d").SetAsDate(os::EncodeDate(2019, 8, 10));
    q.Open();
    EXPECT_EQ(q.FieldByName("S").AsFloat(), 9990);
}

// An advance of 50 000 in two monthly parts, July and August: September
// leaves it out and says so without asking; extended to the year's end,
// October withholds past its total, is named and the save asks.
TEST_F(SzamfejtTest, AStandingItemPastItsEndIsLeftOutAndOnePastItsTotalIsAsked) {
    WriteRows(AktualisAlias, "RJogcim_001",
              {{"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV", "RJ_OSSZEG", "RJ_SZAZ", "RJ_TELJOSSZ",
                "RJ_KEZD", "RJ_VEG"},
               {"00001", "410", "0", "Havi Anna", "25000", "0", "50000", "2019.07.01", "2019.08.31"}});
    auto form = Open();
    const auto run = [&](const char* month) {
        form->CurrencyEdit1->setFocus();
        form->CurrencyEdit1->selectAll();
        QTest::keyClicks(form->CurrencyEdit1, month);
        QTest::keyClick(form->CurrencyEdit1, Qt::Key_Return);
        Start(form->MaskEdit4, "00001");
    };
    // The saved rows of the advance.
    const auto taken = [&] {
        int n = 0;
        for (const std::string& row : Saved("00001"))
            if (row.rfind("410/", 0) == 0 && row.substr(row.rfind('/')) == "/25000") ++n;
        return n;
    };
    for (const char* month : {"7", "8"}) {
        run(month);
        ASSERT_TRUE(form->SzamfejtesFolyamatban) << month;
        form->BitBtn11->click();
        ASSERT_FALSE(form->SzamfejtesFolyamatban) << month;
    }
    EXPECT_TRUE(dialogs.Shown().empty()) << dialogs.Text(0);
    ASSERT_EQ(taken(), 2);

    dialogs.Answer(ui::Ok);
    run("9");
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    const std::string item = "A(z) 00001 törzsszámú dolgozó (Havi Anna) 410 jogcímű rendszeres tétele (";
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    const std::string told = dialogs.Text(0);
    EXPECT_TRUE(told.starts_with(item)) << told;
    EXPECT_TRUE(told.ends_with(
        ") a hónapra nem érvényes (kezdete: 2019.07.01, vége: 2019.08.31), ezért nem került a számfejtésbe."))
        << told;
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Shown().size(), 1u) << "saved without a question";
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(taken(), 2);

    WriteRows(AktualisAlias, "RJogcim_001",
              {{"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_VEG"}, {"00001", "410", "0", "2019.12.31"}});
    dialogs.Answer(ui::Ok);
    run("10");
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    const std::string named = dialogs.Text(1);
    EXPECT_TRUE(named.starts_with(item)) << named;
    EXPECT_NE(named.find("levont 75 000 Ft több a teljes összegnél (50 000 Ft)!"), std::string::npos)
        << named;
    EXPECT_TRUE(named.ends_with("Rögzítéskor a program rákérdez.")) << named;

    dialogs.Answer(ui::No);
    form->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), 3u);
    const std::string asked = dialogs.Text(2);
    EXPECT_EQ(dialogs.Shown()[2].icon, ui::Icon::Warning);
    EXPECT_NE(asked.find(item), std::string::npos) << asked;
    EXPECT_NE(asked.find("(50 000 Ft)"), std::string::npos) << asked;
    EXPECT_TRUE(asked.ends_with("Valóban rögzíteni szeretné a számfejtést?")) << asked;
    EXPECT_TRUE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(taken(), 2);

    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(taken(), 3);
}

TEST_F(SzamfejtTest, LeavingAsksAsTheRunStands) {
    auto form = Open();
    dialogs.Answer(ui::No);
    form->BitBtn10->click();
    EXPECT_EQ(dialogs.Text(0), "Valóban kilép a számfejtésből?");
    EXPECT_TRUE(form->isVisible());

    Start(form->MaskEdit4, "00001");
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    const size_t asked = dialogs.Shown().size();
    dialogs.Answer(ui::No);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    ASSERT_EQ(dialogs.Shown().size(), asked + 1);
    EXPECT_EQ(
        dialogs.Text(asked),
        "Valóban rögzítés nélkül szeretne kilépni a számfejtésből?\n\nRögzítés néküli kilépés esetén az "
        "aktuális módosításokat nem tárolja el a számítógép!");
    EXPECT_EQ(dialogs.Shown()[asked].icon, ui::Icon::Warning);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->SzamfejtesFolyamatban);
    dialogs.Answer(ui::Yes);
    form->close();
    EXPECT_FALSE(form->isVisible());
}

// A sole trader's withdrawals, each month recorded through the row dialog and
// saved: the contributions and the social contribution tax follow the
// withdrawals of the year less what was charged, never below the minimum
// base (the minimum wage, or the owner's declared minimum, 1.5 times for
// health and labour market, 1.125 times for the tax); the withdrawal is
// taxed, so the owner's family allowance reduces his tax base.
TEST_F(SzamfejtTest, AnOwnersWithdrawalIsChargedOnAtLeastTheMinimumBase) {
    struct Month {
        int month;
        const char* amount;
        const char* base;  // the row dialog's "Járulék alap"
    };
    struct Case {
        const char* employee;
        const char* minimum;    // "Vállalkozói minimálbér"
        const char* allowance;  // the monthly family allowance
        std::vector<Month> months;
        // The last month's saved rows by code: amount and contribution
        // base (0: the base is not looked at).
        std::map<std::string, std::pair<double, double>> rows;
        const char* why;
    };
    using P = std::pair<double, double>;
    // clang-format off
    const Case cases[] = {
        {"00011", "149000", "", {{3, "100000", "149000"}},
         {{"155A", P{100000, 149000}}, {"700A", P{14900, 149000}}, {"706A", P{8940, 223500}},
          {"707A", P{6705, 223500}},   {"304", P{3353, 223500}},   {"330", P{32687, 167625}},
          {"320", P{15000, 0}},        {"748", P{51102, 0}},       {"749", P{-2, 0}}, {"750", P{51100, 0}}},
         "below the minimum: charged on the minimum"},
        {"00012", "149000", "", {{7, "400000", "400000"}},
         {{"155A", P{400000, 400000}}, {"700A", P{40000, 400000}}, {"706A", P{16000, 400000}},
          {"707A", P{12000, 400000}},  {"304", P{6000, 400000}},   {"330", P{70000, 400000}},
          {"320", P{60000, 0}},        {"750", P{266000, 0}}},
         "July alone: on the withdrawal, the tax at 17.5 %"},
        {"00013", "149000", "", {{3, "100000", "149000"}, {7, "400000", "351000"}},
         {{"155A", P{400000, 351000}}, {"700A", P{35100, 351000}}, {"706A", P{14040, 351000}},
          {"707A", P{10530, 351000}},  {"304", P{5265, 351000}},   {"330", P{61425, 351000}},
          {"320", P{60000, 0}},        {"750", P{275065, 0}}},
         "after March: the year's 500 000 less the 149 000 March was charged on"},
        {"00014", "195000", "", {{3, "100000", "195000"}},
         {{"155A", P{100000, 195000}}, {"700A", P{19500, 195000}}, {"706A", P{11700, 292500}},
          {"707A", P{8775, 292500}},   {"304", P{4388, 292500}},   {"330", P{42778, 219375}},
          {"320", P{15000, 0}},        {"750", P{40635, 0}}},
         "the declared minimum at the guaranteed minimum wage"},
        {"00015", "149000", "66670", {{3, "100000", "149000"}},
         {{"314A", P{66670, 0}}, {"320", P{5000, 0}}, {"700A", P{14900, 149000}}, {"750", P{61100, 0}}},
         "the family allowance off the withdrawal's tax base"},
    };
    // clang-format on
    for (const Case& c : cases)
        WriteRows(AktualisAlias, "Dolgozo_001",
                  {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN",
                    "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG",
                    "DG_SZHA", "DG_VALLALKMINBER", "DG_CSALKEDV"},
                   {c.employee, "Vállalkozó Vilma", "000001", "2015.01.01", "0", "6", "8", "I", "I", "I", "I",
                    "I", c.minimum, c.allowance}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (const Month& m : c.months)
            EXPECT_EQ(testsupport::RecordWithdrawal(dialogs, c.employee, m.month, m.amount), m.base)
                << m.month;
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT SF_JCKOD, SF_OSSZEG, SF_JARALAP FROM \"Szamfejt_001\" WHERE SF_DGTORZSSZAM = :e AND "
            "SF_HONAP = :m");
        q.ParamByName("e").SetAsString(c.employee);
        q.ParamByName("m").SetAsInteger(c.months.back().month);
        q.Open();
        std::map<std::string, P> saved;
        for (; !q.Eof(); q.Next())
            saved[q.FieldByName("SF_JCKOD").AsString()] = {q.FieldByName("SF_OSSZEG").AsFloat(),
                                                           q.FieldByName("SF_JARALAP").AsFloat()};
        for (const auto& [code, expected] : c.rows) {
            ASSERT_TRUE(saved.count(code)) << code;
            EXPECT_EQ(saved.at(code).first, expected.first) << code;
            if (expected.second != 0) {
                EXPECT_EQ(saved.at(code).second, expected.second) << code;
            }
        }
        EXPECT_FALSE(saved.count("351")) << "no training levy on the owner's withdrawal";
    }
}

}  // namespace
