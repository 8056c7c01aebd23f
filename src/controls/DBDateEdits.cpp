/*
 * Implements TFieldDataLink, which ties one control to one field of a data source's dataset, and
 * the data-bound date edit built on it. The link registers as a client of its source. Its
 * RecordChanged, ActiveChanged and DataSourceFreed end in the owner's OnDataChange and
 * OnEditingChange callbacks. Its modified_ flag decides whether UpdateRecord calls OnUpdateData to
 * write. The date edit stays read-only until the link is editing, requests an edit on the first
 * key that would change the value, and writes on exit while keeping the field's time-of-day part.
 */
#include "controls/DBDateEdits.h"

#include <QKeyEvent>
#include <cmath>

#include "controls/ControlUtils.h"
#include "controls/DateUtil.h"

// --- TFieldDataLink -------------------------------------------------------------------

TFieldDataLink::~TFieldDataLink() {
    // The control that owns the link is being destroyed: it gets no reload,
    // no change and no editing events any more.
    OnDataChange = OnEditingChange = OnUpdateData = nullptr;
    // Detaching removes the link from the source's clients; the callbacks were cleared first, so
    // the ActiveChanged this runs reaches no owner code.
    SetDataSource(nullptr);
}

void TFieldDataLink::SetDataSource(db::DataSource* source) {
    // Setting the same source again changes nothing; any other change moves the registration and
    // reloads.
    if (source == source_) return;
    if (source_) source_->RemoveClient(this);
    source_ = source;
    if (source_) source_->AddClient(this);
    ActiveChanged();
}

void TFieldDataLink::SetFieldName(const std::string& name) {
    fieldName_ = name;
    ActiveChanged();
}

// The result is null without a dataset, when it is inactive, or when no name is set; otherwise it
// is FindField's answer as it stands.
db::Field* TFieldDataLink::Field() const {
    db::Dataset* ds = LinkedDataSet();
    if (!ds || !ds->Active() || fieldName_.empty()) return nullptr;
    return ds->FindField(fieldName_);
}

bool TFieldDataLink::CanModify() const {
    const db::Field* f = Field();
    return !ReadOnly && f && !f->ReadOnly && f->DataSet()->CanModify();
}

