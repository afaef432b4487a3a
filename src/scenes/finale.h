// The closing scene: the sweep transition with a titled noise square over it.
#pragma once

#include <cstdint>

extern int32_t finale_clock;  // zero at process start, reset by a PHASE_START call

// SceneFn-shaped; passes its own arguments on to mix_scene_b.
void finale_scene(int32_t phase, int32_t delta, int32_t flags);
