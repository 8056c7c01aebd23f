// The standing pay items driven the way a user drives them.
#include "masterdata/TorzskezRJogcim.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "support/ActiveWindow.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/GuardedDelete.h"
#include "support/TestCompany.h"

namespace {

// Adds two employees and makes sure pay item 210 exists exactly once under a known name. Locate
// and Edit reuse a shipped 210 instead of appending a second one.
class RJogcimTest : public testsupport::CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        dm->TableDolgozo->Open();
        testsupport::AddEmployees(*dm->TableDolgozo,
                                  {{"00000000001", "Kiss Anna"}, {"00000000002", "Nagy Béla"}});
        dm->TableDolgozo->Close();
        db::Table& jc = *dm->TableJogcim;
        jc.Open();
        // The shipped catalogue holds the code: it gets the test's name.
        if (jc.Locate("JC_KOD", db::Variant("210")))
            jc.Edit();
        else
            jc.Append();
        jc.FieldByName("JC_KOD").SetAsString("210");
        jc.FieldByName("JC_NEV").SetAsString("Letiltás");
        testsupport::FillRequired(jc);
        jc.Post();
        jc.Close();
    }

    std::unique_ptr<TTorzskezRJogcimForm> Open() { return testsupport::OpenActive<TTorzskezRJogcimForm>(); }
    // Felvitel, employee number and code typed, saved with Yes; `then`
    // answers what the save shows next.
    void Add(TTorzskezRJogcimForm& form, const char* employee, const char* code, int then) {
        form.BitBtn5->click();
        QTest::keyClicks(form.RJ_DGTORZSSZAM, employee);
        QTest::keyClick(form.RJ_DGTORZSSZAM, Qt::Key_Return);
        QTest::keyClicks(form.RJ_JCKOD, code);
        form.RJ_SORSZAM->setFocus();
        // Yes answers the confirmation. `then` answers the next dialog, such as Ok for a
        // duplicate-key message.
        dialogs.Answer(ui::Yes).Answer(then);
        form.BitBtn11->click();
    }
    // Reads from the current record of TableRJogcim, which the form also uses.
    std::string Value(const char* field) { return dm->TableRJogcim->FieldByName(field).AsString(); }

    testsupport::ScriptedDialogs dialogs;
};

// Same as the pay-item tests: an empty name when nothing has focus.
QString Focused() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

}  // namespace

TEST_F(RJogcimTest, NewItemGetsZerosAndTheEmployeesNameOfTheMomentAndRefusesItsKeyTwice) {
    auto form = Open();
    // BitBtn8 is not visible on this form.
    EXPECT_FALSE(form->BitBtn8->isVisible());
    form->BitBtn5->click();
    QTest::keyClicks(form->RJ_DGTORZSSZAM, "00000000001");
    QTest::keyClick(form->RJ_DGTORZSSZAM, Qt::Key_Return);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(Focused(), "RJ_JCKOD");
    // Return in the employee number fills the label with that employee's name and moves focus to
    // RJ_JCKOD on tab 0.
    EXPECT_EQ(form->findChild<QLabel*>("RJ_szarmDGTORZSSZAMDGNEV")->text(), "Kiss Anna");
    QTest::keyClicks(form->RJ_JCKOD, "210");
    form->RJ_SORSZAM->setFocus();
    EXPECT_EQ(form->findChild<QLabel*>("RJ_szarmJCKODJCNEV")->text(), "Letiltás");
    // Only the employee and the code were typed. The defaults fill the other required fields, so
    // Rögzítés is already enabled.
    EXPECT_TRUE(form->BitBtn11->isEnabled());  // the defaults fill the rest
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_EQ(form->Mode(), 0);
    EXPECT_EQ(Value("RJ_SORSZAM"), "0");
    EXPECT_EQ(Value("RJ_OSSZEG"), "0");
    EXPECT_EQ(Value("RJ_SZAZ"), "0");
    EXPECT_EQ(Value("RJ_DGNEV"), "Kiss Anna");

    // A later rename of the employee, and a change of the item, leave the stored name.
    db::Table dg;
    dg.DatabaseName = AktualisAlias;
    dg.TableName = dm->TableDolgozo->TableName;
    dg.Open();
    dg.Edit();
    dg.FieldByName("DG_NEV").SetAsString("Kovács Anna");
    dg.Post();
    dg.Close();
    form->BitBtn6->click();
    // In edit mode the employee number is locked and focus starts on the code.
    EXPECT_FALSE(form->RJ_DGTORZSSZAM->isEnabled());
    EXPECT_TRUE(form->RJ_JCKOD->isEnabled());
    EXPECT_EQ(Focused(), "RJ_JCKOD");
    QTest::keyClicks(form->RJ_OSSZEG, "5000");
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    // The stored name is the one copied at creation, not the renamed one.
    EXPECT_EQ(Value("RJ_DGNEV"), "Kiss Anna");
    EXPECT_EQ(Value("RJ_OSSZEG"), "5000");

    // The same employee, code and sequence number again: the data module's
    // message, and the record is still being typed.
    Add(*form, "00000000001", "210", ui::Ok);
    EXPECT_EQ(dialogs.Shown().back().text, "Ez a rekord már szerepel a nyilvántartásban!");
    EXPECT_EQ(form->Mode(), 1);
    form->BitBtn9->click();
    EXPECT_EQ(dm->TableRJogcim->RecordCount(), 1);
}

