#include "platform/ui/KeyboardCues.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace ui {

namespace {

// A window is put back into the toolkit's keyboard-focus state each time it
// is shown: showing a window clears that state, and the Show event follows.
class FocusShown : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                w->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

// The application's style, with the menu bar's title that the keys selected
// drawn as an open menu's title is, while the bar has the focus (a title the
// mouse passes over is left as the style draws it).
class MenuTitleStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && (option->state & State_Selected) &&
            !(option->state & State_Sunken) && widget && widget->hasFocus())
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem selected = *item;
                selected.state |= State_Sunken;
                QProxyStyle::drawControl(element, &selected, painter, widget);
                return;
            }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

void InstallKeyboardCues(QApplication& app) {
    if (dynamic_cast<MenuTitleStyle*>(QApplication::style())) return;  // installed already
    QApplication::setStyle(new MenuTitleStyle(QApplication::style()->name()));
    app.installEventFilter(new FocusShown(&app));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            w->setAttribute(Qt::WA_KeyboardFocusChange);
            w->update();
        }
}

}  // namespace ui
