// The logos lv0, lv1 and lv2: letters drawn as pen strokes, made into a distance field and shaded as bevelled
// chrome with a dark outline, a drop shadow and a glint, on a dark plate.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/families.h"

namespace {

// A pen stroke in letter units (x-height or cap height 1, baseline at 0, y up): a segment, or an arc
// starting at angle a0 and turning by sweep (radians, counter-clockwise when positive).
struct Stroke {
    bool arc;
    double x0, y0, x1, y1;        // segment ends
    double cx, cy, r, a0, sweep;  // arc
};

Stroke line(double x0, double y0, double x1, double y1)
{
    return {false, x0, y0, x1, y1, 0, 0, 0, 0, 0};
}

Stroke arc(double cx, double cy, double r, double a0_degrees, double sweep_degrees)
{
    return {true, 0, 0, 0, 0, cx, cy, r, a0_degrees * PI / 180, sweep_degrees * PI / 180};
}

struct Letter {
    char c;
    double width;
    std::vector<Stroke> strokes;
};

// Lower case on an x-height of 1 (ascenders to 1.55), capitals on a cap height of 1. A letter's width is its
// ink's, from x = 0, so that the gap lay_out leaves between letters is the same between every pair.
const std::vector<Letter>& letters()
{
    static const std::vector<Letter> all = {
        {'l', 0.0, {line(0, 0, 0, 1.55)}},
        {'u', 0.84, {line(0, 1, 0, 0.42), arc(0.42, 0.42, 0.42, 180, 180), line(0.84, 1, 0.84, 0)}},
        {'m',
         1.28,
         {line(0, 0, 0, 1), arc(0.32, 0.68, 0.32, 180, -180), line(0.64, 0.68, 0.64, 0),
          arc(0.96, 0.68, 0.32, 180, -180), line(1.28, 0.68, 1.28, 0)}},
        {'e', 0.9, {line(0.02, 0.5, 0.88, 0.5), arc(0.45, 0.5, 0.45, 0, 310)}},
        {'n', 0.84, {line(0, 0, 0, 1), arc(0.42, 0.58, 0.42, 180, -180), line(0.84, 0.58, 0.84, 0)}},
        {'v', 0.84, {line(0, 1, 0.42, 0), line(0.42, 0, 0.84, 1)}},
        {'s', 0.5, {arc(0.25, 0.75, 0.25, 35, 235), arc(0.25, 0.25, 0.25, 90, -235)}},
        {'L', 0.6, {line(0, 1, 0, 0), line(0, 0, 0.6, 0)}},
        {'U', 0.76, {line(0, 1, 0, 0.38), arc(0.38, 0.38, 0.38, 180, 180), line(0.76, 0.38, 0.76, 1)}},
        {'M', 0.92, {line(0, 0, 0, 1), line(0, 1, 0.46, 0.3), line(0.46, 0.3, 0.92, 1), line(0.92, 1, 0.92, 0)}},
        {'E', 0.6, {line(0, 0, 0, 1), line(0, 1, 0.6, 1), line(0, 0.5, 0.48, 0.5), line(0, 0, 0.6, 0)}},
        {'N', 0.76, {line(0, 0, 0, 1), line(0, 1, 0.76, 0), line(0.76, 0, 0.76, 1)}},
        {'V', 0.84, {line(0, 1, 0.42, 0), line(0.42, 0, 0.84, 1)}},
        {'S', 0.5, {arc(0.25, 0.75, 0.25, 35, 235), arc(0.25, 0.25, 0.25, 90, -235)}},
    };
    return all;
}

const Letter* find_letter(char c)
{
    for (const Letter& l : letters()) {
        if (l.c == c) {
            return &l;
        }
    }
    return nullptr;
}

double point_distance(double px, double py, double x, double y)
{
    return std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
}

double segment_distance(double px, double py, double x0, double y0, double x1, double y1)
{
    double dx = x1 - x0;
    double dy = y1 - y0;
    double t = clamp01(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy));
    return point_distance(px, py, x0 + t * dx, y0 + t * dy);
}

