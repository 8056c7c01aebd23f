// The page picture compressor: whatever the picture, zlib's own inflate
// gives its bytes back.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/RowDeflater.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
};

Picture Blank(int width, int height, uint8_t value = 0) {
    return {width, height, std::vector<uint8_t>(size_t(width) * size_t(height), value)};
}

// White with text-like rows: short strokes of many shades, a rule across,
// blank stretches between (rows equal to the one above).
Picture PageLike() {
    Picture p = Blank(794, 300);
    std::mt19937 random(7);
    for (int band = 20; band + 12 < p.height; band += 40)
        for (int y = band; y < band + 12; ++y)
            for (int x = 30; x < 700; ++x)
                if (random() % 3 == 0) p.Row(y)[x] = uint8_t(1 + random() % 255);
    std::fill(p.Row(250), p.Row(251), uint8_t(9));
    std::copy(p.Row(250), p.Row(251), p.Row(251));  // a rule two rows thick
    return p;
}

Picture Noise(int width, int height) {
    Picture p = Blank(width, height);
    std::mt19937 random(11);
    for (uint8_t& b : p.pixels) b = uint8_t(random());
    return p;
}

// Byte counts that grow like the Fibonacci numbers, shuffled: their Huffman
// tree is deeper than deflate's 15 bits.
Picture Skewed() {
    std::vector<uint8_t> bytes;
    uint32_t a = 1, b = 1;
    for (int symbol = 0; symbol < 25; ++symbol, b = a + b, a = b - a)
        bytes.insert(bytes.end(), a, uint8_t(symbol * 7));
    std::shuffle(bytes.begin(), bytes.end(), std::mt19937(5));
    const int width = 1000;
    bytes.resize((bytes.size() / width) * width);
    return {width, int(bytes.size() / width), bytes};
}

// One shade at rows of a width that splits into pieces of at most 258 around
// the edges of that limit.
Picture Runs(int width) {
    Picture p = Blank(width, 3, 200);
    p.Row(0)[0] = 1;
    return p;
}

// Rows too wide for deflate to reach the row above, the second a copy.
Picture Wide() {
    Picture p = Noise(40000, 3);
    std::copy(p.Row(0), p.Row(1), p.Row(1));
    return p;
}

// What PDF readers ask of a Flate stream (qpdf warns "input stream is
// complete but output may still be valid" otherwise): it runs to its end
// within its bytes, and no byte follows. The bytes it gives, or empty when
// it does not end.
std::vector<uint8_t> Inflated(const std::string& packed, size_t expected) {
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    std::vector<uint8_t> out(expected + 1);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = uInt(packed.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    EXPECT_TRUE(whole) << "inflate: " << rc << ", " << z.avail_in << " bytes left";
    return whole ? out : std::vector<uint8_t>();
}

TEST(RowDeflater, InflatesToThePicture) {
    const struct {
        const char* name;
        Picture picture;
    } cases[] = {
        {"nothing", Blank(0, 0)},
        {"rows of no width", Blank(0, 4)},
        {"one pixel", Blank(1, 1, 42)},
        {"one row", Noise(37, 1)},
        {"blank page", Blank(794, 1123)},
        {"page with text", PageLike()},
        {"noise: every byte a literal", Noise(300, 200)},
        {"skewed byte counts: codes limited to 15 bits", Skewed()},
        {"wider than the window: no match a row up", Wide()},
        {"run of 259", Runs(259)},
        {"run of 260", Runs(260)},
        {"run of 261", Runs(261)},
        {"run of 516", Runs(516)},
    };
    RowDeflater deflater;  // one for all, as a worker uses it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture& p = c.picture;
        const std::string packed = deflater.Compress(p.pixels.data(), p.width, p.height);
        ASSERT_GE(packed.size(), 6u);
        EXPECT_EQ(uint8_t(packed[0]), 0x78);
        EXPECT_TRUE(Inflated(packed, p.pixels.size()) == p.pixels);
    }
}

// Around every size where the packing changes its way: rows narrower than
// deflate's shortest match (3 bytes), runs split at its longest (258), a
// row's checksum summed 16 bytes at a time and reduced every 5 552, and
// deflate's window (32 768) that a row up must lie within. Rows repeat one
// or two at a time, before a new row or at the end; a new row is runs of 1
// to 5 bytes.
TEST(RowDeflater, EverySizeAroundItsLimitsEndsWhole) {
    constexpr char kRows[] = "NRNRRNRR";  // a new row or a repeat of the one above
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w) widths.push_back(w);
    for (int edge : {258, 516, 5552, 32768})
        for (int w = edge - 3; w <= edge + 3; ++w) widths.push_back(w);
    RowDeflater deflater;
    for (int width : widths)
        for (int height = 1; height <= int(sizeof kRows) - 1; ++height) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            Picture p = Blank(width, height);
            for (int y = 0; y < height; ++y) {
                if (kRows[y] == 'R') {
                    std::copy(p.Row(y - 1), p.Row(y), p.Row(y));
                    continue;
                }
                uint8_t shade = uint8_t(y * 40);
                for (int x = 0, runs = 0, left = 1; x < width; ++x) {
                    if (--left == 0) left = 1 + runs++ % 5, ++shade;
                    p.Row(y)[x] = shade;
                }
            }
            const std::string& packed = deflater.Compress(p.pixels.data(), p.width, p.height);
            ASSERT_TRUE(Inflated(packed, p.pixels.size()) == p.pixels);
        }
}

// A page, mostly blank, packs to a small part of its size.
TEST(RowDeflater, PacksAPageSmall) {
    const Picture p = PageLike();
    RowDeflater deflater;
    EXPECT_LT(deflater.Compress(p.pixels.data(), p.width, p.height).size(), p.pixels.size() / 4);
}

}  // namespace
