// The animation functions: a stepped saw-tooth and a curve read from the wave table ("mapper.tga").
#pragma once

#include <cstdint>

#include "common/image.h"

// The pixel bytes of img_mapper, read as one flat table; start-up refuses a smaller one.
inline uint8_t* const& wave_table = img_mapper.pixels;

// Both return the low 8 bits of the value; callers use them as unsigned 8-bit numbers. Every t is taken: cycle_step
// stays from 0 to n - 1 and wave inside the table also for a negative one.
// Preconditions met by every caller, all of whom pass constants: n >= 1, span >= 1, div >= 1.
uint8_t cycle_step(int32_t t, int32_t n, int32_t span);
uint8_t wave(int32_t t, int32_t div, int32_t amp);
