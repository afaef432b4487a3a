// Each area's mean measures come from a summed-area table, so every position of the area costs four reads a
// frame. A change is a monotone swing of at least the minimum between two turning points (swings smaller than
// that do not turn it), counted in the frame where it first meets the rule. A flash is two changes; the flashes
// of a window are half the changes counted in it.
#include "tools/lv-capture/flash_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr uint32_t RING_SIZE = 2 * FLASH_COUNT_CAP;

double linear(uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct ColourMeasures {
    double luminance[PALETTE_SIZE];
    double red[PALETTE_SIZE];
    bool any_red = false;
};

ColourMeasures measure_palette(const PaletteEntry* palette)
{
    ColourMeasures measures;
    for (int i = 0; i < PALETTE_SIZE; i++) {
        const double r = linear(palette[i].red);
        const double g = linear(palette[i].green);
        const double b = linear(palette[i].blue);
        measures.luminance[i] = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const bool saturated = r > 0 && r >= 0.8 * (r + g + b);
        measures.red[i] = saturated ? std::max(0.0, (r - g - b) * 320) : 0;
        measures.any_red = measures.any_red || measures.red[i] > 0;
    }
    return measures;
}

// sums[(y + 1) * (width + 1) + x + 1] is the sum of the measure over the pixels above and left of (x, y), both
// included.
void sum_table(std::vector<double>* sums, const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height,
               const double* measure)
{
    const auto stride = static_cast<size_t>(width) + 1;
    double* out = sums->data();
    for (int32_t y = 0; y < height; y++) {
        const uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        const double* above = out + y * stride;
        double* here = out + (y + 1) * stride;
        double running = 0;
        for (int32_t x = 0; x < width; x++) {
            running += measure[row[x]];
            here[x + 1] = above[x + 1] + running;
        }
    }
}

double area_mean(const std::vector<double>& sums, int32_t width, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const auto stride = static_cast<size_t>(width) + 1;
    const double* top = sums.data() + y * stride;
    const double* bottom = sums.data() + (y + h) * stride;
    return (bottom[x + w] - bottom[x] - top[x + w] + top[x]) / (static_cast<double>(w) * h);
}

struct SwingStep {
    bool counted = false;  // the swing became a change in this frame
    bool ended = false;    // a swing ended: it went ended_size within its first second, from ended_frame
    double ended_size = 0;
    uint32_t ended_frame = 0;
};

// A swing counts as a change in the first frame where it spans the minimum with its darker end below the limit.
void count_if_met(Swing* swing, double min_swing, double dark_limit, SwingStep* step)
{
    if (!swing->counted && swing->direction != 0 && std::abs(swing->extreme - swing->from) >= min_swing &&
        std::min(swing->from, swing->extreme) < dark_limit) {
        swing->counted = true;
        step->counted = true;
    }
}

// From the turning point at from_frame towards value, reached in `frame`.
Swing new_swing(double from, uint32_t from_frame, double value, uint32_t frame, int8_t direction, uint32_t fps)
{
    const double quick = frame - from_frame < fps ? std::abs(value - from) : 0;
    return {from, value, from_frame, frame, quick, direction, false};
}

// Advances one swing by the area's value in `frame`. A move back from the extreme by the minimum ends the swing
// and starts the opposite one from that extreme. Before the first such move, from and extreme are the lowest and
// the highest value, with the last frames that had them.
SwingStep swing_step(Swing* swing, double value, uint32_t frame, uint32_t fps, double min_swing, double dark_limit)
{
    SwingStep step;
    if (frame == 0) {
        *swing = new_swing(value, 0, value, 0, 0, fps);
        return step;
    }
    if (swing->direction == 0) {
        // A level held is left from its last frame: a step after a long plateau is a quick swing.
        if (value <= swing->from) {
            swing->from = value;
            swing->from_frame = frame;
        }
        if (value >= swing->extreme) {
            swing->extreme = value;
            swing->extreme_frame = frame;
        }
        if (value - swing->from >= min_swing) {
            *swing = new_swing(swing->from, swing->from_frame, value, frame, 1, fps);
        } else if (swing->extreme - value >= min_swing) {
            *swing = new_swing(swing->extreme, swing->extreme_frame, value, frame, -1, fps);
        }
    } else if ((value - swing->extreme) * swing->direction > 0) {
        swing->extreme = value;
        swing->extreme_frame = frame;
        if (frame - swing->from_frame < fps) {
            swing->quick = std::abs(value - swing->from);
        }
    } else if (value == swing->extreme) {
        swing->extreme_frame = frame;
    } else if ((swing->extreme - value) * swing->direction >= min_swing) {
        step.ended = true;
        step.ended_size = swing->quick;
        step.ended_frame = swing->from_frame;
        *swing =
            new_swing(swing->extreme, swing->extreme_frame, value, frame, static_cast<int8_t>(-swing->direction), fps);
    }
    count_if_met(swing, min_swing, dark_limit, &step);
    return step;
}

// The changes held in the one-second window closing at `end`, the newest included.
uint32_t changes_in_window(const ChangeRing& ring, uint32_t end, uint32_t fps, uint32_t* first)
{
    uint32_t count = 0;
    for (uint32_t k = 1; k <= ring.count; k++) {
        const uint32_t at = ring.ends[(ring.next + RING_SIZE - k) % RING_SIZE];
        if (end - at >= fps) {
            break;
        }
        *first = at;
        count++;
    }
    return count;
}

// Adds a change that counts, and returns the flashes of the window it closes.
uint32_t add_change(ChangeRing* ring, uint32_t end, uint32_t fps, uint32_t* first)
{
    ring->ends[ring->next] = end;
    ring->next = (ring->next + 1) % RING_SIZE;
    ring->count = std::min(ring->count + 1, RING_SIZE);
    return changes_in_window(*ring, end, fps, first) / 2;
}

FlashSecond& second_of(FlashAnalysis* analysis, uint32_t frame)
{
    const uint32_t index = frame / analysis->fps;
    if (analysis->seconds.size() <= index) {
        analysis->seconds.resize(index + 1);
    }
    return analysis->seconds[index];
}

void luminance_step(FlashAnalysis* analysis, size_t area, uint32_t frame, const SwingStep& step)
{
    if (area == 0 && step.ended) {
        FlashSecond& second = second_of(analysis, step.ended_frame);
        second.largest_swing = std::max(second.largest_swing, step.ended_size);
    }
    if (!step.counted) {
        return;
    }
    FlashSecond& second = second_of(analysis, frame);
    uint32_t first = frame;
    const uint32_t flashes = add_change(&analysis->luminance_changes[area], frame, analysis->fps, &first);
    if (flashes > std::max(second.frame_flashes, second.area_flashes)) {
        second.first_frame = first;
    }
    if (area == 0) {
        second.frame_flashes = std::max(second.frame_flashes, flashes);
    } else if (flashes > second.area_flashes) {
        second.area_flashes = flashes;
        second.area_x = static_cast<int32_t>((area - 1) % analysis->areas_across);
        second.area_y = static_cast<int32_t>((area - 1) / analysis->areas_across);
    }
}

void red_step(FlashAnalysis* analysis, size_t area, uint32_t frame, const SwingStep& step)
{
    if (step.counted) {
        uint32_t first = frame;
        const uint32_t flashes = add_change(&analysis->red_changes[area], frame, analysis->fps, &first);
        FlashSecond& second = second_of(analysis, frame);
        second.red_flashes = std::max(second.red_flashes, flashes);
    }
}

// Calls step(area, mean) for the whole frame, then every position of the area.
template <typename Step>
void each_area(const FlashAnalysis& analysis, const std::vector<double>& sums, Step step)
{
    step(0, area_mean(sums, analysis.width, 0, 0, analysis.width, analysis.height));
    size_t area = 1;
    for (int32_t y = 0; y + FLASH_AREA_HEIGHT <= analysis.height; y++) {
        for (int32_t x = 0; x + FLASH_AREA_WIDTH <= analysis.width; x++) {
            step(area++, area_mean(sums, analysis.width, x, y, FLASH_AREA_WIDTH, FLASH_AREA_HEIGHT));
        }
    }
}

}  // namespace

