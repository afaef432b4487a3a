// The fixture of the scene tests: synthetic pictures, a band wider than 640, and scene state back at zero.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "synthetic_assets.h"

constexpr int32_t TEST_PITCH = 704;  // wider than the band, so that a scene mixing up width and pitch shows

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

uint8_t band_at(int32_t x, int32_t y);

// Fills every byte of the band, the bytes after column 639 included.
void fill_band(uint8_t value);

// The 640 x 400 pixels of a buffer laid out like the band, row by row, without the gap.
std::vector<uint8_t> area_pixels(const uint8_t* buffer);

// Sets layer_clock[n] to `clock`, then draws layer scene n with delta 0 into the band filled with
// `background` and returns the picture.
std::vector<uint8_t> draw_layer_picture(int n, int32_t clock, int32_t flags, uint8_t background);
