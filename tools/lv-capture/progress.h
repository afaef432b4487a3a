// The progress line on stderr: frames done, frames per second, time left. Only when stderr is a terminal.
#pragma once

#include <chrono>
#include <cstdint>

struct Progress {
    bool shown = false;
    uint32_t expected = 0;  // frames the capture should make; 0 when unknown
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point last_line;
};

void progress_start(Progress* progress, uint32_t expected_frames);
void progress_update(Progress* progress, uint32_t frames_done);
// The last line, ended, so that later messages start on a line of their own.
void progress_finish(Progress* progress, uint32_t frames_done);
