/*
 * A Qt table model over a db::Dataset it is linked to, one column per named field and one row per
 * record. Reload either reads an in-memory ListDataset in place, keeping only bookmarks and field
 * slots and fetching cells as they are shown, or walks the dataset and copies each record's values
 * and bookmark. The dataset's notifications (ActiveChanged, DataSetChanged, RecordChanged) keep
 * the rows, a row for a record being inserted and an overlay of the row being edited in step, and
 * report the dataset's row through CurrentRowChanged. setData, PostRow and GotoRow carry the
 * grid's edits and moves back to the dataset. reading_ mutes notifications while Reload walks the
 * records.
 */
#include "platform/ui/DatasetGridModel.h"

#include "platform/db/ListDataset.h"
#include "platform/ui/FieldLink.h"

#include <algorithm>

namespace ui {

DatasetGridModel::DatasetGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Unlinks from the dataset before the model goes.
DatasetGridModel::~DatasetGridModel() { SetDataSet(nullptr); }

void DatasetGridModel::SetDataSet(db::Dataset* dataset) {
    // Setting the same dataset again unlinks, relinks and reloads.
    if (LinkedDataSet()) LinkedDataSet()->DetachLink(this);
    if (dataset) dataset->AttachLink(this);
    Reload();
}

void DatasetGridModel::SetColumns(std::vector<Column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    // Column editing settings go back to defaults with every new column list; SetColumnEditing
    // must follow SetColumns.
    columnEditing_.assign(columns_.size(), ColumnEditing{});
    endResetModel();
    // Types and formats are per column, so they are read again.
    Reload();
}

void DatasetGridModel::SetColumnBold(int column, bool bold) {
    // A column out of range is ignored.
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    columns_[column].bold = bold;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DatasetGridModel::Reload() {
    // Reload's own First/Next walk raises notifications that would otherwise reload again.
    if (reading_) return;
    beginResetModel();
    rows_.clear();
    storedSlots_.clear();
    storedIn_ = nullptr;
    overlayRow_ = -1;
    overlay_.clear();
    bookmarks_.clear();
    insertRow_ = -1;
    db::Dataset* ds = LinkedDataSet();
    // The generation is kept so DataSetChanged can tell a change of the records from a move.
    generation_ = ds ? ds->RecordsGeneration() : 0;
    types_.clear();
    formats_.clear();
    for (const Column& c : columns_) {
        const db::Field* f = ds && ds->Active() ? ds->FindField(c.field) : nullptr;
        // A missing field, or an inactive dataset, reads as a string with no formats.
        types_.push_back(f ? f->DataType() : db::FieldType::String);
        formats_.push_back(f ? std::make_pair(f->DisplayFormat, f->EditFormat)
                             : std::pair<std::string, std::string>());
    }
    // A set that can be read in place is not copied: its cells are read from
    // the records as they are shown.
    const bool browsing = ds && ds->Active() && ds->State() == db::DatasetState::Browse;
    // Only Browse is read, and only a set that cannot be read in place is copied; in Edit or
    // Insert the rows stay empty.
    if (browsing && !ReadInPlace(*ds)) {
        reading_ = true;
        // The cursor returns to this record after the walk; a null bookmark leaves it at the end.
        const db::Bookmark here = ds->GetBookmark();
        ds->DisableControls();
        try {
            std::vector<const db::Field*> fields;
            fields.reserve(columns_.size());
            for (const Column& c : columns_) fields.push_back(&ds->FieldByName(c.field));
            // bookmarks_ stays parallel to rows_, one bookmark per copied row.
            for (ds->First(); !ds->Eof(); ds->Next()) {
                std::vector<db::Variant> row;
                row.reserve(fields.size());
                for (const db::Field* f : fields) row.push_back(f->Value());
                rows_.push_back(std::move(row));
                bookmarks_.push_back(ds->GetBookmark());
            }
            if (here) ds->GotoBookmark(here);
        } catch (...) {
            // On failure the controls are enabled again and the reset is ended, so the model is
            // not left mid-reset; the rows read so far stay.
            ds->EnableControls();
            reading_ = false;
            endResetModel();
            throw;
        }
        ds->EnableControls();
        reading_ = false;
    }
    endResetModel();
    // lastRow_ is where an insert will place its row.
    lastRow_ = CurrentRow();
    emit CurrentRowChanged(lastRow_);
}

int DatasetGridModel::CurrentRow() const {
    db::Dataset* ds = LinkedDataSet();
    // While a record is inserted its own row is current.
    if (insertRow_ >= 0) return insertRow_;
    if (!ds || !ds->Active() || ds->IsEmpty()) return -1;
    const db::Bookmark here = ds->GetBookmark();
    // A record not among the rows gives -1.
    auto it = std::find(bookmarks_.begin(), bookmarks_.end(), here);
    return it == bookmarks_.end() ? -1 : static_cast<int>(it - bookmarks_.begin());
}

void DatasetGridModel::GotoRow(int row) {
    db::Dataset* ds = LinkedDataSet();
    // A null bookmark marks the inserted row and cannot be moved to; rows out of range are
    // ignored.
    if (!ds || row < 0 || row >= static_cast<int>(bookmarks_.size()) || !bookmarks_[row]) return;
    ds->GotoBookmark(bookmarks_[row]);
}

int DatasetGridModel::rowCount(const QModelIndex& parent) const {
    // Both reading modes fill bookmarks_, so it gives the row count.
    return parent.isValid() ? 0 : static_cast<int>(bookmarks_.size());
}

int DatasetGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetGridModel::data(const QModelIndex& index, int role) const {
    // Only text is served; the edit role uses the field's edit format.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return Text(index.column(), Cell(index.row(), index.column()), role == Qt::EditRole);
}

bool DatasetGridModel::ReadInPlace(db::Dataset& ds) {
    // A set held in memory, every record shown (no filter), every column a
    // stored field, nothing edited in the grid itself.
    const auto* list = dynamic_cast<const db::ListDataset*>(&ds);
    if (!list || editing_ || ds.FilterActive()) return false;
    std::vector<int> fieldSlots;
    for (const Column& c : columns_) {
        const db::Field* f = ds.FindField(c.field);
        // A calculated or lookup field, or one without a field number, has no slot in the stored
        // record.
        if (!f || f->Kind() != db::FieldKind::Data || f->FieldNo() < 0) return false;
        fieldSlots.push_back(f->FieldNo());
    }
    const int count = list->StoredRecords();
    bookmarks_.reserve(static_cast<size_t>(count));
    for (int pos = 0; pos < count; ++pos) bookmarks_.push_back(list->StoredBookmarkAt(pos));
    storedSlots_ = std::move(fieldSlots);
    storedIn_ = list;
    return true;
}

const db::Variant& DatasetGridModel::Cell(int row, int column) const {
    // Static, so an empty value can be returned by reference.
    static const db::Variant kNone;
    // A copied set is read from rows_; at() throws on a row or column out of range.
    if (!storedIn_) return rows_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
    if (column < 0 || column >= static_cast<int>(storedSlots_.size())) return kNone;
    if (row == overlayRow_) return overlay_.at(static_cast<size_t>(column));
    // Rows below a record being inserted stand one further down.
    const int pos = insertRow_ >= 0 && row > insertRow_ ? row - 1 : row;
    // A record gone before the grid was told (controls off) shows empty.
    const db::Record* values = storedIn_ == LinkedDataSet() ? storedIn_->StoredValuesAt(pos) : nullptr;
    // With an insert at row 3, row 5 reads stored record 4, while row 3 itself is served from the
    // overlay; a record gone or a different linked dataset reads as empty.
    if (!values) return kNone;
    const size_t slot = static_cast<size_t>(storedSlots_[static_cast<size_t>(column)]);
    // A slot beyond the record's size reads as empty.
    return slot < values->size() ? (*values)[slot] : kNone;
}

QString DatasetGridModel::Text(int column, const db::Variant& value, bool edit) const {
    const auto& [display, editing] = formats_.at(column);
    return QString::fromStdString(db::Field::Format(types_.at(column), value, edit ? editing : display));
}

QVariant DatasetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return {};
    const Column& c = columns_[section];
    if (role == Qt::DisplayRole) {
        // A column title wins; else the field's display name; else the field name as given.
        if (!c.title.isEmpty()) return c.title;
        db::Dataset* ds = LinkedDataSet();
        db::Field* f = ds ? ds->FindField(c.field) : nullptr;
        return QString::fromStdString(f ? f->DisplayName() : c.field);
    }
    if (role == Qt::FontRole && c.bold) {
        // A default font made bold; SetColumns measures titles the same way.
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

void DatasetGridModel::SetEditing(bool on) {
    // Every cell's flags change with editing, hence the reset; an unchanged state resets nothing.
    if (on == editing_) return;
    beginResetModel();
    editing_ = on;
    endResetModel();
}

void DatasetGridModel::PostRow() {
    db::Dataset* ds = LinkedDataSet();
    if (!ds || !ds->Active()) return;
    // An edit is posted; an insert is posted only if something was typed, else cancelled so an
    // untouched new row disappears.
    if (ds->State() == db::DatasetState::Edit)
        ds->Post();
    else if (ds->State() == db::DatasetState::Insert)
        ds->Modified() ? ds->Post() : ds->Cancel();
}

void DatasetGridModel::SetColumnEditing(int column, ColumnEditing editing) {
    // at() throws for a column out of range.
    columnEditing_.at(column) = std::move(editing);
}

Qt::ItemFlags DatasetGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !editing_) return f;
    // An ellipsis column is editable even over a read-only field; then the column's readOnly, then
    // the field's read-only flag or kind, decide.
    const ColumnEditing& e = columnEditing_[index.column()];
    if (e.ellipsis) return f | Qt::ItemIsEditable;  // the editor is the button
    if (e.readOnly) return f;
    db::Dataset* ds = LinkedDataSet();
    const db::Field* field = ds ? ds->FindField(columns_[index.column()].field) : nullptr;
    if (field && (field->ReadOnly || field->Kind() != db::FieldKind::Data)) return f;
    return f | Qt::ItemIsEditable;
}

bool DatasetGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    // An ellipsis column changes only through its button.
    if (columnEditing_[index.column()].ellipsis) return false;
    db::Dataset* ds = LinkedDataSet();
    if (!ds || !ds->Active()) return false;
    // A cell of another row first posts the current row and moves the dataset there.
    if (CurrentRow() != index.row()) {
        PostRow();
        GotoRow(index.row());
    }
    if (ds->State() == db::DatasetState::Browse) ds->Edit();
    db::Field& f = ds->FieldByName(columns_[index.column()].field);
    const QString text = value.toString();
    // An empty text clears the field rather than storing an empty string.
    if (text.isEmpty())
        f.Clear();
    else
        f.SetAsString(TypedFieldText(f, text.toStdString()));
    // Called directly, so the row shows the new value and derived fields at once.
    RecordChanged(&f);
    return true;
}

