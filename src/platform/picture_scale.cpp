// The picture's scaling on the desktop.
#include "platform/picture_scale.h"

#include <algorithm>

#include "common/geometry.h"

PictureScale picture_scale(int32_t output_width, int32_t output_height, PictureScaling scaling)
{
    const int32_t width = std::max(output_width, 1);
    const int32_t height = std::max(output_height, 1);
    const int32_t whole = std::min(width / SURFACE_WIDTH, height / SURFACE_HEIGHT);
    if (scaling == SCALING_INTEGER && whole >= 1) {
        const int32_t w = whole * SURFACE_WIDTH;
        const int32_t h = whole * SURFACE_HEIGHT;
        return {whole, {(width - w) / 2, (height - h) / 2, w, h}};
    }
    // As large as fits at the picture's aspect; smaller than the picture too, when the window is.
    int32_t w = width;
    int32_t h = static_cast<int32_t>(int64_t{width} * SURFACE_HEIGHT / SURFACE_WIDTH);
    if (h > height) {
        h = height;
        w = static_cast<int32_t>(int64_t{height} * SURFACE_WIDTH / SURFACE_HEIGHT);
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Up to the next whole factor, so that the smooth step only ever shrinks, by less than half: it blends the
    // screen pixel where two picture pixels meet and no other.
    const int32_t factor = std::max((w + SURFACE_WIDTH - 1) / SURFACE_WIDTH, 1);
    return {factor, {(width - w) / 2, (height - h) / 2, w, h}};
}

bool picture_scale_is_whole(const PictureScale& scale)
{
    return scale.rect.width == scale.factor * SURFACE_WIDTH && scale.rect.height == scale.factor * SURFACE_HEIGHT;
}
