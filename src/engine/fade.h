// The fade schedule and its two per-frame steps: palette flashes through the colour table and wipes through the fade mask.
#pragma once

#include <cstdint>

#include "common/image.h"
#include "engine/fade_schedule.h"

// The pixel bytes of img_fade, read as 400 rows of 640; start-up refuses a smaller mask.
inline uint8_t* const& fade_mask = img_fade.pixels;

// The gentle mode scales every palette flash down and keeps its shape, so the picture still pulses on every beat,
// the climax's quick flashes included: a flash from row 255 (white) starts at the heavy top instead, a lighter one
// (from row 192) at the light top. The heavy one falls to little more than the light one's start within the two
// rows that part them at the closest, so the light flash still shows; at the heavy top black turns no lighter
// than a dark gray (35), and higher tops bring the brightest parts of the pictures to more than 3 flashes in one
// second in the climax.
constexpr int32_t GENTLE_HEAVY_LEVEL = 202;
constexpr int32_t GENTLE_LIGHT_LEVEL = 184;
extern bool gentle_flashes;

extern int32_t fade_index;
extern uint32_t fade_start_tick;
extern uint8_t fade_level;
extern uint8_t fade_mode;

// The record's level after elapsed ticks: from_level moving linearly to to_level, rounded toward
// from_level, then held. A record of duration 0 takes to_level at once.
int32_t fade_level_at(const FadeEvent& record, int32_t elapsed);

void fade_step();
void fade_apply();
