// The seven layer scenes: picture compositions painted into whatever render_target addresses.
#pragma once

#include <cstdint>

// SceneFn-shaped. The phase is not read; delta advances the scene's own layer_clock first.
void layer_scene_0(int32_t phase, int32_t delta, int32_t flags);
void layer_scene_1(int32_t phase, int32_t delta, int32_t flags);
void layer_scene_2(int32_t phase, int32_t delta, int32_t flags);
void layer_scene_3(int32_t phase, int32_t delta, int32_t flags);
void layer_scene_4(int32_t phase, int32_t delta, int32_t flags);
void layer_scene_5(int32_t phase, int32_t delta, int32_t flags);
void layer_scene_6(int32_t phase, int32_t delta, int32_t flags);
