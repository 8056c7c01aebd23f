/*
 * Builds form controls from declaration rows into a page's grid, a splitter or a tab widget, and
 * stores each control's metadata in dynamic Qt properties (Tag, Builder, TableRow, Field, Source,
 * ValueSet) that the ...Of functions read back. A ControlBuilder places each row, adds a caption
 * label for a bound field when the cell to its left is free, and remembers the last tab widget it
 * placed so that later tab-page rows join it. It also chains the Tab order through focusable
 * controls in build order across every Build call, so rows must come in visiting order. An
 * application-wide event filter makes Enter press buttons, and InputRelay forwards key, click and
 * focus-out events to callbacks.
 */
#include "platform/ui/ControlTable.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <set>
#include <utility>

#include "platform/ui/PageFocus.h"

namespace ui {

// Prefers the live field object. If that is missing, it falls back to the dataset's field
// definitions, which carry no mask or label. With no source or dataset, only the name is set.
FieldInfo DatasetField(db::DataSource* source, const std::string& field) {
    FieldInfo info;
    info.name = field;
    db::Dataset* ds = source ? source->DataSet() : nullptr;
    if (!ds) return info;
    if (const db::Field* f = ds->FindField(field)) {
        info.type = f->DataType();
        info.size = f->Size();
        info.mask = f->EditMask;
        info.label = f->DisplayLabel;
        info.required = f->Required;
        return info;
    }
    // There is no break, so if several definitions share the name, the last one wins.
    for (const db::FieldDef& d : ds->GetFieldDefs())
        if (d.name == field) {
            info.type = d.type;
            info.size = d.size;
            info.required = d.required;
        }
    return info;
}

namespace {

// Installed on the application, so it sees every object's events. Enter on an enabled push or tool
// button clicks it, and each push button loses auto-default when it is polished.
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            NoDefault(qobject_cast<QPushButton*>(watched));
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        // Only plain Enter or the keypad's Enter counts; with any other modifier, such as Shift or
        // Ctrl, the key is left to the control.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) ||
            !button->isEnabled())
            return false;
        // A held key clicks once, as Space does.
        if (!k->isAutoRepeat()) button->click();
        // An auto-repeat is consumed too, so a held key neither clicks again nor reaches the
        // button.
        return true;
    }

private:
    // A dialog's push buttons are auto-default: the first one becomes the
    // default when the dialog is shown, and Enter in any control that does
    // not take it (a list, a read-only edit) would press it unasked. A
    // question's buttons keep the default it names: Enter there answers.
    // Polished before the dialog picks its default, every button once.
    static void NoDefault(QPushButton* button) {
        // Runs for every polished object; qobject_cast returns null for anything that is not a
        // push button, and that case returns here.
        if (!button || qobject_cast<QDialogButtonBox*>(button->parentWidget())) return;
        button->setAutoDefault(false);
        button->setDefault(false);
    }
};

constexpr const char* kEnterPressesButtons = "EnterPressesButtons";

}  // namespace

void PressButtonsWithEnter() {
    QCoreApplication* app = QCoreApplication::instance();
    // Finds its own filter by object name among the application's direct children, so repeated
    // calls install only one filter.
    if (!app || app->findChild<QObject*>(kEnterPressesButtons, Qt::FindDirectChildrenOnly)) return;
    // Parented to the application, which owns and deletes it.
    auto* filter = new EnterPressesButtons(app);
    filter->setObjectName(kEnterPressesButtons);
    app->installEventFilter(filter);
}

// From the start of every application that links the kit, so a window made
// without a builder (a message box, a form of its own) has the rule too.
Q_COREAPP_STARTUP_FUNCTION(PressButtonsWithEnter)

ControlBuilder::ControlBuilder(FieldLookup fields) : fields_(std::move(fields)) {
    // Numbers start at 1, so a Builder property of 0 from TablePlaceOf means no builder made the
    // control.
    static int builders = 0;
    id_ = ++builders;
}

QGridLayout* PageGrid(QWidget* page) {
    // A page without a layout gets a new grid. A page with a layout of another kind is an error,
    // since rows are placed by cell.
    if (!page->layout()) return new QGridLayout(page);
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    if (!grid) throw std::logic_error("Page " + page->objectName().toStdString() + " has no grid");
    return grid;
}

