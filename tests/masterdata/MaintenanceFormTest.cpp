// The maintenance pattern driven through its simplest members, the payment
// places and the workplaces, the way a user drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "controls/DBControls.h"
#include "core/Kivalaszt.h"
#include "masterdata/TorzskezKifhely.h"
#include "masterdata/TorzskezMhely.h"
#include "support/ActiveWindow.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/GuardedDelete.h"

namespace {

class MaintenanceTest : public testsupport::CompanyTest {
protected:
    // Each inner vector becomes one record of field-name and value pairs, all set as strings. The
    // table is opened only for these writes and closed again, so every seeding helper leaves it
    // inactive before a form is opened.
    static void AddRows(db::Table& t,
                        const std::vector<std::vector<std::pair<const char*, const char*>>>& rows) {
        t.Open();
        for (const auto& row : rows) {
            t.Append();
            for (auto [field, value] : row) t.FieldByName(field).SetAsString(value);
            t.Post();
        }
        t.Close();
    }
    // Each code gets its own record, and every one is named "Hely". That is why the tests later
    // read "Hely" back as KH_NEV and as the workplace form's payment-place label.
    void AddPaymentPlaces(std::initializer_list<const char*> codes) {
        for (const char* c : codes) AddRows(*dm->TableKifhely, {{{"KH_KOD", c}, {"KH_NEV", "Hely"}}});
    }
    // One workplace record whose MH_KHKOD names the given payment place. A payment place named
    // this way counts as in use when deletion is attempted.
    void AddWorkplace(const char* code, const char* paymentPlace) {
        AddRows(*dm->TableMhely, {{{"MH_KOD", code}, {"MH_NEV", "Műhely"}, {"MH_KHKOD", paymentPlace}}});
    }

    // Shows the form as the active window.
    template <class Form>
    std::unique_ptr<Form> Open() {
        return testsupport::OpenActive<Form>();
    }

    static std::vector<std::string> Codes(db::Table& t, const char* field) {
        std::vector<std::string> out;
        const db::Bookmark here = t.GetBookmark();
        for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName(field).AsString());
        // A null bookmark skips the return, so the table is left wherever the walk ended.
        if (here) t.GotoBookmark(here);
        return out;
    }

    // Answers queued with Answer are used up by message boxes in the order the boxes appear.
    // Shown() and Text(i) count every box since the fixture was built, so indexes keep growing
    // through a test.
    testsupport::ScriptedDialogs dialogs;
};

// Gives the objectName of the focused widget, or an empty QString when nothing has focus. The
// tests compare it with edit and button names.
QString Focused() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

}  // namespace

TEST_F(MaintenanceTest, OpeningAnEmptyTableLeavesOnlyInsertAndBrowsing) {
    // On an empty table, BitBtn1 to BitBtn5 and BitBtn10 are enabled, while BitBtn6 to BitBtn9 and
    // BitBtn11 are not.
    auto form = Open<TTorzskezKifhelyForm>();
    EXPECT_EQ(form->windowTitle(), "Törzskezelés/Kifizetőhely");
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             form->BitBtn1, form->BitBtn2, form->BitBtn3, form->BitBtn4, form->BitBtn5, form->BitBtn10})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             form->BitBtn6, form->BitBtn7, form->BitBtn8, form->BitBtn9, form->BitBtn11})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The answer has to be queued before the key is sent, because the question box appears during
    // keyClick itself.
    dialogs.Answer(ui::Yes);  // "Valóban kilép a törzskezelésből?"
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(dialogs.Text(0), "Valóban kilép a törzskezelésből?");
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Question);
    EXPECT_FALSE(form->isVisible());
    // Leaving the form with Yes closes the payment-place table and leaves KivalasztForm null.
    EXPECT_FALSE(dm->TableKifhely->Active());
    EXPECT_EQ(KivalasztForm, nullptr);
}

