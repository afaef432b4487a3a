// Conversion of an 8-bit picture through a 256-entry table into 32-bit pixels.
#include "platform/sdl/palette_convert.h"

void convert_through_palette(const uint8_t* source, int32_t source_pitch, uint8_t* target, int32_t target_pitch,
                             int32_t width, int32_t height, const uint32_t* table)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = source + static_cast<intptr_t>(y) * source_pitch;
        auto* out = reinterpret_cast<uint32_t*>(target + static_cast<intptr_t>(y) * target_pitch);
        for (int32_t x = 0; x < width; ++x) {
            out[x] = table[in[x]];
        }
    }
}