double arc_distance(double px, double py, const Stroke& s)
{
    double a = det_atan2(py - s.cy, px - s.cx);
    // How far round from the start, in the arc's own direction, 0 to 2 PI.
    double along = s.sweep > 0 ? a - s.a0 : s.a0 - a;
    along -= 2 * PI * std::floor(along / (2 * PI));
    if (along <= std::fabs(s.sweep)) {
        return std::fabs(point_distance(px, py, s.cx, s.cy) - s.r);
    }
    double a1 = s.a0 + s.sweep;
    return std::fmin(point_distance(px, py, s.cx + s.r * det_cos(s.a0), s.cy + s.r * det_sin(s.a0)),
                     point_distance(px, py, s.cx + s.r * det_cos(a1), s.cy + s.r * det_sin(a1)));
}

// A word laid out in pixels: each letter's strokes scaled by `size` pixels per unit, on a baseline.
struct Word {
    std::vector<Stroke> strokes;  // in pixels, y down
    double pen;                   // half the pen's width in pixels
    double top;                   // the tallest letter's top row and the baseline, for the reflection
    double baseline;
};

// gap: the room between one letter's ink and the next one's.
Word lay_out(const std::string& text, double x, double baseline, double size, double pen, double gap)
{
    Word w{{}, pen, baseline, baseline};
    for (char c : text) {
        if (c == ' ') {
            x += 0.5 * size;
            continue;
        }
        const Letter* l = find_letter(c);
        if (l == nullptr) {
            throw std::logic_error(std::string("the logos have no letter '") + c + "'");
        }
        for (const Stroke& s : l->strokes) {
            Stroke p = s;
            p.x0 = x + s.x0 * size;
            p.x1 = x + s.x1 * size;
            p.y0 = baseline - s.y0 * size;
            p.y1 = baseline - s.y1 * size;
            p.cx = x + s.cx * size;
            p.cy = baseline - s.cy * size;
            p.r = s.r * size;
            p.a0 = -s.a0;  // y turns down, so angles turn the other way
            p.sweep = -s.sweep;
            w.strokes.push_back(p);
            double high = s.arc ? s.cy + s.r : std::fmax(s.y0, s.y1);
            w.top = std::fmin(w.top, baseline - high * size - pen);
        }
        x += l->width * size + 2 * pen + gap;
    }
    return w;
}

// Moves the word sideways so that its ink is centred on centre_x.
Word centred(Word w, double centre_x)
{
    double left = 1e9;
    double right = -1e9;
    for (const Stroke& s : w.strokes) {
        double lo = s.arc ? s.cx - s.r : std::fmin(s.x0, s.x1);
        double hi = s.arc ? s.cx + s.r : std::fmax(s.x0, s.x1);
        left = std::fmin(left, lo);
        right = std::fmax(right, hi);
    }
    double shift = centre_x - (left + right) / 2;
    for (Stroke& s : w.strokes) {
        s.x0 += shift;
        s.x1 += shift;
        s.cx += shift;
    }
    return w;
}

// Signed distance in pixels to the word's ink: negative inside the letters.
double word_distance(const Word& w, double px, double py)
{
    double d = 1e9;
    for (const Stroke& s : w.strokes) {
        d = std::fmin(d, s.arc ? arc_distance(px, py, s) : segment_distance(px, py, s.x0, s.y0, s.x1, s.y1));
    }
    return d - w.pen;
}

// The chrome's reflected sky: light above a bright horizon line, a darker band below it, ground rising again.
// Even its darkest band stays far above the plate, so every letter stands out whole.
double sky(double u)
{
    if (u < 0.52) {
        return 0.62 + 0.38 * smoothstep(0.0, 0.52, u);
    }
    return 0.42 + 0.43 * smoothstep(0.52, 1.15, u);
}

struct LogoLook {
    double bevel = 2.6;    // width of the rounded edge, pixels
    double outline = 1.6;  // the dark outline around the letters
    double shadow_x = 2, shadow_y = 2.5;
    double glint_x = -1, glint_y = -1;  // none when negative
    double glint_size = 9;
};

