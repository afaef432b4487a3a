// The composed module as the demo's player sees it: orders, rows, timing, and drums on the flashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

struct Strike {
    int row;
    std::string instrument;
    int volume;
};

// Every note struck in the order, with its instrument's name and its volume.
std::vector<Strike> strikes(openmpt::module& mod, int order)
{
    const std::vector<std::string> names = mod.get_instrument_names();
    const int pattern = mod.get_order_pattern(order);
    std::vector<Strike> out;
    for (int row = 0; row < ROWS; row++) {
        for (int ch = 0; ch < mod.get_num_channels(); ch++) {
            int note = mod.get_pattern_row_channel_command(pattern, row, ch, openmpt::module::command_note);
            int ins = mod.get_pattern_row_channel_command(pattern, row, ch, openmpt::module::command_instrument);
            int volume = mod.get_pattern_row_channel_command(pattern, row, ch, openmpt::module::command_volume);
            if (note >= 1 && note <= 120 && ins >= 1) {
                out.push_back({row, names.at(static_cast<size_t>(ins - 1)), volume});
            }
        }
    }
    return out;
}

bool is_drum(const std::string& name)
{
    return name == "kick" || name == "snare" || name == "tom";
}

// A ghost note or a fill's tom: a drum struck at no more than 3/8 of the loudest drum of its order. Every
// flash's drum is struck louder.
std::vector<bool> ghostly(const std::vector<Strike>& struck)
{
    int loudest = 0;
    for (const Strike& s : struck) {
        loudest = is_drum(s.instrument) ? std::max(loudest, s.volume) : loudest;
    }
    std::vector<bool> ghost;
    for (const Strike& s : struck) {
        ghost.push_back(is_drum(s.instrument) && 8 * s.volume <= 3 * loudest);
    }
    return ghost;
}

// Heavy rows strike the snare; light rows the kick or a tom and no snare; a crash only ever joins an
// accent. Any other instrument is not an accent, nor a ghost note.
Accents found_accents(openmpt::module& mod, int order)
{
    const std::vector<Strike> struck = strikes(mod, order);
    const std::vector<bool> ghost = ghostly(struck);
    std::array<std::set<std::string>, ROWS> at;
    for (size_t i = 0; i < struck.size(); i++) {
        if (!ghost[i]) {
            at[static_cast<size_t>(struck[i].row)].insert(struck[i].instrument);
        }
    }
    Accents a;
    for (int row = 0; row < ROWS; row++) {
        const std::set<std::string>& s = at[static_cast<size_t>(row)];
        if (s.count("snare") != 0) {
            a.heavy.insert(row);
        } else if (s.count("kick") != 0 || s.count("tom") != 0) {
            a.light.insert(row);
        } else {
            EXPECT_EQ(s.count("crash"), 0u) << "a crash without a drum at " << order << ":" << row;
        }
    }
    return a;
}

std::set<int> ghost_rows(openmpt::module& mod, int order)
{
    const std::vector<Strike> struck = strikes(mod, order);
    const std::vector<bool> ghost = ghostly(struck);
    std::set<int> rows;
    for (size_t i = 0; i < struck.size(); i++) {
        if (ghost[i]) {
            rows.insert(struck[i].row);
        }
    }
    return rows;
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

// Between the flashes the drums play ghost notes in every order of the main part, never on a flash's row.
TEST(Module, GhostNotesFillTheMainPartBetweenTheFlashes)
{
    std::vector<uint8_t> bytes = compose_module(ModuleTempo::DEMO);
    openmpt::module mod(bytes);
    for (int order = 0; order < ORDERS; order++) {
        Accents flashes = expected_accents(order);
        std::set<int> ghosts = ghost_rows(mod, order);
        for (int row : ghosts) {
            EXPECT_TRUE(flashes.light.count(row) == 0 && flashes.heavy.count(row) == 0)
                << "a ghost note on the flash row " << order << ":" << row;
        }
        if (order >= 4 && order <= 9) {
            EXPECT_GE(ghosts.size(), 3u) << "goal: ghost notes in order " << order;
        }
    }
}

TEST(Module, IsTheSameBytesOnEveryCall)
{
    for (ModuleTempo tempo : {ModuleTempo::DEMO, ModuleTempo::FAST_TEST}) {
        EXPECT_EQ(compose_module(tempo), compose_module(tempo));
    }
}

}  // namespace
