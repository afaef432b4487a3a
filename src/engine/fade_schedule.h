// The fade schedule and the rule that ends a record: walked by the engine, and by lv-gen to place the drums.
#pragma once

#include <cstdint>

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

// Two separate tests, not one comparison of (order, row) as a position in the song.
constexpr bool fade_record_ended(const FadeEvent& record, int32_t order, int32_t row)
{
    return record.end_order <= order && record.end_row <= row;
}
