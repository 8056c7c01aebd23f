// Brought-forward amounts entered the way a bookkeeper enters them.
#include "payroll/HozottAdatok.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "controls/ComboEdits.h"
#include "controls/NumEdits.h"
#include "core/PickList.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/DatasetGrid.h"
#include "support/ActiveWindow.h"
#include "support/DialogTest.h"
#include "support/GuardedDelete.h"
#include "support/TestCompany.h"

namespace {

using enginetest::WriteRows;

TEST(HozottAlapDatum, ThirdOfTheNextMonthInTheValueSetsYear) {
    struct Case {
        const char* year;
        int month;
        const char* date;
    };
    const Case cases[] = {{"2019", 3, "2019.04.03"},
                          {"2019", 9, "2019.10.03"},
                          {"2019", 12, "2020.01.03"},
                          {" 2019 ", 1, "2019.02.03"}};
    for (const Case& c : cases)
        EXPECT_EQ(os::DateToText(HozottAlapDatum(c.year, c.month)), c.date) << c.month;
    EXPECT_EQ(HozottAlapDatum("", 3), 0);
}

class HozottAdatokTest : public testsupport::YearFolderTest {
protected:
    void SetUp() override {
        YearFolderTest::SetUp();
        testsupport::MakeCompany("001", "Próba Kft", "Próba");
        dm->SetCompanyTableNames("001");
        WriteRows(AktualisAlias, "Ertekkeszlet_001",
                  {{"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNEV", "EK_ERTEKCHAR"}, {"0", "04", "Év", "2019"}});
        WriteRows(AktualisAlias, "MHely_001",
                  {{"MH_KOD", "MH_NEV", "MH_KHKOD"}, {"000001", "Iroda", "000100"}});
        WriteRows(AktualisAlias, "Dolgozo_001",
                  {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD"}, {"00001", "Havi Anna", "000001"}});
        // The company's own brought-forward items beside the shipped 820.
        db::Query own;
        own.DatabaseName = AktualisAlias;
        own.SetSQL("DELETE FROM Jogcim_001 WHERE JC_KOD >= '800' AND JC_KOD <> '820'");
        own.ExecSQL();
        WriteRows(AktualisAlias, "Jogcim_001",
                  {{"JC_KOD", "JC_NEV", "JC_TIPUS"},
                   {"800", "Hozott jövedelem", "1"},
                   {"805", "Hozott járulék", "8"},
                   {"810", "Hozott adó", "6"}});
        // A payroll row of the same month and date, which the form never touches.
        WriteRows(AktualisAlias, "Szamfejt_001",
                  {{"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM", "SF_OSSZEG"},
                   {"00001", "12", "2020.01.03", "100", "1", "300000"}});
    }

    std::unique_ptr<THozottAdatokForm> Open() { return testsupport::OpenActive<THozottAdatokForm>(); }
    // Month 12, the employee, and the amounts typed into the lines in order.
    static void Enter(THozottAdatokForm& form, const std::vector<const char*>& amounts,
                      const char* employee = "00001") {
        form.CurrencyEdit1->setFocus();
        form.CurrencyEdit1->SetValue(12);
        form.MaskEdit4->setFocus();
        QTest::keyClicks(form.MaskEdit4, employee);
        QTest::keyClick(form.MaskEdit4, Qt::Key_Return);
        ui::DatasetGridModel* m = form.DBGrid1->Model();
        for (size_t i = 0; i < amounts.size(); ++i) EXPECT_TRUE(m->setData(m->index(int(i), 2), amounts[i]));
    }
    std::vector<std::string> Saved() {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT SF_JCKOD, SF_SORSZAM, SF_OSSZEG FROM \"Szamfejt_001\" ORDER BY SF_SORSZAM, SF_JCKOD");
        q.Open();
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next())
            out.push_back(q.FieldByName("SF_JCKOD").AsString() + "/" +
                          q.FieldByName("SF_SORSZAM").AsString() + "/" +
                          q.FieldByName("SF_OSSZEG").AsString());
        return out;
    }

