// The clipped rectangle blit: clips against the image and the drawing area, then runs the mode's row loop.
#include "engine/blit.h"

#include <cstddef>
#include <cstring>

#include "common/geometry.h"
#include "common/state.h"

namespace {

// The rectangle as the clipping steps leave it: destination position, size and source position.
struct BlitRect {
    int32_t x, y, w, h, src_x, src_y;
};

// Clips in the fixed order of the steps; false when nothing is left to draw.
bool clip_rect(BlitRect& r, int32_t width, int32_t height)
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

// Row loops, one per mode. Source and destination never overlap, and the bodies are branch-free,
// so the compiler turns each into vector code.
using RowFn = void (*)(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w);

void copy_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    std::memcpy(d, s, static_cast<size_t>(w));
}

void add_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    for (int32_t i = 0; i < w; i++) {
        const unsigned sum = unsigned{d[i]} + s[i];
        d[i] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
    }
}

void xor_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    for (int32_t i = 0; i < w; i++) {
        d[i] ^= s[i];
    }
}

void multiply_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    for (int32_t i = 0; i < w; i++) {
        d[i] = static_cast<uint8_t>(d[i] * s[i]);  // the low 8 bits of the product, unscaled
    }
}

void shade_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    // A local copy: a byte store could alias the global pointer, which would force a reload per pixel.
    const uint8_t* __restrict table = coltab;
    for (int32_t i = 0; i < w; i++) {
        d[i] = table[(s[i] & 0xFE) * 128 + d[i]];  // row s >> 1: source bytes 2k and 2k + 1 share a row
    }
}

void invert_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    for (int32_t i = 0; i < w; i++) {
        d[i] = static_cast<uint8_t>(~s[i]);
    }
}

constexpr RowFn row_loops[] = {copy_row, add_row, xor_row, multiply_row, shade_row, invert_row};

}  // namespace

void blit(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t src_x, int32_t src_y, uint8_t mode)
{
    const int32_t width = image->width;
    const int32_t height = image->height;
    BlitRect r{x, y, w == -1 ? width : w, h == -1 ? height : h, src_x, src_y};
    if (!clip_rect(r, width, height) || mode > BLEND_INVERT) {
        return;
    }
    const RowFn row_loop = row_loops[mode];
    uint8_t* d = render_target + ptrdiff_t{r.y} * target_pitch + r.x;
    const uint8_t* s = image->pixels + ptrdiff_t{r.src_y} * width + r.src_x;
    for (int32_t row = 0; row < r.h; row++) {
        row_loop(d, s, r.w);
        d += target_pitch;
        s += width;
    }
}
