// The mask transitions: the merge, the thresholds and mask starts over calls, and what they hand the layers.
#include <array>
#include <cstring>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/timeline.h"
#include "scene_test.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"

using MixScenes = SceneTest;

namespace {

// Band pixels that differ from a plain per-pixel selection between the two layers.
int merge_mismatches(int32_t mask_start, int32_t mask_row_step, int32_t threshold)
{
    // This is the reference for the merge: a mask byte strictly above the threshold takes layer_a,
    // an equal or lower one layer_b. It reads the layers as they stand, so call it before anything
    // redraws them or the band.
    int mismatches = 0;
    for (int32_t y = 0; y < BAND_HEIGHT; ++y) {
        for (int32_t x = 0; x < BAND_WIDTH; ++x) {
            const int32_t at = y * target_pitch + x;
            const uint8_t mask = img_mixer.pixels[mask_start + y * mask_row_step + x];
            mismatches += band_at(x, y) != (mask > threshold ? layer_a[at] : layer_b[at]);
        }
    }
    return mismatches;
}

}  // namespace

TEST_F(MixScenes, MergeMatchesAPlainSelectionAndKeepsOffTheGap)
{
    const size_t area = static_cast<size_t>(target_pitch) * BAND_HEIGHT;
    // The fill covers the bytes after column 639 as well, so a merge that copies whole rows of the
    // pitch would carry pattern bytes into the band's gap and overwrite the 0xEE there.
    for (size_t k = 0; k < area; ++k) {
        layer_a[k] = pattern_pixel(1001, static_cast<int32_t>(k), 0);
        layer_b[k] = pattern_pixel(1002, static_cast<int32_t>(k), 0);
    }
    for (int32_t row_step : {0, 640, 1280}) {
        // From 255 on no mask byte is above the threshold and the whole band is layer_b. 256 and
        // 100000 catch a threshold cut down to a byte, which would turn them into 0 and 160.
        for (int32_t threshold : {0, 1, 127, 254, 255, 256, 100000}) {
            fill_band(0xEE);
            // The odd start of 17 shows that the mask needs no alignment. The largest step reads
            // up to byte 17 + 399 * 1280 + 639 = 511376, so the mask picture must be longer than
            // that.
            merge_layers(img_mixer.pixels + 17, row_step, threshold);
            EXPECT_EQ(merge_mismatches(17, row_step, threshold), 0) << row_step << " " << threshold;
            for (int32_t y = 0; y < BAND_HEIGHT; ++y) {
                for (int32_t x = BAND_WIDTH; x < target_pitch; ++x) {
                    ASSERT_EQ(band_at(x, y), 0xEE) << "gap byte " << x << ", " << y;
                }
            }
        }
    }
}

