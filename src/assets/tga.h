// The TGA decoder: uncompressed types 1, 2 and 3, read from an offset of a file into an Image.
#pragma once

#include <cstdint>
#include <string>

#include "common/image.h"

constexpr int TGA_HEADER_BYTES = 18;
constexpr int TGA_MAP_BYTES = 768;  // always taken as 256 entries of 3 bytes
constexpr int TGA_MAPPED_PIXELS_AT = TGA_HEADER_BYTES + TGA_MAP_BYTES;

// The most pixels a picture may have, whatever its entry holds: as many as 16384 x 16384, in any shape.
constexpr uint32_t TGA_MAX_SIDE = 16384;
constexpr uint64_t TGA_MAX_PIXELS = uint64_t{TGA_MAX_SIDE} * TGA_MAX_SIDE;

// Decodes the picture that starts at offset of path and takes entry_bytes bytes there (an archive entry's size,
// or what a file holds from the offset). 0 when decoded, -1 on failure: the file can't be opened, the type is
// not 1, 2 or 3, the picture has more than TGA_MAX_PIXELS or its pixels need more bytes than entry_bytes (record
// untouched in all of these, nothing allocated), or an allocation fails (the buffers stored before it stay, sizes
// unset), so that no image without pixels can be drawn. Bytes the file does not deliver read as 0. On failure
// *why, when given, says which.
int decode_tga(const char* path, int32_t offset, uint32_t entry_bytes, Image* image, std::string* why = nullptr);

// Frees a record's buffers and zeroes it. Only the tools and tests need it: the demo never frees an image.
void free_image(Image* image);
