// Writes uncompressed TGA files of the kinds the demo decodes.
#pragma once

#include <cstdint>
#include <vector>

// Type 3, grayscale, bottom row first. gray: w x h bytes, top row first.
std::vector<uint8_t> encode_tga_gray(int width, int height, const std::vector<uint8_t>& gray);

// Type 1, colour-mapped, bottom row first. The demo's decoder stores 255 minus the map index, so each
// pixel is written as index 255 - gray, and map entry e is the gray 255 - e: other viewers then show
// the same picture as the demo draws.
std::vector<uint8_t> encode_tga_mapped(int width, int height, const std::vector<uint8_t>& gray);