TEST_F(RJogcimTest, UnknownEmployeeOrCodeIsRefusedOnLeaving) {
    auto form = Open();
    form->BitBtn5->click();
    struct Case {
        TDBEdit* edit;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {{form->RJ_DGTORZSSZAM, "00000000009", "Ilyen törzsszam nem létezik!"},
                          {form->RJ_JCKOD, "999", "Ilyen kód nem létezik!"}};
    // F2 lists the employees with their workplace; the chosen one's number goes in.
    dialogs.AnswerModal([](QDialog& list) {
        auto* grid = list.findChild<QTableView*>("DBGrid1");
        EXPECT_EQ(grid->model()->columnCount(), 3);
        QTest::keyClicks(grid, "00000000002");
        QTest::keyClick(grid, Qt::Key_Return);
        return list.result();
    });
    QTest::keyClick(form->RJ_DGTORZSSZAM, Qt::Key_F2);
    EXPECT_EQ(form->RJ_DGTORZSSZAM->Text(), "00000000002");
    for (const Case& c : cases) {
        c.edit->setFocus();
        // Home puts the caret at the start of the edit before the unknown value is typed.
        QTest::keyClick(c.edit, Qt::Key_Home);
        QTest::keyClicks(c.edit, c.typed);
        // Ok is queued for the refusal. After it, focus stays on the edit and its text is cleared.
        dialogs.Answer(ui::Ok);
        form->RJ_SORSZAM->setFocus();
        EXPECT_EQ(dialogs.Shown().back().text, c.message);
        EXPECT_EQ(Focused(), c.edit->objectName());
        EXPECT_EQ(c.edit->Text(), "");
    }
    form->BitBtn9->click();
}

TEST_F(RJogcimTest, DatesOutsideTheYearsAreQuestionedAndKept) {
    auto form = Open();
    form->BitBtn5->click();
    form->RJ_KEZD->setFocus();
    // Digits typed without separators are stored in the dotted form, as with "2019.01.01".
    QTest::keyClicks(form->RJ_KEZD, "20200301");
    form->RJ_VEG->setFocus();
    // An end before the start raises no dialog and is stored.
    QTest::keyClicks(form->RJ_VEG, "20190101");  // before the start: accepted
    form->RJ_KEZD->setFocus();
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(Value("RJ_VEG"), "2019.01.01");

    // A start outside the expected years raises one warning. Focus returns to the start date, and
    // the typed value is kept.
    QTest::keyClick(form->RJ_KEZD, Qt::Key_Home);
    QTest::keyClicks(form->RJ_KEZD, "20210101");
    dialogs.Answer(ui::Ok);
    form->RJ_VEG->setFocus();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Text(0), "Ellenőrizze le helyesen írta-e be a dátumot!");
    EXPECT_EQ(Focused(), "RJ_KEZD");
    EXPECT_EQ(form->RJ_KEZD->Text(), "2021.01.01");
    form->BitBtn9->click();
}

