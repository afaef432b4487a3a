// The scene flag word's bits, the scene clocks' rule and the per-scene clocks shared by the seven layer scenes.
#pragma once

#include <cstdint>

constexpr int32_t SCENE_SELECT_MASK = 0x1F;   // selector; the layer scene drawn is selector mod 7
constexpr int32_t FLAG_ALIEN_OVERLAY = 0x20;  // layer scenes 0 to 2 draw img_alien last
constexpr int32_t FLAG_TO_OVERLAY = 0x40;     // layer scene 1 draws the sliding `to` frames
constexpr int32_t FLAG_MIX_LONG = 0x80;       // mix_scene_a: every second mask row, half speed

constexpr int LAYER_SCENE_COUNT = 7;

// Every scene clock wraps to 0 at 2^30 ticks (about 248 days), long after any run of the demo has ended, so that a
// clock plus the constants and doublings of the blit lists never overflows, whatever deltas arrive. Returns the
// clock's new value.
constexpr uint32_t SCENE_CLOCK_WRAP = 1u << 30;
inline int32_t advance_scene_clock(int32_t& clock, int32_t delta)
{
    // Modulo 2^32 first, then modulo 2^30, which divides it: the true remainder of clock + delta.
    clock = static_cast<int32_t>((static_cast<uint32_t>(clock) + static_cast<uint32_t>(delta)) % SCENE_CLOCK_WRAP);
    return clock;
}

// Ticks each layer scene has been drawn for. A scene adds its delta before drawing; nothing resets them,
// so a scene brought back later continues its animation where it stopped.
extern int32_t layer_clock[LAYER_SCENE_COUNT];
