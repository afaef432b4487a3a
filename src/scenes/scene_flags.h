// The scene flag word's bits and the per-scene clocks shared by the seven layer scenes.
#pragma once

#include <cstdint>

constexpr int32_t SCENE_SELECT_MASK = 0x1F;   // selector; the layer scene drawn is selector mod 7
constexpr int32_t FLAG_ALIEN_OVERLAY = 0x20;  // layer scenes 0 to 2 draw img_alien last
constexpr int32_t FLAG_TO_OVERLAY = 0x40;     // layer scene 1 draws the sliding `to` frames
constexpr int32_t FLAG_MIX_LONG = 0x80;       // mix_scene_a: every second mask row, half speed

constexpr int LAYER_SCENE_COUNT = 7;

// Ticks each layer scene has been drawn for. A scene adds its delta before drawing; nothing resets them,
// so a scene brought back later continues its animation where it stopped.
extern int32_t layer_clock[LAYER_SCENE_COUNT];
