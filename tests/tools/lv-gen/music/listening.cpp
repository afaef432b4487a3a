// The figures of the mix and of the score, from a render and from the module's patterns.
#include "listening.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <fstream>
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>
#include <set>
#include <stdexcept>

#include "tools/lv-gen/music/arrange.h"

namespace {

// Turns a module or a recorded render into figures that tests can hold to limits. A render comes
// from libopenmpt or a WAV file; song_times gives the second at which each row starts, and
// measure_mix cuts the render at those times, then takes powers, filtered bands and spectra from
// the pieces. Seconds are the only link between the two, so a render given to measure_mix must
// start at the song's beginning and keep the module's tempo. measure_score needs no audio and
// reads the patterns alone.
constexpr double ONSET_SECONDS = 0.06;  // half a row at the demo's tempo
constexpr double RISE_SECONDS = 0.03;
constexpr double HIGH_HZ = 2000;
constexpr double LOW_HZ = 150;

// Takes a power, not an amplitude, hence the factor 10. The floor of 1e-20 makes silence -200 dB
// instead of minus infinity, so the difference of two levels stays finite.
double db(double power)
{
    return 10 * std::log10(std::max(power, 1e-20));
}

// Clamps at both ends: a time before zero gives frame 0 and one past the end gives the size, so a
// range built from two calls may be empty but stays inside the left channel.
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
    // An empty range counts as silence, which db then shows as -200.
    return to > from ? sum / static_cast<double>(to - from) : 0;
}

double power(const Render& r, double from, double to)
{
    return power(r.left, r.right, frame_at(r, from), frame_at(r, to));
}

// A fourth-order Butterworth high-pass or low-pass: two biquads (RBJ's form) with the Butterworth Qs.
std::vector<float> butterworth(const std::vector<float>& x, double rate, double hz, bool high)
{
    std::vector<float> y = x;
    // The second section filters the output of the first. Each has a gain equal to its Q at the
    // corner, and the two Qs multiply to 0.7071, which puts the whole filter 3 dB down at hz.
    for (double q : {0.54119610, 1.3065630}) {
        double w = 2 * M_PI * hz / rate;
        double alpha = std::sin(w) / (2 * q);
        double c = std::cos(w);
        double a0 = 1 + alpha;
        // All coefficients are divided by a0 so that the loop needs no division. For the low-pass
        // at 0 Hz, both b0 + b1 + b2 and 1 + a1 + a2 come to (2 - 2c) / a0, a gain of 1.
        double b0 = (high ? 1 + c : 1 - c) / 2 / a0, b1 = (high ? -(1 + c) : 1 - c) / a0, b2 = b0;
        double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
        // Each section starts from silence, so the first frames of the output carry a settling
        // transient.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& v : y) {
            double in = v;
            double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = out;
            // Only the stored sample is rounded to float; the feedback keeps its double precision,
            // which matters when hz is far below the rate.
            v = static_cast<float>(out);
        }
    }
    return y;
}

std::vector<float> high_pass(const std::vector<float>& x, double rate, double hz)
{
    return butterworth(x, rate, hz, true);
}

std::vector<float> low_pass(const std::vector<float>& x, double rate, double hz)
{
    return butterworth(x, rate, hz, false);
}

// In place, radix 2; the size a power of two.
void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // Puts the input in bit-reversed order, with j counting from the top bit down. For n = 8, j
    // runs 4, 2, 6, 1, 5, 3, 7, and the test i < j swaps each pair once (1 with 4, 3 with 6)
    // instead of swapping it back.
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Joins neighbouring transforms of len / 2 into one of len, until a single one covers the
    // input. The result is not scaled, so magnitudes grow with n.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; k++) {
                std::complex<double> u = a[i + k];
                std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= turn;
            }
        }
    }
}

// The power spectrum (bins 0 to n / 2) of the Hann-windowed frame of mono from `at`.
std::vector<double> spectrum(const std::vector<float>& mono, size_t at, size_t n)
{
    std::vector<std::complex<double>> a(n);
    // Where the signal ends inside the frame, the rest stays zero. n must be a power of two for
    // fft.
    for (size_t i = 0; i < n && at + i < mono.size(); i++) {
        a[i] = mono[at + i] * 0.5 * (1 - std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n)));
    }
    fft(a);
    std::vector<double> p(n / 2 + 1);
    for (size_t k = 0; k < p.size(); k++) {
        p[k] = std::norm(a[k]);
    }
    return p;
}

