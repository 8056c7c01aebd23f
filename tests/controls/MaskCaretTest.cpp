#include <gtest/gtest.h>

#include <functional>

#include "FormHost.h"
#include "controls/ComboEdits.h"
#include "controls/ControlUtils.h"
#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "controls/DBKinds.h"
#include "controls/EditKinds.h"
#include "controls/MaskCaret.h"
#include "platform/db/ListDataset.h"
#include "platform/os/DayNumber.h"

using testsupport::FormHost;

TEST(MaskCaret, FirstFreePositionIsTheStartOfTheBlankTail) {
    struct Case {
        const char* mask;
        const char* shown;
        int expected;
    };
    const Case cases[] = {
        {"9999999999;_", "__________", 0},
        {"9999999999;_", "812_______", 3},
        {"9999999999;_", "1_3_______", 3},  // a gap among typed digits is not the tail
        {"9999999999;_", "1234567890", -1},
        {"99999999-9-99;_", "12345678-_-__", 9},  // past the literal
        {"0000.00.00; ", "    .  .  ", 0},
        {"0000.00.00; ", "2019.  .  ", 5},
        {">AA;_", "__", 0},     // a case marker takes no position
        {"\\A99;_", "A__", 1},  // nor is an escaped literal typed
        {"99", "  ", 0},        // the default blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstFreePosition(c.mask, c.shown), c.expected) << c.mask << " " << c.shown;
}

namespace {

// An active window with the rule installed, as the program installs it.
struct Clicks : testing::Test {
    void SetUp() override { qApp->installEventFilter(&caret); }
    // A click two thirds into the edit, then the digits typed.
    static void ClickAndType(QLineEdit* edit, const QString& digits) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() * 2 / 3, edit->height() / 2));
        QTest::keyClicks(edit, digits);
    }
    MaskCaret caret;
    FormHost host;
};

}  // namespace

// Every kind of masked edit, left empty by the program with its caret at the
// mask's end (where the toolkit leaves it after writing the text), then
// entered each way the focus arrives: the digits typed all go in from the
// first position.
TEST_F(Clicks, DigitsGoInFromTheStartWhereverTheFocusArrivesFrom) {
    db::ListDataset ds;
    ds.SetFieldDefs({{"DG_ADOAZ", db::FieldType::String, 11}, {"SF_TOL", db::FieldType::Date}});
    ds.Open();
    ds.FieldByName("DG_ADOAZ").EditMask = "99999999999;1;_";
    db::DataSource src{&ds};
    src.AutoEdit = false;
    auto* taxId = new TDBEdit(&host);
    taxId->SetDataSource(&src);
    taxId->SetDataField("DG_ADOAZ");
    auto* taj = new QLineEdit(&host);
    taj->setInputMask(QtEditMask("999999999;1;_"));
    auto* date = new TDateEdit(&host);
    auto* boundDate = new TDBDateEdit(&host);
    boundDate->SetButtonWidth(0);
    boundDate->SetDataSource(&src);
    boundDate->SetDataField("SF_TOL");
    struct Kind {
        const char* name;
        QLineEdit* edit;
        std::function<void()> empty;  // as the program empties it
        QString typed, shown;
    };
    const Kind kinds[] = {
        {"bound tax id", taxId, [&] { ds.FieldByName("DG_ADOAZ").Clear(); }, "8123456789", "8123456789_"},
        {"masked edit", taj, [&] { taj->setText({}); }, "123456789", "123456789"},
        {"date edit", date, [&] { date->SetDateValue(0); }, "20190215", "2019.02.15"},
        {"bound date edit", boundDate, [&] { ds.FieldByName("SF_TOL").Clear(); }, "20190301", "2019.03.01"},
    };
    int y = 10;
    for (const Kind& k : kinds) {
        k.edit->setGeometry(10, y, 200, 24);
        y += 40;
    }
    QWidget message;  // a refusal message of the program: a window of its own
    message.resize(200, 100);
    using Arrive = std::function<void(QLineEdit*)>;
    const std::pair<const char*, Arrive> arrivals[] = {
        {"Tab",
         [&](QLineEdit* e) {
             QWidget::setTabOrder(host.other, e);
             QTest::keyClick(host.other, Qt::Key_Tab);
         }},
        {"click",
         [](QLineEdit* e) {
             QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() * 2 / 3, e->height() / 2));
         }},
        {"the program", [](QLineEdit* e) { e->setFocus(); }},
        // The program puts the focus back while its message still has the
        // activation; the window manager hands the form its turn later.
        {"the program after a message",
         [&](QLineEdit* e) {
             testsupport::Activate(message);
             e->setFocus();
             message.hide();
             testsupport::Activate(host);
         }},
    };
    host.Start(host.other);
    ds.Append();
    for (const auto& [way, arrive] : arrivals)
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + ", focus by " + way);
            host.Leave();
            k.empty();
            k.edit->end(false);
            arrive(k.edit);
            ASSERT_TRUE(k.edit->hasFocus());
            QTest::keyClicks(k.edit, k.typed);
            EXPECT_EQ(k.edit->displayText(), k.shown);
        }
}

