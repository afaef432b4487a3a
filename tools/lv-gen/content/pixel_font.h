// Our own 1-bit pixel font for the text pictures: printable ASCII on a grid of 5 columns by 9 rows.
#pragma once

#include <string>

#include "tools/lv-gen/content/canvas.h"

constexpr int GLYPH_COLUMNS = 5;
constexpr int GLYPH_ROWS = 9;  // capitals and ascenders in rows 0 to 6, descenders in rows 7 and 8
constexpr char FIRST_GLYPH = ' ';
constexpr char LAST_GLYPH = '~';

// The glyph's rows, '#' for ink; the space for any character outside ' ' to '~'.
const char* const* glyph_rows(char c);

struct PixelStyle {
    int scale_x = 1;  // each font pixel becomes scale_x by scale_y pixels, so edges stay whole pixels
    int scale_y = 1;
    bool monospace = false;  // every glyph GLYPH_COLUMNS wide; otherwise as wide as its ink (the space 3)
    bool bold = false;       // every stroke one pixel wider to the right
    int gap = 1;             // font columns between glyphs
};

// Width in pixels of the text set in the style.
int pixel_text_width(const PixelStyle& style, const std::string& text);
// Sets the pixels of the text's ink to value, the glyphs' top row at top; clipped to the canvas.
void stamp_pixel_text(Canvas& c, int x, int top, const PixelStyle& style, const std::string& text, double value);
