/*
 * Factory functions, one per control kind, each creating a Qt widget under the context's parent
 * from a declaration row and taking its text from row.Text() where the kind shows one. Kinds with
 * events connect the context's OnClick or OnChange callback to the widget's own signal and pass
 * the widget itself. Edits, check boxes and combo boxes also hand their events to RelayInput for
 * key, click and exit handling. Each function returns the new widget for its caller to name and
 * place.
 */
#include "platform/ui/ControlKinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

#include "platform/ui/DatasetGrid.h"
#include "platform/ui/PageFocus.h"

namespace ui {

QWidget* MakeLabel(const ControlDecl& row, const KindContext& context) {
    return new QLabel(row.Text(), context.parent);
}

QWidget* MakeButton(const ControlDecl& row, const KindContext& context) {
    auto* b = new QPushButton(row.Text(), context.parent);
    // The callback is copied into the lambda, so the connection keeps it after the context is
    // gone. The button is the connection's context object, so the connection ends with it.
    if (auto click = context.events.OnClick)
        QObject::connect(b, &QPushButton::clicked, b, [b, click] { click(b); });
    return b;
}

QWidget* MakeGlyphButton(const ControlDecl& row, const KindContext& context) {
    auto* b = new QToolButton(context.parent);
    b->setText(row.Text());
    // NoFocus keeps the glyph button out of the Tab chain, so the builder never links it into the
    // tab order, which it does only for controls with Qt::TabFocus.
    b->setFocusPolicy(Qt::NoFocus);
    if (auto click = context.events.OnClick)
        QObject::connect(b, &QToolButton::clicked, b, [b, click] { click(b); });
    return b;
}

QWidget* MakeEdit(const ControlDecl& row, const KindContext& context) {
    auto* e = new QLineEdit(row.Text(), context.parent);
    if (auto change = context.events.OnChange)
        QObject::connect(e, &QLineEdit::textChanged, e, [e, change] { change(e); });
    // Both clicks and exits are relayed: a mouse release on the edit reaches OnClick, and losing
    // focus reaches OnExit.
    RelayInput(e, context.events, true, true);
    return e;
}

QWidget* MakeCheckBox(const ControlDecl& row, const KindContext& context) {
    auto* c = new QCheckBox(row.Text(), context.parent);
    if (auto click = context.events.OnClick)
        QObject::connect(c, &QCheckBox::clicked, c, [c, click] { click(c); });
    // Clicks are not relayed because clicked already reports them; relaying the mouse release as
    // well would call OnClick twice.
    RelayInput(c, context.events, false, true);
    return c;
}

QWidget* MakeGroupBox(const ControlDecl& row, const KindContext& context) {
    return new QGroupBox(row.Text(), context.parent);
}

QWidget* MakePageControl(const ControlDecl&, const KindContext& context) {
    // The tab widget comes from NewPageControl; the builder adds the tab pages declared after it.
    return NewPageControl(context.parent);
}

QWidget* MakeTabPage(const ControlDecl&, const KindContext& context) { return new QWidget(context.parent); }

QWidget* MakePanel(const ControlDecl&, const KindContext& context) { return new QWidget(context.parent); }

QWidget* MakeSplitter(const ControlDecl&, const KindContext& context) {
    // Panes stack top to bottom. A splitter page gets no grid, and its controls are added as
    // panes.
    return new QSplitter(Qt::Vertical, context.parent);
}

QWidget* MakeListBox(const ControlDecl&, const KindContext& context) {
    return new QListWidget(context.parent);
}

QWidget* MakeComboBox(const ControlDecl&, const KindContext& context) {
    auto* c = new QComboBox(context.parent);
    // currentIndexChanged also fires when code changes the selection, not only when the user does.
    if (auto change = context.events.OnChange)
        QObject::connect(c, &QComboBox::currentIndexChanged, c, [c, change] { change(c); });
    RelayInput(c, context.events, false, true);
    return c;
}

QWidget* MakeProgressBar(const ControlDecl&, const KindContext& context) {
    auto* p = new QProgressBar(context.parent);
    p->setValue(0);
    return p;
}

QWidget* MakeDBGrid(const ControlDecl&, const KindContext& context) {
    return new DatasetGrid(context.parent);
}

QWidget* MakeMemo(const ControlDecl& row, const KindContext& context) {
    auto* m = new QPlainTextEdit(row.Text(), context.parent);
    // Read-only: the memo only displays its text and raises no change events.
    m->setReadOnly(true);
    return m;
}

}  // namespace ui
