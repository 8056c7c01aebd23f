/*
 * Keeps a cursor over records held by a storage layer reached through hooks such as InternalOpen,
 * ReadStored, StoredCount, InternalPost and InternalDelete, and exposes them as named fields.
 * Opening binds each field to a slot of the record buffer: stored columns first, then calculated
 * values. It then compiles the filter and moves to the first record the filter lets through.
 * Navigation steps pos_ over stored positions and skips hidden ones. Edits change buf_ in the Edit
 * or Insert state until Post hands it to the storage or Cancel reads the record again. DataSource
 * sits between one dataset and its DataLink clients, which are told of scrolls, record changes and
 * state changes; DisableControls holds back the first two. Field definitions may change only while
 * the dataset is closed.
 */
#include "platform/db/Dataset.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/db/Collation.h"
#include "platform/db/FilterExpr.h"
#include "platform/os/Text.h"

namespace db {
namespace {

// Edit and Insert are the two states in which buf_ may hold unposted changes and in which Post and
// Cancel act.
bool IsEditState(DatasetState s) { return s == DatasetState::Edit || s == DatasetState::Insert; }

// Restores a member on scope exit.
template <typename T>
class Restore {
public:
    // The old value is copied before the new one is set. ReadVisible uses this so that the state
    // and the filter record come back even when a filter throws.
    Restore(T& ref, T value) : ref_(ref), old_(ref) { ref_ = value; }
    ~Restore() { ref_ = old_; }

private:
    T& ref_;
    T old_;
};

}  // namespace

// RunWithErrorEvent calls this when an error handler chooses Abort, so the failed error becomes an
// AbortError.
void Abort() { throw AbortError(); }

namespace {
// Empty until SetApplicationExceptionHandler is called; while it is empty,
// HandleApplicationException rethrows the error.
ExceptionHandler applicationExceptionHandler;
}

void SetApplicationExceptionHandler(ExceptionHandler handler) {
    applicationExceptionHandler = std::move(handler);
}

void HandleApplicationException(std::exception_ptr error) {
    if (!applicationExceptionHandler) std::rethrow_exception(error);
    applicationExceptionHandler(error);
}

// --- Links -------------------------------------------------------------------

DataLink::~DataLink() {
    // Both back pointers are undone, so neither the source nor the dataset keeps a pointer to a
    // destroyed link.
    if (source_) source_->RemoveClient(this);
    if (dataset_) dataset_->DetachLink(this);
}

DataSource::~DataSource() {
    // The loop runs over a copy because RemoveClient erases from clients_. Each client is told
    // DataSourceFreed only after it has been detached.
    for (DataLink* c : std::vector<DataLink*>(clients_)) {
        RemoveClient(c);
        c->DataSourceFreed();
    }
    // The source is itself a link of its dataset; setting null detaches it there.
    SetDataSet(nullptr);
}

void DataSource::SetDataSet(Dataset* ds) {
    // The source attaches itself to the new dataset, and then moves each client there. Each client
    // is then told ActiveChanged, because its dataset may be open where the old one was closed, or
    // the reverse.
    if (LinkedDataSet() == ds) return;
    if (LinkedDataSet()) LinkedDataSet()->DetachLink(this);
    if (ds) ds->AttachLink(this);
    for (DataLink* c : std::vector<DataLink*>(clients_)) {
        if (c->dataset_) c->dataset_->DetachLink(c);
        if (ds) ds->AttachLink(c);
        c->ActiveChanged();
    }
}

// A client belongs to one source at a time: adding it here first takes it out of its old source
// and that source's dataset.
void DataSource::AddClient(DataLink* client) {
    if (client->source_ == this) return;
    if (client->source_) client->source_->RemoveClient(client);
    clients_.push_back(client);
    client->source_ = this;
    if (DataSet()) DataSet()->AttachLink(client);
}

void DataSource::RemoveClient(DataLink* client) {
    // The erase runs before the check, so the client leaves this list even when its source_
    // already names another source.
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
    if (client->source_ != this) return;
    client->source_ = nullptr;
    if (client->dataset_) client->dataset_->DetachLink(client);
}

// Returns whether the dataset ends in an edit state. AutoEdit moves it into Edit only from Browse;
// any other state is left as it is.
bool DataSource::Edit() {
    Dataset* ds = DataSet();
    if (!ds || !ds->Active()) return false;
    if (AutoEdit && ds->State() == DatasetState::Browse) ds->Edit();
    return ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert;
}

// Activation and state changes both reach OnStateChange, so its handler must read the dataset's
// state itself.
void DataSource::ActiveChanged() {
    if (OnStateChange) OnStateChange(*this);
}
void DataSource::StateChanged() {
    if (OnStateChange) OnStateChange(*this);
}
// A null field means the whole view changed (a scroll or reload), not a single field.
void DataSource::DataSetChanged() {
    if (OnDataChange) OnDataChange(*this, nullptr);
}
void DataSource::RecordChanged(Field* field) {
    if (OnDataChange) OnDataChange(*this, field);
}
void DataSource::UpdateData() {
    if (OnUpdateData) OnUpdateData(*this);
}

// --- Dataset -----------------------------------------------------------------

Dataset::Dataset() = default;

// Only the links' back pointers are cleared; each link stays listed in its source.
Dataset::~Dataset() {
    for (DataLink* l : links_) l->dataset_ = nullptr;
}

// Both the ReadOnly flag and the storage's own answer must allow changes.
bool Dataset::CanModify() const { return !ReadOnly && InternalCanModify(); }

void Dataset::CheckActive() const {
    if (!Active()) throw DatabaseError("A művelet zárt adathalmazon nem végezhető el");
}

void Dataset::CheckInactive() const {
    if (Active()) throw DatabaseError("A művelet nyitott adathalmazon nem végezhető el");
}

void Dataset::CheckEditMode() const {
    if (!IsEditState(state_)) throw DatabaseError("Az adathalmaz nincs szerkesztő vagy felviteli állapotban");
}

// Links hear only real changes. Open and Close assign state_ directly and send ActiveChanged
// instead.
void Dataset::SetState(DatasetState s) {
    if (state_ == s) return;
    state_ = s;
    StateChangedEvent();
}

// --- Structure ---------------------------------------------------------------

void Dataset::SetFieldDefs(FieldDefs defs) {
    // Fields are bound to these definitions at Open, so swapping them on an open dataset would
    // leave slots pointing at the wrong columns.
    CheckInactive();
    fieldDefs_ = std::move(defs);
}

Field& Dataset::Fields(int i) const {
    if (i < 0 || i >= FieldCount())
        throw DatabaseError("Érvénytelen mezősorszám (" + std::to_string(i) + ")");
    return *fields_[i];
}

namespace {

// Bit 5 cleared from every byte: a letter's two cases hash alike (other
// bytes too, which costs a rare collision, not a miss). Eight bytes at a
// time, the last eight read again where they overlap the ones before.
unsigned long long NameHash(std::string_view s) {
    constexpr unsigned long long kFold = 0xDFDFDFDFDFDFDFDFull;
    // The seed mixes in the length. Without it, "a" and "a" followed by a zero byte would pack to
    // the same short word, and tails read twice would match more names.
    unsigned long long h = 0x9E3779B97F4A7C15ull ^ s.size();
    const auto mix = [&h](unsigned long long w) {
        h = (h ^ (w & kFold)) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    const size_t n = s.size();
    // A name shorter than eight bytes is packed into one word with byte i at bits 8i. For example,
    // "ID" becomes 'I' | 'D'<<8.
    if (n < 8) {
        unsigned long long w = 0;
        for (size_t i = 0; i < n; ++i)
            w |= static_cast<unsigned long long>(static_cast<unsigned char>(s[i])) << (8 * i);
        mix(w);
        return h;
    }
    unsigned long long w;
    // Each whole eight-byte block is read with memcpy, which needs no alignment. The byte order of
    // the word follows the machine, and the same order is used for lookups.
    for (size_t i = 0; i + 8 <= n; i += 8) {
        std::memcpy(&w, s.data() + i, 8);
        mix(w);
    }
    // For example, with n = 11 the loop mixes bytes 0–7 and this step mixes bytes 3–10, so bytes
    // 3–7 enter twice.
    if (n % 8 != 0) {
        std::memcpy(&w, s.data() + n - 8, 8);
        mix(w);
    }
    return h;
}

// The slot of the field named `name` (of hash `h`), or the empty slot where
// it would go: the one probe behind a lookup, an insert and a growth.
template <class Slot>
size_t SlotOf(const std::vector<Slot>& slots, unsigned long long h, std::string_view name) {
    // The mask works only when the table size is a power of two; Grow keeps it at 16 doubled.
    // Probing is linear, and it always stops because Insert keeps at least half the slots empty.
    const size_t mask = slots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        // The stored hash is compared first as a cheap filter; only an equal hash leads to the
        // name comparison.
        if (!slot.field || (slot.hash == h && os::SameAsciiName(slot.field->FieldName(), name))) return i;
    }
}

}  // namespace

Field* Dataset::NameIndex::Find(std::string_view name) const {
    // Before the first Insert the table has no slots, so every name is a miss.
    if (slots_.empty()) return nullptr;
    return slots_[SlotOf(slots_, NameHash(name), name)].field;
}

void Dataset::NameIndex::Insert(Field* f) {
    // At most half full: a miss ends at an empty slot soon.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const unsigned long long h = NameHash(f->FieldName());
    Slot& slot = slots_[SlotOf(slots_, h, f->FieldName())];
    // Only a slot that was empty raises the count; replacing a same-named field leaves it as it
    // is.
    if (!slot.field) ++count_;
    // A second field of the same name takes the first one's place.
    slot = {h, f};
}

void Dataset::NameIndex::Grow() {
    // Entries are placed again by their stored hash, so no name is hashed a second time.
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
    for (const Slot& s : old)
        if (s.field) slots_[SlotOf(slots_, s.hash, s.field->FieldName())] = s;
}

void Dataset::NameIndex::Clear() {
    slots_.clear();
    count_ = 0;
}

Field* Dataset::FindField(std::string_view name) const { return fieldIndex_.Find(name); }

Field& Dataset::FieldByName(std::string_view name) const {
    Field* f = FindField(name);
    if (!f) {
        const std::string n(name);
        // The dataset's Name, when it is set, prefixes the message so that the caller can tell
        // which dataset lacked the field.
        throw DatabaseError(Name.empty() ? "Nincs ilyen mező: " + n : Name + ": Nincs ilyen mező: " + n);
    }
    return *f;
}

// The first AddField drops the automatically made fields. From then on BindFields keeps this
// hand-built list and only binds its slots. Duplicate names are rejected here, although Insert
// alone would just replace one.
Field& Dataset::AddField(const FieldDef& def, FieldKind kind) {
    CheckInactive();
    if (FindField(def.name)) throw DatabaseError("Ismétlődő mezőnév: " + def.name);
    if (!persistentFields_) {
        fields_.clear();
        fieldIndex_.Clear();
    }
    persistentFields_ = true;
    auto f = std::make_unique<Field>(this, def, kind);
    f->index_ = FieldCount();
    fieldIndex_.Insert(f.get());
    fields_.push_back(std::move(f));
    return *fields_.back();
}

// Returns the dataset to fields made from the definitions at each Open.
void Dataset::ClearFields() {
    CheckInactive();
    fields_.clear();
    fieldIndex_.Clear();
    persistentFields_ = false;
}

// Splits on ';', trims spaces and tabs, and drops empty pieces. For example, " A ; B;;C " gives
// {"A", "B", "C"}.
std::vector<std::string> Dataset::SplitFieldNames(const std::string& names) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = names.find(';', start);
        std::string part = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t b = part.find_first_not_of(" \t");
        size_t e = part.find_last_not_of(" \t");
        if (b != std::string::npos) out.push_back(part.substr(b, e - b + 1));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::vector<Field*> Dataset::ResolveFields(const std::string& names) const {
    std::vector<Field*> out;
    // FieldByName throws on the first unknown name, so the result names every requested field or
    // none.
    for (const std::string& n : SplitFieldNames(names)) out.push_back(&FieldByName(n));
    return out;
}

namespace {

// A post fills in a counter field that was left empty.
bool NoAutoInc(const FieldDefs& defs) {
    // True when no definition is AutoInc. Only then may Post pass buf_ itself to the storage.
    return std::none_of(defs.begin(), defs.end(),
                        [](const FieldDef& d) { return d.type == FieldType::AutoInc; });
}

}  // namespace

// Binds each field to its slot of the record buffer. A data field takes the index of the
// definition with its name (case folded to upper), a calculated field takes a slot after all the
// stored ones, and slotCount_ ends as the total.
void Dataset::BindFields() {
    // A query run again with new values has the columns it had: making and
    // indexing its fields again was a good part of opening it.
    const bool sameColumns =
        !persistentFields_ &&
        std::equal(spareFields_.begin(), spareFields_.end(), fieldDefs_.begin(), fieldDefs_.end(),
                   [](const auto& f, const FieldDef& d) { return f->def_ == d; });
    // The Field objects are kept at their addresses and reset from the matching definitions.
    if (sameColumns) {
        fields_ = std::move(spareFields_);
        fieldIndex_ = std::move(spareIndex_);
        spareFields_.clear();
        spareIndex_.Clear();
        for (size_t i = 0; i < fields_.size(); ++i) {
            Field& f = *fields_[i];
            // The slot is taken from the earlier binding; because the definitions are equal, it
            // still names the same column.
            const int slot = f.fieldNo_;  // as the columns were bound before
            f = Field(this, fieldDefs_[i]);
            f.Required = false;
            f.index_ = static_cast<int>(i);
            f.fieldNo_ = slot;
        }
        // Only automatic fields get here, and those are all data fields, so there are no
        // calculated slots.
        slotCount_ = static_cast<int>(fieldDefs_.size());
        postsBuffer_ = NoAutoInc(fieldDefs_);
        return;
    }
    // The columns differ, so the spare fields from the last Close can no longer be used.
    spareFields_.clear();
    spareIndex_.Clear();
    // Persistent fields are kept as they are; only their slots are bound again below.
    if (!persistentFields_) {
        fields_.clear();
        fieldIndex_.Clear();
        for (const FieldDef& d : fieldDefs_) {
            auto f = std::make_unique<Field>(this, d);
            f->Required = false;  // the storage checks its own required fields
            f->index_ = FieldCount();
            fieldIndex_.Insert(f.get());
            fields_.push_back(std::move(f));
        }
    }
    int calc = static_cast<int>(fieldDefs_.size());
    std::unordered_map<std::string, int> slots;
    // emplace keeps the first definition of a name, so a repeated column name binds to its first
    // occurrence.
    for (size_t i = 0; i < fieldDefs_.size(); ++i)
        slots.emplace(os::UpperAscii(fieldDefs_[i].name), static_cast<int>(i));
    for (auto& f : fields_) {
        if (f->kind_ == FieldKind::Data) {
            auto it = slots.find(os::UpperAscii(f->FieldName()));
            // A persistent field with no matching column makes the whole Open fail, and Open then
            // closes the storage again.
            if (it == slots.end()) throw DatabaseError("Nincs ilyen mező: " + f->FieldName());
            f->fieldNo_ = it->second;
        } else if (f->kind_ == FieldKind::Calculated) {
            f->fieldNo_ = calc++;
        } else if (f->LookupDataSet && !f->LookupDataSet->Active()) {
            f->LookupDataSet->Open();
        }
    }
    slotCount_ = calc;
    postsBuffer_ = NoAutoInc(fieldDefs_);
}

// --- Open and close ----------------------------------------------------------

void Dataset::Open() {
    // Order: BeforeOpen, then InternalOpen, then binding and the filter. If binding or the filter
    // fails, the storage is closed again and the dataset stays Inactive.
    if (Active()) return;
    if (BeforeOpen) BeforeOpen(*this);
    InternalOpen();
    try {
        BindFields();
        CompileFilter();
    } catch (...) {
        InternalClose();
        throw;
    }
    state_ = DatasetState::Browse;
    modified_ = false;
    // An empty dataset, or one the filter hides completely, gives p = -1, so both bof and eof are
    // set and LoadCurrent blanks the buffer.
    const int p = FindVisible(0, +1);
    MoveTo(p, true, p < 0);
    // State is set directly instead of through SetState, so links hear ActiveChanged, not
    // StateChanged; the copy guards against handlers that change the list.
    for (DataLink* l : std::vector<DataLink*>(links_)) l->ActiveChanged();
    if (AfterOpen) AfterOpen(*this);
}

void Dataset::Close() {
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    state_ = DatasetState::Inactive;
    modified_ = false;
    InternalClose();
    // Automatic fields are parked so that a reopen with the same columns can reuse them in
    // BindFields.
    if (!persistentFields_) {
        spareFields_ = std::move(fields_);
        spareIndex_ = std::move(fieldIndex_);
        fields_.clear();
        fieldIndex_.Clear();
    }
    // The compiled filter refers to this dataset's fields, so it is rebuilt at each Open.
    filterTree_.reset();
    pos_ = -1;
    bof_ = eof_ = true;
    buf_.clear();
    for (DataLink* l : std::vector<DataLink*>(links_)) l->ActiveChanged();
    if (AfterClose) AfterClose(*this);
}

// --- Record buffers ----------------------------------------------------------

void Dataset::InitRecord(Record& rec) { rec.assign(fieldDefs_.size(), Variant()); }

void Dataset::LoadCurrent() {
    // With no current record the buffer is all blank; the resize then makes room for the
    // calculated slots.
    if (pos_ >= 0) {
        ReadStored(pos_, buf_);
    } else {
        buf_.assign(fieldDefs_.size(), Variant());
    }
    buf_.resize(slotCount_);
    // OnCalcFields runs only when calculated slots exist and a record is current. The CalcFields
    // state lets SetFieldValue write calculated fields, and the old state comes back even if the
    // handler throws.
    if (OnCalcFields && slotCount_ > static_cast<int>(fieldDefs_.size()) && pos_ >= 0) {
        const DatasetState old = state_;
        state_ = DatasetState::CalcFields;
        try {
            OnCalcFields(*this);
        } catch (...) {
            state_ = old;
            throw;
        }
        state_ = old;
    }
}

const Record& Dataset::ActiveBuffer() const {
    // While a filter is being evaluated, field reads see the candidate record and not the current
    // one.
    if (state_ == DatasetState::Filter && filterRec_) return *filterRec_;
    return buf_;
}

// The values of this dataset's KeyFields are looked up in LookupDataSet. If any key value is
// blank, or there is no lookup dataset, the result is empty.
Variant Dataset::LookupFieldValue(const Field& f) const {
    if (!f.LookupDataSet) return {};
    std::vector<Variant> keys;
    for (Field* k : ResolveFields(f.KeyFields)) {
        Variant v = k->Value();
        if (v.IsBlank()) return {};
        keys.push_back(v);
    }
    return f.LookupDataSet->Lookup(f.LookupKeyFields, keys, f.LookupResultField);
}

Variant Dataset::GetFieldValue(const Field& f) const {
    if (f.kind_ == FieldKind::Lookup) return LookupFieldValue(f);
    const Record& rec = ActiveBuffer();
    // A field with no slot, or one outside the buffer, reads as empty instead of throwing.
    if (f.fieldNo_ < 0 || f.fieldNo_ >= static_cast<int>(rec.size())) return {};
    return rec[f.fieldNo_];
}

// Lookup fields are never writable. Calculated fields may be set during CalcFields or editing.
// Data fields may be set during editing or SetKey, and only when not ReadOnly.
void Dataset::SetFieldValue(Field& f, const Variant& v) {
    if (f.kind_ == FieldKind::Lookup) throw DatabaseError("A mező nem módosítható: " + f.DisplayName());
    if (f.kind_ == FieldKind::Calculated) {
        if (state_ != DatasetState::CalcFields && !IsEditState(state_)) CheckEditMode();
    } else {
        if (!IsEditState(state_) && state_ != DatasetState::SetKey) CheckEditMode();
        if (f.ReadOnly) throw DatabaseError("A mező nem módosítható: " + f.DisplayName());
    }
    CheckActive();
    if (f.fieldNo_ < 0) throw DatabaseError("Nincs ilyen mező: " + f.FieldName());
    // The buffer is grown to slotCount_ when it is shorter.
    if (static_cast<int>(buf_.size()) < slotCount_) buf_.resize(slotCount_);
    buf_[f.fieldNo_] = v;
    // Only a data field marks the record modified. A change to calculated fields alone lets
    // CheckBrowseMode cancel instead of post.
    if (f.kind_ == FieldKind::Data) modified_ = true;
    RecordChangedEvent(&f);
}

// --- Filter ------------------------------------------------------------------

void Dataset::CompileFilter() {
    size_t b = filterText_.find_first_not_of(" \t\r\n");
    // Text that is empty or only whitespace compiles to no tree, which means no expression filter.
    filterTree_ = b == std::string::npos ? nullptr : std::make_shared<FilterExpression>(filterText_, *this);
}

// Filtering takes effect only when Filtered is on and there is an expression or a handler.
bool Dataset::FilterActive() const { return filtered_ && (filterTree_ || OnFilterRecord); }

// Pending edits are first posted or cancelled by CheckBrowseMode, and the cursor then goes to the
// first record now visible.
void Dataset::FilterChanged() {
    if (!Active()) return;
    CheckBrowseMode();
    First();
}

// On a closed dataset only the text is stored and is compiled at Open. On a compile error the old
// text is restored and recompiled, so the tree always matches filterText_.
void Dataset::SetFilter(const std::string& text) {
    if (text == filterText_) return;
    const std::string old = filterText_;
    filterText_ = text;
    if (Active()) {
        try {
            CompileFilter();
        } catch (...) {
            filterText_ = old;
            CompileFilter();
            throw;
        }
        if (filtered_) FilterChanged();
    }
}

// FilterChanged does nothing on a closed dataset, so the flag may be set before Open.
void Dataset::SetFiltered(bool on) {
    if (on == filtered_) return;
    filtered_ = on;
    FilterChanged();
}

void Dataset::SetOnFilterRecord(FilterHandler handler) {
    OnFilterRecord = std::move(handler);
    if (filtered_) FilterChanged();
}

bool Dataset::ReadVisible(int pos, Record& rec) {
    ReadStored(pos, rec);
    if (!FilterActive()) return true;
    // The record is widened to slotCount_ so the filter can address the calculated slots. The
    // Restore objects put back the state and filterRec_ even if Evaluate or the handler throws.
    rec.resize(std::max<size_t>(rec.size(), slotCount_));
    Restore<DatasetState> st(state_, DatasetState::Filter);
    Restore<const Record*> fr(filterRec_, &rec);
    bool accept = true;
    if (filterTree_) accept = filterTree_->Evaluate(FilterCaseInsensitive);
    // The handler is consulted only for records the expression accepted.
    if (accept && OnFilterRecord) CallFilterHandler(accept);
    return accept;
}

// Reads into the scratch filterBuf_, so buf_ and the current record are left untouched.
bool Dataset::RecordVisible(int pos) { return !FilterActive() || ReadVisible(pos, filterBuf_); }

int Dataset::FindVisible(int from, int dir) {
    // With no filter, the first visible record is simply position 0, and no record is read.
    if (from == 0 && dir > 0 && !FilterActive()) return HasStored() ? 0 : -1;
    const int n = StoredCount();
    // A start outside 0..n-1, such as -1 from FindVisible(StoredCount() - 1, -1) on an empty
    // store, returns -1.
    for (int p = from; p >= 0 && p < n; p += dir)
        if (RecordVisible(p)) return p;
    return -1;
}

// --- Navigation --------------------------------------------------------------

void Dataset::MoveTo(int pos, bool bof, bool eof) {
    pos_ = pos;
    bof_ = bof;
    eof_ = eof;
    LoadCurrent();
}

// CheckBrowseMode first posts or cancels any pending edit, which applies to each navigation method
// below as well.
void Dataset::First() {
    CheckActive();
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    const int p = FindVisible(0, +1);
    MoveTo(p, true, p < 0);
    DataSetChangedEvent();
    if (AfterScroll) AfterScroll(*this);
}

void Dataset::Last() {
    CheckActive();
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    // With nothing visible, p = -1, so both bof and eof are set.
    const int p = FindVisible(StoredCount() - 1, -1);
    MoveTo(p, p < 0, true);
    DataSetChangedEvent();
    if (AfterScroll) AfterScroll(*this);
}

// Returns the steps actually taken. For example, MoveBy(3) with only two visible records ahead
// moves 2 and sets eof. With no current record the loop never runs.
int Dataset::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    if ((distance > 0 && eof_) || (distance < 0 && bof_) || distance == 0) return 0;
    if (BeforeScroll) BeforeScroll(*this);
    const int dir = distance > 0 ? 1 : -1;
    int moved = 0;
    int p = pos_;
    while (moved != distance && p >= 0) {
        const int q = FindVisible(p + dir, dir);
        if (q < 0) break;
        p = q;
        moved += dir;
    }
    if (moved != 0) {
        MoveTo(p, false, false);
    }
    // Only the flag in the direction of travel is set; the other one keeps its value.
    if (moved != distance) (dir > 0 ? eof_ : bof_) = true;
    DataSetChangedEvent();
    if (AfterScroll) AfterScroll(*this);
    return moved;
}

