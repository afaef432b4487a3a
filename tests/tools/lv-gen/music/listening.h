// The module heard as a listener hears it: a render, where its rows fall, and the figures the mix is held to.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lv-gen/music/flashes.h"

struct Render {
    double rate = 0;
    std::vector<float> left;
    std::vector<float> right;
};

// The whole song as libopenmpt renders it with its defaults, as openmpt123 does.
Render render_with_libopenmpt(const std::vector<uint8_t>& module, int rate);

// A stereo WAV of 16-bit integers or 32-bit floats, as xmp and openmpt123 write them. Throws
// std::runtime_error for anything else.
Render read_wav(const std::string& path);

// When each row of the song starts, in seconds, as libopenmpt times the module.
struct SongTimes {
    std::array<std::array<double, ROWS_PER_ORDER>, SONG_ORDERS> row;
    double end;  // the song's length
    double order_start(int order) const { return order < SONG_ORDERS ? row[static_cast<size_t>(order)][0] : end; }
};
SongTimes song_times(const std::vector<uint8_t>& module);

struct MixFigures {
    double heavy_onset_db;                              // mean power over the first 60 ms of the heavy-flash rows, dBFS
    double light_onset_db;                              // and of the light-flash rows
    double high_share;                                  // share of the energy above 2 kHz in orders 4 to 9
    double side_to_mid_db;                              // energy of (L - R) / 2 against (L + R) / 2, orders 0 to 10
    std::array<double, SONG_ORDERS> order_db;           // RMS of each order, dBFS
    double peak_db;                                     // the largest sample, dBFS
    double seconds;                                     // the render's length
    double low_share;                                   // share of the energy below 150 Hz in orders 4 to 9
    std::array<double, SONG_ORDERS> low_to_mid_db;      // each order's band below 150 Hz against 150 Hz to 2 kHz
    double centroid_hz;                                 // the power-weighted mean frequency of orders 0 to 10
    std::array<double, SONG_ORDERS> onsets_per_second;  // each order's, as spectral flux finds them
    double body_db;                                     // RMS of orders 4 to 9 together, dBFS
    double heavy_rise_db;  // the first 30 ms of the heavy-flash rows against the 30 ms before them, on average
    double light_rise_db;  // and of the light-flash rows
};
MixFigures measure_mix(const Render& render, const SongTimes& times, const FlashMap& flashes);

// When notes strike in a mono signal, in seconds: peaks of the spectral flux (see listening.cpp).
std::vector<double> onset_times(const std::vector<float>& mono, double rate);

// The share of one channel's energy between low_hz and high_hz over orders 4 to 9, that channel alone
// in libopenmpt's render.
double solo_band_share(const std::vector<uint8_t>& module, int channel, double low_hz, double high_hz);

// Only the given channels heard, in libopenmpt's render from the start of order `from` to that of order `to`.
Render stem_with_libopenmpt(const std::vector<uint8_t>& module, const std::vector<int>& channels, int from, int to);

// The least centroid swing of one order's bars (each bar holds one chord), in a stem rendered from order 0.
double bar_centroid_swing(const Render& stem, const SongTimes& times, int order);

// The RMS of a whole render, dBFS.
double rms_db(const Render& render);

// How far the brightness of a stem moves between `from` and `to` seconds into it: the 90th percentile of its
// frames' centroids (frames of 2048 every 1024, those within 30 dB of the loudest) over the 10th.
double centroid_swing(const Render& render, double from, double to);

struct ScoreFigures {
    double repeat_share;        // channel-bars that repeat an earlier bar of their channel exactly, of those not empty
    std::string effects;        // the effect letters the patterns use, panning left out, each once
    double lead_offbeat_share;  // the lead's notes that start off the beat (not on a row divisible by 4)
    int lead_range;             // semitones from the lead's lowest note to its highest
    int kick_bars;              // distinct bars of the kick's channel in orders 4 to 9
    int drum_bars_as_before;    // bars of orders 5 to 9 whose drums (kick, snare, toms) equal the order before's
    std::array<bool, SONG_ORDERS> fill;  // at least 4 strikes of the drums in the order's last 8 rows, rolls
                                         // counted by their strikes
};
ScoreFigures measure_score(const std::vector<uint8_t>& module);
