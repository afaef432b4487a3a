// The pixel row loops with their lane helpers. In one file so that one mechanism makes their processor copies and
// the fuzz build's sanitizer ignore list can name them by path, whatever the functions are called.
#include "engine/row_loops.h"

#include <cstddef>
#include <cstring>

#include "common/geometry.h"
#include "common/image.h"
#include "common/state.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Compiles a loop three times, for the 16-byte lanes every x86-64 has, for AVX2's 32-byte lanes and for AVX-512's
// 64-byte lanes, and the processor picks one when the program starts. Where the processor copies fast, the loops
// that read two streams and write one need the widest lanes to stay within reach of a copy. Only loops written as
// plain C++ for the compiler to vectorize gain from it: SSE2 intrinsics stay 16 bytes wide in every copy.
#if defined(__x86_64__)
#define LANE_COPIES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define LANE_COPIES
#endif

namespace {

// Asks for the cache line `ahead` bytes after p. A prefetch never faults, so the line may lie past the row or
// the buffer; the address is formed as an integer for that reason.
inline void prefetch_at(const uint8_t* p, ptrdiff_t ahead)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(ahead)));
}

// Row loops that ask a few lines ahead of both their streams run markedly faster than with the hardware's own
// prefetching alone.
constexpr ptrdiff_t PREFETCH_AHEAD = 512;

inline void prefetch_ahead(const uint8_t* p)
{
    prefetch_at(p, PREFETCH_AHEAD);
}

#if defined(__SSE2__)
inline __m128i load16(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// Each blend mode as a rule for one byte, written so that the compiler vectorizes it at any lane width. Multiply,
// which has no byte lanes on x86, has a row loop of its own below.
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
using BlendRowFn = void (*)(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w);
using WipeRowFn = void (*)(uint8_t* __restrict band_row, const uint8_t* __restrict mask_row, uint8_t level);

// Plain bytes, so that each copy of the loop runs at its own lane width: with SSE2's 16-byte lanes alone, reading
// both streams and writing one keeps these modes well behind a copy where the copy is fast. The loop is inlined
// into each mode's own row loop, which is cloned: clang clones no templates.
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

#if defined(__SSE2__)
// x86 has no byte multiply, so two pixels share one 16-bit word: the low byte of the word product is the product
// of the two low bytes, and d's high byte moved down times s with its low byte cleared puts the product of the two
// high bytes in the high byte, over a zero low byte. Either byte order of the word gives the same two bytes.
inline void multiply_pair(uint8_t* __restrict d, const uint8_t* __restrict s)
{
    uint16_t dw;
    uint16_t sw;
    std::memcpy(&dw, d, sizeof dw);
    std::memcpy(&sw, s, sizeof sw);
    const auto product = static_cast<uint16_t>(((unsigned{dw} * sw) & 0x00FFu) | ((dw >> 8) * (sw & 0xFF00u)));
    std::memcpy(d, &product, sizeof product);
}
#endif

static_assert(BAND_WIDTH % 64 == 0, "the wipe rows step by 64 pixels");

// Plain bytes, as in the blend loops; inlined into the two cloned row loops.
template <bool WIPE_EQUAL>
[[gnu::always_inline]] inline void wipe_bytes(uint8_t* __restrict band_row, const uint8_t* __restrict mask_row,
                                              uint8_t level)
{
    for (int32_t c = 0; c < BAND_WIDTH; c += 64) {
        prefetch_ahead(band_row + c);
        prefetch_ahead(mask_row + c);
        for (int32_t k = 0; k < 64; k++) {
            const bool wiped = WIPE_EQUAL ? mask_row[c + k] >= level : mask_row[c + k] > level;
            band_row[c + k] = wiped ? 0 : band_row[c + k];
        }
    }
}

// The merge's step: one cache line, which the band's width is a whole number of.
constexpr int32_t MERGE_STEP = 64;
static_assert(BAND_WIDTH % MERGE_STEP == 0);

void copy_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    std::memcpy(d, s, static_cast<size_t>(w));
}

LANE_COPIES void add_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    blend_bytes<AddRule>(d, s, w);
}

LANE_COPIES void xor_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    blend_bytes<XorRule>(d, s, w);
}

LANE_COPIES void invert_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
{
    blend_bytes<InvertRule>(d, s, w);
}

// Plain words, so that the compiler vectorizes the pairs at the lane width of the copy the processor runs; SSE2's
// 16-byte lanes leave this loop bound by its instructions. Only vectorized does the word form pay: without SSE2 the
// byte rule does the whole row.
LANE_COPIES void multiply_row(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w)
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

// Not cloned: its lookups are scalar in every copy.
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

LANE_COPIES void wipe_row_above(uint8_t* __restrict band_row, const uint8_t* __restrict mask_row, uint8_t level)
{
    wipe_bytes<false>(band_row, mask_row, level);
}

LANE_COPIES void wipe_row_at_or_above(uint8_t* __restrict band_row, const uint8_t* __restrict mask_row, uint8_t level)
{
    wipe_bytes<true>(band_row, mask_row, level);
}

LANE_COPIES void merge_band(uint8_t* __restrict out, const uint8_t* __restrict from_a, const uint8_t* __restrict from_b,
                            const uint8_t* __restrict mask, int32_t mask_row_step, uint8_t limit)
{
    // Both layers and the band share target_pitch, so one offset addresses all three.
    const ptrdiff_t pitch = target_pitch;
    ptrdiff_t offset = 0;
    for (int32_t row = 0; row < BAND_HEIGHT; ++row) {
        // A cache line at a time, asking for the same line of the next row in all four streams. The mask's next
        // row lies mask_row_step on: a fixed distance ahead would fetch the rows the long dissolve skips.
        for (int32_t col = 0; col < BAND_WIDTH; col += MERGE_STEP) {
            prefetch_at(from_a + offset + col, pitch);
            prefetch_at(from_b + offset + col, pitch);
            prefetch_at(out + offset + col, pitch);
            prefetch_at(mask + col, mask_row_step);
            for (int32_t k = col; k < col + MERGE_STEP; ++k) {
                const uint8_t a = from_a[offset + k];
                const uint8_t b = from_b[offset + k];
                out[offset + k] = mask[k] > limit ? a : b;
            }
        }
        offset += pitch;
        mask += mask_row_step;
    }
}

// In the order of BlendMode.
constexpr BlendRowFn BLEND_ROW_LOOPS[] = {
    copy_row, add_row, xor_row, multiply_row, shade_row, invert_row,
};

}  // namespace

void blend_rows(uint8_t mode, uint8_t* d, int32_t d_pitch, const uint8_t* s, int32_t s_pitch, int32_t w, int32_t h)
{
    const BlendRowFn row_loop = BLEND_ROW_LOOPS[mode];
    for (int32_t row = 0; row < h; row++) {
        row_loop(d, s, w);
        d += d_pitch;
        s += s_pitch;
    }
}

void wipe_rows(const uint8_t* mask, uint8_t level, bool wipe_equal)
{
    const WipeRowFn wipe_row = wipe_equal ? wipe_row_at_or_above : wipe_row_above;
    for (int32_t r = 0; r < BAND_HEIGHT; r++) {
        wipe_row(render_target + r * target_pitch, mask + r * BAND_WIDTH, level);
    }
}

void merge_rows(uint8_t* out, const uint8_t* from_a, const uint8_t* from_b, const uint8_t* mask, int32_t mask_row_step,
                uint8_t limit)
{
    merge_band(out, from_a, from_b, mask, mask_row_step, limit);
}
