// Patterned stand-ins for every picture the scenes draw, at the minimum extents, with a band and two layers.
#pragma once

#include <cstdint>

#include "common/image.h"

// Fills every image slot (mapper with a triangle curve, mixer with bytes 0 to 255) and coltab, allocates
// both layers and a surface (`pitch` bytes per row), sets target_pitch and points render_target at the
// surface's band. With largest_side, every picture whose reader clips (start-up accepts it at any size) is at
// most that wide and tall.
void load_synthetic_assets(int32_t pitch, uint16_t largest_side = 0);

// Frees all of it and zeroes the slots and pointers again.
void unload_synthetic_assets();

// The extent load_synthetic_assets gives the slot; false for a pointer that is no image slot.
bool minimum_extent(const Image* slot, int* width, int* height);

// The band that load_synthetic_assets allocated; render_target is restored to it by the scenes.
uint8_t* synthetic_band();

// 1 to 255, different from image to image and from pixel to pixel.
uint8_t pattern_pixel(uint32_t seed, int32_t x, int32_t y);

uint8_t pixel_at(const Image& image, int32_t x, int32_t y);
void fill_image(Image& image, uint8_t value);
void paint_pattern(Image& image, uint32_t seed);

// Sets every picture but the wave table and the mask to 0, so that copies draw 0 and adds and xors change
// nothing: a test then paints only the pictures whose blits it wants to see.
void blank_pictures();