std::vector<db::Variant> DatasetGridModel::CurrentValues() const {
    db::Dataset* ds = LinkedDataSet();
    std::vector<db::Variant> row;
    row.reserve(columns_.size());
    for (const Column& c : columns_) {
        // A column whose field is missing gets an empty value; callers have checked that a dataset
        // is linked.
        const db::Field* f = ds->FindField(c.field);
        row.push_back(f ? f->Value() : db::Variant());
    }
    return row;
}

void DatasetGridModel::ActiveChanged() { Reload(); }

void DatasetGridModel::DataSetChanged() {
    if (reading_) return;
    db::Dataset* ds = LinkedDataSet();
    if (ds && ds->State() == db::DatasetState::Insert) {
        if (insertRow_ < 0) {
            // A new record: a row of its own before the current one, or at the end.
            const int at = ds->Eof() || lastRow_ < 0 ? static_cast<int>(bookmarks_.size()) : lastRow_;
            beginInsertRows(QModelIndex(), at, at);
            // Read in place, the new record's values live in the overlay; a copied set gets a row
            // of its own in rows_.
            if (storedIn_) {
                overlayRow_ = at;
                overlay_ = CurrentValues();
            } else {
                rows_.insert(rows_.begin() + at, CurrentValues());
            }
            // The null bookmark marks the inserted row, which CurrentRow and GotoRow rely on.
            bookmarks_.insert(bookmarks_.begin() + at, db::Bookmark());
            insertRow_ = at;
            endInsertRows();
        }
        emit CurrentRowChanged(insertRow_);
        return;
    }
    // A move keeps the rows; a change of the records (sort, load, delete, an
    // insert posted or cancelled) does not.
    const int row = CurrentRow();
    // Stale once an inserted row was shown (it was posted or cancelled), or when the record count
    // or generation differs from what was read.
    const bool stale =
        insertRow_ >= 0 ||
        (ds && ds->Active() && (StoredRows() != ds->RecordCount() || ds->RecordsGeneration() != generation_));
    if (row < 0 || stale) {
        Reload();
        return;
    }
    // An edit posted or cancelled: the row shows the stored record again.
    if (overlayRow_ >= 0 && ds && ds->State() == db::DatasetState::Browse) {
        const int edited = overlayRow_;
        overlayRow_ = -1;
        overlay_.clear();
        emit dataChanged(index(edited, 0), index(edited, columnCount() - 1));
    }
    // Remembered as the place for the next inserted row.
    lastRow_ = row;
    emit CurrentRowChanged(row);
}

