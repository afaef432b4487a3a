// The pictures as the demo will draw them: large enough for every blit, full-range, not flat, animated.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "built_data.h"

namespace {

struct Minimum {
    const char* name;
    int width;
    int height;
};

// What the scenes read of each picture, so that no blit clips away what it is meant to show.
const Minimum MINIMUMS[] = {
    {"PIC1.TGA", 640, 400}, {"PIC2.TGA", 640, 400}, {"PIC3.TGA", 640, 400}, {"PIC4.TGA", 640, 400},
    {"PIC5.TGA", 640, 400}, {"PIC6.TGA", 640, 400}, {"PIC7.TGA", 640, 400}, {"WAVNOIZE.TGA", 640, 500},
    {"MYFACE1.TGA", 640, 400}, {"MYFACE2.TGA", 640, 400}, {"TVJUNK1.TGA", 640, 400}, {"TVJUNK2.TGA", 640, 400},
    {"TVJUNK3.TGA", 640, 400}, {"TVJUNK4.TGA", 640, 400}, {"TVJUNK5.TGA", 640, 400}, {"JUNKN1.TGA", 640, 250},
    {"JUNKN2.TGA", 640, 250}, {"JUNKN3.TGA", 640, 250}, {"ASCII.TGA", 640, 560}, {"CIRCLES.TGA", 1240, 450},
    {"LINES1.TGA", 50, 400}, {"LINES2.TGA", 740, 410}, {"LINES3.TGA", 450, 410}, {"LINES4.TGA", 400, 130},
    {"TO1.TGA", 290, 150}, {"TO2.TGA", 290, 150}, {"TO3.TGA", 290, 150}, {"TO4.TGA", 290, 150},
    {"INT1.TGA", 256, 256}, {"32LINES.TGA", 256, 264}, {"MAPPER.TGA", 256, 256}, {"FADE.TGA", 640, 400},
    {"MIXER.TGA", 640, 800},
};

TEST(Pictures, EachIsAtLeastAsLargeAsTheScenesRead)
{
    for (const Minimum& m : MINIMUMS) {
        const BuiltPicture& p = built_picture(m.name);
        EXPECT_GE(p.width, m.width) << m.name;
        EXPECT_GE(p.height, m.height) << m.name;
    }
    // The engine reads these as flat tables of rows 640 wide.
    EXPECT_EQ(built_picture("FADE.TGA").width, 640);
    EXPECT_EQ(built_picture("MIXER.TGA").width, 640);
    EXPECT_GE(built_picture("MIXER.TGA").gray.size(), 511615u);
    EXPECT_GE(built_picture("MAPPER.TGA").gray.size(), 65536u);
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

TEST(Pictures, EachUsesTheWholeGrayRangeAndIsNotFlat)
{
    for (const BuiltPicture& p : built_pictures()) {
        std::map<int, int> levels;
        for (uint8_t g : p.gray) {
            levels[g]++;
        }
        ASSERT_FALSE(levels.empty()) << p.name;
        EXPECT_EQ(levels.begin()->first, 0) << p.name;
        EXPECT_EQ(levels.rbegin()->first, 255) << p.name;
        EXPECT_GE(levels.size(), 8u) << p.name;
        EXPECT_GE(deviation(p.gray), 20) << p.name;
    }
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

}  // namespace
