// Line and circle sheets: bars, contour lines, rays, blind shadows, a shading ring, rows of circles
// and the scan lines of the finale.
#include <cmath>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/families.h"

namespace {

// 1 at the centre of a line of the given half width (in the same units as d), 0 beyond, smooth between.
double line_profile(double d, double half_width, double softness)
{
    return smoothstep(half_width + softness, half_width - softness, std::fabs(d));
}

}  // namespace

// The xor and add overlays below are drawn in hard-edged levels on black: 1, 0.5 and 0 after
// snap_to_three_levels, so xor inverts or flips the picture under them cleanly instead of speckling it; and their
// lines at least two or three pixels wide, so that over a busy picture a line still reads as a line, not as dots.

// lines1: 25 lens-shaped bars whose spacing swells and shrinks, every fifth at the middle level; the scene
// stacks two copies, so the sheet repeats seamlessly from its last row to its first.
GrayPicture make_lines1()
{
    Canvas c = make_canvas(50, 400);
    fill_with(c, 3, [](double px, double py) {
        double phase = 25 * py / 400 + 1.2 * det_sin(2 * PI * py / 400);
        double width = 0.16 + 0.12 * (0.5 + 0.5 * det_cos(2 * PI * 2 * py / 400));
        double lens = std::sqrt(std::fmax(0, det_sin(PI * px / 50)));
        bool bar = std::fabs(phase - std::floor(phase) - 0.5) < width * lens;
        int index = static_cast<int>(std::floor(phase));
        return bar ? (index % 5 == 4 ? 0.5 : 1.0) : 0.0;
    });
    snap_to_three_levels(c);
    return quantize(c);
}

namespace {

// The distance in pixels from (px, py) to the nearest line where f * lines_per_unit is a whole number, f's
// gradient (fx, fy) telling how fast it changes there; the whole number itself in *index.
double level_line_distance(double f, double fx, double fy, double lines_per_unit, double* index)
{
    double levels = f * lines_per_unit;
    *index = std::floor(levels + 0.5);
    double slope = lines_per_unit * std::sqrt(fx * fx + fy * fy) + 1e-12;
    return std::fabs(levels - *index) / slope;
}

}  // namespace

// lines2: contour lines of a landscape of hills, every fourth line a bold one, like a survey map. Scene 2 xors its
// rows 0 to 49 over the opening's chequered plain, and nothing shows rows 50 to 260, so above row 150 the sheet keeps
// only the bold lines: the opening's strips stay sparse while scene 6 shows the whole map from row 261.
constexpr double LINES2_BOLD_ONLY = 150;
GrayPicture make_lines2()
{
    Canvas c = make_canvas(740, 410);
    fill_with(c, 2, [](double px, double py) {
        double f =
            det_sin(px / 70) * det_cos(py / 55) + 0.6 * det_sin((px + py) / 110) + 0.4 * det_cos((px - 2 * py) / 90);
        double fx = det_cos(px / 70) * det_cos(py / 55) / 70 + 0.6 * det_cos((px + py) / 110) / 110 -
                    0.4 * det_sin((px - 2 * py) / 90) / 90;
        double fy = -det_sin(px / 70) * det_sin(py / 55) / 55 + 0.6 * det_cos((px + py) / 110) / 110 +
                    0.8 * det_sin((px - 2 * py) / 90) / 90;
        double index = 0;
        double d = level_line_distance(f, fx, fy, 6, &index);
        bool major = std::fmod(index + 400, 4) == 0;
        if (major) {
            return d < 1.8 ? 1.0 : 0.0;
        }
        return d < 1.2 && py >= LINES2_BOLD_ONLY ? 0.5 : 0.0;
    });
    snap_to_three_levels(c);
    return quantize(c);
}

// lines3: rays fanning up from a point below the sheet, crossed by arcs, like a perspective grid; the rays
// thin out and dim towards the far edge at the top.
GrayPicture make_lines3()
{
    Canvas c = make_canvas(450, 410);
    fill_with(c, 3, [](double px, double py) {
        double dx = px - 225;
        double dy = 560 - py;
        double r = std::sqrt(dx * dx + dy * dy);
        double rays = det_atan2(dx, dy) * 40 / PI;
        double ray_gap = std::fabs(rays - std::floor(rays + 0.5)) * (PI / 40) * r;
        double arc_gap = std::fabs(r / 24 - std::floor(r / 24 + 0.5)) * 24;
        if (ray_gap < 1.2 + 0.8 * py / 410) {
            return py > 150 ? 1.0 : 0.5;
        }
        return py > 90 && arc_gap < 1.2 ? 0.5 : 0.0;
    });
    snap_to_three_levels(c);
    return quantize(c);
}

