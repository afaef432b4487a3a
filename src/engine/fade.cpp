// The two per-frame fade steps: pick the current record and its level, then remap the palette or wipe the band.
#include "engine/fade.h"

#include <algorithm>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/lanes.h"

bool gentle_flashes;
int32_t fade_index;
uint32_t fade_start_tick;
uint8_t fade_level;
uint8_t fade_mode;

namespace {

constexpr int32_t LAST_RECORD = FADE_SCHEDULE_LENGTH - 1;

void remap_palette(uint8_t level)
{
    const uint8_t* row = coltab + level * 256;
    for (uint8_t& b : gray_palette) {
        b = row[b];
    }
}

// Wipe rows: the band row and the mask row never overlap. With SSE2 a row is ten steps of four 16-pixel lanes;
// one lane per step leaves the loop bound by its own overhead. The two modes differ only in whether a mask
// value equal to the level is wiped.
using WipeRowFn = void (*)(uint8_t* __restrict band_row, const uint8_t* __restrict mask_row, uint8_t level);

#if defined(__SSE2__)
static_assert(BAND_WIDTH % 64 == 0, "the wipe rows step by 64 pixels");

// SSE2 compares only signed bytes; unsigned m <= l holds exactly where max(m, l) equals l, and m >= l where
// min(m, l) equals l.
template <bool WIPE_EQUAL>
void wipe_row(uint8_t* __restrict band_row, const uint8_t* __restrict mask_row, uint8_t level)
{
    const __m128i l = _mm_set1_epi8(static_cast<char>(level));
    for (int32_t c = 0; c < BAND_WIDTH; c += 64) {
        prefetch_ahead(band_row + c);
        prefetch_ahead(mask_row + c);
        for (int32_t k = c; k < c + 64; k += 16) {
            const __m128i m = load16(mask_row + k);
            const __m128i pixels = load16(band_row + k);
            if constexpr (WIPE_EQUAL) {
                const __m128i cleared = _mm_cmpeq_epi8(_mm_min_epu8(m, l), l);  // m >= level
                store16(band_row + k, _mm_andnot_si128(cleared, pixels));
            } else {
                const __m128i kept = _mm_cmpeq_epi8(_mm_max_epu8(m, l), l);  // m <= level
                store16(band_row + k, _mm_and_si128(pixels, kept));
            }
        }
    }
}
#else
template <bool WIPE_EQUAL>
void wipe_row(uint8_t* __restrict band_row, const uint8_t* __restrict mask_row, uint8_t level)
{
    for (int32_t c = 0; c < BAND_WIDTH; c++) {
        const bool wiped = WIPE_EQUAL ? mask_row[c] >= level : mask_row[c] > level;
        band_row[c] &= wiped ? 0x00 : 0xFF;
    }
}
#endif

constexpr WipeRowFn wipe_row_above = wipe_row<false>;
constexpr WipeRowFn wipe_row_at_or_above = wipe_row<true>;

// The mask is read as rows of 640 whatever the image's recorded width; the band steps by target_pitch.
void wipe_band(WipeRowFn wipe_row, uint8_t level)
{
    for (int32_t r = 0; r < BAND_HEIGHT; r++) {
        wipe_row(render_target + r * target_pitch, fade_mask + r * BAND_WIDTH, level);
    }
}

}  // namespace

int32_t fade_level_at(const FadeEvent& record, int32_t elapsed)
{
    // At elapsed == duration the interpolation gives to_level exactly, so taking it from there on changes
    // nothing for a real record, and spares a record of duration 0 the division by zero. A negative elapsed is a
    // record current for 2^31 ticks or more, long run out; interpolating it would overflow the product.
    if (elapsed < 0 || elapsed >= record.duration) {
        return record.to_level;
    }
    return record.from_level + (record.to_level - record.from_level) * elapsed / record.duration;
}

void fade_step()
{
    // Nothing lies behind the last record: it is never left, whatever position arrives.
    while (fade_index < LAST_RECORD && fade_record_ended(fade_schedule[fade_index], music_order, music_row)) {
        fade_index++;
        fade_start_tick = tick;
    }
    const FadeEvent& record = fade_schedule[fade_index];
    const auto elapsed = static_cast<int32_t>(tick - fade_start_tick);
    int32_t level = fade_level_at(record, elapsed);
    // Scaled, not capped: a cap would hold the climax's flashes at one level, each starting before the last fell.
    if (gentle_flashes && record.mode == FADE_PALETTE && level > FADE_NEUTRAL_LEVEL) {
        level = FADE_NEUTRAL_LEVEL + (level - FADE_NEUTRAL_LEVEL) * (GENTLE_FLASH_LEVEL - FADE_NEUTRAL_LEVEL) /
                                         (255 - FADE_NEUTRAL_LEVEL);
    }
    fade_level = static_cast<uint8_t>(level);
    fade_mode = static_cast<uint8_t>(record.mode);
}

void fade_apply()
{
    switch (fade_mode) {
    case FADE_PALETTE:
        if (fade_level != FADE_NEUTRAL_LEVEL) {
            remap_palette(fade_level);
        }
        break;
    case FADE_WIPE_ABOVE:
        wipe_band(wipe_row_above, fade_level);
        break;
    case FADE_WIPE_AT_OR_ABOVE:
        wipe_band(wipe_row_at_or_above, fade_level);
        break;
    default:
        break;
    }
}
