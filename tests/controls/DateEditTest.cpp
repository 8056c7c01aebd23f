/*
 * Tests the unbound date controls and the helpers behind them. DateUtil converts between format
 * strings, edit masks and day numbers. TDateEdit covers text and value, keys, the exit check and
 * its drop-down or dialog calendar. PopupPosition places that calendar on the screen, and
 * TCalendarGrid lays out a month and steps through dates. Most tests pin "now" with os::FixedClock
 * so the keys for today and tomorrow give fixed dates. FormHost supplies the window and the focus
 * changes, and ScriptedDialogs answers message boxes and modal dialogs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <functional>

#include "FormHost.h"
#include "controls/ComboEdits.h"
#include "controls/ControlUtils.h"
#include "controls/DatePicker.h"
#include "controls/DateUtil.h"
#include "support/DialogTest.h"

using testsupport::FormHost;

namespace {

// Day number of a calendar date, used as the expected value throughout.
double D(int y, int m, int d) { return os::EncodeDate(y, m, d); }

}  // namespace

TEST(DateUtil, FormatMaskAndReading) {
    EXPECT_EQ(StandardDateFormat(true), "YYYY/MM/DD");
    // The stored mask uses '/' and '9'; QtEditMask turns it into Qt's form, where '.' is shown and
    // '0' takes a digit.
    EXPECT_EQ(StandardDateMask(' ', true), "!9999/99/99;1; ");
    EXPECT_EQ(QtEditMask(StandardDateMask(' ', true)), "0000.00.00; ");
    // With false the year has two digits, and '_' becomes the blank character.
    EXPECT_EQ(QtEditMask(StandardDateMask('_', false)), "00.00.00;_");
    EXPECT_EQ(DateOrderOf("dd/mm"), os::DateOrder::DayMonthYear);
    EXPECT_EQ(DateOrderOf("x-MM"), os::DateOrder::MonthDayYear);
    // A format with no day or month letters falls back to day-first order.
    EXPECT_EQ(DateOrderOf("---"), os::DateOrder::DayMonthYear);
    EXPECT_EQ(FormatDateByFormat("YYYY/MM/DD", D(2019, 1, 31)), "2019.01.31");
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks inside a part still read as a shorter number ("1 " is January), while invalid or
    // empty text yields the default passed in, here 0.
    const Case cases[] = {
        {"2019.01.31", D(2019, 1, 31)},
        {"2019.1 .5 ", D(2019, 1, 5)},
        {"2019.02.29", 0},
        {"2020.02.29", D(2020, 2, 29)},
        {"    .  .  ", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DateByFormatOr("YYYY/MM/DD", c.text, 0), c.expected) << c.text;
    // Unlike DateByFormatOr, DateByFormat throws on an invalid date, and the message quotes the
    // text as given.
    EXPECT_THROW(DateByFormat("YYYY/MM/DD", "2019.13.01"), DateConversionError);
    try {
        DateByFormat("YYYY/MM/DD", "2019.13.01");
    } catch (const DateConversionError& e) {
        EXPECT_STREQ(e.what(), "'2019.13.01' is not a valid date");
    }
    // The Hungarian abbreviation for March is matched as month 3.
    EXPECT_EQ(MonthByName("márc", 4), 3);
}

TEST(TDateEdit, TextAndDateValue) {
    const os::FixedClock clock(os::EncodeDate(2019, 3, 15) + os::EncodeTime(14, 30, 5));
    TDateEdit e;
    EXPECT_EQ(e.Text(), "    .  .  ");
    EXPECT_EQ(e.DateValue(), 0);
    // The default button is 21 pixels wide, and the size hint leaves room for a full date plus the
    // button.
    EXPECT_EQ(e.ButtonWidth(), 21);
    EXPECT_GE(e.minimumSizeHint().width(), e.fontMetrics().horizontalAdvance("2019.12.28") + e.ButtonWidth());
    e.SetText("2019.02.29");
    EXPECT_EQ(e.DateValue(), 0);  // 2019 is no leap year
    e.SetText("2020.02.29");
    EXPECT_EQ(e.DateValue(), D(2020, 2, 29));
    // The half-day fraction is dropped from the text, and setting the value marks the edit
    // modified.
    e.SetDateValue(D(2019, 1, 31) + 0.5);
    EXPECT_EQ(e.Text(), "2019.01.31");
    EXPECT_TRUE(e.Modified());
    e.SetText("");
    EXPECT_EQ(e.Text(), "    .  .  ");
    e.SetModified(false);
    // Setting zero on an already empty edit changes nothing, so Modified stays false.
    e.SetDateValue(0);
    EXPECT_FALSE(e.Modified());
    // A day number that is no valid date empties the edit instead of throwing.
    e.SetDateValue(1e9);  // not a date: empties the edit
    EXPECT_EQ(e.Text(), "    .  .  ");
    // With DefaultToday an empty edit reads as the pinned today, 2019-03-15, even after zero is
    // set again.
    e.DefaultToday = true;
    EXPECT_EQ(e.DateValue(), D(2019, 3, 15));
    e.SetDateValue(0);
    EXPECT_EQ(e.DateValue(), D(2019, 3, 15));
}

TEST(TDateEdit, TwoDigitYearsWiden) {
    const os::FixedClock clock(os::EncodeDate(2019, 3, 15) + os::EncodeTime(14, 30, 5));
    TDateEdit e;
    e.SetYearDigits(dyTwo);
    e.SetText("19.01.31");
    // With the clock in 2019, "19" widens to 2019 but "59" widens to 1959.
    EXPECT_EQ(e.DateValue(), D(2019, 1, 31));
    e.SetText("59.01.31");
    EXPECT_EQ(e.DateValue(), D(1959, 1, 31));
    e.SetDateValue(D(2019, 3, 5));
    EXPECT_EQ(e.Text(), "19.03.05");
    e.SetYearDigits(dyFour);  // the date survives the new layout
    EXPECT_EQ(e.Text(), "2019.03.05");
}

TEST(TDateEdit, KeysTypingAndChange) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(14, 30, 5));
    FormHost host;
    auto* e = new TDateEdit(&host);
    int changes = 0, exits = 0, keyDowns = 0;
    e->OnChange = [&] { ++changes; };
    e->OnExit = [&] { ++exits; };
    e->OnKeyDown = [&](int& key, Qt::KeyboardModifiers) { keyDowns += key == 0; };
    host.Start(e);
    // Keypad + on an empty edit gives tomorrow: 2019-12-31 + 1 = 2020-01-01, with the whole text
    // selected.
    testsupport::KeypadKey(e, Qt::Key_Plus);
    EXPECT_EQ(e->DateValue(), D(2020, 1, 1));
    EXPECT_EQ(e->selectedText(), e->Text());
    // The key has been handled, so OnKeyDown receives it with its code set to 0, which the counter
    // counts.
    EXPECT_EQ(keyDowns, 1);  // the consumed key reaches OnKeyDown as 0
    testsupport::KeypadKey(e, Qt::Key_Minus);
    testsupport::KeypadKey(e, Qt::Key_Minus);
    EXPECT_EQ(e->DateValue(), D(2019, 12, 30));
    QTest::keyClicks(e, "t");
    EXPECT_EQ(e->DateValue(), D(2019, 12, 31));
    // A "+" typed as a character, unlike keypad +, neither steps the date nor enters the text.
    QTest::keyClicks(e, "+");  // swallowed
    EXPECT_EQ(e->DateValue(), D(2019, 12, 31));
    e->selectAll();
    changes = 0;
    QTest::keyClicks(e, "20190131");
    EXPECT_EQ(e->Text(), "2019.01.31");
    EXPECT_EQ(e->DateValue(), D(2019, 1, 31));
    // Each of the eight digits fires OnChange at least once.
    EXPECT_GE(changes, 8);
    host.Leave();
    EXPECT_EQ(exits, 1);
}

TEST(TDateEdit, CheckOnExitKeepsTheFocusOnABadDate) {
    FormHost host;
    auto* e = new TDateEdit(&host);
    e->CheckOnExit = true;
    int exits = 0;
    e->OnExit = [&] { ++exits; };
    host.Start(e);
    // 30 February fits the mask but is no valid date.
    e->SetText("2019.02.30");
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(ui::Ok);
    // The check shows its message, keeps the focus and skips OnExit, and the bad text stays for
    // correction.
    host.Leave();
    EXPECT_EQ(dialogs.Text(0), "'2019.02.30' is not a valid date");
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->Text(), "2019.02.30");
}

TEST(TDateEdit, PopupPositionKeepsTheCalendarOnScreen) {
    const QRect screen(0, 0, 800, 600);
    const QSize popup(187, 124);
    // epaRight lines up the right edges: x = 300 + 87 - 187 = 200, and y = 100 + 21 = 121, just
    // under the edit.
    EXPECT_EQ(PopupPosition(QRect(300, 100, 87, 21), popup, screen, epaRight), QPoint(200, 121));
    // Near the bottom the calendar opens above the edit.
    EXPECT_EQ(PopupPosition(QRect(300, 560, 87, 21), popup, screen, epaRight), QPoint(200, 436));
    // Right-aligned would leave the screen at the left: left edges line up.
    EXPECT_EQ(PopupPosition(QRect(10, 100, 87, 21), popup, screen, epaRight), QPoint(10, 121));
    // epaLeft at the right edge: right edges line up.
    EXPECT_EQ(PopupPosition(QRect(700, 100, 87, 21), popup, screen, epaLeft), QPoint(600, 121));
    // Right edges would give 877 - 187 = 690, which still ends past 800, so the popup is clamped
    // to 800 - 187 = 613.
    EXPECT_EQ(PopupPosition(QRect(790, 100, 87, 21), popup, screen, epaLeft), QPoint(613, 121));
}

TEST(TDateEdit, DropDownPicksADate) {
    FormHost host;
    auto* e = new TDateEdit(&host);
    e->setGeometry(250, 10, 87, 21);
    int changes = 0;
    e->OnChange = [&] { ++changes; };
    host.Start(e);
    e->SetDateValue(D(2019, 1, 31));
    changes = 0;
    QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier);  // ClickKey
    ASSERT_TRUE(e->PopupVisible());
    // Alt+Down opens the calendar on the edit's date, placed under the edit with right edges lined
    // up.
    TPopupCalendar* popup = e->PopupCalendar();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Calendar()->CalendarDate(), D(2019, 1, 31));
    EXPECT_EQ(popup->TitleLabel()->text(), "január, 2019");
    EXPECT_EQ(popup->pos(), e->mapToGlobal(QPoint(e->width() - popup->width(), e->height())));
    EXPECT_TRUE(e->isReadOnly());
    // While the calendar is open the edit is read-only, and navigation keys go to the calendar;
    // next month caps day 31 at February's 28.
    QTest::keyClick(e, Qt::Key_PageDown);  // forwarded: next month
    EXPECT_EQ(popup->Calendar()->CalendarDate(), D(2019, 2, 28));
    EXPECT_EQ(popup->TitleLabel()->text(), "február, 2019");
    QTest::keyClick(e, Qt::Key_Right);
    EXPECT_EQ(popup->Calendar()->CalendarDate(), D(2019, 3, 1));
    EXPECT_EQ(e->Text(), "2019.01.31");  // nothing taken yet
    // Return takes the calendar date into the edit, fires a single change and makes the edit
    // writable again.
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_FALSE(e->PopupVisible());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(e->Text(), "2019.03.01");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(e->isReadOnly());

    // Esc closes without taking the date.
    e->ButtonAction();
    // The month is moved before Esc, so the unchanged text shows the move was discarded.
    QTest::keyClick(e, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->Text(), "2019.03.01");

    // A click on a day closes the drop-down with that day; a blank cell does nothing.
    e->ButtonAction();
    TLocCalendar* cal = popup->Calendar();
    // Cell (0, 1) lies in the first week row before 1 March, so it is blank and the click leaves
    // the drop-down open.
    QTest::mouseClick(cal, Qt::LeftButton, {}, cal->CellRect(0, 1).center());  // before 1 March (a Friday)
    EXPECT_TRUE(e->PopupVisible());
    EXPECT_EQ(cal->CalendarDate(), D(2019, 3, 1));
    // The 15th is cell index 15 - offset, counted from row 1 because row 0 holds the day names; an
    // offset of -3, for example, gives index 18, which is column 4 and row 3.
    const int c = (15 - cal->MonthColumnOffset()) % 7, r = (15 - cal->MonthColumnOffset()) / 7 + 1;
    ASSERT_EQ(cal->CellCaption(c, r), "15");
    QTest::mouseClick(cal, Qt::LeftButton, {}, cal->CellRect(c, r).center());
    EXPECT_FALSE(e->PopupVisible());
    EXPECT_EQ(e->DateValue(), D(2019, 3, 15));
}

TEST(TDateEdit, ButtonPressWhileOpenAcceptsAndDoesNotReopen) {
    FormHost host;
    auto* e = new TDateEdit(&host);
    e->setGeometry(10, 10, 87, 21);
    host.Start(e);
    e->SetDateValue(D(2019, 5, 10));
    QTest::mouseClick(e->Button(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(e->PopupVisible());
    // A day chosen in the calendar; the second button press takes it instead of closing and
    // reopening.
    e->PopupCalendar()->Calendar()->SetDay(20);
    QTest::mouseClick(e->Button(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(e->PopupVisible());
    EXPECT_EQ(e->DateValue(), D(2019, 5, 20));
}

TEST(TDateEdit, NearTheScreenBottomTheCalendarOpensAbove) {
    FormHost host;
    auto* e = new TDateEdit(&host);
    e->setGeometry(10, 200, 87, 21);
    host.Start(e);
    const QRect screen = host.screen()->geometry();
    // Moves the host low enough that the 124-pixel calendar would not fit below the edit.
    host.move(host.x(), screen.bottom() - 230 - (host.frameGeometry().height() - host.height()));
    const QPoint editTop = e->mapToGlobal(QPoint(0, 0));
    ASSERT_GT(editTop.y() + e->height() + 124, screen.bottom());
    e->ButtonAction();
    ASSERT_TRUE(e->PopupVisible());
    // Above the edit means the calendar's bottom meets the edit's top.
    EXPECT_EQ(e->PopupCalendar()->y(), editTop.y() - e->PopupCalendar()->height());
    // Closes without taking a date, so no open popup outlives the test.
    e->ClosePopup(false);
}

TEST(TDateEdit, ReadOnlyDirectInputAndNoButton) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(14, 30, 5));
    FormHost host;
    auto* e = new TDateEdit(&host);
    host.Start(e);
    e->SetReadOnly(true);
    // A read-only edit opens no calendar and takes no typing.
    e->ButtonAction();
    EXPECT_FALSE(e->PopupVisible());
    QTest::keyClicks(e, "2019");
    EXPECT_EQ(e->Text(), "    .  .  ");
    e->SetReadOnly(false);
    // Without direct input typing is refused, but the calendar still opens.
    e->SetDirectInput(false);
    QTest::keyClicks(e, "2019");
    EXPECT_EQ(e->Text(), "    .  .  ");
    e->ButtonAction();
    ASSERT_TRUE(e->PopupVisible());
    // Accepting the calendar on an empty edit takes today, 2019-12-31.
    e->ClosePopup(true);  // the calendar still works
    EXPECT_EQ(e->DateValue(), D(2019, 12, 31));
    e->SetDirectInput(true);
    // With no button, Alt+Down opens nothing, while keypad + still steps the date.
    e->SetButtonWidth(0);
    EXPECT_EQ(e->ButtonWidth(), 0);
    QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(e->PopupVisible());
    testsupport::KeypadKey(e, Qt::Key_Plus);
    EXPECT_EQ(e->DateValue(), D(2020, 1, 1));
    e->SetCalendarHints({"a", "b", "c", "d", "e", "f"});
    // Of the six hints only four are kept.
    EXPECT_EQ(e->CalendarHints().size(), 4);
}

// A form locks its edits as line edits (QLineEdit::setReadOnly): the lock is
// the control's own, so no way in changes the date, and no closing calendar
// lifts it. Unlocked, every way works again.
TEST(TDateEdit, ALockAsALineEditHoldsForTheButtonAndEveryKey) {
    const os::FixedClock clock(os::EncodeDate(2019, 12, 31) + os::EncodeTime(14, 30, 5));
    FormHost host;
    auto* e = new TDateEdit(&host);
    e->setGeometry(10, 10, 87, 21);
    host.Start(e);
    e->SetDateValue(D(2019, 12, 20));
    QLineEdit* line = e;
    // The lock is set through the QLineEdit base, yet the edit's ReadOnly reports it too.
    line->setReadOnly(true);
    EXPECT_TRUE(e->ReadOnly());
    // The clipboard holds a valid date, so a paste would change the text if the lock let it
    // through.
    QApplication::clipboard()->setText("2020.01.20");
    const struct {
        const char* way;
        std::function<void()> press;
    } ways[] = {
        {"calendar button", [e] { QTest::mouseClick(e->Button(), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"Alt+Down", [e] { QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier); }},
        {"keypad +", [e] { testsupport::KeypadKey(e, Qt::Key_Plus); }},
        {"keypad -", [e] { testsupport::KeypadKey(e, Qt::Key_Minus); }},
        {"T", [e] { QTest::keyClicks(e, "T"); }},
        {"digits", [e] { QTest::keyClicks(e, "20200120"); }},
        {"Delete", [e] { QTest::keyClick(e, Qt::Key_Delete); }},
        {"paste", [e] { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); }},
    };
    // After each way the text is unchanged and no calendar is open, and no way lifts the lock.
    for (const auto& w : ways) {
        e->selectAll();
        w.press();
        EXPECT_FALSE(e->PopupVisible()) << w.way;
        EXPECT_EQ(e->Text(), "2019.12.20") << w.way;
        EXPECT_TRUE(e->isReadOnly()) << w.way;
    }

    line->setReadOnly(false);
    EXPECT_FALSE(e->ReadOnly());
    // Unlocked, keypad + steps again: 2019-12-20 becomes 2019-12-21.
    testsupport::KeypadKey(e, Qt::Key_Plus);
    EXPECT_EQ(e->DateValue(), D(2019, 12, 21));
    QTest::mouseClick(e->Button(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(e->PopupVisible());
    // Closing the calendar with Return leaves an unlocked edit writable.
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_FALSE(e->isReadOnly());
}

TEST(TDateEdit, DialogStyleAndAcceptHook) {
    TDateEdit e;
    e.SetCalendarStyle(csDialog);
    // In dialog style there is no drop-down calendar object; ButtonAction runs a modal dialog,
    // which the scripted answer accepts.
    EXPECT_EQ(e.PopupCalendar(), nullptr);
    e.SetDateValue(D(2019, 1, 31));
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerModal([](QDialog& d) {
        auto& dlg = static_cast<TSelectDateDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Select a Date");
        EXPECT_EQ(dlg.TitleLabel->text(), "január, 2019");
        // Inside the calendar Tab moves a month forward, capping 31 January at 28 February.
        QTest::keyClick(dlg.Calendar, Qt::Key_Tab);  // a month forward, not the focus
        EXPECT_EQ(dlg.PickedDate(), D(2019, 2, 28));
        // Ctrl+PageDown then moves a year forward, which is how the date reaches 2020-02-28.
        QTest::keyClick(dlg.Calendar, Qt::Key_PageDown, Qt::ControlModifier);
        return int(QDialog::Accepted);
    });
    double seen = 0;
    // The hook sees the picked date, and setting accept to true lets it into the edit.
    e.OnAcceptDate = [&](double& d, bool& accept) {
        seen = d;
        accept = true;
    };
    e.ButtonAction();
    EXPECT_EQ(seen, D(2020, 2, 28));
    EXPECT_EQ(e.DateValue(), D(2020, 2, 28));
}

TEST(TCalendarGrid, LayoutAndSteps) {
    const os::FixedClock clock(os::EncodeDate(2019, 3, 15) + os::EncodeTime(14, 30, 5));
    TCalendarGrid g;
    // The grid starts the week on Monday by default, so Sunday the 1st sits in the last column
    // with blank cells before it.
    g.SetCalendarDate(D(2019, 9, 15));  // 1 September 2019 is a Sunday
    EXPECT_EQ(g.CellCaption(6, 1), "1");
    EXPECT_EQ(g.CellCaption(0, 1), "");
    EXPECT_EQ(g.CellCaption(0, 0), "H");
    EXPECT_EQ(g.CellCaption(6, 0), "V");
    EXPECT_EQ(g.SelectedColumn(), 6);  // the 15th is a Sunday
    EXPECT_EQ(g.SelectedRow(), 3);
    g.SetCalendarDate(D(2019, 1, 31));
    g.MonthForward();
    EXPECT_EQ(g.CalendarDate(), D(2019, 2, 28));
    g.SetCalendarDate(D(2020, 1, 31));
    g.MonthForward();
    EXPECT_EQ(g.CalendarDate(), D(2020, 2, 29));
    g.YearForward();
    EXPECT_EQ(g.CalendarDate(), D(2021, 2, 28));
    g.SetCalendarDate(D(2019, 3, 1));
    // Left and Right step one day across month and year boundaries.
    g.HandleKey(Qt::Key_Left, {});
    EXPECT_EQ(g.CalendarDate(), D(2019, 2, 28));
    g.SetCalendarDate(D(2019, 12, 31));
    g.HandleKey(Qt::Key_Right, {});
    EXPECT_EQ(g.CalendarDate(), D(2020, 1, 1));
    // "t" jumps to the pinned today, 2019-03-15.
    g.HandleChar('t');
    EXPECT_EQ(g.CalendarDate(), D(2019, 3, 15));
    // Month ends and leap years: the day is kept, capped at the month reached.
    struct Step {
        double from;
        void (TCalendarGrid::*step)();
        double to;
    };
    const Step steps[] = {
        {D(2020, 3, 31), &TCalendarGrid::MonthBack, D(2020, 2, 29)},
        {D(2019, 3, 31), &TCalendarGrid::MonthBack, D(2019, 2, 28)},
        {D(2019, 12, 31), &TCalendarGrid::MonthForward, D(2020, 1, 31)},
        {D(2019, 1, 15), &TCalendarGrid::MonthBack, D(2018, 12, 15)},
        {D(2020, 2, 29), &TCalendarGrid::YearBack, D(2019, 2, 28)},
        {D(2019, 2, 28), &TCalendarGrid::YearForward, D(2020, 2, 28)},
    };
    // Each step runs through a member pointer on the same grid, and the failure message names the
    // starting date.
    for (const Step& s : steps) {
        g.SetCalendarDate(s.from);
        (g.*s.step)();
        EXPECT_EQ(g.CalendarDate(), s.to) << os::DateToText(s.from);
    }
    g.SetCalendarDate(D(2020, 3, 1));
    g.HandleKey(Qt::Key_Left, {});
    EXPECT_EQ(g.CalendarDate(), D(2020, 2, 29));
    // Date parts out of range are ignored.
    g.SetCalendarDate(D(2019, 4, 10));
    // Month 13, day 31 in April and year 0 are each ignored, so the date stays 2019-04-10.
    g.SetMonth(13);
    g.SetDay(31);
    g.SetYear(0);
    EXPECT_EQ(g.CalendarDate(), D(2019, 4, 10));
    // With Sunday first, the Sunday caption moves to column 0.
    g.SetStartOfWeek(Sun);
    EXPECT_EQ(g.CellCaption(0, 0), "V");
}
