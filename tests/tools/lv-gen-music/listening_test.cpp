// The mix and the score held to what a listener hears, over libopenmpt's render of the demo module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "listening.h"
#include "tools/lv-gen/music/arrange.h"
#include "tools/lv-gen/music/music.h"

namespace {

// Composes the demo module once, renders it and measures the sound and the score, then holds the
// figures to numeric goals. The suite's set-up fills the shared module bytes, mix and score
// figures before the first case, and the cases read them from there; the kick's case also measures
// one channel of the same bytes alone. A last test, outside the fixture, checks the onset counter
// itself on a synthetic signal.
class Listening : public testing::Test {
protected:
    // openmpt123's own rate; one render serves every case of a process.
    static void SetUpTestSuite()
    {
        bytes = compose_module(ModuleTempo::DEMO);
        // The order times and flash starts tell the measurement which stretch of the render
        // belongs to which order and flash, so they must come from the same module and schedule as
        // the sound.
        mix = measure_mix(render_with_libopenmpt(bytes, 48000), song_times(bytes), flash_starts(fade_schedule));
        score = measure_score(bytes);
    }

    static double db(size_t order) { return mix.order_db[order]; }

    static inline std::vector<uint8_t> bytes;
    static inline MixFigures mix;
    static inline ScoreFigures score;
};

TEST_F(Listening, HeavyFlashesLandAtLeastAsHardAsLightOnes)
{
    EXPECT_GE(mix.heavy_onset_db, mix.light_onset_db)
        << "goal: heavy flashes' onsets at least as loud as light ones'";
}

TEST_F(Listening, IsBrightAndWideWithHeadroom)
{
    EXPECT_GE(mix.high_share, 0.08) << "goal: at least 8 % of the energy of orders 4 to 9 above 2 kHz";
    EXPECT_GE(mix.side_to_mid_db, -12.0) << "goal: side within 12 dB of mid";
    EXPECT_LT(mix.peak_db, -1.0) << "goal: peak under -1 dBFS";
}

TEST_F(Listening, StandsOnALowEndWithAKickThatClicks)
{
    EXPECT_GE(mix.low_share, 0.30) << "goal: at least 30 % of the energy of orders 4 to 9 below 150 Hz";
    for (size_t order = 4; order <= 9; order++) {
        EXPECT_GE(mix.low_to_mid_db[order], -3.0)
            << "goal: the band below 150 Hz at most 3 dB under 150 Hz to 2 kHz, order " << order;
    }
    EXPECT_LT(mix.centroid_hz, 700.0) << "goal: spectral centroid of orders 0 to 10 under 700 Hz";
    EXPECT_GE(solo_band_share(bytes, CH_KICK, 1000, 5000), 0.05)
        << "goal: at least 5 % of the kick's energy in 1 to 5 kHz (its click)";
    // Its body rings at 48 Hz: far more of its energy an octave around that than an octave above.
    const double body = solo_band_share(bytes, CH_KICK, 34, 68);
    // An octave centred on 48 Hz runs from 48/√2 to 48·√2, about 34 to 68 Hz; the band compared
    // with it is the next octave, 68 to 136 Hz.
    const double octave_up = solo_band_share(bytes, CH_KICK, 68, 136);
    EXPECT_GT(body, 2 * octave_up) << "goal: the kick's fundamental near 48 Hz";
}

// The calm opening and close still carry a pulse, and the whole rises and falls around the climax.
TEST_F(Listening, OpensAndClosesOnAPulseAndSpansAnArc)
{
    for (size_t order : {0, 1, 10}) {
        EXPECT_GE(mix.onsets_per_second[order], 2.0) << "goal: at least 2 onsets a second, order " << order;
    }
    // The range stops after order 10, and the results are iterators, so the loudest one's distance
    // from begin() is its order number.
    auto [quietest, loudest] = std::minmax_element(mix.order_db.begin(), mix.order_db.begin() + 11);
    EXPECT_GE(*loudest - *quietest, 9.0) << "goal: at least 9 dB between the loudest and the quietest of orders 0 to 10";
    EXPECT_EQ(loudest - mix.order_db.begin(), 9) << "goal: the climax, order 9, the loudest";
}

TEST_F(Listening, RisesToTheClimaxAfterABreakdown)
{
    double mean = 0;
    for (size_t order = 4; order <= 8; order++) {
        mean += db(order) / 5;
    }
    EXPECT_GE(db(9) - mean, 1.5) << "goal: order 9 at least 1.5 dB over the mean of orders 4 to 8";
    bool breakdown = false;
    for (size_t order = 5; order <= 8; order++) {
        // The quieter neighbour sets the bar: with neighbours at -14 and -16 dB, the order must
        // lie at -20 dB or lower. Order 8 is compared with the climax, order 9.
        breakdown = breakdown || db(order) <= std::min(db(order - 1), db(order + 1)) - 4.0;
    }
    EXPECT_TRUE(breakdown) << "goal: a breakdown, an order of 5 to 8 at least 4 dB under both its neighbours";
}

TEST_F(Listening, ScoreVariesItsBarsAndUsesTheTrackersEffects)
{
    EXPECT_LE(score.repeat_share, 0.35) << "goal: at most 35 % of the channel-bars repeat an earlier one exactly";
    EXPECT_GE(score.effects.size(), 4u) << "goal: at least 4 kinds of effect besides panning, found " << score.effects;
}

// The onset count hears a struck note as one onset and a held, beating chord as none.
TEST(Onsets, CountStrikesNotTheBeatingOfHeldNotes)
{
    constexpr double RATE = 48000;
    std::vector<float> mono(static_cast<size_t>(4 * RATE));
    uint32_t noise = 1;
    for (size_t i = 0; i < mono.size(); i++) {
        double t = static_cast<double>(i) / RATE;
        // The 220 and 221.5 Hz tones beat 1.5 times a second, so the level swells and fades with
        // no new note struck.
        double held = 0.1 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 221.5 * t) +
                             std::sin(2 * M_PI * 330 * t));
        double since_strike = std::fmod(t, 0.25);
        // A fixed seed and unsigned wrap-around give the same noise on every run, so the count
        // cannot vary.
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 lie from 0 to just under 2; taking 1 away centres them
        // on zero.
        double white = static_cast<double>(noise >> 8) / (1 << 23) - 1;
        // Strikes start at 2 s and fall by e^-15 within their quarter second, so each has died
        // away before the next.
        double strike = t >= 2 ? 0.05 * std::exp(-since_strike * 60) * white : 0;
        mono[i] = static_cast<float>(held + strike);
    }
    const std::vector<double> onsets = onset_times(mono, RATE);
    // The limit is a little under 2 s, so an onset placed slightly ahead of the first strike is
    // not charged to the chord.
    auto before = std::count_if(onsets.begin(), onsets.end(), [](double t) { return t < 1.9; });
    EXPECT_EQ(before, 0) << "onsets in the held chord";
    // Strikes at 2.0, 2.25 and so on to 3.75 s make eight within the four seconds of signal.
    EXPECT_EQ(onsets.size() - static_cast<size_t>(before), 8u) << "strikes every quarter second for 2 s";
}

}  // namespace
