/*
 * Draws a page control's tabs in wrapping rows above its pages, in place of its single-row tab
 * bar. ShowTabsInRows puts the page control and a TabRows into a new box, which takes the
 * control's place in the parent's layout, and hides the control's own tab bar. Every geometry
 * query, paint and click recomputes the rows through Arrange, from the style's tab sizes at the
 * current width, so nothing is kept between calls. The widget's height is fixed to its row count
 * and is reset on each resize, while a change of current page only repaints.
 */
#include "platform/ui/TabRows.h"

#include <QLayout>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/PageFocus.h"

namespace ui {

TabRows::TabRows(QTabWidget* tabs, QWidget* parent) : QWidget(parent), tabs_(tabs) {
    setObjectName(tabs->objectName() + "Tabs");
    // A fixed vertical policy with height-for-width lets the layout give the rows exactly the
    // height Arrange needs; the first fixed height is one row, and the first resize corrects it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(tabs, &QTabWidget::currentChanged, this, [this] { update(); });
    setFixedHeight(sizeHint().height());
}

QSize TabRows::TabSize(int index) const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = tabs_->tabText(index);
    const QFontMetrics metrics = fontMetrics();
    // The style's tab size for a north-facing tab that holds only its text, with the style's tab
    // spacing added; sizeFromContents adds the rest.
    const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QSize content(metrics.horizontalAdvance(option.text) + hspace, metrics.height() + vspace);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this);
}

std::vector<TabRows::Placed> TabRows::Arrange(int width, int* rowCount) const {
    // Tabs flow into rows in order; a row is stretched to the full width
    // when there are several, as a multi-line page control draws them.
    std::vector<std::vector<int>> rows(1);
    int used = 0;
    for (int i = 0; i < tabs_->count(); ++i) {
        const int w = TabSize(i).width();
        // A tab opens a new row only when the row already holds something, so a tab wider than the
        // whole width still gets a row to itself. With widths 50, 60 and 40 in 100 pixels, 50
        // fills row one, 50+60 overflows so 60 starts row two, and 60+40 = 100 still fits beside
        // it.
        if (used > 0 && used + w > width) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += w;
    }
    if (rowCount) *rowCount = static_cast<int>(rows.size());
    // The row of the current tab goes last, next to the page.
    const int current = tabs_->currentIndex();
    // stable_partition keeps the other rows in their order and moves the current tab's row to the
    // end: with rows [0] and [1, 2] and tab 0 current, the order becomes [1, 2], [0].
    std::stable_partition(rows.begin(), rows.end(), [current](const std::vector<int>& row) {
        return std::find(row.begin(), row.end(), current) == row.end();
    });
    std::vector<Placed> placed;
    // Every row takes the first tab's height, and the rows stack downward from y = 0.
    const int height = tabs_->count() > 0 ? TabSize(0).height() : 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        int total = 0;
        for (int i : rows[r]) total += TabSize(i).width();
        // With one row the tabs keep their own widths; with several, each row's leftover width is
        // spread over its tabs.
        const int extra = rows.size() > 1 ? std::max(0, width - total) : 0;
        int x = 0;
        for (size_t k = 0; k < rows[r].size(); ++k) {
            // Each tab gets the difference of two rounded-down running shares, so the shares add
            // up to extra exactly: 10 pixels over three tabs give 3, 3 and 4.
            const int share = extra * static_cast<int>(k + 1) / static_cast<int>(rows[r].size()) -
                              extra * static_cast<int>(k) / static_cast<int>(rows[r].size());
            const int w = TabSize(rows[r][k]).width() + share;
            placed.push_back({rows[r][k], QRect(x, static_cast<int>(r) * height, w, height)});
            x += w;
        }
    }
    return placed;
}

int TabRows::heightForWidth(int width) const {
    // A control without pages needs no height; otherwise Arrange counts the rows for this width,
    // and each row is as tall as the first tab.
    if (tabs_->count() == 0) return 0;
    int rows = 1;
    Arrange(width, &rows);
    return rows * TabSize(0).height();
}

QSize TabRows::sizeHint() const {
    int width = 0;
    // All tabs side by side on one row at their own widths.
    for (int i = 0; i < tabs_->count(); ++i) width += TabSize(i).width();
    return {width, tabs_->count() > 0 ? TabSize(0).height() : 0};
}

QSize TabRows::minimumSizeHint() const {
    int width = 0;
    // The widest single tab, one row high.
    for (int i = 0; i < tabs_->count(); ++i) width = std::max(width, TabSize(i).width());
    return {width, sizeHint().height()};
}

int TabRows::TabAt(const QPoint& point) const {
    for (const Placed& p : Arrange(this->width()))
        if (p.rect.contains(point)) return p.tab;
    // -1 where no tab covers the point, as past the unstretched end of a single row.
    return -1;
}

QRect TabRows::TabRect(int index) const {
    for (const Placed& p : Arrange(width()))
        if (p.tab == index) return p.rect;
    // An empty rectangle for an index that Arrange does not place.
    return {};
}

void TabRows::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const int current = tabs_->currentIndex();
    QRect selected;
    for (const Placed& p : Arrange(width())) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.text = tabs_->tabText(p.tab);
        option.rect = p.rect;
        option.position = QStyleOptionTab::Middle;
        // A disabled page's tab is drawn disabled, and mousePressEvent ignores clicks on it.
        if (!tabs_->isTabEnabled(p.tab)) option.state &= ~QStyle::State_Enabled;
        if (p.tab == current) {
            option.state |= QStyle::State_Selected;
            selected = p.rect;
            continue;  // drawn last, over its neighbours
        }
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
    // selected stays invalid when no tab is current, and then nothing more is drawn; otherwise the
    // option is built again with State_Selected, as in the loop.
    if (current >= 0 && selected.isValid()) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.text = tabs_->tabText(current);
        option.rect = selected;
        option.position = QStyleOptionTab::Middle;
        option.state |= QStyle::State_Selected;
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void TabRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rows follow the width; the layout is told the new height.
    const int height = heightForWidth(width());
    // The fixed height changes only when the row count does, for example when narrowing moves a
    // tab onto a new row.
    if (height != this->height()) setFixedHeight(height);
}

void TabRows::mousePressEvent(QMouseEvent* event) {
    // Only a left press on an enabled tab changes the page; any other press goes on to QWidget.
    const int tab = event->button() == Qt::LeftButton ? TabAt(event->position().toPoint()) : -1;
    if (tab >= 0 && tabs_->isTabEnabled(tab)) {
        tabs_->setCurrentIndex(tab);
        // The clicked page opens at its first tab stop, as a click on the page control's own tab
        // would open it.
        OpenAtFirstTabStop(tabs_->currentWidget());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

TabRows* ShowTabsInRows(QTabWidget* tabs) {
    QWidget* parent = tabs->parentWidget();
    auto* box = new QWidget(parent);
    box->setObjectName(tabs->objectName() + "Box");
    // The box takes the page control's place in the parent's layout, and the layout item that
    // replaceWidget returns is deleted; without a parent layout, the box is only created as a
    // child of the parent.
    if (parent && parent->layout()) delete parent->layout()->replaceWidget(tabs, box);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* rows = new TabRows(tabs, box);
    layout->addWidget(rows);
    // The pages take all the height that the rows leave.
    layout->addWidget(tabs, 1);
    // The bar is only hidden, and the page control still switches pages through setCurrentIndex.
    tabs->tabBar()->hide();
    return rows;
}

}  // namespace ui
