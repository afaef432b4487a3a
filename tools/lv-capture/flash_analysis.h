// Flash analysis of rendered frames by the general-flash and red-flash rules of the photosensitivity guidelines
// (WCAG 2.3.1, ITU-R BT.1702), fed one paletted frame at a time so that a whole capture needs no files.
#pragma once

#include <cstdint>
#include <vector>

#include "common/state.h"

// The area the rule looks at besides the whole frame: a quarter of a 10-degree field at a typical viewing
// distance, on the 640 x 480 picture.
constexpr int32_t FLASH_AREA_WIDTH = 341;
constexpr int32_t FLASH_AREA_HEIGHT = 256;
// A change of relative luminance (0 to 1) counts from this size, and only where its darker state is below
// FLASH_DARK_LIMIT.
constexpr double FLASH_MIN_SWING = 0.10;
constexpr double FLASH_DARK_LIMIT = 0.80;
// A red change: (R - G - B) x 320 of the linear channels of saturated reds, zero for any other colour.
constexpr double RED_MIN_SWING = 20.0;
// More than this many flashes in one second fails.
constexpr uint32_t FLASH_LIMIT = 3;
// The lowest rate at which the rule can fail: a one-second window of frames must hold the 2 x (FLASH_LIMIT + 1)
// changes of one flash too many, each a frame after the one before, and the frame the first starts from.
constexpr uint32_t FLASH_MIN_FPS = 2 * (FLASH_LIMIT + 1) + 1;
// Counts are exact up to this many flashes in one second and stay there beyond.
constexpr uint32_t FLASH_COUNT_CAP = 16;

// One second of the capture: the worst of the one-second windows that end in it.
struct FlashSecond {
    uint32_t frame_flashes = 0;  // over the whole frame
    uint32_t area_flashes = 0;   // over the worst area
    int32_t area_x = -1;         // that area's top left corner; -1 when no area had a flash
    int32_t area_y = -1;
    uint32_t red_flashes = 0;  // the whole frame or any area
    double largest_swing = 0;  // the furthest the frame's mean relative luminance went within one second,
                               // from a turning point in this second
    uint32_t first_frame = 0;  // where the worst window's first change happened
};

bool flash_second_fails(const FlashSecond& second);

// One swing of a measure: from a turning point towards the extreme reached so far.
struct Swing {
    double from = 0;     // rising or falling from here; before any direction, the lowest value seen
    double extreme = 0;  // the furthest reached; before any direction, the highest
    uint32_t from_frame = 0;
    uint32_t extreme_frame = 0;
    double quick = 0;      // how far it went within one second of leaving `from`
    int8_t direction = 0;  // +1 rising, -1 falling, 0 not yet a change
    bool counted = false;  // it has become a change, in the frame where it first met the rule
};

// The ends of an area's last changes, oldest first.
struct ChangeRing {
    uint32_t ends[2 * FLASH_COUNT_CAP];
    uint32_t next = 0;   // where the next end goes
    uint32_t count = 0;  // how many are held, at most the capacity
};

struct FlashAnalysis {
    uint32_t fps = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t areas_across = 0;  // every position of the area, one pixel apart
    uint32_t frames = 0;
    bool red_seen = false;               // until a saturated red appears, every red measure is 0 and nothing changes
    std::vector<double> luminance_sums;  // summed-area tables of the frame being analysed
    std::vector<double> red_sums;
    // Index 0 is the whole frame, then the areas row by row.
    std::vector<Swing> luminance;
    std::vector<Swing> red;
    std::vector<ChangeRing> luminance_changes;
    std::vector<ChangeRing> red_changes;
    std::vector<FlashSecond> seconds;
};

// Frames of width x height, at least the area's size, fps of them a second.
void flash_analysis_start(FlashAnalysis* analysis, uint32_t fps, int32_t width, int32_t height);
// The next frame: width x height palette indices, rows `pitch` bytes apart, and its 256 colours.
void flash_analysis_frame(FlashAnalysis* analysis, const uint8_t* pixels, int32_t pitch, const PaletteEntry* palette);
// Ends the swing still under way at the last frame; the seconds are complete from here on.
void flash_analysis_finish(FlashAnalysis* analysis);
