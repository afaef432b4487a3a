// The clipped rectangle blit: clips against the image and the drawing area, then runs the mode's row loop.
#include "engine/blit.h"

#include <cstddef>
#include <cstring>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/row_loops.h"

namespace {

// The rectangle as the clipping steps leave it: destination position, size and source position. 64 bits, so that no
// sum of 32-bit arguments can overflow; what survives the clip lies inside the area and the image.
struct BlitRect {
    int64_t x, y, w, h, src_x, src_y;
};

// Clips in the fixed order of the steps; false when nothing is left to draw.
bool clip_rect(BlitRect& r, int64_t width, int64_t height)
{
    if (r.x + r.w < 0 || r.x >= BAND_WIDTH || r.y + r.h < 0 || r.y >= BAND_HEIGHT || r.w <= 0 || r.h <= 0) {
        return false;
    }
    // No caller passes a negative source offset, and the edges below only ever raise it: one would read
    // before the image's first pixel, so such a rectangle draws nothing.
    if (r.src_x < 0 || r.src_y < 0) {
        return false;
    }
    if (r.x < 0) {
        r.src_x -= r.x;
        r.w += r.x;
        r.x = 0;
    }
    if (r.y < 0) {
        r.src_y -= r.y;
        r.h += r.y;
        r.y = 0;
    }
    if (r.src_x + r.w > width) {
        r.w = width - r.src_x;
    }
    if (r.src_y + r.h > height) {
        r.h = height - r.src_y;
    }
    // A left or top clip that pushed the source start to or past the image's edge leaves nothing: the edges of
    // the image have already cut w or h to zero or less.
    if (r.src_x > width || r.src_y > height || r.w <= 0 || r.h <= 0) {
        return false;
    }
    if (r.x + r.w > BAND_WIDTH) {
        r.w = BAND_WIDTH - r.x;
    }
    if (r.y + r.h > BAND_HEIGHT) {
        r.h = BAND_HEIGHT - r.y;
    }
    return true;
}

}  // namespace

bool drawing_skipped;

void blit(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t src_x, int32_t src_y, uint8_t mode)
{
    if (drawing_skipped) {
        return;
    }
    const int32_t width = image->width;
    const int32_t height = image->height;
    BlitRect r{x, y, w == -1 ? width : w, h == -1 ? height : h, src_x, src_y};
    if (!clip_rect(r, width, height) || mode > BLEND_INVERT) {
        return;
    }
    const auto w_clipped = static_cast<int32_t>(r.w);
    const auto h_clipped = static_cast<int32_t>(r.h);
    uint8_t* d = render_target + static_cast<ptrdiff_t>(r.y) * target_pitch + static_cast<ptrdiff_t>(r.x);
    const uint8_t* s = image->pixels + static_cast<ptrdiff_t>(r.src_y) * width + static_cast<ptrdiff_t>(r.src_x);
    if (mode == BLEND_COPY && w_clipped == width && width == target_pitch) {
        // Whole rows, laid out alike in both: one block copy, which the C library does faster than a copy per row.
        std::memcpy(d, s, static_cast<size_t>(w_clipped) * static_cast<size_t>(h_clipped));
        return;
    }
    blend_rows(mode, d, target_pitch, s, width, w_clipped, h_clipped);
}
