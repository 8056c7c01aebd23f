// Every form the main window can open, created on a company offscreen: its
// controls named once each, its bound fields known to the table layouts, its
// tab order as its control tables list the controls, no default button, a
// maintenance form opening on "Felvitel", and the data module given back as
// the form found it when it closes; on the list frame and the monthly
// declaration's run forms Enter in a field presses no button, and Enters
// from any field or option keep the form open until its start button is
// chosen. The checks themselves are shown on small
// widget trees and on forms made for the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <map>
#include <memory>
#include <set>

#include "app/FormList.h"
#include "core/CegKival.h"
#include "core/FormTables.h"
#include "core/ListForm.h"
#include "core/MainWindowLink.h"
#include "core/TableCatalog.h"
#include "core/TableLayouts.h"
#include "core/TableLoan.h"
#include "masterdata/MaintenanceForm.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/DialogScript.h"
#include "support/ActiveWindow.h"
#include "support/CompanyFixture.h"
#include "support/DataModuleState.h"
#include "support/TestCompany.h"
#include "tax/monthly/MABKeret.h"
#include "tax/monthly/MABosszesites.h"

namespace {

using Problems = std::vector<std::string>;

std::string Name(const QObject* o) { return o->objectName().toStdString(); }

// Widgets that hold the form's controls; the parts of any other control are
// its own business and go unchecked.
bool HoldsControls(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
           m == &QDialog::staticMetaObject || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w) ||
           qobject_cast<const QScrollArea*>(w) || qobject_cast<const QSplitter*>(w) ||
           qobject_cast<const QDialog*>(w);
}

// Qt's own parts of a container (a tab widget's stack, a scroll area's view,
// a dialog's size grip).
bool QtPart(const QWidget* w) {
    return w->objectName().startsWith("qt_") || qobject_cast<const QSizeGrip*>(w) ||
           qobject_cast<const QScrollBar*>(w);
}

void Controls(const QWidget* parent, std::vector<const QWidget*>& out) {
    for (const QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow()) continue;  // a dialog the form keeps for later
        if (!QtPart(w)) out.push_back(w);
        if (QtPart(w) || HoldsControls(w)) Controls(w, out);
    }
}

// The controls of a form: every widget inside its containers, down to the
// controls but not into them.
std::vector<const QWidget*> Controls(const QWidget& root) {
    std::vector<const QWidget*> out;
    Controls(&root, out);
    return out;
}

// The tab page a control stands on, or nullptr. The pages of one record's
// tables may name their inputs by the same fields: a form finds an input
// through its page.
const QWidget* TabPageOf(const QWidget* w) {
    for (; w && w->parentWidget(); w = w->parentWidget())
        if (w->parentWidget()->objectName() == "qt_tabwidget_stackedwidget") return w;
    return nullptr;
}

// An unnamed control, and a name given to two controls of one page. A
// caption nobody reads back may go unnamed.
Problems NameProblems(const QWidget& root) {
    Problems problems;
    std::map<std::pair<const QWidget*, std::string>, int> seen;
    for (const QWidget* w : Controls(root)) {
        if (w->objectName().isEmpty() && qobject_cast<const QLabel*>(w)) continue;
        if (w->objectName().isEmpty())
            problems.push_back(std::string("unnamed ") + w->metaObject()->className() + " in " +
                               Name(w->parentWidget()));
        else if (++seen[{TabPageOf(w), Name(w)}] == 2)
            problems.push_back("name twice: " + Name(w));
    }
    return problems;
}

// A bound control whose table's layout does not hold its field.
Problems FieldProblems(const QWidget& root) {
    Problems problems;
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        const ui::BoundField bound = ui::BoundFieldOf(w);
        if (!bound.source) continue;
        const TableLayout* layout = SourceLayout(bound.source);
        bool known = layout && layout->Field(bound.field);
        if (layout)
            for (const LookupLayout& l : layout->lookups) known |= l.name == bound.field;
        if (!known) problems.push_back(Name(w) + ": " + bound.field + " not in the table layouts");
    }
    return problems;
}

