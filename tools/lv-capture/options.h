// The command line of lv-capture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/command_line.h"

struct CaptureOptions {
    std::string data_dir = ".";
    uint32_t fps = 50;
    uint32_t frames = 0;  // 0: until the demo ends by itself
    std::string png_dir;
    bool force = false;  // frames of an earlier capture in png_dir are removed first
    uint32_t jobs = 1;   // threads compressing the PNG frames; parse_options sets the default
    std::string wav_path;
    std::string video_path;
    uint32_t scale = 1;
    std::vector<std::string> tags;  // "KEY=VALUE" each, for the video file
    std::string positions_path;     // replay instead of the module
    bool gentle = false;            // the demo's gentle flashes
    std::string flash_report_path;
    bool flash_check = false;      // exit 1 when a second breaks the flash rule
    uint32_t start_ms = 0;         // the section: frames from this moment on...
    uint32_t end_ms = UINT32_MAX;  // ...to this one exclusive
};

// The section's frames, numbered as in a whole capture: from the first at or after start_ms, to the first at or
// after end_ms exclusive (frame i is drawn at floor(i * 1000 / fps) ms).
uint32_t section_first_frame(const CaptureOptions& options);
uint32_t section_end_frame(const CaptureOptions& options);

// A video's bounds: players show at most about 120 frames a second, and ffmpeg's H.264 encoder takes some
// 1.2 GB for a picture scaled 4 times (2560 x 1920), 4.4 GB at 8.
constexpr uint32_t MAX_VIDEO_FPS = 120;
constexpr uint32_t MAX_VIDEO_SCALE = 4;

// On FAILED, *error says what is wrong with the command line.
ParseResult parse_options(int argc, char** argv, CaptureOptions* options, std::string* error);

extern const char* const USAGE;
