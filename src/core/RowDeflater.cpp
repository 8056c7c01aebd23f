#include "core/RowDeflater.h"

#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

// A token is a literal byte, or a match: kMatch | its length, with kUp when
// it copies from a row up rather than from the byte before.
constexpr uint32_t kMatch = 0x80000000u;
constexpr uint32_t kUp = 0x40000000u;
constexpr uint32_t kMinLength = 3;
constexpr uint32_t kMaxLength = 258;
constexpr uint32_t kMaxDistance = 32768;

using Code = RowDeflater::Code;

Code LengthCode(uint32_t length) {
    if (length == kMaxLength) return {285, 0, 0};
    const uint32_t l = length - 3;
    if (l < 8) return {uint16_t(257 + l), 0, 0};
    const int b = std::bit_width(l) - 1;
    return {uint16_t(257 + 4 * (b - 1) + ((l >> (b - 2)) & 3)), uint8_t(b - 2),
            uint16_t(l & ((1u << (b - 2)) - 1))};
}

const std::array<Code, kMaxLength + 1>& LengthCodes() {
    static const auto codes = [] {
        std::array<Code, kMaxLength + 1> c{};
        for (uint32_t length = 3; length <= kMaxLength; ++length) c[length] = LengthCode(length);
        return c;
    }();
    return codes;
}

Code DistanceCode(uint32_t distance) {
    const uint32_t d = distance - 1;
    if (d < 4) return {uint16_t(d), 0, 0};
    const int b = std::bit_width(d) - 1;
    return {uint16_t(2 * b + ((d >> (b - 1)) & 1)), uint8_t(b - 1), uint16_t(d & ((1u << (b - 1)) - 1))};
}

// Code lengths of a Huffman code for `freq`, none longer than `limit`: the
// frequencies are halved until the tree is flat enough. Symbols of frequency
// 0 get no code; the caller sees to at least two that are not.
void HuffmanLengths(const uint32_t* freq, int n, int limit, uint8_t* lengths) {
    std::vector<uint32_t> f(freq, freq + n);
    std::vector<int> leaves;
    for (int i = 0; i < n; ++i)
        if (f[i]) leaves.push_back(i);
    const int m = int(leaves.size());
    std::vector<uint64_t> weight(2 * size_t(m));
    std::vector<int> parent(2 * size_t(m)), depth(2 * size_t(m));
    for (;;) {
        std::fill(lengths, lengths + n, 0);
        std::sort(leaves.begin(), leaves.end(),
                  [&](int a, int b) { return f[a] != f[b] ? f[a] < f[b] : a < b; });
        for (int k = 0; k < m; ++k) weight[k] = f[leaves[k]];
        // Two queues: the leaves by weight, and the inner nodes as they are
        // made, which come in order of weight too.
        int leaf = 0, inner = m, next = m;
        auto take = [&] {
            return leaf < m && (inner == next || weight[leaf] <= weight[inner]) ? leaf++ : inner++;
        };
        for (; next < 2 * m - 1; ++next) {
            const int a = take(), b = take();
            weight[next] = weight[a] + weight[b];
            parent[a] = parent[b] = next;
        }
        depth[2 * m - 2] = 0;
        for (int k = 2 * m - 3; k >= 0; --k) depth[k] = depth[parent[k]] + 1;
        int deepest = 0;
        for (int k = 0; k < m; ++k) {
            lengths[leaves[k]] = uint8_t(depth[k]);
            deepest = std::max(deepest, depth[k]);
        }
        if (deepest <= limit) return;
        for (int i : leaves) f[i] = std::max<uint32_t>(1, f[i] >> 1);
    }
}

// The canonical codes of the lengths, bit-reversed: deflate sends a code's
// first bit first into a stream filled from the low bits.
void CanonicalCodes(const uint8_t* lengths, int n, uint16_t* codes) {
    uint16_t count[16] = {}, next[16] = {};
    for (int i = 0; i < n; ++i) ++count[lengths[i]];
    count[0] = 0;
    uint16_t code = 0;
    for (int bits = 1; bits < 16; ++bits) next[bits] = code = uint16_t((code + count[bits - 1]) << 1);
    for (int i = 0; i < n; ++i) {
        if (!lengths[i]) continue;
        uint16_t c = next[lengths[i]]++, reversed = 0;
        for (int b = 0; b < lengths[i]; ++b, c >>= 1) reversed = uint16_t(reversed << 1 | (c & 1));
        codes[i] = reversed;
    }
}

// At least two symbols with a code, so that every code is complete.
void AtLeastTwo(uint32_t* freq, int n) {
    int used = int(std::count_if(freq, freq + n, [](uint32_t f) { return f != 0; }));
    for (int i = 0; used < 2 && i < n; ++i)
        if (!freq[i]) freq[i] = 1, ++used;
}

