// The timeline: takes the schedule's entries as the music reaches them and calls the current scene.
#include "engine/timeline.h"

#include "common/state.h"

namespace {

// Until the shell binds the demo's schedule, no scene is ever current.
const TimelineEntry terminator_only[] = {{SCHEDULE_END_ORDER, 0, nullptr, 0}};

// Two separate tests, not one comparison of (order, row): an entry for 2:48 waits through 3:0 to 3:47.
bool is_due(const TimelineEntry& entry)
{
    return entry.order <= music_order && entry.row <= music_row;
}

// The terminator is never taken, whatever position arrives, so the index never runs past it.
bool is_taken_now(const TimelineEntry& entry)
{
    return entry.order != SCHEDULE_END_ORDER && is_due(entry);
}

void take_entry(const TimelineEntry& entry)
{
    if (entry.scene != nullptr) {
        current_scene = entry.scene;
    }
    current_flags = entry.flags;
    if (entry.scene != nullptr) {
        current_scene(PHASE_START, 0, entry.flags);
    }
}

}  // namespace

const TimelineEntry* timeline_schedule = terminator_only;

int32_t timeline_index;
SceneFn current_scene;
int32_t current_flags;
uint32_t last_scene_tick;

void timeline_rewind()
{
    timeline_index = 0;
    current_scene = nullptr;
    current_flags = 0;
    last_scene_tick = 0;
}

void timeline_reset()
{
    timeline_schedule = terminator_only;
    timeline_rewind();
}

void timeline_step()
{
    const uint32_t t = tick;
    while (is_taken_now(timeline_schedule[timeline_index])) {
        take_entry(timeline_schedule[timeline_index]);
        timeline_index++;
    }
    // Kept up also while no scene is current, so the first scene's delta counts from tick 0.
    const uint32_t delta = t - last_scene_tick;
    last_scene_tick = t;
    if (current_scene != nullptr) {
        current_scene(PHASE_FRAME, static_cast<int32_t>(delta), current_flags);
    }
}
