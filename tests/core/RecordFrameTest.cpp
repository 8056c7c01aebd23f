// The record frame without a window: what a tag does, which button a key
// presses in which state, and what leaving asks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/RecordForm.h"
#include "support/DialogTest.h"

namespace {

using F = RecordFrame;

// A form that records what the frame asks of it.
class Frame : public RecordFrame {
public:
    // Returned by Typing(). The key-table and leaving tests set it per case to put the frame in
    // its typing state.
    bool typing = false;
    // Browsing() returns this when it is set and defers to RecordFrame::Browsing() when it is not.
    // The key cases use false for a frame with no records open yet.
    std::optional<bool> browsing;  // nullopt: the frame's default
    // OwnTag() claims a press only when the tag equals this, and logs "own" so the test can see
    // that the frame stopped there.
    int ownTag = -100;             // a tag the form keeps for itself
    // TagEnabled() reports false for this tag alone.
    int disabledTag = -100;
    // When false, Interrupted() skips RecordFrame::Interrupted(). In the last leaving case this
    // keeps "Megsem" out of the log while "close" still follows.
    bool cancelsOnInterrupt = true;
    QString exitQuestion, closeQuestion;
    // Every hook the frame called, in call order. Each case compares the log whole, so an extra or
    // missing call fails.
    std::vector<std::string> done;

    // Each action logs its own name, so a case's expected log names which button's action ran.
    void Felvitel() override { done.push_back("Felvitel"); }
    void Modositas() override { done.push_back("Modositas"); }
    void Torles() override { done.push_back("Torles"); }
    void Postazas() override { done.push_back("Postazas"); }
    void Megsem() override { done.push_back("Megsem"); }
    void Listazas() override { done.push_back("Listazas"); }

