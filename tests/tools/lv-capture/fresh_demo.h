// The engine, the scenes, the shell and the headless backend keep their state in globals: a test that runs them
// here puts them all back first, so that it starts where a fresh process would whatever ran before it.
#pragma once

#include "engine/frame.h"
#include "platform/headless/headless.h"
#include "scenes/scene_schedule.h"
#include "shell/startup.h"

inline void fresh_demo()
{
    shell_reset();
    headless_reset();
    engine_reset();
    scenes_reset();
}
