/*
 * Builds a list's parameter dialog from a ListDecl and serves as the base that each list runs on.
 * Build lays out one grid row per field (two for a from/to range), with the name labels and
 * "-tól"/"-ig" in column 2, then option check boxes, the start buttons, "Kilépés" and up to two
 * progress bars. Controls are found again by object name, so Text, Month, Date and SetValue read
 * and write them by the field's from/to names. FormShow fills defaults on the first show only, and
 * after every exit Frissit refreshes the code names and NyomtatasMehet enables the start buttons.
 * A list runs inside RunQueryList or RunWorkTableList, which keep a TableLoan in run_ that the
 * filter, range and work-table helpers borrow through until the run ends.
 */
#include "core/ListForm.h"

#include "core/DateEditCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "controls/ComboEdits.h"
#include "controls/ControlUtils.h"
#include "controls/NumEdits.h"
#include "core/Kivalaszt.h"
#include "core/KivalasztSQL.h"
#include "core/StartValues.h"
#include "core/TableLayouts.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/os/ScopeGuard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusBack.h"
#include "platform/ui/QtString.h"

// --- The parameter form ----------------------------------------------------------

namespace {

// The characters a code's name may take: its name field's size (up to 40,
// beyond which it may widen the form), or the longest of a combo's codes.
int NameChars(const ParamField& f) {
    // The longest of the combo's codes starts the count, for example "01" and "123" give 3.
    int chars = 0;
    for (const QString& code : f.codes) chars = std::max(chars, int(code.size()));
    // Every table layout holding the code's name field is checked and the largest size counts. A
    // 60-character name field is capped at 40 by the return below.
    if (f.kind == ParamKind::Code && f.code && *f.code->nameField)
        for (const TableLayout& t : TableLayouts())
            if (const FieldLayout* name = t.Field(f.code->nameField)) chars = std::max(chars, name->size);
    return std::min(chars, 40);
}

}  // namespace

// One per ParamField. `to` and `toName` stay null without a "to" name, and the name labels stay
// null when the field shows no name.
struct ListForm::Row {
    const ParamField* field = nullptr;
    QLabel* caption = nullptr;
    QWidget* from = nullptr;
    QWidget* to = nullptr;
    QLabel* fromName = nullptr;
    QLabel* toName = nullptr;
};