// Controls of one builder's tables that the tab order meets out of their
// rows' order. A form may put a control of its own tables between them.
Problems TabOrderProblems(const QWidget& root) {
    Problems problems;
    std::map<int, const QWidget*> last;  // by builder
    for (QWidget* w = root.nextInFocusChain(); w && w != &root; w = w->nextInFocusChain()) {
        const ui::TablePlace place = ui::TablePlaceOf(w);
        if (place.row == 0 || !(w->focusPolicy() & Qt::TabFocus) || w->window() != &root) continue;
        const QWidget*& before = last[place.builder];
        if (before && ui::TablePlaceOf(before).row > place.row)
            problems.push_back(Name(w) + " comes after " + Name(before));
        before = w;
    }
    return problems;
}

// Buttons or other controls the tab order puts between two rows that follow
// each other on one page of one builder's tables: Tab from the first field
// leaves the page's fields there, and what is typed next is lost.
Problems TabGapProblems(const QWidget& root) {
    Problems problems;
    std::map<int, std::pair<const QWidget*, bool>> last;  // by builder: the row, and a stranger since
    for (QWidget* w = root.nextInFocusChain(); w && w != &root; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != &root) continue;
        const ui::TablePlace place = ui::TablePlaceOf(w);
        if (place.row == 0) {
            for (auto& entry : last) entry.second.second = true;
            continue;
        }
        auto& [before, stranger] = last[place.builder];
        if (before && stranger && before->parentWidget() == w->parentWidget() &&
            ui::TablePlaceOf(before).row + 1 == place.row)
            problems.push_back("Tab from " + Name(before) + " leaves its page before " + Name(w));
        before = w;
        stranger = false;
    }
    return problems;
}

// A widget a user can reach on the form: shown, or on a page of a page
// control behind the one in front.
bool Reachable(const QWidget* w, const QWidget& root) {
    for (; w && w != &root; w = w->parentWidget())
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return w == &root;
}

bool IsButton(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
}

// Tab from the form's last field must meet the button that saves ("Rögzítés",
// "OK") before "Mégsem": one Enter there would throw away what was typed. The
// record buttons are off while none is typed, so the order is read whether
// they are enabled or not.
Problems SaveOrderProblems(const QWidget& root) {
    std::vector<const QWidget*> stops;
    for (const QWidget* w = root.nextInFocusChain(); w && w != &root; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->window() == &root && Reachable(w, root))
            stops.push_back(w);
    size_t last = stops.size();
    for (size_t i = 0; i < stops.size(); ++i)
        if (!IsButton(stops[i])) last = i;
    if (last == stops.size()) return {};
    for (size_t n = 1; n < stops.size(); ++n) {
        const QWidget* w = stops[(last + n) % stops.size()];
        if (!IsButton(w)) break;
        const QString caption = static_cast<const QAbstractButton*>(w)->text().remove(u'&');
        if (caption == QStringLiteral("Rögzítés") || caption == QStringLiteral("OK")) return {};
        if (caption == QStringLiteral("Mégsem"))
            return {"Tab from " + Name(stops[last]) + " reaches " + Name(w) + " (Mégsem) before the save"};
    }
    return {};
}

