// The engine's one entry per frame: ramp, band, clock, fade level, scene, fade, palette out, in that order.
#include "engine/frame.h"

#include "common/geometry.h"
#include "engine/blit.h"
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

// The demo clock never runs backwards. A reading behind the previous one (a clock set back, a replayed log whose
// times go down) counts as no time, so the fades and the scenes see a step of 0, never a negative one; from there
// the clock counts on from the new reading. Readings that only move forward give exactly
// (now - clock_base) / TICK_MS, and past 2^32 ms the tick keeps counting instead of falling back to 0.
void advance_tick()
{
    // Modulo 2^32, so a millisecond counter that wrapped still counts on.
    const uint32_t reading = read_milliseconds() - clock_base;
    // Signed: up to 2^31 ms ahead of the last reading is time gone by, anything else a clock stepped back.
    const auto step = static_cast<int32_t>(reading - last_clock_reading);
    if (step > 0) {
        clock_elapsed_ms += static_cast<uint32_t>(step);
    }
    last_clock_reading = reading;
    tick = static_cast<uint32_t>(clock_elapsed_ms / TICK_MS);
}

}  // namespace

uint32_t last_clock_reading;
uint64_t clock_elapsed_ms;

void engine_rewind()
{
    last_clock_reading = 0;
    clock_elapsed_ms = 0;
    fade_index = 0;
    fade_start_tick = 0;
    fade_level = 0;
    fade_mode = 0;
    timeline_rewind();
    tick = 0;
}

void engine_reset()
{
    engine_rewind();
    read_milliseconds = nullptr;
    gentle_flashes = false;
    timeline_reset();
    music_order = 0;
    music_row = 0;
    render_target = nullptr;
    target_pitch = 0;
    drawing_skipped = false;
}

void frame_tick(uint8_t* surface, PaletteEntry* entries)
{
    build_gray_ramp();
    render_target = surface + BAND_TOP * target_pitch;
    advance_tick();
    // The level is fixed before the scene draws and applied after it, so a wipe covers all it painted.
    fade_step();
    timeline_step();
    fade_apply();
    output_palette(entries);
}

void frame_advance()
{
    advance_tick();
    fade_step();
    drawing_skipped = true;
    timeline_step();
    drawing_skipped = false;
}
