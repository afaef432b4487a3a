// Video through ffmpeg: raw RGBA frames on its stdin become a video file, which a second run joins to a WAV.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/state.h"

// One ffmpeg process and the temporary file that takes its messages.
struct FfmpegRun {
    pid_t pid = -1;
    std::FILE* messages = nullptr;
};

// The displays' 32-bit pixels, red first in memory, with an opaque alpha that ffmpeg drops.
constexpr size_t BYTES_PER_PIXEL = 4;

struct VideoPipe {
    FfmpegRun ffmpeg;
    int fd = -1;              // ffmpeg's stdin
    uint32_t scale = 1;       // nearest-neighbour factor
    uint8_t* frames[2] = {};  // scaled, taking turns: ffmpeg may still be reading the one before
    size_t frame_bytes = 0;   // of one scaled frame
    uint32_t next = 0;        // the one the next frame is drawn in
    bool lends = false;       // frames go into the pipe as pages of ours, not copies
    uint32_t table[PALETTE_SIZE];
};

// Every ffmpeg failure gives "ffmpeg failed with exit status N: " and its messages, on one line, in *error.

// What the finished file at path gets besides its streams: the tags ("KEY=VALUE" each) and, in MP4 and
// QuickTime files, the index before the media, so that a player can start before it has the whole file.
std::vector<std::string> video_file_args(const std::string& path, const std::vector<std::string>& tags);

// Writes a tenth of a second of black (and silence, with sound) to path as the capture will, with file_args:
// whether ffmpeg knows the container of path's extension, has its codecs and can write there. Takes a fraction
// of a second.
bool video_probe(const std::string& path, uint32_t fps, uint32_t scale, bool sound,
                 const std::vector<std::string>& file_args, std::string* error);
// Every tag ("KEY=VALUE") read back from the file at path by ffprobe, with the value given: a container keeps
// only the keys it knows (MP4's muxer drops "year" and "license" without a word).
bool video_tags_kept(const std::string& path, const std::vector<std::string>& tags, std::string* error);
// Starts ffmpeg without a shell, so that the file name reaches it as one argument and only as a file name.
// The container and codecs follow the file's extension; the picture is converted to BT.709 YUV, limited range,
// and tagged so. file_args are for the finished file (empty for a video that gets its sound later).
bool video_start(VideoPipe* video, const std::string& path, uint32_t fps, uint32_t scale,
                 const std::vector<std::string>& file_args, std::string* error);
// Converts the 640 x 480 surface through its palette and hands it to ffmpeg; returns once the pipe holds all of it.
bool video_frame(VideoPipe* video, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette,
                 std::string* error);
// Ends the stream and waits for ffmpeg; true when it finished the file.
bool video_finish(VideoPipe* video, std::string* error);
// Stops ffmpeg without a file to finish: the capture failed, was interrupted or never produced a frame.
void video_abandon(VideoPipe* video);

// Writes path: the video stream of `video` copied as it is, with the sound of `wav` encoded for the container.
bool video_add_sound(const std::string& video, const std::string& wav, const std::string& path,
                     const std::vector<std::string>& file_args, std::string* error);
