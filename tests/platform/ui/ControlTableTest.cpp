/*
 * Tests for ui::ControlBuilder, which turns tables of ui::ControlRow into child controls of a
 * form, stores each control in the row's member pointer, and wires them to shared handlers. Each
 * test declares a small form struct of null pointers, builds one or more tables into the form or
 * into a container made by an earlier table, and then checks captions, tags, hints, grid cells,
 * tab pages, splitter panes and focus order. Tables for pages or panes must be built after the
 * table that made their container, because their parent is read from the form. Other tests drive
 * keys and clicks through QTest and check which handler fired, where the focus went, and that
 * tables not matching their form throw std::logic_error.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <map>
#include <span>

#include "platform/ui/ControlKinds.h"
#include "platform/ui/ControlTable.h"
#include "support/ActiveWindow.h"

namespace {

// The members stay null until Build. The tests then expect each one to point to the control its
// table row made.
struct PageForm : QWidget {
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

using F = PageForm;

// clang-format off
const ui::ControlRow<F> kHead[] = {
//   member          kind                 name            caption or field  cell          tag  hint
    {&F::Label1,     ui::Label,           "Label1",       "Kód :",          {0, 0}},
    {&F::Edit1,      ui::Edit.Coded("3"), "Edit1",        "",               {0, 1},       1,   "F2"},
    {&F::PageControl1, ui::PageControl,   "PageControl1", "",               {1, 0, 1, 2}},
    {&F::TabSheet1,  ui::TabPage,         "TabSheet1",    "Általános",      {}},
    {&F::TabSheet2,  ui::TabPage,         "TabSheet2",    "Feladás",        {}},
};
// Built into TabSheet1, so its cells refer to that page's own grid, not the form's.
const ui::ControlRow<F> kFirstPage[] = {
    {&F::Edit2,      ui::Edit,            "Edit2",        "",               {0, 1}},
    {&F::CheckBox1,  ui::CheckBox,        "CheckBox1",    "Kifizethető :",  {1, 1},       2},
    {&F::Edit3,      ui::Edit.Hidden(),   "Edit3",        "",               {2, 1}},
};
// The member-less row still makes a label, which can only be reached by object name.
const ui::ControlRow<F> kSecondPage[] = {
    {&F::Edit4,      ui::Edit.Disabled(), "Edit4",        "",               {0, 0}},
    {{},             ui::Label,           "Label9",       "nincs tagja",    {0, 1}},
};
// Built last, so these controls come after every page's controls in the focus chain.
const ui::ControlRow<F> kButtons[] = {
    {&F::BitBtn1,    ui::GlyphButton,     "BitBtn1",      "-",              {3, 0},       1,   "-"},
    {&F::BitBtn2,    ui::Button,          "BitBtn2",      "Rögzítés",       {3, 1},       11},
};
// clang-format on

// The page form built with the handlers logging what they are told.
struct ControlTableTest : testing::Test {
    // The handlers are set before the first Build, so all four tables are built while they are in
    // place. Head must be built first, because it fills TabSheet1 and TabSheet2, the parents of
    // the page tables.
    void SetUp() override {
        ui::ControlBuilder b;
        b.events.OnClick = [this](QWidget* w) { Log("click", w); };
        b.events.OnChange = [this](QWidget* w) { Log("change", w); };
        b.events.OnExit = [this](QWidget* w) { Log("exit", w); };
        // Only Return is logged. Setting key to 0 consumes it, so the edit never sees it. Other
        // keys pass through untouched.
        b.events.OnKeyDown = [this](QWidget* w, int& key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_Return) return;
            Log("enter", w);
            key = 0;
        };
        b.Build(form, &form, kHead);
        b.Build(form, form.TabSheet1, kFirstPage);
        b.Build(form, form.TabSheet2, kSecondPage);
        b.Build(form, &form, kButtons);
    }
    // An entry reads action, object name and tag, e.g. "click BitBtn2 11". A row with no tag logs
    // 0, as Edit2 does.
    void Log(const char* what, QWidget* w) {
        log.push_back(std::string(what) + " " + w->objectName().toStdString() + " " +
                      std::to_string(ui::TagOf(w)));
    }
    void Activate() { testsupport::Activate(form); }

    PageForm form;
    std::vector<std::string> log;
};

// The expected grid cell of the named control. Single cells have spans of 1.
struct Placement {
    const char* name;
    int row, column, rowSpan, columnSpan;
};

}  // namespace

TEST_F(ControlTableTest, ControlsAreNamedTaggedAndPlacedAsTabled) {
    EXPECT_EQ(form.Label1->text(), "Kód :");
    EXPECT_EQ(form.CheckBox1->text(), "Kifizethető :");
    EXPECT_EQ(form.BitBtn2->text(), "Rögzítés");
    EXPECT_EQ(form.Edit1->toolTip(), "F2");
    // Edit.Coded("3") gives the edit the value set "3", while a plain Edit gives "".
    EXPECT_EQ(ui::TagOf(form.Edit1), 1);
    EXPECT_EQ(ui::ValueSetOf(form.Edit1), "3");
    EXPECT_EQ(ui::ValueSetOf(form.Edit2), "");
    EXPECT_EQ(ui::TagOf(form.BitBtn2), 11);
    // The glyph button takes no focus, which keeps it out of the tab chain checked below.
    EXPECT_EQ(form.BitBtn1->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(form.Edit3->isHidden());
    EXPECT_FALSE(form.Edit4->isEnabled());
    // A row without a member is reached by its object name.
    ASSERT_NE(form.findChild<QLabel*>("Label9"), nullptr);
    EXPECT_EQ(form.findChild<QLabel*>("Label9")->parentWidget(), form.TabSheet2);

    // The TabPage rows become the page control's tabs in row order, with their captions as tab
    // text.
    ASSERT_EQ(form.PageControl1->count(), 2);
    EXPECT_EQ(form.PageControl1->widget(1), form.TabSheet2);
    EXPECT_EQ(form.PageControl1->tabText(0), "Általános");

    // PageControl1's cell {1, 0, 1, 2} is row 1, column 0, one row high and two columns wide.
    // Edit2's (0, 1) is a cell of TabSheet1's grid.
    const Placement placements[] = {
        {"Label1", 0, 0, 1, 1}, {"Edit1", 0, 1, 1, 1},     {"PageControl1", 1, 0, 1, 2},
        {"Edit2", 0, 1, 1, 1},  {"CheckBox1", 1, 1, 1, 1}, {"BitBtn2", 3, 1, 1, 1},
    };
    for (const Placement& p : placements) {
        auto* w = form.findChild<QWidget*>(p.name);
        // Each control is looked up in its parent's layout, which is the form's grid or a page's
        // grid.
        auto* grid = qobject_cast<QGridLayout*>(w->parentWidget()->layout());
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(std::vector({row, column, rowSpan, columnSpan}),
                  std::vector({p.row, p.column, p.rowSpan, p.columnSpan}))
            << p.name;
    }
}

// The rows of all four tables give one focus order: head, first page, second page, buttons. The
// hidden Edit3 and the disabled Edit4 keep their places in it.
TEST_F(ControlTableTest, TabOrderFollowsTheRowsAcrossTables) {
    const std::vector<QWidget*> tabled = {form.Edit1, form.PageControl1, form.Edit2,  form.CheckBox1,
                                          form.Edit3, form.Edit4,        form.BitBtn2};
    std::vector<QWidget*> chain;
    QWidget* w = form.Edit1;
    // The focus chain is a ring, so the walk stops when it comes back to Edit1. Only tabled
    // widgets are kept, which filters out labels and pages.
    do {
        if (std::find(tabled.begin(), tabled.end(), w) != tabled.end()) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != form.Edit1);
    EXPECT_EQ(chain, tabled);
}

// Expected log, traced: typing "7" logs a change and Enter is logged and consumed. Both buttons
// log a click with their tags. Moving the focus to the check box makes Edit1 log its exit.
// Clicking Edit2 makes the check box log its exit, then Edit2 logs a click with tag 0.
TEST_F(ControlTableTest, SharedHandlersHearTheirControls) {
    Activate();
    form.Edit1->setFocus();
    QTest::keyClicks(form.Edit1, "7");
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    form.BitBtn1->click();
    form.BitBtn2->click();
    // Brings TabSheet1 to the front so the check box on it is visible and can take the focus.
    form.PageControl1->setCurrentIndex(0);
    form.CheckBox1->setFocus();  // leaves Edit1
    form.CheckBox1->click();
    QTest::mouseClick(form.Edit2, Qt::LeftButton);  // leaves the check box
    EXPECT_EQ(log, (std::vector<std::string>{"change Edit1 1", "enter Edit1 1", "click BitBtn1 1",
                                             "click BitBtn2 11", "exit Edit1 1", "click CheckBox1 2",
                                             "exit CheckBox1 2", "click Edit2 0"}));
    // Had Enter reached the edit, the text could differ. "7" alone shows the handler's key = 0
    // consumed it.
    EXPECT_EQ(form.Edit1->text(), "7");  // the consumed Enter reached nothing
}

// Each table is wrong for its form in one way. Label1 is a QLabel* but the row asks for an Edit,
// and a TabPage row is built straight onto the form with no page control above it. Every such case
// must throw rather than build.
TEST(ControlTable, ATableThatDoesNotMatchItsFormIsRefused) {
    PageForm form;
    ui::ControlBuilder b;
    const ui::ControlRow<F> wrongType[] = {{&F::Label1, ui::Edit, "Label1"}};
    EXPECT_THROW(b.Build(form, &form, wrongType), std::logic_error);
    const ui::ControlRow<F> tabWithoutPages[] = {{&F::TabSheet1, ui::TabPage, "TabSheet1", "Általános"}};
    EXPECT_THROW(b.Build(form, &form, tabWithoutPages), std::logic_error);
    // A kind that makes no control is an error of the table, not a crash.
    const ui::ControlKind nothing{
        "Nothing", [](const ui::ControlDecl&, const ui::KindContext&) -> QWidget* { return nullptr; }};
    const ui::ControlRow<F> madeNothing[] = {{&F::Label1, nothing, "Label1"}};
    EXPECT_THROW(b.Build(form, &form, madeNothing), std::logic_error);
    // ControlCast refuses a null widget with the same exception.
    EXPECT_THROW(ui::ControlCast<QLabel>(nullptr), std::logic_error);
}

namespace {

struct PaneForm : QWidget {
    QSplitter* Splitter1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
};

}  // namespace

// Two ListBox rows are placed in a splitter that the window table made. The splitter must be
// vertical and have no layout.
TEST(ControlTable, ASplitterTakesItsRowsAsPanesInRowOrder) {
    using P = PaneForm;
    // clang-format off
    const ui::ControlRow<P> window[] = {
        {&P::Splitter1, ui::Splitter, "Splitter1", "", {0, 0}},
        {&P::ComboBox1, ui::ComboBox, "ComboBox1", "", {1, 0}},
    };
    // Cells mean nothing in a splitter: the rows' order places the panes.
    const ui::ControlRow<P> panes[] = {
        {&P::ListBox2,  ui::ListBox,  "ListBox2",  "", {0, 1}},
        {&P::ListBox1,  ui::ListBox,  "ListBox1",  "", {0, 0}},
    };
    // clang-format on
    PaneForm form;
    std::vector<std::string> log;
    ui::ControlBuilder b;
    b.events.OnChange = [&log](QWidget* w) { log.push_back(w->objectName().toStdString()); };
    b.Build(form, &form, window);
    // The panes table is built into the splitter, which exists only after the window table.
    b.Build(form, form.Splitter1, panes);

    EXPECT_EQ(form.Splitter1->orientation(), Qt::Vertical);
    EXPECT_EQ(form.Splitter1->layout(), nullptr);
    ASSERT_EQ(form.Splitter1->count(), 2);
    // The panes follow row order, so ListBox2 comes first despite its cell (0, 1).
    EXPECT_EQ(form.Splitter1->widget(0), form.ListBox2);
    EXPECT_EQ(form.Splitter1->widget(1), form.ListBox1);
    // The panes are built after the window table, so they follow ComboBox1 in the focus chain.
    EXPECT_EQ(form.ComboBox1->nextInFocusChain(), form.ListBox2);

    // addItems on an empty combo box moves its current index from -1 to 0, and setCurrentIndex(1)
    // moves it again. That gives two change entries.
    form.ComboBox1->addItems({"001", "002"});
    form.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ComboBox1", "ComboBox1"}));
}

namespace {

struct MemoForm : QWidget {
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace

// A memo shows its lines and cannot be typed into; Tab goes on to the next
// control instead of into the text.
TEST(ControlTable, AMemoShowsItsLinesReadOnly) {
    using M = MemoForm;
    // clang-format off
    const ui::ControlRow<M> rows[] = {
        {&M::Memo1,   ui::Memo,   "Memo1",   "FIGYELEM!\nElső sor", {0, 0}},
        {&M::BitBtn1, ui::Button, "BitBtn1", "Ment",                {1, 0}},
    };
    // clang-format on
    MemoForm form;
    ui::ControlBuilder b;
    b.Build(form, &form, rows);
    // The caption's "\n" splits it into two lines, so the document has two blocks.
    EXPECT_EQ(form.Memo1->document()->blockCount(), 2);
    EXPECT_EQ(form.Memo1->document()->findBlockByNumber(1).text(), "Első sor");

    // The window must be shown and active before key clicks and focusWidget() work with the real
    // focus.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Memo1->setFocus();
    // The typed "x" must not change the text, and Tab must move the focus to BitBtn1 rather than
    // insert into the memo.
    QTest::keyClicks(form.Memo1, "x");
    QTest::keyClick(form.Memo1, Qt::Key_Tab);
    EXPECT_EQ(form.Memo1->toPlainText(), "FIGYELEM!\nElső sor");
    EXPECT_EQ(QApplication::focusWidget(), form.BitBtn1);
}

namespace {

struct PagesForm : QWidget {
    QLineEdit* Edit1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

}  // namespace

// A field above a page control, three pages (the middle one with nothing to
// type into) and a button: Tab goes from the field into the page in front,
// from a page's last field to the next page's first, bringing it to the
// front, and past the last page to the button; Shift+Tab goes back the same
// way. The tabs never take the focus, where what is typed would be lost. A
// page control that opens its form keeps its tabs as a stop.
TEST(ControlTable, TabGoesFromTheFieldsAboveThroughThePagesAndBack) {
    using P = PagesForm;
    // clang-format off
    const ui::ControlRow<P> head[] = {
        {&P::Edit1,        ui::Edit,            "Edit1",        "",     {0, 0}},
        {&P::PageControl1, ui::PageControl,     "PageControl1", "",     {1, 0}},
        {&P::TabSheet1,    ui::TabPage,         "TabSheet1",    "Egy"},
        {&P::TabSheet2,    ui::TabPage,         "TabSheet2",    "Kettő"},
        {&P::TabSheet3,    ui::TabPage,         "TabSheet3",    "Három"},
    };
    const ui::ControlRow<P> first[] = {
        {&P::Edit2,        ui::Edit,            "Edit2",        "",     {0, 0}},
        {&P::Edit3,        ui::Edit,            "Edit3",        "",     {1, 0}},
    };
    const ui::ControlRow<P> second[] = {
        {&P::Edit4,        ui::Edit.Disabled(), "Edit4",        "",     {0, 0}},
    };
    const ui::ControlRow<P> third[] = {
        {&P::Edit5,        ui::Edit,            "Edit5",        "",     {0, 0}},
    };
    const ui::ControlRow<P> buttons[] = {
        {&P::BitBtn1,      ui::Button,          "BitBtn1",      "Rögzítés", {2, 0}},
    };
    // clang-format on
    PagesForm form;
    ui::ControlBuilder b;
    // Head first, because its rows make the three pages that the next three tables are built into.
    b.Build(form, &form, head);
    b.Build(form, form.TabSheet1, first);
    b.Build(form, form.TabSheet2, second);
    b.Build(form, form.TabSheet3, third);
    b.Build(form, &form, buttons);
    testsupport::Activate(form);
    form.Edit1->setFocus();
    // Each step sends the key to whatever has the focus, then records its name and the page in
    // front, e.g. "Edit5 2".
    const auto walk = [&](Qt::Key key, int steps) {
        std::vector<std::string> seen;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* w = QApplication::focusWidget();
            seen.push_back((w ? w->objectName().toStdString() : "") + " " +
                           std::to_string(form.PageControl1->currentIndex()));
        }
        return seen;
    };
    // From Edit3, Tab skips page 1, whose only edit is disabled, lands on Edit5 and brings page 2
    // to the front. From there it goes to the button.
    EXPECT_EQ(walk(Qt::Key_Tab, 4), (std::vector<std::string>{"Edit2 0", "Edit3 0", "Edit5 2", "BitBtn1 2"}));
    EXPECT_EQ(walk(Qt::Key_Backtab, 4),
              (std::vector<std::string>{"Edit5 2", "Edit3 0", "Edit2 0", "Edit1 0"}));
    // With Edit1 focused and page 2 in front, Tab enters the page in front, not the first page.
    form.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(walk(Qt::Key_Tab, 1), std::vector<std::string>{"Edit5 2"});

    PagesForm opening;
    ui::ControlBuilder ob;
    // Head without Edit1, so the page control is the form's first control and its tab bar keeps a
    // tab stop.
    ob.Build(opening, &opening, std::span(head).subspan(1));
    ob.Build(opening, opening.TabSheet1, first);
    EXPECT_TRUE(opening.PageControl1->tabBar()->focusPolicy() & Qt::TabFocus);
}

namespace {

// A dialog, so Enter on a button would otherwise also reach the dialog's default-button handling.
struct DeskForm : QDialog {
    QLineEdit* Edit1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QToolButton* BitBtn2 = nullptr;
};

// A field, a grid, a field, a grid that is no tab stop (clicked into only),
// a button with auto-default off as the forms have it, and a tool button.
struct DeskKeys : testing::Test {
    // DBGrid2's ClickFocus is set after Build and overrides whatever policy the DBGrid kind gave
    // it. BitBtn2 is made by hand, not from the table.
    void SetUp() override {
        using D = DeskForm;
        // clang-format off
        const ui::ControlRow<D> rows[] = {
            {&D::Edit1,   ui::Edit,   "Edit1",   "", {0, 0}},
            {&D::DBGrid1, ui::DBGrid, "DBGrid1", "", {1, 0}},
            {&D::Edit2,   ui::Edit,   "Edit2",   "", {2, 0}},
            {&D::DBGrid2, ui::DBGrid, "DBGrid2", "", {3, 0}},
            {&D::BitBtn1, ui::Button, "BitBtn1", "Rögzítés", {4, 0}},
        };
        // clang-format on
        ui::ControlBuilder b;
        b.Build(form, &form, rows);
        form.DBGrid2->setFocusPolicy(Qt::ClickFocus);
        form.BitBtn1->setAutoDefault(false);
        form.BitBtn2 = new QToolButton(&form);
        form.BitBtn2->setFocusPolicy(Qt::StrongFocus);
        // Counts clicked() per button, so a key that clicked twice would show 2.
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{form.BitBtn1, form.BitBtn2})
            QObject::connect(button, &QAbstractButton::clicked, [this, button] { ++clicks[button]; });
    }

    DeskForm form;
    std::map<QAbstractButton*, int> clicks;
};

}  // namespace

// Enter (or the keypad's) on a focused button clicks it once, as Space does,
// whatever its auto-default; a held Enter clicks once, and Ctrl+Enter is left
// to the form.
TEST_F(DeskKeys, EnterOnAButtonClicksItOnceAsSpaceDoes) {
    testsupport::Activate(form);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        int clicks;
    };
    // Return, keypad Enter and Space each click once. A repeated Return and Ctrl+Return click
    // nothing.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, false, 1},      {Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {Qt::Key_Space, Qt::NoModifier, false, 1},       {Qt::Key_Return, Qt::NoModifier, true, 0},
        {Qt::Key_Return, Qt::ControlModifier, false, 0},
    };
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{form.BitBtn1, form.BitBtn2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(button->objectName().toStdString() + " " + std::to_string(c.key));
            clicks.clear();
            button->setFocus();
            // The auto-repeat press is sent alone, with no release, carrying "\r" as its text.
            if (c.repeat) {
                QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral("\r"), true);
                QApplication::sendEvent(button, &press);
            } else {
                QTest::keyClick(button, c.key, c.modifiers);
            }
            EXPECT_EQ(clicks[button], c.clicks);
        }
    }
}

// Tab leaves a grid for the next control, and passes a grid that is no tab
// stop without landing on it.
TEST_F(DeskKeys, TabLeavesAGridAndPassesOneWithoutATabStop) {
    // From DBGrid1, Tab reaches Edit2, then skips DBGrid2, which is ClickFocus only, and lands on
    // BitBtn1. Even when focused by code, DBGrid2 passes Tab on to BitBtn1.
    testsupport::Activate(form);
    QStringList seen;
    form.DBGrid1->setFocus();
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    form.DBGrid2->setFocus();
    QTest::keyClick(form.DBGrid2, Qt::Key_Tab);
    seen << QApplication::focusWidget()->objectName();
    EXPECT_EQ(seen, QStringList({"Edit2", "BitBtn1", "BitBtn1"}));
}
