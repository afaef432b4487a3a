// Process-wide state shared by the shell and the engine; every value is zero before start-up.
#pragma once

#include <cstdint>

struct PaletteEntry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;  // always 0: nothing ever writes it
};

constexpr int PALETTE_SIZE = 256;

// Written by the frame tick, uploaded by the display after each accepted flip.
extern PaletteEntry palette_entries[PALETTE_SIZE];

// Set by start-up.
extern int32_t target_pitch;  // bytes per row of the band and of both layers
extern uint8_t* layer_a;      // 400 rows of target_pitch bytes
extern uint8_t* layer_b;
extern uint32_t clock_base;  // millisecond count at the end of loading: tick 0
extern int32_t music_order;  // last position read, each 0 to 65535
extern int32_t music_row;

// Set by the frame tick.
extern uint8_t* render_target;  // top-left pixel of the 640 x 400 area being drawn
extern uint32_t tick;
extern uint8_t gray_palette[3 * PALETTE_SIZE];
