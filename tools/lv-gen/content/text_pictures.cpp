// Text pictures set in the pixel font: the finale's credit line, the group's name and the ascii sheet. Every
// pixel is black or white, so the scenes' xor strips invert a picture exactly where the letters are.
// Their sizes follow where the scenes put them: the finale centres vostra and titles on the frame.
#include <iterator>
#include <string>

#include "tools/lv-gen/content/families.h"
#include "tools/lv-gen/content/pixel_font.h"

namespace {

// Black text centred on white, its glyphs' top row at top: the finale inverts these onto its black square.
Canvas dark_on_white(int width, int height, int top, const PixelStyle& style, const std::string& text)
{
    Canvas c = make_canvas(width, height, 1.0);
    stamp_pixel_text(c, (width - pixel_text_width(style, text)) / 2, top, style, text, 0.0);
    return c;
}

}  // namespace

// vostra: the group's name under the vessel, in bold letters of double height, between two short rules.
GrayPicture make_vostra()
{
    PixelStyle tall{.scale_x = 1, .scale_y = 2, .bold = true};
    Canvas c = dark_on_white(56, 26, 4, tall, "vostra");
    fill_rect(c, 8, 1, 40, 1, 0.0);
    fill_rect(c, 8, 24, 40, 1, 0.0);
    return quantize(c);
}

// titles: the closing credit line. The finale copies it and then an inverted copy six rows lower, so its top
// six rows are left white for the rule over the strip, and the letters fill the 18 rows below them.
GrayPicture make_titles()
{
    PixelStyle large{.scale_x = 2, .scale_y = 2};
    return quantize(dark_on_white(318, 24, 6, large, "pictures and music by vostra"));
}

// ascii: the credits and the greetings, white on black, in the font at twice its size. The scenes read it in two
// ways: a strip the full width of the screen, 50 rows of it from rows 100 to 405, and a column 100 wide from
// column 200, down to row 555. The full lines lie in the strip's rows, one every 30 rows, so the strip always
// holds one of them whole as it scrolls; above and below them, short words centred in the column read whole there.
constexpr int ASCII_PITCH = 30;
constexpr int STRIP_FIRST_LINE = 106;
constexpr int COLUMN_CENTRE = 250;

const char* const ASCII_LINES[] = {
    "lumen vessel - a demo by vostra",
    "code, pictures and music by vostra",
    "the font, the synth and the tracker are our own",
    "greetings to everyone who still codes for fun,",
    "to the trackers and the pixel pushers,",
    "to the late night coders and the early risers,",
    "and to you, for watching to the end.",
    "not one sample was borrowed to make it",
    "thanks, and see you at the next party",
    "vostra signing off",
};
const char* const COLUMN_ABOVE[] = {"credits", "vostra", "thanks"};
const char* const COLUMN_BELOW[] = {"greets", "sceners", "coders", "artists", "trackers"};

GrayPicture make_ascii()
{
    Canvas c = make_canvas(640, 560);
    const PixelStyle style{.scale_x = 2, .scale_y = 2};
    auto centre_on = [&](int centre, int top, const char* text) {
        stamp_pixel_text(c, centre - pixel_text_width(style, text) / 2, top, style, text, 1.0);
    };
    int top = STRIP_FIRST_LINE;
    for (const char* line : ASCII_LINES) {
        centre_on(c.width / 2, top, line);
        top += ASCII_PITCH;
    }
    for (size_t i = 0; i < std::size(COLUMN_ABOVE); i++) {
        centre_on(COLUMN_CENTRE, 8 + ASCII_PITCH * static_cast<int>(i), COLUMN_ABOVE[i]);
    }
    for (size_t i = 0; i < std::size(COLUMN_BELOW); i++) {
        centre_on(COLUMN_CENTRE, top + 4 + ASCII_PITCH * static_cast<int>(i), COLUMN_BELOW[i]);
    }
    return quantize(c);
}
