// cycle_step and wave: the step counter, the table scaling, truncation and the 8-bit wrap.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/wave.h"

namespace {

// Checks cycle_step and wave against tables of worked inputs and results. The cycle_step cases
// need no setup, while wave reads its table through the global img_mapper, so its tests run on a
// fixture that points it at a filled table and clears it afterwards. Single entries are then
// overwritten to test scaling, or left as filled to test which index a clock reads.
struct CycleCase {
    int32_t t, n, span;
    uint8_t result;
};

TEST(CycleStep, CountsStepsAndWrapsToEightBits)
{
    // The step wraps at n first and at 8 bits after: 4999 / 5 is step 999, stored as 999 - 3 * 256
    // = 231.
    const CycleCase cases[] = {
        {7, 4, 2, 3},       {8, 4, 2, 0},         {0, 1, 1, 0},       {0, 9, 13, 0},
        {300, 1000, 1, 44}, {1279, 1000, 5, 255}, {1280, 1000, 5, 0}, {4999, 1000, 5, 231},
        {5000, 1000, 5, 0}, {5004, 1000, 5, 0},   {5005, 1000, 5, 1},
    };
    for (const CycleCase& k : cases) {
        EXPECT_EQ(cycle_step(k.t, k.n, k.span), k.result) << k.t << ", " << k.n << ", " << k.span;
    }
}

// A clock that went negative (it never should) still gives a step from 0 to n - 1: scenes index pictures by it.
TEST(CycleStep, ANegativeClockCountsBackFromThePeriodsEnd)
{
    // With n 2 and span 15 the period is 30, so -16 counts as 14, which is step 0.
    const CycleCase cases[] = {
        {-1, 2, 15, 1}, {-15, 2, 15, 1},       {-16, 2, 15, 0},       {-30, 2, 15, 0},
        {-1, 4, 2, 3},  {INT32_MIN, 2, 15, 1}, {INT32_MIN, 5, 10, 0}, {-1, 1000, 5, 231},
    };
    for (const CycleCase& k : cases) {
        EXPECT_EQ(cycle_step(k.t, k.n, k.span), k.result) << k.t << ", " << k.n << ", " << k.span;
    }
}

struct WaveTest : ::testing::Test {
    std::vector<uint8_t> table = std::vector<uint8_t>(WAVE_TABLE_SIZE);

    void SetUp() override
    {
        for (int32_t k = 0; k < WAVE_TABLE_SIZE; k++) {
            // As 37 is odd, any 256 consecutive entries differ, so a read from a neighbouring
            // index shows.
            table[k] = static_cast<uint8_t>(k * 37 + 11);
        }
        img_mapper.pixels = table.data();
    }
    // The pointer is cleared before the fixture's vector frees the memory behind it.
    void TearDown() override { img_mapper.pixels = nullptr; }
};

struct WaveCase {
    uint8_t entry;
    int32_t amp;
    uint8_t result;
};

TEST_F(WaveTest, ScalesTheEntryTruncatesAndWraps)
{
    // The product is divided by 255, then cut to 8 bits: 200 * 400 / 255 gives 313, stored as 57.
    const WaveCase cases[] = {
        {0, 200, 0}, {255, 200, 200}, {255, 255, 255}, {128, 5, 2}, {1, 254, 0}, {255, 640, 128}, {200, 400, 57},
    };
    for (const WaveCase& k : cases) {
        table[500] = k.entry;
        EXPECT_EQ(wave(500 * 3 + 1, 3, k.amp), k.result) << int{k.entry} << " x " << k.amp;
    }
}

TEST_F(WaveTest, HoldsEachEntryForDivUnitsAndStartsOverAfterTheTable)
{
    const int32_t div = 3;
    for (int32_t m : {0, 1, 700, WAVE_TABLE_SIZE - 1}) {
        const uint8_t first = wave(m * div, div, 255);
        EXPECT_EQ(first, table[m]);
        for (int32_t t = m * div; t < m * div + div; t++) {
            EXPECT_EQ(wave(t, div, 255), first) << t;
            EXPECT_EQ(wave(WAVE_TABLE_SIZE * div + t, div, 255), first) << t;
        }
    }
    EXPECT_EQ(wave(WAVE_TABLE_SIZE * div, div, 255), table[0]);
}

// The index of a negative clock is taken modulo the table, so it never reads before the table.
TEST_F(WaveTest, ANegativeClockReadsInsideTheTable)
{
    // Division truncates towards zero before the wrap: -7 / 3 is -2, hence entry 65534.
    const struct {
        int32_t t, div;
        int32_t entry;
    } cases[] = {{-1, 1, 65535}, {-65536, 1, 0}, {-7, 3, 65534}, {INT32_MIN, 1, 0}, {INT32_MIN + 1, 5, 26215}};
    for (const auto& k : cases) {
        EXPECT_EQ(wave(k.t, k.div, 255), table[k.entry]) << k.t << " / " << k.div;
    }
}

}  // namespace
