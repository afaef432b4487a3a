// The signal pictures: the digital junk frames, the wave sheet with its icon strip and the TV frames. Each is drawn
// as structure (runs of memory, wave lines, a scanned test card), never as grain, so over other layers it reads as
// a pattern instead of speckle.
#include <cmath>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/families.h"
#include "tools/lv-gen/content/prng.h"

// Junk: black with runs of corrupted video memory (bit patterns, byte blocks, ramps, solid
// bars, three rows tall or more). The scenes xor a band of rows 50 to 249 over a picture, so black leaves it alone and
// every streak flickers when the three frames alternate.
enum JunkRun { JUNK_BITS, JUNK_BLOCKS, JUNK_RAMP, JUNK_SOLID };

namespace {

double junk_value(JunkRun kind, int i, uint32_t seed, double level)
{
    switch (kind) {
    case JUNK_BITS: {
        // Each bit four pixels wide: a byte reads as a pattern of bars, not as grain.
        uint32_t byte = hash2(i / 32, 0, seed) & 0xFF;
        return ((byte >> (7 - i / 4 % 8)) & 1) * level;
    }
    case JUNK_BLOCKS:
        return (1 + static_cast<int>(hash2(i / 8, 1, seed) % 4)) / 4.0 * level;
    case JUNK_RAMP: {
        int period = 16 << (seed % 4);
        return (i % period) / (period - 1.0) * level;
    }
    case JUNK_SOLID:
        return level;
    }
    return 0;
}

}  // namespace

GrayPicture make_junk_frame(int frame)
{
    Canvas c = make_canvas(640, 250);
    Rng rng{0x1A2B0000u + static_cast<uint64_t>(frame)};
    // At least three rows, so a run reads as a bar rather than as a scratch.
    static const int HEIGHTS[] = {3, 3, 4, 4, 5, 6, 8, 10, 14};
    for (int n = 0; n < 18; n++) {
        int h = HEIGHTS[rng_below(rng, 9)];
        int y = rng_below(rng, c.height - h);
        int length = 40 + rng_below(rng, 600);
        int x = rng_below(rng, 640 - length / 2);
        JunkRun kind = static_cast<JunkRun>(rng_below(rng, 4));
        uint32_t seed = rng_next(rng);
        double level = n % 5 == 0 ? 1.0 : rng_range(rng, 0.35, 1.0);
        for (int j = y; j < y + h; j++) {
            for (int i = 0; i < length && x + i < c.width; i++) {
                at(c, x + i, j) = junk_value(kind, i, seed, level);
            }
        }
    }
    return quantize(c);
}

// The icon strip that scene 6's tiles scroll through: a ball and a cube taking turns every 50 rows in columns
// 0 to 49 from row 260. The tiles show 50 rows starting between rows 261 and 400, and their scroll jumps back
// 99 rows every 100 ticks, so the strip repeats every 100 rows and the jump looks like one more row of motion.
constexpr int ICON_SIZE = 50;
constexpr int ICON_STRIP_TOP = 260;
constexpr int ICON_STRIP_ROWS = 200;

namespace {

// A ball lit from the upper left, with a highlight and a rim of reflected light.
double ball_icon(double x, double y)
{
    double nx = (x - 25) / 17;
    double ny = (y - 25) / 17;
    double rr = nx * nx + ny * ny;
    if (rr >= 1) {
        return 0;
    }
    double nz = std::sqrt(1 - rr);
    double diffuse = std::fmax(0, -0.5 * nx - 0.6 * ny + 0.62 * nz);
    double highlight = pow_int(std::fmax(0, -0.3 * nx - 0.35 * ny + 0.89 * nz), 30);
    double rim = 0.25 * pow_int(1 - nz, 3) * (nx + ny > 0);
    return 0.08 + 0.8 * diffuse + 0.6 * highlight + rim;
}

// Whether p = origin + alpha a + beta b for alpha and beta in -0.5..0.5; those in *alpha, *beta.
bool in_face(double px, double py, double ox, double oy, double ax, double ay, double bx, double by, double* alpha,
             double* beta)
{
    double det = ax * by - ay * bx;
    *alpha = ((px - ox) * by - (py - oy) * bx) / det;
    *beta = (ax * (py - oy) - ay * (px - ox)) / det;
    return std::fabs(*alpha) <= 0.5 && std::fabs(*beta) <= 0.5;
}

// A cube seen from above a corner: a light top, a mid left face, a dark right face, each with a darker bevel.
double cube_icon(double x, double y)
{
    const double s = 17;
    const double ex = 0.866 * s, ey = 0.5 * s;  // one horizontal edge of the cube on screen; the other mirrors it
    const double cx = 25, cy = 26;
    struct Face {
        double ox, oy, ax, ay, bx, by, level;
    };
    const Face faces[] = {
        {cx, cy - s / 2, ex, ey, -ex, ey, 0.92},           // top
        {cx - ex / 2, cy + ey / 2, ex, ey, 0, -s, 0.55},   // left
        {cx + ex / 2, cy + ey / 2, -ex, ey, 0, -s, 0.25},  // right
    };
    for (const Face& f : faces) {
        double alpha = 0;
        double beta = 0;
        if (in_face(x, y, f.ox, f.oy, f.ax, f.ay, f.bx, f.by, &alpha, &beta)) {
            double edge = std::fmax(std::fabs(alpha), std::fabs(beta)) > 0.42 ? 0.6 : 1.0;
            return f.level * edge * (1 - 0.2 * (beta + 0.5));
        }
    }
    return 0;
}

}  // namespace

