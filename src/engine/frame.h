// The engine's one entry per displayed frame.
#pragma once

#include <cstdint>

#include "common/state.h"

// surface: first byte of the locked 640 x 480 back buffer, rows target_pitch bytes apart.
// Leaves the red, green and blue bytes of all 256 entries set for the frame it drew.
void frame_tick(uint8_t* surface, PaletteEntry* entries);