// The shaded word at one point over the plate's level.
double chrome(const Word& w, const LogoLook& look, double plate, double px, double py)
{
    double d = word_distance(w, px, py);
    if (d > look.outline) {
        double shadow = word_distance(w, px - look.shadow_x, py - look.shadow_y);
        return plate * (1 - 0.65 * smoothstep(3.5, -1.0, shadow));
    }
    if (d > 0) {
        return 0;
    }
    // The edge is a quarter round: its normal leans outward, most at the rim.
    double e = 0.5;
    double gx = word_distance(w, px + e, py) - word_distance(w, px - e, py);
    double gy = word_distance(w, px, py + e) - word_distance(w, px, py - e);
    double g = std::sqrt(gx * gx + gy * gy) + 1e-9;
    double inward = clamp01(-d / look.bevel);
    double lean = std::sqrt(std::fmax(0, 1 - inward * inward));
    double nx = gx / g * lean;
    double ny = gy / g * lean;
    double nz = std::sqrt(std::fmax(0, 1 - nx * nx - ny * ny));
    double u = (py - w.top) / (w.baseline - w.top) + 0.45 * ny;
    double light = std::fmax(0, -0.5 * nx - 0.6 * ny + 0.62 * nz);
    double highlight = pow_int(std::fmax(0, -0.35 * nx - 0.45 * ny + 0.82 * nz), 24);
    return sky(u) * (0.7 + 0.3 * light) + 0.5 * highlight;
}

// A four-pointed star of light: two thin rays and a soft core.
double glint(const LogoLook& look, double px, double py)
{
    if (look.glint_x < 0) {
        return 0;
    }
    double dx = std::fabs(px - look.glint_x);
    double dy = std::fabs(py - look.glint_y);
    double rays = det_exp(-dy * dy / 0.5) * std::fmax(0, 1 - dx / look.glint_size) +
                  det_exp(-dx * dx / 0.5) * std::fmax(0, 1 - dy / look.glint_size);
    return rays + det_exp(-(dx * dx + dy * dy) / 3);
}

// The plate: a dark vertical gradient with a one-pixel light frame.
double plate(int width, int height, double px, double py)
{
    bool frame = px < 1 || py < 1 || px > width - 1 || py > height - 1;
    return frame ? 0.7 : 0.12 - 0.06 * py / height;
}

// The words in chrome over a background of level background(px, py).
template <typename Background>
Canvas draw_words(int width, int height, const std::vector<Word>& words, const LogoLook& look, Background background)
{
    Canvas c = make_canvas(width, height);
    fill_with(c, 3, [&](double px, double py) {
        double v = background(px, py);
        for (const Word& w : words) {
            v = chrome(w, look, v, px, py);
        }
        return v + glint(look, px, py);
    });
    return c;
}

// The "lv" monogram in its ring, in a square of 96 pixels times scale; the look's sizes are scaled with it.
// The glint sits on the ring, clear of the letters.
std::vector<Word> monogram(double scale, LogoLook* look)
{
    look->bevel *= scale;
    look->outline *= scale;
    look->shadow_x *= scale;
    look->shadow_y *= scale;
    look->glint_x = 75 * scale;
    look->glint_y = 21 * scale;
    look->glint_size *= scale;
    Word ring{{arc(48 * scale, 48 * scale, 38 * scale, 0, 360)}, 4.2 * scale, 6 * scale, 90 * scale};
    return {ring, centred(lay_out("lv", 0, 70 * scale, 34 * scale, 4.2 * scale, 0.5 * scale), 48 * scale)};
}

// A logo on its plate: the words (the first `ornaments` of them a ring or rules, the rest letters) and its look.
struct Logo {
    int width;
    int height;
    std::vector<Word> words;
    size_t ornaments;
    LogoLook look;
    bool negative;  // stored as its negative
};