void Dataset::Next() { MoveBy(1); }
void Dataset::Prior() { MoveBy(-1); }

// With a filter, every stored record is read to count the visible ones.
int Dataset::RecordCount() {
    CheckActive();
    if (!FilterActive()) return StoredCount();
    int n = 0;
    const int total = StoredCount();
    for (int p = 0; p < total; ++p)
        if (RecordVisible(p)) ++n;
    return n;
}

// The number is 1-based among visible records, and 0 when there is no current record.
int Dataset::RecNo() {
    CheckActive();
    if (pos_ < 0) return 0;
    if (!FilterActive()) return pos_ + 1;
    int n = 0;
    for (int p = 0; p <= pos_; ++p)
        if (RecordVisible(p)) ++n;
    return n;
}

void Dataset::SetRecNo(int recNo) {
    CheckActive();
    CheckBrowseMode();
    int p = -1;
    if (!FilterActive()) {
        if (recNo >= 1 && recNo <= StoredCount()) p = recNo - 1;
    } else {
        int n = 0;
        for (int q = 0, total = StoredCount(); q < total && recNo >= 1; ++q)
            if (RecordVisible(q) && ++n == recNo) {
                p = q;
                break;
            }
    }
    // An out-of-range number, or the record already current, is ignored silently: no scroll events
    // and no error.
    if (p < 0 || p == pos_) return;
    if (BeforeScroll) BeforeScroll(*this);
    MoveTo(p, false, false);
    DataSetChangedEvent();
    if (AfterScroll) AfterScroll(*this);
}

