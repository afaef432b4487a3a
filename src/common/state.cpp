// Storage of the process-wide state.
#include "common/state.h"

// Defines the shared globals once; static storage keeps the pointers null until they are assigned.
PaletteEntry palette_entries[PALETTE_SIZE];

int32_t target_pitch;
uint8_t* layer_a;
uint8_t* layer_b;
uint32_t clock_base;
int32_t music_order;
int32_t music_row;

uint8_t* render_target;
uint32_t tick;
uint8_t gray_palette[3 * PALETTE_SIZE];
