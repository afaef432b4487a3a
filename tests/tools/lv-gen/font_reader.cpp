// The reader of the pixel font: lines of light text on dark, glyph by glyph.
#include "tests/tools/lv-gen/font_reader.h"

#include <algorithm>
#include <climits>
#include <map>

#include "tools/lv-gen/content/pixel_font.h"

namespace {

// What a glyph's inked columns look like, as text, for proportional setting at scale 1.
std::string trimmed(char c)
{
    // Starting outside the glyph on both sides lets the first inked cell set both bounds.
    int first = GLYPH_COLUMNS;
    int last = -1;
    for (int y = 0; y < GLYPH_ROWS; y++) {
        for (int x = 0; x < GLYPH_COLUMNS; x++) {
            if (glyph_rows(c)[y][x] == '#') {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    std::string key;
    for (int y = 0; y < GLYPH_ROWS; y++) {
        // Only columns are trimmed. Blank rows stay in the key, so two equal shapes at different
        // heights remain different glyphs.
        key += std::string(glyph_rows(c)[y]).substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
        key += '/';
    }
    return key;
}

}  // namespace

std::vector<Line> read_lines(const InkPicture& p, const Area& a)
{
    constexpr int SCALE = 2;
    std::map<std::string, char> glyphs;
    // Starts after the space, which has no ink to match; spaces are inferred from gaps instead.
    for (char c = '!'; c <= LAST_GLYPH; c++) {
        glyphs.emplace(trimmed(c), c);
    }
    auto row_has_ink = [&](int y) {
        for (int x = a.left; x < a.right; x++) {
            if (ink(p, x, y)) {
                return true;
            }
        }
        return false;
    };
    std::vector<Line> lines;
    for (int y = a.top; y < a.bottom; y++) {
        if (!row_has_ink(y)) {
            continue;
        }
        // A gap of up to two font rows stays within the line: the dot of an i stands clear of its stem.
        int band_top = y;
        int last_ink = y;
        for (; y < a.bottom && y <= last_ink + 2 * SCALE; y++) {
            last_ink = row_has_ink(y) ? y : last_ink;
        }
        // The loop above may have run past the ink into blank rows, so step back to just after the
        // last inked one.
        y = last_ink + 1;
        // The leftmost ink of the whole band becomes font column 0, which puts the sampling grid
        // in step with the doubled pixels.
        int left = a.right;
        for (int yy = band_top; yy < y; yy++) {
            for (int x = a.left; x < left; x++) {
                if (ink(p, x, yy)) {
                    left = x;
                }
            }
        }
        std::string best;
        size_t best_unread = SIZE_MAX;
        // The first inked row need not be the top row of the glyph cell: a line without tall
        // letters starts lower in it. So each offset is tried, from the band's first row being the
        // cell's last row to it being the cell's first.
        for (int top = band_top - (GLYPH_ROWS - 1) * SCALE; top <= band_top; top += SCALE) {
            auto font_ink = [&](int column, int row) {
                int px = left + column * SCALE;
                int py = top + row * SCALE;
                // Columns stop at the area's right edge, but rows are bounded only by the picture,
                // since a cell may reach above or below the area.
                return px < a.right && py >= 0 && py < p.height && ink(p, px, py);
            };
            std::string text;
            int blank = 0;
            // No step here: the body moves on by one blank column or past a whole glyph.
            for (int column = 0; left + column * SCALE < a.right;) {
                bool any = false;
                for (int row = 0; row < GLYPH_ROWS; row++) {
                    any = any || font_ink(column, row);
                }
                if (!any) {
                    blank++;
                    column++;
                    continue;
                }
                // One or two blank columns only part letters. Blanks before the first glyph or
                // after the last add no space.
                if (blank >= 3 && !text.empty()) {
                    text += ' ';
                }
                blank = 0;
                int end = column;
                std::vector<std::string> rows(GLYPH_ROWS);
                // Ends at a blank column or the area's edge, so a glyph cut by that edge is looked
                // up by the columns left of it.
                for (;; end++) {
                    bool inked = false;
                    for (int row = 0; row < GLYPH_ROWS; row++) {
                        inked = inked || font_ink(end, row);
                    }
                    if (!inked) {
                        break;
                    }
                    for (int row = 0; row < GLYPH_ROWS; row++) {
                        rows[static_cast<size_t>(row)] += font_ink(end, row) ? '#' : '.';
                    }
                }
                // Built in the same form as the keys from trimmed(), each row followed by a slash,
                // or no lookup would match.
                std::string key;
                for (const std::string& r : rows) {
                    key += r + '/';
                }
                auto found = glyphs.find(key);
                text += found == glyphs.end() ? '?' : found->second;
                column = end;
            }
            size_t unread = static_cast<size_t>(std::count(text.begin(), text.end(), '?'));
            // The first offset is taken whatever its score; after that only a strictly better one
            // replaces it, so a tie keeps the higher top.
            if (unread < best_unread) {
                best_unread = unread;
                best = text;
            }
        }
        // Reports the rows of ink, not the top of the cell that read best.
        lines.push_back({band_top, y - 1, best});
    }
    return lines;
}
