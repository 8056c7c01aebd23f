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
        std::vector<uint8_t> back(p.pixels.size() + 1);
        uLongf size = uLongf(back.size());
        ASSERT_EQ(uncompress(back.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                             uLong(packed.size())),
                  Z_OK);
        back.resize(size);
        EXPECT_TRUE(back == p.pixels);
    }
}

// A page, mostly blank, packs to a small part of its size.
TEST(RowDeflater, PacksAPageSmall) {
    const Picture p = PageLike();
    RowDeflater deflater;
    EXPECT_LT(deflater.Compress(p.pixels.data(), p.width, p.height).size(), p.pixels.size() / 4);
}

}  // namespace
