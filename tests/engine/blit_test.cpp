// blit: the clipping steps, each mode's arithmetic, the row loops against a plain reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/blit.h"
#include "picture.h"

namespace {

// Draws known pictures into a plain byte buffer with blit and compares the whole buffer with what
// a simple byte-by-byte reference gives, so a stray write shows as well as a wrong value. The
// fixture points the globals render_target, target_pitch and coltab at its own vectors before a
// test and clears them afterwards. The reference does no clipping: the clip table states by hand
// the rectangle that should remain. An expected buffer starts as a copy of the target, so it must
// be computed before the blit it is compared with.
constexpr int32_t PITCH = 704;         // wider than the area: the bytes past column 639 must stay as they were
constexpr int32_t NARROW_PITCH = 640;  // rows back to back, as in a 640-wide image
constexpr uint8_t UNTOUCHED = 0x5A;

// One column on adds 7 and one row down adds 13, modulo 251, so a source offset that is out by one
// column or row changes the bytes copied.
int pattern(int c, int r)
{
    return (c * 7 + r * 13) % 251;
}

uint8_t reference_blend(uint8_t mode, uint8_t s, uint8_t d, const uint8_t* table)
{
    switch (mode) {
    case BLEND_COPY:
        return s;
    case BLEND_ADD:
        // The sum is an int, so 200 + 100 is 300 and is held at 255 instead of wrapping to 44.
        return static_cast<uint8_t>(s + d > 255 ? 255 : s + d);
    case BLEND_XOR:
        return static_cast<uint8_t>(d ^ s);
    case BLEND_MULTIPLY:
        return static_cast<uint8_t>((s * d) % 256);
    case BLEND_SHADE:
        // Halving s picks one of 128 rows of 256 bytes and d picks the column: s of 254 and 255
        // both use row 127, and the highest index is 127 * 256 + 255 = 32767.
        return table[(s >> 1) * 256 + d];
    case BLEND_INVERT:
        return static_cast<uint8_t>(255 - s);
    default:
        return d;
    }
}

// The globals hold raw pointers into target and table, so a test may refill these vectors but must
// not resize them. TearDown clears the pointers because the vectors die with the fixture.
struct BlitTest : ::testing::Test {
    std::vector<uint8_t> target = std::vector<uint8_t>(PITCH * BAND_HEIGHT, UNTOUCHED);
    std::vector<uint8_t> table = make_coltab();
    int32_t pitch = PITCH;

    void SetUp() override
    {
        render_target = target.data();
        target_pitch = pitch;
        coltab = table.data();
    }
    // Changes the pitch in both places: at and expected_after use the member, blit uses the
    // global, and the two must agree. The buffer keeps its size, so at a pitch of 640 its tail is
    // spare and must stay untouched.
    void use_pitch(int32_t p)
    {
        pitch = p;
        target_pitch = p;
    }
    void TearDown() override
    {
        render_target = nullptr;
        target_pitch = 0;
        coltab = nullptr;
    }

    uint8_t& at(int32_t x, int32_t y) { return target[y * pitch + x]; }

