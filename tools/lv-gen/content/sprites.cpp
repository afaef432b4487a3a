// Sprites and centrepieces: the glowing vessel and its rings, the spinning ring frames, the alien.
#include <cmath>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/families.h"

namespace {

// The vessel's outline, radius against row: Catmull-Rom through these points.
const double VESSEL_PROFILE[][2] = {
    {36, 38},  {42, 40},  {50, 33},  {64, 26},  {90, 52},  {138, 88},
    {178, 80}, {208, 55}, {222, 40}, {230, 48}, {238, 50}, {246, 50},
};
constexpr int PROFILE_POINTS = sizeof(VESSEL_PROFILE) / sizeof(VESSEL_PROFILE[0]);
constexpr double VESSEL_TOP = 42;
constexpr double VESSEL_BOTTOM = 238;

double vessel_radius(double y)
{
    int i = 1;
    while (i < PROFILE_POINTS - 3 && VESSEL_PROFILE[i + 1][0] < y) {
        i++;
    }
    double y1 = VESSEL_PROFILE[i][0];
    double y2 = VESSEL_PROFILE[i + 1][0];
    double t = clamp01((y - y1) / (y2 - y1));
    double p0 = VESSEL_PROFILE[i - 1][1];
    double p1 = VESSEL_PROFILE[i][1];
    double p2 = VESSEL_PROFILE[i + 1][1];
    double p3 = VESSEL_PROFILE[i + 2][1];
    return 0.5 *
           (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t + (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

// int1: a turned vessel lit from the upper left, banded and patterned, with light rising from its mouth.
double vessel_light(double dx, double py)
{
    double glow = 0.22 * det_exp(-((dx * dx) / (2 * 40.0 * 40.0) + (py - 140) * (py - 140) / (2 * 90.0 * 90.0)));
    double spread = 20 + 0.5 * (VESSEL_TOP - py);  // the beam widens as it rises
    double beam =
        py < VESSEL_TOP + 4 ? 0.9 * det_exp(-dx * dx / (2 * spread * spread)) * smoothstep(-10, VESSEL_TOP, py) : 0;
    return glow + beam;
}

// The body of revolution at one pixel: r is its radius on this row, slope the radius' change per row.
double vessel_body(double dx, double py, double r, double slope)
{
    double sx = clamp01(std::fabs(dx) / r) * (dx < 0 ? -1 : 1);
    double z = std::sqrt(std::fmax(0, 1 - sx * sx));
    double len = std::sqrt(sx * sx + slope * slope + z * z);
    double nx = sx / len, ny = -slope / len, nz = z / len;
    double diffuse = std::fmax(0, -0.55 * nx - 0.35 * ny + 0.76 * nz);
    double specular = pow_int(std::fmax(0, -0.3 * nx - 0.2 * ny + 0.93 * nz), 40);
    double rim = 0.35 * pow_int(1 - nz, 3) * (dx > 0);
    double around = det_atan2(sx, z);  // angle on the body, -PI/2..PI/2 on the visible half
    double band = (std::fabs(py - 100) < 3 || std::fabs(py - 186) < 3 || std::fabs(py - 120) < 1.5) ? 0.35 : 1.0;
    double wave_band = std::fabs(py - 150 - 9 * det_sin(around * 9)) < 5 ? 0.45 : 1.0;
    double albedo = 0.78 * band * wave_band;
    double mouth = std::fabs(py - VESSEL_TOP) < 4 ? 0.4 * (1 - std::fabs(py - VESSEL_TOP) / 4) : 0;
    return albedo * (0.08 + 0.85 * diffuse) + 0.6 * specular + rim + mouth;
}

double vessel(double px, double py)
{
    double dx = px - 128;
    double light = vessel_light(dx, py);
    if (py < VESSEL_TOP || py > VESSEL_BOTTOM) {
        return light;
    }
    double r = vessel_radius(py);
    if (std::fabs(dx) >= r + 0.5) {
        return light;
    }
    double slope = vessel_radius(py + 0.5) - vessel_radius(py - 0.5);
    return mix(light, vessel_body(dx, py, r, slope), clamp01(r - std::fabs(dx) + 0.5));
}

}  // namespace

GrayPicture make_int1()
{
    Canvas c = make_canvas(256, 256);
    fill_with(c, 2, vessel);
    stretch(c);
    return quantize(c);
}

// int1_: rings of light rising in a column, four to a picture, the back of each at the middle level and its
// front full, hard-edged on black. Scene 3 shows only 100 columns of it at the right edge, so the picture is
// that column, and the rings fit whole inside it. Stacked copies of it rise through the scene, so the picture
// repeats seamlessly from its bottom row to its top.
GrayPicture make_int1_()
{
    static const double HALF_WIDTH[] = {36, 44, 28, 40};
    Canvas c = make_canvas(100, 256);
    fill_with(c, 3, [](double px, double py) {
        int k = static_cast<int>(py / 64);
        double a = HALF_WIDTH[k];
        double b = a * 0.3;
        double dx = px - 50;
        double dy = py - (64 * k + 32);
        // The ellipse's implicit value over its gradient: about the distance to it in pixels.
        double f = (dx * dx) / (a * a) + (dy * dy) / (b * b) - 1;
        double g = 2 * std::sqrt(dx * dx / (a * a * a * a) + dy * dy / (b * b * b * b)) + 1e-9;
        if (std::fabs(f / g) >= 1.1) {
            return 0.0;
        }
        return dy > 0 ? 1.0 : 0.5;
    });
    snap_to_three_levels(c);
    return quantize(c);
}

// to1..to4: a segmented ring spinning about its axis, a quarter of one segment pair per frame, so
// the four frames loop. Sphere-traced: a torus tilted 18 degrees towards the viewer.
struct Vec3 {
    double x, y, z;
};

// Turning by a fixed angle, its cosine and sine worked out once.
struct Turn {
    double c, s;
};

namespace {

Vec3 turn_x(Vec3 p, Turn t)
{
    return {p.x, t.c * p.y - t.s * p.z, t.s * p.y + t.c * p.z};
}

Vec3 turn_y(Vec3 p, Turn t)
{
    return {t.c * p.x + t.s * p.z, p.y, -t.s * p.x + t.c * p.z};
}

Turn inverse(Turn t)
{
    return {t.c, -t.s};
}

constexpr double RING_RADIUS = 1.0;
constexpr double TUBE_RADIUS = 0.28;
constexpr double RING_TILT = 18 * PI / 180;
constexpr int RING_SEGMENTS = 12;
constexpr double RING_SCALE = 108;  // pixels per unit

double torus_distance(Vec3 p)
{
    double q = std::sqrt(p.x * p.x + p.z * p.z) - RING_RADIUS;
    return std::sqrt(q * q + p.y * p.y) - TUBE_RADIUS;
}

double ring_surface(Vec3 local, Turn tilt, Turn spin)
{
    double ring = std::sqrt(local.x * local.x + local.z * local.z);
    Vec3 n{(local.x - local.x / ring * RING_RADIUS) / TUBE_RADIUS, local.y / TUBE_RADIUS,
           (local.z - local.z / ring * RING_RADIUS) / TUBE_RADIUS};
    n = turn_x(turn_y(n, spin), tilt);
    double diffuse = std::fmax(0, -0.45 * n.x + 0.6 * n.y + 0.66 * n.z);
    double specular = pow_int(std::fmax(0, -0.22 * n.x + 0.3 * n.y + 0.93 * n.z), 30);
    double segment = (det_atan2(local.z, local.x) / (2 * PI) + 0.5) * RING_SEGMENTS;
    double groove = std::fabs(segment - std::floor(segment + 0.5)) < 0.04 ? 0.3 : 1.0;
    double albedo = (static_cast<int>(std::floor(segment)) % 2 == 0 ? 0.9 : 0.5) * groove;
    return albedo * (0.1 + 0.8 * diffuse) + 0.55 * specular;
}

// Marches one orthographic ray towards the ring; black where it misses.
double ring_pixel(double px, double py, Turn tilt, Turn spin)
{
    Vec3 p{(px - 145) / RING_SCALE, -(py - 75) / RING_SCALE, 3};
    for (int step = 0; step < 80 && p.z > -3; step++) {
        Vec3 local = turn_y(turn_x(p, inverse(tilt)), inverse(spin));
        double d = torus_distance(local);
        if (d < 1e-4) {
            return ring_surface(local, tilt, spin);
        }
        p.z -= d;
    }
    return 0;
}

}  // namespace

GrayPicture make_to_frame(int frame)
{
    double spin = frame * (2 * PI / RING_SEGMENTS * 2) / 4;
    Turn tilt{det_cos(RING_TILT), det_sin(RING_TILT)};
    Turn turn{det_cos(spin), det_sin(spin)};
    Canvas c = make_canvas(290, 150);
    fill_with(c, 2, [&](double px, double py) { return ring_pixel(px, py, tilt, turn); });
    // No stretch: the frames keep one scale, so the animation doesn't flicker; highlights clip to white.
    return quantize(c);
}

namespace {

// alien: a three-eyed dome creature in bevelled pixels on white. The scenes copy it or shade with
// it; white shades nothing, so there only the creature darkens the picture.
const char* const ALIEN_CELLS[] = {
    ".....###.....", "...#######...", "..#########..", ".##o##o##o##.", ".###########.",
    "..#########..", "..#.#.#.#.#..", ".#..#.#.#..#.", "#...#...#...#",
};
constexpr int ALIEN_COLUMNS = 13;
constexpr int ALIEN_ROWS = 9;
constexpr int CELL = 8;
constexpr int ALIEN_MARGIN = 4;

char alien_cell(int col, int row)
{
    if (col < 0 || row < 0 || col >= ALIEN_COLUMNS || row >= ALIEN_ROWS) {
        return '.';
    }
    return ALIEN_CELLS[row][col];
}

double alien_body(int col, int row, int i, int j)
{
    if (alien_cell(col, row) == '.') {
        return 1.0;
    }
    if (j < 2 && alien_cell(col, row - 1) == '.') {
        return 0.55;  // lit from above
    }
    if (i < 2 && alien_cell(col - 1, row) == '.') {
        return 0.42;
    }
    if (j >= CELL - 2 && alien_cell(col, row + 1) == '.') {
        return 0.0;
    }
    if (i >= CELL - 2 && alien_cell(col + 1, row) == '.') {
        return 0.06;
    }
    return 0.2 + 0.1 * (1 - j / (CELL - 1.0));
}

// Eyes are round and larger than their cells: a white ball, a black pupil, a glint.
double alien_eye(double px, double py, double cx, double cy, double under)
{
    double d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    double glint = std::sqrt((px - cx + 1.2) * (px - cx + 1.2) + (py - cy + 1.2) * (py - cy + 1.2));
    double eye = mix(0.95, 0.0, clamp01(3.2 - d));
    eye = mix(eye, 1.0, clamp01(1.4 - glint));
    return mix(under, eye, clamp01(6.5 - d));
}

}  // namespace

GrayPicture make_alien()
{
    Canvas c = make_canvas(ALIEN_COLUMNS * CELL + 2 * ALIEN_MARGIN, ALIEN_ROWS * CELL + 2 * ALIEN_MARGIN, 1.0);
    for (int y = ALIEN_MARGIN; y < c.height - ALIEN_MARGIN; y++) {
        for (int x = ALIEN_MARGIN; x < c.width - ALIEN_MARGIN; x++) {
            int gx = x - ALIEN_MARGIN;
            int gy = y - ALIEN_MARGIN;
            double value = alien_body(gx / CELL, gy / CELL, gx % CELL, gy % CELL);
            for (int row = 0; row < ALIEN_ROWS; row++) {
                for (int col = 0; col < ALIEN_COLUMNS; col++) {
                    if (alien_cell(col, row) == 'o') {
                        value = alien_eye(gx + 0.5, gy + 0.5, col * CELL + CELL / 2.0, row * CELL + CELL / 2.0, value);
                    }
                }
            }
            at(c, x, y) = value;
        }
    }
    return quantize(c);
}