    using RecordFrame::KeyTag;

protected:
    bool Typing() const override { return typing; }
    bool Browsing() const override { return browsing ? *browsing : RecordFrame::Browsing(); }
    void CloseForm() override { done.push_back("close"); }
    // The move is logged as its integer value, so the press cases expect TagPrior, TagNext,
    // TagFirst and TagLast to give "move 0" to "move 3".
    void MoveRecord(RecordMove move) override { done.push_back("move " + std::to_string(int(move))); }
    bool OwnTag(int tag) override {
        if (tag != ownTag) return false;
        done.push_back("own");
        return true;
    }
    bool TagEnabled(int tag) const override { return tag != disabledTag; }
    QString ExitQuestion() const override { return exitQuestion; }
    QString CloseQuestion() const override { return closeQuestion; }
    void Interrupted() override {
        if (cancelsOnInterrupt) RecordFrame::Interrupted();
    }
};

// Each tag is pressed once on a fresh Frame, and its log must hold exactly that tag's action or
// nothing.
TEST(RecordFrame, EachTagDoesWhatItsButtonDoes) {
    struct Case {
        int tag;
        const char* done;  // "" for nothing
    };
    // Both TagExit and TagClose end in CloseForm. TagNone and the bare 12 must reach no hook at
    // all.
    const Case cases[] = {
        {F::TagPrior, "move 0"},    {F::TagNext, "move 1"},
        {F::TagFirst, "move 2"},    {F::TagLast, "move 3"},
        {F::TagInsert, "Felvitel"}, {F::TagModify, "Modositas"},
        {F::TagDelete, "Torles"},   {F::TagList, "Listazas"},
        {F::TagCancel, "Megsem"},   {F::TagSave, "Postazas"},
        {F::TagExit, "close"},      {F::TagClose, "close"},
        {F::TagNone, ""},           {12, ""},
    };
    // A new Frame per case, so the log of one press never carries into the next.
    for (const Case& c : cases) {
        Frame f;
        f.PressTag(c.tag);
        // An empty expected string stands for an empty log. Otherwise the log must be that one
        // name and nothing more.
        EXPECT_EQ(f.done, *c.done ? std::vector<std::string>{c.done} : std::vector<std::string>{}) << c.tag;
    }
    // A form's own tag comes before the frame's, a switched-off one does nothing.
    Frame own;
    own.ownTag = F::TagPrior;
    // OwnTag claims TagPrior, so the frame's own handling, "move 0", must not follow.
    own.PressTag(F::TagPrior);
    EXPECT_EQ(own.done, std::vector<std::string>{"own"});
    Frame off;
    off.disabledTag = F::TagInsert;
    // TagEnabled is false for TagInsert, so the press leaves the log empty instead of calling
    // Felvitel.
    off.PressTag(F::TagInsert);
    EXPECT_TRUE(off.done.empty());
}

// KeyTag must return the tag of the first table row whose key matches and whose condition holds in
// the frame's present state, or nullopt.
TEST(RecordFrame, AKeyPressesTheFirstRowThatAppliesNow) {
    // clang-format off
    const F::RecordKey keys[] = {
        {Qt::Key_Escape, F::TagCancel, F::KeyWhen::Typing},
        {Qt::Key_Escape, F::TagClose},
        {Qt::Key_Delete, F::TagDelete, F::KeyWhen::Browsing},
        {Qt::Key_F12,    F::TagModify},
    };
    // clang-format on
    struct Case {
        bool typing;
        // Unset leaves Browsing() to the frame's default. False forces the state with no records
        // open.
        std::optional<bool> browsing;
        int key;
        // nullopt when no row of the table applies.
        std::optional<int> tag;
        const char* why;
    };
    // Esc has two rows. The typing row comes first, so a typing frame gets TagCancel, and every
    // other state falls through to the unconditioned TagClose row.
    const Case cases[] = {
        {true, {}, Qt::Key_Escape, F::TagCancel, "typing: Esc gives up the record"},
        {false, {}, Qt::Key_Escape, F::TagClose, "browsing: Esc leaves"},
        {false, false, Qt::Key_Escape, F::TagClose, "no records open yet: Esc still leaves"},
        {false, {}, Qt::Key_Delete, F::TagDelete, "browsing: Del deletes"},
        {true, {}, Qt::Key_Delete, std::nullopt, "typing: Del is the cell editor's"},
        {false, false, Qt::Key_Delete, std::nullopt, "no records open yet: Del is the edit's"},
        {true, {}, Qt::Key_F12, F::TagModify, "a row for every state"},
        {false, {}, Qt::Key_F2, std::nullopt, "not in the table"},
    };
    for (const Case& c : cases) {
        Frame f;
        f.typing = c.typing;
        f.browsing = c.browsing;
        // why names the failing case in the message.
        EXPECT_EQ(f.KeyTag(keys, c.key), c.tag) << c.why;
    }
}

// Pressing the exit button and then running the close query must show only the expected questions
// and leave the expected log. Every question shown carries the caption "Üzenet" and an icon chosen
// by the typing state.
TEST(RecordFrame, LeavingAsksWhatTheStateCallsFor) {
    const QString interrupt = QStringLiteral("Félbeszakítja a műveletet?");
    struct Case {
        bool typing;
        bool cancels;  // Yes to the interrupt question gives up the record
        const char* exitQuestion;
        const char* closeQuestion;
        // Answers queued for the dialogs the frame shows.
        std::vector<ui::Button> answers;
        // Texts of the dialogs shown, in the order shown.
        std::vector<QString> asked;
        std::vector<std::string> done;
        const char* why;
    };
    // While typing, the interrupt question takes the place of the close question, so the "Biztos?"
    // set in the fifth case is never asked.
    const Case cases[] = {
        {false, true, "", "", {}, {}, {"close"}, "nothing to ask"},
        {false, true, "Kilép?", "", {ui::No}, {"Kilép?"}, {}, "No to the exit question stays"},
        {false, true, "Kilép?", "", {ui::Yes}, {"Kilép?"}, {"close"}, "Yes leaves"},
        {false, true, "", "Biztos?", {ui::No}, {"Biztos?"}, {}, "the close question while browsing"},
        {true, true, "", "Biztos?", {ui::No}, {interrupt}, {}, "typing: the interrupt question instead"},
        {true, true, "", "", {ui::Yes}, {interrupt}, {"Megsem", "close"}, "Yes gives the record up"},
        {true, false, "", "", {ui::Yes}, {interrupt}, {"close"}, "a form that empties itself on closing"},
    };
    for (const Case& c : cases) {
        // Created and loaded before the frame acts, so the answers are waiting when the first
        // dialog opens.
        testsupport::ScriptedDialogs dialogs;
        for (ui::Button b : c.answers) dialogs.Answer(b);
        Frame f;
        f.typing = c.typing;
        f.cancelsOnInterrupt = c.cancels;
        f.exitQuestion = QString::fromUtf8(c.exitQuestion);
        f.closeQuestion = QString::fromUtf8(c.closeQuestion);
        // Kilépés, then the window's close path as a form runs it.
        f.BitBtn10Click();
        // A "close" at the end of the log only means CloseForm was called. The test plays the
        // window's part: it takes that entry off and lets FormCloseQuery decide whether it goes
        // back.
        const bool closing = !f.done.empty() && f.done.back() == "close";
        if (closing) {
            f.done.pop_back();
            // A true result from FormCloseQuery stands for the window really closing, so "close"
            // returns to the log only then.
            if (f.FormCloseQuery()) f.done.push_back("close");
        }
        std::vector<QString> asked;
        // Only the texts are compared here. Caption and icon are checked per dialog below.
        for (const ui::DialogRequest& r : dialogs.Shown()) asked.push_back(r.text);
        EXPECT_EQ(asked, c.asked) << c.why;
        EXPECT_EQ(f.done, c.done) << c.why;
        for (const ui::DialogRequest& r : dialogs.Shown()) {
            EXPECT_EQ(r.caption, "Üzenet") << c.why;
            // A typing frame asks with a warning icon, any other with a question icon.
            EXPECT_EQ(r.icon, c.typing ? ui::Icon::Warning : ui::Icon::Question) << c.why;
        }
    }
}

}  // namespace
