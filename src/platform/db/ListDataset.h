// A dataset whose records live in memory, in list order, each with an
// identifier that serves as its bookmark. Query results, dBASE files and the
// in-memory dataset of the forms build on it.
#pragma once

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/db/Dataset.h"

namespace db {

class ListDataset : public Dataset {
public:
    // Reserves room for that many records.
    void SetCapacity(int n) { records_.reserve(static_cast<size_t>(n > 0 ? n : 0)); }
    int Capacity() const { return static_cast<int>(records_.capacity()); }
    long long RecordsGeneration() const override { return generation_; }

    // The records as stored, read without moving the cursor, for a view over
    // many of them that would otherwise copy each one: the values of the
    // record at 0-based stored position `pos` (one slot per field
    // definition), null past the last record; valid until the records change.
    int StoredRecords() const { return static_cast<int>(records_.size()); }
    const Record* StoredValuesAt(int pos) const {
        return pos >= 0 && pos < StoredRecords() ? &Values(pos) : nullptr;
    }
    Bookmark StoredBookmarkAt(int pos) const { return records_.at(static_cast<size_t>(pos))->id; }

protected:
    struct StoredRecord {
        long long id;
        Record values;
        // The values as AddPacked took them, until Unpack spells them at the
        // first read (then null).
        const char* packed = nullptr;
    };
    static constexpr long long kNoId = INT_MIN;  // identifiers start above it

    // Adds a record at the end without the dataset's state machine (loading).
    void AddStored(Record values);
    // ... given packed, to be spelled by Unpack when the record is first
    // read: a large result is shown long before most of its records are.
    void AddPacked(std::string_view packed);
    // The values of a record AddPacked took, one slot per field definition.
    virtual void Unpack(const char* packed, Record& values) const;
    void ClearStored();

    void InternalOpen() override {}
    void InternalClose() override { ClearStored(); }
    int StoredCount() override { return static_cast<int>(records_.size()); }
    void ReadStored(int pos, Record& rec) override { rec = Values(pos); }
    Bookmark StoredBookmark(int pos) override { return records_[pos]->id; }
    int FindBookmark(const Bookmark& b) override;
    int InternalPost(Record& rec, bool inserting, int pos) override;
    void InternalDelete(int pos) override;

    // The stored record's values, spelled first when they are still packed.
    const Record& Values(int pos) const;

    std::vector<std::unique_ptr<StoredRecord>> records_;
    // The bytes of packed records, in blocks that never move: one allocation
    // per block, not per record. They stay until the records are cleared;
    // reading a record spells it, so a set is read by one thread at a time.
    std::vector<std::unique_ptr<char[]>> packedBlocks_;
    char* packedEnd_ = nullptr;  // the free bytes of the last block
    size_t packedFree_ = 0;
    long long lastId_ = kNoId;
    long long generation_ = 0;  // bumped when the records are replaced or reordered
};

}  // namespace db
