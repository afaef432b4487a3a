// The timeline: entries taken by music position, start and per-frame calls, deltas, the terminator.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "common/state.h"
#include "engine/frame.h"
#include "engine/timeline.h"

namespace {

// Drives timeline_step with chosen music positions and ticks and compares the scene calls it
// makes, in order and with their arguments. The three scene functions do nothing but append to the
// shared log, calls; frame_at clears it, runs one step and returns what was logged, so an
// unexpected call fails a test just as a missing one does. Engine state carries over between
// frame_at calls within a test, and the expected deltas and starts depend on the frames before.
struct Call {
    char scene;
    int32_t phase, delta, flags;
    bool operator==(const Call&) const = default;
};

std::vector<Call> calls;

void scene_a(int32_t phase, int32_t delta, int32_t flags)
{
    calls.push_back({'a', phase, delta, flags});
}
void scene_b(int32_t phase, int32_t delta, int32_t flags)
{
    calls.push_back({'b', phase, delta, flags});
}
void scene_c(int32_t phase, int32_t delta, int32_t flags)
{
    calls.push_back({'c', phase, delta, flags});
}

constexpr TimelineEntry TERMINATOR{SCHEDULE_END_ORDER, 0, nullptr, 0};

// GoogleTest prints mismatched calls through this operator, which keeps failures readable.
std::ostream& operator<<(std::ostream& out, const Call& c)
{
    return out << c.scene << "(" << c.phase << ", " << c.delta << ", " << c.flags << ")";
}

struct TimelineTest : ::testing::Test {
    const TimelineEntry* engine_schedule = timeline_schedule;

    void SetUp() override
    {
        engine_reset();
        calls.clear();
    }
    void TearDown() override
    {
        // Test schedules are local arrays, gone once the test body returns, so the pointer must
        // not outlive them.
        timeline_schedule = engine_schedule;
        engine_reset();
    }

    std::vector<Call> frame_at(int32_t order, int32_t row, uint32_t at_tick)
    {
        calls.clear();
        music_order = order;
        music_row = row;
        tick = at_tick;
        timeline_step();
        return calls;
    }
};

// Sets no schedule, so it runs on the one timeline_schedule pointed at before the test.
TEST_F(TimelineTest, TerminatorOnlyScheduleCallsNothingButFollowsTheTick)
{
    for (auto [order, row, t] : {std::tuple{0, 0, 0u}, {3, 20, 7u}, {99, 0, 9u}, {65535, 65535, 12u}}) {
        EXPECT_TRUE(frame_at(order, row, t).empty());
        EXPECT_EQ(last_scene_tick, t);
        EXPECT_EQ(timeline_index, 0);
        EXPECT_EQ(current_scene, nullptr);
    }
}

TEST_F(TimelineTest, FirstEntryStartsAndDrawsInTheFirstFrame)
{
    const TimelineEntry schedule[] = {{0, 0, scene_a, 0x21}, TERMINATOR};
    timeline_schedule = schedule;
    // The start call gets delta 0; the frame call gets the ticks since last_scene_tick, here 17 -
    // 0.
    EXPECT_EQ(frame_at(0, 0, 17), (std::vector<Call>{{'a', PHASE_START, 0, 0x21}, {'a', PHASE_FRAME, 17, 0x21}}));
    EXPECT_EQ(frame_at(0, 1, 17), (std::vector<Call>{{'a', PHASE_FRAME, 0, 0x21}}));  // same tick: delta 0
    EXPECT_EQ(frame_at(0, 2, 20), (std::vector<Call>{{'a', PHASE_FRAME, 3, 0x21}}));
}

TEST_F(TimelineTest, SeveralEntriesDueInOneFrameStartInTableOrder)
{
    const TimelineEntry schedule[] = {
        {0, 0, scene_a, 1}, {1, 0, scene_b, 2}, {1, 8, nullptr, 3}, {2, 0, scene_c, 4}, {4, 0, scene_a, 5}, TERMINATOR,
    };
    timeline_schedule = schedule;
    frame_at(0, 0, 5);
    // Three entries are due at 2:10. Scene b is started but never drawn, since c replaces it
    // within the same frame; c then gets the whole 90 - 5 = 85 ticks.
    EXPECT_EQ(frame_at(2, 10, 90), (std::vector<Call>{
                                       {'b', PHASE_START, 0, 2},
                                       {'c', PHASE_START, 0, 4},
                                       {'c', PHASE_FRAME, 85, 4},
                                   }));
    EXPECT_EQ(timeline_index, 4);
}

TEST_F(TimelineTest, EntryWithoutSceneChangesOnlyTheFlags)
{
    const TimelineEntry schedule[] = {{0, 0, scene_a, 1}, {0, 8, nullptr, 0x80}, TERMINATOR};
    timeline_schedule = schedule;
    frame_at(0, 0, 0);
    // The new flags reach scene a in this same frame, with no second start call.
    EXPECT_EQ(frame_at(0, 8, 2), (std::vector<Call>{{'a', PHASE_FRAME, 2, 0x80}}));
    EXPECT_EQ(current_scene, scene_a);
}

TEST_F(TimelineTest, OrderAndRowAreTwoSeparateComparisons)
{
    const TimelineEntry schedule[] = {{0, 0, scene_a, 1}, {2, 48, scene_b, 2}, {3, 10, scene_c, 3}, TERMINATOR};
    timeline_schedule = schedule;
    frame_at(0, 0, 0);
    // The entry at 2:48 needs order >= 2 and row >= 48, so 3:0 does not take it although it is
    // later in the music. At 3:20 scene c's own entry would be due, but it has to wait behind b's.
    for (auto [order, row] : {std::pair{2, 40}, {3, 0}, {3, 20}, {3, 47}}) {
        EXPECT_EQ(frame_at(order, row, 0), (std::vector<Call>{{'a', PHASE_FRAME, 0, 1}})) << order << ":" << row;
    }
    // Row 48 in a later order takes the waiting entry, and the one behind it in the same frame.
    EXPECT_EQ(frame_at(3, 48, 2), (std::vector<Call>{
                                      {'b', PHASE_START, 0, 2},
                                      {'c', PHASE_START, 0, 3},
                                      {'c', PHASE_FRAME, 2, 3},
                                  }));
    // The position moving back takes nothing again.
    EXPECT_EQ(frame_at(0, 0, 3), (std::vector<Call>{{'c', PHASE_FRAME, 1, 3}}));
}

TEST_F(TimelineTest, IndexStopsAtTheTerminatorWhateverThePosition)
{
    const TimelineEntry schedule[] = {{0, 0, scene_a, 1}, {1, 0, scene_b, 2}, TERMINATOR};
    timeline_schedule = schedule;
    // Both scenes are taken in this one frame, leaving the index on the terminator; the next frame
    // draws b again without moving on.
    frame_at(65535, 65535, 1);
    EXPECT_EQ(timeline_index, 2);
    EXPECT_EQ(frame_at(65535, 65535, 2), (std::vector<Call>{{'b', PHASE_FRAME, 1, 2}}));
    EXPECT_EQ(timeline_index, 2);
}

}  // namespace
