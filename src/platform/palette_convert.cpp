// Conversion of an 8-bit picture through a 256-entry table into 32-bit pixels, for the SDL and the web displays.
#include "platform/palette_convert.h"

#include "common/geometry.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Alpha is the top byte of the word in both pixel orders, so one constant serves either.
constexpr uint32_t OPAQUE = 0xFF000000u;

// One lookup and one store per pixel: the store port is the limit, which is also where SDL's own blit stops.
void convert_row(const uint8_t* __restrict in, uint32_t* __restrict out, int32_t width,
                 const uint32_t* __restrict table)
{
    for (int32_t x = 0; x < width; ++x) {
        out[x] = table[in[x]];
    }
}

// With SSE2 sixteen pixels per step: each index byte copied into the three colour bytes beside an opaque alpha.
// Elsewhere the plain loop, which compilers vectorize on their own.
void widen_row(const uint8_t* __restrict in, uint32_t* __restrict out, int32_t width)
{
    int32_t x = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(OPAQUE));
    for (; x + 16 <= width; x += 16) {
        const __m128i gray = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i pairs_low = _mm_unpacklo_epi8(gray, gray);
        const __m128i pairs_high = _mm_unpackhi_epi8(gray, gray);
        auto* to = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(to + 0, _mm_or_si128(_mm_unpacklo_epi16(pairs_low, pairs_low), alpha));
        _mm_storeu_si128(to + 1, _mm_or_si128(_mm_unpackhi_epi16(pairs_low, pairs_low), alpha));
        _mm_storeu_si128(to + 2, _mm_or_si128(_mm_unpacklo_epi16(pairs_high, pairs_high), alpha));
        _mm_storeu_si128(to + 3, _mm_or_si128(_mm_unpackhi_epi16(pairs_high, pairs_high), alpha));
    }
#endif
    for (; x < width; ++x) {
        out[x] = OPAQUE | in[x] * 0x010101u;
    }
}

uint32_t* row_of(uint8_t* target, int32_t target_pitch, int32_t y)
{
    // The pitch counts bytes, so the offset is added before the cast to words.
    return reinterpret_cast<uint32_t*>(target + static_cast<intptr_t>(y) * target_pitch);
}

}  // namespace

// Each side steps by its own pitch, so padding after a row is neither read nor written.
void convert_through_palette(const uint8_t* source, int32_t source_pitch, uint8_t* target, int32_t target_pitch,
                             int32_t width, int32_t height, const uint32_t* table)
{
    for (int32_t y = 0; y < height; ++y) {
        convert_row(source + static_cast<intptr_t>(y) * source_pitch, row_of(target, target_pitch, y), width, table);
    }
}

void widen_gray_ramp(const uint8_t* source, int32_t source_pitch, uint8_t* target, int32_t target_pitch, int32_t width,
                     int32_t height)
{
    for (int32_t y = 0; y < height; ++y) {
        widen_row(source + static_cast<intptr_t>(y) * source_pitch, row_of(target, target_pitch, y), width);
    }
}

bool palette_table(const PaletteEntry* palette, PixelOrder order, uint32_t* table)
{
    const int red_shift = order == PixelOrder::ARGB ? 16 : 0;
    const int blue_shift = 16 - red_shift;
    bool gray_ramp = true;
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        const PaletteEntry& e = palette[i];
        table[i] =
            OPAQUE | (uint32_t{e.red} << red_shift) | (uint32_t{e.green} << 8) | (uint32_t{e.blue} << blue_shift);
        gray_ramp = gray_ramp && e.red == i && e.green == i && e.blue == i;
    }
    return gray_ramp;
}

void convert_frame(const PaletteEntry* palette, PixelOrder order, const uint8_t* source, int32_t source_pitch,
                   uint8_t* target, int32_t target_pitch, uint32_t* table)
{
    // This call fills the table even for the gray ramp, so it needs room for 256 words on both
    // paths.
    if (palette_table(palette, order, table)) {
        widen_gray_ramp(source, source_pitch, target, target_pitch, SURFACE_WIDTH, SURFACE_HEIGHT);
    } else {
        convert_through_palette(source, source_pitch, target, target_pitch, SURFACE_WIDTH, SURFACE_HEIGHT, table);
    }
}
