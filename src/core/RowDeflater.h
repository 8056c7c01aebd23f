// Deflate (zlib format) made for page pictures of 8-bit indices. A page is
// mostly rows equal to the one above and long runs of one colour inside a
// row; a general compressor scans every byte of those for matches, this one
// takes a repeated row whole and looks for a match only one pixel back and
// one row up. A page packs at a fraction of zlib's fastest level's work, into
// a file a little larger.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Not shared between threads: its buffers stay allocated from one picture to
// the next.
class RowDeflater {
public:
    // `bytes`: `height` rows of `width` bytes, one after the other. The
    // result stays valid until the next call.
    const std::string& Compress(const uint8_t* bytes, int width, int height);

    // The same a row at a time, for a caller that reads the rows from
    // pixels of its own, a pixel for each byte, equal pixels for equal bytes:
    // the runs and the stretches equal to the row above are found in the
    // pixels, and only a pixel sent as it is needs its byte.
    void Begin(int width);
    // Whether a row equal to the one above may go by RepeatRow.
    bool ReachesRowAbove() const { return up_; }
    void RepeatRow();
    // A row of `kBytes` a pixel; `above` is the row above's pixels, null for
    // the first row. `bytes` receives the row's bytes and follows the row
    // above's bytes in one buffer. `byte(x)` gives the byte of pixel x, or
    // -1 to give the picture up (then false).
    template <int kBytes, typename Byte>
    bool Row(const uint8_t* pixels, const uint8_t* above, uint8_t* bytes, Byte&& byte);
    const std::string& Finish();

    // A symbol of a Huffman alphabet with the extra bits that follow it.
    struct Code {
        uint16_t symbol = 0;
        uint8_t bits = 0;
        uint16_t extra = 0;
    };

private:
    // How many bytes from a equal those from b, at most max; b may overlap a.
    static uint32_t Same(const uint8_t* a, const uint8_t* b, uint32_t max);
    // Tokens for `length` bytes (at least 3) copied from a row up or from
    // the byte before, in pieces deflate can carry.
    void Match(size_t length, bool up);
    void Literal(uint8_t byte) {
        tokens_.push_back(byte);
        ++litFreq_[byte];
    }
    void EndRow(const uint8_t* bytes);

    uint32_t width_ = 0;
    bool up_ = false;     // the row above is in deflate's reach
    size_t pending_ = 0;  // repeated rows not yet sent: one match a row up
    unsigned long adler_ = 1, rowAdler_ = 1;
    std::vector<uint32_t> tokens_;  // a literal, or a match: length and distance
    uint32_t litFreq_[286] = {};
    uint32_t distFreq_[30] = {};
    uint64_t extraBits_ = 0;
    Code distance_[2];  // one byte back, one row up
    std::string out_;
};

inline uint32_t RowDeflater::Same(const uint8_t* a, const uint8_t* b, uint32_t max) {
    uint32_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; n + 8 <= max; n += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (x != y) return n + uint32_t(std::countr_zero(x ^ y) >> 3);
        }
    }
    while (n < max && a[n] == b[n]) ++n;
    return n;
}

template <int kBytes, typename Byte>
bool RowDeflater::Row(const uint8_t* pixels, const uint8_t* above, uint8_t* bytes, Byte&& byte) {
    if (pending_) Match(pending_, true), pending_ = 0;
    const uint32_t w = width_;
    // Each pixel starts a run of the pixel before it, a stretch equal to the
    // row above, or is sent as it is.
    const uint8_t* const upper = above && up_ ? above : nullptr;
    for (uint32_t x = 0; x < w;) {
        const uint8_t* p = pixels + size_t(x) * kBytes;
        const uint32_t room = w - x;
        uint32_t run = 0, up = 0;
        // A pixel unlike the one before and the one above starts nothing:
        // neither stretch is measured.
        const bool alone = x > 0 && std::memcmp(p, p - kBytes, kBytes) != 0 &&
                           (!upper || std::memcmp(p, upper + size_t(x) * kBytes, kBytes) != 0);
        if (!alone) {
            if (x > 0)
                run = Same(p, p - kBytes, room * kBytes) / kBytes;
            else if (above && std::memcmp(p, above + size_t(w - 1) * kBytes, kBytes) == 0)
                run = 1 + Same(p + kBytes, p, (room - 1) * kBytes) / kBytes;
            // A stretch equal to the row above counts only where it outruns
            // the run, so only if it reaches the pixel after the run is it
            // measured.
            if (upper && run < room &&
                (run < 3 ||
                 std::memcmp(p + size_t(run) * kBytes, upper + size_t(x + run) * kBytes, kBytes) == 0))
                up = Same(p, upper + size_t(x) * kBytes, room * kBytes) / kBytes;
        }
        if (up > run && up >= 4) {
            Match(up, true);
            if constexpr (kBytes > 1) std::memcpy(bytes + x, bytes + x - w, up);
            x += up;
        } else if (run >= 3) {
            Match(run, false);
            if constexpr (kBytes > 1) std::memset(bytes + x, bytes[ptrdiff_t(x) - 1], run);
            x += run;
        } else {
            const int b = byte(x);
            if (b < 0) return false;
            if constexpr (kBytes > 1) bytes[x] = uint8_t(b);
            Literal(uint8_t(b));
            ++x;
        }
    }
    EndRow(bytes);
    return true;
}
