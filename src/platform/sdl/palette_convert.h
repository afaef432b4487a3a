// Conversion of an 8-bit picture through a 256-entry table into 32-bit ARGB pixels.
#pragma once

#include <cstdint>

// Pitches in bytes.
void convert_through_palette(const uint8_t* source, int32_t source_pitch, uint8_t* target, int32_t target_pitch,
                             int32_t width, int32_t height, const uint32_t* table);

// The same conversion for the plain gray ramp (entry i is 0xFF i i i), which needs no table at all.
void widen_gray_ramp(const uint8_t* source, int32_t source_pitch, uint8_t* target, int32_t target_pitch, int32_t width,
                     int32_t height);
