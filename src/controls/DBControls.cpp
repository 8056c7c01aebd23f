/*
 * Implements three data-bound controls: an edit, a check box and a combo box. Each control owns a
 * TFieldDataLink and hands it callbacks in its constructor. The link calls DataChange to load the
 * field into the widget, and user input marks the link modified. Leaving the control, or picking
 * an item in the combo box, calls UpdateRecord, which writes the widget's value into the field
 * through OnUpdateData, and only when something was modified. While a control writes its own text
 * or index, its loading_ flag stops that write from counting as user input.
 */
#include "controls/DBControls.h"

#include <QKeyEvent>

#include "controls/ControlUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldLink.h"

namespace {

// The focus went to another window (a pick list, a message) or came back
// from one: the control was neither entered nor left.
bool WindowSwitch(const QFocusEvent* event) {
    // A message box shown from focusOutEvent's error path, or a pick list, moves the focus for one
    // of these reasons; without this test, coming back would select the text again and leaving
    // would write the record again.
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

}  // namespace

// --- TDBEdit ---------------------------------------------------------------------------

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);  // typing waits for the dataset's insert or edit state
    link_.OnDataChange = [this] { DataChange(); };
    link_.OnEditingChange = [this] { EditingChange(); };
    link_.OnUpdateData = [this] { UpdateData(); };
    // The loading_ test keeps DataChange's own setText from marking the link modified.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!loading_) link_.Modified();
    });
}

// The callbacks are cleared before the source is detached because SetDataSource runs
// ActiveChanged, which would otherwise call DataChange and EditingChange on a widget that is being
// destroyed.
TDBEdit::~TDBEdit() {
    // A control being destroyed tells no one and writes nothing.
    blockSignals(true);
    link_.OnDataChange = link_.OnEditingChange = link_.OnUpdateData = nullptr;
    link_.SetDataSource(nullptr);
}

void TDBEdit::SetDataSource(db::DataSource* source) { link_.SetDataSource(source); }

void TDBEdit::SetDataField(const QString& name) { link_.SetFieldName(name.toStdString()); }

void TDBEdit::Reset() {
    link_.Reset();
    selectAll();
}

void TDBEdit::DataChange() {
    loading_ = true;
    const db::Field* f = Field();
    const QString mask = f ? QtEditMask(QString::fromStdString(f->EditMask)) : QString();
    if (inputMask() != mask) setInputMask(mask);
    // A text field limits the typing to its size; other limits are the form's.
    if (mask.isEmpty() && f && f->DataType() == db::FieldType::String && f->Size() > 0)
        setMaxLength(f->Size());
    setText(f ? QString::fromStdString(f->EditText()) : QString());
    // A masked text is typed from its first position, not after the blanks.
    if (!mask.isEmpty()) setCursorPosition(0);
    // A freshly loaded text counts as unchanged, so only later typing counts.
    setModified(false);
    loading_ = false;
}

void TDBEdit::EditingChange() { setReadOnly(!link_.Editing()); }

// Field() is not null here, because UpdateRecord calls OnUpdateData only when the link has a
// field. "12,5" in a Float field becomes "12.5". When the mask does not save literals, only the
// typed positions are kept. A result that converts to an empty string clears the field.
void TDBEdit::UpdateData() {
    db::Field* f = Field();
    QString typed = text();
    // Numbers may be typed with the decimal comma.
    if (f->DataType() == db::FieldType::Float || f->DataType() == db::FieldType::Currency)
        typed.replace(u',', u'.');
    if (!MaskSavesLiterals(QString::fromStdString(f->EditMask))) typed = MaskInputOnly(inputMask(), typed);
    const std::string value = ui::TypedFieldText(*f, typed.toStdString());
    if (value.empty())
        f->Clear();
    else
        f->SetAsString(value);
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    // Esc while editing drops what was typed; the event is ignored so the form still handles Esc.
    if (event->key() == Qt::Key_Escape && link_.Editing()) {
        Reset();
        event->ignore();  // the form still sees Esc
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDBEdit::SelectAll() {
    // Selected backwards, so the caret stands where typing replaces from.
    const int length = int(displayText().size());
    // For "123" this is setSelection(3, -3): all three characters are selected and the caret ends
    // at position 0.
    setSelection(length, -length);
}

void TDBEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (WindowSwitch(event)) return;
    // A click on a number defers the select-all to the mouse release, so the click's own caret
    // placement does not undo it.
    if (event->reason() == Qt::MouseFocusReason) {
        selectOnRelease_ = Field() && db::IsNumberType(Field()->DataType());
        return;
    }
    SelectAll();
}

void TDBEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (!selectOnRelease_) return;
    // The flag works only once, for the first release after entering by a click.
    selectOnRelease_ = false;
    if (!hasSelectedText()) SelectAll();
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
    selectOnRelease_ = false;
    QLineEdit::focusOutEvent(event);
    if (WindowSwitch(event)) return;
    // If the write fails, the text stays selected, the focus returns, the error is shown and
    // Exited is not emitted.
    try {
        link_.UpdateRecord();
    } catch (const std::exception& e) {
        selectAll();
        setFocus();
        ui::MessageBox(ui::ApplicationTitle(), QString::fromUtf8(e.what()), ui::Icon::Error, ui::Ok);
        return;
    }
    emit Exited();
}

