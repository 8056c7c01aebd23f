/*
 * Tests that a data-bound date edit shows the current record's date field and writes typed dates
 * back to it. Each test starts from a fixture of two posted employees: one dated with a time of
 * day, one with a null date. The edit is bound to the date field through a data source and given
 * the host's focus. The tests cover following the record as it moves, typing that puts the dataset
 * into Edit, writing on leave or on post, Esc, read-only locks, destroying the edit and freeing
 * its data source.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "FormHost.h"
#include "controls/DBDateEdits.h"
#include "platform/db/ListDataset.h"
#include "platform/os/DayNumber.h"
#include "support/DialogTest.h"

using testsupport::FormHost;

namespace {

// Day number of a calendar date; adding a fraction to it gives a time of day on that date.
double D(int y, int m, int d) { return os::EncodeDate(y, m, d); }

// Two employees: one with a date of entry at 06:00, one without.
struct Employees : testing::Test {
    void SetUp() override {
        ds.SetFieldDefs({{"DG_NEV", db::FieldType::String, 20}, {"DG_BELEPDAT", db::FieldType::DateTime}});
        ds.Open();
        ds.Append();
        ds.FieldByName("DG_NEV").SetAsString("Kiss Anna");
        // The +0.25 time part is what later checks expect to survive edits that only change the
        // date.
        ds.FieldByName("DG_BELEPDAT").SetAsDateTime(D(2019, 5, 10) + 0.25);
        ds.Post();
        ds.Append();
        ds.FieldByName("DG_NEV").SetAsString("Nagy Béla");
        // Posted without a date, so this record's field stays null.
        ds.Post();
        // The dated record is made current before binding, so the edit opens on 2019.05.10.
        ds.First();
        edit = new TDBDateEdit(&host);
        edit->SetButtonWidth(0);
        edit->SetDataSource(&src);
        edit->SetDataField("DG_BELEPDAT");
        // The edit holds the focus from the start, so the keys sent in each test reach it.
        host.Start(edit);
    }
    // Looks the bound field up by name on each call.
    db::Field& Date() { return ds.FieldByName("DG_BELEPDAT"); }

    db::ListDataset ds;
    db::DataSource src{&ds};
    FormHost host;
    TDBDateEdit* edit = nullptr;
};

}  // namespace

TEST_F(Employees, ShowsTheFieldAsTheRecordMoves) {
    EXPECT_EQ(edit->Text(), "2019.05.10");
    int changes = 0;
    edit->OnChange = [&] { ++changes; };
    ds.Next();
    // A null field shows only the mask's blanks and dots, and the record move fires OnChange
    // exactly once.
    EXPECT_EQ(edit->Text(), "    .  .  ");
    EXPECT_EQ(changes, 1);
    ds.First();
    EXPECT_EQ(edit->DateValue(), D(2019, 5, 10));
    EXPECT_TRUE(edit->isReadOnly());  // browsing: the window refuses typing
}

TEST_F(Employees, TypingEditsTheDatasetAndLeavingWritesTheField) {
    int exits = 0;
    edit->OnExit = [&] {
        ++exits;
        EXPECT_EQ(Date().AsDateTime(), D(2019, 6, 1) + 0.25);  // written before OnExit
    };
    // Position 5 is just after "2019.", so "06" overwrites the month and the next "01" overwrites
    // the day.
    edit->setCursorPosition(5);
    QTest::keyClicks(edit, "06");
    EXPECT_EQ(ds.State(), db::DatasetState::Edit);
    EXPECT_EQ(edit->Text(), "2019.06.10");
    QTest::keyClicks(edit, "01");
    host.Leave();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(Date().AsDateTime(), D(2019, 6, 1) + 0.25);  // the time of day survives
    ds.Post();
    EXPECT_EQ(Date().AsDateTime(), D(2019, 6, 1) + 0.25);
}

// Deleting the whole selection leaves the blank mask, which leaving turns into a null field rather
// than a zero date.
TEST_F(Employees, ClearingAndLeavingMakesTheFieldNull) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(ds.State(), db::DatasetState::Edit);
    EXPECT_EQ(edit->Text(), "    .  .  ");
    host.Leave();
    EXPECT_TRUE(Date().IsNull());
}

// Esc puts the stored date back and goes on to the window, whose Esc
// (Mégsem, Kilépés) it also is: a dialog closes from the date edit too.
TEST_F(Employees, EscRestoresTheStoredDateAndReachesTheWindow) {
    // Counts every Esc that reaches the host window and returns false, so it swallows nothing.
    struct EscCounter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) ++count;
            return false;
        }
    } window;
    host.installEventFilter(&window);
    edit->selectAll();
    QTest::keyClicks(edit, "20200101");
    EXPECT_EQ(edit->Text(), "2020.01.01");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->Text(), "2019.05.10");
    EXPECT_EQ(window.count, 1);
    host.removeEventFilter(&window);
    host.Leave();
    EXPECT_EQ(Date().AsDateTime(), D(2019, 5, 10) + 0.25);
}

TEST_F(Employees, PostWritesThePendingTextAndLettersAreRefused) {
    // With "now" pinned to 2019-12-31, keypad + on the empty second record gives 2020-01-01 with
    // no time part.
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(14, 30, 5));
    edit->selectAll();
    // The letter is refused and the digits after it fill the remaining mask positions.
    QTest::keyClicks(edit, "2019x0909");
    EXPECT_EQ(edit->Text(), "2019.09.09");
    ds.Post();  // without leaving the control
    EXPECT_EQ(Date().AsDateTime(), D(2019, 9, 9) + 0.25);
    EXPECT_TRUE(edit->isReadOnly());
    ds.Next();
    testsupport::KeypadKey(edit, Qt::Key_Plus);  // an empty date: tomorrow
    EXPECT_EQ(ds.State(), db::DatasetState::Edit);
    host.Leave();
    EXPECT_EQ(Date().AsDateTime(), D(2020, 1, 1));
}

// The dataset is put into Edit first, so deleting the edit would be the moment a pending write
// could fire.
TEST_F(Employees, AnEditBeingDestroyedFiresNoEvents) {
    int changes = 0;
    edit->OnChange = [&] { ++changes; };
    ds.Edit();
    delete edit;
    edit = nullptr;
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Date().AsDateTime(), D(2019, 5, 10) + 0.25);
    ds.Next();  // the dataset no longer knows the edit
    EXPECT_EQ(changes, 0);
}

// The edit's own read-only setting stops the first key from putting the dataset into Edit.
TEST_F(Employees, ReadOnlyAndAFreedDataSource) {
    edit->SetReadOnly(true);
    QTest::keyClicks(edit, "1");
    EXPECT_EQ(ds.State(), db::DatasetState::Browse);
    edit->SetReadOnly(false);
    {
        db::DataSource temporary(&ds);
        edit->SetDataSource(&temporary);
        EXPECT_EQ(edit->Field(), &Date());
    }
    EXPECT_EQ(edit->DataSource(), nullptr);
    EXPECT_EQ(edit->Field(), nullptr);
    EXPECT_EQ(edit->Text(), "    .  .  ");
}

// A lock put on as on a line edit, while the record is being edited: the
// bound edit takes no key that changes the date until it is lifted.
TEST_F(Employees, ALockAsALineEditHoldsWhileTheRecordIsEdited) {
    // Only once the dataset is in Edit does the edit become writable, so the lock below is tested
    // against a writable state.
    ds.Edit();
    ASSERT_FALSE(edit->isReadOnly());
    QLineEdit* line = edit;
    line->setReadOnly(true);
    EXPECT_TRUE(edit->ReadOnly());
    edit->selectAll();
    QTest::keyClicks(edit, "2020");
    testsupport::KeypadKey(edit, Qt::Key_Plus);
    QTest::keyClicks(edit, "t");
    EXPECT_EQ(edit->Text(), "2019.05.10");
    line->setReadOnly(false);
    EXPECT_FALSE(edit->ReadOnly());
    testsupport::KeypadKey(edit, Qt::Key_Plus);
    EXPECT_EQ(edit->Text(), "2019.05.11");
}

// A read-only dataset refuses Edit, so neither keypad + nor "t" can change the shown date.
TEST_F(Employees, ADatasetThatRefusesEditingKeepsTheDate) {
    ds.ReadOnly = true;
    int exits = 0;
    edit->OnExit = [&] { ++exits; };
    testsupport::KeypadKey(edit, Qt::Key_Plus);
    QTest::keyClicks(edit, "t");
    EXPECT_EQ(edit->Text(), "2019.05.10");
    EXPECT_EQ(ds.State(), db::DatasetState::Browse);
    // No answers are scripted, so leaving must not show any message box.
    testsupport::ScriptedDialogs dialogs;  // leaving shows nothing
    host.Leave();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(Date().AsDateTime(), D(2019, 5, 10) + 0.25);
}
