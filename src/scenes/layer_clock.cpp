// Storage of the layer scenes' clocks, zero at process start.
#include "scenes/scene_flags.h"

int32_t layer_clock[LAYER_SCENE_COUNT];