// The pick list is created only when the declaration asks for its own or none exists yet. pick_
// records that this form owns it, so only this form deletes it.
ListForm::ListForm(ListDecl decl, QWidget* parent) : QDialog(parent), decl_(std::move(decl)) {
    setObjectName(decl_.objectName);
    setWindowTitle(decl_.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Build();
    // FormCreate: the pick list, then the tables.
    if (decl_.ownPickList || !KivalasztForm) {
        pick_ = new TKivalasztForm();
        KivalasztForm = pick_;
    }
    OpenTables();
}

// Exceptions are swallowed because a destructor must not throw. A global is reset only while it
// still points at this form's own pick form, so a form made elsewhere is never cleared.
ListForm::~ListForm() {
    try {
        CloseTables();
    } catch (const std::exception&) {
        // Closing read-only tables loses nothing.
    }
    if (pick_) {
        if (KivalasztForm == pick_) KivalasztForm = nullptr;
        delete pick_;
    }
    if (sqlPick_) {
        if (KivalasztSQLForm == sqlPick_) KivalasztSQLForm = nullptr;
        delete sqlPick_;
    }
}

// Grid columns: 0 holds the caption, 1 the control, 2 the name and side text. `r` counts grid
// rows, and a range field takes two.
void ListForm::Build() {
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    outer->addLayout(grid);
    int r = 0;
    int nameRoom = 0;

    // A hidden field's name and "-tól"/"-ig" go with it.
    auto nameBox = [&](int row, QLabel** name, const QString& side, bool withName, bool hidden) {
        // `*name` is set only when withName holds, so a row without a name keeps a null label,
        // which NameLabel and Frissit check for.
        auto* box = new QHBoxLayout;
        box->setSpacing(9);
        if (withName) {
            *name = new QLabel(this);
            if (hidden) (*name)->hide();
            box->addWidget(*name);
        }
        if (!side.isEmpty()) {
            auto* label = new QLabel(side, this);
            if (hidden) label->hide();
            box->addWidget(label);
        }
        // The stretch keeps the name and side text to the left of column 2.
        box->addStretch(1);
        grid->addLayout(box, row, 2);
    };

    auto makeControl = [&](const ParamField& f, const char* name) -> QWidget* {
        QWidget* w = nullptr;
        switch (f.kind) {
            // Month: a whole number from 1 to 12 shown as two digits. Its exit can reload a date
            // default (see Exit).
            case ParamKind::Month: {
                auto* e = new TCurrencyEdit(this);
                e->SetDecimalPlaces(0);
                e->SetDisplayFormat(QStringLiteral("00"));
                e->SetMinValue(1);
                e->SetMaxValue(12);
                e->SetMaxLength(2);
                e->SetValue(0);
                e->setFixedWidth(40);
                e->OnExit = [this, e] { Exit(e); };
                e->OnChange = [this] { NyomtatasMehet(); };
                w = e;
                break;
            }
            case ParamKind::Date: {
                auto* e = new TDateEdit(this);
                // Exit runs only when DateEditExit accepts the date. Otherwise only the start
                // buttons are rechecked.
                e->OnExit = [this, e] {
                    if (DateEditExit(e)) Exit(e);
                };
                e->OnChange = [this] { NyomtatasMehet(); };
                w = e;
                break;
            }
            case ParamKind::Code:
            case ParamKind::Text: {
                auto* e = new QLineEdit(this);
                if (*f.mask) e->setInputMask(QtEditMask(QString::fromUtf8(f.mask)));
                // The width is that of 13 nines whatever the mask, so all text and code edits line
                // up.
                e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(13, u'9')));
                connect(e, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
                w = e;
                break;
            }
            case ParamKind::MonthCombo:
            case ParamKind::Combo: {
                auto* c = new QComboBox(this);
                if (f.kind == ParamKind::MonthCombo)
                    for (int m = 1; m <= 12; ++m) c->addItem(QString("%1").arg(m, 2, 10, QChar('0')));
                else
                    c->addItems(f.items);
                // The codes are captured by value. Index i shows codes[i] as the name, and an
                // index out of range, such as -1 on a cleared combo, shows nothing.
                connect(c, &QComboBox::currentIndexChanged, this, [this, c, codes = f.codes](int i) {
                    if (QLabel* label = NameLabel(c->objectName()))
                        label->setText(i >= 0 && i < codes.size() ? codes[i] : QString());
                    NyomtatasMehet();
                });
                w = c;
                break;
            }
            case ParamKind::Check: {
                auto* c = new QCheckBox(this);
                w = c;
                break;
            }
        }
        // The object name is the field's from/to name, which every name-based lookup uses. The
        // filter sends Enter, F2 and focus-out to eventFilter.
        w->setObjectName(name);
        w->installEventFilter(this);
        if (f.disabled) w->setEnabled(false);
        return w;
    };

    for (const ParamField& f : decl_.fields) {
        auto row = std::make_unique<Row>();
        row->field = &f;
        row->caption = new QLabel(f.caption, this);
        grid->addWidget(row->caption, r, 0);
        row->from = makeControl(f, f.from);
        grid->addWidget(row->from, r, 1);
        // A row shows a name for a code field that has a name field, or for a combo with codes. It
        // is a range when `to` is not empty.
        const bool named = (f.kind == ParamKind::Code && f.code && *f.code->nameField) || !f.codes.isEmpty();
        const bool range = *f.to != 0;
        nameBox(r, &row->fromName, range ? QStringLiteral("-tól") : QString(), named, f.hidden);
        // Room for the name from the start: a name shown after the form was
        // laid out must not need a wider window (a window manager may keep
        // the first size, and the name would be cut).
        if (named && !f.hidden) {
            const QFontMetrics fm = fontMetrics();
            // The 9 matches nameBox's spacing. A range row needs the name's width plus the spacing
            // and "-tól".
            const int side = range ? 9 + fm.horizontalAdvance(QStringLiteral("-tól")) : 0;
            nameRoom = std::max(nameRoom, fm.horizontalAdvance(QString(NameChars(f), u'0')) + side);
        }
        if (f.hidden) {
            row->caption->hide();
            row->from->hide();
        }
        ++r;
        // The "to" control takes the next grid row with "-ig" beside it, and hidden fields hide
        // both sides.
        if (range) {
            row->to = makeControl(f, f.to);
            grid->addWidget(row->to, r, 1);
            nameBox(r, &row->toName, QStringLiteral("-ig"), named, f.hidden);
            if (f.hidden) row->to->hide();
            ++r;
        }
        rows_.push_back(std::move(row));
    }
    // Column 2 takes spare width and is never narrower than the widest name measured above.
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(2, nameRoom);

    for (const ParamOption& o : decl_.options) {
        auto* c = new QCheckBox(o.caption, this);
        c->setObjectName(o.name);
        c->setChecked(o.checked);
        // Right-to-left puts the box after its caption. It spans columns 0 and 1, left-aligned.
        c->setLayoutDirection(Qt::RightToLeft);
        grid->addWidget(c, r++, 0, 1, 2, Qt::AlignLeft);
        c->installEventFilter(this);
        if (QString(o.name) == "CheckBoxListaDatum") CheckBoxListaDatum = c;
    }

    if (decl_.listBox) {
        ListBox1 = new QListWidget(this);
        ListBox1->setObjectName("ListBox1");
        outer->addWidget(ListBox1);
    }

    auto* buttons = new QHBoxLayout;
    buttonRow_ = buttons;
    buttons->addStretch(1);
    // BitBtn1 is the first start button unless the declaration omits it. KeyDown sends Enter to
    // the front of startButtons_.
    if (!decl_.noStartButton1) {
        BitBtn1 = new QPushButton(QStringLiteral("Lekérdezés"), this);
        BitBtn1->setObjectName("BitBtn1");
        connect(BitBtn1, &QPushButton::clicked, this, [this] {
            const ui::FocusBack focus(this);
            BitBtn1Click();
        });
        buttons->addWidget(BitBtn1);
        startButtons_.push_back(BitBtn1);
    }
    for (size_t i = 0; i < decl_.startButtons.size(); ++i) {
        auto* b = new QPushButton(decl_.startButtons[i].second, this);
        b->setObjectName(decl_.startButtons[i].first);
        // `i` is the button's index among the declared start buttons only, not counting BitBtn1.
        connect(b, &QPushButton::clicked, this, [this, i] {
            const ui::FocusBack focus(this);
            StartButtonClick(int(i));
        });
        buttons->addWidget(b);
        startButtons_.push_back(b);
    }
    BitBtn2 = new QPushButton(QStringLiteral("Kilépés"), this);
    BitBtn2->setObjectName("BitBtn2");
    // Rejecting calls done, where the pick list and the tables are given back.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(BitBtn2);
    outer->addLayout(buttons);

    // Never more than two bars, however many the declaration asks for.
    for (int i = 1; i <= decl_.progressBars && i <= 2; ++i) {
        auto* p = new QProgressBar(this);
        p->setObjectName(QString("ProgressBar%1").arg(i));
        p->setTextVisible(false);
        p->setMaximumHeight(14);
        p->setValue(0);
        outer->addWidget(p);
        (i == 1 ? ProgressBar1 : ProgressBar2) = p;
    }
}

