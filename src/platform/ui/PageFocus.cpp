#include "platform/ui/PageFocus.h"

#include <QApplication>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <tuple>

#include "platform/ui/ControlTable.h"

namespace ui {

QWidget* FirstTabStop(QWidget* page) {
    if (!page) return nullptr;
    // Built controls in their tables' order, then the others in chain order.
    QWidget* first = nullptr;
    std::tuple<bool, int, int> firstKey;
    int chained = 0;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        ++chained;
        if (!page->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisibleTo(page) || w->focusProxy())
            continue;
        const TablePlace place = TablePlaceOf(w);
        const std::tuple<bool, int, int> key =
            place.builder != 0 ? std::tuple(false, place.builder, place.row) : std::tuple(true, 0, chained);
        if (!first || key < firstKey) {
            first = w;
            firstKey = key;
        }
    }
    return first;
}

void OpenAtFirstTabStop(QWidget* page) {
    if (!page) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && page->isAncestorOf(focus)) return;
    if (QWidget* first = FirstTabStop(page)) first->setFocus(Qt::TabFocusReason);
}

namespace {

class PageControl : public QTabWidget {
public:
    explicit PageControl(QWidget* parent) : QTabWidget(parent) {
        connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
            if (index == currentIndex()) OpenAtFirstTabStop(currentWidget());
            clicked_ = index;
        });
        connect(this, &QTabWidget::currentChanged, this, [this](int index) {
            focusLeaving_ = false;
            if (index == clicked_) OpenAtFirstTabStop(currentWidget());
            clicked_ = -1;
        });
    }

protected:
    void tabInserted(int index) override {
        QTabWidget::tabInserted(index);
        widget(index)->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* page = static_cast<QWidget*>(watched);
        if (event->spontaneous() || indexOf(page) < 0) return QTabWidget::eventFilter(watched, event);
        if (event->type() == QEvent::Hide) {
            // The page is left with the focus in it (not the whole window
            // hiding): the focus moves on with the change.
            QWidget* focus = QApplication::focusWidget();
            focusLeaving_ = isVisible() && focus && page->isAncestorOf(focus);
        } else if (event->type() == QEvent::Show && focusLeaving_ && page == currentWidget()) {
            focusLeaving_ = false;
            // Set before Qt looks for the field last used on the page.
            if (QWidget* first = FirstTabStop(page)) first->setFocus(Qt::TabFocusReason);
        }
        return QTabWidget::eventFilter(watched, event);
    }

private:
    int clicked_ = -1;
    bool focusLeaving_ = false;
};

}  // namespace

QTabWidget* NewPageControl(QWidget* parent) { return new PageControl(parent); }

}  // namespace ui
