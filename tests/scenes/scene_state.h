// Puts every global the scenes read or write back to its state before the first frame.
#pragma once

#include <algorithm>
#include <iterator>

#include "scenes/finale.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"

inline void reset_scene_state()
{
    std::fill(std::begin(layer_clock), std::end(layer_clock), 0);
    mix_a_clock = mix_a_threshold = mix_b_clock = mix_b_threshold = 0;
    finale_clock = 0;
}
