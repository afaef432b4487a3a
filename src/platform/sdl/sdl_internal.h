// What the SDL backend's files share among themselves.
#pragma once

#include <SDL.h>

#include "platform/platform.h"

// The largest window side drawn, 8192: past every display made (8K is 7680 x 4320, turned 4320 x 7680), and at
// 256 MB a frame buffer. Beyond it a window's drawable costs gigabytes (16384 x 16384 held 2.2 GB), and under
// software OpenGL a frame larger than one X request can carry (32767 x 32767) aborts inside libxcb. A window
// resized past it is sized back, and shows nothing meanwhile.
constexpr int MAX_OUTPUT_SIDE = 8192;

extern SDL_Window* sdl_window;
extern WindowMode sdl_window_mode;

// The renderer reported that its textures are gone: the back buffer can't be had and the next present answers
// PRESENT_LOST.
void sdl_display_lost();

// SIGINT, SIGTERM and SIGHUP: before the event loop has started they end the process at once with status 0
// (start-up and loading may be blocked where no event is ever looked at); from then on they are stop requests.
void stop_signals_install();
// The event loop is running: signals become stop requests from now on.
void stop_signals_loop_started();
// Whether a stop signal arrived since the last call.
bool stop_signal_taken();
// When the X server goes away, Xlib ends the process with status 1 from wherever it noticed: instead the
// demo ends as a stop would, with status 0 and its temporary file removed. Nothing on other video drivers.
void display_loss_ends_cleanly();