// --- TDBCheckBox -----------------------------------------------------------------------

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent) {
    link_.OnDataChange = [this] { DataChange(); };
    // Nothing is written without a field. A grey box clears the field; otherwise ValueChecked or
    // ValueUnchecked is stored.
    link_.OnUpdateData = [this] {
        db::Field* f = Field();
        if (!f) return;
        if (Grey())
            f->Clear();
        else
            f->SetAsString(isChecked() ? ValueChecked : ValueUnchecked);
    };
    // Tristate lets DataChange show PartiallyChecked; nextCheckState keeps clicks from ever
    // reaching it.
    setTristate(true);
}

TDBCheckBox::~TDBCheckBox() {
    blockSignals(true);
    link_.OnDataChange = link_.OnUpdateData = nullptr;
    link_.SetDataSource(nullptr);
}

void TDBCheckBox::SetDataSource(db::DataSource* source) { link_.SetDataSource(source); }

void TDBCheckBox::SetDataField(const QString& name) { link_.SetFieldName(name.toStdString()); }

// With no field the box shows unchecked. Otherwise "I" shows checked, "N" unchecked, and anything
// else (such as "") grey.
void TDBCheckBox::DataChange() {
    const db::Field* f = Field();
    if (!f) {
        setCheckState(Qt::Unchecked);
        return;
    }
    const std::string value = f->AsString();
    setCheckState(value == ValueChecked     ? Qt::Checked
                  : value == ValueUnchecked ? Qt::Unchecked
                                            : Qt::PartiallyChecked);
}

void TDBCheckBox::nextCheckState() {
    // Edit() returning false, as when the dataset is not in a modifiable state, leaves the click
    // with no effect.
    if (!link_.Edit()) return;
    // A click never makes the box grey: grey and unchecked become checked.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    link_.Modified();
}

void TDBCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    // This writes only if a click marked the link modified.
    link_.UpdateRecord();
}

// --- TDBComboBox -----------------------------------------------------------------------

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    link_.OnDataChange = [this] { DataChange(); };
    link_.OnUpdateData = [this] {
        if (db::Field* f = Field()) {
            if (currentIndex() < 0)
                f->Clear();
            else
                f->SetAsString(currentText().toStdString());
        }
    };
    connect(this, &QComboBox::currentIndexChanged, this, &TDBComboBox::Chosen);
}

TDBComboBox::~TDBComboBox() {
    blockSignals(true);
    link_.OnDataChange = link_.OnUpdateData = nullptr;
    link_.SetDataSource(nullptr);
}

void TDBComboBox::SetDataSource(db::DataSource* source) { link_.SetDataSource(source); }

void TDBComboBox::SetDataField(const QString& name) { link_.SetFieldName(name.toStdString()); }

void TDBComboBox::DataChange() {
    const db::Field* f = Field();
    loading_ = true;
    // A value that matches no item exactly gives index -1, so no item is shown.
    setCurrentIndex(f ? findText(QString::fromStdString(f->AsString()), Qt::MatchExactly) : -1);
    loading_ = false;
}

// A choice is written to the field at once (Modified, then UpdateRecord), not when the box is left
// as the edit does.
void TDBComboBox::Chosen(int) {
    if (loading_) return;
    if (!link_.Edit()) {
        // Outside insert or edit state the choice is taken back.
        DataChange();
        return;
    }
    link_.Modified();
    link_.UpdateRecord();
}

void TDBComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    link_.UpdateRecord();
}
