// Text pictures set in DejaVu: the logos, the finale's credits, the group's name and the ascii sheet.
// Their sizes follow where the scenes put them: the finale centres lv1, vostra and titles on the frame.
#include <cmath>
#include <string>

#include "tools/lv-gen/content/det_math.h"
#include "tools/lv-gen/content/families.h"
#include "tools/lv-gen/content/font.h"

// Lays ink of the level ink_level(x, y) over the canvas, as far as the mask covers each pixel.
template <typename Level>
static void ink(Canvas& c, const Canvas& mask, Level ink_level)
{
    for (int y = 0; y < c.height; y++) {
        for (int x = 0; x < c.width; x++) {
            double m = at(mask, x, y);
            if (m > 0) {
                at(c, x, y) = mix(at(c, x, y), ink_level(x, y), m);
            }
        }
    }
}

static void frame_rect(Canvas& c, int inset, double value)
{
    fill_rect(c, inset, inset, c.width - 2 * inset, 1, value);
    fill_rect(c, inset, c.height - 1 - inset, c.width - 2 * inset, 1, value);
    fill_rect(c, inset, inset, 1, c.height - 2 * inset, value);
    fill_rect(c, c.width - 1 - inset, inset, 1, c.height - 2 * inset, value);
}

// The "lv" monogram in its ring, filling the top-left square of 96 x 96 pixels times scale.
static void stamp_monogram(Canvas& mask, double scale)
{
    const double centre = 48 * scale;
    for (int y = 0; y < mask.height; y++) {
        for (int x = 0; x < mask.width; x++) {
            double d = std::sqrt((x + 0.5 - centre) * (x + 0.5 - centre) + (y + 0.5 - centre) * (y + 0.5 - centre));
            at(mask, x, y) = clamp01(2.2 * scale - std::fabs(d - 43 * scale));
        }
    }
    const int text_size = static_cast<int>(std::lround(52 * scale));
    const int baseline = static_cast<int>(std::lround(66 * scale));
    stamp_text_centred(mask, static_cast<int>(std::lround(centre)), baseline, {FontFace::SERIF_BOLD, text_size}, "lv");
}

// Light at the top, a third darker at the bottom of a picture height pixels high.
static double falling_light(double y, double height)
{
    return 1.0 - 0.35 * (y / height);
}

// lv0: the "lv" monogram in a ring beside the two words, light on a black plate.
GrayPicture make_lv0()
{
    Canvas c = make_canvas(180, 96);
    Canvas mask = make_canvas(c.width, c.height);
    stamp_monogram(mask, 1);
    stamp_text(mask, 100, 42, {FontFace::SANS_BOLD, 19}, "lumen");
    stamp_text(mask, 100, 66, {FontFace::SANS_BOLD, 19}, "vessel");
    ink(c, mask, [](double, double y) { return falling_light(y, 96); });
    stretch(c);
    return quantize(c);
}

// The program's icon, size x size: the monogram on a black plate, over a faint glow that lifts it off a dark desktop.
GrayPicture make_icon(int size)
{
    Canvas c = make_canvas(size, size);
    const double half = size / 2.0;
    fill_with(c, 1, [half](double x, double y) {
        double d = std::sqrt((x - half) * (x - half) + (y - half) * (y - half)) / half;
        return 0.22 * pow_int(clamp01(1 - d), 2);
    });
    Canvas mask = make_canvas(size, size);
    stamp_monogram(mask, size / 96.0);
    ink(c, mask, [size](double, double y) { return falling_light(y, size); });
    return quantize(c);
}

// Black text centred on a white label, for the pictures the finale inverts onto its black square.
static Canvas dark_on_white(int width, int height, int baseline, const TextStyle& style, const std::string& text)
{
    Canvas c = make_canvas(width, height, 1.0);
    Canvas mask = make_canvas(width, height);
    stamp_text_centred(mask, width / 2, baseline, style, text);
    ink(c, mask, [](double, double) { return 0.0; });
    return c;
}

// lv1: the name as a label with a thin frame.
GrayPicture make_lv1()
{
    Canvas c = dark_on_white(176, 40, 27, {FontFace::SERIF_BOLD, 21}, "lumen vessel");
    frame_rect(c, 2, 0.0);
    return quantize(c);
}

// lv2: a spaced capital banner between two rules, light on black; the scenes echo it with xor.
GrayPicture make_lv2()
{
    Canvas c = make_canvas(240, 30);
    Canvas mask = make_canvas(c.width, c.height);
    stamp_text_centred(mask, c.width / 2, 21, {FontFace::SANS_CONDENSED_BOLD, 17, 4}, "LUMEN VESSEL");
    fill_rect(mask, 8, 2, c.width - 16, 1, 1.0);
    fill_rect(mask, 8, 27, c.width - 16, 1, 1.0);
    ink(c, mask, [](double, double y) { return 1.0 - 0.4 * smoothstep(6, 24, y); });
    return quantize(c);
}

// vostra: the group's name, under the vessel in the finale.
GrayPicture make_vostra()
{
    return quantize(dark_on_white(56, 20, 15, {FontFace::SANS_BOLD, 14}, "vostra"));
}

// titles: the closing credit line. The finale copies it and then an inverted copy six rows lower:
// a white rule over a black strip with the line in white.
GrayPicture make_titles()
{
    return quantize(dark_on_white(318, 24, 18, {FontFace::SANS, 11}, "pictures, colours and music made by vostra"));
}

// ascii: a type specimen of the printable characters, growing line by line from 11 to 30 pixels,
// each line carrying on where the one above stopped. The scenes scroll strips of it.
GrayPicture make_ascii()
{
    Canvas c = make_canvas(640, 560);
    Canvas mask = make_canvas(c.width, c.height);
    int next = 0;
    int baseline = 0;
    for (int line = 0;; line++) {
        int size = 11 + line * 19 / 22;
        TextStyle style{line % 3 == 2 ? FontFace::MONO_BOLD : FontFace::MONO, size};
        baseline += size + 3;
        if (baseline + size / 4 > c.height) {
            break;
        }
        std::string text;
        while (text_width(style, text + static_cast<char>(' ' + 1 + next)) < c.width - 12) {
            text += static_cast<char>(' ' + 1 + next);
            next = (next + 1) % 94;
        }
        stamp_text(mask, 6, baseline, style, text);
    }
    ink(c, mask, [](double, double y) { return 1.0 - 0.3 * (0.5 + 0.5 * det_sin(y / 40)); });
    return quantize(c);
}
