// The mix and the score held to what a listener hears, over libopenmpt's render of the demo module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "listening.h"
#include "tools/lv-gen/music/arrange.h"
#include "tools/lv-gen/music/music.h"

namespace {

// Holds the demo song to numeric goals, some measured on rendered sound and some on the written
// notes. The suite set-up composes the module once, renders it at 48 kHz and keeps the bytes, the
// mix figures and the score figures in static members that the fixture's cases read. Cases that
// judge a single voice or group render a stem from those same bytes. The Score test reads the SONG
// tables directly, without a render, and the Onsets test feeds onset_times a synthetic signal
// whose answer is known beforehand.
class Listening : public testing::Test {
protected:
    // openmpt123's own rate; one render serves every case of a process.
    static void SetUpTestSuite()
    {
        // The bytes must come first, because the render, the song times and the score figures are
        // all taken from them.
        bytes = compose_module(ModuleTempo::DEMO);
        mix = measure_mix(render_with_libopenmpt(bytes, 48000), song_times(bytes), flash_starts(fade_schedule));
        score = measure_score(bytes);
    }

    static double db(size_t order) { return mix.order_db[order]; }

    static inline const std::vector<int> PAD_CHANNELS = {CH_PAD_LEFT,  CH_PAD_LEFT + 1,  CH_PAD_LEFT + 2,
                                                         CH_PAD_RIGHT, CH_PAD_RIGHT + 1, CH_PAD_RIGHT + 2};