// Enter on each enabled button that takes the focus clicks it once, as Space
// does. What the buttons do is cut off first: the check hears the click only.
Problems ButtonKeyProblems(QWidget& root) {
    Problems problems;
    for (QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
        if (!IsButton(b) || b->window() != &root || !b->isEnabled() || !b->isVisible() ||
            b->focusPolicy() == Qt::NoFocus)
            continue;
        QObject::disconnect(b, &QAbstractButton::pressed, nullptr, nullptr);
        QObject::disconnect(b, &QAbstractButton::released, nullptr, nullptr);
        QObject::disconnect(b, &QAbstractButton::toggled, nullptr, nullptr);
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        int clicks = 0;
        QObject::connect(b, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        QTest::keyClick(b, Qt::Key_Return);
        const int byEnter = clicks;
        QTest::keyClick(b, Qt::Key_Space);
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        if (byEnter != 1 || clicks - byEnter != 1)
            problems.push_back(Name(b) + ": Enter clicks it " + std::to_string(byEnter) + " times, Space " +
                               std::to_string(clicks - byEnter));
    }
    return problems;
}

// A push button that Enter would press from a control that does not take
// Enter itself (a list, a read-only edit): a default or auto-default one. A
// question's button box keeps its default.
Problems DefaultButtonProblems(const QWidget& root) {
    Problems problems;
    for (const QPushButton* b : root.findChildren<QPushButton*>())
        if (b->window() == &root && !qobject_cast<const QDialogButtonBox*>(b->parentWidget()) &&
            (b->isDefault() || b->autoDefault()))
            problems.push_back(Name(b) + " is a default button");
    return problems;
}

// The fields and options of the form a user can reach by Tab, in Tab order.
std::vector<QWidget*> Fields(QWidget& root) {
    std::vector<QWidget*> fields;
    for (QWidget* w = root.nextInFocusChain(); w && w != &root; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->window() == &root && w->isEnabled() && w->isVisible() &&
            !IsButton(w))
            fields.push_back(w);
    return fields;
}

// Enter in each field of the form in turn, the focus put there first:
// it follows the form's Enter walk and presses no button. What the buttons
// do is cut off first.
Problems EnterInFieldsProblems(QWidget& root) {
    const std::vector<QWidget*> fields = Fields(root);
    Problems problems;
    QWidget* in = nullptr;
    QObject listening;  // the counting goes with it
    for (QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
        if (!IsButton(b) || b->window() != &root) continue;
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(b, &QAbstractButton::clicked, &listening,
                         [&, b] { problems.push_back("Enter in " + Name(in) + " presses " + Name(b)); });
    }
    for (QWidget* field : fields) {
        in = field;
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
    }
    return problems;
}

// From each field and option of the form in turn, Enter after Enter while
// the focus stays off the buttons: the form stays open, and the walk ends in
// a start button or stays among the fields, never on "Kilépés" or another
// button whose Enter would do what the user did not choose. Run once what
// the buttons do is cut off.
Problems EnterWalkProblems(QDialog& form, const std::vector<QPushButton*>& starts) {
    const std::vector<QWidget*> fields = Fields(form);
    Problems problems;
    for (QWidget* field : fields) {
        field->setFocus(Qt::TabFocusReason);
        for (size_t n = 0; n <= fields.size(); ++n) {
            QWidget* in = QApplication::focusWidget();
            if (!in || IsButton(in)) break;
            QTest::keyClick(in, Qt::Key_Return);
            if (!form.isVisible())
                return {Name(field) + ": " + std::to_string(n + 1) + " Enters close the form"};
        }
        QWidget* at = QApplication::focusWidget();
        if (at && IsButton(at) && std::find(starts.begin(), starts.end(), at) == starts.end())
            problems.push_back("Enter from " + Name(field) + " reaches " + Name(at));
    }
    return problems;
}

// Answers whatever a run asks as a user who wants out: No or Cancel to a
// question, Cancel to a file or print dialog, and closes a preview.
class AnswersEverything : public ui::DialogHook {
public:
    AnswersEverything() : previous_(ui::SetDialogHook(this)) {}
    ~AnswersEverything() override { ui::SetDialogHook(previous_); }
    ui::DialogAnswer Show(const ui::DialogRequest& r) override {
        for (int b : {ui::No, ui::Cancel, ui::Ok})
            if (r.kind != ui::DialogKind::Message || (r.buttons & b)) return {b, {}, 0};
        return {r.buttons, {}, 0};
    }

private:
    ui::DialogHook* previous_;
};

// Enter on each start button in turn runs it (the preview closed at once):
// the focus is back on the button pressed, whatever the run turned off in
// between, so the next Enter runs it again. A button its form keeps off
// until a field is filled is left.
Problems FocusAfterRunProblems(QDialog& form, const std::vector<QPushButton*>& starts) {
    Problems problems;
    const AnswersEverything answers;
    testsupport::Activate(form);
    for (QPushButton* b : starts) {
        if (!b->isEnabled() || !b->isVisible()) continue;
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Return);
        QApplication::processEvents();
        if (!form.isVisible()) return {"the run of " + Name(b) + " closed the form"};
        QWidget* at = QApplication::focusWidget();
        if (at != b)
            problems.push_back("after " + Name(b) + " the focus is on " + (at ? Name(at) : "nothing"));
    }
    return problems;
}

std::string Joined(const Problems& problems) {
    std::string s;
    for (const std::string& p : problems) s += "\n  " + p;
    return s;
}

// --- The checks on small trees ---------------------------------------------------------

struct Page {
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
};

// A page of three edits in a named group box, built from a table.
std::unique_ptr<QWidget> BuiltPage(Page& page, const char* second = "Edit2", const char* box = "GroupBox1") {
    auto root = std::make_unique<QWidget>();
    auto* group = new QGroupBox(root.get());
    group->setObjectName(box);
    // clang-format off
    const ui::ControlRow<Page> rows[] = {
        {&Page::Edit1, ui::Edit, "Edit1",  "", {0, 0}},
        {&Page::Edit2, ui::Edit, second,   "", {1, 0}},
        {&Page::Edit3, ui::Edit, "Edit3",  "", {2, 0}},
    };
    // clang-format on
    ui::ControlBuilder b;
    b.Build(page, group, rows);
    return root;
}