// Finds the nearest visible record to pos, looking forward first and then back. For example, with
// 5 stored records, pos 7 is clamped to 4; FindVisible(4, +1) is tried, then FindVisible(4, -1).
void Dataset::Resync(int pos) {
    int p = -1;
    if (pos <= 0) {
        p = FindVisible(0, +1);
    } else if (const int n = StoredCount(); n > 0) {
        pos = std::clamp(pos, 0, n - 1);
        p = FindVisible(pos, +1);
        if (p < 0) p = FindVisible(pos, -1);
    }
    MoveTo(p, p < 0, p < 0);
    DataSetChangedEvent();
}

void Dataset::Refresh() {
    CheckActive();
    CheckBrowseMode();
    // The bookmark is taken before the storage reloads, so that the same record can be found again
    // afterwards.
    const Bookmark bm = GetBookmark();
    InternalRefresh();
    int p = bm ? FindBookmark(bm) : -1;
    if (p >= 0 && RecordVisible(p)) {
        MoveTo(p, false, false);
        DataSetChangedEvent();
    } else {
        // The record is gone or now hidden, so the cursor settles near its old position.
        Resync(pos_ < 0 ? 0 : pos_);
    }
}

// --- Changes -----------------------------------------------------------------

void Dataset::RunWithErrorEvent(const ErrorEvent& ev, const std::function<void()>& op) {
    for (;;) {
        try {
            op();
            return;
        } catch (const DatabaseError& e) {
            DataAction action = DataAction::Fail;
            if (ev) ev(*this, e, action);
            if (action == DataAction::Fail) throw;
            if (action == DataAction::Abort) Abort();
        }
    }
}

