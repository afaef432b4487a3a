// The engine's one entry per displayed frame.
#pragma once

#include <cstdint>

#include "common/state.h"

// The demo clock: the millisecond reading (since clock_base, modulo 2^32) at the previous frame, and the
// milliseconds counted so far, which tick is taken from. Both 0 before the first frame.
extern uint32_t last_clock_reading;
extern uint64_t clock_elapsed_ms;

// The engine as at process start, with the frame state it shares (common/state.h: the position, tick, target
// and pitch): every global of the engine, the host's bindings (read_milliseconds, timeline_schedule) included.
void engine_reset();

// The frame state alone as at process start (clock, fade, timeline position), the bindings kept: where a seek
// replays from.
void engine_rewind();

// surface: first byte of the locked 640 x 480 back buffer, rows target_pitch bytes apart.
// Leaves the red, green and blue bytes of all 256 entries set for the frame it drew.
void frame_tick(uint8_t* surface, PaletteEntry* entries);
// The same frame's steps without its picture or palette: clock, fade level and scene, each state moving exactly
// as in frame_tick.
void frame_advance();
