// Module playback through libopenmpt's C interface.
#include "platform/module_player.h"

#include <libopenmpt/libopenmpt.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/regular_file.h"
#include "platform/xm_limits.h"

namespace {

// The whole file, read as far as its real size goes: only a regular file has one.
bool read_module_file(const char* path, std::vector<char>* bytes, std::string* why)
{
    FILE* file = open_regular_file(path, why);
    if (file == nullptr) {
        return false;
    }
    struct stat status {};
    bool read = fstat(fileno(file), &status) == 0;
    if (read) {
        bytes->resize(static_cast<size_t>(status.st_size));
        read = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    if (!read) {
        *why = std::ferror(file) != 0 ? std::strerror(errno) : "shorter than its size";
    }
    std::fclose(file);
    return read;
}

}  // namespace

openmpt_module* module_open(const char* path, std::string* why)
{
    // Loading from memory is several times faster than through a seekable stream, and the bytes may go afterwards.
    std::vector<char> bytes;
    if (!read_module_file(path, &bytes, why)) {
        return nullptr;
    }
    // libopenmpt allocates what the header claims: a small file may claim gigabytes of patterns.
    *why = xm_problem(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!why->empty()) {
        return nullptr;
    }
    openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (module == nullptr) {
        *why = "not a module libopenmpt can play";
    } else {
        openmpt_module_set_repeat_count(module, -1);
        // The 16-bit output is dithered from a randomly seeded generator by default: without it the same
        // module renders the same samples on every run.
        openmpt_module_ctl_set_integer(module, "dither", 0);
    }
    return module;
}

void module_close(openmpt_module* module)
{
    if (module != nullptr) {
        openmpt_module_destroy(module);
    }
}

void module_rewind(openmpt_module* module)
{
    openmpt_module_set_position_order_row(module, 0, 0);
}

void module_render(openmpt_module* module, int32_t frequency, size_t frames, int16_t* stereo)
{
    size_t done = 0;
    while (done < frames) {
        const size_t got = openmpt_module_read_interleaved_stereo(module, frequency, frames - done, stereo + 2 * done);
        if (got == 0) {
            break;
        }
        done += got;
    }
    std::memset(stereo + 2 * done, 0, (frames - done) * 2 * sizeof(int16_t));
}

MusicPosition module_position(openmpt_module* module)
{
    // Kept to 16 bits each, as the positions the demo compares have always been.
    return {openmpt_module_get_current_order(module) & 0xFFFF, openmpt_module_get_current_row(module) & 0xFFFF};
}

void module_render_until(openmpt_module* module, uint64_t due, uint64_t* rendered, SoundSink sink, void* context)
{
    constexpr uint32_t BLOCK_FRAMES = 1024;
    static int16_t block[2 * BLOCK_FRAMES];
    while (*rendered < due) {
        const auto frames = static_cast<uint32_t>(std::min<uint64_t>(due - *rendered, BLOCK_FRAMES));
        module_render(module, MUSIC_RATE, frames, block);
        if (sink != nullptr) {
            sink(context, block, frames);
        }
        *rendered += frames;
    }
}
