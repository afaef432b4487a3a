// The animation functions: a stepped saw-tooth and a scaled curve from the wave table.
#include "engine/wave.h"

uint8_t cycle_step(int32_t t, int32_t n, int32_t span)
{
    const int32_t period = n * span;
    // Only the low 8 bits count: a step number of 256 or more wraps.
    return static_cast<uint8_t>((t % period) / span);
}

uint8_t wave(int32_t t, int32_t div, int32_t amp)
{
    const int32_t k = (t / div) % WAVE_TABLE_SIZE;
    // An amplitude above 255 can give a result of 256 or more, which wraps to its low 8 bits.
    return static_cast<uint8_t>(amp * wave_table[k] / 255);
}
