// The pictures as the demo will draw them: large enough for every blit, full-range, not flat, animated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "assets/asset_set.h"
#include "built_data.h"
#include "tools/lv-gen/content/contact_sheet.h"

namespace {

// The demo's asset table says how much of each picture the scenes show, so that no blit clips it away.
TEST(Pictures, EachIsAtLeastAsLargeAsTheScenesRead)
{
    const std::vector<BuiltPicture>& pictures = built_pictures();
    ASSERT_EQ(pictures.size(), static_cast<size_t>(ASSET_IMAGE_COUNT));
    for (int i = 0; i < ASSET_IMAGE_COUNT; i++) {
        const AssetEntry& asset = asset_table[i];
        const BuiltPicture& p = pictures[static_cast<size_t>(i)];
        EXPECT_GE(p.width, asset.min_width) << asset.file;
        EXPECT_GE(p.height, asset.min_height) << asset.file;
        EXPECT_GE(p.gray.size(), asset.min_pixels) << asset.file;
    }
    // The engine reads these as flat tables of rows 640 wide.
    EXPECT_EQ(built_picture("FADE.TGA").width, 640);
    EXPECT_EQ(built_picture("MIXER.TGA").width, 640);
}

double deviation(const std::vector<uint8_t>& gray)
{
    double sum = 0;
    double squares = 0;
    for (uint8_t g : gray) {
        sum += g;
        squares += g * g;
    }
    double mean = sum / gray.size();
    return std::sqrt(squares / gray.size() - mean * mean);
}

// The pictures the scenes xor or add over others.
const char* const OVERLAYS[] = {"32LINES.TGA", "LINES1.TGA", "LINES2.TGA", "LINES3.TGA", "CIRCLES.TGA", "INT1_.TGA"};

// Lettering and the overlays are drawn in flat levels on purpose, so that xor inverts cleanly.
bool drawn_in_flat_levels(const std::string& name)
{
    for (const char* overlay : OVERLAYS) {
        if (name == overlay) {
            return true;
        }
    }
    for (const char* flat : {"ASCII.TGA", "TITLES.TGA", "VOSTRA.TGA"}) {
        if (name == flat) {
            return true;
        }
    }
    return false;
}

TEST(Pictures, EachUsesTheWholeGrayRangeAndIsNotFlat)
{
    for (const BuiltPicture& p : built_pictures()) {
        std::map<int, int> levels;
        for (uint8_t g : p.gray) {
            levels[g]++;
        }
        ASSERT_FALSE(levels.empty()) << p.name;
        EXPECT_EQ(levels.begin()->first, 0) << p.name;
        // The dissolve mask stops where the transitions' thresholds do (see tables_test.cpp).
        if (p.name != "MIXER.TGA") {
            EXPECT_EQ(levels.rbegin()->first, 255) << p.name;
        }
        if (drawn_in_flat_levels(p.name)) {
            for (auto [level, count] : levels) {
                EXPECT_TRUE(level == 0 || level == 128 || level == 255) << p.name << " has level " << level;
            }
        } else {
            EXPECT_GE(levels.size(), 8u) << p.name;
        }
        EXPECT_GE(deviation(p.gray), 20) << p.name;
    }
}

// Xor turns the low levels of a soft overlay into speckle over the picture under it: an overlay is black
// where it draws nothing, and has few pixels between 1 and 63.
TEST(Pictures, OverlaysAreHardEdgedOnBlackWithLittleHaze)
{
    for (const char* name : OVERLAYS) {
        const BuiltPicture& p = built_picture(name);
        size_t haze = std::count_if(p.gray.begin(), p.gray.end(), [](uint8_t g) { return g >= 1 && g <= 63; });
        size_t black = std::count(p.gray.begin(), p.gray.end(), uint8_t{0});
        EXPECT_LE(haze * 20, p.gray.size()) << name << ": more than 5 % haze";
        EXPECT_GE(black * 2, p.gray.size()) << name << " is not drawn on black";
    }
}

// Scene 3 shows int1_ as a sliver 100 columns wide: its rings lie whole inside them.
TEST(Pictures, TheRingsOfSceneThreesSliverAreWhole)
{
    const BuiltPicture& rings = built_picture("INT1_.TGA");
    ASSERT_EQ(rings.width, 100);
    for (int y = 0; y < rings.height; y++) {
        EXPECT_EQ(rings.gray[static_cast<size_t>(y) * 100], 0) << "row " << y << " touches the left edge";
        EXPECT_EQ(rings.gray[static_cast<size_t>(y) * 100 + 99], 0) << "row " << y << " touches the right edge";
    }
}

// Scene 6's tiles scroll 50 x 50 windows of columns 0 to 49 through rows 261 to 449 and jump back 99 rows
// every 100 ticks: the icon strip there repeats every 100 rows, so the jump does not show, and is not noise.
TEST(Pictures, SceneSixsTilesScrollThroughARepeatingStripOfIcons)
{
    const BuiltPicture& noise = built_picture("WAVNOIZE.TGA");
    auto at = [&](int x, int y) { return noise.gray[static_cast<size_t>(y) * noise.width + x]; };
    int black = 0;
    for (int y = 261; y < 350; y++) {
        for (int x = 0; x < 50; x++) {
            ASSERT_EQ(at(x, y), at(x, y + 100)) << "column " << x << ", row " << y;
            black += at(x, y) == 0;
        }
    }
    EXPECT_GE(black, 89 * 50 / 2) << "the icons should stand on black";
}

double mean_difference(const BuiltPicture& a, const BuiltPicture& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.gray.size(); i++) {
        sum += std::abs(a.gray[i] - b.gray[i]);
    }
    return sum / a.gray.size();
}