// Each lookup searches all descendants by object name and gives null when the name is missing or
// the widget has another type.
QWidget* ListForm::Control(const QString& name) const { return findChild<QWidget*>(name); }
TCurrencyEdit* ListForm::MonthEdit(const QString& name) const { return findChild<TCurrencyEdit*>(name); }
TDateEdit* ListForm::DateEdit(const QString& name) const { return findChild<TDateEdit*>(name); }
QLineEdit* ListForm::Edit(const QString& name) const { return findChild<QLineEdit*>(name); }
QComboBox* ListForm::Combo(const QString& name) const { return findChild<QComboBox*>(name); }
QCheckBox* ListForm::Check(const QString& name) const { return findChild<QCheckBox*>(name); }

// Null for anything that is not a parameter control, such as options and buttons; eventFilter
// relies on this.
const ListForm::Row* ListForm::RowOf(const QWidget* control) const {
    for (const auto& r : rows_)
        if (r->from == control || r->to == control) return r.get();
    return nullptr;
}

// Can be null when the field has no name label or the name is unknown.
QLabel* ListForm::NameLabel(const QString& editName) const {
    for (const auto& r : rows_) {
        if (r->from && r->from->objectName() == editName) return r->fromName;
        if (r->to && r->to->objectName() == editName) return r->toName;
    }
    return nullptr;
}

