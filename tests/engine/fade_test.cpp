// The fade schedule and its steps: records taken by music position, levels over time, palette remap and wipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/fade.h"
#include "engine/frame.h"
#include "picture.h"

namespace {

struct FadeStepTest : ::testing::Test {
    void SetUp() override { engine_reset(); }
    void TearDown() override { engine_reset(); }

    void frame_at(int32_t order, int32_t row, uint32_t at_tick)
    {
        music_order = order;
        music_row = row;
        tick = at_tick;
        fade_step();
    }

    // Plays every row from 0:0 up to order:row, one frame and one tick per row; returns the last tick.
    uint32_t play_until(int32_t order, int32_t row)
    {
        // The rows are played one after another because a record is left only when order and row
        // have both reached its end; a jump to a later order with a low row would leave it
        // waiting.
        uint32_t t = 0;
        for (int32_t o = 0; o <= order; o++) {
            for (int32_t r = 0; r <= (o == order ? row : 63); r++) {
                frame_at(o, r, ++t);
            }
        }
        return t;
    }

    // Levels of the current record at elapsed 0, 1, 2, ... from its start tick.
    std::vector<int> levels_from(uint32_t start, int count)
    {
        std::vector<int> levels;
        for (int e = 0; e < count; e++) {
            frame_at(music_order, music_row, start + e);
            levels.push_back(fade_level);
        }
        return levels;
    }
};

TEST_F(FadeStepTest, FirstFramePassesRecord0AndStartsTheOpeningWipe)
{
    frame_at(0, 0, 7);
    EXPECT_EQ(fade_index, 1);
    EXPECT_EQ(fade_start_tick, 7u);
    EXPECT_EQ(fade_level, 0);
    EXPECT_EQ(fade_mode, FADE_WIPE_AT_OR_ABOVE);
    // A record current for 2^31 ticks or more has long run out.
    for (auto [elapsed, level] : {std::pair<uint32_t, int>{1, 3},
                                  {32, 127},
                                  {63, 251},
                                  {64, 255},
                                  {500, 255},
                                  {(1u << 31) - 1, 255},
                                  {1u << 31, 255},
                                  {UINT32_MAX, 255}}) {
        frame_at(0, 55, 7 + elapsed);
        EXPECT_EQ(fade_level, level) << elapsed;
    }
    EXPECT_EQ(fade_index, 1);
}

TEST_F(FadeStepTest, ShortAndLongFlashSequences)
{
    const uint32_t start = play_until(3, 44);  // record 4 ends here: record 5, an S flash, starts
    ASSERT_EQ(fade_index, 5);
    EXPECT_EQ(fade_mode, FADE_PALETTE);
    EXPECT_EQ(levels_from(start, 11), (std::vector<int>{192, 184, 176, 168, 160, 152, 144, 136, 128, 128, 128}));

    frame_at(3, 46, 200);  // record 6, an L flash
    ASSERT_EQ(fade_index, 6);
    // The L flash falls from 255 to 128 over 16 ticks, and the division cuts towards zero: at
    // elapsed 1 it is -127 / 16 = -7, so 248; at 8 it is -1016 / 16 = -63, so 192.
    const std::vector<int> l = levels_from(200, 20);
    EXPECT_EQ(l[0], 255);
    EXPECT_EQ(l[1], 248);
    EXPECT_EQ(l[8], 192);
    EXPECT_EQ(l[15], 136);
    EXPECT_EQ(l[16], 128);
    EXPECT_EQ(l[19], 128);
}

TEST_F(FadeStepTest, Record10IsPassedOverWithRecord9)
{
    play_until(2, 63);
    std::vector<int32_t> current;
    for (int32_t row = 0; row <= 62; row++) {
        frame_at(3, row, 1000 + row);
        if (current.empty() || current.back() != fade_index) {
            current.push_back(fade_index);
        }
    }
    // Row 61 of order 3 meets the ends of record 9 and record 10 together, so 10 is not seen as
    // current after a frame.
    EXPECT_EQ(current, (std::vector<int32_t>{4, 5, 6, 7, 8, 9, 11}));
    EXPECT_EQ(fade_start_tick, 1061u);  // record 11 started at 3:61, where record 9 ended
}

TEST_F(FadeStepTest, EndPositionIsTwoSeparateComparisons)
{
    const uint32_t start = play_until(2, 0);
    ASSERT_EQ(fade_index, 4);     // ends at 3:44
    frame_at(5, 20, start + 10);  // order passed, row not: record 4 stays, its level goes on
    EXPECT_EQ(fade_index, 4);
    EXPECT_EQ(fade_start_tick, start);
    EXPECT_EQ(fade_level, 192 + (-64 * 10) / 64);
}

TEST_F(FadeStepTest, StallPassingSeveralRecordsStartsTheCurrentOneAtElapsed0)
{
    play_until(2, 0);
    // Order 5 with row 63 meets the ends of records 4 to 49 in a single frame, while 6:0 is still
    // ahead by its order. The start tick is the tick of this frame, not the time at which the
    // record was due.
    frame_at(5, 63, 300);  // passes records 4 to 49; record 50, the L flash ending at 6:0, starts now
    EXPECT_EQ(fade_index, 50);
    EXPECT_EQ(fade_start_tick, 300u);
    EXPECT_EQ(fade_level, 255);
    EXPECT_EQ(fade_mode, FADE_PALETTE);
}

TEST_F(FadeStepTest, ClosingWipeIsNeverLeft)
{
    play_until(10, 44);
    frame_at(10, 45, 5000);
    ASSERT_EQ(fade_index, 133);
    EXPECT_EQ(fade_mode, FADE_WIPE_AT_OR_ABOVE);
    EXPECT_EQ(fade_level, 255);
    frame_at(10, 50, 5045);
    EXPECT_EQ(fade_level, 128);
    frame_at(10, 63, 5090);
    EXPECT_EQ(fade_level, 0);
    for (auto [order, row] : {std::pair{99, 0}, {500, 90}, {65535, 65535}}) {
        frame_at(order, row, 6000);
        EXPECT_EQ(fade_index, 133);
        EXPECT_EQ(fade_start_tick, 5000u);
        EXPECT_EQ(fade_level, 0);
    }
}

// The whole schedule at the demo's pace (a tick a frame, six ticks a row), in both modes: the gentle one changes
// nothing but the flashes' levels, lowered to the gentle heavy top at most, and still rises on every flash where the
// normal one rises (all but a short flash starting while a long one is still above it).
TEST_F(FadeStepTest, GentleFlashesAreLowerAndStillRiseOnEveryFlash)
{
    struct Frame {
        int32_t index;
        uint8_t level;
        uint8_t mode;
    };
    auto play = [&](bool gentle) {
        engine_reset();
        gentle_flashes = gentle;
        std::vector<Frame> frames;
        for (uint32_t t = 0; t < 11 * 64 * 6; t++) {
            const auto row = static_cast<int32_t>(t / 6);
            frame_at(row / 64, row % 64, t);
            frames.push_back({fade_index, fade_level, fade_mode});
        }
        return frames;
    };
    const std::vector<Frame> normal = play(false);
    const std::vector<Frame> gentle = play(true);
    // A wipe leaves the palette as it is: the neutral row.
    auto palette_level = [](const Frame& frame) {
        return frame.mode == FADE_PALETTE ? frame.level : FADE_NEUTRAL_LEVEL;
    };
    int flashes = 0;
    for (size_t i = 1; i < gentle.size(); i++) {
        ASSERT_EQ(gentle[i].index, normal[i].index) << i;
        const bool palette = normal[i].mode == FADE_PALETTE;
        if (palette && normal[i].level > FADE_NEUTRAL_LEVEL) {
            EXPECT_GE(gentle[i].level, FADE_NEUTRAL_LEVEL) << i;
            EXPECT_LE(gentle[i].level, GENTLE_HEAVY_LEVEL) << i;
            EXPECT_LT(gentle[i].level, normal[i].level) << i;
        } else {
            EXPECT_EQ(gentle[i].level, normal[i].level) << i;
        }
        const FadeEvent& record = fade_schedule[gentle[i].index];
        const bool starts = gentle[i].index != gentle[i - 1].index && palette && record.from_level > record.to_level;
        if (starts && palette_level(normal[i]) > palette_level(normal[i - 1])) {
            EXPECT_GT(palette_level(gentle[i]), palette_level(gentle[i - 1])) << "record " << gentle[i].index;
            flashes++;
        }
    }
    EXPECT_GT(flashes, 100);
    // The exact rows: a flash from white's 255 tops at the gentle heavy row, a lighter one at the gentle light
    // row, the neutral row stays, and the rest lie evenly between; by the record's first row and the normal one.
    std::map<std::pair<int, int>, int> gentle_of;
    for (size_t i = 0; i < gentle.size(); i++) {
        if (normal[i].mode == FADE_PALETTE) {
            gentle_of[{fade_schedule[normal[i].index].from_level, normal[i].level}] = gentle[i].level;
        }
    }
    const struct {
        int from, level, gentle;
    } rows[] = {
        {255, 255, GENTLE_HEAVY_LEVEL}, {255, 192, 165}, {255, 136, 132},
        {192, 192, GENTLE_LIGHT_LEVEL}, {192, 160, 156}, {192, 136, 135},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(gentle_of.contains({row.from, row.level})) << row.from << " " << row.level;
        EXPECT_EQ((gentle_of[{row.from, row.level}]), row.gentle) << "from " << row.from << ", row " << row.level;
    }
}

TEST(FadeLevelAt, ZeroDurationTakesToLevelAtOnce)
{
    // Duration 0 leaves nothing to divide by, so the level must be the end value 40 from elapsed 0
    // on, without passing 99.
    const FadeEvent instant{99, 40, 0, FADE_PALETTE, 0, 0};
    EXPECT_EQ(fade_level_at(instant, 0), 40);
    EXPECT_EQ(fade_level_at(instant, 3), 40);
}

constexpr int32_t PITCH = 651;  // odd, so the band's rows start unaligned
constexpr uint8_t UNTOUCHED = 0x77;

struct FadeApplyTest : ::testing::Test {
    std::vector<uint8_t> surface = std::vector<uint8_t>(PITCH * SURFACE_HEIGHT, UNTOUCHED);
    std::vector<uint8_t> table = make_coltab();
    Picture mask{640, 400, [](int c, int r) { return (c * 3 + r) & 0xFF; }};