class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : out_(out) {}
    void Put(uint32_t bits, int count) {
        acc_ |= uint64_t(bits) << count_;
        count_ += count;
        if (count_ >= 32) {
            for (int i = 0; i < 4; ++i) *out_++ = uint8_t(acc_ >> (8 * i));
            acc_ >>= 32;
            count_ -= 32;
        }
    }
    uint8_t* Finish() {
        for (; count_ > 0; count_ -= 8, acc_ >>= 8) *out_++ = uint8_t(acc_);
        return out_;
    }

private:
    uint8_t* out_;
    uint64_t acc_ = 0;
    int count_ = 0;
};

// zlib's Adler-32 of a row, 16 bytes at a time where SSE2 is there: zlib
// adds a byte at a time, and the rows that are not repeats are most of a
// page's bytes.
unsigned long Adler32(unsigned long adler, const uint8_t* p, size_t n) {
#if defined(__SSE2__)
    constexpr uint32_t kBase = 65521;
    constexpr size_t kMaxBlocks = 5552 / 16;  // sums that cannot overflow
    uint64_t s1 = adler & 0xFFFF, s2 = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (n >= 16) {
        const size_t blocks = std::min(n / 16, kMaxBlocks);
        // Byte sums (two 64-bit lanes), the byte sums before each block, and
        // the bytes weighted by their distance from the block's end.
        __m128i sums = zero, before = zero, weighted = zero;
        for (size_t k = 0; k < blocks; ++k, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            before = _mm_add_epi64(before, sums);
            sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsLow));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsHigh));
        }
        alignas(16) uint64_t sum[2], prior[2];
        alignas(16) uint32_t w[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(sum), sums);
        _mm_store_si128(reinterpret_cast<__m128i*>(prior), before);
        _mm_store_si128(reinterpret_cast<__m128i*>(w), weighted);
        s2 += 16 * blocks * s1 + 16 * (prior[0] + prior[1]) + w[0] + w[1] + w[2] + w[3];
        s1 += sum[0] + sum[1];
        s1 %= kBase;
        s2 %= kBase;
        n -= blocks * 16;
    }
    for (; n > 0; --n) {
        s1 += *p++;
        s2 += s1;
    }
    return (s2 % kBase) << 16 | (s1 % kBase);
#else
    return adler32(adler, p, uInt(n));
#endif
}

}  // namespace

void RowDeflater::Match(size_t length, bool up) {
    // Deflate has no code for a shorter match: one sent anyway would be
    // read as other symbols, and the stream would end before its end.
    if (length < kMinLength)
        throw std::logic_error("Az oldal képe nem tömöríthető (belső hiba: 3 bájtnál rövidebb ismétlés).");
    const Code& d = distance_[up];
    const auto& lengths = LengthCodes();
    while (length > 0) {
        size_t take = std::min<size_t>(length, kMaxLength);
        if (length - take > 0 && length - take < 3) take = length - 3;
        const Code& l = lengths[take];
        tokens_.push_back(kMatch | (up ? kUp : 0) | uint32_t(take));
        ++litFreq_[l.symbol];
        ++distFreq_[d.symbol];
        extraBits_ += l.bits + d.bits;
        length -= take;
    }
}

void RowDeflater::Begin(int width) {
    tokens_.clear();
    std::fill(std::begin(litFreq_), std::end(litFreq_), 0);
    std::fill(std::begin(distFreq_), std::end(distFreq_), 0);
    extraBits_ = 0;
    width_ = uint32_t(std::max(width, 0));
    // A repeated row goes as one match a row up: a row shorter than the
    // shortest match goes byte by byte instead.
    up_ = width_ >= kMinLength && width_ <= kMaxDistance;
    distance_[0] = DistanceCode(1);
    distance_[1] = up_ ? DistanceCode(width_) : Code{};
    pending_ = 0;
    adler_ = rowAdler_ = 1;
}

void RowDeflater::RepeatRow() {
    adler_ = adler32_combine(adler_, rowAdler_, z_off_t(width_));
    pending_ += width_;
}

void RowDeflater::EndRow(const uint8_t* bytes) {
    rowAdler_ = Adler32(1, bytes, width_);
    adler_ = adler32_combine(adler_, rowAdler_, z_off_t(width_));
}

const std::string& RowDeflater::Compress(const uint8_t* bytes, int width, int height) {
    Begin(width);
    for (int y = 0; y < height && width_ > 0; ++y) {
        const uint8_t* row = bytes + size_t(y) * width_;
        const uint8_t* above = y > 0 ? row - width_ : nullptr;
        if (above && up_ && std::memcmp(row, above, width_) == 0)
            RepeatRow();
        else
            Row<1>(row, above, const_cast<uint8_t*>(row), [row](uint32_t x) { return int(row[x]); });
    }
    return Finish();
}

