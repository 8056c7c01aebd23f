#include <gtest/gtest.h>

#include <functional>

#include "FormHost.h"
#include "controls/ComboEdits.h"
#include "controls/ControlUtils.h"
#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "controls/MaskCaret.h"
#include "platform/db/ListDataset.h"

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