// Frames shown in sequence must change, and share one size so that the scenes' fixed blits fit all.
TEST(Pictures, FramesOfEachGroupAnimate)
{
    const std::vector<std::vector<std::string>> groups = {
        {"JUNKN1.TGA", "JUNKN2.TGA", "JUNKN3.TGA"},
        {"TVJUNK1.TGA", "TVJUNK2.TGA", "TVJUNK3.TGA", "TVJUNK4.TGA", "TVJUNK5.TGA"},
        {"MYFACE1.TGA", "MYFACE2.TGA"},
        {"TO1.TGA", "TO2.TGA", "TO3.TGA", "TO4.TGA"},
    };
    for (const std::vector<std::string>& group : groups) {
        for (size_t i = 0; i < group.size(); i++) {
            const BuiltPicture& a = built_picture(group[i]);
            const BuiltPicture& b = built_picture(group[(i + 1) % group.size()]);
            ASSERT_EQ(a.width, b.width) << group[i];
            ASSERT_EQ(a.height, b.height) << group[i];
            EXPECT_GE(mean_difference(a, b), 2.0) << group[i] << " and the next frame";
        }
    }
}

TEST(Pictures, TheSevenBackgroundsAreDistinct)
{
    for (int i = 1; i <= 7; i++) {
        for (int j = i + 1; j <= 7; j++) {
            const BuiltPicture& a = built_picture("PIC" + std::to_string(i) + ".TGA");
            const BuiltPicture& b = built_picture("PIC" + std::to_string(j) + ".TGA");
            EXPECT_GE(mean_difference(a, b), 20.0) << a.name << " and " << b.name;
        }
    }
}

double row_difference(const BuiltPicture& p, int a, int b)
{
    double sum = 0;
    for (int x = 0; x < p.width; x++) {
        sum += std::abs(p.gray[static_cast<size_t>(a) * p.width + x] - p.gray[static_cast<size_t>(b) * p.width + x]);
    }
    return sum / p.width;
}

// The finale scrolls 32lines by up to 7 rows; one scene stacks copies of lines1 and of int1_.
// Each background carries its picture with contrast: an RMS contrast of at least a fifth of the gray ramp, and
// real blacks (the darkest 5 % under gray 24).
TEST(Pictures, BackgroundsHaveContrastAndRealBlacks)
{
    for (int n = 1; n <= 7; n++) {
        const std::string name = "PIC" + std::to_string(n) + ".TGA";
        std::vector<uint8_t> gray = built_picture(name).gray;
        EXPECT_GE(deviation(gray) / 255, 0.20) << name << ": RMS contrast";
        std::nth_element(gray.begin(), gray.begin() + static_cast<long>(gray.size() / 20), gray.end());
        EXPECT_LT(gray[gray.size() / 20], 24) << name << ": the darkest 5 %";
    }
}