    void SetUp() override
    {
        engine_reset();
        target_pitch = PITCH;
        render_target = surface.data() + BAND_TOP * PITCH;
        coltab = table.data();
        img_fade = mask.image;
        for (int i = 0; i < 768; i++) {
            gray_palette[i] = static_cast<uint8_t>(i / 3);
        }
    }
    void TearDown() override
    {
        engine_reset();
        coltab = nullptr;
        img_fade = Image{};
    }

    void apply(uint8_t mode, uint8_t level)
    {
        fade_mode = mode;
        fade_level = level;
        fade_apply();
    }
};

TEST_F(FadeApplyTest, PaletteRemapThroughOneRow)
{
    // No row of the table is the identity, so an unchanged ramp shows that the neutral level goes
    // round the table.
    apply(FADE_PALETTE, FADE_NEUTRAL_LEVEL);
    for (int i = 0; i < 768; i++) {
        ASSERT_EQ(gray_palette[i], i / 3) << i;
    }
    apply(FADE_PALETTE, 200);
    for (int i = 0; i < 768; i++) {
        ASSERT_EQ(gray_palette[i], table[200 * 256 + i / 3]) << i;
    }
    EXPECT_EQ(surface, std::vector<uint8_t>(PITCH * SURFACE_HEIGHT, UNTOUCHED));
}

struct WipeCase {
    uint8_t mode, level;
};

TEST_F(FadeApplyTest, WipesClearBandPixelsByMaskAndLeaveTheRest)
{
    const WipeCase cases[] = {
        {FADE_WIPE_ABOVE, 0},       {FADE_WIPE_ABOVE, 100},       {FADE_WIPE_ABOVE, 255},
        {FADE_WIPE_AT_OR_ABOVE, 0}, {FADE_WIPE_AT_OR_ABOVE, 100}, {FADE_WIPE_AT_OR_ABOVE, 255},
    };
    for (const WipeCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int{k.mode} << " level " << int{k.level});
        std::fill(surface.begin(), surface.end(), UNTOUCHED);
        std::vector<uint8_t> expected = surface;
        for (int r = 0; r < BAND_HEIGHT; r++) {
            for (int c = 0; c < BAND_WIDTH; c++) {
                const uint8_t m = mask.bytes[r * 640 + c];
                if (k.mode == FADE_WIPE_ABOVE ? m > k.level : m >= k.level) {
                    expected[(BAND_TOP + r) * PITCH + c] = 0;
                }
            }
        }
        apply(k.mode, k.level);
        ASSERT_EQ(surface, expected);
    }
}

