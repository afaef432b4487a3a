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

// The longest line a log may have: a frame's line takes 22 bytes, the rest is room for spacing.
constexpr size_t POSITION_LINE_MAX = 1024;

// Reads the log a line at a time, up to frame_limit frames (0: all); false with "FILE:LINE: why" in *error at
// the first malformed or overlong line, its fields quoted escaped and cut.
bool read_positions(const std::string& path, uint32_t frame_limit, std::vector<ReplayFrame>* frames,
                    std::string* error);