TEST_F(Clicks, OnlyACaretPastTheTypedCharactersMoves) {
    auto* edit = new QLineEdit(&host);
    edit->setInputMask("9999999999;_");
    edit->setGeometry(10, 10, 300, 24);
    host.Start(host.other);
    ClickAndType(edit, "12345");
    EXPECT_EQ(edit->text(), "12345");
    ClickAndType(edit, "");
    EXPECT_EQ(edit->cursorPosition(), 5);
    // On a typed digit: the user means that digit.
    QTest::mouseClick(edit, Qt::LeftButton, {},
                      QPoint(edit->fontMetrics().horizontalAdvance("123"), edit->height() / 2));
    EXPECT_GT(edit->cursorPosition(), 0);
    EXPECT_LT(edit->cursorPosition(), 5);
    // So is a caret put among them with the keys: what is typed goes there.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClicks(edit, "9");
    EXPECT_EQ(edit->text(), "12945");
}

namespace {

// A left click where the window shows `at` of `w`: to the child shown there,
// if any, as the window system delivers it.
void ClickShown(QWidget* w, QPoint at) {
    QWidget* target = w->childAt(at);
    if (target)
        at = target->mapFrom(w, at);
    else
        target = w;
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

}  // namespace

// Every kind of masked edit as a form's table makes it, empty, clicked at the
// right end of its field, then typed into as a user types: all of it goes in
// from the first position, and a bound field holds it once left. A letter in
// a date is still refused. The date edit's calendar button takes the right
// end of that edit, so it is clicked beside the button.
TEST_F(Clicks, TypingAfterAClickAtTheRightOfAnEmptyEditStartsAtTheFirstPosition) {
    db::ListDataset ds;
    ds.SetFieldDefs({{"DG_SZULDAT", db::FieldType::Date},
                     {"DG_ADOAZ", db::FieldType::String, 11},
                     {"DG_TAJSZ", db::FieldType::String, 9},
                     {"RJ_SZAMLASZ", db::FieldType::String, 26}});
    ds.Open();
    ds.FieldByName("DG_ADOAZ").EditMask = "99999999999;1;_";
    ds.FieldByName("DG_TAJSZ").EditMask = "999999999;1;_";
    ds.FieldByName("RJ_SZAMLASZ").EditMask = "99999999-99999999-99999999;1;_";
    db::DataSource src{&ds};
    src.AutoEdit = false;
    struct Case {
        ui::ControlDecl row;
        bool calendar;  // the edit has a calendar button at its right
        const char* typed;
        const char* shown;
        const char* stored;  // the bound field once left
    };
    // clang-format off
    const Case cases[] = {
        {{DateEdit,   "DateEdit1",   "",            {0, 0}}, true,  "1985.04.12",  "1985.04.12", nullptr},
        {{DBDateEdit, "DG_SZULDAT",  "DG_SZULDAT",  {1, 0}}, false, "1985.0x4.12", "1985.04.12", "1985.04.12"},
        {{DBEdit,     "DG_ADOAZ",    "DG_ADOAZ",    {2, 0}}, false, "8123456789",  "8123456789_", "8123456789"},
        {{DBEdit,     "DG_TAJSZ",    "DG_TAJSZ",    {3, 0}}, false, "123456789",   "123456789", "123456789"},
        {{DBEdit,     "RJ_SZAMLASZ", "RJ_SZAMLASZ", {4, 0}}, false, "1177300312345678",
                                                             "11773003-12345678-________", "11773003-12345678-"},
    };
    // clang-format on
    auto* page = new QWidget(&host);
    page->setGeometry(0, 0, 400, 240);
    ui::ControlBuilder builder;
    builder.source = &src;
    std::vector<ui::ControlDecl> rows;
    for (const Case& c : cases) rows.push_back(c.row);
    const std::vector<QWidget*> made = builder.Build(page, rows);
    host.Start(host.other);
    ds.Append();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.row.name);
        auto* edit = ui::ControlCast<QLineEdit>(made[i]);
        auto* combo = qobject_cast<TCustomComboEdit*>(edit);
        const int right = edit->width() - 4 - (c.calendar && combo ? combo->ButtonWidth() + 2 : 0);
        ClickShown(edit, QPoint(right, edit->height() / 2));
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->displayText().toStdString(), c.shown);
        host.Leave();
        if (!c.stored) continue;
        const db::Field& f = ds.FieldByName(c.row.text);
        const std::string held = db::IsDateType(f.DataType()) ? os::DateToText(f.AsDateTime()) : f.AsString();
        EXPECT_EQ(held, c.stored);
    }
}
