// The pay-item code catalogue driven the way a user drives it.
#include "masterdata/TorzskezJogcim.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "controls/DBControls.h"
#include "core/Kivalaszt.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "platform/os/DayNumber.h"
#include "support/ActiveWindow.h"
#include "support/AppErrors.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/NoSyncVfs.h"
#include "support/TestCompany.h"

namespace {

// The nine coded edits and the value-set type of each.
const std::pair<const char*, const char*> kCoded[] = {
    {"JC_TIPUS", "3"},       {"JC_SZAMKEP", "4"},     {"JC_SZABTIP", "5"},
    {"JC_ADATLOSZL", "A"},   {"JC_ADOELOSZ", "B"},    {"JC_JARULKOD", "D"},
    {"JC_ELLATATLKOD", "E"}, {"JC_HAVIBEVOSZL", "Q"}, {"JC_EVBEVOSZL", "R"},
};

// Fixture for the pay-item form tests. On top of the company fixture, it gives each coded edit one
// known value-set row. Its helpers reshape the pay-item, standing-item and payroll tables around
// the form.
class JogcimTest : public testsupport::CompanyTest {
protected:
    // Gives each entry of kCoded exactly one value-set row for its type and code. Locate and Edit
    // reuse a row that is already there, so a pair is never appended twice.
    void SetUp() override {
        CompanyTest::SetUp();
        db::Table ek;
        ek.DatabaseName = AktualisAlias;
        ek.TableName = dm->TableErtekkeszlet->TableName;
        ek.Open();
        for (auto [field, type] : kCoded) {
            const std::string t = type;
            // Types A, B, Q and R get the code "C" and every other type gets "1". So JC_ADATLOSZL
            // (type A) seeds A/C and JC_TIPUS (type 3) seeds 3/1. The "other" code chosen further
            // down must differ from these.
            const char* code = t == "A" || t == "B" || t == "Q" || t == "R" ? "C" : "1";
            // The shipped value sets hold most of these codes: they get the
            // test's name.
            if (ek.Locate("EK_TIPUS;EK_ERTEK", {db::Variant(type), db::Variant(code)}))
                ek.Edit();
            else
                ek.Append();
            ek.FieldByName("EK_TIPUS").SetAsString(type);
            ek.FieldByName("EK_ERTEK").SetAsString(code);
            // The row's name carries the field name, so a value-set row can be traced back to the
            // edit it serves.
            ek.FieldByName("EK_ERTEKNEV").SetAsString(std::string("Név ") + field);
            testsupport::FillRequired(ek);
            ek.Post();
        }
    }

    // Deletes the pay items the company's catalogue was shipped with.
    void ClearPayItems() {
        // Deletes the current record until none are left. This relies on Delete removing the
        // record under the cursor and moving on. The table is closed again so the form opens it
        // afresh.
        db::Table& t = *dm->TableJogcim;
        t.Open();
        while (t.RecordCount() > 0) t.Delete();
        t.Close();
    }
    // Appends one pay item with the given code and a fixed name, opening and closing the table on
    // each call. It can therefore be called repeatedly, as with 110 and then 120 in the delete
    // test.
    void AddPayItem(const char* code) {
        db::Table& t = *dm->TableJogcim;
        t.Open();
        t.Append();
        t.FieldByName("JC_KOD").SetAsString(code);
        t.FieldByName("JC_NEV").SetAsString("Alapbér");
        testsupport::FillRequired(t);
        t.Post();
        t.Close();
    }
    // Appends one standing item per employee number on the given code. It then closes the
    // standing-item table, TableDolgozo and TableJogcim, so all three are closed when the form is
    // opened.
    void AddStandingItems(const char* code, std::initializer_list<const char*> employees) {
        db::Table& t = *dm->TableRJogcim;
        t.Open();
        for (const char* e : employees) {
            t.Append();
            t.FieldByName("RJ_DGTORZSSZAM").SetAsString(e);
            t.FieldByName("RJ_JCKOD").SetAsString(code);
            t.FieldByName("RJ_DGNEV").SetAsString("Dolgozó");
            testsupport::FillRequired(t);
            t.Post();
        }
        t.Close();
        dm->TableDolgozo->Close();
        dm->TableJogcim->Close();
    }
    // Counts the rows without changing whether the table is open. A table the form holds open
    // stays open, and a closed one is opened and closed again. The payroll test below relies on
    // this when it checks payroll.Active() afterwards.
    int Rows(db::Table& t) {
        const bool open = t.Active();
        if (!open) t.Open();
        const int n = t.RecordCount();
        if (!open) t.Close();
        return n;
    }

