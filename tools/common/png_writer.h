// Writes 8-bit paletted PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// zlib's default level, or its fastest: about twice as fast, for files some tenth larger.
enum class PngCompression { SMALL, FAST };

// The whole file into *png. pixels: height rows of width indices, pitch bytes apart; palette: 256 red, green, blue
// triples. Touches nothing but its arguments, so any thread may run it.
bool encode_png_paletted(int width, int height, const uint8_t* pixels, int pitch, const uint8_t palette[768],
                         PngCompression compression, std::vector<uint8_t>* png);

// The same written to path, beside it first and renamed into place when complete.
bool write_png_paletted(const std::string& path, int width, int height, const uint8_t* pixels, int pitch,
                        const uint8_t palette[768], std::string* error,
                        PngCompression compression = PngCompression::SMALL);

// And with the gray ramp as palette (index i shows as gray i), as the demo shows a picture.
bool write_png_gray_ramp(const std::string& path, int width, int height, const uint8_t* pixels, int pitch,
                         std::string* error);