TEST_F(RJogcimTest, EnterWalksTheTabsByTag) {
    auto form = Open();
    form->BitBtn5->click();
    struct Step {
        QWidget* from;
        int tab;
        const char* focus;
    };
    // Return in RJ_VEG moves to tab 1 and in RJ_KEDVSZAMLASZ to tab 2. On tab 2 it moves from
    // RJ_MUNKSZAM to RJ_GYUJTO.
    const Step steps[] = {{form->RJ_VEG, 1, "RJ_KEDVNEV"},
                          {form->findChild<QWidget*>("RJ_KEDVSZAMLASZ"), 2, "RJ_MUNKSZAM"},
                          {form->RJ_MUNKSZAM, 2, "RJ_GYUJTO"}};
    for (const Step& s : steps) {
        form->PageControl1->setCurrentWidget(s.from->parentWidget());
        s.from->setFocus();
        QTest::keyClick(s.from, Qt::Key_Return);
        EXPECT_EQ(form->PageControl1->currentIndex(), s.tab) << s.focus;
        EXPECT_EQ(Focused(), s.focus);
    }
    // Return in the last field keeps focus there while Rögzítés is disabled. Escape then leaves
    // the new record.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Focused(), "RJ_GYUJTO");  // Rögzítés is not enabled yet
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(form->Mode(), 0);
}

// A standing item is never stored on a pay item another workstation deleted
// meanwhile (its amount would silently go unpaid), whenever the delete
// comes: either Rögzítés is refused as leaving the field would refuse the
// code, the item still typed and then saved on another code, or the save
// comes first and the delete takes the new item with its pay item.
TEST_F(RJogcimTest, AStandingItemIsNeverSavedOnAPayItemDeletedMeanwhile) {
    // Describes the delete the helper performs: pay item 275 together with its standing items,
    // where payroll rows on the code are the references.
    const testsupport::GuardedDelete deleteItem{dm->TableJogcim->TableName,
                                                "JC_KOD",
                                                dm->TableRJogcim->TableName,
                                                "RJ_JCKOD",
                                                {{dm->TableSzamfejt->TableName, "SF_JCKOD"}}};
    // Lists every stored standing item as code/sequence, such as "210/1".
    const auto items = [this] {
        std::vector<std::string> out;
        db::Table rj;
        rj.DatabaseName = AktualisAlias;
        rj.TableName = dm->TableRJogcim->TableName;
        rj.Open();
        for (; !rj.Eof(); rj.Next())
            out.push_back(rj.FieldByName("RJ_JCKOD").AsString() + "/" +
                          rj.FieldByName("RJ_SORSZAM").AsString());
        return out;
    };
    using Moment = testsupport::DeleteMoment;
    // n numbers each case and also becomes the typed sequence, so each saved item is distinct. The
    // second case saves "210/2".
    int n = 0;
    std::vector<std::string> expected;
    for (Moment moment :
         {Moment::BeforeTheSave, Moment::WhileTheSaveWaits, Moment::WhileTheSaveHoldsItsLock}) {
        SCOPED_TRACE(++n);
        // Writes item 275 again before each case, since every case ends with it deleted.
        enginetest::WriteRows(AktualisAlias, dm->TableJogcim->TableName,
                              {{"JC_KOD", "JC_NEV"}, {"275", "Utazási költségtérítés"}});
        auto form = Open();
        form->BitBtn5->click();
        QTest::keyClicks(form->RJ_DGTORZSSZAM, "00000000001");
        QTest::keyClick(form->RJ_DGTORZSSZAM, Qt::Key_Return);
        QTest::keyClicks(form->RJ_JCKOD, "275");
        form->RJ_SORSZAM->setFocus();  // the code is checked on leaving, and is there
        testsupport::Erase(form->RJ_SORSZAM);
        QTest::keyClicks(form->RJ_SORSZAM, QString::number(n));
        QTest::keyClicks(form->RJ_OSSZEG, "12000");
        // The save is refused in the first two moments. In the third the save comes first, and the
        // delete then takes the new item along.
        const bool refused = moment != Moment::WhileTheSaveHoldsItsLock;
        // Runs the delete of 275 at the given moment around the save that the lambda triggers, and
        // reports the delete's outcome. That outcome is "deleted" in every case.
        const std::string said =
            testsupport::SaveBesideDelete(deleteItem, "275", *dm->TableRJogcim, moment, [&] {
                dialogs.Answer(ui::Yes);
                if (refused) dialogs.Answer(ui::Ok);
                form->BitBtn11->click();
            });
        EXPECT_EQ(said, "deleted");
        // A refused save keeps the record typed in mode 1, with focus on the code on tab 0 and the
        // amount still there. Retyping the code as 210 then saves it.
        if (refused) {
            EXPECT_EQ(dialogs.Shown().back().text, "Ilyen kód nem létezik!");
            EXPECT_EQ(form->Mode(), 1);
            EXPECT_EQ(form->PageControl1->currentIndex(), 0);
            EXPECT_EQ(Focused(), "RJ_JCKOD");
            EXPECT_EQ(form->RJ_JCKOD->Text(), "275");
            EXPECT_EQ(Value("RJ_OSSZEG"), "12000");
            // Saved once another code is typed.
            testsupport::Erase(form->RJ_JCKOD);
            QTest::keyClicks(form->RJ_JCKOD, "210");
            dialogs.Answer(ui::Yes);
            form->BitBtn11->click();
            expected.push_back("210/" + std::to_string(n));
        }
        EXPECT_EQ(form->Mode(), 0);
        // The third case adds nothing to expected, because its new item was removed along with
        // 275.
        EXPECT_EQ(items(), expected) << "no item of 275";
    }
}