// Adds up the bins of all frames before dividing, so loud frames weigh more than quiet ones. A
// tail shorter than 4096 frames is left out, and a range with no whole frame, or only silence,
// gives 0.
double centroid(const std::vector<float>& mono, double rate, size_t from, size_t to)
{
    constexpr size_t N = 4096;
    double weighted = 0, total = 0;
    for (size_t at = from; at + N <= to; at += N) {
        std::vector<double> p = spectrum(mono, at, N);
        // Bin 0 is skipped, since a constant offset would only pull the mean towards 0 Hz. At
        // 48000 Hz, bin 100 stands for 1171.875 Hz.
        for (size_t k = 1; k < p.size(); k++) {
            weighted += p[k] * static_cast<double>(k) * rate / N;
            total += p[k];
        }
    }
    return total > 0 ? weighted / total : 0;
}

// Reads a little-endian number from its highest byte down: the bytes 44 AC give 0xAC44, or 44100.
// The cast stops a negative char from filling the upper bits, and at() throws if the read leaves
// the buffer.
uint32_t le(const std::vector<char>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) {
        v = v << 8 | static_cast<uint8_t>(b.at(at + static_cast<size_t>(i)));
    }
    return v;
}

}  // namespace

// Frames of 1024 every 10 ms; a frame's flux is the summed rise of every bin's level, each bin's level taken as
// log(1 + 1000 |X|) of the spectrum scaled to full scale = 1, so a quiet note over silence and a loud one
// over a pad rise alike. An onset is a flux peak (the largest within 50 ms either side) above the mean of
// the surrounding half second by FLUX_MARGIN.
std::vector<double> onset_times(const std::vector<float>& mono, double rate)
{
    constexpr size_t N = 1024;
    constexpr double FLUX_MARGIN = 15.0;
    const size_t hop = static_cast<size_t>(rate / 100);
    std::vector<double> flux;
    std::vector<double> before;
    for (size_t at = 0; at + N <= mono.size(); at += hop) {
        std::vector<double> p = spectrum(mono, at, N);
        std::vector<double> level(p.size());
        double rise = 0;
        for (size_t k = 0; k < p.size(); k++) {
            // A full-scale sine centred on a bin has magnitude N / 4 here, half lost to the window
            // and half to the negative frequencies, so 4 / N brings it to 1.
            level[k] = std::log1p(1000 * std::sqrt(p[k]) * 4 / N);
            // The first frame has nothing to rise from and gets a flux of 0, so a sound already
            // present at time zero is not an onset.
            rise += before.empty() ? 0 : std::max(0.0, level[k] - before[k]);
        }
        flux.push_back(rise);
        before = std::move(level);
    }
    std::vector<double> onsets;
    // Counted in hops of 10 ms: 5 is the 50 ms for the peak test, and 25 is a quarter second on
    // each side for the mean.
    const long near = 5, around = 25;
    const long frames = static_cast<long>(flux.size());
    for (long t = 0; t < frames; t++) {
        bool peak = true;
        double mean = 0;
        long count = 0;
        for (long u = std::max(0L, t - around); u <= std::min(frames - 1, t + around); u++) {
            // An equal value later on is allowed but an equal one earlier is not, so a flat top
            // yields one onset, at its first frame.
            peak = peak && (std::abs(u - t) > near || flux[static_cast<size_t>(u)] < flux[static_cast<size_t>(t)] ||
                            (u >= t && flux[static_cast<size_t>(u)] == flux[static_cast<size_t>(t)]));
            mean += flux[static_cast<size_t>(u)];
            count++;
        }
        // The mean includes the peak itself and covers fewer frames near the ends, hence the
        // division by count.
        if (peak && flux[static_cast<size_t>(t)] > mean / static_cast<double>(count) + FLUX_MARGIN) {
            onsets.push_back(static_cast<double>(t) * static_cast<double>(hop) / rate);
        }
    }
    return onsets;
}

