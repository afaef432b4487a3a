// The figures of the mix and of the score, from a render and from the module's patterns.
#include "listening.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <libopenmpt/libopenmpt.hpp>
#include <set>
#include <stdexcept>

namespace {

constexpr double ONSET_SECONDS = 0.06;  // half a row at the demo's tempo
constexpr double HIGH_HZ = 2000;

// The floor keeps silence finite: a power of 0 reads as -200 dB instead of minus infinity.
double db(double power) { return 10 * std::log10(std::max(power, 1e-20)); }

// Clamps at both ends, so a time before the start gives frame 0 and one past the end gives the
// frame count. Ranges built from it stay inside the buffers, though they may be empty.
size_t frame_at(const Render& r, double seconds)
{
    return std::min(r.left.size(), static_cast<size_t>(std::max(0.0, seconds * r.rate)));
}

// Mean of (L^2 + R^2) / 2 over [from, to): a full-scale sine has -3 dBFS.
double power(const std::vector<float>& left, const std::vector<float>& right, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; i++) {
        sum += (double{left[i]} * left[i] + double{right[i]} * right[i]) / 2;
    }
    // An empty range has power 0, which db() turns into its -200 dB floor.
    return to > from ? sum / static_cast<double>(to - from) : 0;
}

double power(const Render& r, double from, double to)
{
    return power(r.left, r.right, frame_at(r, from), frame_at(r, to));
}

// A fourth-order Butterworth high-pass: two biquads (RBJ's form) with the Butterworth Qs.
std::vector<float> high_pass(const std::vector<float>& x, double rate, double hz)
{
    // Both sections run in place over this copy, the second reading what the first wrote. The
    // result has the length of the input, so frame numbers taken from the render also fit the
    // filtered signal.
    std::vector<float> y = x;
    for (double q : {0.54119610, 1.3065630}) {
        double w = 2 * M_PI * hz / rate;
        double alpha = std::sin(w) / (2 * q);
        double c = std::cos(w);
        double a0 = 1 + alpha;
        // b0 + b1 + b2 is 0, which is what removes a constant offset. All coefficients are already
        // divided by a0, so the loop below needs no division.
        double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0;
        double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& v : y) {
            // The input is kept before v is overwritten, since x1 must remember what came in and
            // not what went out.
            double in = v;
            double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = out;
            v = static_cast<float>(out);
        }
    }
    return y;
}

// Reads a little-endian number of up to four bytes, starting at the highest: 44 AC 00 00 gives
// 0xAC44, or 44100. The cast to uint8_t stops a negative char from spreading its sign over the
// upper bits, and at() throws if the read leaves the buffer.
uint32_t le(const std::vector<char>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) {
        v = v << 8 | static_cast<uint8_t>(b.at(at + static_cast<size_t>(i)));
    }
    return v;
}

}  // namespace

Render render_with_libopenmpt(const std::vector<uint8_t>& module, int rate)
{
    openmpt::module mod(module);
    Render r;
    r.rate = rate;
    std::vector<float> left(4096), right(4096);
    // read() returns 0 once the song is over, which ends the loop. The last block may be short, so
    // only the n frames delivered are appended.
    while (size_t n = mod.read(rate, left.size(), left.data(), right.data())) {
        r.left.insert(r.left.end(), left.begin(), left.begin() + static_cast<long>(n));
        r.right.insert(r.right.end(), right.begin(), right.begin() + static_cast<long>(n));
    }
    return r;
}

Render read_wav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path + ": cannot open");
    }
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error(path + ": not a WAV file");
    }
    uint32_t format = 0, channels = 0, bits = 0;
    Render r;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.data() + at, 4);
        size_t size = le(b, at + 4, 4);
        size_t body = at + 8;
        // Checked before any field is read, so the chunk bodies below lie wholly inside the
        // buffer.
        if (body + size > b.size()) {
            throw std::runtime_error(path + ": a chunk runs past the end");
        }
        if (id == "fmt " && size >= 16) {
            format = le(b, body, 2);
            channels = le(b, body + 2, 2);
            r.rate = le(b, body + 4, 4);
            bits = le(b, body + 14, 2);
        } else if (id == "data") {
            bool pcm16 = format == 1 && bits == 16;
            bool float32 = format == 3 && bits == 32;
            // The format fields are still 0 if the data chunk comes before the fmt chunk, so such
            // a file is refused here too.
            if (channels != 2 || !(pcm16 || float32)) {
                throw std::runtime_error(path + ": not stereo 16-bit or float samples");
            }
            // Steps by one stereo frame, 4 bytes for 16-bit samples and 8 for floats; an
            // incomplete frame at the end is dropped.
            for (size_t i = body; i + 2 * (bits / 8) <= body + size; i += 2 * (bits / 8)) {
                for (std::vector<float>* side : {&r.left, &r.right}) {
                    size_t s = i + (side == &r.left ? 0 : bits / 8);
                    if (pcm16) {
                        // Going through int16_t restores the sign: 0x8000 becomes -32768, then
                        // -1.0.
                        side->push_back(static_cast<int16_t>(le(b, s, 2)) / 32768.0f);
                    } else {
                        uint32_t u = le(b, s, 4);
                        float f = 0;
                        std::memcpy(&f, &u, 4);
                        side->push_back(f);
                    }
                }
            }
            return r;
        }
        // RIFF chunks are padded to an even length that their size field does not count: a body of
        // 5 bytes is followed by one pad byte.
        at = body + size + (size & 1);
    }
    throw std::runtime_error(path + ": no sample data");
}