    std::unique_ptr<TTorzskezJogcimForm> Open() { return testsupport::OpenActive<TTorzskezJogcimForm>(); }
    // Finds a child widget by object name. A missing widget is a non-fatal failure that names it.
    // The type defaults to TDBEdit, and other widget types such as TDBCheckBox are given
    // explicitly.
    template <class W = TDBEdit>
    W* Control(TTorzskezJogcimForm& form, const char* name) {
        W* w = form.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Scripted answers are queued with Answer before the action that raises the dialogs. Shown()
    // lists the dialogs raised so far, which are read back by index.
    testsupport::ScriptedDialogs dialogs;
};

// Returns the focused widget's object name, or an empty string when nothing has focus. A
// comparison against a name then fails instead of dereferencing null.
QString Focused() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

}  // namespace

TEST_F(JogcimTest, NewRecordStartsWithEveryFlagNoAndOrdinaryContributionCode) {
    auto form = Open();
    // While browsing the first tab page is disabled. BitBtn5 starts a new record, which enables
    // the pages.
    EXPECT_FALSE(form->TabSheet1->isEnabled());  // browsing: the tabs are for looking only
    form->BitBtn5->click();
    EXPECT_TRUE(form->TabSheet2->isEnabled());
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    db::Table& t = *dm->TableJogcim;
    const auto boxes = form->findChildren<TDBCheckBox*>();
    // Exactly 34 check boxes are expected, and the field bound to each must hold "N" on a new
    // record. The object name is attached to any failure.
    EXPECT_EQ(boxes.size(), 34);
    for (TDBCheckBox* box : boxes)
        EXPECT_EQ(t.FieldByName(box->DataField().toStdString()).AsString(), "N")
            << box->objectName().toStdString();
    EXPECT_EQ(t.FieldByName("JC_JARULKOD").AsString(), "00");
    // On a new record JC_AANOV starts hidden while JC_SZJAKOT is shown.
    EXPECT_TRUE(Control<TDBCheckBox>(*form, "JC_AANOV")->isHidden());
    EXPECT_FALSE(Control<TDBCheckBox>(*form, "JC_SZJAKOT")->isHidden());

    // Rögzítés needs code, name, percentage (0 counts), category and formula.
    const std::pair<const char*, const char*> typed[] = {
        {"JC_KOD", "123"}, {"JC_NEV", "Premium"}, {"JC_SZAZ", "0"}, {"JC_TIPUS", "1"}, {"JC_SZAMKEP", "1"}};
    // Each required field is typed in turn. Before each one, Rögzítés (BitBtn11) must still be
    // disabled, so it may only become enabled after the fifth field. The edit's parent tab page is
    // made current first so that focus and keys reach the edit.
    for (auto [field, text] : typed) {
        EXPECT_FALSE(form->BitBtn11->isEnabled()) << field;
        form->PageControl1->setCurrentWidget(Control(*form, field)->parentWidget());
        Control(*form, field)->setFocus();
        QTest::keyClicks(Control(*form, field), QString::fromUtf8(text));
    }
    EXPECT_TRUE(form->BitBtn11->isEnabled());

    // An emptied contribution code is saved as "00".
    form->PageControl1->setCurrentIndex(3);
    TDBEdit* jarulkod = Control(*form, "JC_JARULKOD");
    jarulkod->setFocus();
    QTest::keyClick(jarulkod, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(jarulkod, Qt::Key_Delete);
    EXPECT_EQ(jarulkod->Text(), "");
    // Yes answers the save confirmation. Mode 0 afterwards means the form is back to browsing.
    dialogs.Answer(ui::Yes);
    form->BitBtn11->click();
    EXPECT_EQ(form->Mode(), 0);
    ASSERT_TRUE(t.Locate("JC_KOD", db::Variant("123")));
    EXPECT_EQ(t.FieldByName("JC_JARULKOD").AsString(), "00");
    // A typed "0" is stored as the number zero, not left empty.
    EXPECT_EQ(t.FieldByName("JC_SZAZ").AsFloat(), 0);
    EXPECT_FALSE(form->TabSheet1->isEnabled());
}

TEST(JogcimKod, ThreeCharactersAtLeastWithoutBlanksAmongThem) {
    struct Case {
        const char* code;
        bool accepted;
    };
    // Trailing blanks are ignored: "100 " passes, but "99  " fails with only two characters. A
    // leading or inner blank is refused, and a letter is allowed, as in "107S".
    const Case cases[] = {{"99", false},  {"99  ", false}, {"100", true},   {"100 ", true},
                          {"1234", true}, {"1 23", false}, {" 123", false}, {"107S", true}};
    for (const Case& c : cases) EXPECT_EQ(JogcimKodMegfelel(c.code), c.accepted) << c.code;
}

TEST_F(JogcimTest, LeavingTheCodeEditChecksTheCode) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"99", false}, {"100", true}, {"1234", true}};
    auto form = Open();
    for (const Case& c : cases) {
        form->BitBtn5->click();
        QTest::keyClicks(form->JC_KOD, c.typed);
        // The dialog count is taken before leaving the edit, so only dialogs raised by this case
        // are counted.
        const size_t before = dialogs.Shown().size();
        // A refused code shows one dialog, whose Ok must be queued before focus moves to JC_NEV.
        // That focus move is what triggers the check.
        if (!c.accepted) dialogs.Answer(ui::Ok);
        form->JC_NEV->setFocus();
        if (c.accepted) {
            EXPECT_EQ(dialogs.Shown().size(), before) << c.typed;
            EXPECT_EQ(dm->TableJogcim->FieldByName("JC_KOD").AsString(), c.typed);
        } else {
            // A refused code returns focus to JC_KOD and leaves JC_KOD null in the table.
            ASSERT_EQ(dialogs.Shown().size(), before + 1) << c.typed;
            EXPECT_EQ(dialogs.Text(before), "A beírt érték nem lehet kisebb mint 100!");
            EXPECT_EQ(Focused(), "JC_KOD") << c.typed;
            EXPECT_TRUE(dm->TableJogcim->FieldByName("JC_KOD").IsNull()) << c.typed;
        }
        // BitBtn9 cancels the new record, so the next case starts cleanly with BitBtn5.
        form->BitBtn9->click();
    }
}

