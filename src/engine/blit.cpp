// The clipped rectangle blit: clips against the image and the drawing area, then runs the mode's row loop.
#include "engine/blit.h"

#include <cstddef>
#include <cstring>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/lanes.h"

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

// Each mode as a rule for one byte, written so that the compiler vectorizes it at any lane width. Multiply, which
// has no byte lanes on x86, has a row loop of its own below.
struct AddRule {
    // The sum in byte lanes, with no wider sum to pack back: a sum below d has wrapped past 255.
    static uint8_t byte(uint8_t d, uint8_t s)
    {
        const auto sum = static_cast<uint8_t>(d + s);
        return sum < d ? 255 : sum;
    }
};

struct XorRule {
    static uint8_t byte(uint8_t d, uint8_t s) { return static_cast<uint8_t>(d ^ s); }
};

struct InvertRule {
    static uint8_t byte(uint8_t, uint8_t s) { return static_cast<uint8_t>(~s); }
};

// Source and destination never overlap, hence restrict.
using RowFn = void (*)(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w);

// Plain bytes, so that each copy of the loop runs at its own lane width: with SSE2's 16-byte lanes alone, reading
// both streams and writing one keeps these modes well behind a copy where the copy is fast. The loop is inlined
// into each mode's own row loop below, which is cloned: clang clones no templates.
template <typename Rule>
[[gnu::always_inline]] inline void blend_bytes(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    int32_t i = 0;
    for (; i + 64 <= w; i += 64) {
        prefetch_ahead(d + i);
        prefetch_ahead(s + i);
        for (int32_t k = 0; k < 64; k++) {
            d[i + k] = Rule::byte(d[i + k], s[i + k]);
        }
    }
    for (; i < w; i++) {
        d[i] = Rule::byte(d[i], s[i]);
    }
}

WIDEST_LANES void add_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    blend_bytes<AddRule>(d, s, w);
}

WIDEST_LANES void xor_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    blend_bytes<XorRule>(d, s, w);
}

WIDEST_LANES void invert_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    blend_bytes<InvertRule>(d, s, w);
}

#if defined(__SSE2__)
// x86 has no byte multiply, so two pixels share one 16-bit word: the low byte of the word product is the product
// of the two low bytes, and d's high byte moved down times s with its low byte cleared puts the product of the two
// high bytes in the high byte, over a zero low byte. Either byte order of the word gives the same two bytes.
void multiply_pair(uint8_t* __restrict d, const uint8_t* __restrict s)
{
    uint16_t dw;
    uint16_t sw;
    std::memcpy(&dw, d, sizeof dw);
    std::memcpy(&sw, s, sizeof sw);
    const auto product = static_cast<uint16_t>(((unsigned{dw} * sw) & 0x00FFu) | ((dw >> 8) * (sw & 0xFF00u)));
    std::memcpy(d, &product, sizeof product);
}
#endif

// Plain words, so that the compiler vectorizes the pairs at the lane width of the copy the processor runs; SSE2's
// 16-byte lanes leave this loop bound by its instructions. Only vectorized does the word form pay: without SSE2 the
// byte rule does the whole row.
WIDEST_LANES void multiply_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= w; i += 64) {
        prefetch_ahead(d + i);
        prefetch_ahead(s + i);
        for (int32_t k = 0; k < 64; k += 2) {
            multiply_pair(d + i + k, s + i + k);
        }
    }
    for (; i + 2 <= w; i += 2) {
        multiply_pair(d + i, s + i);
    }
#endif
    for (; i < w; i++) {
        d[i] = static_cast<uint8_t>(d[i] * s[i]);  // the low 8 bits of the product, unscaled
    }
}

void copy_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    std::memcpy(d, s, static_cast<size_t>(w));
}

void shade_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    // A local copy: a byte store could alias the global pointer, which would force a reload per pixel.
    const uint8_t* __restrict table = coltab;
    int32_t i = 0;
#if defined(__SSE2__)
    // Sixteen table offsets ((s >> 1) << 8) + d from a few lane operations; only the lookups stay scalar.
    alignas(16) uint16_t offsets[16];
    for (; i + 16 <= w; i += 16) {
        prefetch_ahead(d + i);
        prefetch_ahead(s + i);
        const __m128i rows = _mm_and_si128(_mm_srli_epi16(load16(s + i), 1), _mm_set1_epi8(0x7F));
        const __m128i cols = load16(d + i);
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets), _mm_unpacklo_epi8(cols, rows));
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets + 8), _mm_unpackhi_epi8(cols, rows));
        // Two results per store: the stores, not the lookups, bound this loop. SSE2 targets are little-endian,
        // so the low byte lands at the lower address.
        for (int32_t k = 0; k < 16; k += 2) {
            const auto pair = static_cast<uint16_t>(table[offsets[k]] | table[offsets[k + 1]] << 8);
            std::memcpy(d + i + k, &pair, sizeof pair);
        }
    }
#endif
    for (; i < w; i++) {
        d[i] = table[(s[i] & 0xFE) * 128 + d[i]];  // row s >> 1: source bytes 2k and 2k + 1 share a row
    }
}

constexpr RowFn row_loops[] = {
    copy_row, add_row, xor_row, multiply_row, shade_row, invert_row,
};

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
    const RowFn row_loop = row_loops[mode];
    for (int32_t row = 0; row < h_clipped; row++) {
        row_loop(d, s, w_clipped);
        d += target_pitch;
        s += width;
    }
}
