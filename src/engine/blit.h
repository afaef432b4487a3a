// The clipped rectangle blit into render_target, with its six blend modes.
#pragma once

#include <cstdint>

#include "common/image.h"

enum BlendMode : uint8_t {
    BLEND_COPY = 0,
    BLEND_ADD = 1,  // saturating
    BLEND_XOR = 2,
    BLEND_MULTIPLY = 3,  // low 8 bits of the product
    BLEND_SHADE = 4,     // coltab row (s >> 1), column d
    BLEND_INVERT = 5,    // 255 - s
};

// w or h of -1 stands for the image's own width or height. A mode above 5 draws nothing.
// While set, no blit and no merge draws anything: a seek steps the frames through without their pictures.
extern bool drawing_skipped;

void blit(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t src_x, int32_t src_y, uint8_t mode);
