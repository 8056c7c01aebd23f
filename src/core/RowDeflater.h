// Deflate (zlib format) made for page pictures of 8-bit indices. A page is
// mostly rows equal to the one above and long runs of one colour inside a
// row; a general compressor scans every byte of those for matches, this one
// takes a repeated row whole and looks for a match only one pixel back and
// one row up. A page packs at a fraction of zlib's fastest level's work, into
// a file a little larger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Not shared between threads: its buffers stay allocated from one picture to
// the next.
class RowDeflater {
public:
    // `pixels`: `height` rows of `width` bytes, one after the other. Where
    // `repeated` is not empty, repeated[y] tells that row y equals row y - 1
    // (the caller found that out already); else the rows are compared here.
    // The result stays valid until the next call.
    const std::string& Compress(const uint8_t* pixels, int width, int height,
                                const std::vector<uint8_t>& repeated = {});

    // A symbol of a Huffman alphabet with the extra bits that follow it.
    struct Code {
        uint16_t symbol = 0;
        uint8_t bits = 0;
        uint16_t extra = 0;
    };

private:
    // Tokens for `length` bytes copied from a row up or from the byte before,
    // in pieces deflate can carry.
    void Match(size_t length, bool up);

    std::vector<uint32_t> tokens_;  // a literal, or a match: length and distance
    uint32_t litFreq_[286] = {};
    uint32_t distFreq_[30] = {};
    uint64_t extraBits_ = 0;
    Code distance_[2];  // one byte back, one row up
    std::string out_;
};
