/*
 * Keeps the index's entries in blocks of a vector each: push_back fills the last block up to kMax,
 * insert splits a block that grows past 2 * kMax, and erase drops a block left empty. Locate turns
 * a position into a block and an offset, starting from the block it found last; every change to a
 * block goes through Changed first, so that remembered block is never used with a stale base.
 */
#include "platform/db/RowIndex.h"

namespace db {

void RowIndex::clear() {
    blocks_.clear();
    n_ = 0;
    Changed(0);
}

void RowIndex::push_back(Entry e) {
    if (blocks_.empty() || blocks_.back().size() >= kMax) blocks_.emplace_back().reserve(kMax);
    blocks_.back().push_back(std::move(e));
    ++n_;
}

void RowIndex::insert(int pos, Entry e) {
    // Appending moves no earlier position, so push_back leaves the remembered block as it is.
    if (pos == n_) return push_back(std::move(e));
    auto [b, i] = Locate(pos);
    Changed(b);
    auto& block = blocks_[b];
    block.insert(block.begin() + static_cast<long>(i), std::move(e));
    ++n_;
    // With kMax 256, a block grown to 513 entries keeps its first 256 and passes the other 257 to
    // a new block right after it.
    if (block.size() > 2 * kMax) {
        std::vector<Entry> tail(std::make_move_iterator(block.begin() + kMax),
                                std::make_move_iterator(block.end()));
        block.resize(kMax);
        blocks_.insert(blocks_.begin() + static_cast<long>(b) + 1, std::move(tail));
    }
}

void RowIndex::erase(int pos) {
    auto [b, i] = Locate(pos);
    Changed(b);
    blocks_[b].erase(blocks_[b].begin() + static_cast<long>(i));
    // No block is left empty, so PartitionPoint's b.back() always has an entry to read.
    if (blocks_[b].empty()) blocks_.erase(blocks_.begin() + static_cast<long>(b));
    --n_;
}

std::pair<size_t, size_t> RowIndex::Locate(int pos) const {
    const size_t p = static_cast<size_t>(pos);
    // Positions asked for are mostly near the last one: from its block on.
    size_t b = 0, base = 0;
    // A negative pos turns into a huge size_t here, fits no block and ends in the throw below.
    if (hintBlock_ < blocks_.size() && p >= hintBase_) b = hintBlock_, base = hintBase_;
    for (; b < blocks_.size(); base += blocks_[b].size(), ++b)
        if (p - base < blocks_[b].size()) {
            hintBlock_ = b, hintBase_ = base;
            return {b, p - base};
        }
    throw DatabaseError("Érvénytelen rekordpozíció");
}

void RowIndex::Changed(size_t b) {
    // A change in block b moves the bases of b and of every block after it, so a remembered block
    // at or past b goes back to the start.
    if (hintBlock_ >= b) hintBlock_ = hintBase_ = 0;
}

}  // namespace db
