// The fade schedule: wipes through the mask at the start, palette flashes on the beat, the closing wipe.
#include "engine/fade_schedule.h"

#include "engine/timeline.h"

namespace {

// The two flash kinds of the table, both falling back to the neutral row 128.
constexpr FadeEvent S(int32_t end_order, int32_t end_row)
{
    return {192, 128, 8, FADE_PALETTE, end_order, end_row};
}

constexpr FadeEvent L(int32_t end_order, int32_t end_row)
{
    return {255, 128, 16, FADE_PALETTE, end_order, end_row};
}

}  // namespace

constexpr FadeEvent fade_schedule[FADE_SCHEDULE_LENGTH] = {
    // from_level, to_level, duration, mode, end_order, end_row
    {99, 0, 0, FADE_PALETTE, 0, 0},             // 0: passed over in the first frame, never current
    {0, 255, 64, FADE_WIPE_AT_OR_ABOVE, 0, 56},  // 1
    {254, 0, 48, FADE_WIPE_ABOVE, 1, 0},         // 2
    {0, 255, 48, FADE_WIPE_ABOVE, 2, 0},         // 3
    {192, 128, 64, FADE_PALETTE, 3, 44},         // 4

    // 5 to 11: order 3. Record 10 ends before record 9, so it is passed over with it.
    S(3, 46), L(3, 48), S(3, 52), L(3, 54), S(3, 61), L(3, 60), S(3, 63),

    // 12 to 30, 31 to 49, 50 to 68, 69 to 87, 88 to 106: orders 4 to 8, the same 19 flashes in each.
    L(4, 0), S(4, 4), L(4, 6), S(4, 10), S(4, 11), S(4, 12), L(4, 16), S(4, 20), L(4, 22), S(4, 28),
    S(4, 32), S(4, 36), L(4, 38), S(4, 44), S(4, 48), S(4, 52), L(4, 54), S(4, 60), S(4, 61),

    L(5, 0), S(5, 4), L(5, 6), S(5, 10), S(5, 11), S(5, 12), L(5, 16), S(5, 20), L(5, 22), S(5, 28),
    S(5, 32), S(5, 36), L(5, 38), S(5, 44), S(5, 48), S(5, 52), L(5, 54), S(5, 60), S(5, 61),

    L(6, 0), S(6, 4), L(6, 6), S(6, 10), S(6, 11), S(6, 12), L(6, 16), S(6, 20), L(6, 22), S(6, 28),
    S(6, 32), S(6, 36), L(6, 38), S(6, 44), S(6, 48), S(6, 52), L(6, 54), S(6, 60), S(6, 61),

    L(7, 0), S(7, 4), L(7, 6), S(7, 10), S(7, 11), S(7, 12), L(7, 16), S(7, 20), L(7, 22), S(7, 28),
    S(7, 32), S(7, 36), L(7, 38), S(7, 44), S(7, 48), S(7, 52), L(7, 54), S(7, 60), S(7, 61),

    L(8, 0), S(8, 4), L(8, 6), S(8, 10), S(8, 11), S(8, 12), L(8, 16), S(8, 20), L(8, 22), S(8, 28),
    S(8, 32), S(8, 36), L(8, 38), S(8, 44), S(8, 48), S(8, 52), L(8, 54), S(8, 60), S(8, 61),

    // 107 to 131: order 9.
    L(9, 0), S(9, 4), L(9, 6), S(9, 10), S(9, 11), S(9, 12), L(9, 16), S(9, 20), L(9, 22), S(9, 28),
    S(9, 32), S(9, 36), L(9, 38), S(9, 44), S(9, 48), L(9, 50), L(9, 52), L(9, 54), L(9, 57), S(9, 58),
    S(9, 59), S(9, 60), S(9, 61), S(9, 62), S(9, 63),

    // 132: order 10.
    S(10, 45),

    // 133: the closing wipe. Its end is never reached: the demo stops at order 11.
    {255, 0, 90, FADE_WIPE_AT_OR_ABOVE, SCHEDULE_END_ORDER, 0},
};

// A record too many does not compile; one too few would leave a zero record in the last place.
static_assert(fade_schedule[FADE_SCHEDULE_LENGTH - 1].end_order == SCHEDULE_END_ORDER);
