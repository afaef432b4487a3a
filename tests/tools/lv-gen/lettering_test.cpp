// The pixel font and the lettering set in it: distinct, well-formed glyphs, whole pixels, a credit line tall enough.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "built_data.h"
#include "tests/tools/lv-gen/font_reader.h"
#include "tools/lv-gen/content/families.h"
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

InkPicture inked(const BuiltPicture& p)
{
    return {p.width, p.height, p.gray};
}

// Letters, spaces and the punctuation of prose; no run of four characters in code order, as a specimen of the
// font's alphabet would be.
void expect_prose(const std::string& line)
{
    EXPECT_EQ(line.find_first_not_of("abcdefghijklmnopqrstuvwxyz ,.-"), std::string::npos) << "'" << line << "'";
    bool alphabet = false;
    for (size_t i = 0; i + 3 < line.size(); i++) {
        alphabet = alphabet || (line[i + 1] == line[i] + 1 && line[i + 2] == line[i] + 2 && line[i + 3] == line[i] + 3);
    }
    EXPECT_FALSE(alphabet) << "'" << line << "' runs through the alphabet";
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

// The chrome letters stand well apart from their plate, as stored (lv1 is the finale's negative, the gap the same),
// and no glint lands on a letter, where it would read as another letter.
TEST(Lettering, LogoLettersStandApartFromTheirPlateAndGlintsMissThem)
{
    const char* const names[] = {"LV0.TGA", "LV1.TGA", "LV2.TGA"};
    for (int n = 0; n < 3; n++) {
        const BuiltPicture& logo = built_picture(names[n]);
        const LogoParts parts = logo_parts(n);
        ASSERT_EQ(parts.width, logo.width);
        ASSERT_EQ(parts.height, logo.height);
        double sum[2] = {0, 0};
        size_t count[2] = {0, 0};
        size_t glint_on_letters = 0;
        for (size_t i = 0; i < logo.gray.size(); i++) {
            for (int part : {0, 1}) {
                if ((part == 0 ? parts.plate : parts.letters)[i] != 0) {
                    sum[part] += logo.gray[i];
                    count[part]++;
                }
            }
            glint_on_letters += parts.glint[i] != 0 && parts.letters[i] != 0 ? 1 : 0;
        }
        ASSERT_GT(count[0], 0u) << names[n];
        ASSERT_GT(count[1], 0u) << names[n];
        double gap = std::abs(sum[1] / count[1] - sum[0] / count[0]) / 255;
        EXPECT_GE(gap, 0.4) << names[n] << ": letters and plate only " << gap << " of full luminance apart";
        EXPECT_EQ(glint_on_letters, 0u) << names[n] << ": the glint lies on a letter";
    }
}

// The words of a line as read, without their punctuation.
std::vector<std::string> words_of(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text + ' ') {
        if (c == ' ') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else if (c != ',' && c != '.') {
            word += c;
        }
    }
    return words;
}

// The scenes xor a 640 x 50 strip of the sheet from rows 100 to 405 across the picture, show a column 100 wide
// from column 200 down to row 555, and columns 200 to 399 of rows 100 to 199, which the screen's edge may clip back
// to column 284. The strip's lines are the credits and the greetings as English words; every 50 rows of it hold
// one line whole; each window shows only whole words of them, and the column's words above and below the strip lie
// whole within it.
TEST(Lettering, TheAsciiSheetCarriesCreditsAndGreetingsThatReadWhereTheScenesShowThem)
{
    const BuiltPicture& ascii = built_picture("ASCII.TGA");
    const InkPicture sheet = inked(ascii);
    const std::vector<Line> strip = read_lines(sheet, {0, 100, 640, 406});
    std::string all;
    for (const Line& line : strip) {
        expect_prose(line.text);
        all += line.text + ' ';
        const std::vector<std::string> words = words_of(line.text);
        std::vector<Area> windows = {{200, line.top, 300, line.bottom + 1}, {200, line.top, 400, line.bottom + 1}};
        if (line.top < 200 && line.bottom >= 100) {
            windows.push_back({200, line.top, 285, line.bottom + 1});
            EXPECT_TRUE(line.top >= 100 && line.bottom < 200) << "'" << line.text << "' crosses row 200";
        }
        for (const Area& w : windows) {
            for (const Line& seen : read_lines(sheet, w)) {
                for (const std::string& word : words_of(seen.text)) {
                    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end())
                        << "columns " << w.left << " to " << w.right - 1 << " cut '" << line.text << "' to '"
                        << seen.text << "'";
                }
            }
        }
    }
    EXPECT_NE(all.find("greetings"), std::string::npos) << all;
    EXPECT_NE(all.find("vostra"), std::string::npos) << all;
    EXPECT_GE(strip.size(), 6u) << all;
    for (int window = 100; window + 50 <= 406; window++) {
        bool whole = std::any_of(strip.begin(), strip.end(),
                                 [&](const Line& l) { return l.top >= window && l.bottom < window + 50; });
        EXPECT_TRUE(whole) << "rows " << window << " to " << window + 49 << " hold no whole line";
    }
    for (const Area& column : {Area{200, 0, 300, 100}, Area{200, 406, 300, 556}}) {
        const std::vector<Line> words = read_lines(sheet, column);
        EXPECT_FALSE(words.empty()) << "rows " << column.top << " to " << column.bottom;
        for (const Line& w : words) {
            expect_prose(w.text);
        }
        for (int y = column.top; y < column.bottom; y++) {
            for (int x : {199, 300}) {
                EXPECT_FALSE(ink(sheet, x, y)) << "a word of the column crosses its edge at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