TEST(FormWalkChecks, NamesPresentAndUnique) {
    struct Case {
        const char* second;
        const char* box;
        Problems expected;
    };
    const Case cases[] = {
        {"Edit2", "GroupBox1", {}},
        {"Edit1", "GroupBox1", {"name twice: Edit1"}},
        {"Edit2", "Edit3", {"name twice: Edit3"}},
        {"", "GroupBox1", {"unnamed QLineEdit in GroupBox1"}},
        {"Edit2", "", {"unnamed QGroupBox in "}},
    };
    for (const Case& c : cases) {
        Page page;
        auto root = BuiltPage(page, c.second, c.box);
        EXPECT_EQ(NameProblems(*root), c.expected) << c.second << " " << c.box;
    }
}

TEST(FormWalkChecks, TabOrderAgainstTheTable) {
    Page page;
    auto root = BuiltPage(page);
    EXPECT_EQ(TabOrderProblems(*root), Problems{});
    QWidget::setTabOrder(page.Edit3, page.Edit2);
    EXPECT_EQ(TabOrderProblems(*root), Problems{"Edit2 comes after Edit3"});
}

TEST(FormWalkChecks, NoButtonBetweenRowsOfAPage) {
    Page page;
    auto root = BuiltPage(page);
    EXPECT_EQ(TabGapProblems(*root), Problems{});
    auto* button = new QPushButton("OK", root.get());
    button->setObjectName("Button");
    QWidget::setTabOrder(page.Edit1, button);
    EXPECT_EQ(TabGapProblems(*root), Problems{"Tab from Edit1 leaves its page before Edit2"});
}

// Made for the test: a record's fields with the buttons after them.
struct ButtonRow {
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    Page page;
    QPushButton* Megsem = nullptr;
    QPushButton* Rogzites = nullptr;

    explicit ButtonRow(bool saveFirst) {
        root = BuiltPage(page);
        Rogzites = new QPushButton(QStringLiteral("Rögzítés"), root.get());
        Rogzites->setObjectName("BitBtn11");
        Megsem = new QPushButton(QStringLiteral("Mégsem"), root.get());
        Megsem->setObjectName("BitBtn9");
        if (saveFirst) {
            QWidget::setTabOrder(page.Edit3, Rogzites);
            QWidget::setTabOrder(Rogzites, Megsem);
        } else {
            QWidget::setTabOrder(page.Edit3, Megsem);
            QWidget::setTabOrder(Megsem, Rogzites);
        }
    }
};

TEST(FormWalkChecks, TabFromTheLastFieldReachesTheSaveFirst) {
    EXPECT_EQ(SaveOrderProblems(*ButtonRow(true).root), Problems{});
    EXPECT_EQ(SaveOrderProblems(*ButtonRow(false).root),
              Problems{"Tab from Edit3 reaches BitBtn9 (Mégsem) before the save"});
}

// A button that something keeps Enter from is caught.
TEST(FormWalkChecks, AButtonDeafToEnterIsCaught) {
    ButtonRow form(true);
    form.root->show();
    EXPECT_EQ(ButtonKeyProblems(*form.root), Problems{});
    struct EatsEnter : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return;
        }
    } eats;
    QApplication::instance()->installEventFilter(&eats);
    EXPECT_EQ(ButtonKeyProblems(*form.root), (Problems{"BitBtn11: Enter clicks it 0 times, Space 1",
                                                       "BitBtn9: Enter clicks it 0 times, Space 1"}));
}

// A dialog's buttons are no default buttons, and Enter in its list presses
// none; a button made the default by hand, and Enter pressing it, are caught.
TEST(FormWalkChecks, ADefaultButtonAndEnterPressingItAreCaught) {
    QDialog form;
    auto* list = new QListWidget(&form);
    list->setObjectName("ListBox1");
    auto* button = new QPushButton("Jogcímek aktualizálása", &form);
    button->setObjectName("BitBtn1");
    form.show();
    EXPECT_EQ(DefaultButtonProblems(form), Problems{});
    EXPECT_EQ(EnterInFieldsProblems(form), Problems{});
    button->setDefault(true);
    EXPECT_EQ(DefaultButtonProblems(form), Problems{"BitBtn1 is a default button"});
    EXPECT_EQ(EnterInFieldsProblems(form), Problems{"Enter in ListBox1 presses BitBtn1"});
}

