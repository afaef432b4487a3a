// Reads text set in our pixel font back from a picture, for the tests of the lettering and of what the screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct InkPicture {
    int width;
    int height;
    const std::vector<uint8_t>& gray;  // top row first; 128 and up is ink
};

struct Area {
    int left, top, right, bottom;  // pixels, right and bottom excluded
};

inline bool ink(const InkPicture& p, int x, int y)
{
    return p.gray[static_cast<size_t>(y) * p.width + x] >= 128;
}

// Reads the lines of light text on dark set in the pixel font at twice its size (proportional) within an area:
// a band of rows with ink (gaps of up to two font rows within it) is a line; its glyphs part at blank font columns, three blank ones or more being a space.
// A glyph that matches none reads as '?'. Each line's tops are tried so that its glyphs read best.
struct Line {
    int top;  // its first and last rows of ink
    int bottom;
    std::string text;
};

std::vector<Line> read_lines(const InkPicture& p, const Area& a);
