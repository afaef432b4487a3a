// The integer signal primitives against their real-valued definitions.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/lv-gen/music/dsp.h"

namespace {

// Checks the integer sine, loop phase, decay, saturator and one-pole filters against exact points
// or small tolerances around the real-valued result. The tests share no state: each makes its own
// filter or decay and steps it one sample per call. Phases are 32-bit fractions of a turn, so
// 0x40000000 is a quarter turn.
TEST(Dsp, SineIsWithinTwoStepsOfTheTrueSine)
{
    int32_t worst = 0;
    // The 64-bit counter can reach the limit of 2^32, where a 32-bit one would wrap and loop
    // forever.
    for (uint64_t phase = 0; phase < (uint64_t{1} << 32); phase += 999983) {
        double exact = std::sin(static_cast<double>(phase) / 4294967296.0 * 2 * M_PI) * 32767;
        worst = std::max(worst, static_cast<int32_t>(std::abs(sine(static_cast<uint32_t>(phase)) - exact)));
    }
    EXPECT_LE(worst, 2);
    EXPECT_EQ(sine(0), 0);
    EXPECT_EQ(sine(0x40000000), FULL);
    EXPECT_EQ(sine(0xC0000000), -FULL);
}

TEST(Dsp, LoopPhaseMakesWholeTurnsOverTheLoop)
{
    EXPECT_EQ(loop_phase(7, 0, 1000), 0u);
    EXPECT_EQ(loop_phase(7, 1000, 1000), 0u);  // frame n joins frame 0
    EXPECT_EQ(loop_phase(1, 250, 1000), 0x40000000u);
    EXPECT_EQ(loop_phase(3, 500, 1000), 0x80000000u);
}

TEST(Dsp, DecayHalvesOverItsHalfLife)
{
    for (uint32_t half_life : {8u, 100u, 4000u, 24000u}) {
        Decay d(half_life);
        EXPECT_EQ(d.next_q16(), ONE_Q16);
        // With the call above, this makes half_life calls, so the value checked next lies exactly
        // half_life steps after the first: for 8, the ninth call.
        for (uint32_t i = 1; i < half_life; i++) {
            d.next_q16();
        }
        EXPECT_NEAR(d.next_q16(), ONE_Q16 / 2, ONE_Q16 / 40) << half_life;
    }
}

TEST(Dsp, SaturationIsLinearAtZeroAndNeverPassesFullScale)
{
    EXPECT_EQ(saturate(0), 0);
    EXPECT_NEAR(saturate(1000), 1000, 2);
    EXPECT_EQ(saturate(-1000), -saturate(1000));
    int32_t previous = saturate(-4 * FULL);
    for (int32_t x = -4 * FULL; x <= 4 * FULL; x += 97) {
        int32_t y = saturate(x);
        EXPECT_LE(std::abs(y), FULL);
        EXPECT_GE(y, previous);
        previous = y;
    }
}

TEST(Dsp, OnePoleLowpassPassesDcAndHighpassRemovesIt)
{
    OnePole low(200, 44100);
    OnePole high(200, 44100);
    int32_t l = 0;
    int32_t h = 0;
    for (int i = 0; i < 44100; i++) {
        l = low.lowpass(10000);
        h = high.highpass(10000);
    }
    EXPECT_NEAR(l, 10000, 2);
    EXPECT_NEAR(h, 0, 2);
}

}  // namespace
