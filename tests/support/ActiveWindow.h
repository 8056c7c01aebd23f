// A form under test as the active window, so focus changes, entering and
// leaving its edits and key clicks run as for a user. Header-only: it needs
// Qt Widgets, which tests/support does not link.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

#include "support/Waits.h"

namespace testsupport {

// Shows the form and waits until it is the active window.
inline void Activate(QWidget& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kPatienceMs));
}

// Focuses an edit and deletes what it holds with the keys a user presses,
// leaving the cursor at its start.
inline void Erase(QWidget* w) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Home);
    QTest::keyClick(w, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClick(w, Qt::Key_Home);
}

// A new form, shown and active.
template <class Form>
std::unique_ptr<Form> OpenActive() {
    auto form = std::make_unique<Form>();
    Activate(*form);
    return form;
}

// Clicks a cell of a grid and types `text` over it as a user does: the
// first key opens the cell's editor with it (for an empty text a key taken
// back with Backspace), then Enter only.
inline void TypeIntoCell(QAbstractItemView* grid, int row, int column, const QString& text) {
    const QModelIndex cell = grid->model()->index(row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_EQ(grid->currentIndex(), cell);
    QTest::keyClicks(grid, text.isEmpty() ? QStringLiteral("0") : text.left(1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor hands its text over from the event loop
}

}  // namespace testsupport
