// The focus is drawn where the program puts it, without a Tab in the window:
// on the button a form opens with, after a move by code as an Enter walk
// makes, and again after the window was hidden and shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "platform/ui/KeyboardCues.h"

namespace {

// Two buttons alike but for the focus.
struct TwoButtons {
    QDialog form;
    QPushButton* first = new QPushButton(QStringLiteral("Kilépés"), &form);
    QPushButton* second = new QPushButton(QStringLiteral("Kilépés"), &form);

    TwoButtons() {
        auto* row = new QHBoxLayout(&form);
        row->addWidget(first);
        row->addWidget(second);
    }
    // Whether the focus on `on` is drawn: it looks otherwise than the other.
    bool FocusDrawn(QPushButton* on) {
        QPushButton* other = on == first ? second : first;
        return on->hasFocus() && on->grab().toImage() != other->grab().toImage();
    }
};

TEST(KeyboardCues, TheFocusIsDrawnWhereTheProgramPutsIt) {
    ui::InstallKeyboardCues(*qApp);
    TwoButtons t;
    t.second->setFocus();  // as a form's creation puts it on "Kilépés"
    t.form.show();
    QApplication::setActiveWindow(&t.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.form));
    EXPECT_TRUE(t.FocusDrawn(t.second));

    t.first->setFocus(Qt::OtherFocusReason);  // moved by code, no Tab seen
    EXPECT_TRUE(t.FocusDrawn(t.first));

    t.form.hide();  // shown again, as a pick list the form keeps
    t.form.show();
    QApplication::setActiveWindow(&t.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.form));
    EXPECT_TRUE(t.FocusDrawn(t.first));
}

}  // namespace
