// The report's seconds carry the music's position, so that a failing second can be found in the score.
#include "tools/lv-capture/flash_report.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns the per-second results of the flash analysis into text: a table with one row for each
// second, a one-line summary and a verdict. The three public functions read the same
// FlashFindings, which only points at its vectors, so both must stay alive during the call. Frame
// numbers become seconds through a division by fps, which must not be 0, and places in the score
// through the positions vector. Table and verdict both rest on flash_second_fails.
uint32_t worst_count(const FlashSecond& second)
{
    return std::max({second.frame_flashes, second.area_flashes, second.red_flashes});
}

std::string seconds_text(uint32_t frame, uint32_t fps)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(frame) / fps);
    return text;
}

std::string position_text(const FlashFindings& findings, uint32_t frame, const char* between)
{
    const std::vector<FramePosition>& positions = *findings.positions;
    // A frame past the recorded positions gets a dash for each half; with " " between them that
    // still fills the table's two columns.
    if (frame >= positions.size()) {
        return std::string("-") + between + "-";
    }
    return std::to_string(positions[frame].order) + between + std::to_string(positions[frame].row);
}

}  // namespace

bool flashes_fail(const FlashFindings& findings)
{
    // With no seconds at all this is false, so an empty analysis does not count as failing.
    return std::any_of(findings.seconds->begin(), findings.seconds->end(), flash_second_fails);
}

std::string flash_report_text(const FlashFindings& findings)
{
    std::string text =
        "# second start_s order row frame_flashes area_flashes area_x area_y red_flashes largest_swing result\n";
    for (size_t index = 0; index < findings.seconds->size(); index++) {
        const FlashSecond& second = (*findings.seconds)[index];
        // Rows start at whole seconds: at 50 fps, index 3 starts at frame 150 and prints 3.00.
        const auto first = static_cast<uint32_t>(index * findings.fps);
        // A negative area_x means there is no area to name; two dashes keep the number of columns
        // the same.
        const std::string area =
            second.area_x < 0 ? "- -" : std::to_string(second.area_x) + " " + std::to_string(second.area_y);
        char line[256];
        std::snprintf(line, sizeof line, "%zu %s %s %u %u %s %u %.3f %s\n", index,
                      seconds_text(first, findings.fps).c_str(), position_text(findings, first, " ").c_str(),
                      second.frame_flashes, second.area_flashes, area.c_str(), second.red_flashes, second.largest_swing,
                      flash_second_fails(second) ? "FAIL" : "pass");
        text += line;
    }
    return text;
}

std::string flash_summary(const FlashFindings& findings)
{
    const std::vector<FlashSecond>& seconds = *findings.seconds;
    // Must come before the search below, which takes element 0 as its first candidate.
    if (seconds.empty()) {
        return "flashes: no frames analysed";
    }
    size_t worst = 0;
    size_t largest = 0;
    // The strict comparisons keep the earliest second on a tie: counts of 2, 4, 4 name second 1.
    // The second with the largest swing is sought separately and may be another one.
    for (size_t index = 1; index < seconds.size(); index++) {
        worst = worst_count(seconds[index]) > worst_count(seconds[worst]) ? index : worst;
        largest = seconds[index].largest_swing > seconds[largest].largest_swing ? index : largest;
    }
    const FlashSecond& second = seconds[worst];
    char text[512];
    if (worst_count(second) == 0) {
        std::snprintf(text, sizeof text,
                      "flashes: none in any second; largest swing of the mean luminance %.3f (second %zu): passes",
                      seconds[largest].largest_swing, largest);
        return text;
    }
    // The time and position come from first_frame, not from index * fps, so they can differ from
    // the start_s in the table's row for the same second.
    std::snprintf(text, sizeof text,
                  "flashes: worst second %zu (its first change at %s s, order %s): %u over the whole frame, "
                  "%u in one %dx%d area, %u red; largest swing of the mean luminance %.3f (second %zu): %s",
                  worst, seconds_text(second.first_frame, findings.fps).c_str(),
                  position_text(findings, second.first_frame, " row ").c_str(), second.frame_flashes,
                  second.area_flashes, FLASH_AREA_WIDTH, FLASH_AREA_HEIGHT, second.red_flashes,
                  seconds[largest].largest_swing, largest,
                  flashes_fail(findings) ? "fails, more than 3 flashes in one second" : "passes");
    return text;
}
