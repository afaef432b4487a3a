// The seven backgrounds, one composition each: mountains under the moon, a light tunnel, a chequered
// plain under a striped sun, moire rings, a night city, a ringed planet, a sunset over the sea.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/families.h"
#include "tools/lv-gen/content/prng.h"

constexpr int W = 640;
constexpr int H = 400;

namespace {

double star(int x, int y, uint32_t seed, double density)
{
    double h = hash_unit(x, y, seed);
    return h > 1 - density ? (h - (1 - density)) / density : 0;
}

double ridge_height(double x, int layer)
{
    static const double BASE[] = {185, 215, 255, 305};
    static const double AMP[] = {75, 80, 70, 60};
    static const double SCALE[] = {90, 70, 55, 40};
    double n = fractal_noise(x / SCALE[layer], layer * 7.0, 5, 0x3100u + static_cast<uint32_t>(layer));
    return BASE[layer] - AMP[layer] * (n - 0.3);
}

// pic1: the layer scene shows rows 100 to 300 and copies back the 80 x 80 corner at (400, 0) over
// the faces band: the moon sits in that corner.
double moonlit_sky(double px, double py)
{
    double sky = 0.03 + 0.85 * smoothstep(20, 270, py);
    double d = std::sqrt((px - 440) * (px - 440) + (py - 40) * (py - 40));
    double halo = 0.45 * det_exp(-std::fmax(d - 27, 0) / 22);
    // A star shines at its own level, never above the brightest of the picture.
    double value = std::fmax(sky + halo, star(static_cast<int>(px), static_cast<int>(py), 0x51, 0.002) * 0.9);
    if (d >= 27.5) {
        return value;
    }
    double moon = 0.97 - 0.18 * fractal_noise(px / 9, py / 9, 3, 0x4004) - 0.1 * smoothstep(10, 27, d);
    return mix(value, moon, clamp01(27.5 - d));
}

// The distance from a point above a ridge to its line, taken over the ridge's heights at whole columns. A glow
// that fell off with the height over the ridge's own column alone copied every jag of the ridge upwards into streaks;
// the distance to the line is smooth.
constexpr int GLOW_REACH = 56;  // past this the glow is under a level of the picture
double ridge_distance(double px, double py, double top, int layer)
{
    static const auto heights = [] {
        std::array<std::vector<double>, 4> h;
        for (int l = 0; l < 4; l++) {
            for (int x = -GLOW_REACH; x <= W + GLOW_REACH; x++) {
                h[l].push_back(ridge_height(x, l));
            }
        }
        return h;
    }();
    double best = top - py;
    const int x0 = static_cast<int>(std::floor(px));
    for (int dx = 0; dx <= GLOW_REACH; dx++) {
        const double near = std::fmin(std::fabs(x0 - dx - px), std::fabs(x0 + 1 + dx - px));
        if (near >= best) {
            break;
        }
        for (int x : {x0 - dx, x0 + 1 + dx}) {
            const double sx = x - px;
            const double sy = heights[layer][x + GLOW_REACH] - py;
            best = std::fmin(best, std::sqrt(sx * sx + sy * sy));
        }
    }
    return best;
}

// Four ridges, nearer ones darker; snow on the far peaks, mist in each valley.
double mountains(double px, double py, double sky)
{
    static const double SHADE[] = {0.72, 0.52, 0.3, 0.0};
    double value = sky;
    for (int layer = 0; layer < 4; layer++) {
        double top = ridge_height(px, layer);
        if (py <= top) {
            value += 0.14 * det_exp(-ridge_distance(px, py, top, layer) / 14) * (4 - layer) / 4;
            continue;
        }
        double depth = clamp01((py - top) / 120);
        double rock = 0.06 * fractal_noise(px / 6, py / 6, 3, 0x3200u + static_cast<uint32_t>(layer));
        double snow_line = 172 + 22 * value_noise(px / 14, 3, 0x3300);
        double snow = layer == 0 ? 0.3 * smoothstep(snow_line + 6, snow_line - 6, py) : 0;
        value = SHADE[layer] * (1 - 0.25 * depth) + rock + snow;
    }
    return value;
}

// Sampled four times a pixel, so the ridges' edges are smooth rather than stairs.
void draw_mountains(Canvas& c)
{
    fill_with(c, 2, [](double px, double py) { return mountains(px, py, moonlit_sky(px, py)); });
}

// pic2: the rings of a tunnel lit from its far end, centred where the scene shades it with the circle. Its checks
// are shaded round rather than cut, and a glow swallows them before they grow finer than the pixels.
void draw_tunnel(Canvas& c)
{
    fill_with(c, 3, [](double px, double py) {
        double dx = px - 320;
        double dy = py - 195;
        double r = std::sqrt(dx * dx + dy * dy) + 1e-9;
        double depth = 90 / r;
        double u = (det_atan2(dy, dx) / (2 * PI) + 0.5) * 8 + depth * 0.6;
        double v = depth * 1.6;
        double checker = clamp01(0.5 + 1.4 * det_sin(PI * u) * det_sin(PI * v));
        double ring = smoothstep(0.85, 1.0, v - std::floor(v));
        double wall = 0.02 + 0.62 * checker + 0.4 * ring;
        double light = 1 - det_exp(-depth / 3.5);
        return mix(wall * (0.75 + 0.25 * light), 1.0, smoothstep(2.5, 8, depth));
    });
}

// pic3: a chequered plain under a sun cut by widening bars. The plain is a square of checks seen from
// low above that ends at the horizon, 65 rows under the sun's centre, while its farthest checks are still 48
// pixels wide and 9 tall: sharp to its edge, with no band of checks finer than the pixels, nor of checks so thin
// that their corners stand out as dots.
constexpr double PLAIN_EDGE = 240;    // the row of the horizon
constexpr double PLAIN_VANISH = 195;  // where the plain's lines would meet
constexpr double PLAIN_EYE = 450;     // focal length 240 times the eye's height, in checks
double chequer_floor(double px, double py)
{
    // Whole pixel rows take one row of checks, so no row of the plain is a blend of two.
    double z = PLAIN_EYE / (std::floor(py) + 0.5 - PLAIN_VANISH);
    double wx = (px - 320) * z / 240;
    int checker = (static_cast<int>(std::floor(wx / 2)) + static_cast<int>(std::floor(z / 2))) & 1;
    double near = smoothstep(PLAIN_EDGE, 400, py);
    return checker ? 0.62 + 0.33 * near : 0.02;
}

double striped_sun_sky(double px, double py)
{
    double sky = std::fmax(0.02 + 0.42 * smoothstep(0, PLAIN_EDGE, py),
                           0.8 * star(static_cast<int>(px), static_cast<int>(py), 0x53, 0.0015));
    double d = std::sqrt((px - 320) * (px - 320) + (py - 175) * (py - 175));
    if (d > 115) {
        return sky + 0.2 * det_exp(-(d - 115) / 30);
    }
    double t = (py - 120) / 95;  // the bars start above the centre and widen downwards
    bool bar = t > 0 && std::fmod(py - 120, 14) < 2 + 8 * t;
    double sun = bar ? sky : 1.0 - 0.3 * smoothstep(60, 215, py);
    return mix(sky, sun, clamp01(115.5 - d));
}

void draw_chequer_plain(Canvas& c)
{
    fill_with(c, 3,
              [](double px, double py) { return py > PLAIN_EDGE ? chequer_floor(px, py) : striped_sun_sky(px, py); });
}

// pic4: two sets of thin rings whose crossings make moire, gathered into one lens of light between their centres
// with a dark field around it, so the rings read as one subject rather than a texture. Dark on the whole, because the
// scene adds the picture onto itself shifted sideways.
void draw_moire(Canvas& c)
{
    fill_with(c, 2, [](double px, double py) {
        double r1 = std::sqrt((px - 250) * (px - 250) + (py - 180) * (py - 180));
        double r2 = std::sqrt((px - 400) * (px - 400) + (py - 230) * (py - 230));
        double a = pow_int(0.5 + 0.5 * det_cos(r1 * 0.55), 6);
        double b = pow_int(0.5 + 0.5 * det_cos(r2 * 0.55), 6);
        double lens = std::sqrt((px - 325) * (px - 325) + (py - 205) * (py - 205));
        double vignette = 1 - 0.9 * smoothstep(150, 300, lens);
        return std::fmin(0.65 * (a + b), 1.0) * vignette;
    });
}

// pic5: a night city of towers with lit windows; strong verticals, so the scene's sideways shift tears.
void draw_tower(Canvas& c, int x, int w, int top, bool far, uint32_t seed)
{
    double body = far ? 0.3 : 0.0;
    double lit = far ? 0.55 : 0.95;
    for (int y = top; y < c.height; y++) {
        for (int i = std::max(x, 0); i < x + w && i < c.width; i++) {
            int col = i - x - 3;
            int row = y - top - 6;
            // Windows of 6 by 6 pixels: large enough that their corners do not read as specks.
            bool window = col >= 0 && i - x < w - 3 && row >= 0 && col % 10 < 6 && row % 11 < 6;
            bool on = window && hash_unit(col / 10, row / 11, seed) < 0.45;
            at(c, i, y) = on ? lit * (0.7 + 0.3 * hash_unit(i / 10, y / 11, seed)) : body - 0.03 * (i == x);
        }
    }
}

void draw_city(Canvas& c)
{
    fill_with(c, 1, [](double px, double py) {
        double glow = 0.04 + 0.86 * smoothstep(0, 340, py);
        return glow + 0.14 * smoothstep(0.45, 0.9, fractal_noise(px / 110, py / 35, 4, 0x5C));
    });
    Rng rng{0xC17Eu};
    for (bool far : {true, false}) {
        int x = -rng_below(rng, 30);
        while (x < W) {
            int w = 26 + rng_below(rng, 50);
            int top = far ? 60 + rng_below(rng, 120) : 150 + rng_below(rng, 130);
            draw_tower(c, x, w, top, far, rng_next(rng));
            if (rng_below(rng, 3) == 0) {  // a mast with a warning light
                int mast = x + w / 2;
                fill_rect(c, mast, top - 24, 2, 24, far ? 0.3 : 0.0);
                fill_disk(c, mast + 1, top - 25, 2.2, 1.0);
            }
            x += w + rng_below(rng, 6);
        }
    }
}

// pic6: a ringed planet low on the right, in a dark field of stars and faint nebula; dark, because
// the scene adds the picture onto itself shifted down.
double planet_ring(double px, double py, double* in_front)
{
    double dx = (px - 470) / 250;
    double dy = (py - 300) / 62;
    double r = std::sqrt(dx * dx + dy * dy);
    *in_front = py > 300;
    if (r < 0.58 || r > 1.0) {
        return -1;
    }
    return 0.45 + 0.4 * det_sin(r * 60) * det_sin(r * 23) + 0.15 * (r > 0.8);
}

// The planet's shade and, in *cover, how much of the pixel around (px, py) it covers: its limb is a one-pixel ramp,
// so the edge is smooth against the stars instead of stepped.
double planet(double px, double py, double* cover)
{
    double dx = (px - 470) / 125;
    double dy = (py - 300) / 125;
    double rr = dx * dx + dy * dy;
    *cover = clamp01((1 - std::sqrt(rr)) * 125 + 0.5);
    if (*cover <= 0) {
        return -1;
    }
    double z = std::sqrt(std::fmax(0, 1 - rr));
    double light = clamp01(-0.6 * dx - 0.55 * dy + 0.58 * z);
    // Broad belts with finer bands inside them, bent by the planet's weather.
    double weather = 2.5 * fractal_noise(px / 40, py / 12, 3, 0x66);
    double bands = 0.7 + 0.2 * det_sin(dy * 18 + weather) + 0.1 * det_sin(dy * 61 + 0.6 * weather);
    return 0.04 + 0.9 * light * bands;
}

void draw_planet_space(Canvas& c)
{
    fill_with(c, 3, [](double px, double py) {
        double cloud = fractal_noise(px / 160, py / 120, 5, 0x6E);
        double value = 0.6 * smoothstep(0.42, 0.85, cloud);
        value = std::fmax(value, star(static_cast<int>(px), static_cast<int>(py), 0x56, 0.0015));
        double in_front = 0;
        double ring = planet_ring(px, py, &in_front);
        double cover = 0;
        double body = planet(px, py, &cover);
        if (ring >= 0 && !in_front) {
            value = ring * 0.8;
        }
        if (body >= 0) {
            value = mix(value, body, cover);
        }
        if (ring >= 0 && in_front) {
            value = mix(value, ring, 0.85);
        }
        return value;
    });
}

// pic7: the sun setting on the sea; the horizon lies on row 150, where the scene's bands part.
double sunset_sky(double px, double py)
{
    double d = std::sqrt((px - 400) * (px - 400) + (py - 150) * (py - 150));
    double sky = 0.08 + 0.62 * smoothstep(0, 150, py) + 0.35 * det_exp(-d / 60);
    double cloud = smoothstep(0.55, 0.75, fractal_noise(px / 90, py / 14, 5, 0x77));
    sky = mix(sky, 0.02 + 0.5 * det_exp(-d / 110), cloud * 0.9);
    return d < 34 ? mix(clamp01(sky), 1.0, clamp01(34.5 - d)) : clamp01(sky);
}

// Ripples in perspective: long crest lines running across the view on a ground plane seen from low above, bent
// a little and broken into glints, thinner and closer towards the horizon and let go before they grow finer than
// the rows; in the sun's column they glitter.
double sea(double px, double py)
{
    double rows = py - 150;
    double z = 400 / rows;
    double x = (px - 320) / rows;
    double n1 = value_noise(x * 2, z * 2, 0x78);
    double phase = z / 0.35 + 0.8 * n1 + 0.2 * det_sin(x * 3);
    double line = smoothstep(0.5, 0.9, 0.5 + 0.5 * det_sin(2 * PI * phase));
    // Each crest breaks in its own places, along its length.
    double glints =
        smoothstep(0.35, 0.7, value_noise(x * 2.5 + 0.37 * std::floor(phase), std::floor(phase) * 1.7, 0x79));
    double crest = line * glints * smoothstep(45, 110, rows);
    double column = det_exp(-std::fabs(px - 400) / (10 + 0.45 * rows));
    double water = 0.24 - 0.26 * rows / 250 + 0.08 * n1;
    return clamp01(water + 0.55 * crest * (1 - column) + crest * column + 0.15 * column);
}

void draw_sunset_sea(Canvas& c)
{
    fill_with(c, 2, [](double px, double py) { return py < 150 ? sunset_sky(px, py) : sea(px, py); });
}

}  // namespace

GrayPicture make_background(int number)
{
    Canvas c = make_canvas(W, H);
    switch (number) {
    case 1:
        draw_mountains(c);
        break;
    case 2:
        draw_tunnel(c);
        break;
    case 3:
        draw_chequer_plain(c);
        break;
    case 4:
        draw_moire(c);
        break;
    case 5:
        draw_city(c);
        break;
    case 6:
        draw_planet_space(c);
        break;
    case 7:
        draw_sunset_sea(c);
        break;
    default:
        throw std::invalid_argument("backgrounds are numbered 1 to 7");
    }
    stretch(c);
    return quantize(c);
}
