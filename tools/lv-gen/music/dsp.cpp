// Integer signal primitives: a sine table built at compile time, noise, decays, filters, saturation.
#include "tools/lv-gen/music/dsp.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int TABLE_BITS = 12;
constexpr int TABLE_SIZE = 1 << TABLE_BITS;
constexpr int QUARTER = TABLE_SIZE / 4;
constexpr int64_t HALF_PI_Q30 = 1686629713;  // pi / 2 x 2^30
constexpr int64_t LN2_Q30 = 744261118;       // ln 2 x 2^30
constexpr int64_t TWO_PI_Q16 = 411775;       // 2 pi x 2^16

// sin x for 0 <= x <= pi / 2 in Q30, by its Taylor series in 64-bit integers (no libm, so no
// machine-dependent rounding).
constexpr int64_t taylor_sine_q30(int64_t x)
{
    int64_t x2 = (x * x) >> 30;
    int64_t term = x;
    int64_t sum = x;
    for (int k = 1; k <= 8; k++) {
        term = -((term * x2) >> 30) / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

constexpr int32_t quarter_sine_q15(int j)
{
    int64_t v = (taylor_sine_q30(j * HALF_PI_Q30 / QUARTER) + (1 << 14)) >> 15;
    return static_cast<int32_t>(v > FULL ? FULL : v);
}

// One turn plus a closing entry, so interpolation never wraps.
constexpr std::array<int16_t, TABLE_SIZE + 1> make_sine_table()
{
    std::array<int16_t, TABLE_SIZE + 1> t{};
    for (int i = 0; i <= TABLE_SIZE; i++) {
        int a = i % TABLE_SIZE;
        int within = a % QUARTER;
        int32_t v = 0;
        switch (a / QUARTER) {
        case 0:
            v = quarter_sine_q15(within);
            break;
        case 1:
            v = quarter_sine_q15(QUARTER - within);
            break;
        case 2:
            v = -quarter_sine_q15(within);
            break;
        default:
            v = -quarter_sine_q15(QUARTER - within);
            break;
        }
        t[static_cast<size_t>(i)] = static_cast<int16_t>(v);
    }
    return t;
}

constexpr std::array<int16_t, TABLE_SIZE + 1> SINE_TABLE = make_sine_table();

}  // namespace

int32_t sine(uint32_t phase)
{
    uint32_t i = phase >> (32 - TABLE_BITS);
    int32_t frac = static_cast<int32_t>((phase >> (16 - TABLE_BITS)) & 0xFFFF);
    int32_t a = SINE_TABLE[i];
    int32_t b = SINE_TABLE[i + 1];
    return a + mul_q16(b - a, frac);
}

uint32_t phase_step(uint32_t hz_q8, uint32_t rate)
{
    return static_cast<uint32_t>((uint64_t{hz_q8} << 24) / rate);
}

uint32_t loop_phase(uint64_t turns, uint64_t c, uint64_t n)
{
    return static_cast<uint32_t>(((turns * c) % n << 32) / n);
}

int32_t Noise::next()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int32_t>(state >> 16) - 32768;
}

// (1 - ln 2 / h) to the power h is within 3% of 1/2 for h >= 8 and closer the longer h is.
Decay::Decay(uint32_t half_life) : level(int64_t{1} << 30), factor((int64_t{1} << 30) - LN2_Q30 / half_life) {}

int32_t Decay::next_q16()
{
    int32_t v = static_cast<int32_t>(level >> 14);
    level = (level * factor) >> 30;
    return v;
}

// a = w / (1 + w) with w = 2 pi hz / rate: close to the exact 1 - e^-w and never above 1.
OnePole::OnePole(uint32_t hz, uint32_t rate)
{
    int64_t w = int64_t{hz} * TWO_PI_Q16 / rate;
    a = static_cast<int32_t>(w * ONE_Q16 / (ONE_Q16 + w));
}

int32_t OnePole::lowpass(int32_t x)
{
    y += ((int64_t{x} << 16) - y) * a >> 16;
    return static_cast<int32_t>(y >> 16);
}

int32_t OnePole::highpass(int32_t x)
{
    return x - lowpass(x);
}

// f(u) = 1.5 u - 0.5 u^3 for u = x / (1.5 FULL): slope 1 at 0, flat at FULL.
int32_t saturate(int32_t x)
{
    int64_t u = int64_t{std::abs(x)} * 2 * ONE_Q16 / (3 * FULL);
    if (u >= ONE_Q16) {
        return x < 0 ? -FULL : FULL;
    }
    int64_t cube = (((u * u) >> 16) * u) >> 16;
    int32_t y = static_cast<int32_t>((((3 * u - cube) / 2) * FULL) >> 16);
    return x < 0 ? -y : y;
}

std::vector<int16_t> to_pcm16(const std::vector<int32_t>& signal, int32_t peak)
{
    int64_t largest = 1;
    for (int32_t s : signal) {
        largest = std::max<int64_t>(largest, std::abs(int64_t{s}));
    }
    std::vector<int16_t> out;
    out.reserve(signal.size());
    for (int32_t s : signal) {
        out.push_back(static_cast<int16_t>(int64_t{s} * peak / largest));
    }
    return out;
}

void fade_tail(std::vector<int32_t>& signal, size_t frames)
{
    size_t n = std::min(frames, signal.size());
    size_t start = signal.size() - n;
    for (size_t i = 0; i < n; i++) {
        signal[start + i] =
            static_cast<int32_t>(int64_t{signal[start + i]} * static_cast<int64_t>(n - i) / static_cast<int64_t>(n));
    }
}