    testsupport::ScriptedDialogs dialogs;
};

TEST_F(HozottAdatokTest, NonZeroLinesAreNumberedFrom8001AndKeptOnesAreNeverCollidedWith) {
    auto form = Open();
    Enter(*form, {"1000", "0.4", "2000", "3000"});
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), "2020.01.03");
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    ASSERT_EQ(form->DBGrid1->Model()->rowCount(), 4);  // 800, 805, 810 and the shipped 820
    form->BitBtn11->click();
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(Saved(),
              (std::vector<std::string>{"100/1/300000", "800/8001/1000", "810/8002/2000", "820/8003/3000"}));

    // No keeps the earlier rows; the new ones follow them.
    dialogs.Answer(ui::No);
    Enter(*form, {"500", "", "", "700"});
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Text(0), "Törölni szeretné a tárgyhavi hozott adatokat?");
    EXPECT_EQ(Saved(), (std::vector<std::string>{"100/1/300000", "800/8001/1000", "810/8002/2000",
                                                 "820/8003/3000", "800/8004/500", "820/8005/700"}));

    // Yes replaces them.
    dialogs.Answer(ui::Yes);
    Enter(*form, {"", "42"});
    form->BitBtn11->click();
    EXPECT_EQ(Saved(), (std::vector<std::string>{"100/1/300000", "805/8001/42"}));

    dialogs.Answer(ui::Yes);
    form->BitBtn10->click();
    EXPECT_FALSE(form->isVisible());
}

// "Igen" to "Törölni szeretné a tárgyhavi hozott adatokat?" removes the rows
// it was asked about only: a row another workstation (a table on a
// connection of its own) adds or changes while the question is open refuses
// the save, nothing written and the lines kept, and the next Rögzítés asks
// about the rows as they stand.
TEST_F(HozottAdatokTest, RowsChangedWhileTheQuestionIsOpenAreNeitherRemovedNorDoubledUnasked) {
    const auto other = [](const std::function<void(db::Table&)>& change) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Szamfejt_001";
        t.Open();
        change(t);
    };
    const std::function<void(db::Table&)> meanwhile[] = {
        [](db::Table& t) {
            t.Append();
            t.FieldByName("SF_DGTORZSSZAM").SetAsString("00001");
            t.FieldByName("SF_HONAP").SetAsInteger(12);
            t.FieldByName("SF_KIFIZDAT").SetAsDateTime(os::EncodeDate(2020, 1, 3));
            t.FieldByName("SF_JCKOD").SetAsString("810");
            t.FieldByName("SF_SORSZAM").SetAsInteger(8009);
            t.FieldByName("SF_OSSZEG").SetAsFloat(77);
            t.Post();
        },
        [](db::Table& t) {
            ASSERT_TRUE(t.Locate("SF_JCKOD", db::Variant("800")));
            t.Edit();
            t.FieldByName("SF_OSSZEG").SetAsFloat(1500);
            t.Post();
        }};
    const std::vector<std::string> after[] = {{"100/1/300000", "800/8001/1000", "810/8009/77"},
                                              {"100/1/300000", "800/8001/1500"}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        db::Query clear;
        clear.DatabaseName = AktualisAlias;
        clear.SetSQL("DELETE FROM Szamfejt_001 WHERE SF_JCKOD >= '800'");
        clear.ExecSQL();
        auto form = Open();
        Enter(*form, {"1000"});
        form->BitBtn11->click();
        ASSERT_EQ(Saved(), (std::vector<std::string>{"100/1/300000", "800/8001/1000"}));

        Enter(*form, {"", "42"});
        const size_t shown = dialogs.Shown().size();
        dialogs.onShow = [&](const ui::DialogRequest&) {
            if (dialogs.Shown().size() == shown) other(meanwhile[i]);
        };
        dialogs.Answer(ui::Yes).Answer(ui::Ok);
        form->BitBtn11->click();
        dialogs.onShow = nullptr;
        ASSERT_EQ(dialogs.Shown().size(), shown + 2);
        EXPECT_EQ(dialogs.Text(shown + 1),
                  "A dolgozó tárgyhavi hozott adatait közben egy másik munkaállomás módosította, ezért "
                  "semmi sem került rögzítésre. A beírt sorok megmaradtak: rögzítse őket újra!");
        EXPECT_EQ(Saved(), after[i]);
        ASSERT_TRUE(form->SzamfejtesFolyamatban);

        dialogs.Answer(ui::Yes);
        form->BitBtn11->click();
        EXPECT_EQ(dialogs.Text(shown + 2), "Törölni szeretné a tárgyhavi hozott adatokat?");
        EXPECT_FALSE(form->SzamfejtesFolyamatban);
        EXPECT_EQ(Saved(), (std::vector<std::string>{"100/1/300000", "805/8001/42"}));
        dialogs.Answer(ui::Yes);
        form->BitBtn10->click();
    }
}

