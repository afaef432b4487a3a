// What lv-capture says of a capture's flashes: the report of every second and the one summary line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lv-capture/flash_analysis.h"

struct FramePosition {
    int32_t order;
    int32_t row;
};

struct FlashFindings {
    const std::vector<FlashSecond>* seconds;
    const std::vector<FramePosition>* positions;  // of every frame analysed
    uint32_t fps;
};

// One line a second under a heading line, whitespace-separated columns.
std::string flash_report_text(const FlashFindings& findings);
// "worst second 75 (from 74.92 s, order 9 row 40): 4 flashes over the whole frame, ...: fails"
std::string flash_summary(const FlashFindings& findings);
bool flashes_fail(const FlashFindings& findings);
