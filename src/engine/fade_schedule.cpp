// The fade schedule: wipes through the mask at the start, palette flashes on the beat, the closing wipe.
#include "engine/fade_schedule.h"

#include "engine/timeline.h"

namespace {

// The two flash shapes of the table, both falling back to the neutral row 128: a short one from row 192 over
// 8 ticks, a long one from row 255 over 16.
constexpr FadeEvent short_flash(int32_t end_order, int32_t end_row)
{
    return {192, 128, 8, FADE_PALETTE, end_order, end_row};
}

constexpr FadeEvent long_flash(int32_t end_order, int32_t end_row)
{
    return {255, 128, 16, FADE_PALETTE, end_order, end_row};
}

}  // namespace

// clang-format off
constexpr FadeEvent fade_schedule[FADE_SCHEDULE_LENGTH] = {
    // from_level, to_level, duration, mode, end_order, end_row
    {99, 0, 0, FADE_PALETTE, 0, 0},             // 0: passed over in the first frame, never current
    {0, 255, 64, FADE_WIPE_AT_OR_ABOVE, 0, 56},  // 1
    {254, 0, 48, FADE_WIPE_ABOVE, 1, 0},         // 2
    {0, 255, 48, FADE_WIPE_ABOVE, 2, 0},         // 3
    {192, 128, 64, FADE_PALETTE, 3, 44},         // 4

    // 5 to 11: order 3. Record 10 ends before record 9, so it is passed over with it.
    short_flash(3, 46), long_flash(3, 48), short_flash(3, 52), long_flash(3, 54), short_flash(3, 61),
    long_flash(3, 60), short_flash(3, 63),

    // 12 to 30, 31 to 49, 50 to 68, 69 to 87, 88 to 106: orders 4 to 8, the same 19 flashes in each.
    long_flash(4, 0), short_flash(4, 4), long_flash(4, 6), short_flash(4, 10), short_flash(4, 11),
    short_flash(4, 12), long_flash(4, 16), short_flash(4, 20), long_flash(4, 22), short_flash(4, 28),
    short_flash(4, 32), short_flash(4, 36), long_flash(4, 38), short_flash(4, 44), short_flash(4, 48),
    short_flash(4, 52), long_flash(4, 54), short_flash(4, 60), short_flash(4, 61),

    long_flash(5, 0), short_flash(5, 4), long_flash(5, 6), short_flash(5, 10), short_flash(5, 11),
    short_flash(5, 12), long_flash(5, 16), short_flash(5, 20), long_flash(5, 22), short_flash(5, 28),
    short_flash(5, 32), short_flash(5, 36), long_flash(5, 38), short_flash(5, 44), short_flash(5, 48),
    short_flash(5, 52), long_flash(5, 54), short_flash(5, 60), short_flash(5, 61),

    long_flash(6, 0), short_flash(6, 4), long_flash(6, 6), short_flash(6, 10), short_flash(6, 11),
    short_flash(6, 12), long_flash(6, 16), short_flash(6, 20), long_flash(6, 22), short_flash(6, 28),
    short_flash(6, 32), short_flash(6, 36), long_flash(6, 38), short_flash(6, 44), short_flash(6, 48),
    short_flash(6, 52), long_flash(6, 54), short_flash(6, 60), short_flash(6, 61),

    long_flash(7, 0), short_flash(7, 4), long_flash(7, 6), short_flash(7, 10), short_flash(7, 11),
    short_flash(7, 12), long_flash(7, 16), short_flash(7, 20), long_flash(7, 22), short_flash(7, 28),
    short_flash(7, 32), short_flash(7, 36), long_flash(7, 38), short_flash(7, 44), short_flash(7, 48),
    short_flash(7, 52), long_flash(7, 54), short_flash(7, 60), short_flash(7, 61),

    long_flash(8, 0), short_flash(8, 4), long_flash(8, 6), short_flash(8, 10), short_flash(8, 11),
    short_flash(8, 12), long_flash(8, 16), short_flash(8, 20), long_flash(8, 22), short_flash(8, 28),
    short_flash(8, 32), short_flash(8, 36), long_flash(8, 38), short_flash(8, 44), short_flash(8, 48),
    short_flash(8, 52), long_flash(8, 54), short_flash(8, 60), short_flash(8, 61),

    // 107 to 131: order 9.
    long_flash(9, 0), short_flash(9, 4), long_flash(9, 6), short_flash(9, 10), short_flash(9, 11),
    short_flash(9, 12), long_flash(9, 16), short_flash(9, 20), long_flash(9, 22), short_flash(9, 28),
    short_flash(9, 32), short_flash(9, 36), long_flash(9, 38), short_flash(9, 44), short_flash(9, 48),
    long_flash(9, 50), long_flash(9, 52), long_flash(9, 54), long_flash(9, 57), short_flash(9, 58),
    short_flash(9, 59), short_flash(9, 60), short_flash(9, 61), short_flash(9, 62), short_flash(9, 63),

    // 132: order 10.
    short_flash(10, 45),

    // 133: the closing wipe. Its end is never reached: the demo stops at order 11.
    {255, 0, 90, FADE_WIPE_AT_OR_ABOVE, SCHEDULE_END_ORDER, 0},
};
// clang-format on

// A record too many does not compile; one too few would leave a zero record in the last place.
static_assert(fade_schedule[FADE_SCHEDULE_LENGTH - 1].end_order == SCHEDULE_END_ORDER);
