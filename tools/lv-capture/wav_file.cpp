// RIFF/WAVE output: a 44-byte header (PCM format chunk, data chunk) and little-endian samples.
#include "tools/lv-capture/wav_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t CHANNELS = 2;
constexpr uint32_t BYTES_PER_FRAME = CHANNELS * 2;
constexpr uint32_t HEADER_BYTES = 44;
// RIFF sizes are 32-bit: the data must leave room for the rest of the header.
constexpr uint64_t MAX_DATA_BYTES = UINT32_MAX - (HEADER_BYTES - 8);

// Stores the low 16 bits, low byte first, on any host: 44100 (0xAC44) becomes 44 AC.
void put16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t* at, uint32_t value)
{
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

void header(uint8_t* bytes, uint32_t rate, uint32_t data_bytes)
{
    std::memcpy(bytes, "RIFF", 4);
    // The RIFF size leaves out the 8 bytes of "RIFF" and the size itself: 4000 bytes of samples
    // give 4036.
    put32(bytes + 4, HEADER_BYTES - 8 + data_bytes);
    std::memcpy(bytes + 8, "WAVEfmt ", 8);
    put32(bytes + 16, 16);  // format chunk size
    put16(bytes + 20, 1);   // PCM
    put16(bytes + 22, CHANNELS);
    put32(bytes + 24, rate);
    put32(bytes + 28, rate * BYTES_PER_FRAME);
    put16(bytes + 32, BYTES_PER_FRAME);
    put16(bytes + 34, 16);  // bits per sample
    std::memcpy(bytes + 36, "data", 4);
    put32(bytes + 40, data_bytes);
}

bool fail(const WavFile& wav, std::string* error)
{
    *error = replacement_write_error(wav.file);
    return false;
}

}  // namespace

bool wav_open(WavFile* wav, const std::string& path, uint32_t rate, std::string* error)
{
    wav->rate = rate;
    wav->frames = 0;
    if (!replacement_begin(&wav->file, path, error)) {
        return false;
    }
    uint8_t bytes[HEADER_BYTES];
    // The length is not known yet, so this header claims no data; it holds the 44 bytes until
    // wav_end overwrites them.
    header(bytes, rate, 0);
    return std::fwrite(bytes, 1, HEADER_BYTES, wav->file.stream) == HEADER_BYTES || fail(*wav, error);
}

bool wav_append(WavFile* wav, const int16_t* stereo, uint32_t frames, std::string* error)
{
    // Checked before anything changes, so a refused call leaves both the count and the file as
    // they were. At 4 bytes a frame the limit is 1073741814 frames.
    if ((wav->frames + frames) * BYTES_PER_FRAME > MAX_DATA_BYTES) {
        *error = wav->file.target + ": longer than a WAV file can hold";
        return false;
    }
    wav->frames += frames;
    // Little-endian whatever the host, through a small buffer.
    uint8_t bytes[4096];
    const size_t values = size_t{frames} * CHANNELS;
    for (size_t done = 0; done < values;) {
        // Counts single samples, not stereo pairs: at most 2048 fit the buffer, and the last round
        // takes what remains.
        const size_t count = std::min(values - done, sizeof bytes / 2);
        for (size_t i = 0; i < count; ++i) {
            // The unsigned cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE
            // FF.
            put16(&bytes[2 * i], static_cast<uint16_t>(stereo[done + i]));
        }
        if (std::fwrite(bytes, 1, 2 * count, wav->file.stream) != 2 * count) {
            return fail(*wav, error);
        }
        done += count;
    }
    return true;
}

// Rewrites the header with the final sizes. The stream stays open but now stands just after the
// header, so a later wav_append would overwrite the first samples.
bool wav_end(WavFile* wav, std::string* error)
{
    uint8_t bytes[HEADER_BYTES];
    header(bytes, wav->rate, static_cast<uint32_t>(std::min<uint64_t>(wav->frames * BYTES_PER_FRAME, MAX_DATA_BYTES)));
    std::FILE* stream = wav->file.stream;
    // The flush makes a write error that buffering held back, such as a full disk, show up here.
    return (std::fseek(stream, 0, SEEK_SET) == 0 && std::fwrite(bytes, 1, HEADER_BYTES, stream) == HEADER_BYTES &&
            std::fflush(stream) == 0) ||
           fail(*wav, error);
}
