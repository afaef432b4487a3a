// Conversion of an 8-bit picture through a 256-entry table into 32-bit pixels: ARGB for SDL, RGBA for a canvas.
#pragma once

#include <cstdint>

#include "common/state.h"

// The order of a converted pixel's four bytes in its 32-bit word.
enum class PixelOrder : uint8_t {
    ARGB,  // SDL's ARGB8888: the word 0xAARRGGBB, blue first in a little-endian CPU's memory
    RGBA,  // a canvas's ImageData: the word 0xAABBGGRR, red first in WebAssembly's little-endian memory
};

// Fills the 256 words of table with the palette's colours, opaque, in that order. True when the palette is the
// plain gray ramp (entry i is i, i, i), which widen_gray_ramp converts without a table in either order.
bool palette_table(const PaletteEntry* palette, PixelOrder order, uint32_t* table);

// Pitches in bytes.
void convert_through_palette(const uint8_t* source, int32_t source_pitch, uint8_t* target, int32_t target_pitch,
                             int32_t width, int32_t height, const uint32_t* table);

// The same conversion for the plain gray ramp (entry i is 0xFF i i i), which needs no table at all.
void widen_gray_ramp(const uint8_t* source, int32_t source_pitch, uint8_t* target, int32_t target_pitch, int32_t width,
                     int32_t height);

// One whole 640 x 480 frame through the palette: the gray ramp, every frame without a flash, needs no table;
// any other palette is laid out in table (256 words) first. Nothing here allocates.
void convert_frame(const PaletteEntry* palette, PixelOrder order, const uint8_t* source, int32_t source_pitch,
                   uint8_t* target, int32_t target_pitch, uint32_t* table);
