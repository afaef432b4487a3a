// A tiny deterministic random source and hash-based noise, the only randomness the pictures use.
#pragma once

#include <cstdint>

// splitmix64: every seed gives a full-quality stream; the same seed gives the same stream everywhere.
struct Rng {
    uint64_t state;
};

uint32_t rng_next(Rng& rng);
int rng_below(Rng& rng, int n);  // [0, n)
double rng_range(Rng& rng, double lo, double hi);

// Stateless hashes for noise that must not depend on the order in which pixels are drawn.
uint32_t hash32(uint32_t x);
uint32_t hash2(int x, int y, uint32_t seed);
double hash_unit(int x, int y, uint32_t seed);  // [0, 1)

// Smoothly interpolated lattice noise in [0, 1); period (in lattice cells) 0 means none.
double value_noise(double x, double y, uint32_t seed, int period_x = 0);
// Octaves of value_noise, each twice as fine and half as strong; result in [0, 1).
double fractal_noise(double x, double y, int octaves, uint32_t seed, int period_x = 0);
