// The TGA decoder: uncompressed types 1, 2 and 3, read from an offset of a file into an Image.
#pragma once

#include <cstdint>
#include <string>

#include "common/image.h"

constexpr int TGA_HEADER_BYTES = 18;
constexpr int TGA_MAP_BYTES = 768;  // always taken as 256 entries of 3 bytes
constexpr int TGA_MAPPED_PIXELS_AT = TGA_HEADER_BYTES + TGA_MAP_BYTES;

// 0 when decoded, -1 on failure: the file can't be opened (record untouched), an allocation fails (the buffers
// stored before it stay, sizes unset), or the type is not 1, 2 or 3 (record untouched), so that no image without
// pixels can be drawn. On failure *why, when given, says which.
int decode_tga(const char* path, int32_t offset, Image* image, std::string* why = nullptr);

// Frees a record's buffers and zeroes it. Only the tools and tests need it: the demo never frees an image.
void free_image(Image* image);
