// A WAV file of 16-bit stereo PCM written as the samples come into a temporary beside its target, its sizes
// filled in at the end; the target is replaced only when the caller commits it.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/replace_file.h"

struct WavFile {
    FileReplacement file;
    uint32_t rate = 0;
    uint64_t frames = 0;  // stereo frames written so far
};

// Creates the temporary; path itself is untouched until wav_file.file is committed.
bool wav_open(WavFile* wav, const std::string& path, uint32_t rate, std::string* error);
// stereo: frames interleaved left, right pairs.
bool wav_append(WavFile* wav, const int16_t* stereo, uint32_t frames, std::string* error);
// Writes the final sizes and flushes, so that the temporary can be read (by ffmpeg) before it is committed.
bool wav_end(WavFile* wav, std::string* error);
