// The layer-scene dispatcher and the two mask transitions through img_mixer: mix_scene_a dissolves, mix_scene_b sweeps.
#pragma once

#include <cstdint>

// Zero at process start and reset by their own scene's PHASE_START call.
extern int32_t mix_a_clock;
extern int32_t mix_a_threshold;  // stops at 255
extern int32_t mix_b_clock;
extern int32_t mix_b_threshold;  // stays within 0 to 254

// Calls layer scene (flags AND SCENE_SELECT_MASK) mod 7 with all three arguments unchanged.
void draw_layer_scene(int32_t phase, int32_t delta, int32_t flags);

// The dissolve: layer scene `flags` in layer_a, `flags + 1` in layer_b, merged into render_target once over,
// every second mask row at half speed with FLAG_MIX_LONG.
void mix_scene_a(int32_t phase, int32_t delta, int32_t flags);
// The sweep: the same two layers merged back and forth, the choice of layer depending on the column alone.
void mix_scene_b(int32_t phase, int32_t delta, int32_t flags);

// Fills the band behind render_target pixel by pixel: from layer_a where the mask byte is above threshold,
// from layer_b elsewhere. Row r reads mask[r * mask_row_step] onwards. threshold must not be negative.
void merge_layers(const uint8_t* mask, int32_t mask_row_step, int32_t threshold);
