// Random stream, hashes and lattice noise.
#include "tools/lv-gen/content/prng.h"

#include <cmath>

// Produces repeatable pseudo-random numbers in two ways. The stream adds a fixed odd step to its
// state on each call and mixes a copy, so its results depend on the order of calls. The noise
// keeps no state: it hashes lattice corners with the seed, blends the four around a point and sums
// octaves of that.
uint32_t rng_next(Rng& rng)
{
    rng.state += 0x9E3779B97F4A7C15ull;
    uint64_t z = rng.state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

namespace {

double rng_unit(Rng& rng)
{
    return rng_next(rng) / 4294967296.0;
}

}  // namespace

int rng_below(Rng& rng, int n)
{
    return static_cast<int>(rng_unit(rng) * n);
}

double rng_range(Rng& rng, double lo, double hi)
{
    return lo + (hi - lo) * rng_unit(rng);
}

uint32_t hash32(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

uint32_t hash2(int x, int y, uint32_t seed)
{
    return hash32(static_cast<uint32_t>(x) * 0x8DA6B343u ^ hash32(static_cast<uint32_t>(y) + seed * 0x68E31DA4u));
}

double hash_unit(int x, int y, uint32_t seed)
{
    return hash2(x, y, seed) / 4294967296.0;
}

namespace {

int wrap(int i, int period)
{
    if (period <= 0) {
        return i;
    }
    // The remainder takes the sign of i: -1 with period 4 leaves -1, which becomes 3.
    int m = i % period;
    return m < 0 ? m + period : m;
}

}  // namespace

double value_noise(double x, double y, uint32_t seed, int period_x)
{
    double fx = std::floor(x);
    double fy = std::floor(y);
    int ix = static_cast<int>(fx);
    int iy = static_cast<int>(fy);
    double tx = x - fx;
    double ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    int x0 = wrap(ix, period_x);
    // Wrapped after adding 1, so the last cell blends into column 0 and the noise joins up at the
    // period.
    int x1 = wrap(ix + 1, period_x);
    double a = hash_unit(x0, iy, seed);
    double b = hash_unit(x1, iy, seed);
    double c = hash_unit(x0, iy + 1, seed);
    double d = hash_unit(x1, iy + 1, seed);
    double top = a + (b - a) * tx;
    double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double fractal_noise(double x, double y, int octaves, uint32_t seed, int period_x)
{
    double sum = 0;
    double weight = 0;
    double amplitude = 1;
    for (int o = 0; o < octaves; o++) {
        sum += amplitude * value_noise(x, y, seed + static_cast<uint32_t>(o) * 101u, period_x);
        weight += amplitude;
        amplitude *= 0.5;
        x *= 2;
        y *= 2;
        // x has doubled, so the period in lattice cells must too, or the finer octaves would
        // repeat sooner than the first.
        period_x *= 2;
    }
    return sum / weight;
}