void Dataset::CheckBrowseMode() {
    CheckActive();
    if (!IsEditState(state_)) return;
    // The links first push their editors' contents into the fields, so modified_ is up to date
    // when the choice between post and cancel is made.
    for (DataLink* l : std::vector<DataLink*>(links_)) l->UpdateData();
    if (modified_)
        Post();
    else
        Cancel();
}

void Dataset::Append() { BeginInsert(true); }
void Dataset::Insert() { BeginInsert(false); }

void Dataset::BeginInsert(bool append) {
    CheckActive();
    CheckBrowseMode();
    if (!CanModify()) throw DatabaseError("Az adatok csak olvashatók, nem módosíthatók");
    if (BeforeInsert) BeforeInsert(*this);
    if (BeforeScroll) BeforeScroll(*this);
    // savedPos_ is where Cancel returns to, and insertPos_ is where Post will insert. pos_ itself
    // keeps pointing at the old record.
    savedPos_ = pos_;
    insertPos_ = append ? AppendPosition() : std::max(pos_, 0);
    InitRecord(buf_);
    buf_.resize(slotCount_);
    modified_ = false;
    bof_ = false;
    eof_ = append;
    SetState(DatasetState::Insert);
    if (OnNewRecord) OnNewRecord(*this);
    DataSetChangedEvent();
    if (AfterInsert) AfterInsert(*this);
    if (AfterScroll) AfterScroll(*this);
}

