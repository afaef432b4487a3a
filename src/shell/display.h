// The display: its set-up and release, the frame timer, frame presentation, and the set-up failure box.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint32_t FRAME_TIMER_ID = 1;
constexpr uint32_t FRAME_TIMER_MS = 10;

// Null when not open.
extern DisplayDevice* ddraw;
extern DisplaySurface* primary_surface;
extern DisplaySurface* back_buffer;       // obtained from primary_surface, released with it
extern DisplayPalette* display_palette;   // attached to primary_surface, released with ddraw
extern int32_t surface_pitch;             // read once at set-up

// 0 when the display is ready, else the failing call's code, after error_box has shown the step's message.
int32_t open_display();
void blank_palette();
bool start_frame_timer();
// One frame: lock, frame_tick, unlock; then flip and upload the palette.
void draw_frame();
void flip_frame();
// Does nothing when nothing is open; so again is harmless.
void release_display();
// Releases the display, shows the message, destroys the window; returns code.
int32_t error_box(PlatformWindow* window, int32_t code, const char* message);