TEST_F(JogcimTest, EnterWalksTheTabsByTag) {
    auto form = Open();
    form->BitBtn5->click();
    // Return in JC_NEV stays on the first tab and lands on JC_TIPUS.
    QTest::keyClick(form->JC_NEV, Qt::Key_Return);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(Focused(), "JC_TIPUS");
    struct Step {
        const char* from;
        int tab;
        const char* focus;
    };
    // Return in the last field of a tab moves to the first field of the next tab, as from
    // JC_SZABTIP on tab 0 to JC_SZJAKOT on tab 1. Within tab 4 it moves field to field, from
    // JC_BANKSZAMLA to JC_TARTOZIK to JC_KOVETEL.
    const Step steps[] = {
        {"JC_SZABTIP", 1, "JC_SZJAKOT"},  {"JC_ALAP5", 2, "JC_RENDSZ"},
        {"JC_LINADO", 3, "JC_ADATLSOR"},  {"JC_BANKSZAMLA", 4, "JC_TARTOZIK"},
        {"JC_TARTOZIK", 4, "JC_KOVETEL"},
    };
    for (const Step& s : steps) {
        QWidget* from = form->findChild<QWidget*>(s.from);
        // The source field's tab page is made current before it is focused, so the key reaches a
        // visible widget.
        form->PageControl1->setCurrentWidget(from->parentWidget());
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(form->PageControl1->currentIndex(), s.tab) << s.from;
        EXPECT_EQ(Focused(), s.focus) << s.from;
    }
    // The last field reaches Rögzítés only once it is enabled.
    TDBEdit* kovetel = Control(*form, "JC_KOVETEL");
    // With Rögzítés disabled, Return in the last field leaves focus where it is.
    QTest::keyClick(kovetel, Qt::Key_Return);
    EXPECT_EQ(Focused(), "JC_KOVETEL");
    // The five required fields are written straight into the table as "100". Those writes bypass
    // the edits, so SzerkesztesChange is called directly to recompute the button before Return can
    // reach BitBtn11.
    for (const char* field : {"JC_KOD", "JC_NEV", "JC_SZAZ", "JC_TIPUS", "JC_SZAMKEP"})
        dm->TableJogcim->FieldByName(field).SetAsString("100");
    form->SzerkesztesChange();
    QTest::keyClick(kovetel, Qt::Key_Return);
    EXPECT_EQ(Focused(), "BitBtn11");
}