void Dataset::Edit() {
    CheckActive();
    if (IsEditState(state_)) return;
    // On a dataset with no current record, Edit starts an insert instead.
    if (pos_ < 0) {
        Insert();
        return;
    }
    if (!CanModify()) throw DatabaseError("Az adatok csak olvashatók, nem módosíthatók");
    if (BeforeEdit) BeforeEdit(*this);
    // The storage step, the reread and InternalEditBegun run under OnEditError, so the handler can
    // retry the whole sequence.
    RunWithErrorEvent(OnEditError, [&] {
        InternalEdit();
        LoadCurrent();
        InternalEditBegun(buf_);
    });
    modified_ = false;
    SetState(DatasetState::Edit);
    RecordChangedEvent(nullptr);
    if (AfterEdit) AfterEdit(*this);
}

// Skips non-data, read-only and AutoInc fields. BindFields clears Required on automatic fields, so
// only persistent fields are checked here.
void Dataset::CheckRequiredFields() {
    for (auto& f : fields_) {
        if (f->kind_ != FieldKind::Data || !f->Required || f->ReadOnly || f->DataType() == FieldType::AutoInc)
            continue;
        if (buf_[f->fieldNo_].IsBlank()) throw DatabaseError("Üres kötelező mező: " + f->DisplayName());
    }
}