Logo design(int number)
{
    switch (number) {
    case 0: {
        // lv0: the "lv" monogram in a chrome ring beside the two words, for scene 0's corner.
        LogoLook look;
        std::vector<Word> words = monogram(1, &look);
        words.push_back(centred(lay_out("lumen", 0, 42, 11, 2.0, 1.0), 137));
        words.push_back(centred(lay_out("vessel", 0, 70, 11, 2.0, 1.0), 137));
        return {180, 96, words, 1, look, false};
    }
    case 1: {
        // lv1: the name as one line of chrome. The finale inverts it onto its black square, so it is stored as the
        // negative of what the finale shows; scene 1 shows it as drawn, a light plate with dark letters. The glint
        // sits past the last letter's top.
        const LogoLook look{.bevel = 2.0, .glint_x = 170, .glint_y = 6, .glint_size = 5};
        return {176, 40, {centred(lay_out("lumen vessel", 0, 28, 12.5, 1.9, 0.8), 88)}, 0, look, true};
    }
    case 2: {
        // lv2: a spaced capital banner between two chrome rules; the scenes echo it with xor. The glint sits on
        // the upper rule, past the last letter.
        const LogoLook look{.bevel = 1.8,
                            .outline = 1.2,
                            .shadow_x = 1.5,
                            .shadow_y = 1.5,
                            .glint_x = 226,
                            .glint_y = 3.5,
                            .glint_size = 7};
        Word rules{{line(8, 3.5, 232, 3.5), line(8, 26.5, 232, 26.5)}, 1.2, 2, 28};
        return {240, 30, {rules, centred(lay_out("LUMEN VESSEL", 0, 22, 14, 1.9, 4.7), 120)}, 1, look, false};
    }
    default:
        throw std::invalid_argument("the logos are numbered 0 to 2");
    }
}

GrayPicture draw_logo(int number)
{
    Logo logo = design(number);
    Canvas c = draw_words(logo.width, logo.height, logo.words, logo.look,
                          [&](double px, double py) { return plate(logo.width, logo.height, px, py); });
    if (logo.negative) {
        for (double& v : c.v) {
            v = 1 - v;
        }
    }
    return quantize(c);
}

}  // namespace

GrayPicture make_lv0()
{
    return draw_logo(0);
}
GrayPicture make_lv1()
{
    return draw_logo(1);
}
GrayPicture make_lv2()
{
    return draw_logo(2);
}

LogoParts logo_parts(int number)
{
    Logo logo = design(number);
    LogoParts parts{logo.width, logo.height, {}, {}, {}};
    for (int y = 0; y < logo.height; y++) {
        for (int x = 0; x < logo.width; x++) {
            double px = x + 0.5;
            double py = y + 0.5;
            double nearest_letter = 1e9;
            double nearest_ink = 1e9;
            for (size_t i = 0; i < logo.words.size(); i++) {
                double d = word_distance(logo.words[i], px, py);
                nearest_ink = std::fmin(nearest_ink, d);
                if (i >= logo.ornaments) {
                    nearest_letter = std::fmin(nearest_letter, d);
                }
            }
            double shine = glint(logo.look, px, py);
            bool frame = x < 1 || y < 1 || x >= logo.width - 1 || y >= logo.height - 1;
            double clear = logo.look.outline + std::fmax(logo.look.shadow_x, logo.look.shadow_y) + 3.5;
            parts.letters.push_back(nearest_letter < -1 ? 1 : 0);
            parts.plate.push_back(!frame && nearest_ink > clear && shine < 0.02 ? 1 : 0);
            parts.glint.push_back(shine > 0.1 ? 1 : 0);
        }
    }
    return parts;
}

// The program's icon, size x size: the monogram over a faint glow that lifts it off a dark desktop.
GrayPicture make_icon(int size)
{
    LogoLook look;
    std::vector<Word> words = monogram(size / 96.0, &look);
    double half = size / 2.0;
    return quantize(draw_words(size, size, words, look, [half](double x, double y) {
        double d = std::sqrt((x - half) * (x - half) + (y - half) * (y - half)) / half;
        return 0.22 * pow_int(clamp01(1 - d), 2);
    }));
}
