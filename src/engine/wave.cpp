// The animation functions: a stepped saw-tooth and a scaled curve from the wave table.
#include "engine/wave.h"

uint8_t cycle_step(int32_t t, int32_t n, int32_t span)
{
    const int32_t period = n * span;
    int32_t r = t % period;
    // A negative clock counts back from the period's end, so the step stays from 0 to n - 1, as scenes index by it.
    if (r < 0) {
        r += period;
    }
    // Only the low 8 bits count: a step number of 256 or more wraps.
    return static_cast<uint8_t>(r / span);
}

uint8_t wave(int32_t t, int32_t div, int32_t amp)
{
    // Taken as unsigned, so that even a negative clock lands inside the table.
    const uint32_t k = static_cast<uint32_t>(t / div) % WAVE_TABLE_SIZE;
    // An amplitude above 255 can give a result of 256 or more, which wraps to its low 8 bits.
    return static_cast<uint8_t>(amp * wave_table[k] / 255);
}