std::vector<QWidget*> ControlBuilder::Build(QWidget* page, const std::vector<ControlDecl>& rows) {
    // A splitter lays out its panes itself: it gets no grid.
    QGridLayout* grid = qobject_cast<QSplitter*>(page) ? nullptr : PageGrid(page);
    // Collects every cell covered by a cell-placed row, spans included. Example: a row at row 2,
    // column 1 spanning two columns takes (2,1) and (2,2), so a row at (2,3) finds its left cell
    // taken and gets no caption.
    std::set<std::pair<int, int>> taken;
    for (const ControlDecl& r : rows)
        if (r.kind.place == ControlKind::Place::Cell)
            for (int y = 0; y < r.cell.rowSpan; ++y)
                for (int x = 0; x < r.cell.columnSpan; ++x) taken.emplace(r.cell.row + y, r.cell.column + x);
    std::vector<QWidget*> made;
    for (const ControlDecl& r : rows)
        made.push_back(Add(page, grid, r, !taken.count({r.cell.row, r.cell.column - 1})));
    return made;
}

QWidget* ControlBuilder::Add(QWidget* page, QGridLayout* grid, const ControlDecl& row, bool captionCellFree) {
    const ControlKind& kind = row.kind;
    // The FieldInfo stays empty unless the kind is bound. Source and events are the builder's
    // current ones, so they must be set before Build.
    KindContext context{page, source, {}, events};
    if (kind.bound) {
        if (!source)
            throw std::logic_error(std::string(row.name) + " is bound but the form gave no data source");
        // The row's text names the bound field.
        context.field = fields_(source, row.text);
    }
    QWidget* w = kind.make(row, context);
    if (!w) throw std::logic_error(std::string(row.name) + ": its kind " + kind.name + " made no control");
    w->setObjectName(row.name);
    w->setProperty("Tag", row.tag);
    w->setProperty("Builder", id_);
    // Counts across every Build call of this builder, so it numbers controls in creation order
    // rather than within one table.
    w->setProperty("TableRow", ++rows_);
    if (kind.bound) {
        w->setProperty("Field", row.Text());
        // Stored as void*, since the property only carries the pointer; BoundFieldOf casts it
        // back.
        w->setProperty("Source", QVariant::fromValue(static_cast<void*>(source)));
    }
    if (kind.valueSet) w->setProperty("ValueSet", QString::fromUtf8(kind.valueSet));
    if (row.hint) w->setToolTip(QString::fromUtf8(row.hint));
    if (kind.disabled) w->setEnabled(false);

    // A tab-page row joins the most recent tab widget this builder placed and is titled with its
    // text, so a page control must come before it.
    if (kind.place == ControlKind::Place::Tab) {
        if (!pageControl_)
            throw std::logic_error(std::string(row.name) + " is a tab page with no page control");
        pageControl_->addTab(w, row.Text());
    } else if (!grid) {
        static_cast<QSplitter*>(page)->addWidget(w);
    } else {
        // A control of fixed width keeps it at the left of its cell.
        const bool fixed = w->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed;
        grid->addWidget(w, row.cell.row, row.cell.column, row.cell.rowSpan, row.cell.columnSpan,
                        fixed ? Qt::AlignLeft : Qt::Alignment());
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            // Remembered for later tab-page rows; a second tab widget replaces the first.
            pageControl_ = tabs;
            // The pages of a record, or pages after fields, go on from field
            // to field with Tab: a stop on the tabs (or on a tab bar shown
            // elsewhere) would take what the user types next. Ctrl+Tab still
            // changes the page.
            if (source || lastFocus_) ContinueFieldsThroughPages(tabs);
        }
    }

    const FieldInfo& field = context.field;
    // The caption goes in the cell left of the control. It needs a column above 0, a label from
    // the field and a cell no other row takes. A required field gets a bold caption, and a hidden
    // control hides its caption too.
    if (grid && kind.bound && kind.captionBeside && !field.label.empty() && row.cell.column > 0 &&
        captionCellFree) {
        auto* caption = new QLabel(QString::fromStdString(field.label), page);
        caption->setObjectName(QString::fromUtf8(row.name) + "Caption");
        caption->setBuddy(w);
        SetBold(caption, field.required);
        grid->addWidget(caption, row.cell.row, row.cell.column - 1);
        if (kind.hidden) caption->setHidden(true);
    }
    if (kind.hidden) w->setHidden(true);

    // Links the tab order in build order, continuing across Build calls through lastFocus_.
    // Controls without Tab focus, such as glyph buttons, are skipped.
    if (w->focusPolicy() & Qt::TabFocus) {
        if (lastFocus_) QWidget::setTabOrder(lastFocus_, w);
        lastFocus_ = w;
    }
    return w;
}

// Returns 0 for null and for an untagged control.
int TagOf(const QObject* control) { return control ? control->property("Tag").toInt() : 0; }

QString ValueSetOf(const QObject* control) {
    return control ? control->property("ValueSet").toString() : QString();
}