const std::string& RowDeflater::Finish() {
    if (pending_) Match(pending_, true), pending_ = 0;
    ++litFreq_[256];  // end of block

    uint8_t litLen[286], distLen[30];
    uint16_t litCode[286], distCode[30];
    AtLeastTwo(litFreq_, 286);
    AtLeastTwo(distFreq_, 30);
    HuffmanLengths(litFreq_, 286, 15, litLen);
    HuffmanLengths(distFreq_, 30, 15, distLen);
    CanonicalCodes(litLen, 286, litCode);
    CanonicalCodes(distLen, 30, distCode);
    int hlit = 286, hdist = 30;
    while (hlit > 257 && !litLen[hlit - 1]) --hlit;
    while (hdist > 1 && !distLen[hdist - 1]) --hdist;

    // The two sets of lengths as one sequence, runs packed: 16 repeats the
    // length before 3-6 times, 17 and 18 give 3-10 and 11-138 zeros.
    uint8_t lengths[286 + 30];
    std::copy(litLen, litLen + hlit, lengths);
    std::copy(distLen, distLen + hdist, lengths + hlit);
    const int total = hlit + hdist;
    struct LengthSymbol {
        uint8_t symbol, extra;
    };
    std::vector<LengthSymbol> sequence;
    uint32_t clFreq[19] = {};
    auto put = [&](uint8_t symbol, uint8_t extra) {
        sequence.push_back({symbol, extra});
        ++clFreq[symbol];
    };
    for (int i = 0; i < total;) {
        const uint8_t v = lengths[i];
        int run = 1;
        while (i + run < total && lengths[i + run] == v) ++run;
        i += run;
        if (v == 0) {
            for (; run >= 11; run -= std::min(run, 138)) put(18, uint8_t(std::min(run, 138) - 11));
            if (run >= 3) put(17, uint8_t(run - 3)), run = 0;
        } else {
            put(v, 0), --run;
            for (; run >= 3; run -= std::min(run, 6)) put(16, uint8_t(std::min(run, 6) - 3));
        }
        for (; run > 0; --run) put(v, 0);
    }
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    static constexpr uint8_t kClExtra[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    uint8_t clLen[19];
    uint16_t clCode[19];
    AtLeastTwo(clFreq, 19);
    HuffmanLengths(clFreq, 19, 7, clLen);
    CanonicalCodes(clLen, 19, clCode);
    int hclen = 19;
    while (hclen > 4 && !clLen[kOrder[hclen - 1]]) --hclen;

    // Room for the whole block, counted from the codes (a little more, for
    // the symbols added only to complete a code).
    uint64_t bits = 3 + 14 + 3 * uint64_t(hclen) + extraBits_;
    for (int s = 0; s < 19; ++s) bits += uint64_t(clFreq[s]) * (clLen[s] + kClExtra[s]);
    for (int s = 0; s < 286; ++s) bits += uint64_t(litFreq_[s]) * litLen[s];
    for (int s = 0; s < 30; ++s) bits += uint64_t(distFreq_[s]) * distLen[s];
    out_.resize(2 + bits / 8 + 8 + 4);
    uint8_t* const start = reinterpret_cast<uint8_t*>(out_.data());
    start[0] = 0x78;  // deflate, 32 kB window
    start[1] = 0x01;  // the fastest level; 0x7801 is a multiple of 31
    BitWriter out(start + 2);
    out.Put(1, 1);  // the last block
    out.Put(2, 2);  // with codes of its own
    out.Put(uint32_t(hlit - 257), 5);
    out.Put(uint32_t(hdist - 1), 5);
    out.Put(uint32_t(hclen - 4), 4);
    for (int k = 0; k < hclen; ++k) out.Put(clLen[kOrder[k]], 3);
    for (const LengthSymbol& s : sequence) {
        out.Put(clCode[s.symbol], clLen[s.symbol]);
        if (kClExtra[s.symbol]) out.Put(s.extra, kClExtra[s.symbol]);
    }
    // Each distance's code with its extra bits, sent in one go.
    uint32_t distanceBits[2];
    int distanceCount[2];
    for (int i = 0; i < 2; ++i) {
        const Code& d = distance_[i];
        distanceBits[i] = distCode[d.symbol] | uint32_t(d.extra) << distLen[d.symbol];
        distanceCount[i] = distLen[d.symbol] + d.bits;
    }
    const auto& lengthCodes = LengthCodes();
    for (const uint32_t t : tokens_) {
        if (!(t & kMatch)) {
            out.Put(litCode[t], litLen[t]);
            continue;
        }
        const Code& l = lengthCodes[t & 0x1FF];
        out.Put(litCode[l.symbol] | uint32_t(l.extra) << litLen[l.symbol], litLen[l.symbol] + l.bits);
        const bool upward = t & kUp;
        out.Put(distanceBits[upward], distanceCount[upward]);
    }
    out.Put(litCode[256], litLen[256]);
    uint8_t* end = out.Finish();
    for (int shift = 24; shift >= 0; shift -= 8) *end++ = uint8_t(adler_ >> shift);
    out_.resize(size_t(end - start));
    return out_;
}
