/*
 * Turns buttons and keys into record actions through one path: each button carries a "Tag"
 * property, and a click or a mapped key ends in PressTag, which checks OwnTag and TagEnabled
 * before calling the action for that tag. The event filter tries the browse keys first (only while
 * BrowseKeys allows them), then the editing keys of an input. Closing goes through FormCloseQuery,
 * and then FormClose runs once to close the tables.
 */
#include "core/RecordForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Key_Return is the main keyboard's key and Key_Enter the keypad's, so both count as Enter.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The browse keys that press a record button (the form gates them by BrowseKeys).
// clang-format off
const RecordFrame::RecordKey kBrowseKeys[] = {
    {Qt::Key_Home,   RecordFrame::TagFirst},
    {Qt::Key_End,    RecordFrame::TagLast},
    {Qt::Key_Insert, RecordFrame::TagInsert},
    {Qt::Key_F12,    RecordFrame::TagModify},
    {Qt::Key_Delete, RecordFrame::TagDelete},
    {Qt::Key_Escape, RecordFrame::TagExit},
};
// clang-format on

QToolButton* NavigationButton(QWidget* parent, QHBoxLayout* row, const char* name,
                              QStyle::StandardPixmap pixmap, const char* hint, int tag) {
    // NoFocus keeps the keyboard focus on the form's inputs when a navigation button is clicked.
    // The "Tag" property is read back by BitBtnClick to pick the action.
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(pixmap));
    b->setToolTip(QString::fromUtf8(hint));
    b->setProperty("Tag", tag);
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    return b;
}

QPushButton* RecordButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption,
                          const char* hint, int tag) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    if (hint) b->setToolTip(QString::fromUtf8(hint));
    b->setProperty("Tag", tag);
    row->addWidget(b);
    return b;
}

}  // namespace

// --- The frame ------------------------------------------------------------------------

void RecordFrame::PressTag(int tag) {
    // A tag that the form handles itself (OwnTag) or that is disabled does nothing. TagExit and
    // TagClose both go to BitBtn10Click, so Esc asks the same question as the exit button.
    if (OwnTag(tag) || !TagEnabled(tag)) return;
    switch (tag) {
        case TagPrior:
            MoveRecord(RecordMove::Prior);
            break;
        case TagNext:
            MoveRecord(RecordMove::Next);
            break;
        case TagFirst:
            MoveRecord(RecordMove::First);
            break;
        case TagLast:
            MoveRecord(RecordMove::Last);
            break;
        case TagInsert:
            Felvitel();
            break;
        case TagModify:
            Modositas();
            break;
        case TagDelete:
            Torles();
            break;
        case TagList:
            Listazas();
            break;
        case TagCancel:
            Megsem();
            break;
        case TagSave:
            Postazas();
            break;
        case TagExit:
        case TagClose:
            BitBtn10Click();
            break;
        default:
            break;
    }
}

// Returns the tag of the first entry for this key whose condition holds right now. An entry whose
// condition fails is skipped, so a later entry for the same key can still match. Returns nullopt
// when no entry matches.
std::optional<int> RecordFrame::KeyTag(std::span<const RecordKey> keys, int key) const {
    for (const RecordKey& k : keys) {
        if (k.key != key) continue;
        if (k.when == KeyWhen::Always || (k.when == KeyWhen::Typing && Typing()) ||
            (k.when == KeyWhen::Browsing && Browsing()))
            return k.tag;
    }
    return std::nullopt;
}

void RecordFrame::BitBtn10Click() {
    // An empty question closes the form at once; otherwise only a Yes answer closes it.
    const QString question = ExitQuestion();
    if (question.isEmpty() || Ask(question, ui::Icon::Question)) CloseForm();
}

bool RecordFrame::FormCloseQuery() {
    // Outside typing, an empty CloseQuestion allows the close without asking. While typing, a Yes
    // to the warning calls Interrupted before the close is allowed.
    if (!Typing()) {
        const QString question = CloseQuestion();
        return question.isEmpty() || Ask(question, ui::Icon::Question);
    }
    if (!Ask(InterruptQuestion(), ui::Icon::Warning)) return false;
    Interrupted();
    return true;
}

QString RecordFrame::InterruptQuestion() const { return QStringLiteral("Félbeszakítja a műveletet?"); }

bool RecordFrame::Ask(const QString& text, ui::Icon icon, int defaultButton) {
    return ui::MessageBox(QStringLiteral("Üzenet"), text, icon, ui::Yes | ui::No, defaultButton) == ui::Yes;
}

// --- The dialog -----------------------------------------------------------------------

RecordForm::RecordForm(QWidget* parent) : QDialog(parent) {}

RecordForm::~RecordForm() { Detach(); }

// Removes this form's event filter and signal connections from every child widget, so no child's
// event or signal reaches a form that is being destroyed.
void RecordForm::Detach() {
    for (QWidget* w : findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->disconnect(this);
    }
}