TEST_F(JogcimTest, EveryCodedEditPicksAndChecksItsOwnValueSet) {
    auto form = Open();
    form->BitBtn5->click();
    for (auto [field, type] : kCoded) {
        TDBEdit* edit = Control(*form, field);
        form->PageControl1->setCurrentWidget(edit->parentWidget());
        edit->setFocus();
        std::string filter;
        // Pass 0 opens the value list with F2 and pass 1 opens it with a mouse click. Both must
        // filter the value-set table to the edit's own type.
        for (int how = 0; how < 2; ++how) {
            // The modal handler captures TableErtekkeszlet's filter while the list is up, then
            // rejects the list so nothing is picked.
            dialogs.AnswerModal([&filter, this](QDialog& list) {
                filter = dm->TableErtekkeszlet->Filter();
                list.reject();
                return int(QDialog::Rejected);
            });
            if (how == 0)
                QTest::keyClick(edit, Qt::Key_F2);
            else
                QTest::mouseClick(edit, Qt::LeftButton);
            // For example, JC_TIPUS must set the filter EK_TIPUS='3', and the failure names the
            // field and the way the list was opened.
            EXPECT_EQ(filter, std::string("EK_TIPUS='") + type + "'") << field << (how ? " click" : " F2");
        }
        // A code of another type does not exist for this edit.
        const std::string t = type;
        // Picks a code not seeded for this type. Q and R were seeded with "C", so they get "1".
        // Types 3, A and B get "Z", and types 4, 5, D and E get "9". So JC_SZAMKEP, of type 4, is
        // typed "9".
        const char* other = t == "Q" || t == "R" ? "1" : t == "3" || t == "A" || t == "B" ? "Z" : "9";
        QTest::keyClick(edit, Qt::Key_Home);  // the click left the caret where it clicked
        QTest::keyClicks(edit, other);
        const size_t before = dialogs.Shown().size();
        // Ok is queued for the refusal raised when focus leaves the edit. The refused code is then
        // cleared from the edit.
        dialogs.Answer(ui::Ok);
        form->JC_NEV->setFocus();
        ASSERT_EQ(dialogs.Shown().size(), before + 1) << field;
        EXPECT_EQ(dialogs.Shown().back().text, "Ez a kód nem létezik!") << field;
        EXPECT_EQ(edit->Text(), "") << field;
    }
}

