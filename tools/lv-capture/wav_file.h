// A WAV file of 16-bit stereo PCM written as the samples come, its sizes filled in when it is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct WavFile {
    std::FILE* file = nullptr;
    std::string path;
    uint32_t rate = 0;
    uint64_t frames = 0;  // stereo frames written so far
};

bool wav_open(WavFile* wav, const std::string& path, uint32_t rate, std::string* error);
// stereo: frames interleaved left, right pairs.
bool wav_append(WavFile* wav, const int16_t* stereo, uint32_t frames, std::string* error);
// Writes the final sizes and closes; also on a file that failed earlier, to release it.
bool wav_close(WavFile* wav, std::string* error);