// The wave sheet: bright lines along wavy horizontal bands, one every 23 rows with a fainter one between, over a
// slow swell of gray, so that a strip scrolled one row at a time ripples and any square cut from it reads as a
// piece of one pattern; and the icon strip.
GrayPicture make_wavnoize()
{
    Canvas c = make_canvas(640, 500);
    for (int y = 0; y < c.height; y++) {
        for (int x = 0; x < c.width; x++) {
            double phase = y / 23.0 + 0.8 * det_sin(2 * PI * x / 160) + 0.3 * det_sin(2 * PI * x / 57);
            double wave = 0.5 + 0.5 * det_cos(2 * PI * phase);
            double fine = 0.5 + 0.5 * det_cos(4 * PI * phase + PI);
            double swell = 0.5 + 0.5 * det_sin(2 * PI * (x / 640.0 + y / 500.0));
            double lines = pow_int(wave, 6) + 0.3 * pow_int(fine, 6);
            at(c, x, y) = 0.15 * swell * wave + lines;
        }
    }
    stretch(c);
    Canvas icons = make_canvas(ICON_SIZE, ICON_STRIP_ROWS);
    fill_with(icons, 3, [](double x, double y) {
        double within = y - ICON_SIZE * std::floor(y / ICON_SIZE);
        bool ball = static_cast<int>(y / ICON_SIZE) % 2 == 0;
        return ball ? ball_icon(x, within) : cube_icon(x, within);
    });
    paste(c, icons, 0, ICON_STRIP_TOP);
    return quantize(c);
}

namespace {

// The TV frames: a test card scanned onto the tube, a bright hum bar that rolls down a fifth of the picture per
// frame (five frames make one roll), lines torn sideways around the bar, soft streaks of interference that drift
// along the scan lines and change from frame to frame, and scan lines, centred on the columns the scenes show.
double test_card(double x, double y)
{
    double dx = x - 300;
    double dy = y - 200;
    double r = std::sqrt(dx * dx + dy * dy);
    double ring = smoothstep(3, 1, std::fabs(r - 150)) + smoothstep(2, 0.5, std::fabs(r - 60));
    double cross = (std::fabs(dx) < 1.5 || std::fabs(dy) < 1.5) && r < 150;
    double blocks = r < 150 && std::fabs(dy) < 30 && dy > 0 ? std::floor((dx + 150) / 50) / 6 : 0;
    double grid =
        (std::fabs(std::fmod(std::fabs(dx) + 25, 50) - 25) < 1 || std::fabs(std::fmod(std::fabs(dy) + 25, 50) - 25) < 1)
            ? 0.35
            : 0;
    return clamp01(ring + cross + 0.6 * blocks + (r < 150 ? 0 : grid));
}

}  // namespace

GrayPicture make_tv_frame(int frame)
{
    Canvas c = make_canvas(640, 400);
    uint32_t seed = 0x7700u + static_cast<uint32_t>(frame);
    double bar_centre = 80.0 * frame + 40;
    for (int y = 0; y < c.height; y++) {
        double d = std::fabs(y - bar_centre);
        d = std::fmin(d, 400 - d);  // the bar wraps from the bottom to the top
        double bar = det_exp(-(d * d) / (2 * 22.0 * 22.0));
        int tear = static_cast<int>(16 * bar * det_sin(y * 0.21 + frame));
        double line = y % 2 == 0 ? 1.0 : 0.85;
        for (int x = 0; x < c.width; x++) {
            int sx = x + tear;
            double streak = value_noise(sx / 48.0, y / 7.0, seed);
            double interference = 0.25 * pow_int(streak, 3);
            double card = 0.75 * test_card(sx, y);
            double vx = (x - 320) / 320.0;
            double vy = (y - 200) / 200.0;
            double vignette = 1 - 0.35 * (vx * vx * vx * vx + vy * vy * vy * vy);
            double value = vignette * line * (0.08 + interference + card + 0.5 * bar);
            at(c, x, y) = value;
        }
    }
    stretch(c);
    return quantize(c);
}
