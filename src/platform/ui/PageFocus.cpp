#include "platform/ui/PageFocus.h"

#include <QApplication>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ui/ControlTable.h"

namespace ui {

namespace {

// The page's tab stops, the built controls in their tables' order first, then
// the others in chain order.
std::vector<QWidget*> TabStops(QWidget* page) {
    std::vector<std::pair<std::tuple<bool, int, int>, QWidget*>> stops;
    if (!page) return {};
    int chained = 0;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        ++chained;
        if (!page->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisibleTo(page) || w->focusProxy())
            continue;
        const TablePlace place = TablePlaceOf(w);
        const bool built = place.builder != 0;
        stops.emplace_back(std::tuple(!built, built ? place.builder : 0, built ? place.row : chained), w);
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> widgets;
    for (const auto& stop : stops) widgets.push_back(stop.second);
    return widgets;
}

}  // namespace

QWidget* FirstTabStop(QWidget* page) {
    const std::vector<QWidget*> stops = TabStops(page);
    return stops.empty() ? nullptr : stops.front();
}

QWidget* LastTabStop(QWidget* page) {
    const std::vector<QWidget*> stops = TabStops(page);
    return stops.empty() ? nullptr : stops.back();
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

    // Set for a page control that goes on from the fields before it.
    bool continues = false;

protected:
    // Tab in a page comes here (a child's move goes to its parents first).
    bool focusNextPrevChild(bool next) override {
        if (continues && ToNextPage(next)) return true;
        return QTabWidget::focusNextPrevChild(next);
    }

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
            if (arriveAtLast_) {
                if (QWidget* last = LastTabStop(page)) last->setFocus(Qt::BacktabFocusReason);
            } else if (QWidget* first = FirstTabStop(page)) {
                first->setFocus(Qt::TabFocusReason);
            }
        }
        return QTabWidget::eventFilter(watched, event);
    }

private:
    // Tab from the last tab stop of the page in front (Shift+Tab from its
    // first) brings the next page with a tab stop (the one before) to the
    // front; the focus goes with the change. False where Tab stays in the page
    // or no page follows.
    bool ToNextPage(bool next) {
        QWidget* page = currentWidget();
        QWidget* focus = QApplication::focusWidget();
        // Not while a page is being hidden: Qt moves the focus off it then.
        if (stepping_ || !page || !page->isVisible() || !focus || !page->isAncestorOf(focus)) return false;
        QWidget* edge = next ? LastTabStop(page) : FirstTabStop(page);
        if (!edge || (focus != edge && !edge->isAncestorOf(focus))) return false;
        for (int i = currentIndex() + (next ? 1 : -1); i >= 0 && i < count(); i += next ? 1 : -1) {
            QWidget* other = widget(i);
            if (!isTabEnabled(i) || !other->isEnabled() || !FirstTabStop(other)) continue;
            arriveAtLast_ = !next;
            stepping_ = true;
            setCurrentIndex(i);
            stepping_ = arriveAtLast_ = false;
            return true;
        }
        return false;
    }

    int clicked_ = -1;
    bool focusLeaving_ = false;
    bool arriveAtLast_ = false, stepping_ = false;
};

}  // namespace

QTabWidget* NewPageControl(QWidget* parent) { return new PageControl(parent); }

void ContinueFieldsThroughPages(QTabWidget* pages) {
    pages->tabBar()->setFocusPolicy(Qt::NoFocus);
    if (auto* own = dynamic_cast<PageControl*>(pages)) own->continues = true;
}

}  // namespace ui
