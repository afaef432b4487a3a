// The finale: its noise frame around a square of zeros, its clock, and the sweep it starts underneath.
#include "scenes/finale.h"
#include "common/state.h"
#include "engine/timeline.h"
#include "scene_test.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"

using Finale = SceneTest;

TEST_F(Finale, NoiseFrameSurroundsASquareOfZeros)
{
    struct Case {
        int32_t clock;
        int32_t src_y;  // the noise square's source row
    };
    for (const Case& c : {Case{0, 0}, Case{45, 1}, Case{299, 9}, Case{300, 0}, Case{330, 1}}) {
        finale_scene(PHASE_START, 0, 0x86);
        finale_scene(PHASE_FRAME, c.clock, 0x86);
        const auto noise = [&](int32_t x, int32_t y) { return pixel_at(img_wavnoize, x - 160, y - 40 + c.src_y); };
        for (auto [x, y] : {std::pair{160, 40}, {164, 200}, {479, 359}, {475, 100}, {300, 44}, {300, 355}}) {
            EXPECT_EQ(band_at(x, y), noise(x, y)) << "clock " << c.clock << " at " << x << ", " << y;
        }
        // Corners and edges of the square, clear of int1, the title and "vostra" drawn over it.
        for (auto [x, y] : {std::pair{165, 45}, {474, 45}, {165, 354}, {474, 354}, {460, 100}, {180, 300}}) {
            EXPECT_EQ(band_at(x, y), 0) << "clock " << c.clock << " at " << x << ", " << y;
        }
    }
}

TEST_F(Finale, PhaseStartRestartsTheFinaleAndItsSweep)
{
    finale_scene(PHASE_START, 0, 0x86);
    finale_scene(PHASE_FRAME, 50, 0x86);
    finale_scene(PHASE_FRAME, 20, 0x86);
    EXPECT_EQ(finale_clock, 70);
    EXPECT_EQ(mix_b_clock, 70);
    EXPECT_EQ(mix_b_threshold, 140);
    EXPECT_EQ(layer_clock[6], 70);
    EXPECT_EQ(layer_clock[0], 70);

    finale_scene(PHASE_START, 0, 0x86);
    EXPECT_EQ(finale_clock, 0);
    EXPECT_EQ(mix_b_clock, 0);
    EXPECT_EQ(mix_b_threshold, 0);
    EXPECT_EQ(layer_clock[6], 70);
}

TEST_F(Finale, LongMixFlagChangesNothing)
{
    finale_scene(PHASE_START, 0, 0x06);
    finale_scene(PHASE_FRAME, 333, 0x06);
    const auto plain = area_pixels(synthetic_band());
    layer_clock[6] = layer_clock[0] = 0;
    finale_scene(PHASE_START, 0, 0x86);
    finale_scene(PHASE_FRAME, 333, 0x86);
    EXPECT_EQ(area_pixels(synthetic_band()), plain);
}
