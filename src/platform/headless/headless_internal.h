// What the headless backend's files share among themselves.
#pragma once

#include "platform/headless/headless.h"

// Each part back to its state at process start.
void headless_window_reset();
void headless_display_reset();
void headless_music_reset();

// A scripted failure: the reason the tests look for.
bool headless_fails(bool scripted, HostReason* reason);