// While an employee's lines are open, neither the calendar button nor a key
// changes the date they were opened under.
TEST_F(HozottAdatokTest, WhileTheLinesAreOpenTheDateTakesNoChange) {
    auto form = Open();
    Enter(*form, {"1000"});
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    TDateEdit* date = form->DateEdit1;
    QTest::mouseClick(date->Button(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(date->PopupVisible());
    QTest::keyClick(date, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClicks(date, "T");
    EXPECT_EQ(date->Text().toStdString(), "2020.01.03");
    form->BitBtn11->click();
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(Saved(), (std::vector<std::string>{"100/1/300000", "800/8001/1000"}));
}

// "Hónap" 13 is refused with a message, kept for the correction, and the
// date does not follow it to December; 12 typed over it does.
TEST_F(HozottAdatokTest, AMonthOutsideOneToTwelveIsRefusedNotTakenAsDecember) {
    auto form = Open();
    const std::string proposed = form->DateEdit1->Text().toStdString();
    testsupport::Erase(form->CurrencyEdit1);
    QTest::keyClicks(form->CurrencyEdit1, "13");
    dialogs.Answer(ui::Ok);
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_Tab);
    EXPECT_EQ(dialogs.Text(0), "Ilyen hónap nem létezik!");
    EXPECT_EQ(QApplication::focusWidget(), form->CurrencyEdit1);
    EXPECT_EQ(form->CurrencyEdit1->Text(), "13");
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), proposed);
    form->CurrencyEdit1->selectAll();
    QTest::keyClicks(form->CurrencyEdit1, "12");
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_Tab);
    EXPECT_EQ(form->DateEdit1->Text().toStdString(), "2020.01.03");
}

// F2 opens the lines of the chosen employee by itself, also when the form is
// not active again yet after the list (no focus-out comes then).
TEST_F(HozottAdatokTest, PickOpensTheLinesWhileTheFormIsNotActiveYet) {
    auto form = Open();
    form->MaskEdit4->setFocus();
    dialogs.AnswerModal([](QDialog& d) {
        QTest::keyClick(static_cast<PickListDialog&>(d).DBGrid1, Qt::Key_Return);
        QApplication::setActiveWindow(nullptr);
        return 0;
    });
    QTest::keyClick(form->MaskEdit4, Qt::Key_F2);
    EXPECT_TRUE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(form->Label4->text().toStdString(), "Havi Anna");
    EXPECT_EQ(form->DBGrid1->Model()->rowCount(), 4);
}