// The link asks its source to start editing only when the field may change. It answers editing_ as
// it stands after that request, so a refused request answers false.
bool TFieldDataLink::Edit() {
    if (CanModify() && !editing_ && source_) source_->Edit();
    return editing_;
}

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::UpdateRecord() {
    if (!modified_) return;
    updating_ = true;
    // On a throw, updating_ is cleared but modified_ stays true, so the next exit tries the write
    // again.
    try {
        if (Field() && OnUpdateData) OnUpdateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
    modified_ = false;
}

void TFieldDataLink::ActiveChanged() {
    UpdateEditing();
    RecordChanged(nullptr);
}

void TFieldDataLink::RecordChanged(db::Field* field) {
    if (updating_) return;  // our own write coming back
    // A looked-up or calculated field follows every change of the record.
    const db::Field* own = Field();
    // A null field means the whole record changed, and the control reloads. A change to another
    // data field is ignored: a change to "A" does not reload a control bound to data field "B".
    if (field && field != own && (!own || own->Kind() == db::FieldKind::Data)) return;
    if (OnDataChange) OnDataChange();
    modified_ = false;
}

void TFieldDataLink::UpdateData() { UpdateRecord(); }

void TFieldDataLink::DataSourceFreed() {
    source_ = nullptr;
    ActiveChanged();
}

void TFieldDataLink::UpdateEditing() {
    const db::Dataset* ds = LinkedDataSet();
    // Editing is true only for a modifiable field in Edit or Insert state. Each switch clears
    // modified_, so earlier typing is never written afterwards.
    const bool editing = ds && Field() && CanModify() &&
                         (ds->State() == db::DatasetState::Edit || ds->State() == db::DatasetState::Insert);
    if (editing == editing_) return;
    editing_ = editing;
    modified_ = false;
    if (OnEditingChange) OnEditingChange();
}

// --- TDBDateEdit -----------------------------------------------------------------------

TDBDateEdit::TDBDateEdit(QWidget* parent) : TCustomDateEdit(parent) {
    // The base setter is used because this class's SetReadOnly writes the link's flag instead.
    TCustomComboEdit::SetReadOnly(true);  // typing waits for an edit request
    link_.OnDataChange = [this] { DataChange(); };
    link_.OnEditingChange = [this] { EditingChange(); };
    link_.OnUpdateData = [this] { UpdateData(); };
    OnAcceptDate = [this](double&, bool& accept) { accept = AcceptDate(); };
    alwaysEnable_ = true;
    RebuildMask();
}

void TDBDateEdit::SetDataSource(db::DataSource* source) { link_.SetDataSource(source); }

void TDBDateEdit::SetDataField(const QString& name) { link_.SetFieldName(name.toStdString()); }

// The window's read-only state is recomputed from the link's flag together with its editing state
// in EditingChange.
void TDBDateEdit::SetReadOnly(bool readOnly) {
    link_.ReadOnly = readOnly;
    EditingChange();
}

void TDBDateEdit::DataChange() {
    // A reload that leaves the text as it was (the edit request of the first
    // typed digit) keeps the caret where the user is typing.
    const QString before = Text();
    const int cursor = cursorPosition(), selStart = selectionStart();
    const qsizetype selLength = selectedText().size();
    const QString mask = QtEditMask(StandardDateMask(BlanksChar(), FourDigits()));
    if (inputMask() != mask) setInputMask(mask);
    const db::Field* f = Field();
    // With no field, the edit shows today (DefaultToday) or stays empty.
    SetDateValue(f ? f->AsDateTime() : (DefaultToday ? DateEditToday() : EmptyDate));
    setModified(false);
    if (Text() != before) return;
    if (selStart >= 0)
        setSelection(selStart, int(selLength));
    else
        setCursorPosition(cursor);
}

void TDBDateEdit::EditingChange() {
    TCustomComboEdit::SetReadOnly(link_.ReadOnly || !link_.Editing());
    db::Field* f = Field();
    // A zero date gets today plus the current time of day, Now() − Today(), when editing starts.
    if (link_.Editing() && DefaultToday && f && f->AsDateTime() == 0)
        f->SetAsDateTime(DateEditToday() + (os::Now() - os::Today()));
}

void TDBDateEdit::UpdateData() {
    db::Field* f = Field();
    const double d = DateValue();
    if (d != EmptyDate) {
        const double old = f->AsDateTime();
        // The typed date keeps the stored time: old 45000.75 with typed 45010 gives 45010.75.
        f->SetAsDateTime(d + (old - std::trunc(old)));
    } else {
        f->Clear();
    }
}

bool TDBDateEdit::AcceptDate() {
    db::DataSource* s = link_.DataSource();
    return s && s->DataSet() && s->DataSet()->CanModify() && link_.Edit();
}

void TDBDateEdit::TakePopupValue(const QVariant& value) {
    db::Field* f = Field();
    if (f) {
        if (value.isNull() || !value.isValid()) {
            f->Clear();
        } else {
            const double old = f->AsDateTime();
            // The picked day keeps the old time: old 45000.25 with picked 45012 gives 45012.25.
            // Change then marks the link modified.
            f->SetAsDateTime((old - std::trunc(old)) + std::trunc(value.toDouble()));
        }
    }
    popupVisible_ = false;
    Change();
}

void TDBDateEdit::SetDateAndSelect(double date) {
    // A dataset that refuses editing keeps the control read-only: a date shown
    // but never writable would only trap the user in the field on leaving.
    if (!link_.Edit()) return;
    TCustomDateEdit::SetDateAndSelect(date);
}

void TDBDateEdit::RebuildMask() {
    // Only the first 10 characters of the format are kept.
    dateFormat_ = StandardDateFormat(FourDigits()).left(10);
    ApplyCalendarSettings();
    DataChange();
}

void TDBDateEdit::Reset() {
    link_.Reset();
    if (DirectInput()) selectAll();
}

void TDBDateEdit::Change() {
    // Mask and format writes set formatting_ and are not counted as typing.
    if (!formatting_) link_.Modified();
    TCustomDateEdit::Change();
}

void TDBDateEdit::KeyDown(int& key, Qt::KeyboardModifiers mods) {
    TCustomDateEdit::KeyDown(key, mods);
    const bool shiftInsert = key == Qt::Key_Insert && (mods & Qt::ShiftModifier);
    // Delete and Shift+Insert change the value, so they request an edit unless the link is
    // read-only.
    if ((key == Qt::Key_Delete || shiftInsert) && !link_.ReadOnly) link_.Edit();
}

void TDBDateEdit::KeyPress(QChar& c) {
    TCustomDateEdit::KeyPress(c);
    if (c.isNull()) return;
    // When a field is bound, a printable character other than a digit or the date separator is
    // refused with a beep.
    if (c >= u' ' && !c.isDigit() && c != DateSeparator() && Field()) {
        DefaultBeep();
        c = QChar();
        return;
    }
    // Backspace, digits and the two control characters request an edit before the masked edit
    // takes the key.
    if (c == u'\b' || c == QChar(0x16) || c == QChar(0x18) || c.isDigit()) {
        link_.Edit();
    } else if (c == QChar(27)) {
        // Back to the stored value; Esc still goes on to the form, as from
        // the other data-bound edits.
        Reset();
    }
}

void TDBDateEdit::keyPressEvent(QKeyEvent* e) {
    // Paste and cut shortcuts request an edit before the base class applies them.
    if ((e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)) && !link_.ReadOnly) link_.Edit();
    TCustomDateEdit::keyPressEvent(e);
}

bool TDBDateEdit::DoExit() {
    if (!TCustomDateEdit::DoExit()) return false;
    // If the write fails, the focus stays in the edit, the error is shown and false is returned,
    // so OnExit does not run.
    try {
        link_.UpdateRecord();
    } catch (const std::exception& e) {
        if (DirectInput()) selectAll();
        setFocus();
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}
