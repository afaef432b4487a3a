// The timeline: takes the scene schedule's entries as the music position reaches them and calls the current scene.
#pragma once

#include <cstdint>

constexpr int32_t PHASE_START = 0;  // the call made when a schedule entry naming the scene is taken
constexpr int32_t PHASE_FRAME = 1;  // the per-frame call

using SceneFn = void (*)(int32_t phase, int32_t delta, int32_t flags);

struct TimelineEntry {
    int32_t order;
    int32_t row;
    SceneFn scene;  // null keeps the current scene
    int32_t flags;
};

constexpr int32_t SCHEDULE_END_ORDER = 99;

// The schedule being walked, ending in a terminator {SCHEDULE_END_ORDER, 0, nullptr, 0}.
// Holds only the terminator until the shell binds the demo's scene schedule.
extern const TimelineEntry* timeline_schedule;

extern int32_t timeline_index;
extern SceneFn current_scene;
extern int32_t current_flags;
extern uint32_t last_scene_tick;

void timeline_step();
// The timeline as at process start: the terminator alone as its schedule, nothing taken.
void timeline_reset();
// Nothing taken, the schedule kept.
void timeline_rewind();