    // Static because gtest builds a new fixture object for each case, while these are filled once.
    // A case that changed them would make later results depend on the order of the cases.
    static inline std::vector<uint8_t> bytes;
    static inline MixFigures mix;
    static inline ScoreFigures score;
};

TEST_F(Listening, HeavyFlashesLandAtLeastAsHardAsLightOnes)
{
    EXPECT_GE(mix.heavy_onset_db, mix.light_onset_db) << "goal: heavy flashes' onsets at least as loud as light ones'";
    EXPECT_GT(mix.heavy_rise_db, mix.light_rise_db)
        << "goal: the hits under long flashes rise more in their first 30 ms than those under short ones";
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
    // Checked order by order, so one thin order cannot hide behind the others as it could in the
    // share over orders 4 to 9 above.
    for (size_t order = 4; order <= 9; order++) {
        EXPECT_GE(mix.low_to_mid_db[order], -3.0)
            << "goal: the band below 150 Hz at most 3 dB under 150 Hz to 2 kHz, order " << order;
    }
    EXPECT_LT(mix.centroid_hz, 700.0) << "goal: spectral centroid of orders 0 to 10 under 700 Hz";
    EXPECT_GE(solo_band_share(bytes, CH_KICK, 1000, 5000), 0.05)
        << "goal: at least 5 % of the kick's energy in 1 to 5 kHz (its click)";
    // Its body rings at 48 Hz: far more of its energy an octave around that than an octave above.
    const double body = solo_band_share(bytes, CH_KICK, 34, 68);
    // Both bands are one octave wide, so the comparison is fair: 34 and 68 Hz lie half an octave
    // either side of 48 Hz (48 / 1.414 is about 34), and 136 is twice 68.
    const double octave_up = solo_band_share(bytes, CH_KICK, 68, 136);
    EXPECT_GT(body, 2 * octave_up) << "goal: the kick's fundamental near 48 Hz";
}

// The calm opening and close still carry a pulse, and the whole rises and falls around the climax.
TEST_F(Listening, OpensAndClosesOnAPulseAndSpansAnArc)
{
    for (size_t order : {0, 1, 10}) {
        EXPECT_GE(mix.onsets_per_second[order], 2.0) << "goal: at least 2 onsets a second, order " << order;
    }
    // Stopping at begin + 11 leaves out order 11. On a tie minmax_element gives the first smallest
    // but the last largest, so an order 10 as loud as order 9 would fail the climax check below.
    auto [quietest, loudest] = std::minmax_element(mix.order_db.begin(), mix.order_db.begin() + 11);
    EXPECT_GE(*loudest - *quietest, 9.0)
        << "goal: at least 9 dB between the loudest and the quietest of orders 0 to 10";
    EXPECT_EQ(loudest - mix.order_db.begin(), 9) << "goal: the climax, order 9, the loudest";
}

TEST_F(Listening, RisesToTheClimaxAfterABreakdown)
{
    EXPECT_GE(db(9) - db(8), 2.0) << "goal: order 9 at least 2 dB over order 8";
    double mean = 0;
    for (size_t order = 4; order <= 8; order++) {
        // Five orders, each weighted by a fifth: this is a mean of decibel values, not of
        // energies.
        mean += db(order) / 5;
    }
    EXPECT_GE(db(9) - mean, 1.5) << "goal: order 9 at least 1.5 dB over the mean of orders 4 to 8";
    bool breakdown = false;
    for (size_t order = 5; order <= 8; order++) {
        // The quieter neighbour sets the bar: with neighbours at -16 and -18 dB the order must be
        // at -22 dB or lower. The loop ends at order 8, whose upper neighbour is the climax.
        breakdown = breakdown || db(order) <= std::min(db(order - 1), db(order + 1)) - 4.0;
    }
    EXPECT_TRUE(breakdown) << "goal: a breakdown, an order of 5 to 8 at least 4 dB under both its neighbours";
}

TEST_F(Listening, ScoreVariesItsBarsAndUsesTheTrackersEffects)
{
    EXPECT_LE(score.repeat_share, 0.35) << "goal: at most 35 % of the channel-bars repeat an earlier one exactly";
    // The length of the string is taken as the number of kinds, one character for each.
    EXPECT_GE(score.effects.size(), 4u) << "goal: at least 4 kinds of effect besides panning, found " << score.effects;
}

// The hook: a lead that leans off the beat, spans more than an octave and a half and stands over the pads.
TEST_F(Listening, LeadsWithAHookOverThePads)
{
    EXPECT_GE(score.lead_offbeat_share, 0.30) << "goal: at least 30 % of the lead's notes off the beat";
    EXPECT_GE(score.lead_range, 17) << "goal: the lead spans at least 17 semitones";
    // The end order is exclusive, so 4, 10 covers orders 4 to 9. Both stems take the same span,
    // which makes their RMS levels comparable.
    const double lead = rms_db(stem_with_libopenmpt(bytes, {CH_LEAD}, 4, 10));
    const double pads = rms_db(stem_with_libopenmpt(bytes, PAD_CHANNELS, 4, 10));
    EXPECT_GE(lead - pads, 2.0) << "goal: the lead alone at least 2 dB over the pads alone in orders 4 to 9";
}

TEST_F(Listening, DrumsDevelopFromOrderToOrder)
{
    EXPECT_GE(score.kick_bars, 6) << "goal: at least 6 distinct kick bars in orders 4 to 9";
    // Five orders of four bars give the 20; at least half of them must therefore differ from the
    // order before.
    EXPECT_LE(score.drum_bars_as_before, 10)
        << "goal: at most 10 of the 20 drum bars of orders 5 to 9 as the order before's";
    // Tests the pairs 3 and 4 up to 8 and 9, so two neighbouring orders without a fill are enough
    // to fail.
    for (size_t order = 3; order < 9; order++) {
        EXPECT_TRUE(score.fill[order] || score.fill[order + 1])
            << "goal: a fill at least every other order, none in orders " << order << " and " << order + 1;
    }
}

TEST_F(Listening, SoundsFullAndMoves)
{
    EXPECT_GE(mix.body_db, -17.0) << "goal: RMS of orders 4 to 9 at least -17 dBFS";
    EXPECT_LE(mix.peak_db, -1.0) << "goal: peak at most -1 dBFS";
    // Rendered from order 0, although only orders 4 to 9 are judged, so that positions in the stem
    // match the song times, which count from the start of the song.
    const Render pads = stem_with_libopenmpt(bytes, PAD_CHANNELS, 0, 11);
    const SongTimes times = song_times(bytes);
    for (int order = 4; order <= 9; order++) {
        EXPECT_GE(bar_centroid_swing(pads, times, order), 1.2)
            << "goal: the pads' centroid moving by at least 20 % within each bar, order " << order;
    }
}

// The score as written: the bell foretells the hook, no two orders share a chord loop, and the climax brings a
// chord not heard before it.
TEST(Score, FortellsTheHookAndMovesItsHarmony)
{
    // Turns a line of notes into the intervals between them, so that two melodies compare equal
    // even when one is transposed. Bars, dots, dashes and empty words from doubled spaces are
    // dropped, so rhythm plays no part. A line of n notes gives n - 1 steps.
    auto pitches = [](const char* line) {
        std::vector<int> steps;
        std::string_view rest(line);
        std::vector<std::string_view> words;
        while (!rest.empty()) {
            size_t end = rest.find(' ');
            std::string_view word = rest.substr(0, end);
            if (!word.empty() && word != "|" && word != "." && word != "-") {
                words.push_back(word);
            }
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        // Semitone steps between successive notes, from the letters, accidentals and octaves.
        static const int LETTER[7] = {9, 11, 0, 2, 4, 5, 7};
        int before = 0;
        for (size_t i = 0; i < words.size(); i++) {
            std::string_view w = words[i];
            // C#5 gives 0 + 1 + 60 = 61 and A4 gives 9 + 0 + 48 = 57. The octave is the last
            // character, so it must be a single digit.
            int pitch = LETTER[w[0] - 'A'] + (w[1] == '#' ? 1 : w[1] == 'b' ? -1 : 0) + 12 * (w.back() - '0');
            if (i > 0) {
                steps.push_back(pitch - before);
            }
            before = pitch;
        }
        return steps;
    };
    const std::vector<int> hook = pitches(SONG[4].lead);
    // Must stop the test here, since a shorter hook would make begin() + 3 below run past its end.
    ASSERT_GE(hook.size(), 3u);
    const std::vector<int> head(hook.begin(), hook.begin() + 3);
    bool foretold = false;
    for (int order : {0, 1}) {
        const std::vector<int> bell = pitches(SONG[order].bell);
        // The three steps must follow one another in the bell without a gap; they stand for four
        // notes.
        foretold = foretold || std::search(bell.begin(), bell.end(), head.begin(), head.end()) != bell.end();
    }
    EXPECT_TRUE(foretold) << "goal: the bell plays the hook's first four notes in order 0 or 1";

    std::set<std::string> loops;
    std::set<std::string> heard;
    for (int order = 0; order <= 10; order++) {
        // The insert reports false when the same text is already in the set, so loops are compared
        // as written.
        EXPECT_TRUE(loops.insert(SONG[order].chords).second)
            << "goal: no two orders the same chord loop, order " << order;
        std::vector<std::string> chords;
        std::string_view rest(SONG[order].chords);
        bool new_chord = false;
        while (!rest.empty()) {
            size_t end = rest.find(' ');
            std::string chord(rest.substr(0, end));
            // Looks only at chords of earlier orders, because this order's own chords join the
            // heard set after its check. Adding them sooner would make a chord repeated within the
            // order hide nothing, but would blur what counts as new.
            new_chord = new_chord || heard.count(chord) == 0;
            chords.push_back(chord);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        if (order == 9) {
            EXPECT_TRUE(new_chord) << "goal: the climax brings a chord heard first there";
        }
        heard.insert(chords.begin(), chords.end());
    }
}

// The onset count hears a struck note as one onset and a held, beating chord as none.
TEST(Onsets, CountStrikesNotTheBeatingOfHeldNotes)
{
    constexpr double RATE = 48000;
    std::vector<float> mono(static_cast<size_t>(4 * RATE));
    uint32_t noise = 1;
    for (size_t i = 0; i < mono.size(); i++) {
        double t = static_cast<double>(i) / RATE;
        // The tones at 220 and 221.5 Hz beat 1.5 times a second, a swelling that a naive level
        // detector could take for strikes.
        double held =
            0.1 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 221.5 * t) + std::sin(2 * M_PI * 330 * t));
        double since_strike = std::fmod(t, 0.25);
        // A fixed seed and wrapping 32-bit arithmetic give the same noise on each run. The top 24
        // bits, divided by 2^23 and less 1, fall in the range from -1 up to but not including 1.
        noise = noise * 1664525u + 1013904223u;
        double white = static_cast<double>(noise >> 8) / (1 << 23) - 1;
        // Strikes start at 2 s and fade with a time constant of 1/60 s, so each has died away
        // before the next, 0.25 s later. They fall at 2.00, 2.25 and so on to 3.75, which makes
        // eight.
        double strike = t >= 2 ? 0.05 * std::exp(-since_strike * 60) * white : 0;
        mono[i] = static_cast<float>(held + strike);
    }
    const std::vector<double> onsets = onset_times(mono, RATE);
    // The limit is 1.9 and not 2.0 so that a first strike reported slightly early is not blamed on
    // the held chord.
    auto before = std::count_if(onsets.begin(), onsets.end(), [](double t) { return t < 1.9; });
    EXPECT_EQ(before, 0) << "onsets in the held chord";
    EXPECT_EQ(onsets.size() - static_cast<size_t>(before), 8u) << "strikes every quarter second for 2 s";
}

}  // namespace