// Made for the test: a field whose Enter moves on as Tab does, then the
// start button and "Kilépés". While the start is off, the walk goes on to
// "Kilépés", and the next Enter would close the form.
TEST(FormWalkChecks, AnEnterWalkThatReachesKilepesIsCaught) {
    QDialog form;
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("MaskEdit8");
    auto* start = new QPushButton(QStringLiteral("Lekérdezés"), &form);
    start->setObjectName("BitBtn1");
    auto* exit = new QPushButton(QStringLiteral("Kilépés"), &form);
    exit->setObjectName("BitBtn2");
    struct Moves : QObject {
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Return)
                return false;
            QWidget* next = static_cast<QWidget*>(watched)->nextInFocusChain();
            while (!next->isEnabled()) next = next->nextInFocusChain();
            next->setFocus();
            return true;
        }
    } moves;
    edit->installEventFilter(&moves);
    form.show();
    testsupport::Activate(form);
    EXPECT_EQ(EnterWalkProblems(form, {start}), Problems{});
    start->setEnabled(false);
    EXPECT_EQ(EnterWalkProblems(form, {start}), Problems{"Enter from MaskEdit8 reaches BitBtn2"});
}

// --- Every form ------------------------------------------------------------------------

struct Window : MainWindowLink {
    QString CompanyCode() const override { return "001"; }
    void ShowCompany(const QString&, const QString&, const QString&) override {}
    void EnableCompanyItems(const CompanyTables&) override {}
    void DisableCompanyItems() override {}
};