QString ListForm::NameText(const QString& editName) const {
    QLabel* l = NameLabel(editName);
    return l ? l->text() : QString();
}

QLabel* ListForm::CaptionLabel(const QString& editName) const {
    for (const auto& r : rows_)
        if ((r->from && r->from->objectName() == editName) || (r->to && r->to->objectName() == editName))
            return r->caption;
    return nullptr;
}

// Blank month and date edits give an empty string, text edits are trimmed, combos give the shown
// item, and check boxes give nothing.
QString ListForm::Text(const QString& name) const {
    QWidget* w = Control(name);
    if (auto* m = qobject_cast<TCurrencyEdit*>(w)) {
        const QString t = m->Text().trimmed();
        return t.isEmpty() ? t : m->FormattedDisplayText();
    }
    if (auto* d = qobject_cast<TDateEdit*>(w)) return d->HasDateContent() ? d->Text() : QString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().trimmed();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return {};
}

int ListForm::Month(const QString& name) const {
    QWidget* w = Control(name);
    // A blank month edit is 0; a month combo's "03" gives 3.
    if (auto* m = qobject_cast<TCurrencyEdit*>(w)) return m->Text().trimmed().isEmpty() ? 0 : int(m->Value());
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toInt();
    return 0;
}

double ListForm::Date(const QString& name) const {
    auto* d = DateEdit(name);
    return d ? d->DateValue() : 0;
}

bool ListForm::Checked(const QString& name) const {
    auto* c = Check(name);
    return c && c->isChecked();
}

void ListForm::SetValue(const QString& name, const db::Variant& value) {
    QWidget* w = Control(name);
    if (auto* m = qobject_cast<TCurrencyEdit*>(w)) {
        m->SetValue(value.IsBlank() ? 0 : double(value.ToInt()));
    } else if (auto* d = qobject_cast<TDateEdit*>(w)) {
        double day = 0;
        // A text date that is empty or fails to parse becomes day 0. Other kinds are taken as day
        // numbers.
        if (value.kind() == db::Variant::Kind::Text) {
            if (!value.Text().empty() && !os::TextToDate(value.Text(), day)) day = 0;
        } else {
            day = value.ToDouble();
        }
        d->SetDateValue(day);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(Q(value.ToString()));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QString text = Q(value.ToString());
        // An Int such as 3 becomes "03" to match the month combo's items. Text that matches no
        // item leaves the selection as it was.
        if (value.kind() == db::Variant::Kind::Int)
            text = QString("%1").arg(value.ToInt(), 2, 10, QChar('0'));
        const int i = c->findText(text);
        if (i >= 0) c->setCurrentIndex(i);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(value.ToBool());
    }
}

