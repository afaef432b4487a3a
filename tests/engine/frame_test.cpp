// frame_tick: the tick from the millisecond clock, the order of the seven steps, the band and the palette output.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/clock.h"
#include "engine/fade.h"
#include "engine/frame.h"
#include "engine/timeline.h"
#include "picture.h"

namespace {

// Runs whole frames through frame_tick against a settable clock and checks the surface, the
// palette entries and the engine's globals afterwards. The fixture hands the engine its own colour
// table, wipe mask and a schedule with one scene; frame_at_ms sets the clock and runs one frame,
// in which the timeline calls painting_scene. That scene copies the state it finds into seen and
// fills the band, so a test can tell what was done before the scene from what was done after it.
// Tests that loop over cases reset the engine and set clock and schedule again for each case.
constexpr int32_t PITCH = 704;  // wider than the band: the bytes past column 639 must stay as they were
constexpr uint8_t UNTOUCHED = 0x77;
// Differs from UNTOUCHED and from the 0 a wipe writes, so a byte shows whether it was left alone,
// painted or cleared.
constexpr uint8_t PAINT = 0xAA;
constexpr uint8_t FLAGS_SENTINEL = 0x5A;

uint32_t now_ms;
uint32_t settable_clock()
{
    return now_ms;
}

// What the scene saw when the timeline called it.
struct SceneView {
    uint8_t* target;
    uint32_t tick;
    int32_t delta;
    uint8_t fade_level, fade_mode, ramp_byte;
};
// Keeps its values between frames and tests, so it means something only after a frame has run.
SceneView seen;

void painting_scene(int32_t phase, int32_t delta, int32_t)
{
    // The timeline makes a start call too; skipping it keeps the start's delta of 0 out of seen.
    if (phase != PHASE_FRAME) {
        return;
    }
    // Byte i of the plain ramp holds i / 3, so byte 601 reads 200 as long as no remap has touched
    // it.
    seen = {render_target, tick, delta, fade_level, fade_mode, gray_palette[3 * 200 + 1]};
    for (int32_t r = 0; r < BAND_HEIGHT; r++) {
        std::memset(render_target + r * target_pitch, PAINT, BAND_WIDTH);
    }
}

// Due at 0:0, so the scene starts and draws in the first frame after a reset.
const TimelineEntry schedule[] = {{0, 0, painting_scene, 0}, {SCHEDULE_END_ORDER, 0, nullptr, 0}};

struct FrameTest : ::testing::Test {
    std::vector<uint8_t> surface = std::vector<uint8_t>(PITCH * SURFACE_HEIGHT, UNTOUCHED);
    std::vector<uint8_t> table = make_coltab();
    Picture mask{640, 400, [](int c, int r) { return (c + r) & 0xFF; }};
    PaletteEntry entries[PALETTE_SIZE];
    // Read while the fixture is constructed, before SetUp puts the test schedule in its place.
    const TimelineEntry* engine_schedule = timeline_schedule;

    void SetUp() override
    {
        engine_reset();
        target_pitch = PITCH;
        clock_base = 1000;
        read_milliseconds = settable_clock;
        coltab = table.data();
        img_fade = mask.image;
        timeline_schedule = schedule;
        for (PaletteEntry& e : entries) {
            // Three different colours, so an entry the frame failed to write cannot pass for a
            // gray one.
            e = {1, 2, 3, FLAGS_SENTINEL};
        }
    }
    void TearDown() override
    {
        engine_reset();
        clock_base = 0;
        // The table and the mask die with the fixture, so the globals must let go of them here.
        coltab = nullptr;
        img_fade = Image{};
        timeline_schedule = engine_schedule;
    }

    void frame_at_ms(uint32_t ms)
    {
        now_ms = ms;
        frame_tick(surface.data(), entries);
    }

    uint8_t pixel(int32_t c, int32_t band_row) const { return surface[(BAND_TOP + band_row) * PITCH + c]; }

    // Takes a 256-byte row of the colour table, or null for the plain ramp, where entry i is gray
    // i.
    void expect_palette(const uint8_t* row)
    {
        for (int i = 0; i < PALETTE_SIZE; i++) {
            const uint8_t c = row == nullptr ? static_cast<uint8_t>(i) : row[i];
            ASSERT_EQ(entries[i].red, c) << i;
            ASSERT_EQ(entries[i].green, c) << i;
            ASSERT_EQ(entries[i].blue, c) << i;
            ASSERT_EQ(entries[i].flags, FLAGS_SENTINEL) << i;
        }
    }

