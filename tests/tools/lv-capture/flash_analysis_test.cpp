// The flash analysis on synthetic sequences of 640 x 480 frames at 50 fps: each a background with, on some
// frames, one rectangle in another colour.
#include "tools/lv-capture/flash_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;
constexpr uint32_t FPS = 50;

struct Rect {
    int32_t x, y, w, h;
};

constexpr Rect WHOLE{0, 0, WIDTH, HEIGHT};

// Palette index 0 is the background, 1 the rectangle's colour.
struct Look {
    PaletteEntry background;
    PaletteEntry shape;
    bool shown;
};

constexpr PaletteEntry gray(uint8_t level)
{
    return {level, level, level, 0};
}

struct Case {
    const char* name;
    uint32_t frames;
    Rect rect;
    std::function<Look(uint32_t)> look;  // by frame
    uint32_t frame_flashes;              // the worst second's
    uint32_t area_flashes;
    uint32_t red_flashes;
};

// `count` flashes of `length` frames from a dark gray to `flash`, `gap` frames apart from frame 5.
std::function<Look(uint32_t)> flashes(uint32_t count, uint32_t gap, PaletteEntry dark, PaletteEntry flash,
                                      uint32_t length = 1)
{
    return [=](uint32_t frame) {
        const bool on = frame >= 5 && (frame - 5) % gap < length && (frame - 5) / gap < count;
        return Look{dark, flash, on};
    };
}

FlashSecond worst(const FlashAnalysis& analysis)
{
    FlashSecond worst_second;
    for (const FlashSecond& second : analysis.seconds) {
        worst_second.frame_flashes = std::max(worst_second.frame_flashes, second.frame_flashes);
        worst_second.area_flashes = std::max(worst_second.area_flashes, second.area_flashes);
        worst_second.red_flashes = std::max(worst_second.red_flashes, second.red_flashes);
        worst_second.largest_swing = std::max(worst_second.largest_swing, second.largest_swing);
    }
    return worst_second;
}

FlashAnalysis analyse(const Case& c)
{
    static FlashAnalysis analysis;  // large: kept off the stack
    flash_analysis_start(&analysis, FPS, WIDTH, HEIGHT);
    // A pitch wider than the frame, as the display's surfaces have.
    constexpr int32_t PITCH = WIDTH + 16;
    std::vector<uint8_t> pixels(static_cast<size_t>(PITCH) * HEIGHT, 0);
    for (int32_t y = c.rect.y; y < c.rect.y + c.rect.h; y++) {
        std::fill_n(pixels.begin() + y * PITCH + c.rect.x, c.rect.w, 1);
    }
    for (uint32_t frame = 0; frame < c.frames; frame++) {
        const Look look = c.look(frame);
        PaletteEntry palette[PALETTE_SIZE] = {};
        palette[0] = look.background;
        palette[1] = look.shown ? look.shape : look.background;
        flash_analysis_frame(&analysis, pixels.data(), PITCH, palette);
    }
    flash_analysis_finish(&analysis);
    return analysis;
}