void Dataset::Post() {
    CheckActive();
    if (!IsEditState(state_)) return;
    // The links push their editors first, then BeforePost may still change fields, and the
    // required check sees the final values.
    for (DataLink* l : std::vector<DataLink*>(links_)) l->UpdateData();
    if (BeforePost) BeforePost(*this);
    CheckRequiredFields();
    const bool inserting = state_ == DatasetState::Insert;
    int newPos = -1;
    RunWithErrorEvent(OnPostError, [&] {
        // The buffer goes to the storage itself when it holds the stored
        // fields alone and nothing fills one in (it is read again after the
        // post); else a copy, which a failed post leaves the buffer as it was.
        if (postsBuffer_ && buf_.size() == fieldDefs_.size()) {
            newPos = InternalPost(buf_, inserting, inserting ? insertPos_ : pos_);
            return;
        }
        Record rec(buf_.begin(), buf_.begin() + static_cast<long>(fieldDefs_.size()));
        newPos = InternalPost(rec, inserting, inserting ? insertPos_ : pos_);
    });
    modified_ = false;
    SetState(DatasetState::Browse);
    // newPos comes from the storage, so the cursor follows the posted record even if it moved in
    // the order.
    if (RecordVisible(newPos)) {
        MoveTo(newPos, false, false);
        DataSetChangedEvent();
    } else {
        Resync(newPos);  // the filter hides what was posted: the next visible record
    }
    if (AfterPost) AfterPost(*this);
}

