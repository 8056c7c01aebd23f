#include "platform/ui/FocusBack.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/PageFocus.h"

namespace ui {

// Follows the control that had the focus: whether it still holds the
// window's focus, and whether it lost it to the toolkit (it was turned off)
// or to a choice of the run (it was still on).
class FocusBack::Watch : public QObject {
public:
    QPointer<QWidget> window, had, movedTo;
    bool holding = true, moved = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != had) return false;
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut: {
                // The window going behind another or coming back moves nothing.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
                holding = event->type() == QEvent::FocusIn;
                if (!holding) Moved(!had->isEnabled());
                break;
            }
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
        return false;
    }

private:
    void Moved(bool byToolkit) {
        moved = byToolkit;
        movedTo = window->focusWidget();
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
