// The two per-frame fade steps: pick the current record and its level, then remap the palette or wipe the band.
#include "engine/fade.h"

#include "common/state.h"
#include "engine/row_loops.h"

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
    // A flash from white is scaled to the gentle heavy top, a lighter one to the light top, so that a light flash
    // soon after a heavy one still rises clear of the heavy one's tail.
    if (gentle_flashes && record.mode == FADE_PALETTE && level > FADE_NEUTRAL_LEVEL) {
        const int32_t top = record.from_level >= 255 ? GENTLE_HEAVY_LEVEL : GENTLE_LIGHT_LEVEL;
        const int32_t from = record.from_level > top ? record.from_level : top;
        level = FADE_NEUTRAL_LEVEL +
                (level - FADE_NEUTRAL_LEVEL) * (top - FADE_NEUTRAL_LEVEL) / (from - FADE_NEUTRAL_LEVEL);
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
        wipe_rows(fade_mask, fade_level, false);
        break;
    case FADE_WIPE_AT_OR_ABOVE:
        wipe_rows(fade_mask, fade_level, true);
        break;
    default:
        break;
    }
}