void RecordForm::BuildButtons(QWidget* parent, QHBoxLayout* row, ButtonRowStyle style) {
    // The layout order follows the addWidget calls: the four navigation buttons, then the record
    // buttons, an optional stretch, and exit last.
    onlyWhenEnabled_ = style.onlyWhenEnabled;
    BitBtn3 = NavigationButton(parent, row, "BitBtn3", QStyle::SP_MediaSkipBackward, "Home", TagFirst);
    BitBtn1 = NavigationButton(parent, row, "BitBtn1", QStyle::SP_MediaSeekBackward, "-", TagPrior);
    BitBtn2 = NavigationButton(parent, row, "BitBtn2", QStyle::SP_MediaSeekForward, "+", TagNext);
    BitBtn4 = NavigationButton(parent, row, "BitBtn4", QStyle::SP_MediaSkipForward, "End", TagLast);
    BitBtn5 = RecordButton(parent, row, "BitBtn5", "Felvitel", "Ins", TagInsert);
    BitBtn6 = RecordButton(parent, row, "BitBtn6", "Módosít", "F12", TagModify);
    BitBtn7 = RecordButton(parent, row, "BitBtn7", "Törlés", "Del", TagDelete);
    BitBtn8 = RecordButton(parent, row, "BitBtn8", "Listázás", nullptr, TagList);
    // Tab from the last field meets the save before the abandon.
    BitBtn11 = RecordButton(parent, row, "BitBtn11", "Rögzítés", nullptr, TagSave);
    BitBtn9 = RecordButton(parent, row, "BitBtn9", "Mégsem", nullptr, TagCancel);
    if (style.stretchBeforeExit) row->addStretch(1);
    BitBtn10 = RecordButton(parent, row, "BitBtn10", "Kilépés", "ESC", TagExit);
    // The button itself is the connection's context, so each lambda goes away with its button.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             BitBtn3, BitBtn1, BitBtn2, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn11, BitBtn9})
        connect(b, &QAbstractButton::clicked, b, [this, b] { BitBtnClick(b); });
    // The exit button calls BitBtn10Click directly instead of going through PressTag, so it skips
    // the OwnTag check.
    connect(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
}

// --- Buttons --------------------------------------------------------------------------

void RecordForm::BitBtnClick(QAbstractButton* sender) {
    if (sender) PressTag(sender->property("Tag").toInt());
}

bool RecordForm::TagEnabled(int tag) const {
    // When onlyWhenEnabled_ is false, the Insert and Modify keys still work while their buttons
    // are disabled. Exit always follows BitBtn10's enabled state.
    switch (tag) {
        case TagInsert:
            return !onlyWhenEnabled_ || BitBtn5->isEnabled();
        case TagModify:
            return !onlyWhenEnabled_ || BitBtn6->isEnabled();
        case TagExit:
            return BitBtn10->isEnabled();
        default:
            return true;
    }
}

// --- Closing --------------------------------------------------------------------------

void RecordForm::FormClose() {
    // closed_ makes the table shutdown run only once, even if the form is closed again.
    // BeforeTablesClose runs before the tables close.
    if (closed_) return;
    closed_ = true;
    BeforeTablesClose();
    TableNyitZar(TablesClose);
}

void RecordForm::closeEvent(QCloseEvent* event) {
    // A refused close ignores the event, so the dialog stays open. An accepted close always ends
    // with the Rejected result.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    setResult(QDialog::Rejected);
    event->accept();
}

// --- Keys -----------------------------------------------------------------------------

void RecordForm::SzerkesztesChange() {
    // Skipped while Megsem is running and in Browse mode. Otherwise the save button is enabled
    // only when RogzitesMehetVizs approves.
    if (megsemFut_ || mode_ == Browse) return;
    BitBtn11->setEnabled(RogzitesMehetVizs());
}

bool RecordForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // The browse keys are tried first, and PressTag still gates them by OwnTag and TagEnabled.
    if (const std::optional<int> tag = KeyTag(kBrowseKeys, key)) {
        PressTag(*tag);
        return true;
    }
    const bool keypad = modifiers & Qt::KeypadModifier;
    switch (key) {
        case Qt::Key_PageUp:
            MoveRecord(RecordMove::Back10);
            return true;
        case Qt::Key_PageDown:
            MoveRecord(RecordMove::Forward10);
            return true;
        case Qt::Key_Plus:
            // Only the keypad's plus and minus move between records. The plain keys return false,
            // so they reach the input as characters.
            if (!keypad) return false;
            MoveRecord(RecordMove::Next);
            return true;
        case Qt::Key_Minus:
            if (!keypad) return false;
            MoveRecord(RecordMove::Prior);
            return true;
        case Qt::Key_F2:
            BrowsePick();
            return true;
        default:
            return false;
    }
}

bool RecordForm::SzerkesztesKeyDown(QWidget* input, int key, Qt::KeyboardModifiers) {
    // Enter, Esc and F2 act on the input only while the form is not browsing.
    if (mode_ == Browse) return false;
    if (IsEnter(key)) {
        EnterKey(input);
        return true;
    }
    if (key == Qt::Key_Escape) {
        Megsem();
        return true;
    }
    if (key == Qt::Key_F2) {
        InputPick(input);
        return true;
    }
    return false;
}

bool RecordForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // A browse key handled here never reaches the input. Returning true from the filter
        // consumes the event.
        if (BrowseKeys() && FormKeyDown(k->key(), k->modifiers())) return true;
        if (IsInput(watched)) {
            if (SzerkesztesKeyDown(static_cast<QWidget*>(watched), k->key(), k->modifiers())) return true;
            // The Enter character never reaches an input.
            if (IsEnter(k->key())) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
