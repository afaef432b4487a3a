// Text pictures set in the pixel font: the finale's credit line, the group's name and the ascii sheet. Every
// pixel is black or white, so the scenes' xor strips invert a picture exactly where the letters are.
// Their sizes follow where the scenes put them: the finale centres vostra and titles on the frame.
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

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

// ascii: the credits and the greetings, white on black, in the font at twice its size. The scenes read it through
// four windows: a strip the full width of the screen, 50 rows of it from rows 100 to 405; columns 200 to 299, 100 or
// 300 rows of them, from the top down to row 555; and columns 200 to 399 of rows 100 to 199, which the screen's right
// edge may clip back to column 284. The full lines lie in the strip's rows, at most 30 rows apart, so the strip always
// holds one of them whole as it scrolls, and none crosses row 200, the clipped window's bottom edge; their words are set so that none crosses a window's edge (columns 200, 300
// and 400, and in the clipped window's rows nothing from column 285 to 399), so every window shows whole words.
// Above and below them, short words centred in the column read whole there.
constexpr int ASCII_PITCH = 30;
constexpr int LINE_TOPS[] = {104, 132, 160, 182, 212, 242, 272, 302, 332, 362};
constexpr int COLUMN_CENTRE = 250;
constexpr int COLUMN_LEFT = 200;
constexpr int COLUMN_RIGHT = 300;
constexpr int WIDE_RIGHT = 400;
constexpr int WIDE_TOP = 100;
constexpr int WIDE_BOTTOM = 200;
constexpr int WIDE_CLIPPED_RIGHT = 285;
constexpr int STRIP_MARGIN = 4;

namespace {

const char* const ASCII_LINES[] = {
    "lumen vessel - a demo by vostra",
    "code, pictures and music by vostra",
    "font, synth and tracker all our own",
    "not one sample was borrowed",
    "greetings to mossgrid and the tinfoil choir,",
    "to lampwick, cobalt orchard and null harbour,",
    "to quiet engine and paper moons,",
    "and to you, for watching to the end.",
    "thanks, and see you at the next party",
    "vostra signing off",
};
const char* const COLUMN_ABOVE[] = {"credits", "vostra", "thanks"};
const char* const COLUMN_BELOW[] = {"greets", "mossgrid", "lampwick", "orchard", "harbour"};

struct Span {
    int from;
    int to;  // excluded
};

// The columns a word of a line's rows may not cross or enter: the windows' edges, and where the rows meet the
// window that the screen clips, the columns it may lose.
std::vector<Span> keep_out(int top, int height)
{
    std::vector<Span> out = {{COLUMN_LEFT, COLUMN_LEFT}, {COLUMN_RIGHT, COLUMN_RIGHT}, {WIDE_RIGHT, WIDE_RIGHT}};
    if (top < WIDE_BOTTOM && top + height > WIDE_TOP) {
        // A line the clipped window shows only in part keeps out of it altogether.
        bool whole = top >= WIDE_TOP && top + height <= WIDE_BOTTOM;
        out.push_back({whole ? WIDE_CLIPPED_RIGHT : COLUMN_LEFT, WIDE_RIGHT});
    }
    return out;
}

// Where each word starts when the line is set from `start`, a word that would cross or enter a span of `out`
// moving on past it; empty when the line runs past the strip's margin.
std::vector<int> set_words(const std::vector<std::string>& words, int start, const PixelStyle& style,
                           const std::vector<Span>& out)
{
    const int space = pixel_text_width(style, "a a") - 2 * pixel_text_width(style, "a");
    std::vector<int> at;
    int x = start;
    for (const std::string& word : words) {
        const int width = pixel_text_width(style, word);
        for (bool moved = true; moved;) {
            moved = false;
            for (const Span& s : out) {
                bool crosses = s.from == s.to ? x < s.from && x + width > s.from : x < s.to && x + width > s.from;
                if (crosses) {
                    x = s.to + (s.from == s.to ? 1 : 0);
                    moved = true;
                }
            }
        }
        at.push_back(x);
        x += width + space;
    }
    return x - space <= 640 - STRIP_MARGIN ? at : std::vector<int>();
}

std::vector<std::string> split_words(const std::string& line)
{
    std::vector<std::string> words;
    size_t from = 0;
    while (from < line.size()) {
        size_t end = line.find(' ', from);
        end = end == std::string::npos ? line.size() : end;
        words.push_back(line.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

// The line set as near the middle of the strip as the windows' edges let it.
void set_line(Canvas& c, int top, const PixelStyle& style, const std::string& line)
{
    const std::vector<std::string> words = split_words(line);
    const std::vector<Span> out = keep_out(top, GLYPH_ROWS * style.scale_y);
    std::vector<int> best;
    int best_off_centre = 1 << 30;
    for (int start = STRIP_MARGIN; start < 320; start++) {
        std::vector<int> at = set_words(words, start, style, out);
        if (at.empty()) {
            continue;
        }
        int right = at.back() + pixel_text_width(style, words.back());
        int off_centre = std::abs((start + right) - 640);
        if (off_centre < best_off_centre) {
            best_off_centre = off_centre;
            best = at;
        }
    }
    if (best.empty()) {
        throw std::logic_error("the ascii sheet has a line too long for its windows: " + line);
    }
    for (size_t i = 0; i < words.size(); i++) {
        stamp_pixel_text(c, best[i], top, style, words[i], 1.0);
    }
}

}  // namespace

GrayPicture make_ascii()
{
    Canvas c = make_canvas(640, 560);
    const PixelStyle style{.scale_x = 2, .scale_y = 2};
    auto centre_on = [&](int centre, int top, const char* text) {
        stamp_pixel_text(c, centre - pixel_text_width(style, text) / 2, top, style, text, 1.0);
    };
    static_assert(std::size(LINE_TOPS) == std::size(ASCII_LINES));
    for (size_t i = 0; i < std::size(ASCII_LINES); i++) {
        set_line(c, LINE_TOPS[i], style, ASCII_LINES[i]);
    }
    const int top = LINE_TOPS[std::size(LINE_TOPS) - 1] + ASCII_PITCH;
    for (size_t i = 0; i < std::size(COLUMN_ABOVE); i++) {
        centre_on(COLUMN_CENTRE, 8 + ASCII_PITCH * static_cast<int>(i), COLUMN_ABOVE[i]);
    }
    for (size_t i = 0; i < std::size(COLUMN_BELOW); i++) {
        centre_on(COLUMN_CENTRE, top + 4 + ASCII_PITCH * static_cast<int>(i), COLUMN_BELOW[i]);
    }
    return quantize(c);
}