TEST_F(JogcimTest, DeleteRefusesAPaidCodeAndTakesTheStandingItemsOfAnUnusedOneAllOrNothing) {
    // Builds a catalogue of 110 and 120 only, with three standing items on 120.
    ClearPayItems();  // a catalogue of the two codes alone
    AddPayItem("110");
    AddPayItem("120");
    AddStandingItems("120", {"00000000001", "00000000002", "00000000003"});
    db::Table& payroll = *dm->TableSzamfejt;
    payroll.Open();
    payroll.Append();
    // A payroll row for month 11 on code 110 makes 110 a paid code.
    payroll.FieldByName("SF_JCKOD").SetAsString("110");
    payroll.FieldByName("SF_HONAP").SetAsInteger(11);
    testsupport::FillRequired(payroll);
    payroll.Post();
    payroll.Close();

    auto form = Open();
    db::Table& t = *dm->TableJogcim;
    // The form opens on 110, and its delete is refused with only Ok queued, because no
    // confirmation comes first.
    ASSERT_EQ(t.FieldByName("JC_KOD").AsString(), "110");
    dialogs.Answer(ui::Ok);
    form->BitBtn7->click();
    EXPECT_EQ(dialogs.Text(0), "A jogcím nem törölhető! A számfejtett állományban szerepel!");
    EXPECT_EQ(Rows(t), 2);
    // The lookup in the payroll table must leave that table closed and not read-only.
    EXPECT_FALSE(payroll.Active());
    EXPECT_FALSE(payroll.ReadOnly);

    // A delete that fails at the third standing item leaves all three and the code.
    t.Next();
    int deletes = 0;
    // The hook counts standing-item deletes and throws on the third. The first two are already
    // done when it throws, so the check below proves they were undone.
    dm->TableRJogcim->BeforeDelete = [&deletes](db::Dataset&) {
        if (++deletes == 3) throw db::DatabaseError("A lemez megtelt");
    };
    std::vector<std::string> errors;
    // The thrown error goes to the collected list instead of a dialog, and is checked by its text.
    testsupport::CollectApplicationErrors(errors);
    dialogs.Answer(ui::Yes);
    form->BitBtn7->click();
    // Dialog 0 was the earlier refusal, so dialog 1 is this confirmation, whose default button is
    // No.
    EXPECT_EQ(dialogs.Shown()[1].defaultButton, ui::No);
    EXPECT_EQ(errors, std::vector<std::string>{"A lemez megtelt"});
    // Both counts are unchanged: the code and all three standing items remain.
    EXPECT_EQ(Rows(t), 2);
    EXPECT_EQ(Rows(*dm->TableRJogcim), 3);

    // The hook and the error handler are cleared so that the last delete runs normally. The cursor
    // is put back on 120 before retrying.
    dm->TableRJogcim->BeforeDelete = nullptr;
    db::SetApplicationExceptionHandler(nullptr);
    ASSERT_TRUE(t.Locate("JC_KOD", db::Variant("120")));
    dialogs.Answer(ui::Yes);
    form->BitBtn7->click();
    EXPECT_EQ(Rows(t), 1);
    EXPECT_EQ(Rows(*dm->TableRJogcim), 0);
}

