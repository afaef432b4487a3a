// The pixel font and the lettering set in it: distinct, well-formed glyphs, whole pixels, a credit line tall enough.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "built_data.h"
#include "tools/lv-gen/content/pixel_font.h"

namespace {

std::string bitmap(char c)
{
    std::string all;
    for (int y = 0; y < GLYPH_ROWS; y++) {
        all += glyph_rows(c)[y];
    }
    return all;
}

TEST(PixelFont, EveryGlyphIsWellFormedInkedAndDistinct)
{
    std::set<std::string> seen;
    for (char c = FIRST_GLYPH; c <= LAST_GLYPH; c++) {
        for (int y = 0; y < GLYPH_ROWS; y++) {
            ASSERT_EQ(std::string(glyph_rows(c)[y]).find_first_not_of(".#"), std::string::npos) << c << " row " << y;
            ASSERT_EQ(std::string(glyph_rows(c)[y]).size(), size_t{GLYPH_COLUMNS}) << c << " row " << y;
        }
        EXPECT_EQ(bitmap(c).find('#') == std::string::npos, c == ' ') << "'" << c << "'";
        EXPECT_TRUE(seen.insert(bitmap(c)).second) << "'" << c << "' looks like another glyph";
    }
    EXPECT_EQ(bitmap('\t'), bitmap(' ')) << "characters outside the font are set as spaces";
}

// Centring relies on the width; the scenes' xor strips on every pixel being ink or not.
TEST(PixelFont, TextFillsExactlyItsWidthInWholePixels)
{
    const PixelStyle styles[] = {
        {},
        {.scale_x = 2, .scale_y = 2},
        {.scale_y = 2, .bold = true},
        {.scale_x = 3, .scale_y = 3, .monospace = true},
    };
    for (const PixelStyle& style : styles) {
        const std::string text = "Wij, qm!";
        Canvas c = make_canvas(200, 40);
        stamp_pixel_text(c, 10, 5, style, text, 1.0);
        int left = c.width;
        int right = -1;
        for (int y = 0; y < c.height; y++) {
            for (int x = 0; x < c.width; x++) {
                ASSERT_TRUE(at(c, x, y) == 0.0 || at(c, x, y) == 1.0);
                if (at(c, x, y) == 1.0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        int blank_columns_after = style.monospace ? 2 : 0;  // '!' has its ink in its middle column
        EXPECT_EQ(left, 10) << "scale " << style.scale_x;
        EXPECT_EQ(right, 10 + pixel_text_width(style, text) - 1 - blank_columns_after * style.scale_x)
            << "scale " << style.scale_x;
    }
}

// The finale copies titles and an inverted copy six rows lower: a white rule, then the credit line in white on black.
TEST(Lettering, TheCreditLineStandsAtLeastSixteenPixelsTallUnderAWhiteRule)
{
    const BuiltPicture& titles = built_picture("TITLES.TGA");
    int top = titles.height;
    int bottom = -1;
    for (int y = 0; y < titles.height; y++) {
        for (int x = 0; x < titles.width; x++) {
            if (titles.gray[static_cast<size_t>(y) * titles.width + x] != 255) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GE(top, 6) << "the rule's rows hold letters";
    EXPECT_GE(bottom - top + 1, 16);
}

}  // namespace