TEST_F(MaintenanceTest, AddingAPaymentPlaceStoresTheTypedCodeAndRefusesItTwice) {
    AddPaymentPlaces({"05"});
    auto form = Open<TTorzskezKifhelyForm>();
    db::Table& kh = *dm->TableKifhely;

    // The key goes into KH_NEV while the form is in Mode 0. Neither the dataset state nor the
    // shown name changes.
    QTest::keyClick(form->KH_NEV, Qt::Key_X);  // browse mode: typing changes nothing
    EXPECT_EQ(kh.State(), db::DatasetState::Browse);
    EXPECT_EQ(form->KH_NEV->Text(), "Hely");

    form->BitBtn5->click();
    EXPECT_EQ(form->Mode(), 1);
    EXPECT_EQ(Focused(), "KH_KOD");
    EXPECT_FALSE(form->BitBtn11->isEnabled());
    EXPECT_TRUE(form->BitBtn9->isEnabled());
    QTest::keyClicks(form->KH_KOD, "12");
    // The code edit pads what was typed with underscores to six places, but the field receives
    // only "12". Enter moves focus on to KH_NEV.
    EXPECT_EQ(form->KH_KOD->displayText(), "12____");
    QTest::keyClick(form->KH_KOD, Qt::Key_Return);
    EXPECT_EQ(Focused(), "KH_NEV");
    EXPECT_EQ(form->KH_KOD->displayText(), "12____");
    EXPECT_EQ(kh.FieldByName("KH_KOD").AsString(), "12");
    // Two blanks alone do not enable BitBtn11, and Enter stays in the name. The blanks are kept,
    // though, so the stored name becomes "  Kozpont".
    QTest::keyClicks(form->KH_NEV, "  ");
    EXPECT_FALSE(form->BitBtn11->isEnabled());  // only blanks
    QTest::keyClick(form->KH_NEV, Qt::Key_Return);
    EXPECT_EQ(Focused(), "KH_NEV");  // Rögzítés is off: Enter stays
    QTest::keyClicks(form->KH_NEV, "Kozpont");
    EXPECT_TRUE(form->BitBtn11->isEnabled());
    QTest::keyClick(form->KH_NEV, Qt::Key_Return);
    EXPECT_EQ(Focused(), "BitBtn11");
    dialogs.Answer(ui::Yes);
    // Space on the focused BitBtn11 asks its question; after Yes the record is posted, Mode
    // returns to 0 and focus goes to BitBtn5.
    QTest::keyClick(form->BitBtn11, Qt::Key_Space);
    EXPECT_EQ(dialogs.Text(0), "Valóban hozzá szeretné adni a rekordot?");
    EXPECT_EQ(form->Mode(), 0);
    EXPECT_EQ(Codes(kh, "KH_KOD"), (std::vector<std::string>{"05", "12"}));
    EXPECT_EQ(kh.FieldByName("KH_NEV").AsString(), "  Kozpont");
    EXPECT_EQ(Focused(), "BitBtn5");
    EXPECT_TRUE(form->BitBtn6->isEnabled());

    // The same code again: the data module's message once, the record still typed.
    form->BitBtn5->click();
    QTest::keyClicks(form->KH_KOD, "12");
    QTest::keyClick(form->KH_KOD, Qt::Key_Return);
    QTest::keyClicks(form->KH_NEV, "Masik");
    // Two answers are queued: Yes for the add question and Ok for the duplicate message. Together
    // with the first add's question this makes three boxes, the duplicate message being index 2.
    dialogs.Answer(ui::Yes).Answer(ui::Ok);
    form->BitBtn11->click();
    ASSERT_EQ(dialogs.Shown().size(), 3u);
    EXPECT_EQ(dialogs.Text(2), "Ez a rekord már szerepel a nyilvántartásban!");
    EXPECT_EQ(form->Mode(), 1);
    EXPECT_EQ(kh.State(), db::DatasetState::Insert);
    EXPECT_EQ(form->KH_KOD->Text(), "12");
    EXPECT_EQ(form->KH_NEV->Text(), "Masik");
    EXPECT_TRUE(form->BitBtn9->isEnabled());

    // No to the question abandons the record as Mégsem: the first one is current.
    dialogs.Answer(ui::No);
    form->BitBtn11->click();
    EXPECT_EQ(form->Mode(), 0);
    EXPECT_EQ(kh.State(), db::DatasetState::Browse);
    EXPECT_EQ(Codes(kh, "KH_KOD"), (std::vector<std::string>{"05", "12"}));
    EXPECT_EQ(form->KH_KOD->Text(), "05");
}

