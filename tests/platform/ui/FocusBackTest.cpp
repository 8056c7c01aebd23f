#include "platform/ui/FocusBack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "support/ActiveWindow.h"

namespace {

// Two fields, two start buttons and "Kilépés", as a list form has them; the
// focus on the first start button, as after Enter walked there.
struct ListLikeForm {
    QDialog form;
    QLineEdit* first = new QLineEdit(&form);
    QLineEdit* second = new QLineEdit(&form);
    QPushButton* start = new QPushButton(QStringLiteral("Lekérdezés"), &form);
    QPushButton* other = new QPushButton(QStringLiteral("Lista"), &form);
    QPushButton* exit = new QPushButton(QStringLiteral("Kilépés"), &form);
    int runs = 0;

    ListLikeForm() {
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, start, other, exit})
            layout->addWidget(w);
        for (QPushButton* b : {start, other, exit}) b->setAutoDefault(false);
        QObject::connect(start, &QPushButton::clicked, [this] { ++runs; });
        testsupport::Activate(form);
        start->setFocus();
    }
};

// A run turns the start button off, which moves the focus on to the next
// button; the focus comes back to the button pressed, also when the run turns
// every button off in turn (the focus moved on from each), to the first field
// while the button stays off, and stays where the run itself put it.
TEST(FocusBack, TheFocusComesBackToTheButtonPressed) {
    const struct {
        const char* run;
        std::function<void(ListLikeForm&)> during;
        QLineEdit* ListLikeForm::*field;  // where it ends; none: the start button
    } cases[] = {
        {"off and on", [](ListLikeForm& f) { f.start->setEnabled(false), f.start->setEnabled(true); },
         nullptr},
        {"every button off in turn, then on",
         [](ListLikeForm& f) {
             for (QPushButton* b : {f.start, f.other}) b->setEnabled(false);
             for (QPushButton* b : {f.start, f.other}) b->setEnabled(true);
         },
         nullptr},
        {"every button and Kilépés off in turn, then on",
         [](ListLikeForm& f) {
             for (QPushButton* b : {f.start, f.other, f.exit}) b->setEnabled(false);
             for (QPushButton* b : {f.start, f.other, f.exit}) b->setEnabled(true);
         },
         nullptr},
        {"off, on and off again",
         [](ListLikeForm& f) {
             f.start->setEnabled(false), f.start->setEnabled(true), f.start->setEnabled(false);
         },
         &ListLikeForm::first},
        {"focus put on a field",
         [](ListLikeForm& f) { f.start->setEnabled(false), f.second->setFocus(), f.start->setEnabled(true); },
         &ListLikeForm::second},
        {"focus put on a field, then off and on",
         [](ListLikeForm& f) { f.second->setFocus(), f.start->setEnabled(false), f.start->setEnabled(true); },
         &ListLikeForm::second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        ListLikeForm f;
        {
            const ui::FocusBack back(f.start);
            c.during(f);
            ASSERT_NE(QApplication::focusWidget(), f.start);
        }
        QWidget* expected = c.field ? static_cast<QWidget*>(f.*c.field) : f.start;
        EXPECT_EQ(QApplication::focusWidget(), expected);
        if (c.field) continue;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the list again, the form still open
        EXPECT_EQ(f.runs, 1);
        EXPECT_TRUE(f.form.isVisible());
    }
}

}  // namespace
