// music-figures: the listening figures of lv.xm from players' renders, for the record in the README.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "listening.h"
#include "tools/lv-gen/music/arrange.h"

namespace {

// Prints the measured figures of a module and of one or two renders of it as text. The score
// figures and the single-voice stems come from the module itself, while each WAV goes through
// measure_mix with the same song times and flash map, so that the renders can be compared order by
// order. Two renders add a line on how far they agree. Wrong arguments end with status 2, a module
// that cannot be opened or an exception with status 1.
const std::vector<int> PAD_STEM = {CH_PAD_LEFT,  CH_PAD_LEFT + 1,  CH_PAD_LEFT + 2,
                                   CH_PAD_RIGHT, CH_PAD_RIGHT + 1, CH_PAD_RIGHT + 2};

// The caller picks the stream: standard output when help was asked for, standard error when the
// arguments were wrong.
void usage(FILE* to)
{
    std::fprintf(to,
                 "usage: music-figures MODULE WAV [WAV]\n"
                 "Prints the score's figures of MODULE (an XM file) and the mix figures of each render of it;\n"
                 "with two renders (from two players), how far they agree.\n");
}

void print_mix(const char* name, const MixFigures& f)
{
    std::printf("%s: %.2f s, peak %.2f dBFS\n", name, f.seconds, f.peak_db);
    std::printf(
        "  onsets: heavy flashes %.2f dBFS, light flashes %.2f dBFS; rise in 30 ms: heavy %.2f dB, light %.2f dB\n",
        f.heavy_onset_db, f.light_onset_db, f.heavy_rise_db, f.light_rise_db);
    std::printf("  RMS of orders 4 to 9: %.2f dBFS\n", f.body_db);
    std::printf("  above 2 kHz in orders 4 to 9: %.1f %%; side against mid: %.1f dB\n", 100 * f.high_share,
                f.side_to_mid_db);
    std::printf("  order RMS, dBFS:");
    // Leaves out the last order, as the other per-order loops here do. Writing o + 1 < size()
    // rather than o < size() - 1 also keeps an empty container from wrapping round to a huge
    // bound.
    for (size_t o = 0; o + 1 < f.order_db.size(); o++) {
        std::printf(" %zu:%.1f", o, f.order_db[o]);
    }
    double mean = 0;
    for (size_t o = 4; o <= 8; o++) {
        // The plain mean of five decibel values, as in the listening test, so the printed
        // difference can be held against that test's goal.
        mean += f.order_db[o] / 5;
    }
    std::printf("\n  order 9 against the mean of orders 4 to 8: %+.2f dB\n", f.order_db[9] - mean);
    std::printf("  below 150 Hz in orders 4 to 9: %.1f %%; spectral centroid of orders 0 to 10: %.0f Hz\n",
                100 * f.low_share, f.centroid_hz);
    std::printf("  low band against the mid band, dB:");
    for (size_t o = 0; o + 1 < f.low_to_mid_db.size(); o++) {
        std::printf(" %zu:%+.1f", o, f.low_to_mid_db[o]);
    }
    std::printf("\n  onsets per second:");
    for (size_t o = 0; o + 1 < f.onsets_per_second.size(); o++) {
        std::printf(" %zu:%.1f", o, f.onsets_per_second[o]);
    }
    // The end() - 1 drops the last order from the range, so the index printed for the loudest is
    // one of orders 0 to 10.
    auto [quietest, loudest] = std::minmax_element(f.order_db.begin(), f.order_db.end() - 1);
    std::printf("\n  loudness range of orders 0 to 10: %.1f dB, loudest order %td\n", *loudest - *quietest,
                loudest - f.order_db.begin());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage(stdout);
        return 0;
    }
    // The program's name counts in argc, so 3 means one render and 4 means two.
    if (argc < 3 || argc > 4) {
        usage(stderr);
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "music-figures: cannot open %s\n", argv[1]);
            return 1;
        }
        // The stream iterators copy raw bytes without skipping white space. The extra parentheses
        // round the first argument keep the line from being read as a function declaration.
        std::vector<uint8_t> module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ScoreFigures score = measure_score(module);
        SongTimes times = song_times(module);
        std::printf("score: %.1f %% of the channel-bars repeat an earlier one; effects besides panning: %s\n",
                    100 * score.repeat_share, score.effects.c_str());
        std::printf("order 11 begins at %.2f s\n", times.order_start(11));
        std::printf("lead: %.0f %% of its notes off the beat, a range of %d semitones\n",
                    100 * score.lead_offbeat_share, score.lead_range);
        std::printf("drums: %d distinct kick bars in orders 4 to 9, %d of 20 drum bars as the order before's; fills in",
                    score.kick_bars, score.drum_bars_as_before);
        for (size_t o = 0; o < score.fill.size(); o++) {
            // An order without a fill gets an empty format; printf then ignores the surplus
            // argument, so nothing is printed.
            std::printf(score.fill[o] ? " %zu" : "", o);
        }
        std::printf("\n");
        const Render lead = stem_with_libopenmpt(module, {CH_LEAD}, 4, 10);
        // Covers the song from its start so that the song times fit it in the swing loop below;
        // the loudness comparison renders its own stem of orders 4 to 9 to match the lead's span.
        const Render pads = stem_with_libopenmpt(module, PAD_STEM, 0, 11);
        std::printf("lead alone against the pads alone, orders 4 to 9: %+.2f dB\n",
                    rms_db(lead) - rms_db(stem_with_libopenmpt(module, PAD_STEM, 4, 10)));
        std::printf("pads' centroid swing within a bar, each order's least (90th over 10th percentile):");
        for (int o = 0; o < 11; o++) {
            std::printf(" %d:%.2f", o, bar_centroid_swing(pads, times, o));
        }
        std::printf("\n");
        std::printf("kick alone in libopenmpt, orders 4 to 9: %.1f %% of its energy in 1 to 5 kHz\n",
                    100 * solo_band_share(module, CH_KICK, 1000, 5000));
        const FlashMap flashes = flash_starts(fade_schedule);
        std::vector<MixFigures> mixes;
        // The renders start at argv[2], after the program's name and the module.
        for (int i = 2; i < argc; i++) {
            mixes.push_back(measure_mix(read_wav(argv[i]), times, flashes));
            print_mix(argv[i], mixes.back());
        }
        if (mixes.size() == 2) {
            double worst = 0;
            size_t at = 0;
            for (size_t o = 0; o + 1 < SONG_ORDERS; o++) {
                double d = std::fabs(mixes[0].order_db[o] - mixes[1].order_db[o]);
                // Being strict, this keeps the first of equal differences; two renders with
                // identical figures report 0.00 dB at order 0.
                if (d > worst) {
                    worst = d;
                    at = o;
                }
            }
            // The first render's length over the second's: 1.0000 means equal lengths, and 1.0100
            // a first render 1 % longer.
            std::printf("agreement: lengths %.4f to 1; order RMS within %.2f dB (largest at order %zu of 0 to 10)\n",
                        mixes[0].seconds / mixes[1].seconds, worst, at);
        }
    } catch (const std::exception& e) {
        // Figures already printed stay on standard output, so a caller must go by the exit status
        // to know whether the report is complete.
        std::fprintf(stderr, "music-figures: %s\n", e.what());
        return 1;
    }
    return 0;
}
