// The layer-scene dispatcher and the dissolve and sweep transitions with their merge.
#include "scenes/mix_scenes.h"

#include <algorithm>

#include "common/geometry.h"
#include "common/image.h"
#include "common/state.h"
#include "engine/blit.h"
#include "engine/row_loops.h"
#include "engine/timeline.h"
#include "engine/wave.h"
#include "scenes/layer_scenes.h"
#include "scenes/scene_flags.h"

int32_t mix_a_clock;
int32_t mix_a_threshold;
int32_t mix_b_clock;
int32_t mix_b_threshold;

namespace {

constexpr SceneFn LAYER_SCENES[LAYER_SCENE_COUNT] = {
    layer_scene_0, layer_scene_1, layer_scene_2, layer_scene_3, layer_scene_4, layer_scene_5, layer_scene_6,
};

}  // namespace

void draw_layer_scene(int32_t phase, int32_t delta, int32_t flags)
{
    LAYER_SCENES[(flags & SCENE_SELECT_MASK) % LAYER_SCENE_COUNT](phase, delta, flags);
}

namespace {

// Steps shared by both transitions before their merge: a start call resets only this transition's clock
// and threshold, the clock moves on before anything is drawn, then the two layers are drawn off screen.
void begin_transition(int32_t phase, int32_t delta, int32_t flags, int32_t& clock, int32_t& threshold)
{
    if (phase == PHASE_START) {
        clock = 0;
        threshold = 0;
    }
    advance_scene_clock(clock, delta);
    uint8_t* const band = render_target;
    render_target = layer_a;
    draw_layer_scene(phase, delta, flags);
    render_target = layer_b;
    // A plain sum on the whole word: selector 31 carries into FLAG_ALIEN_OVERLAY.
    draw_layer_scene(phase, delta, flags + 1);
    render_target = band;
}

}  // namespace

void merge_layers(const uint8_t* mask, int32_t mask_row_step, int32_t threshold)
{
    if (drawing_skipped) {
        return;
    }
    // No mask byte exceeds 255, so any threshold from 255 up already sends every pixel to layer_b; clamping
    // keeps the comparison within bytes, which lets the compiler run the loop on vectors.
    merge_rows(render_target, layer_a, layer_b, mask, mask_row_step, static_cast<uint8_t>(std::min(threshold, 255)));
}

void mix_scene_a(int32_t phase, int32_t delta, int32_t flags)
{
    begin_transition(phase, delta, flags, mix_a_clock, mix_a_threshold);
    const uint8_t mask_start = cycle_step(mix_a_clock, 640, 10);
    const bool mix_long = (flags & FLAG_MIX_LONG) != 0;
    merge_layers(img_mixer.pixels + mask_start, mix_long ? 2 * BAND_WIDTH : BAND_WIDTH, mix_a_threshold);
    // After the merge: a frame is mixed with the threshold the previous call reached.
    // The threshold stops at 255, where every pixel already comes from layer_b, so no run of ticks can overflow it.
    if (delta > 0) {
        mix_a_threshold = std::min(mix_a_threshold + (mix_long ? 1 : 2) * std::min(delta, 255), 255);
    }
}

void mix_scene_b(int32_t phase, int32_t delta, int32_t flags)
{
    begin_transition(phase, delta, flags, mix_b_clock, mix_b_threshold);
    const uint8_t mask_start = cycle_step(mix_b_clock, 6400, 2);
    // Every row starts again at mask_start, so the sweep depends on the column alone.
    merge_layers(img_mixer.pixels + mask_start, 0, mix_b_threshold);
    // Reduced before it is doubled, so that no delta overflows the sum.
    if (delta > 0) {
        mix_b_threshold = (mix_b_threshold + 2 * (delta % 255)) % 255;
    }
}