    // What the target must hold after blending the already clipped rectangle by the reference.
    std::vector<uint8_t> expected_after(const Picture& p, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src_x,
                                        int32_t src_y, uint8_t mode)
    {
        // Working on a copy leaves the target for blit to change. The loops visit a byte once, so
        // d still holds its old value when it is blended. A width or height of 0 returns the
        // target unchanged.
        std::vector<uint8_t> out = target;
        for (int32_t r = 0; r < h; r++) {
            for (int32_t c = 0; c < w; c++) {
                uint8_t& d = out[(y + r) * pitch + x + c];
                d = reference_blend(mode, p.bytes[(src_y + r) * p.image.width + src_x + c], d, table.data());
            }
        }
        return out;
    }
};

struct Rect {
    int32_t x, y, w, h, src_x, src_y;
};

constexpr Rect NOTHING{0, 0, 0, 0, 0, 0};

struct ClipCase {
    const char* what;
    int32_t image_w, image_h;
    Rect given;
    Rect drawn;
};

// Clipping at the left or top moves the source on by as much as it cuts: x -10 with w 11 and src_x
// 3 leaves one column, read from 3 + 10 = 13. With y -99, an h of -1 first becomes 400, then 301
// rows remain from row 99. Only -1 stands for the image's size; -2 draws nothing. The last rows
// use values whose plain 32-bit sums would overflow, such as 600 + INT32_MAX, or INT32_MAX - 5
// moved on by 10.
const ClipCase clip_cases[] = {
    {"w and h of -1 take the image's size", 100, 50, {20, 30, -1, -1, 0, 0}, {20, 30, 100, 50, 0, 0}},
    {"w and h of -1 clipped to the area", 700, 450, {0, 0, -1, -1, 0, 0}, {0, 0, 640, 400, 0, 0}},
    {"w of -2 draws nothing", 100, 50, {0, 0, -2, 10, 0, 0}, NOTHING},
    {"full area, column 639 and row 399 included", 640, 400, {0, 0, 640, 400, 0, 0}, {0, 0, 640, 400, 0, 0}},
    {"x 639 with w 10 draws column 639 only", 640, 400, {639, 7, 10, 5, 5, 2}, {639, 7, 1, 5, 5, 2}},
    {"x 640 draws nothing", 640, 400, {640, 0, 10, 10, 0, 0}, NOTHING},
    {"y 400 draws nothing", 640, 400, {0, 400, 10, 10, 0, 0}, NOTHING},
    {"x -10 with w 10 draws nothing", 640, 400, {-10, 0, 10, 10, 3, 0}, NOTHING},
    {"x -10 with w 11 draws one column from src_x + 10", 640, 400, {-10, 4, 11, 3, 3, 0}, {0, 4, 1, 3, 13, 0}},
    {"y -99 with h -1 draws image rows 99 to 399", 640, 400, {0, -99, 640, -1, 0, 0}, {0, 0, 640, 301, 0, 99}},
    {"800 rows at y 300: cut to the area's bottom", 640, 400, {0, 300, 640, 800, 0, 0}, {0, 300, 640, 100, 0, 0}},
    {"800 rows at y 300: cut first to the image's rows",
     640,
     400,
     {0, 300, 640, 800, 0, 350},
     {0, 300, 640, 50, 0, 350}},
    {"w cut to the image's columns right of src_x", 50, 20, {100, 0, 100, 20, 10, 0}, {100, 0, 40, 20, 10, 0}},
    {"src_x equal to the image's width draws nothing", 100, 50, {0, 0, 10, 10, 100, 0}, NOTHING},
    {"src_y beyond the image's height draws nothing", 100, 50, {0, 0, 10, 10, 0, 60}, NOTHING},
    {"zero height draws nothing", 100, 50, {0, 0, 10, 0, 0, 0}, NOTHING},
    {"entirely left of the area draws nothing", 100, 50, {-30, 0, 20, 10, 0, 0}, NOTHING},
    {"entirely above the area draws nothing", 100, 50, {0, -60, 20, 50, 0, 0}, NOTHING},
    {"a negative src_x draws nothing", 100, 50, {0, 0, 10, 10, -1, 0}, NOTHING},
    {"a negative src_y draws nothing", 100, 50, {0, 0, 10, 10, 0, -1}, NOTHING},
    {"a left clip pushing src_x past the image's width draws nothing", 100, 50, {-120, 0, 200, 10, 0, 0}, NOTHING},
    {"a left clip pushing src_x onto the image's width draws nothing", 100, 50, {-90, 0, 200, 10, 10, 0}, NOTHING},
    {"a top clip pushing src_y past the image's height draws nothing", 100, 50, {0, -60, 10, 100, 0, 0}, NOTHING},
    {"a top clip leaving one row draws it", 100, 50, {0, -49, 10, 100, 0, 0}, {0, 0, 10, 1, 0, 49}},
    {"a w near 2^31 is cut to the image", 100, 50, {600, 0, INT32_MAX, 10, 0, 0}, {600, 0, 40, 10, 0, 0}},
    {"an h near 2^31 at a negative y is cut to the image", 100, 50, {0, -10, 5, INT32_MAX, 0, 0}, {0, 0, 5, 40, 0, 10}},
    {"a src_x near 2^31 moved on by the left clip draws nothing", 100, 50, {-10, 0, 20, 10, INT32_MAX - 5, 0}, NOTHING},
    {"x at the most negative value draws nothing", 100, 50, {INT32_MIN, 0, INT32_MAX, 10, 0, 0}, NOTHING},
};

TEST_F(BlitTest, ClipsInTheStatedOrder)
{
    for (int32_t p : {PITCH, NARROW_PITCH}) {
        use_pitch(p);
        for (const ClipCase& k : clip_cases) {
            SCOPED_TRACE(testing::Message() << k.what << ", pitch " << p);
            // Wipes what the last case drew; otherwise the expected copy would contain it too, and
            // a blit that drew nothing could pass.
            std::fill(target.begin(), target.end(), UNTOUCHED);
            const Picture image(k.image_w, k.image_h, pattern);
            const Rect& d = k.drawn;
            const std::vector<uint8_t> expected =
                expected_after(image, d.x, d.y, d.w, d.h, d.src_x, d.src_y, BLEND_COPY);
            const Rect& g = k.given;
            blit(g.x, g.y, g.w, g.h, &image.image, g.src_x, g.src_y, BLEND_COPY);
            EXPECT_EQ(target, expected);
        }
    }
}

TEST_F(BlitTest, ModesAbove5DrawNothing)
{
    const Picture p(640, 400, pattern);
    const std::vector<uint8_t> before = target;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int mode = 6; mode <= 255; mode++) {
        blit(0, 0, -1, -1, &p.image, 0, 0, static_cast<uint8_t>(mode));
    }
    EXPECT_EQ(target, before);
}

