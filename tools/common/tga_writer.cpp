// Uncompressed TGA encoders (types 1 and 3).
#include "tools/common/tga_writer.h"

#include <stdexcept>

namespace {

// Builds the 18-byte header and throws on a size that 16 bits can't hold. Sizes are little-endian:
// a width of 320 is stored as 40 01.
std::vector<uint8_t> tga_header(int type, int width, int height, bool mapped)
{
    if (width < 0 || width > 65535 || height < 0 || height > 65535) {
        throw std::invalid_argument("TGA sizes are 16-bit");
    }
    std::vector<uint8_t> h(18, 0);
    h[1] = mapped ? 1 : 0;  // colour-map type
    h[2] = static_cast<uint8_t>(type);
    if (mapped) {
        h[5] = 0;  // map length 256, little-endian
        h[6] = 1;
        h[7] = 24;  // bits per map entry
    }
    h[12] = static_cast<uint8_t>(width);
    h[13] = static_cast<uint8_t>(width >> 8);
    h[14] = static_cast<uint8_t>(height);
    h[15] = static_cast<uint8_t>(height >> 8);
    h[16] = 8;  // bits per pixel
    h[17] = 0;  // origin bottom-left
    return h;
}

void append_rows_bottom_up(std::vector<uint8_t>& out, int width, int height, const std::vector<uint8_t>& gray,
                           bool invert)
{
    // Checked before any pixel is read, so the loops stay inside gray. The casts rely on
    // tga_header having already refused negative sizes, so it must be called first.
    if (gray.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        throw std::invalid_argument("pixel count does not match the size");
    }
    // The input's last row goes out first, to match the bottom-left origin in the header.
    for (int row = height - 1; row >= 0; row--) {
        const uint8_t* src = gray.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
        for (int x = 0; x < width; x++) {
            out.push_back(invert ? static_cast<uint8_t>(255 - src[x]) : src[x]);
        }
    }
}

}  // namespace

std::vector<uint8_t> encode_tga_gray(int width, int height, const std::vector<uint8_t>& gray)
{
    std::vector<uint8_t> out = tga_header(3, width, height, false);
    append_rows_bottom_up(out, width, height, gray, false);
    return out;
}

// The parts must follow in this order: header, 256 map entries, pixels. The two inversions cancel
// out: gray 200 is written as index 55, and map entry 55 holds 255 - 55 = 200.
std::vector<uint8_t> encode_tga_mapped(int width, int height, const std::vector<uint8_t>& gray)
{
    std::vector<uint8_t> out = tga_header(1, width, height, true);
    for (int e = 0; e < 256; e++) {
        uint8_t g = static_cast<uint8_t>(255 - e);
        out.insert(out.end(), {g, g, g});  // blue, green, red
    }
    append_rows_bottom_up(out, width, height, gray, true);
    return out;
}
