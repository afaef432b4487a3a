// Decodes TGA types 1, 2 and 3 at fixed positions from the header's offset, always bottom row first.
#include "assets/tga.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "assets/file_read.h"
#include "common/alloc.h"
#include "common/regular_file.h"

namespace {

// Sizes come here already bounded by TGA_MAX_PIXELS x 3, under 2^32. A zero-byte buffer still gets a real address.
uint8_t* allocate(uint64_t size)
{
    return static_cast<uint8_t*>(heap_allocate(size == 0 ? 1 : static_cast<size_t>(size)));
}

// The file stores the bottom row first; the record holds the top row first.
void flip_rows(uint8_t* pixels, uint64_t row_bytes, uint32_t height)
{
    for (uint32_t top = 0, bottom = height; top + 1 < bottom; top++) {
        bottom--;
        std::swap_ranges(pixels + top * row_bytes, pixels + (top + 1) * row_bytes, pixels + bottom * row_bytes);
    }
}

// Slot v of both tables describes map entry 255 - v, matching the complemented pixels.
void fill_colour_maps(const uint8_t map[TGA_MAP_BYTES], uint8_t* planes, uint8_t* rgb6)
{
    for (int e = 0; e < 256; e++) {
        const uint8_t* bgr = map + 3 * e;
        int v = 255 - e;
        planes[v] = bgr[0];
        planes[256 + v] = bgr[1];
        planes[512 + v] = bgr[2];
        rgb6[3 * v] = static_cast<uint8_t>(bgr[2] >> 2);
        rgb6[3 * v + 1] = static_cast<uint8_t>(bgr[1] >> 2);
        rgb6[3 * v + 2] = static_cast<uint8_t>(bgr[0] >> 2);
    }
}

bool decode_mapped(FILE* file, int64_t at, uint32_t width, uint32_t height, Image* image)
{
    uint64_t count = static_cast<uint64_t>(width) * height;
    // Each buffer is stored as soon as it exists, so a later failure leaves the earlier ones in the record.
    if ((image->pixels = allocate(count)) == nullptr || (image->cmap_planes = allocate(TGA_MAP_BYTES)) == nullptr ||
        (image->cmap_rgb6 = allocate(TGA_MAP_BYTES)) == nullptr) {
        return false;
    }
    uint8_t map[TGA_MAP_BYTES];
    read_at(file, at + TGA_HEADER_BYTES, map, sizeof map);
    fill_colour_maps(map, image->cmap_planes, image->cmap_rgb6);
    // One seek and one read per row, the file's last row first, as the rows are laid out at fixed positions.
    for (uint32_t r = height; r-- > 0;) {
        read_at(file, at + TGA_MAPPED_PIXELS_AT + static_cast<int64_t>(r) * width,
                image->pixels + static_cast<uint64_t>(height - 1 - r) * width, width);
    }
    uint8_t* pixels = image->pixels;  // a local, so the loop need not reload it after every byte written
    for (uint64_t i = 0; i < count; i++) {
        pixels[i] = static_cast<uint8_t>(~pixels[i]);
    }
    return true;
}

bool decode_direct(FILE* file, int64_t at, uint32_t width, uint32_t height, int bytes_per_pixel, Image* image)
{
    uint64_t row_bytes = static_cast<uint64_t>(width) * bytes_per_pixel;
    uint64_t count = row_bytes * height;
    if ((image->pixels = allocate(count)) == nullptr) {
        return false;
    }
    uint8_t* pixels = image->pixels;
    read_at(file, at + TGA_HEADER_BYTES, pixels, count);
    flip_rows(pixels, row_bytes, height);
    if (bytes_per_pixel == 3) {
        for (uint64_t i = 0; i < count; i += 3) {
            std::swap(pixels[i], pixels[i + 2]);  // blue, green, red becomes red, green, blue
        }
    }
    image->kind = bytes_per_pixel == 3 ? IMAGE_RGB : IMAGE_GRAY;
    return true;
}

// Bytes per stored pixel of each decoded type, 0 for the others.
int bytes_per_pixel(uint8_t type)
{
    return type == 1 || type == 3 ? 1 : type == 2 ? 3 : 0;
}

// Empty when a picture of this size may be allocated for an entry of entry_bytes bytes, else why not. A hostile
// header can declare 65,535 x 65,535 in 18 bytes; the bounds keep what it makes start-up allocate to what the
// archive can fill.
std::string size_problem(uint32_t width, uint32_t height, int bytes_per_pixel, uint32_t entry_bytes)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    if (pixels > TGA_MAX_PIXELS) {
        return size + ", more than the " + std::to_string(TGA_MAX_SIDE) + " x " + std::to_string(TGA_MAX_SIDE) +
               " a picture may have";
    }
    const uint64_t bytes = pixels * static_cast<uint64_t>(bytes_per_pixel);
    if (bytes > entry_bytes) {
        return size + " need " + std::to_string(bytes) + " bytes, more than the entry's " + std::to_string(entry_bytes);
    }
    return "";
}

bool decode_type(FILE* file, int64_t at, uint32_t entry_bytes, const uint8_t header[TGA_HEADER_BYTES], Image* image,
                 std::string* why)
{
    uint32_t width = header[12] | header[13] << 8;
    uint32_t height = header[14] | header[15] << 8;
    if (bytes_per_pixel(header[2]) == 0) {
        *why = "image type " + std::to_string(header[2]) + " is not decoded (only 1, 2 and 3)";
        return false;
    }
    *why = size_problem(width, height, bytes_per_pixel(header[2]), entry_bytes);
    if (!why->empty()) {
        return false;
    }
    // A mapped picture's kind stays IMAGE_MAPPED, 0.
    const bool decoded = header[2] == 1 ? decode_mapped(file, at, width, height, image)
                                        : decode_direct(file, at, width, height, bytes_per_pixel(header[2]), image);
    if (!decoded) {
        *why = "no memory for " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    image->width = static_cast<uint16_t>(width);
    image->height = static_cast<uint16_t>(height);
    return true;
}

}  // namespace

int decode_tga(const char* path, int32_t offset, uint32_t entry_bytes, Image* image, std::string* why)
{
    std::string reason;
    FILE* file = open_regular_file(path, &reason);
    bool decoded = false;
    if (file == nullptr) {
        reason = std::string("can't open ") + path + ": " + reason;
    } else {
        uint8_t header[TGA_HEADER_BYTES];
        read_at(file, offset, header, sizeof header);
        decoded = decode_type(file, offset, entry_bytes, header, image, &reason);
        std::fclose(file);
    }
    if (why != nullptr) {
        *why = reason;
    }
    return decoded ? 0 : -1;
}

void free_image(Image* image)
{
    std::free(image->pixels);
    std::free(image->cmap_planes);
    std::free(image->cmap_rgb6);
    *image = {};
}