// The value-set table is borrowed first with default access, then each declared table through its
// member pointer, read-only.
void ListForm::OpenTables() {
    tables_.Borrow(*DM1->TableErtekkeszlet);
    for (db::Table* TDM1::*member : decl_.tables)
        tables_.Borrow(*(DM1->*member), {TableLoan::Access::ReadOnly});
}

void ListForm::CloseTables() {
    // Reverse order; the value-set table, opened first, is given back last.
    tables_.GiveBack();
}

void ListForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // shown_ makes FormShow run once, so a second show keeps what was typed.
    if (shown_) return;
    shown_ = true;
    // Check boxes a list adds of its own take Enter as the options do.
    for (QCheckBox* box : findChildren<QCheckBox*>()) box->installEventFilter(this);
    FormShow();
}

void ListForm::FormShow() {
    for (const auto& r : rows_) {
        const ParamField& f = *r->field;
        // Rows are handled in declaration order, and each default gets the form, so it can read
        // values set before it.
        if (f.fromDefault) SetValue(f.from, f.fromDefault(*this));
        if (r->to && f.toDefault) SetValue(f.to, f.toDefault(*this));
    }
    Frissit();
    NyomtatasMehet();
}

void ListForm::Frissit() {
    // The name is looked up only for non-empty text while the code's table is open. Otherwise the
    // label is cleared.
    auto show = [](QLineEdit* edit, QLabel* label, const CodeLookup& code) {
        if (!label) return;
        const QString text = edit->text().trimmed();
        QString name;
        if (!text.isEmpty()) {
            db::Table* t = DM1->*(code.table);
            if (t->Active()) name = Q(CodeValue(code, text.toStdString(), code.nameField).ToString());
        }
        label->setText(name);
    };
    for (const auto& r : rows_) {
        const ParamField& f = *r->field;
        if (f.kind != ParamKind::Code || !f.code) continue;
        // Code rows are always built as QLineEdit by makeControl.
        show(static_cast<QLineEdit*>(r->from), r->fromName, *f.code);
        if (r->to) show(static_cast<QLineEdit*>(r->to), r->toName, *f.code);
    }
}

void ListForm::NyomtatasMehet() {
    bool ok = true;
    // Month, date and text edits must hold something. Combos, check boxes and missing sides always
    // count as filled.
    auto filled = [](QWidget* w, ParamKind kind) {
        if (!w) return true;
        switch (kind) {
            case ParamKind::Month:
                return !static_cast<TCurrencyEdit*>(w)->Text().trimmed().isEmpty();
            case ParamKind::Date:
                return static_cast<TDateEdit*>(w)->HasDateContent();
            case ParamKind::Code:
            case ParamKind::Text:
                return !static_cast<QLineEdit*>(w)->text().trimmed().isEmpty();
            default:
                return true;
        }
    };
    for (const auto& r : rows_) {
        // Optional rows never block. One empty required side disables every start button.
        if (r->field->optional) continue;
        ok = ok && filled(r->from, r->field->kind) && filled(r->to, r->field->kind);
    }
    for (QPushButton* b : startButtons_) b->setEnabled(ok);
}

