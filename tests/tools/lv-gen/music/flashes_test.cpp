// The flash starts: a schedule built in code, walked by the engine's rule for ending a record.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "tools/lv-gen/music/flashes.h"

namespace {

constexpr FadeEvent palette(int32_t from, int32_t end_order, int32_t end_row)
{
    return {from, 128, 8, FADE_PALETTE, end_order, end_row};
}

TEST(Flashes, StartWhereTheRecordBeforeEndsByTheEnginesRule)
{
    const FadeEvent schedule[] = {
        palette(99, 0, 0),                           // passed over on the first row
        palette(192, 1, 10),                         // light from 0:0
        palette(255, 1, 20),                         // heavy from 1:10
        palette(255, 1, 15),                         // ended before it could start: passed over at 1:20
        palette(50, 2, 5),                           // darkening: no flash
        {0, 255, 48, FADE_WIPE_AT_OR_ABOVE, 3, 30},  // a wipe: no flash
        palette(192, 4, 10),                         // light from 3:30
        palette(255, 3, 20),                         // heavy from 4:10: its row 20 is not yet reached
        palette(192, 0, 0),                          // light from 4:20, and the last: never left
    };
    const std::map<std::pair<int, int>, Flash> want = {
        {{0, 0}, Flash::LIGHT},  {{1, 10}, Flash::HEAVY}, {{3, 30}, Flash::LIGHT},
        {{4, 10}, Flash::HEAVY}, {{4, 20}, Flash::LIGHT},
    };
    const FlashMap got = flash_starts(schedule);
    for (int order = 0; order < SONG_ORDERS; order++) {
        for (int row = 0; row < ROWS_PER_ORDER; row++) {
            auto it = want.find({order, row});
            Flash expected = it == want.end() ? Flash::NONE : it->second;
            EXPECT_EQ(got[static_cast<size_t>(order)][static_cast<size_t>(row)], expected) << order << ":" << row;
        }
    }
}

TEST(Flashes, AFirstRecordStillCurrentOnTheFirstRowStartsThere)
{
    const FadeEvent schedule[] = {palette(255, 0, 8), palette(192, 0, 0)};
    const FlashMap got = flash_starts(schedule);
    EXPECT_EQ(got[0][0], Flash::HEAVY);
    EXPECT_EQ(got[0][8], Flash::LIGHT);
    EXPECT_EQ(flash_starts({})[0][0], Flash::NONE);
}

}  // namespace