TEST_F(FadeApplyTest, WipeExtremes)
{
    // No byte is above 255, so this wipe clears nothing and has to run first: the surface is not
    // refilled before the second one.
    apply(FADE_WIPE_ABOVE, 255);
    EXPECT_EQ(surface, std::vector<uint8_t>(PITCH * SURFACE_HEIGHT, UNTOUCHED));
    apply(FADE_WIPE_AT_OR_ABOVE, 0);
    for (int r = 0; r < SURFACE_HEIGHT; r++) {
        const bool in_band = r >= BAND_TOP && r < BAND_TOP + BAND_HEIGHT;
        for (int c = 0; c < PITCH; c++) {
            ASSERT_EQ(surface[r * PITCH + c], in_band && c < BAND_WIDTH ? 0 : UNTOUCHED) << c << ", " << r;
        }
    }
}

TEST_F(FadeApplyTest, OtherModesDoNothing)
{
    for (int mode = 3; mode <= 255; mode++) {
        apply(static_cast<uint8_t>(mode), 0);
    }
    EXPECT_EQ(surface, std::vector<uint8_t>(PITCH * SURFACE_HEIGHT, UNTOUCHED));
    for (int i = 0; i < 768; i++) {
        ASSERT_EQ(gray_palette[i], i / 3) << i;
    }
}

}  // namespace