bool ListForm::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    const Row* row = w ? RowOf(w) : nullptr;
    // Only parameter controls and check boxes are handled here; everything else goes straight to
    // the dialog.
    if (!row && !IsOption(w)) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter works on both kinds, F2 only on parameter controls, and either is consumed so the
        // dialog never sees it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || (row && k->key() == Qt::Key_F2)) {
            KeyDown(w, k->key());
            return true;
        }
    } else if (row && event->type() == QEvent::FocusOut) {
        // The combo edits report their own exit after their own checks.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another window or a popup is not leaving the field. exiting_ stops a
        // nested exit when Exit moves the focus itself, as it does after a rejected code.
        if (qobject_cast<TCustomComboEdit*>(w) == nullptr && qobject_cast<QLineEdit*>(w) != nullptr &&
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !exiting_) {
            exiting_ = true;
            Exit(w);
            exiting_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ListForm::KeyDown(QWidget* control, int key) {
    if (key == Qt::Key_F2) {
        const Row* row = RowOf(control);
        auto* edit = qobject_cast<QLineEdit*>(control);
        // F2 opens a pick list only for code fields that have a pick kind or SQL columns.
        if (row && edit && row->field->kind == ParamKind::Code && row->field->code &&
            (row->field->code->pickKind != 0 || !row->field->code->sqlColumns.empty()))
            PickCode(edit, *row->field->code);
        return;
    }
    // Enter walks the parameters as Tab does. From the last edit, from an
    // option, or where Tab would leave the parameters, it goes to the first
    // start button when that is enabled and otherwise leaves the focus where
    // it is: it never reaches "Kilépés", whose Enter would close the form
    // and lose what was typed.
    if (control != LastEdit() && !IsOption(control)) {
        // A next stop outside the parameters and options, such as a button, is not taken; the
        // focus goes to the start button instead.
        QWidget* next = NextTabStop(control);
        if (next && (RowOf(next) || IsOption(next))) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    QPushButton* start = startButtons_.empty() ? nullptr : startButtons_.front();
    if (start && start->isEnabled()) start->setFocus(Qt::TabFocusReason);
}

QWidget* ListForm::LastEdit() const {
    // A declared last edit wins. Otherwise it is the last visible, enabled row's control, its "to"
    // side first.
    if (*decl_.lastEdit) return Control(decl_.lastEdit);
    for (auto r = rows_.rbegin(); r != rows_.rend(); ++r) {
        QWidget* last = (*r)->to ? (*r)->to : (*r)->from;
        if (last->isVisibleTo(this) && last->isEnabled()) return last;
    }
    return nullptr;
}

bool ListForm::IsOption(const QWidget* control) { return qobject_cast<const QCheckBox*>(control) != nullptr; }

QWidget* ListForm::NextTabStop(QWidget* control) const {
    // Stops within the control itself (such as a combo's own edit), other windows, disabled,
    // hidden and proxied widgets are skipped. A full circle without a match gives null.
    for (QWidget* w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain())
        if (w->window() == this && !control->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisibleTo(this) && !w->focusProxy())
            return w;
    return nullptr;
}

void ListForm::PickCode(QLineEdit* edit, const CodeLookup& code) {
    db::Table* table = DM1->*(code.table);
    bool chosen = false;
    if (!code.sqlColumns.empty()) {
        // A shared SQL pick form is made only when none exists. sqlPick_ keeps it until the
        // destructor.
        if (!KivalasztSQLForm) {
            sqlPick_ = new TKivalasztSQLForm();
            KivalasztSQLForm = sqlPick_;
        }
        std::vector<db::Field*> fields;
        std::vector<int> widths;
        for (auto [name, width] : code.sqlColumns) {
            fields.push_back(&table->FieldByName(name));
            widths.push_back(width);
        }
        KivalasztSQLForm->KivalasztSQLBeallit(*table, fields, widths, code.sqlCondition, 0);
        ui::ShowModal(*KivalasztSQLForm);
        chosen = KivalasztSQLForm->ErtekAtadSQL();
    } else {
        KivalasztForm->KivalasztBeallit(code.pickKind, code.ekTipus, code.field1, code.width1, code.field2,
                                        code.width2, code.field3, code.width3, 0);
        ui::ShowModal(*KivalasztForm);
        chosen = KivalasztForm->ErtekAtad();
    }
    // On a cancelled pick the edit is left as it was. Otherwise the key is read from the table's
    // current record.
    if (!chosen) return;
    edit->setText(Q(table->FieldByName(code.keyField).AsString()));
    Frissit();
}

void ListForm::Exit(QWidget* control) {
    const Row* row = RowOf(control);
    if (!row) return;
    const ParamField& f = *row->field;
    // A month that reloads a date sets that date edit back to its own default, so the default can
    // follow the new month.
    if (f.kind == ParamKind::Month && *f.reloadsDate) {
        ReloadDate(f.reloadsDate);
    } else if (f.kind == ParamKind::Code && f.code) {
        auto* edit = static_cast<QLineEdit*>(control);
        const QString text = edit->text().trimmed();
        // An unknown, non-empty code shows the field's message, takes the focus back and empties
        // the edit.
        if (!text.isEmpty() && !LocateCode(*f.code, text.toStdString())) {
            ui::ShowMessage(QString::fromUtf8(f.code->message));
            edit->setFocus(Qt::OtherFocusReason);
            edit->clear();
        }
    }
    // AfterExit runs before the names and start buttons are refreshed, so its changes are
    // reflected in both.
    AfterExit(f, control);
    Frissit();
    NyomtatasMehet();
}

void ListForm::ReloadDate(const char* dateEdit) {
    // Only a row whose "from" side has that name and a default is reset.
    for (const auto& r : rows_)
        if (r->from && r->from->objectName() == dateEdit && r->field->fromDefault)
            SetValue(dateEdit, r->field->fromDefault(*this));
}

bool ListForm::DateEditExit(TDateEdit* edit) {
    if (DateEditExitCheck(edit)) return true;
    NyomtatasMehet();  // an emptied date disables the start buttons
    return false;
}

void ListForm::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

void ListForm::done(int result) {
    // closed_ makes the cleanup run once even if done is called again. The SQL pick form stays
    // until the destructor.
    if (!closed_) {
        closed_ = true;
        // FormClose: the pick list goes, the tables close in reverse order.
        if (pick_) {
            if (KivalasztForm == pick_) KivalasztForm = nullptr;
            delete pick_;
            pick_ = nullptr;
        }
        CloseTables();
    }
    QDialog::done(result);
}

QPushButton* ListForm::AddButton(const char* name, const QString& caption,
                                 const std::function<void()>& click) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // With auto-default off the button never becomes the dialog's default, and it is not in
    // startButtons_, so NyomtatasMehet leaves it enabled.
    b->setAutoDefault(false);
    const int at = buttonRow_->indexOf(BitBtn2);
    // Made last, the button would come after everything else by Tab.
    if (QLayoutItem* before = buttonRow_->itemAt(at - 1); before && before->widget())
        QWidget::setTabOrder(before->widget(), b);
    QWidget::setTabOrder(b, BitBtn2);
    buttonRow_->insertWidget(at, b);
    connect(b, &QPushButton::clicked, this, [this, click] {
        const ui::FocusBack focus(this);
        click();
    });
    return b;
}

void ListForm::ListaHiba(const std::exception& e) {
    ui::MessageBox(QStringLiteral("Üzenetkezelő"),
                   QStringLiteral("HIBA történt a lista megjelenítésekor! \r") + QString::fromUtf8(e.what()),
                   ui::Icon::Error, ui::Ok);
}

void ListForm::RunQueryList(const std::function<void()>& run) {
    // The start buttons are turned off so a click during the run cannot start another. Afterwards
    // all are turned on again, whether filled or not.
    for (QPushButton* b : startButtons_) b->setEnabled(false);
    try {
        // Query1 and the payroll table's filter are given back however the run ends.
        TableLoan loan;
        loan.Borrow(*DM1->Query1);
        run_ = &loan;
        // The guard is declared after the loan, so run_ is cleared before the loan gives its
        // tables back.
        os::ScopeGuard done([this] { run_ = nullptr; });
        run();
    } catch (const std::exception& e) {
        ListaHiba(e);
    }
    for (QPushButton* b : startButtons_) b->setEnabled(true);
}

TableLoan& ListForm::RunLoan() {
    // Filters, ranges and work tables can only be borrowed inside RunQueryList or
    // RunWorkTableList.
    if (!run_) throw std::logic_error("No list run under way");
    return *run_;
}

void ListForm::SetPayrollFilter(void (TDM1::*handler)(db::Dataset&, bool&)) {
    // The filter lives in the run's loan, so it is removed when the run ends.
    RunLoan().Filter(*DM1->TableSzamfejt, DM1->FilterHandler(handler));
}

void ListForm::PayrollByEmployee() { RunLoan().Range(*DM1->TableSzamfejt, {}); }

void ListForm::OpenWorkTable(const WorkTable& table, const std::string& indexFieldNames) {
    // Table1 is borrowed on the work table's name in AktualisAlias, ordered by the given fields,
    // and set to its first record.
    db::Table& t = RunLoan().Borrow(
        *DM1->Table1,
        {.order = indexFieldNames, .tableName = table.TableName(), .databaseName = AktualisAlias});
    t.First();
}

void ListForm::RunWorkTableList(const std::function<bool()>& fill, const std::function<void()>& show,
                                bool alsoExit) {
    for (QPushButton* b : startButtons_) b->setEnabled(false);
    if (alsoExit) BitBtn2->setEnabled(false);
    try {
        TableLoan loan;
        // Table1 is borrowed closed for the run; OpenWorkTable opens it later on a work table.
        loan.Borrow(*DM1->Table1, {.open = false});
        run_ = &loan;
        os::ScopeGuard done([this] { run_ = nullptr; });
        // The list is shown only when the fill succeeds. With alsoExit, "Kilépés" is off for the
        // run too.
        if (fill()) show();
    } catch (const std::exception& e) {
        ListaHiba(e);
    }
    for (QPushButton* b : startButtons_) b->setEnabled(true);
    if (alsoExit) BitBtn2->setEnabled(true);
}

bool ListForm::FillWorkTable(const WorkTable& table, const std::function<std::vector<db::Record>()>& rows,
                             const QString& error) {
    // Create failing stops before writing. rows() runs inside the guard, so its exceptions are
    // reported as write errors.
    return table.Create() && WriteWorkTable(table, rows, error);
}

bool ListForm::FillWorkTable(const WorkTable& table,
                             const std::function<void(const WorkTable::RowSink&)>& fill,
                             const QString& error) {
    return table.Create() && GuardedWrite([&] { table.WriteEach(fill); }, error);
}

bool ListForm::WriteWorkTable(const WorkTable& table, const std::function<std::vector<db::Record>()>& rows,
                              const QString& error) {
    return GuardedWrite([&] { table.Write(rows()); }, error);
}

bool ListForm::GuardedWrite(const std::function<void()>& write, const QString& error) {
    // Both bars go back to 0 however the write ends.
    os::ScopeGuard reset([this] {
        for (QProgressBar* bar : {ProgressBar1, ProgressBar2})
            if (bar) bar->setValue(0);
    });
    try {
        write();
        return true;
    } catch (const std::exception& e) {
        // The given error text comes first, then the exception's message; the caller gets false.
        ui::MessageBox(QStringLiteral("Üzenetkezelő"), error + QStringLiteral("\r") + Q(e.what()),
                       ui::Icon::Error, ui::Ok);
        return false;
    }
}

std::function<void(int)> ListForm::ProgressStart(QProgressBar* bar) {
    return [bar](int max) {
        // At least 1, so an empty run (max 0) does not turn the bar into Qt's busy indicator.
        bar->setMaximum(std::max(max, 1));
        bar->setValue(0);
    };
}

std::function<void()> ListForm::ProgressStep(QProgressBar* bar) {
    return [bar] { bar->setValue(bar->value() + 1); };
}
