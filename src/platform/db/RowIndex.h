// The row index of an open table: the row ids of its file in the table's
// order, with their key values.
//
// What a table keeps of its file, and when each part stands:
// - The row index is read whole by a refresh. A refresh that finds the file
//   unchanged since (its data version on the table's own connection, which
//   other connections' commits move, and this process's count of writes to
//   the file through any table object) keeps it; the table's own posts and
//   deletes keep it in step as they write.
// - The record last read or posted stands while that row is asked for again.
//   A refresh that reads, a delete and a transaction taking over drop it; a
//   post keeps what it wrote when its stored form is plain; an edit reads the
//   row again, unless inside a transaction (whose locks keep other
//   connections out) no other table object of this process wrote the file.
// - The window of records read ahead (fewer of a wide table, three near a
//   jump) stands while no other table object of this process wrote the file
//   and, outside a transaction, no other connection committed to it. The
//   table's own writes move it along; a slot left empty is read when asked.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/db/Dataset.h"

namespace db {

// A list of blocks, so inserting a row in the middle of a large table moves a
// few hundred entries, not all of them.
class RowIndex {
public:
    struct Entry {
        long long rowid;
        Record key;
    };
    int size() const { return n_; }
    Entry& operator[](int pos) {
        auto [b, i] = Locate(pos);
        return blocks_[b][i];
    }
    void clear();
    void push_back(Entry e);
    void insert(int pos, Entry e);
    void erase(int pos);
    // Position of the first entry that `less` puts after `e`.
    template <typename Less>
    int UpperBound(const Entry& e, Less less) const {
        return PartitionPoint([&](const Entry& x) { return !less(e, x); });
    }
    // Position of the first entry for which `before` is false (entries in order).
    // The block is found by a binary search too: a payroll table of a large
    // firm has hundreds of blocks, and each key comparison costs.
    template <typename F>
    int PartitionPoint(F before) const {
        const auto block = std::partition_point(
            blocks_.begin(), blocks_.end(), [&](const std::vector<Entry>& b) { return before(b.back()); });
        int base = 0;
        for (auto b = blocks_.begin(); b != block; ++b) base += static_cast<int>(b->size());
        if (block == blocks_.end()) return base;
        return base +
               static_cast<int>(std::partition_point(block->begin(), block->end(), before) - block->begin());
    }
    // The first entry for which `pred` holds among `count` from `from` (-1: none).
    template <typename F>
    int FindIn(int from, int count, F pred) const {
        auto [b, i] = Locate(from);
        for (int pos = from; b < blocks_.size() && count > 0; ++b, i = 0)
            for (; i < blocks_[b].size() && count > 0; ++i, ++pos, --count)
                if (pred(blocks_[b][i])) return pos;
        return -1;
    }
    template <typename F>
    void ForEach(F f) const {
        for (const auto& block : blocks_)
            for (const Entry& e : block) f(e);
    }
    template <typename F>
    int Find(F pred) const {
        int pos = 0;
        for (const auto& block : blocks_)
            for (const Entry& e : block) {
                if (pred(e)) return pos;
                ++pos;
            }
        return -1;
    }

private:
    static constexpr size_t kMax = 256;
    std::pair<size_t, size_t> Locate(int pos) const;
    // A change in block b moves the blocks after it.
    void Changed(size_t b);
    std::vector<std::vector<Entry>> blocks_;
    int n_ = 0;
    mutable size_t hintBlock_ = 0, hintBase_ = 0;
};

}  // namespace db
