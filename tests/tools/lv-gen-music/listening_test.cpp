// The mix and the score held to what a listener hears, over libopenmpt's render of the demo module.
#include <gtest/gtest.h>

#include <algorithm>

#include "listening.h"
#include "tools/lv-gen/music/music.h"

namespace {

class Listening : public testing::Test {
protected:
    // openmpt123's own rate; one render serves every case of a process.
    static void SetUpTestSuite()
    {
        const std::vector<uint8_t> bytes = compose_module(ModuleTempo::DEMO);
        mix = measure_mix(render_with_libopenmpt(bytes, 48000), song_times(bytes), flash_starts(fade_schedule));
        score = measure_score(bytes);
    }

    static double db(size_t order) { return mix.order_db[order]; }

    static inline MixFigures mix;
    static inline ScoreFigures score;
};

TEST_F(Listening, HeavyFlashesLandAtLeastAsHardAsLightOnes)
{
    EXPECT_GE(mix.heavy_onset_db, mix.light_onset_db);
}

TEST_F(Listening, IsBrightAndWideWithHeadroom)
{
    EXPECT_GE(mix.high_share, 0.08);
    EXPECT_GE(mix.side_to_mid_db, -12.0);
    EXPECT_LT(mix.peak_db, -1.0);
}

TEST_F(Listening, RisesToTheClimaxAfterABreakdown)
{
    double mean = 0;
    for (size_t order = 4; order <= 8; order++) {
        mean += db(order) / 5;
    }
    EXPECT_GE(db(9) - mean, 1.5);
    bool breakdown = false;
    for (size_t order = 5; order <= 8; order++) {
        breakdown = breakdown || db(order) <= std::min(db(order - 1), db(order + 1)) - 4.0;
    }
    EXPECT_TRUE(breakdown) << "no order of 5 to 8 is 4 dB under both its neighbours";
}

TEST_F(Listening, ScoreVariesItsBarsAndUsesTheTrackersEffects)
{
    EXPECT_LE(score.repeat_share, 0.35);
    EXPECT_GE(score.effects.size(), 4u) << score.effects;
}

}  // namespace
