// The demo's one window and its window procedure.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The window's title, and the caption of every message box.
constexpr const char* WINDOW_TITLE = "lumen_vessel / vostra";

// The one window; null until created, and when creation failed.
extern PlatformWindow* main_window;

PlatformWindow* create_main_window();
int32_t window_proc(PlatformWindow* window, const Message& message);
