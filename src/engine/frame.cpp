// The engine's one entry per frame: ramp, band, clock, fade level, scene, fade, palette out, in that order.
#include "engine/frame.h"

#include "common/geometry.h"
#include "engine/clock.h"
#include "engine/fade.h"
#include "engine/timeline.h"

namespace {

// Rebuilt every frame, so a remap always starts from the plain ramp, never from last frame's palette.
void build_gray_ramp()
{
    for (int i = 0; i < PALETTE_SIZE; i++) {
        gray_palette[3 * i] = gray_palette[3 * i + 1] = gray_palette[3 * i + 2] = static_cast<uint8_t>(i);
    }
}

// The fourth byte of each entry is not written: it stays as the display set it up.
void output_palette(PaletteEntry* entries)
{
    for (int i = 0; i < PALETTE_SIZE; i++) {
        entries[i].red = gray_palette[3 * i];
        entries[i].green = gray_palette[3 * i + 1];
        entries[i].blue = gray_palette[3 * i + 2];
    }
}

}  // namespace

void frame_tick(uint8_t* surface, PaletteEntry* entries)
{
    build_gray_ramp();
    render_target = surface + BAND_TOP * target_pitch;
    // The unsigned difference is taken modulo 2^32, so a wrapped millisecond counter still counts on.
    tick = (read_milliseconds() - clock_base) / TICK_MS;
    // The level is fixed before the scene draws and applied after it, so a wipe covers all it painted.
    fade_step();
    timeline_step();
    fade_apply();
    output_palette(entries);
}