TablePlace TablePlaceOf(const QObject* control) {
    if (!control) return {};
    // Both values are 0 for a control no builder made.
    return {control->property("Builder").toInt(), control->property("TableRow").toInt()};
}

BoundField BoundFieldOf(const QObject* control) {
    if (!control) return {};
    const QVariant source = control->property("Source");
    // An unbound control gives a null source and an empty field name.
    return {static_cast<db::DataSource*>(source.value<void*>()),
            control->property("Field").toString().toStdString()};
}

// Looks for the caption by buddy among the control's direct siblings only.
QLabel* CaptionOf(const QWidget* control) {
    if (!control || !control->parentWidget()) return nullptr;
    for (QLabel* l : control->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == control) return l;
    return nullptr;
}

// Width in characters: the mask's count of input positions, or else a default per type. 0 means
// unknown, and FitToChars ignores it.
int FieldChars(const FieldInfo& field) {
    if (!field.mask.empty()) {
        // The positions: the mask's first section, less its markers.
        int n = 0;
        // Example: the mask "!99\\-99;1;_" gives the positions "!99\\-99". The '!' is skipped and
        // "\\-" counts as one, so n = 5.
        const std::string positions = field.mask.substr(0, field.mask.find(';'));
        for (size_t i = 0; i < positions.size(); ++i) {
            const char c = positions[i];
            if (c == '!' || c == '<' || c == '>') continue;
            if (c == '\\') ++i;
            ++n;
        }
        return n;
    }
    if (db::IsTextType(field.type)) return field.size;
    if (db::IsDateType(field.type)) return 10;
    if (db::IsIntegerType(field.type)) return 6;
    if (field.type == db::FieldType::Float || field.type == db::FieldType::Currency) return 12;
    return 0;
}

void FitToChars(QWidget* control, int chars) {
    if (chars <= 0) return;
    const QFontMetrics fm = control->fontMetrics();
    // Room for the frame and the text margins beside the digits.
    control->setFixedWidth(fm.horizontalAdvance(QString(chars + 1, QLatin1Char('0'))) + 8);
}

void FitNameLabel(QLabel* label, int chars) {
    // Ignored lets the layout widen or narrow the label freely; word wrap keeps a long name
    // readable at the minimum width.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setWordWrap(true);
    const QFontMetrics fm = label->fontMetrics();
    // A right margin two digits wide keeps the text off the next control.
    label->setContentsMargins(0, 0, fm.horizontalAdvance(QStringLiteral("00")), 0);
    label->setMinimumWidth(fm.averageCharWidth() * chars + fm.horizontalAdvance(QStringLiteral("00")));
}

void SetBold(QWidget* control, bool bold) {
    QFont f = control->font();
    f.setBold(bold);
    control->setFont(f);
}

namespace {

// Parented to its one control, so it is destroyed with it. events_ is a copy of the callbacks
// taken at build time.
class InputRelay : public QObject {
public:
    InputRelay(QWidget* control, const ControlEvents& events, bool clicks, bool exits)
        : QObject(control), control_(control), events_(events), clicks_(clicks), exits_(exits) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != control_) return false;
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(event);
                if (events_.OnKeyDown) {
                    int key = k->key();
                    // OnKeyDown may change the key; setting it to 0 swallows the key press.
                    events_.OnKeyDown(control_, key, k->modifiers());
                    if (key == 0) return true;
                }
                if (events_.OnKeyPress && k->text().size() == 1) {
                    QChar c = k->text()[0];
                    events_.OnKeyPress(control_, c);
                    // Only single-character texts are offered. OnKeyPress may set the character to
                    // null to swallow it.
                    if (c.isNull()) return true;
                }
                return false;
            }
            case QEvent::MouseButtonRelease:
                // A release of any mouse button counts as a click, and the event still reaches the
                // control.
                if (clicks_ && events_.OnClick) events_.OnClick(control_);
                return false;
            case QEvent::FocusOut: {
                // Leaving the window or opening a menu is not leaving the control.
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if (exits_ && events_.OnExit && reason != Qt::ActiveWindowFocusReason &&
                    reason != Qt::PopupFocusReason)
                    events_.OnExit(control_);
                return false;
            }
            default:
                return false;
        }
    }

private:
    QWidget* control_;
    ControlEvents events_;
    bool clicks_, exits_;
};

}  // namespace

void RelayInput(QWidget* control, const ControlEvents& events, bool clicks, bool exits) {
    // No relay is made when none of the callbacks it would call is set, so controls without events
    // carry no filter.
    if (!events.OnKeyDown && !events.OnKeyPress && !(clicks && events.OnClick) && !(exits && events.OnExit))
        return;
    new InputRelay(control, events, clicks, exits);
}

}  // namespace ui
