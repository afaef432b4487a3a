// The position log that a capture can replay: one frame per non-empty line, "ms order row" in decimal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReplayFrame {
    uint32_t ms;  // the clock, counted from clock_base
    uint32_t order;
    uint32_t row;
};

// Reads the whole log; false with "FILE:LINE: why" in *error at the first malformed line.
bool read_positions(const std::string& path, std::vector<ReplayFrame>* frames, std::string* error);