void Dataset::Cancel() {
    CheckActive();
    if (!IsEditState(state_)) return;
    if (BeforeCancel) BeforeCancel(*this);
    const bool inserting = state_ == DatasetState::Insert;
    modified_ = false;
    SetState(DatasetState::Browse);
    // A cancelled insert returns to the record it left if that position is still in range, else to
    // the first visible record.
    if (inserting) {
        const int n = StoredCount();
        pos_ = savedPos_ >= 0 && savedPos_ < n ? savedPos_ : (n > 0 ? FindVisible(0, +1) : -1);
        bof_ = eof_ = pos_ < 0;
    }
    // Reading the stored record again discards every change made to the buffer.
    LoadCurrent();
    DataSetChangedEvent();
    if (AfterCancel) AfterCancel(*this);
}

void Dataset::Delete() {
    CheckActive();
    // Deleting an unposted insert simply cancels it.
    if (state_ == DatasetState::Insert) {
        Cancel();
        return;
    }
    if (pos_ < 0) throw DatabaseError("A művelet üres adathalmazon nem végezhető el");
    if (!CanModify()) throw DatabaseError("Az adatok csak olvashatók, nem módosíthatók");
    // Edits pending on the record are dropped without the Cancel events.
    if (state_ == DatasetState::Edit) {
        modified_ = false;
        SetState(DatasetState::Browse);
    }
    if (BeforeDelete) BeforeDelete(*this);
    if (BeforeScroll) BeforeScroll(*this);
    const int at = pos_;
    RunWithErrorEvent(OnDeleteError, [&] { InternalDelete(at); });
    const int p = PositionAfterDelete(at);
    MoveTo(p, p < 0, p < 0);
    DataSetChangedEvent();
    if (AfterDelete) AfterDelete(*this);
    if (AfterScroll) AfterScroll(*this);
}

// After the delete, the next record sits at `at`. For example, deleting the last of 5 leaves n =
// 4, so the search skips the forward step and runs FindVisible(3, -1).
int Dataset::PositionAfterDelete(int at) {
    const int n = StoredCount();
    int p = at < n ? FindVisible(at, +1) : -1;
    if (p < 0) p = FindVisible(std::min(at, n) - 1, -1);
    return p;
}

// --- Search ------------------------------------------------------------------

bool Dataset::RecordMatches(const Record& rec, const std::vector<Field*>& keys,
                            const std::vector<Variant>& values, LocateOptions opt) const {
    for (size_t i = 0; i < keys.size(); ++i) {
        const Field& f = *keys[i];
        const Variant& kv = values[i];
        const Variant v =
            f.fieldNo_ >= 0 && f.fieldNo_ < static_cast<int>(rec.size()) ? rec[f.fieldNo_] : Variant();
        if (IsTextType(f.DataType())) {
            if (kv.IsBlank() || v.IsBlank()) {
                if (kv.IsBlank() != v.IsBlank()) return false;
                continue;
            }
            std::string a = v.ToString(), b = kv.ToString();
            if (opt.caseInsensitive) a = FoldCase(a), b = FoldCase(b);
            if (opt.partialKey) a = os::Utf8Left(a, os::Utf8Length(b));
            if (a != b) return false;
        } else {
            if (kv.IsBlank() || v.IsNull()) {
                if (kv.IsBlank() != v.IsNull()) return false;
                continue;
            }
            if (!(f.Convert(kv) == v)) return false;
        }
    }
    return true;
}

bool Dataset::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues, LocateOptions opt) {
    CheckActive();
    if (BeforeScroll) BeforeScroll(*this);
    CheckBrowseMode();
    const std::vector<Field*> keys = ResolveFields(keyFields);
    if (keys.size() != keyValues.size())
        throw DatabaseError("Keresés: " + std::to_string(keys.size()) + " mező, " +
                            std::to_string(keyValues.size()) + " érték");
    // With no current record there is nothing visible to search, so false is returned, although
    // BeforeScroll has already fired.
    if (pos_ < 0) return false;
    int found = -1;
    if (RecordMatches(buf_, keys, keyValues, opt)) {
        found = pos_;
    } else {
        Record rec;
        const int n = StoredCount();
        // A filter forces a scan. Otherwise FindMatching may answer at once: a position is taken
        // as found, -1 means none, and any lower value also leads to the scan.
        const int fast = FilterActive() ? -2 : FindMatching(keys, keyValues, opt);
        for (int p = fast >= -1 ? fast : 0; p >= 0 && p < n && found < 0; ++p)
            if (fast >= 0 || (ReadVisible(p, rec) && RecordMatches(rec, keys, keyValues, opt))) found = p;
        if (found < 0) return false;
        MoveTo(found, false, false);
    }
    DataSetChangedEvent();
    if (AfterScroll) AfterScroll(*this);
    return true;
}

// Reads the answer from the matching stored record without moving the cursor. A result field that
// is not a data field gives empty, and a blank value is returned as an empty Variant.
Variant Dataset::Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                        const std::string& resultField) {
    CheckActive();
    const std::vector<Field*> keys = ResolveFields(keyFields);
    Field& result = FieldByName(resultField);
    if (keys.size() != keyValues.size())
        throw DatabaseError("Keresés: a kulcsértékek száma nem egyezik a mezőkével");
    Record rec;
    const int n = StoredCount();
    const int fast = FilterActive() ? -2 : FindMatching(keys, keyValues, {});
    if (fast == -1) return {};
    for (int p = fast >= 0 ? fast : 0; p < n; ++p) {
        if (fast >= 0) ReadStored(p, rec);
        if (fast < 0 && (!ReadVisible(p, rec) || !RecordMatches(rec, keys, keyValues, {}))) continue;
        if (result.kind_ != FieldKind::Data) return {};
        const Variant& v = rec[result.fieldNo_];
        return v.IsBlank() ? Variant() : v;
    }
    return {};
}

