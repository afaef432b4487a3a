// The demo's scene schedule: which scene draws from which music position on, with which flag word.
#pragma once

#include "engine/timeline.h"

constexpr int SCENE_SCHEDULE_ENTRIES = 24;

// Every global of the scenes as at process start.
void scenes_reset();

// The 24 entries in the order they come due, then the terminator.
extern const TimelineEntry scene_schedule[SCENE_SCHEDULE_ENTRIES + 1];