TEST(FlashAnalysis, CountsFlashesByTheRule)
{
    const PaletteEntry black = gray(0);
    const PaletteEntry dark = gray(40);
    const PaletteEntry white = gray(255);
    // Linear 0.31: a luminance change of only 0.066, but a red one of 98.
    const PaletteEntry red{150, 0, 0, 0};
    const Case cases[] = {
        {"three flashes in a second pass", 100, WHOLE, flashes(3, 12, dark, white), 3, 3, 0},
        {"four in a second fail", 100, WHOLE, flashes(4, 12, dark, white), 4, 4, 0},
        {"four spread over two seconds pass", 150, WHOLE, flashes(4, 30, dark, white), 2, 2, 0},
        // A change of 0.28 where it shows, too little over the whole frame.
        // Eight changes from frame 5 to frame 54 lie within one second; to frame 55 they span a whole one.
        {"four flashes within 49 frames fail", 100, WHOLE, flashes(4, 16, dark, white), 4, 4, 0},
        {"four flashes over 50 frames are three a second", 100, WHOLE, flashes(4, 16, dark, white, 2), 3, 3, 0},
        {"a small corner flashing passes", 100, {0, 0, 64, 64}, flashes(4, 12, dark, gray(150)), 0, 0, 0},
        // 26 of an area's 256 rows, or 35 of its 341 columns, just make a change of a tenth: only the area at the
        // very bottom, or the very right, holds all of them.
        {"the bottom rows flashing fail", 100, {299, 454, 341, 26}, flashes(4, 12, black, white), 0, 4, 0},
        {"the right columns flashing fail", 100, {605, 224, 35, 256}, flashes(4, 12, black, white), 0, 4, 0},
        {"the same over one whole area fails", 100, {299, 224, 341, 256}, flashes(4, 12, dark, gray(150)), 0, 4, 0},
        {"a change below a tenth is none", 100, WHOLE, flashes(4, 12, gray(40), gray(85)), 0, 0, 0},
        {"a darker state above 0.80 is none", 100, WHOLE, flashes(4, 12, gray(235), white), 0, 0, 0},
        {"a saturated red flash counts as red", 100, WHOLE, flashes(4, 12, black, red), 0, 0, 4},
        {"a slow ramp up and down is none", 250, WHOLE,
         [](uint32_t frame) {
             const uint32_t up = frame < 125 ? frame : 250 - frame;
             return Look{gray(static_cast<uint8_t>(up * 2)), gray(0), false};
         },
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlashSecond found = worst(analyse(c));
        EXPECT_EQ(found.frame_flashes, c.frame_flashes);
        EXPECT_EQ(found.area_flashes, c.area_flashes);
        EXPECT_EQ(found.red_flashes, c.red_flashes);
        const bool fails = std::max({c.frame_flashes, c.area_flashes, c.red_flashes}) > FLASH_LIMIT;
        EXPECT_EQ(flash_second_fails(found), fails);
    }
}

// Where and when the worst second is, and how large its swing: four flashes in the lower right quarter.
TEST(FlashAnalysis, NamesTheWorstAreaAndItsStart)
{
    const Case burst{"", 150, {320, 240, 320, 240}, flashes(4, 10, gray(0), gray(255)), 0, 0, 0};
    const FlashAnalysis analysis = analyse(burst);
    ASSERT_EQ(analysis.seconds.size(), 3u);
    const FlashSecond& first = analysis.seconds[0];
    EXPECT_EQ(first.area_flashes, 4u);
    // An area that overlaps the quarter is named.
    EXPECT_GT(first.area_x + FLASH_AREA_WIDTH, 320);
    EXPECT_GT(first.area_y + FLASH_AREA_HEIGHT, 240);
    EXPECT_EQ(first.first_frame, 5u);
    // A quarter of the frame from black to white: its mean moves by a quarter.
    EXPECT_NEAR(first.largest_swing, 0.25, 1e-9);
    EXPECT_EQ(analysis.seconds[1].area_flashes, 0u);
}

// The summary's largest swing of each second, booked to the second the swing started in, the last one of the
// capture included.
TEST(FlashAnalysis, BooksEachSwingToTheSecondItStartsIn)
{
    const PaletteEntry black = gray(0);
    const PaletteEntry white = gray(255);
    const double dark_gray = std::pow((40 / 255.0 + 0.055) / 1.055, 2.4);  // gray(40)'s relative luminance
    const struct {
        const char* name;
        uint32_t frames;
        std::function<Look(uint32_t)> look;
        std::vector<double> swings;  // by second
    } cases[] = {
        // Up from black at frame 44, then from frame 59 down to a dark gray at frame 60.
        {"a flash across a second boundary",
         100,
         [=](uint32_t frame) {
             return Look{frame < 45 ? black : frame < 60 ? white : gray(40), black, false};
         },
         {1.0, 1.0 - dark_gray}},
        // A dip to black at frame 70 is where the last swing starts.
        {"a swing still rising at the last frame",
         100,
         [=](uint32_t frame) {
             return Look{frame >= 80 ? white : frame >= 70 ? black : gray(40), black, false};
         },
         {0.0, 1.0}},
        {"a step after a second and more of black",
         150,
         [=](uint32_t frame) {
             return Look{frame >= 120 ? white : black, black, false};
         },
         {0.0, 0.0, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FlashAnalysis analysis = analyse({c.name, c.frames, WHOLE, c.look, 0, 0, 0});
        ASSERT_EQ(analysis.seconds.size(), c.swings.size());
        for (size_t i = 0; i < c.swings.size(); i++) {
            EXPECT_NEAR(analysis.seconds[i].largest_swing, c.swings[i], 1e-9) << "second " << i;
        }
    }
}

}  // namespace