TEST_F(MaintenanceTest, ChangingKeepsTheKeyAndMegsemKeepsTheRecord) {
    AddPaymentPlaces({"1", "2", "3"});
    auto form = Open<TTorzskezKifhelyForm>();
    db::Table& kh = *dm->TableKifhely;
    form->BitBtn2->click();
    QTest::keyClick(form->BitBtn5, Qt::Key_F12);
    EXPECT_EQ(form->Mode(), 2);
    // In Mode 2 the code edit is disabled, so only the name can change and the key stays "2".
    EXPECT_FALSE(form->KH_KOD->isEnabled());
    EXPECT_EQ(Focused(), "KH_NEV");
    QTest::keyClicks(form->KH_NEV, "x");
    QTest::keyClick(form->KH_NEV, Qt::Key_Escape);  // Esc in an edit: Mégsem
    EXPECT_EQ(form->Mode(), 0);
    EXPECT_TRUE(form->KH_KOD->isEnabled());
    EXPECT_EQ(kh.FieldByName("KH_KOD").AsString(), "2");
    EXPECT_EQ(kh.FieldByName("KH_NEV").AsString(), "Hely");

    // BitBtn6 also enters Mode 2. Entering selects the whole name, so End is pressed first to make
    // the typing append rather than replace.
    form->BitBtn6->click();
    QTest::keyClick(form->KH_NEV, Qt::Key_End);  // entering selected the name
    QTest::keyClicks(form->KH_NEV, " utca");
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_EQ(dialogs.Text(0), "Valóban módosítani szeretné a rekordot?");
    EXPECT_EQ(kh.FieldByName("KH_NEV").AsString(), "Hely utca");
    EXPECT_EQ(kh.FieldByName("KH_KOD").AsString(), "2");
}