// Every maintenance form keeps what another workstation saved: a pay item
// changed or deleted there after this form began changing it is not saved
// over; the save is refused naming the record and what happened to it, the
// record stays typed, and once reloaded (Mégsem) the change made again is
// saved.
TEST_F(JogcimTest, APayItemSavedOnAnotherWorkstationMeanwhileIsNotSavedOver) {
    ClearPayItems();
    AddPayItem("110");
    db::Table& t = *dm->TableJogcim;
    // Another workstation, a process of its own, renames or deletes it.
    const auto other = [](bool deletes) {
        // The child process opens its own table on the same alias and changes or deletes record
        // 110 there.
        const pid_t pid = fork();
        if (pid == 0) {
            // The exit code starts at 1, so a missing record or any exception reports failure.
            // Only a completed change or delete sets 0.
            int rc = 1;
            try {
                db::Table j;
                j.DatabaseName = AktualisAlias;
                j.TableName = "Jogcim_001";
                j.Open();
                if (j.Locate("JC_KOD", db::Variant("110"))) {
                    if (deletes) {
                        j.Delete();
                    } else {
                        j.Edit();
                        j.FieldByName("JC_NEV").SetAsString("Alapbér máshol");
                        j.Post();
                    }
                    rc = 0;
                }
            } catch (...) {
            }
            // _exit ends the child without running the parent's atexit handlers or static
            // destructors.
            _exit(rc);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Yields the child's exit code, or -1 when it did not exit normally, so the ASSERT_EQ
        // against 0 also fails on a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Reads the name from a freshly opened table, so the result reflects what is on disk, not the
    // form's cursor. "(törölve)" marks a missing row.
    const auto stored = [] {
        db::Table j;
        j.DatabaseName = AktualisAlias;
        j.TableName = "Jogcim_001";
        j.Open();
        return j.Locate("JC_KOD", db::Variant("110")) ? j.FieldByName("JC_NEV").AsString() : "(törölve)";
    };
    auto form = Open();
    // BitBtn6 enters edit mode (2) and the name is retyped. A failed ASSERT here returns only from
    // the lambda.
    const auto startChange = [&] {
        form->BitBtn6->click();
        ASSERT_EQ(form->Mode(), 2);
        testsupport::Erase(form->JC_NEV);
        QTest::keyClicks(form->JC_NEV, "Alapber itt");
    };
    // The first pass has the other process rename the record and the second has it delete the
    // record. In both, the form is already editing when the other process acts.
    for (bool deletes : {false, true}) {
        SCOPED_TRACE(deletes ? "deleted" : "changed");
        startChange();
        ASSERT_EQ(other(deletes), 0);
        dialogs.Answer(ui::Yes);
        // The save is expected to throw EngineError out of the click. Returning normally is
        // recorded as a failure.
        try {
            form->BitBtn11->click();
            ADD_FAILURE() << "saved";
        } catch (const db::EngineError& e) {
            const std::string said = e.what();
            EXPECT_EQ(e.Code(), deletes ? db::EngineError::RecordDeleted : db::EngineError::RecordChanged);
            const std::string expected =
                deletes
                    ? "A rekordot (110) közben egy másik munkaállomás törölte, ezért a módosítása nem "
                      "került rögzítésre! Kérem, lépjen ki a módosításból (Mégsem)!"
                    : "A rekordot (110) közben egy másik munkaállomás módosította, ezért a módosítása nem "
                      "került rögzítésre! Kérem, lépjen ki a módosításból (Mégsem), és kezdje újra a "
                      "rekord tárolt adataival!";
            // Only the text after the first ": " is compared, so whatever prefix precedes the
            // message is ignored.
            EXPECT_EQ(said.substr(said.find(": ") + 2), expected);
        }
        // The other process's result must survive: its new name, or no row at all.
        EXPECT_EQ(stored(), deletes ? "(törölve)" : "Alapbér máshol");
        // The refused form stays in mode 2 until BitBtn9 (Mégsem) returns it to 0.
        EXPECT_EQ(form->Mode(), 2);
        form->BitBtn9->click();
        EXPECT_EQ(form->Mode(), 0);
        // After a delete there is no record left to retry on, so the loop ends.
        if (deletes) break;
        // After Mégsem the form shows the name the other process stored. Changing it again and
        // saving now succeeds.
        EXPECT_EQ(t.FieldByName("JC_NEV").AsString(), "Alapbér máshol");
        startChange();
        dialogs.Answer(ui::Yes);
        form->BitBtn11->click();
        EXPECT_EQ(form->Mode(), 0);
        EXPECT_EQ(stored(), "Alapber itt");
    }
}

// A pay item is not placed on a cell of the 1908M that the totals compute
// afresh, nor on one no sheet has: the save is refused in the words of the
// placements' refresh, the record stays typed on its placement and stored as
// it was; a cell the payroll feeds is saved.
TEST_F(JogcimTest, APlacementTheDeclarationCannotKeepIsRefused) {
    ClearPayItems();
    AddPayItem("110");
    // Concatenates row and column, so 313 and D give "313D". Both are empty until a save succeeds.
    const auto stored = [] {
        db::Table j;
        j.DatabaseName = AktualisAlias;
        j.TableName = "Jogcim_001";
        j.Open();
        j.Locate("JC_KOD", db::Variant("110"));
        return j.FieldByName("JC_HAVIBEVSOR").AsString() + j.FieldByName("JC_HAVIBEVOSZL").AsString();
    };
    // The first two cases share this suffix. The case for row 999 is refused with the shorter
    // message that lacks it.
    const std::string computed = ", mert ezt a cellát az összesítés számítja ki.";
    struct Case {
        const char* row;
        const char* column;
        std::string refused;  // empty: saved
    };
    // Each message quotes S followed by the row and column, so row 312 and column D appear as
    // S312D. Only 313/D is saved. It must stay last, because the refused cases check that nothing
    // was stored yet.
    const Case cases[] = {
        {"312", "D", "A(z) 110 számú jogcímhez nem rendelhető a(z) S312D számú feltöltőkód" + computed},
        {"716", "E", "A(z) 110 számú jogcímhez nem rendelhető a(z) S716E számú feltöltőkód" + computed},
        {"999", "D", "A(z) 110 számú jogcímhez nem rendelhető a(z) S999D számú feltöltőkód."},
        {"313", "D", ""},
    };
    auto form = Open();
    TDBEdit* row = Control(*form, "JC_HAVIBEVSOR");
    TDBEdit* column = Control(*form, "JC_HAVIBEVOSZL");
    QTabBar* tabs = form->PageControl1->tabBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + c.column);
        form->BitBtn6->click();
        // Clicks the centre of tab 3 on the tab bar, changing the tab the way a user does.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        QTest::mouseClick(row, Qt::LeftButton);
        testsupport::Erase(row);
        QTest::keyClicks(row, c.row);
        // Tab moves from the row edit to the column edit.
        QTest::keyClick(row, Qt::Key_Tab);
        ASSERT_EQ(Focused(), "JC_HAVIBEVOSZL");
        testsupport::Erase(column);
        QTest::keyClicks(column, c.column);
        const size_t before = dialogs.Shown().size();
        // Yes answers the confirmation. Ok is queued only when a refusal is expected.
        dialogs.Answer(ui::Yes);
        if (!c.refused.empty()) dialogs.Answer(ui::Ok);
        form->BitBtn11->click();
        if (c.refused.empty()) {
            // A saved case shows just the confirmation, while a refused one shows the confirmation
            // and then the refusal.
            EXPECT_EQ(dialogs.Shown().size(), before + 1);
            EXPECT_EQ(form->Mode(), 0);
            EXPECT_EQ(stored(), std::string(c.row) + c.column);
            continue;
        }
        ASSERT_EQ(dialogs.Shown().size(), before + 2);
        EXPECT_EQ(dialogs.Text(before + 1), c.refused);
        EXPECT_EQ(form->Mode(), 2);
        // A refusal returns the form to tab 3 with focus on the row edit, and it stays in mode 2.
        EXPECT_EQ(form->PageControl1->currentIndex(), 3);
        EXPECT_EQ(Focused(), "JC_HAVIBEVSOR");
        EXPECT_EQ(stored(), "");
        form->BitBtn9->click();
    }
}

