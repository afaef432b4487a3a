// A moment in seconds as the command lines take it: digits, a point and up to three decimals, to the millisecond.
#include <gtest/gtest.h>

#include "common/seconds.h"

namespace {

struct SecondsCase {
    const char* text;
    bool read;
    uint32_t ms;
};

const SecondsCase SECONDS_CASES[] = {
    {"0", true, 0},
    {"80", true, 80000},
    {"12.5", true, 12500},
    {"0.125", true, 125},
    {"007.05", true, 7050},
    {"4294967.295", true, UINT32_MAX},
    {"4294967.296", false, 0},  // one past what 32 bits of milliseconds hold
    {"99999999999", false, 0},  // whole seconds past it
    {"1.2345", false, 0},       // finer than a millisecond
    {"1.", false, 0},
    {".5", false, 0},
    {"", false, 0},
    {"-1", false, 0},
    {"+1", false, 0},
    {" 1", false, 0},
    {"1 ", false, 0},
    {"1e3", false, 0},
    {"1,5", false, 0},
    {"inf", false, 0},
};

TEST(Seconds, AreDigitsAndUpToThreeDecimalsAndNothingElse)
{
    for (const SecondsCase& c : SECONDS_CASES) {
        uint32_t ms = 12345;
        EXPECT_EQ(parse_seconds(c.text, &ms), c.read) << "'" << c.text << "'";
        EXPECT_EQ(ms, c.read ? c.ms : 12345u) << "'" << c.text << "'";
    }
}

}  // namespace