    void expect_margins_untouched()
    {
        for (int32_t r = 0; r < SURFACE_HEIGHT; r++) {
            const bool in_band = r >= BAND_TOP && r < BAND_TOP + BAND_HEIGHT;
            // Inside the band only the bytes right of it are checked; above and below it, the
            // whole row.
            for (int32_t c = in_band ? BAND_WIDTH : 0; c < PITCH; c++) {
                ASSERT_EQ(surface[r * PITCH + c], UNTOUCHED) << c << ", " << r;
            }
        }
    }
};

struct TickCase {
    uint32_t base, ms, tick;
};

TEST_F(FrameTest, TickCountsWholeTwentyMillisecondsSinceTheBase)
{
    // 1039 is 39 ms past the base, and 39 / 20 drops the fraction to give 1. In the last case the
    // reading wraps to 38, yet the 32-bit difference from the base is still 39.
    const TickCase cases[] = {
        {1000, 1000, 0},
        {1000, 1039, 1},
        {1000, 1040, 2},
        {1000, 1000 + 20 * 5000 + 19, 5000},
        {0xFFFFFFF0u, 0x18, 2},  // the counter wrapped past 2^32: 40 ms have passed
        {0xFFFFFFFFu, 0xFFFFFFFFu + 39u, 1},
    };
    for (const TickCase& k : cases) {
        // Without a reset, the previous case's clock reading and elapsed time would count towards
        // this one.
        engine_reset();
        read_milliseconds = settable_clock;
        timeline_schedule = schedule;
        target_pitch = PITCH;
        clock_base = k.base;
        frame_at_ms(k.ms);
        EXPECT_EQ(tick, k.tick) << k.base << " " << k.ms;
        EXPECT_EQ(seen.tick, k.tick);
    }
}

// Readings in order, each with the tick and the scene's delta it must give.
struct Reading {
    uint32_t ms;
    uint32_t tick;
    int32_t delta;
};

// Elapsed time is the sum of the forward steps. In the first case 100000 ms give tick 5000, the
// drop to 600 adds nothing, 640 adds 40 ms and the return to 100000 adds 99360: 199400 ms, tick
// 9970.
TEST_F(FrameTest, AClockThatStepsBackGivesAStepOfZeroAndCountsOnFromThere)
{
    const struct {
        const char* what;
        uint32_t base;
        std::vector<Reading> readings;
    } cases[] = {
        {"a replayed log whose times go down",
         0,
         {{100000, 5000, 5000},
          {100000, 5000, 0},
          {600, 5000, 0},
          {600, 5000, 0},
          {640, 5002, 2},
          {100000, 9970, 4968}}},
        {"back within one tick", 1000, {{1059, 2, 2}, {1041, 2, 0}, {1061, 3, 1}}},
        {"back to before the base", 1000, {{1100, 5, 5}, {999, 5, 0}, {1019, 6, 1}}},
        // 2^32 ms after the base the difference itself wraps; the tick counts on.
        {"past 2^32 ms",
         0,
         {{0x7FFFFFF0u, 107374181, 107374181}, {0xFFFFFFEBu, 214748363, 107374182}, {0x13u, 214748365, 2}}},
    };
    // In the last case the steps add up to 4294967315 ms, tick 214748365; a 32-bit total would
    // wrap to 19 ms and fall back to tick 0.
    for (const auto& c : cases) {
        engine_reset();
        read_milliseconds = settable_clock;
        timeline_schedule = schedule;
        target_pitch = PITCH;
        clock_base = c.base;
        uint8_t level = 0;
        for (const Reading& r : c.readings) {
            frame_at_ms(r.ms);
            EXPECT_EQ(tick, r.tick) << c.what << ", at " << r.ms;
            EXPECT_EQ(seen.delta, r.delta) << c.what << ", at " << r.ms;
            // The opening wipe only uncovers: its level never falls, as it would if its time ran backwards.
            EXPECT_GE(seen.fade_level, level) << c.what << ", at " << r.ms;
            level = seen.fade_level;
        }
    }
}

TEST_F(FrameTest, WipeIsSteppedBeforeTheSceneAndAppliedAfterIt)
{
    // The opening wipe starts in this frame, at elapsed 0.
    frame_at_ms(1000 + 5 * TICK_MS);
    EXPECT_EQ(seen.target, surface.data() + BAND_TOP * PITCH);
    EXPECT_EQ(seen.tick, 5u);
    EXPECT_EQ(seen.fade_mode, FADE_WIPE_AT_OR_ABOVE);
    EXPECT_EQ(seen.fade_level, 0);
    EXPECT_EQ(seen.ramp_byte, 200);
    for (int32_t r = 0; r < BAND_HEIGHT; r++) {
        for (int32_t c = 0; c < BAND_WIDTH; c++) {
            ASSERT_EQ(pixel(c, r), 0) << c << ", " << r;  // level 0 covers all the scene painted
        }
    }
    expect_margins_untouched();
    expect_palette(nullptr);

    // 255 * 1 / 64 is 3 in whole numbers, so only mask values 0 to 2 keep the paint.
    frame_at_ms(1000 + 6 * TICK_MS);  // record 1 at elapsed 1: level 3
    for (int32_t r = 0; r < BAND_HEIGHT; r++) {
        for (int32_t c = 0; c < BAND_WIDTH; c++) {
            ASSERT_EQ(pixel(c, r), mask.bytes[r * 640 + c] >= 3 ? 0 : PAINT) << c << ", " << r;
        }
    }
    expect_margins_untouched();
    expect_palette(nullptr);
}

TEST_F(FrameTest, PaletteRemapStartsFromThePlainRampEveryFrame)
{
    music_order = 2;  // within record 4: a flash from row 192 back to 128 over 64 ticks
    fade_index = 4;
    // Puts the record at elapsed 0 in the frame at tick 5 and at elapsed 64, its full length, in
    // the one at tick 69.
    fade_start_tick = 5;
    frame_at_ms(1000 + 5 * TICK_MS);
    EXPECT_EQ(seen.fade_level, 192);
    expect_palette(&table[192 * 256]);
    for (int32_t r = 0; r < BAND_HEIGHT; r++) {
        for (int32_t c = 0; c < BAND_WIDTH; c++) {
            ASSERT_EQ(pixel(c, r), PAINT) << c << ", " << r;
        }
    }
    expect_margins_untouched();

    frame_at_ms(1000 + 5 * TICK_MS + 1);  // same tick, same level: the remap is not applied twice
    expect_palette(&table[192 * 256]);
    // Row 128 of this table is not the identity, so getting the plain ramp shows that the neutral
    // level skips the table.
    frame_at_ms(1000 + 69 * TICK_MS);
    EXPECT_EQ(seen.fade_level, 128);
    expect_palette(nullptr);
}

}  // namespace