// lines4: the shadow of slanted blinds on white. The scene shades with it, where white leaves the
// picture as it is and black darkens it fully.
GrayPicture make_lines4()
{
    Canvas c = make_canvas(400, 130);
    fill_with(c, 3, [](double px, double py) {
        double slats = (px + py) / 26;
        double width = 0.16 + 0.1 * (0.5 + 0.5 * det_sin(px / 40));
        return 1 - line_profile(slats - std::floor(slats) - 0.5, width, 0.12);
    });
    stretch(c);
    return quantize(c);
}

// circle: a dark ring with a dimmed centre on white, for shading a round spot into a picture.
GrayPicture make_circle()
{
    Canvas c = make_canvas(110, 110);
    fill_with(c, 1, [](double px, double py) {
        double r = std::sqrt((px - 55) * (px - 55) + (py - 55) * (py - 55));
        double ring = det_exp(-((r - 36) / 7) * ((r - 36) / 7) * 0.5);
        double centre = 0.4 * det_exp(-(r / 13) * (r / 13));
        return 1 - std::fmax(ring, centre);
    });
    stretch(c);
    return quantize(c);
}

namespace {

// circles: ten rows of 45 rows each, every row one kind of circle, growing and shrinking along the row,
// drawn in the full and the middle level. The scene shows parts of four of the rows as strips.
bool within(double d, double r)
{
    return d < r;
}

bool on_ring(double d, double r, double half_width)
{
    return std::fabs(d - r) < half_width;
}

double circle_kind(int kind, double d, double r)
{
    switch (kind) {
    case 0:
        return within(d, r) ? 1.0 : 0.0;
    case 1:
        return on_ring(d, r, 1.5) ? 1.0 : 0.0;
    case 2:
        return on_ring(d, r, 1.5) ? 1.0 : (on_ring(d, r * 0.6, 1.3) ? 0.5 : 0.0);
    case 3:
        return on_ring(d, r, 1.5) || within(d, r * 0.3) ? 1.0 : 0.0;
    case 4:
        return within(d, r) && std::fmod(d + 0.001, 5.0) < 2 ? 1.0 : 0.0;
    case 5:
        return on_ring(d, r, 1.5) ? 1.0 : (within(d, r) ? 0.5 : 0.0);
    case 6:
        return within(d, r * 0.55) ? 0.5 : (within(d, r) ? 1.0 : 0.0);
    case 7:
        return on_ring(d, r * 0.75, r * 0.22) ? 0.5 : 0.0;
    case 8:
        return within(d, r) && !within(d, r * 0.5) ? 1.0 : 0.0;
    default:
        return within(d, r * 0.2) ? 1.0 : (on_ring(d, r, 1.3) || on_ring(d, r * 0.5, 1.3) ? 0.5 : 0.0);
    }
}

}  // namespace

GrayPicture make_circles()
{
    Canvas c = make_canvas(1240, 450);
    fill_with(c, 2, [](double px, double py) {
        int row = static_cast<int>(py / 45);
        double cy = row * 45 + 22.5;
        double cx = std::floor(px / 45) * 45 + 22.5;
        double r = 6 + 14 * (0.5 + 0.5 * det_sin(2 * PI * cx / 620 + row * 0.9));
        double d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
        // Along each row a stretch of circles is drawn dimmer, a wave that differs from row to row.
        bool dim = det_cos(2 * PI * cx / 1240 + row) < -0.3;
        double v = circle_kind(row, d, r);
        return dim ? std::fmin(v, 0.5) : v;
    });
    snap_to_three_levels(c);
    return quantize(c);
}

// 32lines: 33 wavy scan lines, one every 8 rows, white in the middle and at the middle level towards the
// sides. The finale scrolls them by up to 7 rows, so one period of 8 rows is drawn and repeated: every row
// equals the row 8 below it and the scroll never shows a seam.
GrayPicture make_32lines()
{
    Canvas period = make_canvas(256, 8);
    fill_with(period, 3, [](double px, double py) {
        double d = py - (3.5 + 1.6 * det_sin(2 * PI * px / 128));
        d -= 8 * std::floor(d / 8 + 0.5);
        double glow = 0.55 + 0.45 * det_cos(2 * PI * (px - 128) / 256);
        if (std::fabs(d) >= 1.5) {
            return 0.0;
        }
        return glow > 0.75 ? 1.0 : 0.5;
    });
    snap_to_three_levels(period);
    Canvas c = make_canvas(256, 264);
    for (int y = 0; y < c.height; y += period.height) {
        paste(c, period, 0, y);
    }
    return quantize(c);
}
