// Puts every global the engine reads or writes back to its state before the first frame.
#pragma once

#include "common/state.h"
#include "engine/fade.h"
#include "engine/frame.h"
#include "engine/timeline.h"

inline void reset_engine_state()
{
    gentle_flashes = false;
    fade_index = 0;
    fade_start_tick = 0;
    fade_level = 0;
    fade_mode = 0;
    timeline_index = 0;
    current_scene = nullptr;
    current_flags = 0;
    last_scene_tick = 0;
    music_order = 0;
    music_row = 0;
    tick = 0;
    last_clock_reading = 0;
    clock_elapsed_ms = 0;
    render_target = nullptr;
    target_pitch = 0;
}
