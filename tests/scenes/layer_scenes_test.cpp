// The layer scenes: the dispatcher, their clocks, the flag bits they read, and the wraps in their blit lists.
#include <array>

#include "common/state.h"
#include "engine/timeline.h"
#include "scene_test.h"
#include "scenes/finale.h"
#include "scenes/layer_scenes.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"

using LayerScenes = SceneTest;

// The selector is the low five bits of the flag word, taken modulo 7: 31 gives 3, and 0x27 keeps 7
// of its bits and gives 0. Without the mask 0x27 would give 39 mod 7 = 4, so the last three cases
// fail if the high bits leak into the choice.
TEST_F(LayerScenes, DispatcherDrawsTheSelectorModSeven)
{
    struct Case {
        int32_t flags;
        int scene;
    };
    const Case cases[] = {{0, 0}, {7, 0}, {13, 6}, {31, 3}, {4, 4}, {0x86, 6}, {0x27, 0}, {0xFF, 3}};
    for (const Case& c : cases) {
        std::array<int32_t, LAYER_SCENE_COUNT> expected;
        // The clocks carry over from case to case, so each case starts from a fresh copy.
        // Comparing the whole array also proves that the other scenes' clocks stood still.
        std::copy(std::begin(layer_clock), std::end(layer_clock), expected.begin());
        expected[c.scene] += 3;
        draw_layer_scene(PHASE_FRAME, 3, c.flags);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), layer_clock)) << "flags " << c.flags;
    }
}

TEST_F(LayerScenes, FlagBitsChangeOnlyTheScenesThatReadThem)
{
    struct Case {
        int scene;
        int32_t base;
        int32_t flags;
        bool changes;
    };
    // Bit 0x20 changes scenes 0 to 2 and bit 0x40 only scene 1. Rows with base 0x20 add a second
    // bit on top of the first, to catch a bit that matters only in combination. A new flag reader
    // needs its rows turned to true here.
    const Case cases[] = {
        {0, 0x00, 0x20, true},  {1, 0x00, 0x20, true},  {2, 0x00, 0x20, true},  {1, 0x00, 0x40, true},
        {1, 0x20, 0x60, true},  {0, 0x00, 0x40, false}, {0, 0x20, 0x60, false}, {2, 0x00, 0x40, false},
        {2, 0x20, 0x60, false}, {0, 0x00, 0x80, false}, {1, 0x00, 0x80, false}, {2, 0x20, 0xA0, false},
        {3, 0x00, 0x20, false}, {3, 0x00, 0x40, false}, {3, 0x00, 0x80, false}, {4, 0x00, 0xE0, false},
        {5, 0x00, 0xE0, false}, {6, 0x00, 0x20, false}, {6, 0x00, 0x40, false}, {6, 0x00, 0x80, false},
    };
    for (const Case& c : cases) {
        // Both pictures use clock 1234 and the same background, so pixels a scene leaves unpainted
        // compare equal and only the flag bits can make a difference.
        const auto without = draw_layer_picture(c.scene, 1234, c.base, 0x5C);
        const auto with = draw_layer_picture(c.scene, 1234, c.flags, 0x5C);
        EXPECT_EQ(with != without, c.changes) << "scene " << c.scene << " flags " << c.flags;
    }
}

TEST_F(LayerScenes, DeltaZeroRepaintsThePictureOfTheLastCall)
{
    for (int n = 0; n < LAYER_SCENE_COUNT; ++n) {
        fill_band(0x33);
        // The first call advances 700 by 77 and draws at 777. The second is a start call with
        // delta 0, which must neither reset nor advance the layer clock, or the picture and the
        // final clock check would differ.
        layer_clock[n] = 700;
        draw_layer_scene(PHASE_FRAME, 77, n | FLAG_ALIEN_OVERLAY | FLAG_TO_OVERLAY);
        const auto first = area_pixels(synthetic_band());
        // The band gets the same fill again, so leftovers of the first drawing cannot hide pixels
        // that the second one misses.
        fill_band(0x33);
        draw_layer_scene(PHASE_START, 0, n | FLAG_ALIEN_OVERLAY | FLAG_TO_OVERLAY);
        EXPECT_EQ(area_pixels(synthetic_band()), first) << "scene " << n;
        EXPECT_EQ(layer_clock[n], 777) << "scene " << n;
    }
}

