/*
 * Keeps an in-memory dataset's records as heap-held StoredRecord entries in list order, each
 * stamped with the next value of lastId_, which serves as its bookmark. Records come in either as
 * values or as packed bytes copied into shared blocks, and Values turns a packed record into
 * values the first time it is read.
 */
#include "platform/db/ListDataset.h"

#include <algorithm>
#include <cstring>

namespace db {

void ListDataset::AddStored(Record values) {
    // Pads with nulls, or cuts, to one slot per field definition.
    values.resize(fieldDefs_.size());
    records_.push_back(std::make_unique<StoredRecord>(StoredRecord{++lastId_, std::move(values), nullptr}));
}

void ListDataset::AddPacked(std::string_view packed) {
    // When the record does not fit in the free space, a new block of at least 1 MiB, or the
    // record's size if that is larger, is started; the rest of the old block stays unused.
    if (packed.size() > packedFree_) {
        packedFree_ = std::max<size_t>(1 << 20, packed.size());
        packedBlocks_.push_back(std::make_unique_for_overwrite<char[]>(packedFree_));
        packedEnd_ = packedBlocks_.back().get();
    }
    char* at = packedEnd_;
    std::memcpy(at, packed.data(), packed.size());
    packedEnd_ += packed.size();
    packedFree_ -= packed.size();
    records_.push_back(std::make_unique<StoredRecord>(StoredRecord{++lastId_, {}, at}));
}

// Here a packed record only gets one null slot per field definition; a derived dataset overrides
// this to read its own byte layout.
void ListDataset::Unpack(const char*, Record& values) const { values.resize(fieldDefs_.size()); }

// Although const, this changes the stored record in place through the owning pointer, so it must
// not run on two threads at once.
const Record& ListDataset::Values(int pos) const {
    StoredRecord& r = *records_[static_cast<size_t>(pos)];
    if (r.packed) {
        Record values;
        Unpack(r.packed, values);
        values.resize(fieldDefs_.size());
        r.values = std::move(values);
        r.packed = nullptr;
    }
    return r.values;
}

void ListDataset::ClearStored() {
    records_.clear();
    packedBlocks_.clear();
    packedEnd_ = nullptr;
    packedFree_ = 0;
    lastId_ = kNoId;
    ++generation_;  // identifiers start again: old bookmarks name new records
}

int ListDataset::FindBookmark(const Bookmark& b) {
    // Linear search over identifiers: cost grows with the record count.
    if (!b) return -1;
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->id == *b) return static_cast<int>(i);
    return -1;
}

int ListDataset::InternalPost(Record& rec, bool inserting, int pos) {
    if (!inserting) {
        // An edit replaces the values in place and keeps the record's identifier, so its bookmark
        // still finds it.
        records_[pos]->values = std::move(rec);
        records_[pos]->packed = nullptr;
        return pos;
    }
    const int n = static_cast<int>(records_.size());
    // An insert position out of range is clamped to the list's ends.
    if (pos < 0) pos = 0;
    if (pos > n) pos = n;
    records_.insert(records_.begin() + pos,
                    std::make_unique<StoredRecord>(StoredRecord{++lastId_, std::move(rec), nullptr}));
    return pos;
}

void ListDataset::InternalDelete(int pos) {
    records_.erase(records_.begin() + pos);
    // Identifiers start again only when the list becomes empty.
    if (records_.empty()) lastId_ = kNoId;
}

}  // namespace db