// Amounts paid after 10 January of the next year are that year's income,
// and those paid before 1 January are not 2019's: the date is refused each
// time its edit is left, also for the employee's Enter, and no line opens,
// so nothing can be saved under it; the 10th opens them, and 1 January too.
TEST_F(HozottAdatokTest, APaymentDateOutsideTheYearOpensNoLines) {
    const std::string refusal =
        "A 2020. január 10. utáni kifizetés a 2020. év jövedelme, a 2019. évi feldolgozásban nem "
        "számfejthető!";
    const std::string early =
        "A 2019. január 1. előtti kifizetés nem a 2019. év jövedelme, a 2019. évi feldolgozásban nem "
        "számfejthető!";
    auto form = Open();
    form->CurrencyEdit1->setFocus();
    form->CurrencyEdit1->SetValue(12);
    form->DateEdit1->setFocus();
    testsupport::Erase(form->DateEdit1);
    QTest::keyClicks(form->DateEdit1, "20200120");
    dialogs.Answer(ui::Ok);
    QTest::keyClick(form->DateEdit1, Qt::Key_Return);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Text(0), refusal);
    EXPECT_EQ(QApplication::focusWidget(), form->DateEdit1);

    // Left for the employee and Enter: refused twice, the focus back each time.
    dialogs.Answer(ui::Ok).Answer(ui::Ok);
    form->MaskEdit4->setFocus();
    QTest::keyClicks(form->MaskEdit4, "00001");
    QTest::keyClick(form->MaskEdit4, Qt::Key_Return);
    ASSERT_EQ(dialogs.Shown().size(), 3u);
    EXPECT_EQ(dialogs.Text(2), refusal);
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_FALSE(form->BitBtn11->isEnabled());
    EXPECT_EQ(Saved(), std::vector<std::string>{"100/1/300000"});

    // The same before the year (a month's amounts dated 2018.12.20).
    testsupport::Erase(form->DateEdit1);
    QTest::keyClicks(form->DateEdit1, "20181220");
    dialogs.Answer(ui::Ok).Answer(ui::Ok);
    form->MaskEdit4->setFocus();
    QTest::keyClick(form->MaskEdit4, Qt::Key_Return);
    ASSERT_EQ(dialogs.Shown().size(), 5u);
    EXPECT_EQ(dialogs.Text(3), early);
    EXPECT_EQ(dialogs.Text(4), early);
    EXPECT_FALSE(form->SzamfejtesFolyamatban);
    EXPECT_EQ(QApplication::focusWidget(), form->DateEdit1);

    const auto saveOn = [&](const char* typed) {
        testsupport::Erase(form->DateEdit1);
        QTest::keyClicks(form->DateEdit1, typed);
        testsupport::Erase(form->MaskEdit4);  // a save empties it
        QTest::keyClicks(form->MaskEdit4, "00001");
        QTest::keyClick(form->MaskEdit4, Qt::Key_Return);
        ASSERT_TRUE(form->SzamfejtesFolyamatban);
        ui::DatasetGridModel* m = form->DBGrid1->Model();
        EXPECT_TRUE(m->setData(m->index(0, 2), "1000"));
        form->BitBtn11->click();
    };
    saveOn("20200110");
    saveOn("20190101");
    EXPECT_EQ(dialogs.Shown().size(), 5u);
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL("SELECT SF_KIFIZDAT FROM \"Szamfejt_001\" WHERE SF_JCKOD = '800' ORDER BY SF_KIFIZDAT");
    q.Open();
    std::vector<std::string> dates;
    for (; !q.Eof(); q.Next()) dates.push_back(os::DateToText(q.FieldByName("SF_KIFIZDAT").AsDateTime()));
    EXPECT_EQ(dates, (std::vector<std::string>{"2019.01.01", "2020.01.10"}));
}