bool flash_second_fails(const FlashSecond& second)
{
    return std::max({second.frame_flashes, second.area_flashes, second.red_flashes}) > FLASH_LIMIT;
}

void flash_analysis_start(FlashAnalysis* analysis, uint32_t fps, int32_t width, int32_t height)
{
    *analysis = {};
    analysis->fps = fps;
    analysis->width = width;
    analysis->height = height;
    analysis->areas_across = width - FLASH_AREA_WIDTH + 1;
    const auto areas = 1 + static_cast<size_t>(analysis->areas_across) * (height - FLASH_AREA_HEIGHT + 1);
    const size_t table = (static_cast<size_t>(width) + 1) * (static_cast<size_t>(height) + 1);
    analysis->luminance_sums.assign(table, 0);
    analysis->red_sums.assign(table, 0);
    analysis->luminance.resize(areas);
    analysis->red.resize(areas);
    analysis->luminance_changes.resize(areas);
    analysis->red_changes.resize(areas);
}

void flash_analysis_frame(FlashAnalysis* analysis, const uint8_t* pixels, int32_t pitch, const PaletteEntry* palette)
{
    const ColourMeasures measures = measure_palette(palette);
    const uint32_t frame = analysis->frames++;
    second_of(analysis, frame);
    sum_table(&analysis->luminance_sums, pixels, pitch, analysis->width, analysis->height, measures.luminance);
    each_area(*analysis, analysis->luminance_sums, [&](size_t area, double mean) {
        luminance_step(
            analysis, area, frame,
            swing_step(&analysis->luminance[area], mean, frame, analysis->fps, FLASH_MIN_SWING, FLASH_DARK_LIMIT));
    });
    // Red swings start from 0 on every earlier frame, which is where the first red finds them.
    analysis->red_seen = analysis->red_seen || measures.any_red;
    if (analysis->red_seen) {
        sum_table(&analysis->red_sums, pixels, pitch, analysis->width, analysis->height, measures.red);
        each_area(*analysis, analysis->red_sums, [&](size_t area, double mean) {
            red_step(analysis, area, frame,
                     swing_step(&analysis->red[area], mean, frame, analysis->fps, RED_MIN_SWING, HUGE_VAL));
        });
    }
}

void flash_analysis_finish(FlashAnalysis* analysis)
{
    const Swing& swing = analysis->luminance[0];
    if (swing.direction != 0) {
        FlashSecond& second = second_of(analysis, swing.from_frame);
        second.largest_swing = std::max(second.largest_swing, swing.quick);
    }
}
