// The fixture of the scene tests: synthetic pictures, a band wider than 640, and scene state back at zero.
#include "scene_test.h"

#include <algorithm>
#include <cstring>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/timeline.h"
#include "scenes/finale.h"
#include "scenes/layer_scenes.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"
#include "scenes/scene_schedule.h"

namespace {

// Indexed by scene number, so a test can draw a scene directly, whatever the selector bits of its
// flags say.
constexpr SceneFn LAYER_SCENES[LAYER_SCENE_COUNT] = {
    layer_scene_0, layer_scene_1, layer_scene_2, layer_scene_3, layer_scene_4, layer_scene_5, layer_scene_6,
};

}  // namespace

void SceneTest::SetUp()
{
    load_synthetic_assets(TEST_PITCH);
    scenes_reset();
}

void SceneTest::TearDown()
{
    // This frees the buffers, so no pointer to the band or a layer may outlive its test.
    unload_synthetic_assets();
}

uint8_t band_at(int32_t x, int32_t y)
{
    // Columns from 640 to target_pitch - 1 reach the gap after a row; nothing checks the range.
    return synthetic_band()[y * target_pitch + x];
}

void fill_band(uint8_t value)
{
    std::memset(synthetic_band(), value, static_cast<size_t>(target_pitch) * BAND_HEIGHT);
}

std::vector<uint8_t> area_pixels(const uint8_t* buffer)
{
    std::vector<uint8_t> pixels;
    pixels.reserve(BAND_WIDTH * BAND_HEIGHT);
    for (int32_t y = 0; y < BAND_HEIGHT; ++y) {
        // Rows advance by target_pitch but only 640 bytes are kept, so gap bytes never affect a
        // comparison.
        pixels.insert(pixels.end(), buffer + y * target_pitch, buffer + y * target_pitch + BAND_WIDTH);
    }
    return pixels;
}

std::vector<uint8_t> draw_layer_picture(int n, int32_t clock, int32_t flags, uint8_t background)
{
    fill_band(background);
    render_target = synthetic_band();
    layer_clock[n] = clock;
    // Delta 0 makes the scene draw at exactly the clock set above, which stays set afterwards.
    LAYER_SCENES[n](PHASE_FRAME, 0, flags);
    return area_pixels(synthetic_band());
}
