// Images and colour tables built in code for the engine tests.
#pragma once

#include <cstdint>
#include <vector>

#include "common/image.h"

// An Image record together with the bytes its pixels point at.
struct Picture {
    std::vector<uint8_t> bytes;
    Image image{};

    template <typename Pattern>
    Picture(int width, int height, Pattern pattern) : bytes(static_cast<size_t>(width) * height)
    {
        for (int r = 0; r < height; r++) {
            for (int c = 0; c < width; c++) {
                bytes[static_cast<size_t>(r) * width + c] = static_cast<uint8_t>(pattern(c, r));
            }
        }
        image.kind = IMAGE_GRAY;
        image.width = static_cast<uint16_t>(width);
        image.height = static_cast<uint16_t>(height);
        image.pixels = bytes.data();
    }
};

// A colour table whose rows all differ from each other and from the identity.
inline std::vector<uint8_t> make_coltab()
{
    std::vector<uint8_t> table(65536);
    for (int row = 0; row < 256; row++) {
        for (int col = 0; col < 256; col++) {
            table[row * 256 + col] = static_cast<uint8_t>((row * 7 + col * 3 + 1) ^ 0x55);
        }
    }
    return table;
}