// A pay item deleted here while another workstation saves a month that pays
// it: whichever of the two takes the payroll table first, the other is
// refused, and no saved row names an item that is gone. The payroll
// workstation is a process of its own that loads and computes April, then
// saves it when told; the delete is this form's. Moments: the delete
// commits before the save begins, or while the save waits for its locks;
// the save holds its lock while the delete waits, or has ended before it.
TEST_F(JogcimTest, APayItemDeletedAroundAPayrollSaveThatPaysItNeverLeavesARowOfIt) {
    enginetest::WriteParameters(AktualisAlias, "Ertekkeszlet_001");
    enginetest::WriteRows(AktualisAlias, "MHely_001",
                          {{"MH_KOD", "MH_NEV", "MH_KHKOD"}, {"000001", "Iroda", "000100"}});
    // clang-format off
    enginetest::WriteRows(AktualisAlias, "Dolgozo_001", {
        {"DG_TORZSSZAM", "DG_NEV",    "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA"},
        {"00000000006",  "Új Belépő", "000001",   "2019.01.02",  "1",          "1",         "240000",     "8"}});
    // clang-format on
    const char* const employee = "00000000006";
    // The payment day number passed to the run loader for month 4.
    const double paid = os::EncodeDate(2019, 5, 10);
    // Counts the rows whose field equals the given code. Each match adds the bool as 1.
    const auto stored = [](const char* table, const char* field, const char* code) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = table;
        t.Open();
        int n = 0;
        for (t.First(); !t.Eof(); t.Next()) n += t.FieldByName(field).AsString() == code;
        return n;
    };
    enum Moment { kBeforeTheSave, kWhileTheSaveWaits, kWhileTheSaveHoldsItsLock, kAfterTheSave };
    const char* const names[] = {"before the save", "while the save waits", "while the save holds its lock",
                                 "after the save"};
    // Every moment rewrites the catalogue and the standing items and empties the payroll table, so
    // a previous moment's delete or save does not carry over.
    for (Moment moment : {kBeforeTheSave, kWhileTheSaveWaits, kWhileTheSaveHoldsItsLock, kAfterTheSave}) {
        SCOPED_TRACE(names[moment]);
        // Items 120 and 275 standing, April not saved.
        enginetest::WriteCatalogue(AktualisAlias, "Jogcim_001");
        // clang-format off
        enginetest::WriteRows(AktualisAlias, "RJogcim_001", {
            {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_OSSZEG", "RJ_DGNEV"},
            {employee,         "120",      "1",          "25000",     "Új Belépő"},
            {employee,         "275",      "1",          "12000",     "Új Belépő"}});
        // clang-format on
        {
            db::Table payroll;
            payroll.DatabaseName = AktualisAlias;
            payroll.TableName = "Szamfejt_001";
            payroll.Open();
            payroll.EmptyTable();
        }
        // The saving workstation runs in a separate process and reports a string. Each pause()
        // stops it until the test lets it continue.
        testsupport::PausedProcess saving([&](const std::function<void()>& pause) -> std::string {
            payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, "001", 2019});
            const payroll::RunContext ctx = loader.Load(employee, 4, paid);
            payroll::PayrollRun run(ctx);
            payroll::Szamf(run);
            // Ends early with a reason if item 275 was not computed, so the later check shows why.
            if (run.rows.FindStandingItemRow("275", 1) < 0) return "275 not computed";
            // The first pause comes after the computation and before saving. The ASSERT below
            // checks that the process reached it.
            pause();
            // For kWhileTheSaveWaits, the process pauses again once it is waiting for a lock.
            if (moment == kWhileTheSaveWaits) testsupport::WhenWaitingForALock(pause);
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = "Szamfejt_001";
            // The callback runs inside SaveRun. For kWhileTheSaveHoldsItsLock it pauses there,
            // while the save holds its lock.
            payroll::SaveRun(run, t, nullptr, [&](db::Table&) {
                if (moment == kWhileTheSaveHoldsItsLock) pause();
            });
            return "saved";
        });
        ASSERT_TRUE(saving.Paused());

        auto form = Open();
        db::Table& t = *dm->TableJogcim;
        // Puts the form's cursor on item 275, the one the run pays.
        ASSERT_TRUE(t.Locate("JC_KOD", db::Variant("275")));
        std::string saved;
        switch (moment) {
            // The delete commits completely before Go lets the save run to its end.
            case kBeforeTheSave:
                dialogs.Answer(ui::Yes);
                form->BitBtn7->click();
                saved = saving.Go();
                break;
            case kWhileTheSaveWaits: {
                // Under the delete's transaction, once the item is gone:
                // the save starts and waits for the payroll table.
                const db::Dataset::Event was = t.AfterDelete;
                bool waits = false;
                t.AfterDelete = [&](db::Dataset& d) {
                    if (was) was(d);
                    waits = saving.GoOn();
                };
                dialogs.Answer(ui::Yes);
                form->BitBtn7->click();
                t.AfterDelete = was;
                EXPECT_TRUE(waits);
                saved = saving.Go();
                break;
            }
            // The save takes its lock and pauses. When this process then waits for a lock during
            // the delete, the callback lets the save finish. The delete proceeds and is refused,
            // which is why the confirmation's Yes and then the refusal's Ok are queued.
            case kWhileTheSaveHoldsItsLock:
                ASSERT_TRUE(saving.GoOn());
                testsupport::WhenWaitingForALock([&] { saved = saving.Go(); });
                dialogs.Answer(ui::Yes).Answer(ui::Ok);
                form->BitBtn7->click();
                testsupport::WhenWaitingForALock(nullptr);
                break;
            // The save has finished, so the delete shows only the refusal, with no confirmation
            // before it.
            case kAfterTheSave:
                saved = saving.Go();
                dialogs.Answer(ui::Ok);
                form->BitBtn7->click();
                break;
        }
        // The delete wins only when it commits before the save takes its lock.
        const bool deleted = moment == kBeforeTheSave || moment == kWhileTheSaveWaits;
        EXPECT_EQ(saved, deleted
                             ? "error: A(z) 275 kódú jogcím (Utazási költségtérítés) adatait a számfejtés "
                               "megkezdése óta egy másik munkaállomás törölte, ezért a számfejtés nem "
                               "került rögzítésre!"
                             : "saved");
        if (!deleted) {
            EXPECT_EQ(dialogs.Shown().back().text,
                      "A jogcím nem törölhető! A számfejtett állományban szerepel!");
        }
        // A delete leaves no row of 275 in any of the three tables and no payroll row for the
        // employee. Otherwise each table keeps one row of 275.
        EXPECT_EQ(stored("Jogcim_001", "JC_KOD", "275"), deleted ? 0 : 1);
        EXPECT_EQ(stored("RJogcim_001", "RJ_JCKOD", "275"), deleted ? 0 : 1);
        EXPECT_EQ(stored("Szamfejt_001", "SF_JCKOD", "275"), deleted ? 0 : 1);
        EXPECT_EQ(stored("Szamfejt_001", "SF_DGTORZSSZAM", employee) > 0, !deleted);
    }
}
