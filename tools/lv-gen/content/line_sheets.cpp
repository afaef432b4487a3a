// Line and circle sheets: bars, contour lines, rays, blind shadows, a shading ring, rows of circles
// and the scan lines of the finale.
#include <cmath>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/families.h"

// 1 at the centre of a line of the given half width (in the same units as d), 0 beyond, smooth between.
static double line_profile(double d, double half_width, double softness)
{
    return smoothstep(half_width + softness, half_width - softness, std::fabs(d));
}

// lines1: 25 rounded bars whose spacing swells and shrinks; the scene stacks two copies, so the
// sheet repeats seamlessly from its last row to its first.
GrayPicture make_lines1()
{
    Canvas c = make_canvas(50, 400);
    fill_with(c, 3, [](double px, double py) {
        double phase = 25 * py / 400 + 1.2 * det_sin(2 * PI * py / 400);
        double width = 0.18 + 0.14 * (0.5 + 0.5 * det_cos(2 * PI * 2 * py / 400));
        double bar = line_profile(phase - std::floor(phase) - 0.5, width, 0.06);
        double round = 0.35 + 0.65 * det_sin(PI * px / 50);
        double level = 0.55 + 0.45 * det_sin(2 * PI * std::floor(phase) / 5);
        return bar * round * level;
    });
    stretch(c);
    return quantize(c);
}

// lines2: contour lines of a landscape of hills, every fourth line brighter, like a survey map.
GrayPicture make_lines2()
{
    Canvas c = make_canvas(740, 410);
    fill_with(c, 2, [](double px, double py) {
        double f = det_sin(px / 70) * det_cos(py / 55) + 0.6 * det_sin((px + py) / 110) +
                   0.4 * det_cos((px - 2 * py) / 90);
        double levels = f * 9;
        double index = std::floor(levels + 0.5);
        double major = std::fmod(index + 400, 4) == 0;
        double line = line_profile(levels - index, major ? 0.11 : 0.06, 0.05);
        return line * (major ? 1.0 : 0.55);
    });
    stretch(c);
    return quantize(c);
}

// lines3: rays fanning up from a point below the sheet, crossed by faint arcs, like a perspective grid.
GrayPicture make_lines3()
{
    Canvas c = make_canvas(450, 410);
    fill_with(c, 3, [](double px, double py) {
        double dx = px - 225;
        double dy = 560 - py;
        double r = std::sqrt(dx * dx + dy * dy);
        double rays = det_atan2(dx, dy) * 40 / PI;
        double ray = line_profile(rays - std::floor(rays + 0.5), 0.06 + 0.1 * (py / 410), 0.05);
        double arcs = r / 24;
        double arc = line_profile(arcs - std::floor(arcs + 0.5), 0.05, 0.04);
        double fade = smoothstep(0, 410, py);
        return std::fmax(ray * (0.35 + 0.65 * fade), 0.45 * arc * fade);
    });
    stretch(c);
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

// circles: ten rows of 45 rows each, every row one kind of circle, growing and shrinking along the
// row. The scene shows rows 5 and 9 as strips.
static double circle_kind(int kind, double d, double r)
{
    double edge = line_profile(d - r, 1.2, 0.6);
    double disk = clamp01(r - d + 0.5);
    switch (kind) {
    case 0:
        return disk;
    case 1:
        return edge;
    case 2:
        return std::fmax(edge, line_profile(d - r * 0.6, 1.0, 0.6));
    case 3:
        return std::fmax(edge, clamp01(r * 0.3 - d + 0.5));
    case 4:
        return line_profile(std::fmod(d + 0.001, 5.0) - 2.5, 1.0, 0.6) * disk;
    case 5:
        return disk * smoothstep(0, r, d) + edge * 0.5;
    case 6:
        return disk * (0.3 + 0.7 * (1 - d / (r + 1)));
    case 7:
        return line_profile(d - r * 0.75, r * 0.22, 0.8);
    case 8:
        return disk * (1 - smoothstep(r * 0.5, r * 0.55, d) * 0.8);
    default:
        return std::fmax(edge, line_profile(d - r * 0.5, 1.0, 0.6)) * 0.6 + clamp01(r * 0.2 - d + 0.5);
    }
}

GrayPicture make_circles()
{
    Canvas c = make_canvas(1240, 450);
    fill_with(c, 2, [](double px, double py) {
        int row = static_cast<int>(py / 45);
        double cy = row * 45 + 22.5;
        double cx = std::floor(px / 45) * 45 + 22.5;
        double r = 6 + 14 * (0.5 + 0.5 * det_sin(2 * PI * cx / 620 + row * 0.9));
        double d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
        double level = 0.5 + 0.5 * (0.5 + 0.5 * det_cos(2 * PI * cx / 1240 + row));
        return circle_kind(row, d, r) * level;
    });
    stretch(c);
    return quantize(c);
}

// 32lines: 33 wavy scan lines, one every 8 rows. The finale scrolls them by up to 7 rows, so one
// period of 8 rows is drawn and repeated: every row equals the row 8 below it and the scroll never
// shows a seam.
GrayPicture make_32lines()
{
    Canvas period = make_canvas(256, 8);
    fill_with(period, 3, [](double px, double py) {
        double d = py - (3.5 + 1.6 * det_sin(2 * PI * px / 128));
        d -= 8 * std::floor(d / 8 + 0.5);
        double glow = 0.55 + 0.45 * det_cos(2 * PI * (px - 128) / 256);
        return line_profile(d, 0.9, 1.1) * glow;
    });
    stretch(period);
    Canvas c = make_canvas(256, 264);
    for (int y = 0; y < c.height; y += period.height) {
        paste(c, period, 0, y);
    }
    return quantize(c);
}
