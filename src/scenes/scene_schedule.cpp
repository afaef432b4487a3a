// The demo's scene schedule: two sweeps, two dissolves, three changes per order from order 4, the finale.
#include "scenes/scene_schedule.h"

#include <algorithm>
#include <iterator>

#include "scenes/finale.h"
#include "scenes/layer_scenes.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"

// Flag words: the layer scene selector (drawn into layer_a, the next one into layer_b) and the flag bits.
// clang-format off
const TimelineEntry scene_schedule[SCENE_SCHEDULE_ENTRIES + 1] = {
    // order, row, scene, selector | flags
    {0,  0,  mix_scene_b,   0 | FLAG_ALIEN_OVERLAY},
    {1,  0,  mix_scene_b,   1 | FLAG_ALIEN_OVERLAY},
    {2,  0,  mix_scene_a,   0 | FLAG_MIX_LONG},
    {2,  48, layer_scene_1, 0 | FLAG_TO_OVERLAY},
    {3,  0,  mix_scene_a,   1 | FLAG_MIX_LONG},
    {4,  0,  mix_scene_a,   2},
    {4,  16, mix_scene_a,   3 | FLAG_MIX_LONG},
    {4,  48, mix_scene_b,   4 | FLAG_MIX_LONG},
    {5,  0,  mix_scene_a,   5},
    {5,  16, mix_scene_a,   6 | FLAG_MIX_LONG},
    {5,  48, mix_scene_b,   0 | FLAG_MIX_LONG},
    {6,  0,  mix_scene_a,   1},
    {6,  16, mix_scene_a,   2 | FLAG_MIX_LONG | FLAG_TO_OVERLAY},
    {6,  48, mix_scene_b,   3 | FLAG_MIX_LONG},
    {7,  0,  mix_scene_a,   4},
    {7,  16, mix_scene_a,   5 | FLAG_MIX_LONG},
    {7,  48, mix_scene_b,   6 | FLAG_MIX_LONG},
    {8,  0,  mix_scene_a,   0},
    {8,  16, mix_scene_a,   1 | FLAG_MIX_LONG},
    {8,  48, mix_scene_b,   2 | FLAG_MIX_LONG},
    {9,  0,  mix_scene_a,   3},
    {9,  16, mix_scene_a,   4 | FLAG_MIX_LONG},
    {9,  48, mix_scene_b,   5 | FLAG_MIX_LONG},
    {10, 0,  finale_scene,  6 | FLAG_MIX_LONG},
    {SCHEDULE_END_ORDER, 0,  nullptr,       0},
};
// clang-format on

void scenes_reset()
{
    std::fill(std::begin(layer_clock), std::end(layer_clock), 0);
    mix_a_clock = 0;
    mix_a_threshold = 0;
    mix_b_clock = 0;
    mix_b_threshold = 0;
    finale_clock = 0;
}