// A shift above 10 leaves columns 10 to shift - 1 to the target's old content, outside the restored bands.
TEST_F(LayerScenes, Scene4LeavesTheColumnsOfALargeShiftUnpainted)
{
    const uint8_t old = 0xEE;
    struct Case {
        int32_t clock;
        int32_t shift;
    };
    // The shift follows clock / 6 and folds back: 119 / 6 gives 19, while 1260 / 6 = 210 comes out
    // as 10. With a shift of 10 the loop below has no columns to check, because the picture starts
    // right at column 10.
    for (const Case& c : {Case{90, 15}, Case{119, 19}, Case{1260, 10}, Case{66, 11}}) {
        draw_layer_picture(4, c.clock, 0, old);
        const int32_t y = 380;  // below every band that rows 3 to 6 draw
        EXPECT_EQ(band_at(9, y), pixel_at(pic[4], 9, y)) << "clock " << c.clock;
        for (int32_t x = 10; x < c.shift; ++x) {
            EXPECT_EQ(band_at(x, y), old) << "clock " << c.clock << " x " << x;
        }
        EXPECT_EQ(band_at(c.shift, y), pixel_at(pic[4], 0, y)) << "clock " << c.clock;
        EXPECT_EQ(band_at(639, y), pixel_at(pic[4], 639 - c.shift, y)) << "clock " << c.clock;
        // Rows 100 to 149 are copied back without the shift.
        EXPECT_EQ(band_at(12, 120), pixel_at(pic[4], 12, 120)) << "clock " << c.clock;
    }
}

// Scene 0's sweeping 4-pixel line: x = 150 + (cycle_step(c + 100, 500, 2) mod 256).
TEST_F(LayerScenes, Scene0LineFoldsBackAfterColumn405)
{
    // Everything but the wave table and the mask goes to zero. Painted patterns never contain 0,
    // so a nonzero pixel in the band must come from the noise picture.
    blank_pictures();
    paint_pattern(img_wavnoize, 99);
    struct Case {
        int32_t clock;
        int32_t x;
    };
    // The cycle is 500 steps of 2 ticks. Clock 411 gives 511 / 2 = 255 and column 405; clock 412
    // gives 256, which folds to 0 and column 150. Clock 899 gives 499 - 256 = 243 and column 393,
    // and clock 900 begins the next cycle.
    for (const Case& c : {Case{0, 200}, Case{411, 405}, Case{412, 150}, Case{899, 393}, Case{900, 150}}) {
        draw_layer_picture(0, c.clock, 0, 0);
        const int32_t y = 200;  // clear of the added noise band and of the blank copies at 400 and more
        EXPECT_EQ(band_at(c.x - 1, y), 0) << "clock " << c.clock;
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_NE(band_at(c.x + i, y), 0) << "clock " << c.clock;
        }
        EXPECT_EQ(band_at(c.x + 4, y), 0) << "clock " << c.clock;
    }
}

TEST_F(LayerScenes, Scene0AsciiStripFoldsBackToSourceRow100)
{
    blank_pictures();
    paint_pattern(img_ascii, 98);
    struct Case {
        int32_t clock;
        int32_t src_y;
    };
    // The source row is 100 + (clock / 2 mod 256): 511 gives 355, 512 folds to 100, and 799 gives
    // 399 - 256 = 143, so 243. The strip fills band rows 350 to 399, so its lowest source row is
    // 355 + 49 = 404.
    for (const Case& c : {Case{0, 100}, Case{511, 355}, Case{512, 100}, Case{799, 243}}) {
        draw_layer_picture(0, c.clock, 0, 0);
        for (int32_t x : {0, 321, 639}) {
            EXPECT_EQ(band_at(x, 350), pixel_at(img_ascii, x, c.src_y)) << "clock " << c.clock;
            EXPECT_EQ(band_at(x, 399), pixel_at(img_ascii, x, c.src_y + 49)) << "clock " << c.clock;
        }
    }
}

TEST_F(LayerScenes, Scene3TvjunkBlockFoldsBackToRow300)
{
    blank_pictures();
    for (int k = 0; k < 5; ++k) {
        paint_pattern(tvjunk[k], 90 + k);
    }
    struct Case {
        int32_t clock;
        int32_t y;
        int frame;
    };
    // The block climbs one row per 10 ticks: 2550 / 10 = 255 puts it at 300 - 255 = 45, and step
    // 256 folds it back to 300. At 3000 both the row and the frame are back at their start. The
    // block's left edge comes from source column 200.
    for (const Case& c : {Case{0, 300, 0}, Case{2550, 45, 0}, Case{2560, 300, 1}, Case{3000, 300, 0}}) {
        draw_layer_picture(3, c.clock, 0, 0);
        EXPECT_EQ(band_at(0, c.y - 1), 0) << "clock " << c.clock;
        EXPECT_EQ(band_at(0, c.y), pixel_at(tvjunk[c.frame], 200, 0)) << "clock " << c.clock;
        EXPECT_EQ(band_at(199, c.y + 1), pixel_at(tvjunk[c.frame], 399, 1)) << "clock " << c.clock;
    }
}