Render render_with_libopenmpt(const std::vector<uint8_t>& module, int rate)
{
    openmpt::module mod(module);
    Render r;
    r.rate = rate;
    std::vector<float> left(4096), right(4096);
    // The read returns 0 once the song has ended, which stops the loop. The last block may be
    // short, so only n frames are copied.
    while (size_t n = mod.read(rate, left.size(), left.data(), right.data())) {
        r.left.insert(r.left.end(), left.begin(), left.begin() + static_cast<long>(n));
        r.right.insert(r.right.end(), right.begin(), right.begin() + static_cast<long>(n));
    }
    return r;
}

// Walks the chunks and returns at the first data chunk. The format chunk must come before it:
// until then channels is 0, and the samples are refused.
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
        // Checked before the body is used, so a truncated file gives this error and not an
        // out-of-range exception from le.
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
            if (channels != 2 || !(pcm16 || float32)) {
                throw std::runtime_error(path + ": not stereo 16-bit or float samples");
            }
            // Steps by one stereo frame, 4 bytes for 16-bit samples and 8 for floats; an
            // incomplete frame at the end is dropped.
            for (size_t i = body; i + 2 * (bits / 8) <= body + size; i += 2 * (bits / 8)) {
                for (std::vector<float>* side : {&r.left, &r.right}) {
                    size_t s = i + (side == &r.left ? 0 : bits / 8);
                    if (pcm16) {
                        // The cast to int16_t restores the sign. Dividing by 32768 maps the lowest
                        // value to exactly -1 and the highest to just under 1.
                        side->push_back(static_cast<int16_t>(le(b, s, 2)) / 32768.0f);
                    } else {
                        uint32_t u = le(b, s, 4);
                        float f = 0;
                        // Copies the bit pattern; a cast would convert the integer's value
                        // instead.
                        std::memcpy(&f, &u, 4);
                        side->push_back(f);
                    }
                }
            }
            return r;
        }
        // Chunks are padded to an even length, and the pad byte is not part of size: a body of 5
        // bytes takes 6.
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
            // The seek returns the time of the position it reached, so the table comes from
            // libopenmpt's own timing and follows tempo changes without rendering.
            t.row[static_cast<size_t>(order)][static_cast<size_t>(row)] = mod.set_position_order_row(order, row);
        }
    }
    t.end = mod.get_duration_seconds();
    return t;
}