// One company for every form: making it takes longer than opening most
// forms, and no form here saves anything into it.
class FormWalk : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        home = std::make_unique<testsupport::TempHome>();
        AliasLetrehoz(AktualisAlias, EvKonyvtar());
        PrepareYearFolder(AktualisAlias);
        dm = std::make_unique<TDM1>();
        DM1 = dm.get();
        dm->SetDatabaseName(AktualisAlias);
        testsupport::MakeCompany("001", "Minta Kft", "Minta");
        // The tax forms' tables too, as their first use makes them.
        for (const TableLayout& l : TableLayouts())
            if (l.scope == TableScope::Company && l.hasTemplate) TablaSablonbol(l.name, "001");
        dm->SetCompanyTableNames("001");
        // A month saved, so the lists propose their ranges and their start
        // buttons are on to be pressed.
        enginetest::WriteRows(AktualisAlias, "KifHely_001", {{"KH_KOD", "KH_NEV"}, {"000100", "Központ"}});
        enginetest::WriteRows(AktualisAlias, "MHely_001",
                              {{"MH_KOD", "MH_NEV", "MH_KHKOD"}, {"000001", "Iroda", "000100"}});
        enginetest::WriteRows(
            AktualisAlias, "Dolgozo_001",
            {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER",
              "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA"},
             {"00001", "Havi Anna", "000001", "2015.01.01", "1", "1", "300000", "8", "I", "I", "I", "I",
              "I"}});
        const payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, "001", 2019});
        db::Table payroll;
        payroll.DatabaseName = AktualisAlias;
        payroll.TableName = "Szamfejt_001";
        enginetest::RunAndSave(loader, payroll, "00001", 3, os::EncodeDate(2019, 3, 31));
    }
    static void TearDownTestSuite() {
        DM1 = nullptr;
        dm.reset();
        home.reset();
    }
    void SetUp() override { SetMainWindow(&window); }
    void TearDown() override { SetMainWindow(nullptr); }

    static inline std::unique_ptr<testsupport::TempHome> home;
    static inline std::unique_ptr<TDM1> dm;
    Window window;

    // Opens the form, checks its controls, closes it and names what it did
    // not give back of the data module.
    static void Walk(const FormFactory& create) {
        const testsupport::DataModuleState before = testsupport::StateOf(*DM1);
        ui::DialogScript dialogs;
        {
            std::unique_ptr<QDialog> form = create();
            form->show();
            QApplication::processEvents();
            EXPECT_EQ(NameProblems(*form), Problems{}) << Joined(NameProblems(*form));
            EXPECT_EQ(FieldProblems(*form), Problems{}) << Joined(FieldProblems(*form));
            EXPECT_EQ(TabOrderProblems(*form), Problems{}) << Joined(TabOrderProblems(*form));
            EXPECT_EQ(TabGapProblems(*form), Problems{}) << Joined(TabGapProblems(*form));
            EXPECT_EQ(SaveOrderProblems(*form), Problems{}) << Joined(SaveOrderProblems(*form));
            EXPECT_EQ(DefaultButtonProblems(*form), Problems{}) << Joined(DefaultButtonProblems(*form));
            // A maintenance form opens browsing, where its fields take no
            // typing: the focus is on "Felvitel", not in a field.
            if (auto* maintenance = dynamic_cast<MaintenanceForm*>(form.get())) {
                testsupport::Activate(*form);
                EXPECT_EQ(QApplication::focusWidget(), maintenance->BitBtn5)
                    << "opens on "
                    << (QApplication::focusWidget() ? Name(QApplication::focusWidget()) : "nothing");
            }
            // The list frame and the monthly declaration's run forms: Enter
            // walks their fields to the start button, never presses one and
            // never reaches another.
            std::vector<QPushButton*> starts;
            if (auto* list = dynamic_cast<ListForm*>(form.get())) {
                starts = list->StartButtons();
            } else if (dynamic_cast<TMABKeretForm*>(form.get())) {
                starts = {form->findChild<QPushButton*>("BitBtn1")};
            } else if (dynamic_cast<TMABosszesitesForm*>(form.get())) {
                starts = {form->findChild<QPushButton*>("BitBtn2")};  // "Összesítés"
            }
            if (dynamic_cast<ListForm*>(form.get())) {
                const Problems focus = FocusAfterRunProblems(*form, starts);
                EXPECT_EQ(focus, Problems{}) << Joined(focus);
            }
            if (!starts.empty()) {
                const Problems enter = EnterInFieldsProblems(*form);
                EXPECT_EQ(enter, Problems{}) << Joined(enter);
                const Problems walk = EnterWalkProblems(*form, starts);
                EXPECT_EQ(walk, Problems{}) << Joined(walk);
            }
            // Last: the buttons do nothing afterwards.
            const Problems keys = ButtonKeyProblems(*form);
            EXPECT_EQ(keys, Problems{}) << Joined(keys);
            // Leaving is confirmed; nothing typed is saved.
            for (int i = 0; i < 2; ++i)
                dialogs.Then([](const ui::DialogRequest& r) {
                    return ui::DialogAnswer{r.text.startsWith("Menti") ? ui::No : ui::Yes, {}, 0};
                });
            EXPECT_TRUE(form->close());
            EXPECT_FALSE(form->isVisible());
        }
        const Problems changes = testsupport::StateChanges(before, testsupport::StateOf(*DM1));
        EXPECT_EQ(changes, Problems{}) << "not given back:" << Joined(changes);
        EXPECT_TRUE(dialogs.Unexpected().empty()) << dialogs.Unexpected().front().toStdString();
    }
};

TEST_P(FormWalk, NamedTabbedBoundAndGivenBack) {
    const FormFactory* create = FindForm(GetParam());
    ASSERT_NE(create, nullptr);
    Walk(*create);
}

// Made for the test: a form that reads the pay items filtered, by hand or
// through a loan.
class FilteringForm : public QDialog {
public:
    explicit FilteringForm(bool loan) {
        if (loan) {
            tables_.Borrow({{&TDM1::TableJogcim, {.filter = "JC_KOD >= '300'"}}});
            return;
        }
        DM1->TableJogcim->SetFilter("JC_KOD >= '300'");
        DM1->TableJogcim->SetFiltered(true);
        DM1->TableJogcim->Open();
    }

private:
    TableLoan tables_;
};

TEST_F(FormWalk, AFormThatLeavesAFilterOnIsCaught) {
    Walk([] { return std::make_unique<FilteringForm>(true); });
    TableLoan afterwards;  // the fault is the test's own: given back at its end
    afterwards.Borrow(*DM1->TableJogcim, {.open = false});
    EXPECT_NONFATAL_FAILURE(Walk([] { return std::make_unique<FilteringForm>(false); }),
                            "TableJogcim: closed, table \"Jogcim_001\"");
}

INSTANTIATE_TEST_SUITE_P(Forms, FormWalk, ::testing::ValuesIn(FormNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
