// The demo's one window and its window procedure.
#pragma once

#include "platform/platform.h"

// The window's title, and the caption of every message box.
constexpr const char* WINDOW_TITLE = "lumen_vessel / vostra";

// True from its creation until its destruction; the message loop runs while it is.
extern bool main_window;
// Full screen unless the command line asked for a window of its own.
extern WindowMode main_window_mode;
// Whether Space pauses: in a window of its own and on the page, not in the desktop's full screen.
extern bool main_window_pausable;

// False, with what went wrong on stderr, when there is no window.
bool create_main_window();
// Releases the display and closes the window, which ends the message loop.
void destroy_main_window();
void window_proc(PlatformEvent event);