// No amount is saved for an employee or on a pay item another workstation
// deleted since the lines were opened, whenever the delete comes: either
// Rögzítés is refused as leaving the employee edit refuses an unknown
// number, nothing saved and the lines kept (the line of a deleted item made
// current, and saved once its amount is taken off), or the save comes first
// and the delete is refused, the rows naming the code.
TEST_F(HozottAdatokTest, NothingIsSavedForAnEmployeeOrOnAPayItemDeletedMeanwhile) {
    const testsupport::GuardedDelete deleteEmployee{
        "Dolgozo_001", "DG_TORZSSZAM", "RJogcim_001", "RJ_DGTORZSSZAM", {{"Szamfejt_001", "SF_DGTORZSSZAM"}}};
    const testsupport::GuardedDelete deleteItem{
        "Jogcim_001", "JC_KOD", "RJogcim_001", "RJ_JCKOD", {{"Szamfejt_001", "SF_JCKOD"}}};
    using Moment = testsupport::DeleteMoment;
    for (bool employee : {true, false})
        for (Moment moment :
             {Moment::BeforeTheSave, Moment::WhileTheSaveWaits, Moment::WhileTheSaveHoldsItsLock}) {
            SCOPED_TRACE(std::string(employee ? "employee " : "item ") + std::to_string(int(moment)));
            // A new employee without rows, item 810, no brought-forward rows.
            WriteRows(AktualisAlias, "Dolgozo_001",
                      {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD"}, {"00002", "Új Belépő", "000001"}});
            WriteRows(AktualisAlias, "Jogcim_001",
                      {{"JC_KOD", "JC_NEV", "JC_TIPUS"}, {"810", "Hozott adó", "6"}});
            db::Query clear;
            clear.DatabaseName = AktualisAlias;
            clear.SetSQL("DELETE FROM Szamfejt_001 WHERE SF_JCKOD >= '800'");
            clear.ExecSQL();

            auto form = Open();
            Enter(*form, {"1000", "", "2000"}, "00002");  // 800 and 810
            ASSERT_TRUE(form->SzamfejtesFolyamatban);
            const bool refused = moment != Moment::WhileTheSaveHoldsItsLock;
            const size_t shown = dialogs.Shown().size();
            const std::string said =
                testsupport::SaveBesideDelete(employee ? deleteEmployee : deleteItem,
                                              employee ? "00002" : "810", *dm->TableSzamfejt, moment, [&] {
                                                  if (refused) dialogs.Answer(ui::Ok);
                                                  form->BitBtn11->click();
                                              });
            EXPECT_EQ(said, refused ? "deleted" : "in use");
            if (!refused) {
                EXPECT_FALSE(form->SzamfejtesFolyamatban);
                EXPECT_EQ(Saved(),
                          (std::vector<std::string>{"100/1/300000", "800/8001/1000", "810/8002/2000"}));
                continue;
            }
            ASSERT_EQ(dialogs.Shown().size(), shown + 1);
            EXPECT_EQ(dialogs.Shown().back().text,
                      employee ? "Ilyen törzsszám nem létezik!" : "Ilyen jogcím nem létezik!");
            EXPECT_EQ(Saved(), std::vector<std::string>{"100/1/300000"});
            ASSERT_TRUE(form->SzamfejtesFolyamatban);
            TMemoryData& lines = *dm->MemoryData1;
            if (!employee) {
                EXPECT_EQ(lines.FieldByName("SF_JCKOD").AsString(), "810");
            }
            std::vector<std::string> typed;
            for (lines.First(); !lines.Eof(); lines.Next())
                typed.push_back(lines.FieldByName("SF_JCKOD").AsString() + "/" +
                                lines.FieldByName("SF_OSSZEG").AsString());
            EXPECT_EQ(typed, (std::vector<std::string>{"800/1000", "805/", "810/2000", "820/0"}));
            if (employee) {
                form->BitBtn9->click();
                EXPECT_FALSE(form->SzamfejtesFolyamatban);
            } else {
                ui::DatasetGridModel* m = form->DBGrid1->Model();
                EXPECT_TRUE(m->setData(m->index(2, 2), "0"));
                form->BitBtn11->click();
                EXPECT_FALSE(form->SzamfejtesFolyamatban);
                EXPECT_EQ(Saved(), (std::vector<std::string>{"100/1/300000", "800/8001/1000"}));
            }
        }
}

// Kilépés (and Esc) asks first; with lines open, leaving asks again, and
// No keeps the lines.
TEST_F(HozottAdatokTest, LeavingAsksAsTheLinesStand) {
    auto form = Open();
    dialogs.Answer(ui::No);
    form->BitBtn10->click();
    EXPECT_EQ(dialogs.Text(0), "Valóban kilép a törzskezelésből?");
    EXPECT_TRUE(form->isVisible());

    Enter(*form, {"1000"});
    ASSERT_TRUE(form->SzamfejtesFolyamatban);
    dialogs.Answer(ui::Yes).Answer(ui::No);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(dialogs.Text(1), "Valóban kilép a törzskezelésből?");
    EXPECT_EQ(dialogs.Text(2), "Félbeszakítja a műveletet?");
    EXPECT_EQ(dialogs.Shown().size(), 3u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->SzamfejtesFolyamatban);
    dialogs.Answer(ui::Yes);
    form->close();
    EXPECT_EQ(dialogs.Text(3), "Félbeszakítja a műveletet?");
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