// Index 0 of the small arrays gathers the light flashes and index 1 the heavy ones. Filters and
// onset detection run over the whole render and are cut to orders afterwards, so no cut adds a
// filter transient.
MixFigures measure_mix(const Render& render, const SongTimes& times, const FlashMap& flashes)
{
    MixFigures f{};
    double onset[2] = {0, 0};
    double rise[2] = {0, 0};
    int count[2] = {0, 0};
    for (int order = 0; order < SONG_ORDERS; order++) {
        for (int row = 0; row < ROWS_PER_ORDER; row++) {
            Flash flash = flashes[static_cast<size_t>(order)][static_cast<size_t>(row)];
            if (flash != Flash::NONE) {
                double at = times.row[static_cast<size_t>(order)][static_cast<size_t>(row)];
                int k = flash == Flash::HEAVY ? 1 : 0;
                // Onsets are averaged as power, so the loudest count most, while the rises below
                // are averaged in decibels, so each flash counts alike.
                onset[k] += power(render, at, at + ONSET_SECONDS);
                rise[k] += db(power(render, at, at + RISE_SECONDS)) - db(power(render, at - RISE_SECONDS, at));
                count[k]++;
            }
        }
        double order_power = power(render, times.order_start(order), times.order_start(order + 1));
        f.order_db[static_cast<size_t>(order)] = db(order_power);
    }
    // With no flash of a kind, the count of 1 avoids dividing by zero: the onset figure becomes
    // -200 dB and the rise 0.
    f.light_onset_db = db(onset[0] / std::max(count[0], 1));
    f.heavy_onset_db = db(onset[1] / std::max(count[1], 1));
    f.light_rise_db = rise[0] / std::max(count[0], 1);
    f.heavy_rise_db = rise[1] / std::max(count[1], 1);

    size_t from = frame_at(render, times.order_start(4));
    // The start of order 10 is the end of order 9, as the ranges leave out their last frame.
    size_t to = frame_at(render, times.order_start(10));
    f.body_db = db(power(render.left, render.right, from, to));
    f.high_share =
        power(high_pass(render.left, render.rate, HIGH_HZ), high_pass(render.right, render.rate, HIGH_HZ), from, to) /
        std::max(power(render.left, render.right, from, to), 1e-20);

    // Equal channels give a side of zero and a mid equal to either channel; opposite ones give the
    // reverse.
    std::vector<float> mid(render.left.size()), side(render.left.size());
    for (size_t i = 0; i < mid.size(); i++) {
        mid[i] = (render.left[i] + render.right[i]) / 2;
        side[i] = (render.left[i] - render.right[i]) / 2;
    }
    size_t end = frame_at(render, times.order_start(11));
    // Passing one signal as both channels makes power return its plain mean square.
    f.side_to_mid_db = db(power(side, side, 0, end)) - db(power(mid, mid, 0, end));

    const std::vector<float> low = low_pass(mid, render.rate, LOW_HZ);
    // The band starts where low stops, so the two split the mid signal at LOW_HZ with only the
    // filters' slopes in common.
    const std::vector<float> band = low_pass(high_pass(mid, render.rate, LOW_HZ), render.rate, HIGH_HZ);
    f.low_share = power(low, low, from, to) / std::max(power(mid, mid, from, to), 1e-20);
    const std::vector<double> onsets = onset_times(mid, render.rate);
    for (int order = 0; order < SONG_ORDERS; order++) {
        double start = times.order_start(order);
        double stop = times.order_start(order + 1);
        size_t a = frame_at(render, start);
        size_t b = frame_at(render, stop);
        f.low_to_mid_db[static_cast<size_t>(order)] = db(power(low, low, a, b)) - db(power(band, band, a, b));
        // Half open, so an onset exactly on the border of two orders is counted once, in the later
        // one.
        auto in_order = [&](double t) { return t >= start && t < stop; };
        f.onsets_per_second[static_cast<size_t>(order)] =
            static_cast<double>(std::count_if(onsets.begin(), onsets.end(), in_order)) / std::max(stop - start, 1e-9);
    }
    f.centroid_hz = centroid(mid, render.rate, 0, end);

    float peak = 0;
    for (size_t i = 0; i < render.left.size(); i++) {
        peak = std::max({peak, std::fabs(render.left[i]), std::fabs(render.right[i])});
    }
    // The peak is an amplitude, hence 20 and not 10. The floor of 1e-10 gives the same -200 dB for
    // silence as db does.
    f.peak_db = 20 * std::log10(std::max(peak, 1e-10f));
    f.seconds = static_cast<double>(render.left.size()) / render.rate;
    return f;
}

// Mutes first and seeks afterwards, so no block is read with other channels sounding. An empty
// list mutes everything.
Render stem_with_libopenmpt(const std::vector<uint8_t>& module, const std::vector<int>& channels, int from, int to)
{
    constexpr int RATE = 48000;
    openmpt::module_ext mod(module);
    auto* interactive = static_cast<openmpt::ext::interactive*>(mod.get_interface(openmpt::ext::interactive_id));
    for (int ch = 0; ch < mod.get_num_channels(); ch++) {
        interactive->set_channel_mute_status(ch, std::find(channels.begin(), channels.end(), ch) == channels.end());
    }
    mod.set_position_order_row(from, 0);
    Render r;
    r.rate = RATE;
    std::vector<float> left(4096), right(4096);
    // The order is looked at only between blocks, so the stem can run past the start of order `to`
    // by up to one block of 4096 frames, about 85 ms.
    while (mod.get_current_order() < to) {
        size_t n = mod.read(RATE, left.size(), left.data(), right.data());
        // Needed when `to` lies beyond the last order: the song then ends without reaching it.
        if (n == 0) {
            break;
        }
        r.left.insert(r.left.end(), left.begin(), left.begin() + static_cast<long>(n));
        r.right.insert(r.right.end(), right.begin(), right.begin() + static_cast<long>(n));
    }
    return r;
}

// Both powers cover the same frames, so the quotient is a share of energy. A silent channel gives
// 0, thanks to the floor under the divisor.
double solo_band_share(const std::vector<uint8_t>& module, int channel, double low_hz, double high_hz)
{
    const Render solo = stem_with_libopenmpt(module, {channel}, 4, 10);
    std::vector<float> mono(solo.left.size());
    for (size_t i = 0; i < mono.size(); i++) {
        mono[i] = (solo.left[i] + solo.right[i]) / 2;
    }
    const std::vector<float> in_band = low_pass(high_pass(mono, solo.rate, low_hz), solo.rate, high_hz);
    return power(in_band, in_band, 0, mono.size()) / std::max(power(mono, mono, 0, mono.size()), 1e-20);
}

