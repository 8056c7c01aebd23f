/*
 * A frameless tool window that opens without taking the focus and reports its closing only through
 * the OnCloseUp callback its edit sets.
 */
#include "controls/PopupWindow.h"

#include <QMouseEvent>

TPopupWindow::TPopupWindow(QWidget* owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    // Shown without activation: the edit keeps the focus and the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    hide();
}

void TPopupWindow::CloseUp(bool accept) {
    if (OnCloseUp) OnCloseUp(accept);
}

void TPopupWindow::mouseReleaseEvent(QMouseEvent* e) {
    // A left release inside the contents accepts, and one on the frame or outside cancels.
    if (e->button() == Qt::LeftButton) CloseUp(contentsRect().contains(e->position().toPoint()));
}
