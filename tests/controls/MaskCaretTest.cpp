#include <gtest/gtest.h>

#include "FormHost.h"
#include "controls/ComboEdits.h"
#include "controls/ControlUtils.h"
#include "controls/DBControls.h"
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

// Every kind of masked edit: a tax id bound to its field, a plain masked edit,
// a date edit.
TEST_F(Clicks, DigitsTypedAfterAClickIntoAnEmptyMaskedEditAreAllKept) {
    db::ListDataset ds;
    ds.SetFieldDefs({{"DG_ADOAZ", db::FieldType::String, 11}});
    ds.Open();
    ds.FieldByName("DG_ADOAZ").EditMask = "99999999999;1;_";
    db::DataSource src{&ds};
    src.AutoEdit = false;
    auto* taxId = new TDBEdit(&host);
    taxId->SetDataSource(&src);
    taxId->SetDataField("DG_ADOAZ");
    taxId->setGeometry(10, 10, 200, 24);
    auto* taj = new QLineEdit(&host);
    taj->setInputMask(QtEditMask("999999999;1;_"));
    taj->setGeometry(10, 50, 200, 24);
    auto* date = new TDateEdit(&host);
    date->setGeometry(10, 90, 200, 24);
    host.Start(host.other);
    ds.Append();

    ClickAndType(taxId, "8123456789");
    EXPECT_EQ(taxId->displayText(), "8123456789_");
    host.Leave();
    EXPECT_EQ(ds.FieldByName("DG_ADOAZ").AsString(), "8123456789");

    ClickAndType(taj, "123456789");
    EXPECT_EQ(taj->text(), "123456789");

    ClickAndType(date, "20190215");
    EXPECT_EQ(date->text(), "2019.02.15");
}

TEST_F(Clicks, OnlyAClickPastTheTypedCharactersMovesTheCaret) {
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
}
