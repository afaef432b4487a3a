// The palette conversion: through the table, and the table-free widening of the gray ramp, on rows with a gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/palette_convert.h"

namespace {

// 37 columns: two 16-pixel steps and a tail; a source pitch with a gap that must not be read as pixels.
constexpr int WIDTH = 37;
constexpr int HEIGHT = 3;
constexpr int SOURCE_PITCH = 40;
constexpr int TARGET_PITCH = WIDTH * 4 + 12;

std::vector<uint8_t> source()
{
    std::vector<uint8_t> pixels(SOURCE_PITCH * HEIGHT, 0xEE);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            pixels[y * SOURCE_PITCH + x] = static_cast<uint8_t>(x * 7 + y * 91);
        }
    }
    return pixels;
}

uint32_t pixel(const std::vector<uint8_t>& target, int x, int y)
{
    uint32_t argb = 0;
    std::memcpy(&argb, target.data() + y * TARGET_PITCH + x * 4, 4);
    return argb;
}

TEST(PaletteConvert, TableAndGrayRampAgreeWithTheirDefinitions)
{
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        table[i] = 0x80000000u | (i << 16) | ((255 - i) << 8) | (i ^ 0x5A);
    }
    const std::vector<uint8_t> in = source();
    std::vector<uint8_t> through_table(TARGET_PITCH * HEIGHT, 0xCC);
    std::vector<uint8_t> widened(TARGET_PITCH * HEIGHT, 0xCC);
    convert_through_palette(in.data(), SOURCE_PITCH, through_table.data(), TARGET_PITCH, WIDTH, HEIGHT, table);
    widen_gray_ramp(in.data(), SOURCE_PITCH, widened.data(), TARGET_PITCH, WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const uint32_t index = in[y * SOURCE_PITCH + x];
            ASSERT_EQ(pixel(through_table, x, y), table[index]) << x << ", " << y;
            ASSERT_EQ(pixel(widened, x, y), 0xFF000000u | index * 0x010101u) << x << ", " << y;
        }
        // The bytes past each row's pixels are left alone.
        EXPECT_EQ(through_table[y * TARGET_PITCH + WIDTH * 4], 0xCC);
        EXPECT_EQ(widened[y * TARGET_PITCH + WIDTH * 4], 0xCC);
    }
}

// Both orders from one palette, read back as bytes in memory; only the exact gray ramp counts as one. The orders
// are of the 32-bit word, so a big-endian CPU holds each word's bytes the other way round (SDL's ARGB8888 is
// such a word; the canvas's RGBA only meets little-endian WebAssembly).
TEST(PaletteConvert, TablesInBothOrdersAndTheGrayRampFound)
{
    PaletteEntry palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    }
    uint32_t table[256];
    EXPECT_TRUE(palette_table(palette, PixelOrder::ARGB, table));
    EXPECT_TRUE(palette_table(palette, PixelOrder::RGBA, table));
    palette[200] = {10, 20, 30, 0};
    struct Case {
        PixelOrder order;
        std::array<uint8_t, 4> bytes;  // entry 200 as it lies in a little-endian CPU's memory
    };
    const auto in_memory = [](std::array<uint8_t, 4> little_endian) {
        if constexpr (std::endian::native == std::endian::big) {
            std::reverse(little_endian.begin(), little_endian.end());
        }
        return little_endian;
    };
    for (const Case& c : {Case{PixelOrder::ARGB, {30, 20, 10, 255}}, Case{PixelOrder::RGBA, {10, 20, 30, 255}}}) {
        EXPECT_FALSE(palette_table(palette, c.order, table));
        std::array<uint8_t, 4> bytes;
        std::memcpy(bytes.data(), &table[200], 4);
        EXPECT_EQ(bytes, in_memory(c.bytes)) << int{bytes[0]} << " " << int{bytes[1]} << " " << int{bytes[2]};
        std::memcpy(bytes.data(), &table[7], 4);
        EXPECT_EQ(bytes, in_memory({7, 7, 7, 255}));
    }
}

}  // namespace