// Uses as many leading fields of the ordering as there are values. For example, ordering
// "NEV;SZULDAT" with one value locates on NEV alone.
bool Dataset::FindKey(const std::vector<Variant>& keyValues) {
    std::vector<std::string> keys = SplitFieldNames(KeyFieldNames());
    if (keys.empty()) throw DatabaseError("Nincs érvényes rendezés");
    if (keyValues.size() > keys.size())
        throw DatabaseError("Több kulcsérték, mint ahány mezője a rendezésnek van");
    std::string names;
    for (size_t i = 0; i < keyValues.size(); ++i) names += (i ? ";" : "") + keys[i];
    return Locate(names, keyValues);
}

// Picks the first visible record whose key compares at or after the given values. Text compares by
// bytes, numbers as doubles, and blank sorts before any value. When no record qualifies, the
// cursor goes to the last record.
void Dataset::FindNearest(const std::vector<Variant>& keyValues) {
    CheckActive();
    CheckBrowseMode();
    std::vector<std::string> names = SplitFieldNames(KeyFieldNames());
    if (names.empty()) throw DatabaseError("Nincs érvényes rendezés");
    std::vector<Field*> keys;
    for (size_t i = 0; i < keyValues.size() && i < names.size(); ++i) keys.push_back(&FieldByName(names[i]));
    Record rec;
    const int n = StoredCount();
    int found = -1;
    for (int p = 0; p < n && found < 0; ++p) {
        if (!ReadVisible(p, rec)) continue;
        int c = 0;
        for (size_t i = 0; i < keys.size() && c == 0; ++i) {
            const Variant& v = rec[keys[i]->fieldNo_];
            const Variant kv = keys[i]->Convert(keyValues[i]);
            if (v.IsBlank() || kv.IsBlank())
                c = v.IsBlank() == kv.IsBlank() ? 0 : (v.IsBlank() ? -1 : 1);
            else if (IsTextType(keys[i]->DataType()))
                c = v.ToString().compare(kv.ToString());
            else
                c = v.ToDouble() < kv.ToDouble() ? -1 : v.ToDouble() > kv.ToDouble() ? 1 : 0;
        }
        if (c >= 0) found = p;
    }
    if (found < 0) {
        Last();
        return;
    }
    if (BeforeScroll) BeforeScroll(*this);
    MoveTo(found, false, false);
    DataSetChangedEvent();
    if (AfterScroll) AfterScroll(*this);
}

// --- Bookmarks ---------------------------------------------------------------

Bookmark Dataset::GetBookmark() const {
    // There is no bookmark during an insert or without a current record. The const_cast is needed
    // because StoredBookmark is not const.
    if (!Active() || pos_ < 0 || state_ == DatasetState::Insert) return std::nullopt;
    return const_cast<Dataset*>(this)->StoredBookmark(pos_);
}

void Dataset::GotoBookmark(const Bookmark& b) {
    CheckActive();
    CheckBrowseMode();
    const int p = b ? FindBookmark(b) : -1;
    // A bookmark the storage no longer finds is an error. One the filter hides leaves the cursor
    // where it is.
    if (p < 0) throw DatabaseError("A rekord nem található");
    if (!RecordVisible(p)) {
        CheckCurrentRecord();
        return;
    }
    if (BeforeScroll) BeforeScroll(*this);
    MoveTo(p, false, false);
    DataSetChangedEvent();
    if (AfterScroll) AfterScroll(*this);
}

bool Dataset::BookmarkValid(const Bookmark& b) { return Active() && b && FindBookmark(b) >= 0; }

int Dataset::CompareBookmarks(const Bookmark& a, const Bookmark& b) {
    // A missing bookmark sorts before any present one, and two missing ones are equal.
    if (!a || !b) return !a && !b ? 0 : (!a ? -1 : 1);
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

// --- Links -------------------------------------------------------------------

void Dataset::AttachLink(DataLink* link) {
    // A link belongs to one dataset at a time; attaching it here detaches it from its old one.
    if (link->dataset_ == this) return;
    if (link->dataset_) link->dataset_->DetachLink(link);
    links_.push_back(link);
    link->dataset_ = this;
}

void Dataset::DetachLink(DataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    if (link->dataset_ == this) link->dataset_ = nullptr;
}

// Calls nest: each DisableControls needs its own EnableControls. An extra EnableControls is
// ignored.
void Dataset::DisableControls() { ++disableCount_; }

void Dataset::EnableControls() {
    if (disableCount_ == 0) return;
    // Only the outermost EnableControls notifies, and then with a single DataSetChanged that also
    // covers any deferred record changes.
    if (--disableCount_ == 0 && changedWhileDisabled_) {
        changedWhileDisabled_ = false;
        for (DataLink* l : std::vector<DataLink*>(links_)) l->DataSetChanged();
    }
}

void Dataset::DataSetChangedEvent() {
    if (disableCount_ > 0) {
        changedWhileDisabled_ = true;
        return;
    }
    for (DataLink* l : std::vector<DataLink*>(links_)) l->DataSetChanged();
}

void Dataset::RecordChangedEvent(Field* f) {
    if (disableCount_ > 0) {
        changedWhileDisabled_ = true;
        return;
    }
    for (DataLink* l : std::vector<DataLink*>(links_)) l->RecordChanged(f);
}

// State changes are never deferred, even while controls are disabled.
void Dataset::StateChangedEvent() {
    for (DataLink* l : std::vector<DataLink*>(links_)) l->StateChanged();
}

}  // namespace db
