// The demo's scene schedule: two sweeps, two dissolves, three changes per order from order 4, the finale.
#include "scenes/scene_schedule.h"

#include "scenes/finale.h"
#include "scenes/layer_scenes.h"
#include "scenes/mix_scenes.h"

// Flag words: selector in bits 0-4, 0x20 FLAG_ALIEN_OVERLAY, 0x40 FLAG_TO_OVERLAY, 0x80 FLAG_MIX_LONG.
const TimelineEntry scene_schedule[SCENE_SCHEDULE_ENTRIES + 1] = {
    // order, row, scene, flags
    {0,  0,  mix_scene_b,   0x20},
    {1,  0,  mix_scene_b,   0x21},
    {2,  0,  mix_scene_a,   0x80},
    {2,  48, layer_scene_1, 0x40},
    {3,  0,  mix_scene_a,   0x81},
    {4,  0,  mix_scene_a,   0x02},
    {4,  16, mix_scene_a,   0x83},
    {4,  48, mix_scene_b,   0x84},
    {5,  0,  mix_scene_a,   0x05},
    {5,  16, mix_scene_a,   0x86},
    {5,  48, mix_scene_b,   0x80},
    {6,  0,  mix_scene_a,   0x01},
    {6,  16, mix_scene_a,   0xC2},
    {6,  48, mix_scene_b,   0x83},
    {7,  0,  mix_scene_a,   0x04},
    {7,  16, mix_scene_a,   0x85},
    {7,  48, mix_scene_b,   0x86},
    {8,  0,  mix_scene_a,   0x00},
    {8,  16, mix_scene_a,   0x81},
    {8,  48, mix_scene_b,   0x82},
    {9,  0,  mix_scene_a,   0x03},
    {9,  16, mix_scene_a,   0x84},
    {9,  48, mix_scene_b,   0x85},
    {10, 0,  finale_scene,  0x86},
    {SCHEDULE_END_ORDER, 0,  nullptr,       0x00},
};
