// The composed module as the demo's player sees it: orders, rows, timing, and drums on the flashes.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>
#include <set>
#include <string>

#include "tools/lv-gen/music/flashes.h"
#include "tools/lv-gen/music/music.h"

namespace {

constexpr int ORDERS = 12;
constexpr int ROWS = 64;

struct Accents {
    std::set<int> light;
    std::set<int> heavy;
};

// Where the engine's own fade schedule starts a flash.
Accents expected_accents(int order)
{
    static const FlashMap flashes = flash_starts(fade_schedule);
    Accents a;
    for (int row = 0; row < ROWS; row++) {
        Flash f = flashes[static_cast<size_t>(order)][static_cast<size_t>(row)];
        if (f != Flash::NONE) {
            (f == Flash::HEAVY ? a.heavy : a.light).insert(row);
        }
    }
    return a;
}

// Heavy rows strike the snare; light rows the kick or a tom and no snare; a crash only ever joins an
// accent. Any other instrument is not an accent.
Accents found_accents(openmpt::module& mod, int order)
{
    const std::vector<std::string> names = mod.get_instrument_names();
    const int pattern = mod.get_order_pattern(order);
    Accents a;
    for (int row = 0; row < ROWS; row++) {
        std::set<std::string> struck;
        for (int ch = 0; ch < mod.get_num_channels(); ch++) {
            int note = mod.get_pattern_row_channel_command(pattern, row, ch, openmpt::module::command_note);
            int ins = mod.get_pattern_row_channel_command(pattern, row, ch, openmpt::module::command_instrument);
            if (note >= 1 && note <= 120 && ins >= 1) {
                struck.insert(names.at(static_cast<size_t>(ins - 1)));
            }
        }
        if (struck.count("snare") != 0) {
            a.heavy.insert(row);
        } else if (struck.count("kick") != 0 || struck.count("tom") != 0) {
            a.light.insert(row);
        } else {
            EXPECT_EQ(struck.count("crash"), 0u) << "a crash without a drum at " << order << ":" << row;
        }
    }
    return a;
}

// Seconds of sound the player renders before it reports order 11, as the demo's loop would see it.
double seconds_to_order_11(openmpt::module& mod)
{
    constexpr int RATE = 48000;
    constexpr size_t CHUNK = 480;
    std::vector<float> buffer(CHUNK);
    size_t frames = 0;
    while (mod.get_current_order() < 11) {
        size_t n = mod.read(RATE, CHUNK, buffer.data());
        if (n == 0) {
            break;
        }
        frames += n;
    }
    return static_cast<double>(frames) / RATE;
}

TEST(Module, HasTwelveOrdersOfSixtyFourRowsAtBothTempos)
{
    for (ModuleTempo tempo : {ModuleTempo::DEMO, ModuleTempo::FAST_TEST}) {
        std::vector<uint8_t> bytes = compose_module(tempo);
        openmpt::module mod(bytes);
        ASSERT_EQ(mod.get_num_orders(), ORDERS);
        for (int order = 0; order < ORDERS; order++) {
            EXPECT_EQ(mod.get_pattern_num_rows(mod.get_order_pattern(order)), ROWS) << order;
        }
    }
}

TEST(Module, ReachesOrderElevenAtEightyFourSecondsOrWithinTenInTheFastVariant)
{
    std::vector<uint8_t> demo_bytes = compose_module(ModuleTempo::DEMO);
    openmpt::module demo(demo_bytes);
    EXPECT_NEAR(demo.set_position_order_row(11, 0), 84.48, 0.01);
    demo.set_position_order_row(0, 0);
    double demo_seconds = seconds_to_order_11(demo);
    EXPECT_GE(demo_seconds, 80.0);
    EXPECT_LE(demo_seconds, 100.0);
    EXPECT_NEAR(demo_seconds, 84.48, 0.05);

    std::vector<uint8_t> fast_bytes = compose_module(ModuleTempo::FAST_TEST);
    openmpt::module fast(fast_bytes);
    double fast_seconds = seconds_to_order_11(fast);
    EXPECT_GT(fast_seconds, 3.0);
    EXPECT_LE(fast_seconds, 10.0);
}

TEST(Module, FastVariantPlaysTheSamePatterns)
{
    std::vector<uint8_t> demo_bytes = compose_module(ModuleTempo::DEMO);
    std::vector<uint8_t> fast_bytes = compose_module(ModuleTempo::FAST_TEST);
    openmpt::module demo(demo_bytes);
    openmpt::module fast(fast_bytes);
    ASSERT_EQ(demo.get_num_channels(), fast.get_num_channels());
    for (int order = 0; order < ORDERS; order++) {
        int dp = demo.get_order_pattern(order);
        int fp = fast.get_order_pattern(order);
        for (int row = 0; row < ROWS; row++) {
            for (int ch = 0; ch < demo.get_num_channels(); ch++) {
                ASSERT_EQ(demo.format_pattern_row_channel(dp, row, ch), fast.format_pattern_row_channel(fp, row, ch))
                    << order << ":" << row << " channel " << ch;
            }
        }
    }
}

TEST(Module, DrumAccentsFallExactlyOnTheFlashStarts)
{
    std::vector<uint8_t> bytes = compose_module(ModuleTempo::DEMO);
    openmpt::module mod(bytes);
    size_t light = 0;
    size_t heavy = 0;
    for (int order = 0; order < ORDERS; order++) {
        Accents want = expected_accents(order);
        Accents got = found_accents(mod, order);
        EXPECT_EQ(got.light, want.light) << "light accents of order " << order;
        EXPECT_EQ(got.heavy, want.heavy) << "heavy accents of order " << order;
        light += want.light.size();
        heavy += want.heavy.size();
    }
    // Both kinds are there to be found, so the comparison is never between two empty songs.
    EXPECT_GT(light, 0u);
    EXPECT_GT(heavy, 0u);
}

TEST(Module, IsTheSameBytesOnEveryCall)
{
    for (ModuleTempo tempo : {ModuleTempo::DEMO, ModuleTempo::FAST_TEST}) {
        EXPECT_EQ(compose_module(tempo), compose_module(tempo));
    }
}

}  // namespace