// Tóth's child maintenance, withheld by the saved months March to November
// (February's row came to 0): a change of its terms, or its delete, names
// those months and asks first, Nem by default; an end date alone, or an
// item no month used, is saved without a word.
TEST_F(RJogcimTest, AChangeOfAnItemSavedMonthsUsedIsAskedFirst) {
    // Item 402 has standing items with sequence 1 at 20 and sequence 2 at 25.
    enginetest::WriteRows(AktualisAlias, dm->TableJogcim->TableName,
                          {{"JC_KOD", "JC_NEV", "JC_TIPUS"}, {"402", "Gyermektartás", "3"}});
    enginetest::WriteRows(
        AktualisAlias, dm->TableRJogcim->TableName,
        {{"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV", "RJ_OSSZEG", "RJ_SZAZ", "RJ_KEDVNEV",
          "RJ_KEDVSZAMLASZ"},
         {"00000000001", "402", "1", "Kiss Anna", "0", "20", "Tóthné Varga Edit",
          "11735005-20523961-00000000"},
         {"00000000001", "402", "2", "Kiss Anna", "0", "25", "Varga Edit", "10918001-00000012-34567890"}});
    // Months 2 to 11 are saved on sequence 1 only, with month 2 at an amount of 0. The month in
    // the pay date is padded to two digits, so 3 becomes "03".
    enginetest::Lines saved = {
        {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_SORSZAM", "SF_JCKOD", "SF_RJSORSZAM", "SF_OSSZEG"}};
    for (int month = 2; month <= 11; ++month)
        saved.push_back({"00000000001", std::to_string(month),
                         "2019." + std::string(month < 10 ? "0" : "") + std::to_string(month) + ".28", "1",
                         "402", "1", month == 2 ? "0" : "29792"});
    enginetest::WriteRows(AktualisAlias, dm->TableSzamfejt->TableName, saved);
    // The expected question names months 3 to 11 as one run, leaving out month 2 whose amount was
    // 0.
    const std::string asked =
        "A tételt a 2019. március–november havi számfejtések már levonták; ha ezeket a hónapokat újra "
        "számfejti, az új adatokkal számol. Ha a változás csak egy későbbi naptól érvényes, a tételt zárja "
        "le "
        "(Vége), és vegyen fel újat. Így rögzíti?";
    auto form = Open();
    // Reads the field of item 402 for the given sequence from a freshly opened table. "(none)"
    // means the row is gone.
    const auto stored = [this](const char* number, const char* field) {
        db::Table rj;
        rj.DatabaseName = AktualisAlias;
        rj.TableName = dm->TableRJogcim->TableName;
        rj.Open();
        if (!rj.Locate("RJ_DGTORZSSZAM;RJ_JCKOD;RJ_SORSZAM",
                       {db::Variant("00000000001"), db::Variant("402"), db::Variant(std::stoll(number))}))
            return std::string("(none)");
        return rj.FieldByName(field).AsString();
    };
    // Locates the item, enters edit mode and types the value, then leaves the field by focusing
    // RJ_JCKOD. Date edits are not erased because they start empty.
    const auto change = [&](const char* number, const char* field, const char* typed) {
        ASSERT_TRUE(dm->TableRJogcim->Locate(
            "RJ_DGTORZSSZAM;RJ_JCKOD;RJ_SORSZAM",
            {db::Variant("00000000001"), db::Variant("402"), db::Variant(std::stoll(number))}));
        form->BitBtn6->click();
        auto* edit = form->findChild<QWidget*>(field);
        edit->setFocus();
        if (!qobject_cast<TDBDateEdit*>(edit)) testsupport::Erase(edit);  // the dates are empty
        QTest::keyClicks(edit, typed);
        form->RJ_JCKOD->setFocus();
    };
    struct Case {
        const char* number;
        const char* field;
        const char* typed;
        const char* stored;  // as the record keeps it once saved
        bool askedFirst;
    };
    // Changes to the terms of sequence 1 are asked about. Its end date alone is not, and neither
    // is sequence 2, which no month used.
    const Case cases[] = {
        {"1", "RJ_SZAZ", "25", "25", true},
        {"1", "RJ_KEDVNEV", "Varga Edit", "Varga Edit", true},
        {"1", "RJ_KEDVSZAMLASZ", "10918001-00000012-34567890", "10918001-00000012-34567890", true},
        {"1", "RJ_VEG", "20191130", "2019.11.30", false},
        {"2", "RJ_SZAZ", "30", "30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.field);
        const std::string was = stored(c.number, c.field);
        const size_t before = dialogs.Shown().size();
        // The question is answered No first. The form must stay in mode 2 with nothing stored, and
        // is then cancelled before the change is repeated with Yes.
        if (c.askedFirst) {
            change(c.number, c.field, c.typed);
            // Yes answers the confirmation and No answers the question, which shows a warning icon
            // with No as default.
            dialogs.Answer(ui::Yes).Answer(ui::No);
            form->BitBtn11->click();
            ASSERT_EQ(dialogs.Shown().size(), before + 2);
            EXPECT_EQ(dialogs.Text(before + 1), asked);
            EXPECT_EQ(dialogs.Shown()[before + 1].icon, ui::Icon::Warning);
            EXPECT_EQ(dialogs.Shown()[before + 1].defaultButton, ui::No);
            EXPECT_EQ(form->Mode(), 2) << "Nem leaves it typed";
            EXPECT_EQ(stored(c.number, c.field), was);
            form->BitBtn9->click();
            ASSERT_EQ(form->Mode(), 0);
        }
        change(c.number, c.field, c.typed);
        dialogs.Answer(ui::Yes);
        // The second Yes answers the question about the used months.
        if (c.askedFirst) dialogs.Answer(ui::Yes);
        form->BitBtn11->click();
        EXPECT_EQ(form->Mode(), 0);
        EXPECT_EQ(stored(c.number, c.field), c.stored);
    }

    // A delete: the months, and "Vége" instead.
    ASSERT_TRUE(dm->TableRJogcim->Locate("RJ_DGTORZSSZAM;RJ_JCKOD;RJ_SORSZAM",
                                         {db::Variant("00000000001"), db::Variant("402"), db::Variant(1LL)}));
    const size_t before = dialogs.Shown().size();
    // A No leaves the item with the 25 stored by the first case. Yes twice then deletes it.
    dialogs.Answer(ui::Yes).Answer(ui::No);
    form->BitBtn7->click();
    ASSERT_EQ(dialogs.Shown().size(), before + 2);
    EXPECT_EQ(
        dialogs.Text(before + 1),
        "A tételt a 2019. március–november havi számfejtések már levonták; ha ezeket a hónapokat újra "
        "számfejti, a tétel nélkül számol. Ha a tétel csak egy későbbi naptól nem érvényes, törlés helyett "
        "zárja le (Vége). Valóban törli?");
    EXPECT_EQ(dialogs.Shown()[before + 1].defaultButton, ui::No);
    EXPECT_EQ(stored("1", "RJ_SZAZ"), "25");
    dialogs.Answer(ui::Yes).Answer(ui::Yes);
    form->BitBtn7->click();
    EXPECT_EQ(stored("1", "RJ_SZAZ"), "(none)");
}

TEST(RendszeresTetelKerdes, NamesTheMonthsInRuns) {
    const auto months = [](const std::vector<int>& honapok) {
        const std::string q = RendszeresTetelKerdes("210", honapok, false);
        return q.substr(0, q.find(" havi"));
    };
    // Consecutive months collapse into a dashed run, so 3, 4 and 5 become "március–május".
    // Isolated months stay as single names separated by commas.
    EXPECT_EQ(months({1, 3, 4, 5, 12}), "A tételt a 2019. január, március–május, december");
    EXPECT_EQ(months({7}), "A tételt a 2019. július");
    // Called with false, the question uses the wording about having been paid. An empty month list
    // with true yields an empty string.
    EXPECT_NE(RendszeresTetelKerdes("210", {7}, false).find("már kifizették;"), std::string::npos);
    EXPECT_EQ(RendszeresTetelKerdes("402", {}, true), "");
}