// With a wave table of 255s the alien would stand at (640, 400); its position wraps to (128, 144).
TEST_F(LayerScenes, AlienOverlayPositionsWrapToEightBits)
{
    blank_pictures();
    fill_image(img_mapper, 255);
    paint_pattern(img_alien, 97);
    fill_image(pic[1], 200);
    fill_image(pic[2], 200);
    const uint8_t a = pixel_at(img_alien, 0, 0);
    // Scenes 1 and 2 pass the alien through the shading table, with half its pixel value as the
    // row and the backdrop as the column. Half a byte is at most 127, below the identity row 128,
    // so the result is always darker than the backdrop of 200 and the edge checks cannot pass by
    // accident.
    const uint8_t shaded = coltab[(a >> 1) * 256 + 200];

    draw_layer_picture(0, 0, FLAG_ALIEN_OVERLAY, 0);
    EXPECT_EQ(band_at(128, 144), a);
    EXPECT_EQ(band_at(127, 144), 0);
    EXPECT_EQ(band_at(128, 143), 0);

    // The same wrapped position is offset by (5, 5) in scene 1 and by (300, 0) in scene 2. The
    // offset is added after the wrap, which is why scene 2 can reach column 428.
    draw_layer_picture(1, 0, FLAG_ALIEN_OVERLAY, 0);
    EXPECT_EQ(band_at(133, 149), shaded);
    EXPECT_EQ(band_at(132, 149), 200);

    draw_layer_picture(2, 0, FLAG_ALIEN_OVERLAY, 0);
    EXPECT_EQ(band_at(428, 144), shaded);
    EXPECT_EQ(band_at(427, 144), 200);
}

TEST_F(LayerScenes, Scene1ToFramesSlideLeftAndAnimate)
{
    blank_pictures();
    for (int k = 0; k < 4; ++k) {
        // Each frame is one flat value, 40, 80, 120 or 160, so a single pixel tells which frame
        // was drawn.
        fill_image(to[k], static_cast<uint8_t>(40 * (k + 1)));
    }
    struct Case {
        int32_t clock;
        int32_t x;
        int frame;
    };
    // The column is 450 - (clock mod 500) / 5 and the frame is clock / 10 mod 4. At 500 the slide
    // restarts at 450 but the frame does not: 50 mod 4 = 2.
    for (const Case& c : {Case{0, 450, 0}, Case{4, 450, 0}, Case{10, 448, 1}, Case{30, 444, 3}, Case{40, 442, 0},
                          Case{495, 351, 1}, Case{500, 450, 2}}) {
        draw_layer_picture(1, c.clock, FLAG_TO_OVERLAY, 0);
        EXPECT_EQ(band_at(c.x, 50), to[c.frame].pixels[0]) << "clock " << c.clock;
        EXPECT_EQ(band_at(c.x - 1, 50), 0) << "clock " << c.clock;
    }
}

TEST(SceneClock, WrapsAt2To30WhateverTheDelta)
{
    constexpr int32_t WRAP = 1 << 30;
    // The sum is taken modulo 2 to the 30. INT32_MAX is one less than a multiple of that, so it
    // acts as -1, and INT32_MIN is a multiple, so it leaves the clock alone. A negative delta
    // wraps to the top instead of going below zero.
    const struct {
        int32_t clock, delta, after;
    } cases[] = {
        {5, 3, 8},         {WRAP - 1, 1, 0},      {WRAP - 10, INT32_MAX, WRAP - 11},
        {0, -1, WRAP - 1}, {100, INT32_MIN, 100}, {WRAP - 1, WRAP - 1, WRAP - 2},
    };
    for (const auto& c : cases) {
        int32_t clock = c.clock;
        EXPECT_EQ(advance_scene_clock(clock, c.delta), c.after) << c.clock << " + " << c.delta;
        EXPECT_EQ(clock, c.after);
    }
}

// Deltas as large as a replay's jumps can make them, and ones no timeline gives: every scene still draws inside its
// pictures (the sanitizer build checks each read) and keeps its clocks and thresholds in range.
TEST_F(LayerScenes, EverySceneTakesAnyDeltaWithoutLeavingItsPictures)
{
    const SceneFn scenes[] = {draw_layer_scene, mix_scene_a, mix_scene_b, finale_scene};
    for (SceneFn scene : scenes) {
        for (int32_t flags = 0; flags < 8; ++flags) {
            scene(PHASE_START, 0, flags | FLAG_ALIEN_OVERLAY | FLAG_TO_OVERLAY);
            // INT32_MAX comes twice so that the second one meets state already moved by the first.
            // The deltas run in sequence without a restart between them.
            for (int32_t delta : {214748364, INT32_MAX, INT32_MAX, -1, INT32_MIN, 1 << 30, 7}) {
                scene(PHASE_FRAME, delta, flags | FLAG_ALIEN_OVERLAY | FLAG_TO_OVERLAY);
            }
        }
        for (int32_t clock : layer_clock) {
            EXPECT_GE(clock, 0);
            EXPECT_LT(clock, 1 << 30);
        }
        // The two thresholds have different limits: the dissolve stops at 255 and may stay there,
        // while the sweep wraps before it ever reaches 255.
        EXPECT_GE(mix_a_threshold, 0);
        EXPECT_LE(mix_a_threshold, 255);
        EXPECT_GE(mix_b_threshold, 0);
        EXPECT_LT(mix_b_threshold, 255);
    }
}