// Keys that act in browse mode do nothing while a record is typed.
TEST_F(MaintenanceTest, BrowseKeysAreOffWhileTyping) {
    // Three records, with the form moved to "2" and then into Mode 2 by BitBtn6.
    AddPaymentPlaces({"1", "2", "3"});
    auto form = Open<TTorzskezKifhelyForm>();
    db::Table& kh = *dm->TableKifhely;
    // Keypad + and - differ from the main keys only by KeypadModifier, so each key travels with
    // its modifiers.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Key keys[] = {
        {Qt::Key_Insert, Qt::NoModifier},    {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_F12, Qt::NoModifier},       {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, Qt::NoModifier},       {Qt::Key_PageUp, Qt::NoModifier},
        {Qt::Key_PageDown, Qt::NoModifier},  {Qt::Key_Plus, Qt::KeypadModifier},
        {Qt::Key_Minus, Qt::KeypadModifier},
    };
    form->BitBtn2->click();
    form->BitBtn6->click();
    // Every key is sent to the name edit while editing. After each one the form stays in Mode 2
    // and Edit state on "2", and the record count of 3 shows nothing was inserted or deleted.
    for (const Key& k : keys) {
        QTest::keyClick(form->KH_NEV, k.key, k.mods);
        EXPECT_EQ(form->Mode(), 2) << k.key;
        EXPECT_EQ(kh.State(), db::DatasetState::Edit) << k.key;
        EXPECT_EQ(kh.FieldByName("KH_KOD").AsString(), "2") << k.key;
    }
    EXPECT_EQ(kh.RecordCount(), 3);

    // The same keys in browse mode: numpad + and - move, the main keys do not.
    form->BitBtn9->click();
    QTest::keyClick(form->BitBtn5, Qt::Key_Plus);
    EXPECT_EQ(kh.FieldByName("KH_KOD").AsString(), "2");
    QTest::keyClick(form->BitBtn5, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(kh.FieldByName("KH_KOD").AsString(), "3");
    QTest::keyClick(form->BitBtn5, Qt::Key_Home);
    EXPECT_EQ(form->KH_KOD->Text(), "1");
    QTest::keyClick(form->BitBtn5, Qt::Key_PageDown);
    EXPECT_EQ(form->KH_KOD->Text(), "3");
    QTest::keyClick(form->BitBtn5, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(form->KH_KOD->Text(), "2");
    QTest::keyClick(form->BitBtn5, Qt::Key_Insert);
    EXPECT_EQ(form->Mode(), 1);
}

TEST_F(MaintenanceTest, APaymentPlaceInUseIsKeptUntilNoWorkplaceNamesIt) {
    AddPaymentPlaces({"1", "2"});
    AddWorkplace("10", "1");
    auto form = Open<TTorzskezKifhelyForm>();
    db::Table& kh = *dm->TableKifhely;

    // "1" is current and workplace "10" names it, so the delete is refused. The check leaves the
    // workplace table closed and not ReadOnly.
    dialogs.Answer(ui::Ok);
    form->BitBtn7->click();
    EXPECT_EQ(dialogs.Text(0), "A rekord nem torolhető, használatban van!");
    EXPECT_EQ(kh.RecordCount(), 2);
    EXPECT_FALSE(dm->TableMhely->Active());
    EXPECT_FALSE(dm->TableMhely->ReadOnly);

    // The seeded workplace is the only record, so Edit right after Open changes that record and
    // moves it from payment place "1" to "2".
    dm->TableMhely->Open();
    dm->TableMhely->Edit();
    dm->TableMhely->FieldByName("MH_KHKOD").SetAsString("2");
    dm->TableMhely->Post();
    dm->TableMhely->Close();

    dialogs.Answer(ui::No);
    // No as the default button means a stray Enter would keep the record. Yes on the next try
    // deletes the current record "1".
    QTest::keyClick(form->BitBtn5, Qt::Key_Delete);
    EXPECT_EQ(dialogs.Text(1), "Valóban törölni szeretné a rekordot?");
    EXPECT_EQ(dialogs.Shown()[1].defaultButton, ui::No);
    EXPECT_EQ(kh.RecordCount(), 2);
    dialogs.Answer(ui::Yes);
    form->BitBtn7->click();
    EXPECT_EQ(Codes(kh, "KH_KOD"), (std::vector<std::string>{"2"}));

    dialogs.Answer(ui::Ok);  // the last one is in use now
    form->BitBtn7->click();
    EXPECT_EQ(dialogs.Text(3), "A rekord nem torolhető, használatban van!");
    dm->TableMhely->Open();
    dm->TableMhely->Delete();
    dm->TableMhely->Close();
    // Boxes 0 to 4 have been used by now. Yes answers the delete question, and the Ok is left for
    // the next box, the empty-table message that Delete shows at index 5.
    dialogs.Answer(ui::Yes).Answer(ui::Ok);
    form->BitBtn7->click();
    EXPECT_TRUE(kh.IsEmpty());
    // With the table empty, BitBtn6, BitBtn7 and BitBtn8 go back to disabled, as on an empty
    // start.
    EXPECT_FALSE(form->BitBtn6->isEnabled());
    EXPECT_FALSE(form->BitBtn7->isEnabled());
    EXPECT_FALSE(form->BitBtn8->isEnabled());
    QTest::keyClick(form->BitBtn5, Qt::Key_Delete);
    EXPECT_EQ(dialogs.Text(5), "Üres az adatbázis!");
}

TEST_F(MaintenanceTest, ClosingWhileTypingAsksFirst) {
    auto form = Open<TTorzskezKifhelyForm>();
    // Mode 1 with a code half typed. A close request in this state asks first, with a warning
    // icon.
    form->BitBtn5->click();
    QTest::keyClicks(form->KH_KOD, "3");
    dialogs.Answer(ui::No);
    form->close();
    EXPECT_EQ(dialogs.Text(0), "Félbeszakítja a műveletet?");
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Warning);
    // No cancels the close: the form stays visible and in Mode 1.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Mode(), 1);
    dialogs.Answer(ui::Yes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(dm->TableKifhely->Active());
    dm->TableKifhely->Open();
    // Yes closes the form without posting anything, so reopening the table finds it still empty.
    EXPECT_TRUE(dm->TableKifhely->IsEmpty());
    dm->TableKifhely->Close();
}

TEST_F(MaintenanceTest, AWorkplaceNeedsAnExistingPaymentPlace) {
    auto form = Open<TTorzskezMhelyForm>();
    EXPECT_EQ(form->windowTitle(), "Törzskezelés/Munkehely");
    // While the workplace form is open the payment-place table is ReadOnly. Closing with BitBtn10
    // and Yes clears that again.
    EXPECT_TRUE(dm->TableKifhely->ReadOnly);
    dialogs.Answer(ui::Ok);
    form->BitBtn5->click();
    EXPECT_EQ(dialogs.Text(0),
              "Nincs Kifizetőhely! Nem tud Munkahely-et felvinni!\nVigyen fel Kifizetőhely-et!");
    EXPECT_EQ(form->Mode(), 0);
    EXPECT_TRUE(dm->TableMhely->IsEmpty());
    dialogs.Answer(ui::Yes);
    form->BitBtn10->click();
    EXPECT_FALSE(dm->TableKifhely->ReadOnly);

    AddPaymentPlaces({"1", "2"});
    // Reassigning the pointer destroys the first form before the second one is used.
    form = Open<TTorzskezMhelyForm>();
    form->BitBtn5->click();
    QTest::keyClicks(form->MH_KOD, "7");
    QTest::keyClick(form->MH_KOD, Qt::Key_Return);
    QTest::keyClicks(form->MH_NEV, "Iroda");
    QTest::keyClick(form->MH_NEV, Qt::Key_Return);
    EXPECT_EQ(Focused(), "MH_KHKOD");
    // "999" matches no payment place. The message is box 2, after the missing-place message and
    // the close question; the edit is emptied and keeps focus.
    QTest::keyClicks(form->MH_KHKOD, "999");
    dialogs.Answer(ui::Ok);
    QTest::keyClick(form->MH_KHKOD, Qt::Key_Return);  // leaving runs the check
    EXPECT_EQ(dialogs.Text(2), "Kifizetőhely nem létezik!");
    EXPECT_EQ(Focused(), "MH_KHKOD");
    EXPECT_EQ(form->MH_KHKOD->Text(), "");
    // An empty payment-place code passes Enter, but Enter in MH_GYUJTO then stays put until a
    // payment place is chosen.
    QTest::keyClick(form->MH_KHKOD, Qt::Key_Return);
    QTest::keyClick(form->MH_MUNKSZAM, Qt::Key_Return);
    EXPECT_EQ(Focused(), "MH_GYUJTO");
    QTest::keyClick(form->MH_GYUJTO, Qt::Key_Return);
    EXPECT_EQ(Focused(), "MH_GYUJTO");  // the payment place is missing

    // F2 in the payment-place edit picks from the payment places.
    form->MH_KHKOD->setFocus();
    // The callback drives the list dialog while it is modal. The grid starts on row 0 ("1"), Down
    // moves it to "2", and Return closes the dialog with its result.
    dialogs.AnswerModal([](QDialog& list) {
        auto* grid = list.findChild<QTableView*>("DBGrid1");
        EXPECT_EQ(grid->currentIndex().row(), 0);  // started on the first row
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
        return list.result();
    });
    QTest::keyClick(form->MH_KHKOD, Qt::Key_F2);
    EXPECT_EQ(form->MH_KHKOD->Text(), "2");
    // The label beside the code shows the chosen place's name, which every seeded place has as
    // "Hely".
    EXPECT_EQ(form->LabelMH_KHKOD->text(), "Hely");
    form->MH_GYUJTO->setFocus();
    QTest::keyClick(form->MH_GYUJTO, Qt::Key_Return);
    EXPECT_EQ(Focused(), "BitBtn11");
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_EQ(dm->TableMhely->FieldByName("MH_KHKOD").AsString(), "2");
    EXPECT_EQ(dm->TableMhely->FieldByName("MH_KOD").AsString(), "7");
}

// A workplace is never stored on a payment place another workstation deleted
// meanwhile, whenever the delete comes: either Rögzítés is refused as leaving
// the field would refuse the code, the workplace still typed and then saved
// on another payment place, or the delete is refused, the workplace naming
// the place.
TEST_F(MaintenanceTest, AWorkplaceIsNeverSavedOnAPaymentPlaceDeletedMeanwhile) {
    // "000100" is never deleted, so it serves as the payment place a refused workplace is saved on
    // afterwards.
    AddPaymentPlaces({"000100"});
    // The guarded delete removes a KH_KOD from the payment-place table only while no MH_KHKOD in
    // the workplace table refers to it.
    const testsupport::GuardedDelete deletePlace{
        dm->TableKifhely->TableName, "KH_KOD", "", "", {{dm->TableMhely->TableName, "MH_KHKOD"}}};
    using Moment = testsupport::DeleteMoment;
    int n = 0;
    for (Moment moment :
         {Moment::BeforeTheSave, Moment::WhileTheSaveWaits, Moment::WhileTheSaveHoldsItsLock}) {
        SCOPED_TRACE(++n);
        // n numbers each round, for SCOPED_TRACE and for distinct codes. Round 1, for example,
        // uses place "000201" and workplace "000001".
        const std::string place = "00020" + std::to_string(n), workplace = "00000" + std::to_string(n);
        AddPaymentPlaces({place.c_str()});
        auto form = Open<TTorzskezMhelyForm>();
        form->BitBtn5->click();
        QTest::keyClicks(form->MH_KOD, QString::fromStdString(workplace));
        QTest::keyClicks(form->MH_NEV, "Raktar");
        form->MH_KHKOD->setFocus();
        QTest::keyClicks(form->MH_KHKOD, QString::fromStdString(place));
        form->MH_MUNKSZAM->setFocus();  // the code is checked on leaving, and is there
        // In the first two moments the delete goes through, and Rögzítés is then refused with a
        // message needing Ok. In the third, the save holds its lock, so the delete reports the
        // place in use.
        const bool refused = moment != Moment::WhileTheSaveHoldsItsLock;
        // Only this round's boxes are counted: the save question, plus the refusal message when
        // there is one.
        const size_t shown = dialogs.Shown().size();
        const std::string said =
            testsupport::SaveBesideDelete(deletePlace, place, *dm->TableMhely, moment, [&] {
                dialogs.Answer(ui::Yes);
                if (refused) dialogs.Answer(ui::Ok);
                form->BitBtn11->click();
            });
        EXPECT_EQ(said, refused ? "deleted" : "in use");
        ASSERT_EQ(dialogs.Shown().size(), shown + (refused ? 2 : 1));
        if (refused) {
            EXPECT_EQ(dialogs.Shown().back().text, "Kifizetőhely nem létezik!");
            EXPECT_EQ(form->Mode(), 1);
            EXPECT_EQ(Focused(), "MH_KHKOD");
            EXPECT_EQ(form->MH_KHKOD->Text().toStdString(), place);
            EXPECT_EQ(form->MH_NEV->Text(), "Raktar");
            // Saved once another payment place is typed.
            testsupport::Erase(form->MH_KHKOD);
            QTest::keyClicks(form->MH_KHKOD, "000100");
            dialogs.Answer(ui::Yes);
            form->BitBtn11->click();
        }
        EXPECT_EQ(form->Mode(), 0);
        // A separate table on AktualisAlias reads back what was actually stored, without relying
        // on the form's table or its position.
        db::Table mh;
        mh.DatabaseName = AktualisAlias;
        mh.TableName = dm->TableMhely->TableName;
        mh.Open();
        ASSERT_TRUE(mh.Locate("MH_KOD", db::Variant(workplace)));
        // Refused rounds end saved on "000100"; the third round keeps the place it typed.
        EXPECT_EQ(mh.FieldByName("MH_KHKOD").AsString(), refused ? "000100" : place);
    }
}