double rms_db(const Render& render)
{
    return db(power(render.left, render.right, 0, render.left.size()));
}

// Returns a ratio, so 1 means steady brightness and 2 means that the bright frames sit an octave
// above the dark ones. Percentiles keep a single odd frame from deciding it.
double centroid_swing(const Render& render, double from, double to)
{
    constexpr size_t N = 8192;
    std::vector<float> mid(render.left.size());
    for (size_t i = 0; i < mid.size(); i++) {
        mid[i] = (render.left[i] + render.right[i]) / 2;
    }
    std::vector<std::pair<double, double>> frames;  // power and centroid
    double loudest = 0;
    // Frames of 8192 overlap by half, and each must fit wholly before `to`. At 48000 Hz, one lasts
    // about 171 ms.
    for (size_t at = frame_at(render, from); at + N <= frame_at(render, to); at += N / 2) {
        std::vector<double> p = spectrum(mid, at, N);
        double weighted = 0, total = 0;
        for (size_t k = 1; k < p.size(); k++) {
            weighted += p[k] * static_cast<double>(k) * render.rate / N;
            total += p[k];
        }
        // A silent frame has no centroid, and dividing by its total would give NaN and upset the
        // sort.
        if (total > 0) {
            frames.push_back({total, weighted / total});
            loudest = std::max(loudest, total);
        }
    }
    std::vector<double> centroids;
    for (auto [p, hz] : frames) {
        // A thousandth of the power is 30 dB down. This needs a second pass, as the loudest frame
        // is known only after the first.
        if (p >= loudest / 1000) {
            centroids.push_back(hz);
        }
    }
    // Too few frames for percentiles are reported as no movement.
    if (centroids.size() < 10) {
        return 1;
    }
    std::sort(centroids.begin(), centroids.end());
    // With 20 centroids this divides the one at index 18 by the one at index 2.
    return centroids[centroids.size() * 9 / 10] / centroids[centroids.size() / 10];
}

// Measures each bar alone, so that a change of chord between bars does not pass for movement, and
// keeps the least, so one static bar is enough to lower the result.
double bar_centroid_swing(const Render& stem, const SongTimes& times, int order)
{
    double least = 1e9;
    for (int bar = 0; bar < BARS_PER_ORDER; bar++) {
        const auto& rows = times.row[static_cast<size_t>(order)];
        double from = rows[static_cast<size_t>(bar * ROWS_PER_BAR)];
        // The last bar has no following row in this order and ends where the next order starts, or
        // at the song's end.
        double to = bar + 1 < BARS_PER_ORDER ? rows[static_cast<size_t>((bar + 1) * ROWS_PER_BAR)]
                                             : times.order_start(order + 1);
        least = std::min(least, centroid_swing(stem, from, to));
    }
    return least;
}

