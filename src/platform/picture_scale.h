// Where the 640 x 480 picture lands on a screen or window of any size, and how it gets there: first a
// nearest-neighbour step by a whole factor, then one smooth step to the final size (sharp-bilinear), so every
// picture pixel comes out the same size with at most one blended screen pixel at each edge; or, for integer
// scaling, the largest whole factor that fits with a black border.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct ScreenRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;

    bool operator==(const ScreenRect&) const = default;
};

struct PictureScale {
    int32_t factor;   // of the nearest-neighbour step, at least 1
    ScreenRect rect;  // the picture on the output, centred; black around it
};

PictureScale picture_scale(int32_t output_width, int32_t output_height, PictureScaling scaling);
// The rect is the nearest step's own size: the smooth step has nothing to do.
bool picture_scale_is_whole(const PictureScale& scale);
