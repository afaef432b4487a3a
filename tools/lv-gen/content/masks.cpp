// The pictures the engine reads as data: the wave table, the wipe mask and the dissolve mask.
#include <cmath>
#include <cstdlib>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/families.h"
#include "tools/lv-gen/content/prng.h"

// Read as one flat run of 65,536 bytes: a sine of period 128 entries whose phase drifts slowly, so
// the picture shows bent stripes. Both the first row (256 entries, read on its own by one scene) and
// the whole table wrap almost seamlessly.
GrayPicture make_mapper()
{
    Canvas c = make_canvas(256, 256);
    for (int k = 0; k < 65536; k++) {
        double drift = 3.0 * (1 - det_cos(2 * PI * 4 * k / 65536.0));
        c.v[static_cast<size_t>(k)] = 0.5 + 0.5 * det_sin(2 * PI * k / 128.0 + drift);
    }
    return quantize(c);
}

// Uncovered lowest value first: an iris that opens from the centre with five spiral petals, equalized
// so that every level uncovers the same area and the wipe runs at an even pace.
GrayPicture make_fade()
{
    Canvas c = make_canvas(640, 400);
    double corner = std::sqrt(320.0 * 320.0 + 200.0 * 200.0);
    for (int y = 0; y < c.height; y++) {
        for (int x = 0; x < c.width; x++) {
            double dx = x + 0.5 - 320;
            double dy = y + 0.5 - 200;
            double r = std::sqrt(dx * dx + dy * dy) / corner;
            double petals = 0.05 * det_sin(5 * det_atan2(dy, dx) + 12 * r) * smoothstep(0, 0.25, r);
            at(c, x, y) = r + petals;
        }
    }
    equalize(c, 0xFADE);
    return quantize(c);
}

constexpr int MIXER_WIDTH = 640;
constexpr int MIXER_HEIGHT = 800;
// The sweeps read the first row and, while their start drifts, the first 256 bytes of the second.
constexpr int SWEEP_SPAN = MIXER_WIDTH + 256;
// The highest value of the mask. A short dissolve runs 96 ticks at two levels a tick and a long one 192 at
// one, so both reach about 190 before the next scene cuts in; every pixel is then already the new picture,
// and the last tenth of each transition holds it whole. The sweeps end the same way.
constexpr double MASK_TOP = 176.0 / 255;

namespace {

// Dissolve order: the new picture opens from a ragged seam down the middle outwards to both sides, its
// edge bent by a soft noise field. The order depends on the row only through that smooth noise, so it
// reads the same on every row (the short dissolve) and on every second row (the long one).
double dissolve_order(int x, int y)
{
    double from_centre = std::fabs(x + 0.5 - MIXER_WIDTH / 2.0) / (MIXER_WIDTH / 2.0);
    return 0.78 * from_centre + 0.22 * fractal_noise(x / 90.0, y / 70.0, 3, 0x313);
}

}  // namespace

GrayPicture make_mixer()
{
    Canvas c = make_canvas(MIXER_WIDTH, MIXER_HEIGHT);
    for (int y = 0; y < c.height; y++) {
        for (int x = 0; x < c.width; x++) {
            at(c, x, y) = dissolve_order(x, y);
        }
    }
    equalize(c, 0x313);
    for (double& v : c.v) {
        v *= MASK_TOP;
    }
    // A single ramp over everything a sweep can read: one straight edge crossing the screen.
    for (int i = 0; i < SWEEP_SPAN; i++) {
        c.v[static_cast<size_t>(i)] = MASK_TOP * i / (SWEEP_SPAN - 1);
    }
    return quantize(c);
}
