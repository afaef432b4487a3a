// Text pictures set in the pixel font: the finale's credit line, the group's name and the ascii sheet. Every
// pixel is black or white, so the scenes' xor strips invert a picture exactly where the letters are.
// Their sizes follow where the scenes put them: the finale centres vostra and titles on the frame.
#include <string>

#include "tools/lv-gen/content/families.h"
#include "tools/lv-gen/content/pixel_font.h"

// Black text centred on white, its glyphs' top row at top: the finale inverts these onto its black square.
static Canvas dark_on_white(int width, int height, int top, const PixelStyle& style, const std::string& text)
{
    Canvas c = make_canvas(width, height, 1.0);
    stamp_pixel_text(c, (width - pixel_text_width(style, text)) / 2, top, style, text, 0.0);
    return c;
}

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

// ascii: the printable characters as a type specimen, white on black, each line carrying on where the one above
// stopped: lines at 1, 2, 3 and 4 times the font's size. The scenes scroll strips of it.
GrayPicture make_ascii()
{
    Canvas c = make_canvas(640, 560);
    static const int LINES_AT_SCALE[] = {0, 6, 5, 4, 4};
    constexpr int MARGIN = 6;
    int next = 0;
    int top = 4;
    for (int scale = 1; scale <= 4; scale++) {
        PixelStyle style{.scale_x = scale, .scale_y = scale, .monospace = true};
        int columns = (c.width - 2 * MARGIN + style.gap * scale) / ((GLYPH_COLUMNS + style.gap) * scale);
        for (int line = 0; line < LINES_AT_SCALE[scale]; line++) {
            std::string text;
            for (int k = 0; k < columns; k++) {
                text += static_cast<char>('!' + next);
                next = (next + 1) % ('~' - '!' + 1);
            }
            stamp_pixel_text(c, MARGIN, top, style, text, 1.0);
            top += (GLYPH_ROWS + 3) * scale;
        }
    }
    return quantize(c);
}
