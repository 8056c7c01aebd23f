#include "platform/ui/FocusBack.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/PageFocus.h"

namespace ui {

// Follows the control that had the focus: whether it still holds the
// window's focus, and whether it lost it to the toolkit (it was turned off)
// or to a choice of the run (it was still on). Where the toolkit put it is
// followed too: a run that turns several buttons off in turn moves the focus
// on from each, and the last place is still the toolkit's.
class FocusBack::Watch : public QObject {
public:
    QPointer<QWidget> window, had, movedTo;
    bool holding = true, moved = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == had)
            OnHad(event);
        else if (moved && watched == movedTo)
            OnMovedTo(event);
        return false;
    }

private:
    // The window going behind another or coming back moves nothing.
    static bool WindowSwitch(QEvent* event) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    }

    void OnHad(QEvent* event) {
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                if (WindowSwitch(event)) break;
                holding = event->type() == QEvent::FocusIn;
                if (!holding) Moved(!had->isEnabled());
                break;
            case QEvent::EnabledChange:
                // A window in the back moves its focus without focus events.
                if (!had->isEnabled() && holding && window->focusWidget() != had) {
                    holding = false;
                    Moved(true);
                }
                break;
            default:
                break;
        }
    }

    void OnMovedTo(QEvent* event) {
        switch (event->type()) {
            case QEvent::FocusOut:
                if (WindowSwitch(event)) break;
                if (movedTo->isEnabled())
                    moved = false;  // the run chose where the focus goes
                else
                    Moved(true);
                break;
            case QEvent::EnabledChange:
                if (!movedTo->isEnabled() && window->focusWidget() != movedTo) Moved(true);
                break;
            default:
                break;
        }
    }

    void Moved(bool byToolkit) {
        if (movedTo && movedTo != had) movedTo->removeEventFilter(this);
        moved = byToolkit;
        movedTo = window->focusWidget();
        if (moved && movedTo && movedTo != had) movedTo->installEventFilter(this);
    }
};

FocusBack::FocusBack(QWidget* widget) : watch_(std::make_unique<Watch>()) {
    if (!widget) return;
    watch_->window = widget->window();
    watch_->had = watch_->window->focusWidget();
    if (watch_->had) watch_->had->installEventFilter(watch_.get());
}

FocusBack::~FocusBack() {
    Watch& w = *watch_;
    if (!w.had || !w.window || !w.moved || w.window->focusWidget() != w.movedTo) return;
    w.had->removeEventFilter(&w);
    QWidget* to = w.had->isEnabled() && w.had->isVisible() ? w.had.data() : FirstTabStop(w.window);
    if (to) to->setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