// Each call merges with the threshold the previous call left, then raises it by the call's ticks, up to 255.
TEST_F(MixScenes, ThresholdsFollowTheTicksAndRestartOnPhaseStart)
{
    struct Call {
        int32_t phase;
        int32_t delta;
        int32_t mask_start;
        int32_t threshold_used;
        int32_t threshold_after;
    };
    struct Case {
        const char* name;
        SceneFn scene;
        int32_t flags;
        int32_t mask_row_step;
        const int32_t* threshold;
        std::vector<Call> calls;
    };
    // phase, delta, mask_start, threshold_used, threshold_after
    const std::vector<Call> dissolve = {
        {PHASE_START, 0, 0, 0, 0},      {PHASE_FRAME, 1, 0, 0, 2},    {PHASE_FRAME, 3, 0, 2, 8},
        {PHASE_FRAME, 0, 0, 8, 8},      {PHASE_FRAME, 60, 6, 8, 128}, {PHASE_FRAME, 64, 12, 128, 255},
        {PHASE_FRAME, 1, 12, 255, 255}, {PHASE_START, 0, 0, 0, 0},    {PHASE_FRAME, 25, 2, 0, 50},
    };
    // With bit 0x80 set the threshold gains 1 per tick, so 4 + 251 reaches 255 exactly and the
    // next call stays there. The mask start still moves at one byte per 10 ticks.
    const std::vector<Call> long_dissolve = {
        {PHASE_START, 0, 0, 0, 0}, {PHASE_FRAME, 1, 0, 0, 1},      {PHASE_FRAME, 3, 0, 1, 4},
        {PHASE_FRAME, 0, 0, 4, 4}, {PHASE_FRAME, 251, 25, 4, 255}, {PHASE_FRAME, 2, 25, 255, 255},
        {PHASE_START, 0, 0, 0, 0}, {PHASE_FRAME, 25, 2, 0, 25},
    };
    // The sweep gains 2 per tick and wraps modulo 255: 202 + 60 = 262 becomes 7, and 7 + 254 = 261
    // becomes 6. Its mask start is the clock / 2, so 101 ticks give 50 and 258 give 129.
    const std::vector<Call> sweep = {
        {PHASE_START, 0, 0, 0, 0},     {PHASE_FRAME, 1, 0, 0, 2},    {PHASE_FRAME, 100, 50, 2, 202},
        {PHASE_FRAME, 30, 65, 202, 7}, {PHASE_FRAME, 0, 65, 7, 7},   {PHASE_FRAME, 127, 129, 7, 6},
        {PHASE_START, 0, 0, 0, 0},     {PHASE_FRAME, 25, 12, 0, 50},
    };
    // Bit 0x80 doubles the dissolve's mask row step from 640 to 1280 and halves its speed. The
    // sweep has a row step of 0, which repeats one mask row down the band, and gives the same
    // results with or without that bit.
    const Case cases[] = {
        {"dissolve", mix_scene_a, 0x03, 640, &mix_a_threshold, dissolve},
        {"long dissolve", mix_scene_a, 0x83, 1280, &mix_a_threshold, long_dissolve},
        {"sweep", mix_scene_b, 0x03, 0, &mix_b_threshold, sweep},
        {"long flag on the sweep", mix_scene_b, 0x83, 0, &mix_b_threshold, sweep},
    };
    for (const Case& c : cases) {
        for (size_t k = 0; k < c.calls.size(); ++k) {
            const Call& call = c.calls[k];
            // A start call clears the transition's clock and threshold and still draws, so its
            // merge is checked like that of a frame call.
            c.scene(call.phase, call.delta, c.flags);
            EXPECT_EQ(merge_mismatches(call.mask_start, c.mask_row_step, call.threshold_used), 0)
                << c.name << ", call " << k;
            EXPECT_EQ(*c.threshold, call.threshold_after) << c.name << ", call " << k;
        }
    }
}

TEST_F(MixScenes, MaskStartWrapsAtTheByte)
{
    struct Case {
        SceneFn scene;
        int32_t clock;
        int32_t mask_start;
    };
    // The dissolve folds at 2560 / 10 = 256, and 6399 gives 639 - 512 = 127. At 6400 the step
    // would be 640 - 512 = 128, but the clock's cycle ends there and the start is 0. For the sweep
    // 1001 / 2 = 500 gives 244.
    const Case cases[] = {
        {mix_scene_a, 2559, 255}, {mix_scene_a, 2560, 0}, {mix_scene_a, 6399, 127}, {mix_scene_a, 6400, 0},
        {mix_scene_b, 511, 255},  {mix_scene_b, 512, 0},  {mix_scene_b, 1001, 244}, {mix_scene_b, 12800, 0},
    };
    for (const Case& c : cases) {
        c.scene(PHASE_START, 0, 0x02);
        c.scene(PHASE_FRAME, c.clock, 0x02);
        const int32_t row_step = c.scene == mix_scene_a ? 640 : 0;
        // The threshold passed is 0 although the call raised it, because a merge uses the value
        // left by the start call.
        EXPECT_EQ(merge_mismatches(c.mask_start, row_step, 0), 0) << "clock " << c.clock;
    }
}

