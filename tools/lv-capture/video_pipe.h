// Video through ffmpeg: raw RGB frames on its stdin become a video file, which a second run joins to a WAV.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/state.h"

struct VideoPipe {
    pid_t pid = -1;
    int fd = -1;                 // ffmpeg's stdin
    uint32_t scale = 1;          // nearest-neighbour factor
    std::vector<uint8_t> frame;  // one scaled frame, 3 bytes a pixel
};

// Starts ffmpeg without a shell, so that the file name reaches it as one argument and only as a file name.
// The container and codecs follow the file's extension.
bool video_start(VideoPipe* video, const std::string& path, uint32_t fps, uint32_t scale, std::string* error);
// Converts the 640 x 480 surface through its palette and writes it; returns once ffmpeg has taken all of it.
bool video_frame(VideoPipe* video, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette,
                 std::string* error);
// Ends the stream and waits for ffmpeg; true when it finished the file.
bool video_finish(VideoPipe* video, std::string* error);
// Stops ffmpeg without a file to finish, when the capture never produced a frame.
void video_abandon(VideoPipe* video);

// Writes path: the video stream of `video` copied as it is, with the sound of `wav` encoded for the container.
bool video_add_sound(const std::string& video, const std::string& wav, const std::string& path, std::string* error);