void DatasetGridModel::RecordChanged(db::Field*) {
    // The shown texts follow the record being edited, derived fields too.
    db::Dataset* ds = LinkedDataSet();
    // In Browse nothing is being edited, so nothing is shown anew.
    if (reading_ || !ds || !ds->Active() || ds->State() == db::DatasetState::Browse) return;
    const int row = CurrentRow();
    if (row < 0 || row >= static_cast<int>(bookmarks_.size()) || columns_.empty()) return;
    // Read in place, the row being edited shows values of its own until the
    // record is posted or cancelled.
    if (storedIn_ && overlayRow_ != row) {
        std::vector<db::Variant> stored;
        for (int c = 0; c < columnCount(); ++c) stored.push_back(Cell(row, c));
        overlay_ = std::move(stored);
        overlayRow_ = row;
    }
    // Only changed cells are told: a cell being typed into keeps its editor's text.
    std::vector<db::Variant> values = CurrentValues();
    for (int c = 0; c < static_cast<int>(values.size()); ++c) {
        db::Variant& shown = storedIn_ ? overlay_[static_cast<size_t>(c)] : rows_[row][c];
        // Compared by their display text, so a value that formats the same is not reported and an
        // open editor keeps its text.
        if (Text(c, values[c]) == Text(c, shown)) continue;
        shown = std::move(values[c]);
        emit dataChanged(index(row, c), index(row, c));
    }
}

// The grid answers by writing its open editor into the record.
void DatasetGridModel::UpdateData() { emit UpdatingData(); }

}  // namespace ui
