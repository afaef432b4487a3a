// The fade schedule and its two per-frame steps: palette flashes through the colour table and wipes through the fade mask.
#pragma once

#include <cstdint>

#include "common/image.h"

enum FadeMode : uint8_t {
    FADE_PALETTE = 0,
    FADE_WIPE_ABOVE = 1,
    FADE_WIPE_AT_OR_ABOVE = 2,
};

constexpr uint8_t FADE_NEUTRAL_LEVEL = 128;

struct FadeEvent {
    int32_t from_level;
    int32_t to_level;
    int32_t duration;
    int32_t mode;  // a FadeMode; only the low 8 bits count
    int32_t end_order;
    int32_t end_row;
};

constexpr int FADE_SCHEDULE_LENGTH = 134;
extern const FadeEvent fade_schedule[FADE_SCHEDULE_LENGTH];

// The pixel bytes of img_fade, read as 400 rows of 640; start-up refuses a smaller mask.
inline uint8_t* const& fade_mask = img_fade.pixels;

extern int32_t fade_index;
extern uint32_t fade_start_tick;
extern uint8_t fade_level;
extern uint8_t fade_mode;

// The record's level after elapsed ticks: from_level moving linearly to to_level, rounded toward
// from_level, then held. A record of duration 0 takes to_level at once.
int32_t fade_level_at(const FadeEvent& record, int32_t elapsed);

void fade_step();
void fade_apply();