// pic3's chequered plain stays sharp to its horizon: no row of it turns into the gray of checks finer than the
// pixels (moire) or of fog.
TEST(Pictures, TheChequeredPlainIsSharpToItsHorizon)
{
    const BuiltPicture& p = built_picture("PIC3.TGA");
    constexpr int HORIZON = 240;
    for (int y = HORIZON + 1; y < p.height; y++) {
        int gray_pixels = 0;
        for (int x = 0; x < p.width; x++) {
            uint8_t v = p.gray[static_cast<size_t>(y) * p.width + x];
            gray_pixels += v >= 40 && v <= 140 ? 1 : 0;
        }
        EXPECT_LE(gray_pixels * 4, p.width) << "row " << y << " is mostly neither check";
    }
}

TEST(Pictures, ScrolledAndStackedSheetsShowNoSeam)
{
    const BuiltPicture& scan = built_picture("32LINES.TGA");
    for (int y = 0; y + 8 < scan.height; y++) {
        ASSERT_EQ(row_difference(scan, y, y + 8), 0.0) << "32lines row " << y;
    }
    for (const char* name : {"LINES1.TGA", "INT1_.TGA"}) {
        const BuiltPicture& p = built_picture(name);
        double largest_step = 0;
        for (int y = 0; y + 1 < p.height; y++) {
            largest_step = std::max(largest_step, row_difference(p, y, y + 1));
        }
        EXPECT_LE(row_difference(p, p.height - 1, 0), largest_step) << name << " jumps from its last row to its first";
    }
}

// The finale centres these on the 640-pixel frame at fixed x positions.
TEST(Pictures, FinaleTextIsCentredWhereTheFinaleDrawsIt)
{
    EXPECT_EQ(232 + built_picture("LV1.TGA").width / 2, 320);
    EXPECT_EQ(292 + built_picture("VOSTRA.TGA").width / 2, 320);
    EXPECT_EQ(161 + built_picture("TITLES.TGA").width / 2, 320);
}

// The preview lays every picture in a cell of its own, whatever its shape: each filled with a gray of its own,
// no two reach into the same place, and none is larger than a cell's 320 x 200.
TEST(ContactSheet, EachPictureStaysInACellOfItsOwn)
{
    const std::pair<int, int> sizes[] = {{1000, 40}, {60, 900}, {16, 16},  {640, 480}, {320, 200},
                                         {321, 201}, {1300, 8}, {8, 1300}, {160, 100}};
    std::vector<Asset> assets;
    for (size_t i = 0; i < std::size(sizes); i++) {
        const auto [width, height] = sizes[i];
        const auto gray = static_cast<uint8_t>(10 + 8 * i);  // none the sheet's, a frame's or the labels'
        char name[16];
        std::snprintf(name, sizeof name, "p%zu.tga", i);
        assets.push_back(
            {name, TGA_GRAY, {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, gray)}});
    }
    const GrayPicture sheet = make_contact_sheet(assets);
    struct Box {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    };
    std::map<uint8_t, Box> boxes;
    for (int y = 0; y < sheet.height; y++) {
        for (int x = 0; x < sheet.width; x++) {
            const uint8_t v = sheet.pixels[static_cast<size_t>(y) * sheet.width + x];
            if (v >= 10 && v < 10 + 8 * std::size(sizes) && (v - 10) % 8 == 0) {
                Box& b = boxes[v];
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
            }
        }
    }
    ASSERT_EQ(boxes.size(), std::size(sizes));
    for (const auto& [gray, box] : boxes) {
        EXPECT_LE(box.right - box.left + 1, 320) << "picture " << (gray - 10) / 8;
        EXPECT_LE(box.bottom - box.top + 1, 200) << "picture " << (gray - 10) / 8;
        for (const auto& [other_gray, other] : boxes) {
            const bool apart =
                box.right < other.left || other.right < box.left || box.bottom < other.top || other.bottom < box.top;
            EXPECT_TRUE(gray == other_gray || apart)
                << "pictures " << (gray - 10) / 8 << " and " << (other_gray - 10) / 8;
        }
    }
}

}  // namespace
