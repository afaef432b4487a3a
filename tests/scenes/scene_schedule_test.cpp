// The scene schedule walked by the real timeline: entries that wait for their row and entries taken together.
#include <array>

#include "common/state.h"
#include "engine/timeline.h"
#include "scene_test.h"
#include "scenes/finale.h"
#include "scenes/layer_scenes.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"
#include "scenes/scene_schedule.h"

class SceneSchedule : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        timeline_schedule = scene_schedule;
        timeline_index = 0;
        current_scene = nullptr;
        current_flags = 0;
        last_scene_tick = 0;
        tick = 0;
    }

    // One frame at the given position, `ticks` after the previous one.
    static void frame_at(int32_t order, int32_t row, uint32_t ticks)
    {
        music_order = order;
        music_row = row;
        tick += ticks;
        timeline_step();
    }
};

TEST_F(SceneSchedule, Entry3WaitsForARowOf48AndIsTakenWithEntry4)
{
    frame_at(0, 0, 0);
    frame_at(1, 0, 5);
    frame_at(2, 0, 5);
    frame_at(2, 47, 5);
    EXPECT_EQ(timeline_index, 3);
    EXPECT_EQ(current_scene, mix_scene_a);
    EXPECT_EQ(current_flags, 0x80);

    // Order 3 has come, but entry 3 wants row 48 and entry 4 waits behind it.
    frame_at(3, 0, 5);
    frame_at(3, 47, 5);
    EXPECT_EQ(timeline_index, 3);
    EXPECT_EQ(current_flags, 0x80);

    const auto before = std::to_array(layer_clock);
    frame_at(3, 48, 7);
    EXPECT_EQ(timeline_index, 5);
    EXPECT_EQ(current_scene, mix_scene_a);
    EXPECT_EQ(current_flags, 0x81);
    // Entry 4 restarted the dissolve; its frame call drew layer scenes 1 and 2 with the frame's 7 ticks,
    // and layer_scene_1 got no frame call of its own.
    EXPECT_EQ(mix_a_clock, 7);
    EXPECT_EQ(layer_clock[1], before[1] + 7);
    EXPECT_EQ(layer_clock[2], before[2] + 7);
    EXPECT_EQ(render_target, synthetic_band());
}

TEST_F(SceneSchedule, Entry6RestartsTheDissolveThatEntry5Began)
{
    frame_at(0, 0, 10);
    frame_at(1, 0, 10);
    frame_at(2, 0, 10);
    frame_at(2, 48, 10);
    frame_at(3, 0, 10);
    frame_at(4, 0, 10);
    frame_at(4, 15, 10);
    EXPECT_EQ(timeline_index, 6);
    EXPECT_EQ(mix_a_clock, 20);
    EXPECT_EQ(mix_a_threshold, 40);

    frame_at(4, 16, 3);
    EXPECT_EQ(timeline_index, 7);
    EXPECT_EQ(current_flags, 0x83);
    EXPECT_EQ(mix_a_clock, 3);
    EXPECT_EQ(mix_a_threshold, 3);  // FLAG_MIX_LONG: one step per tick
}

TEST_F(SceneSchedule, FirstFrameStartsTheSweepAndFinaleRunsFromOrder10)
{
    frame_at(0, 0, 12);
    EXPECT_EQ(current_scene, mix_scene_b);
    EXPECT_EQ(mix_b_clock, 12);
    EXPECT_EQ(layer_clock[0], 12);
    EXPECT_EQ(layer_clock[1], 12);

    // A stall from the first sweep to order 10 takes every later entry in one frame, and never the terminator.
    frame_at(10, 63, 4);
    EXPECT_EQ(timeline_index, SCENE_SCHEDULE_ENTRIES);
    EXPECT_EQ(current_scene, finale_scene);
    EXPECT_EQ(current_flags, 0x86);
    frame_at(99, 63, 4);
    EXPECT_EQ(timeline_index, SCENE_SCHEDULE_ENTRIES);
}