// Whatever the threshold, a mask byte of 255 keeps the first scene and 0 the second, down a whole column.
TEST_F(MixScenes, SweepKeepsMaskBytes255And0OnTheirScenes)
{
    // The mask start is at most 255 and a row is 640 wide, so these are all the mask bytes the
    // sweep can read. Stripes of 7 put both values in every row.
    for (int32_t k = 0; k < 255 + BAND_WIDTH; ++k) {
        img_mixer.pixels[k] = (k / 7) % 2 ? 255 : 0;
    }
    mix_scene_b(PHASE_START, 0, 0x05);
    // These deltas drive the threshold through its wrap: 0, 80, 250, 249, and then 249 + 6 = 255
    // becomes 0. If 255 were allowed to stand, the next merge would send the mask bytes of 255 to
    // layer_b.
    for (int32_t delta : {0, 40, 85, 127, 3, 200, 254, 1}) {
        mix_scene_b(PHASE_FRAME, delta, 0x05);
        // The clock is read after the call because the scene advances it before choosing the mask
        // start.
        const int32_t mask_start = (mix_b_clock % 12800) / 2 % 256;
        for (int32_t x = 0; x < BAND_WIDTH; ++x) {
            const uint8_t* from = img_mixer.pixels[mask_start + x] == 255 ? layer_a : layer_b;
            for (int32_t y = 0; y < BAND_HEIGHT; ++y) {
                ASSERT_EQ(band_at(x, y), from[y * target_pitch + x]) << "delta " << delta << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(MixScenes, LayerClocksRunOnlyWhileTheirSceneIsDrawn)
{
    struct Call {
        SceneFn scene;
        int32_t phase;
        int32_t delta;
        int32_t flags;
        std::array<int32_t, LAYER_SCENE_COUNT> clocks;
    };
    // A transition draws its selector's scene and the next one, and only those two clocks move.
    // Scene 3 is the second scene under 0x02 and the first under 0x83, yet its clock continues
    // from 10 to 15. Selector 6 pairs scene 6 with 7 mod 7 = 0. Start calls leave all layer clocks
    // as they were.
    const Call calls[] = {
        {mix_scene_a, PHASE_START, 0, 0x02, {0, 0, 0, 0, 0, 0, 0}},
        {mix_scene_a, PHASE_FRAME, 4, 0x02, {0, 0, 4, 4, 0, 0, 0}},
        {mix_scene_a, PHASE_FRAME, 6, 0x02, {0, 0, 10, 10, 0, 0, 0}},
        {mix_scene_b, PHASE_START, 0, 0x84, {0, 0, 10, 10, 0, 0, 0}},
        {mix_scene_b, PHASE_FRAME, 3, 0x84, {0, 0, 10, 10, 3, 3, 0}},
        {mix_scene_a, PHASE_START, 0, 0x83, {0, 0, 10, 10, 3, 3, 0}},
        {mix_scene_a, PHASE_FRAME, 5, 0x83, {0, 0, 10, 15, 8, 3, 0}},
        {mix_scene_b, PHASE_FRAME, 7, 0x06, {7, 0, 10, 15, 8, 3, 7}},
    };
    for (const Call& call : calls) {
        call.scene(call.phase, call.delta, call.flags);
        EXPECT_TRUE(std::equal(call.clocks.begin(), call.clocks.end(), layer_clock)) << "flags " << call.flags;
    }
}

// layer_a gets the transition's word, layer_b the word plus one, carries included.
TEST_F(MixScenes, LayersGetTheFlagWordAndTheWordPlusOne)
{
    struct Case {
        int32_t flags;
        int scene_a;
        int scene_b;
        int32_t flags_b;
    };
    // In 0x1F + 1 = 0x20 the carry leaves the selector and switches on bit 0x20 for scene 0. In
    // 0x3F + 1 = 0x40 it clears bit 0x20 and sets bit 0x40.
    const Case cases[] = {{0x1F, 3, 0, 0x20}, {0x26, 6, 0, 0x27}, {0x61, 1, 2, 0x62}, {0x3F, 3, 0, 0x40}};
    for (const Case& c : cases) {
        mix_scene_a(PHASE_START, 0, c.flags);
        mix_scene_a(PHASE_FRAME, 9, c.flags);
        // The transition points render_target at the layers while their scenes draw, and must put
        // the band back before it returns.
        EXPECT_EQ(render_target, synthetic_band());
        const auto in_a = area_pixels(layer_a);
        const auto in_b = area_pixels(layer_b);
        // Both clocks are saved first because draw_layer_picture overwrites the clock of the scene
        // it draws.
        const int32_t clock_a = layer_clock[c.scene_a];
        const int32_t clock_b = layer_clock[c.scene_b];
        EXPECT_EQ(in_a, draw_layer_picture(c.scene_a, clock_a, c.flags, 0)) << "flags " << c.flags;
        EXPECT_EQ(in_b, draw_layer_picture(c.scene_b, clock_b, c.flags_b, 0)) << "flags " << c.flags;
        // Flipping both overlay bits must change the picture. Scenes 0 and 2 react to bit 0x20, so
        // this shows that the equality above really depends on the flags.
        EXPECT_NE(in_b, draw_layer_picture(c.scene_b, clock_b, c.flags_b ^ 0x60, 0)) << "flags " << c.flags;
    }
}
