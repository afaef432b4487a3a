// Integer signal primitives for the instrument synthesis: the same bytes on every machine and compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Signals are int32 with 32767 as full scale ("Q15"); gains and coefficients are Q16 (65536 = 1).
constexpr int32_t FULL = 32767;
constexpr int32_t ONE_Q16 = 65536;

inline int32_t mul_q16(int32_t a, int32_t b)
{
    return static_cast<int32_t>((int64_t{a} * b) >> 16);
}

// sin of phase (2^32 = one turn), Q15.
int32_t sine(uint32_t phase);

// Phase step per frame for a frequency in Hz / 256 ("Q8 Hz") at rate frames per second.
uint32_t phase_step(uint32_t hz_q8, uint32_t rate);

// Phase of the c-th of n equal steps through `turns` whole turns: exact, so a loop of n frames that
// holds whole turns of every partial joins without a click.
uint32_t loop_phase(uint64_t turns, uint64_t c, uint64_t n);

// White noise, xorshift32, Q15.
struct Noise {
    uint32_t state;
    int32_t next();
};

// Exponential decay from 1 (Q30), halving about every half_life steps (at least 8).
struct Decay {
    int64_t level;
    int64_t factor;
    explicit Decay(uint32_t half_life);
    int32_t next_q16();  // the level before this frame's step, Q16
};

// One-pole filter with its corner at hz (integer Hz) for the given rate.
struct OnePole {
    int32_t a;      // Q16
    int64_t y = 0;  // Q16 too: kept finer than the signal so small steps still move it
    OnePole(uint32_t hz, uint32_t rate);
    int32_t lowpass(int32_t x);
    int32_t highpass(int32_t x);
};

// Soft saturation: linear near 0, reaching FULL smoothly at 1.5 x FULL (cubic knee).
int32_t saturate(int32_t x);

// Scales a signal so that its largest magnitude becomes peak and converts it to 16 bits.
std::vector<int16_t> to_pcm16(const std::vector<int32_t>& signal, int32_t peak);

// Fades the last `frames` frames linearly to 0, so a one-shot ends without a click.
void fade_tail(std::vector<int32_t>& signal, size_t frames);