struct ModeCase {
    uint8_t mode, s, d, result;
};

TEST_F(BlitTest, EachModesArithmetic)
{
    const ModeCase cases[] = {
        {BLEND_COPY, 7, 200, 7},
        {BLEND_ADD, 200, 100, 255},
        {BLEND_ADD, 100, 100, 200},
        {BLEND_ADD, 255, 1, 255},
        {BLEND_XOR, 0xF0, 0x3C, 0xCC},
        {BLEND_MULTIPLY, 3, 5, 15},
        {BLEND_MULTIPLY, 16, 16, 0},
        {BLEND_MULTIPLY, 255, 255, 1},
        {BLEND_SHADE, 0, 9, table[0 * 256 + 9]},
        {BLEND_SHADE, 1, 9, table[0 * 256 + 9]},
        {BLEND_SHADE, 254, 9, table[127 * 256 + 9]},
        {BLEND_SHADE, 255, 9, table[127 * 256 + 9]},
        {BLEND_INVERT, 0, 77, 255},
        {BLEND_INVERT, 0x0F, 0, 0xF0},
    };
    for (const ModeCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int{k.mode} << ", s " << int{k.s} << ", d " << int{k.d});
        const Picture p(1, 1, [&](int, int) { return k.s; });
        at(300, 200) = k.d;
        blit(300, 200, 1, 1, &p.image, 0, 0, k.mode);
        EXPECT_EQ(at(300, 200), k.result);
        EXPECT_EQ(at(301, 200), UNTOUCHED);
    }
}

TEST_F(BlitTest, EveryPairOfBytesMatchesTheReference)
{
    // The column gives s and the target's row gives d, so one 256 x 256 blit covers all 65536
    // pairs. The target is refilled for each mode, since the blit before has overwritten d.
    const Picture sources(256, 256, [](int c, int) { return c; });
    for (uint8_t mode = BLEND_COPY; mode <= BLEND_INVERT; mode++) {
        SCOPED_TRACE(testing::Message() << "mode " << int{mode});
        for (int r = 0; r < 256; r++) {
            for (int c = 0; c < 256; c++) {
                at(100 + c, 50 + r) = static_cast<uint8_t>(r);
            }
        }
        const std::vector<uint8_t> expected = expected_after(sources, 100, 50, 256, 256, 0, 0, mode);
        blit(100, 50, -1, -1, &sources.image, 0, 0, mode);
        ASSERT_EQ(target, expected);
    }
}

TEST_F(BlitTest, RowLoopsMatchTheReferenceOnOddWidthsAndUnalignedRows)
{
    std::mt19937 random(1234);
    // With src_x at most 5 and w at most 639, the source ends by column 644 of 651, so the image's
    // edge cuts nothing here. The generator's fixed seed makes a failure repeatable.
    const Picture p(651, 9, [&](int, int) { return random() & 0xFF; });  // odd width: rows start unaligned
    for (uint8_t& b : target) {
        b = static_cast<uint8_t>(random());
    }
    for (uint8_t mode = BLEND_COPY; mode <= BLEND_INVERT; mode++) {
        // The widths lie on and around powers of two, where a loop that works in blocks would hand
        // over to its tail.
        for (int32_t w : {1, 2, 3, 7, 15, 16, 17, 31, 33, 63, 64, 65, 127, 255, 257, 639}) {
            for (int32_t x : {0, 1, 3, 13, 640 - w}) {
                for (int32_t src_x : {0, 1, 5}) {
                    // The reference does not clip, so a rectangle past the right edge, such as x 3
                    // with w 639, would make it write where blit must not.
                    if (x + w > BAND_WIDTH) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message()
                                 << "mode " << int{mode} << " w " << w << " x " << x << " src_x " << src_x);
                    const int32_t y = x % 7;
                    const std::vector<uint8_t> expected = expected_after(p, x, y, w, 9, src_x, 0, mode);
                    blit(x, y, w, 9, &p.image, src_x, 0, mode);
                    ASSERT_EQ(target, expected);
                }
            }
        }
    }
}

TEST_F(BlitTest, XorTwiceRestoresTheTarget)
{
    const Picture p(300, 200, pattern);
    for (size_t i = 0; i < target.size(); i++) {
        target[i] = static_cast<uint8_t>(i * 31);
    }
    const std::vector<uint8_t> before = target;
    // The picture hangs over the left and bottom edges, so both calls must clip to the same
    // rectangle for the second to undo the first.
    blit(-20, 250, -1, -1, &p.image, 0, 0, BLEND_XOR);
    // Without this check, a blit that draws nothing would pass the test.
    ASSERT_NE(target, before);
    blit(-20, 250, -1, -1, &p.image, 0, 0, BLEND_XOR);
    EXPECT_EQ(target, before);
}

}  // namespace