namespace {

// The lead's rhythm and compass; the drums' bars, how they change from order to order, and the fills.
void measure_lead_and_drums(openmpt::module& mod, ScoreFigures* f)
{
    using M = openmpt::module;
    // The starting extremes lie outside the accepted notes 1 to 96, so without any note highest
    // stays below lowest and the range is reported as 0.
    int notes = 0, off_beat = 0, lowest = 200, highest = 0;
    std::set<std::string> kick_bars;
    std::array<std::array<std::string, BARS_PER_ORDER>, SONG_ORDERS> drum_bars;
    for (int order = 0; order < SONG_ORDERS && order < mod.get_num_orders(); order++) {
        const int pattern = mod.get_order_pattern(order);
        int fill_strikes = 0;
        for (int row = 0; row < ROWS_PER_ORDER; row++) {
            int note = mod.get_pattern_row_channel_command(pattern, row, CH_LEAD, M::command_note);
            if (note >= 1 && note <= 96) {
                notes++;
                off_beat += row % 4 != 0 ? 1 : 0;
                lowest = std::min(lowest, note);
                highest = std::max(highest, note);
            }
            const size_t bar = static_cast<size_t>(row / ROWS_PER_BAR);
            for (int ch : {CH_KICK, CH_SNARE, CH_TOM}) {
                // The separator keeps cells apart, so the text of a bar is equal only when every
                // cell of the three channels is.
                drum_bars[static_cast<size_t>(order)][bar] += mod.format_pattern_row_channel(pattern, row, ch) + "|";
                int drum = mod.get_pattern_row_channel_command(pattern, row, ch, M::command_note);
                int effect = mod.get_pattern_row_channel_command(pattern, row, ch, M::command_effect);
                int param = mod.get_pattern_row_channel_command(pattern, row, ch, M::command_parameter);
                bool retriggered = effect == 0x0E && (param >> 4) == 0x9 && (param & 0xF) != 0;
                // At six ticks a row, E9x strikes again on ticks x, 2x, ... of the row.
                if (drum >= 1 && drum <= 96 && row >= ROWS_PER_ORDER - 8) {
                    // A plain note is one strike. Of ticks 1 to 5, those divisible by x strike
                    // again: E93 gives 1 + 5 / 3 = 2 and E91 gives 6.
                    fill_strikes += retriggered ? 1 + 5 / (param & 0xF) : 1;
                }
            }
        }
        f->fill[static_cast<size_t>(order)] = fill_strikes >= 4;
        if (order >= 4 && order <= 9) {
            for (int bar = 0; bar < BARS_PER_ORDER; bar++) {
                std::string text;
                for (int row = bar * ROWS_PER_BAR; row < (bar + 1) * ROWS_PER_BAR; row++) {
                    text += mod.format_pattern_row_channel(pattern, row, CH_KICK) + "|";
                }
                kick_bars.insert(text);
            }
        }
    }
    // Starts at 5 because each order is compared with the one before, which makes order 4 the
    // first reference.
    for (size_t order = 5; order <= 9; order++) {
        for (size_t bar = 0; bar < BARS_PER_ORDER; bar++) {
            f->drum_bars_as_before += drum_bars[order][bar] == drum_bars[order - 1][bar] ? 1 : 0;
        }
    }
    f->lead_offbeat_share = notes > 0 ? static_cast<double>(off_beat) / notes : 0;
    f->lead_range = highest >= lowest ? highest - lowest : 0;
    f->kick_bars = static_cast<int>(kick_bars.size());
}

}  // namespace

// Goes through each channel in song order, so a pattern played twice gives repeated bars the
// second time, just as a copied one would.
ScoreFigures measure_score(const std::vector<uint8_t>& module)
{
    openmpt::module mod(module);
    std::set<std::string> seen;
    std::set<std::string> effects;
    int bars = 0;
    int repeats = 0;
    for (int ch = 0; ch < mod.get_num_channels(); ch++) {
        for (int order = 0; order < mod.get_num_orders(); order++) {
            int pattern = mod.get_order_pattern(order);
            for (int bar = 0; bar < BARS_PER_ORDER; bar++) {
                // The channel number is part of the key, so the same bar on two channels is not a
                // repeat.
                std::string text = std::to_string(ch) + ":";
                bool empty = true;
                for (int row = bar * ROWS_PER_BAR; row < (bar + 1) * ROWS_PER_BAR; row++) {
                    std::string cell = mod.format_pattern_row_channel(pattern, row, ch);
                    // A cell made only of dots and spaces holds nothing. Bars of such cells are
                    // left out of both counts, or rests would raise the repeat share.
                    empty = empty && cell.find_first_not_of(". ") == std::string::npos;
                    text += cell + "|";
                    std::string effect =
                        mod.format_pattern_row_channel_command(pattern, row, ch, openmpt::module::command_effect);
                    if (effect != "." && effect != "8") {
                        effects.insert(effect);
                    }
                }
                if (!empty) {
                    bars++;
                    // The insert fails when the text is already there, so the first of three equal
                    // bars is new and the other two are repeats.
                    repeats += seen.insert(text).second ? 0 : 1;
                }
            }
        }
    }
    // Zeroed here because measure_lead_and_drums adds to drum_bars_as_before without setting it
    // first.
    ScoreFigures f{};
    measure_lead_and_drums(mod, &f);
    f.repeat_share = bars > 0 ? static_cast<double>(repeats) / bars : 0;
    // The set yields its letters sorted and without duplicates, so the string does not depend on
    // where the effects occur.
    for (const std::string& e : effects) {
        f.effects += e;
    }
    return f;
}