SongTimes song_times(const std::vector<uint8_t>& module)
{
    openmpt::module mod(module);
    SongTimes t{};
    for (int order = 0; order < SONG_ORDERS; order++) {
        for (int row = 0; row < ROWS_PER_ORDER; row++) {
            // Seeking returns the new position in seconds, so each row's start time is found
            // without rendering audio.
            t.row[static_cast<size_t>(order)][static_cast<size_t>(row)] = mod.set_position_order_row(order, row);
        }
    }
    t.end = mod.get_duration_seconds();
    return t;
}

MixFigures measure_mix(const Render& render, const SongTimes& times, const FlashMap& flashes)
{
    MixFigures f{};
    // Index 0 gathers the light flashes, index 1 the heavy ones.
    double onset[2] = {0, 0};
    int count[2] = {0, 0};
    for (int order = 0; order < SONG_ORDERS; order++) {
        for (int row = 0; row < ROWS_PER_ORDER; row++) {
            Flash flash = flashes[static_cast<size_t>(order)][static_cast<size_t>(row)];
            if (flash != Flash::NONE) {
                double at = times.row[static_cast<size_t>(order)][static_cast<size_t>(row)];
                int k = flash == Flash::HEAVY ? 1 : 0;
                onset[k] += power(render, at, at + ONSET_SECONDS);
                count[k]++;
            }
        }
        double order_power = power(render, times.order_start(order), times.order_start(order + 1));
        f.order_db[static_cast<size_t>(order)] = db(order_power);
    }
    // Powers are averaged first and converted to decibels afterwards, so loud onsets weigh more
    // than in a mean of decibels. With no flash of a kind the divisor is 1 and the figure is the
    // -200 dB floor.
    f.light_onset_db = db(onset[0] / std::max(count[0], 1));
    f.heavy_onset_db = db(onset[1] / std::max(count[1], 1));

    // Covers orders 4 to 9, as the end is exclusive. The filter runs over the whole render and the
    // range is cut afterwards, so its start-up from zero state does not fall at the cut.
    size_t from = frame_at(render, times.order_start(4));
    size_t to = frame_at(render, times.order_start(10));
    f.high_share = power(high_pass(render.left, render.rate, HIGH_HZ), high_pass(render.right, render.rate, HIGH_HZ),
                         from, to) /
                   std::max(power(render.left, render.right, from, to), 1e-20);

    std::vector<float> mid(render.left.size()), side(render.left.size());
    for (size_t i = 0; i < mid.size(); i++) {
        mid[i] = (render.left[i] + render.right[i]) / 2;
        side[i] = (render.left[i] - render.right[i]) / 2;
    }
    size_t end = frame_at(render, times.order_start(11));
    // Passing the same signal as both channels makes power() return its plain mean square. Side
    // power 0.01 against mid power 0.1 gives -20 - (-10) = -10 dB; more negative means closer to
    // mono.
    f.side_to_mid_db = db(power(side, side, 0, end)) - db(power(mid, mid, 0, end));

    float peak = 0;
    for (size_t i = 0; i < render.left.size(); i++) {
        peak = std::max({peak, std::fabs(render.left[i]), std::fabs(render.right[i])});
    }
    // A peak is an amplitude, hence 20 and not 10 times the logarithm; the floor of 1e-10 again
    // means -200 dB.
    f.peak_db = 20 * std::log10(std::max(peak, 1e-10f));
    f.seconds = static_cast<double>(render.left.size()) / render.rate;
    return f;
}

ScoreFigures measure_score(const std::vector<uint8_t>& module)
{
    openmpt::module mod(module);
    std::set<std::string> seen;
    std::set<std::string> effects;
    int bars = 0;
    int repeats = 0;
    for (int ch = 0; ch < mod.get_num_channels(); ch++) {
        // Walks the orders and not the patterns, so a pattern played at two orders has its bars
        // counted twice, the second time as repeats.
        for (int order = 0; order < mod.get_num_orders(); order++) {
            int pattern = mod.get_order_pattern(order);
            for (int bar = 0; bar < BARS_PER_ORDER; bar++) {
                // The channel number opens the key, so a bar repeats only an earlier one in its
                // own channel, and only if every cell's text matches.
                std::string text = std::to_string(ch) + ":";
                bool empty = true;
                for (int row = bar * ROWS_PER_BAR; row < (bar + 1) * ROWS_PER_BAR; row++) {
                    std::string cell = mod.format_pattern_row_channel(pattern, row, ch);
                    empty = empty && cell.find_first_not_of(". ") == std::string::npos;
                    text += cell + "|";
                    std::string effect = mod.format_pattern_row_channel_command(pattern, row, ch,
                                                                                openmpt::module::command_effect);
                    // A dot means no effect; effect 8, which sets the panning in XM, is left out
                    // of the list.
                    if (effect != "." && effect != "8") {
                        effects.insert(effect);
                    }
                }
                if (!empty) {
                    bars++;
                    // insert() reports false in second for a key already present. A bar heard
                    // three times in a channel adds 3 to bars and 2 to repeats.
                    repeats += seen.insert(text).second ? 0 : 1;
                }
            }
        }
    }
    ScoreFigures f{};
    f.repeat_share = bars > 0 ? static_cast<double>(repeats) / bars : 0;
    // The set is sorted and free of duplicates, so the string names each effect once, in an order
    // independent of where it occurs.
    for (const std::string& e : effects) {
        f.effects += e;
    }
    return f;
}
