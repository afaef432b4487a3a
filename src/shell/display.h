// The display: its set-up and release, the frame timer, frame presentation, and the set-up failure box.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint32_t FRAME_TIMER_MS = 10;

// The first line of the message when a set-up step fails: the texts the demo has always shown.
extern const char* const DISPLAY_STEP_FAILURES[DISPLAY_STEP_COUNT];

extern int32_t surface_pitch;  // read once at set-up
// Sharp unless the command line asked for whole factors only.
extern PictureScaling picture_scaling;

// True when the display is ready; false after error_box has shown the failed step's message.
bool open_display();
void blank_palette();
bool start_frame_timer();
// One frame: frame_tick into the back buffer; then present it with its palette.
void draw_frame();
void flip_frame();
// Does nothing when nothing is open; so again is harmless.
void release_display();
// Releases the display, shows the message with the host's reason on a second line, closes the window.
void error_box(const char* message, const HostReason& reason);
