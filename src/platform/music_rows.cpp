// The music's rows read from the module itself, and a module moved to a frame of its play.
#include "platform/music_rows.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>

#include "platform/module_player.h"

namespace {

// Shorter than the shortest row an XM can have (one tick at tempo 255: 2.5 / 255 s, 432 frames), so no row passes
// inside one block unseen.
constexpr size_t SCAN_BLOCK = 256;

}  // namespace

// One copy renders to find the rows in the order they come; another, seeking to each, says where it starts to the
// frame, from libopenmpt's own count of the ticks (which a render in blocks only brackets).
bool module_read_rows(const char* path, std::vector<RowStart>* rows, std::string* why)
{
    openmpt_module* scan = module_open(path, why);
    if (scan == nullptr) {
        return false;
    }
    openmpt_module* seeker = module_open(path, why);
    if (seeker == nullptr) {
        module_close(scan);
        return false;
    }
    // Once through; the sound is thrown away, so the cheapest resampling does, and the timing is the same.
    openmpt_module_set_repeat_count(scan, 0);
    openmpt_module_set_render_param(scan, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 1);
    module_rewind(scan);
    // The seeker's times count at the rate of the last render.
    int16_t block[2 * SCAN_BLOCK];
    openmpt_module_read_interleaved_stereo(seeker, MUSIC_RATE, 1, block);
    rows->clear();
    rows->push_back({0, {0, 0}});
    uint64_t rendered = 0;
    for (;;) {
        const size_t got = openmpt_module_read_interleaved_stereo(scan, MUSIC_RATE, SCAN_BLOCK, block);
        if (got == 0 || rendered + got > UINT32_MAX) {
            break;
        }
        const uint64_t block_start = rendered;
        rendered += got;
        const MusicPosition now = module_position(scan);
        const MusicPosition last = rows->back().position;
        if (now.order == last.order && now.row == last.row) {
            continue;
        }
        // Not yet reported at the block's start, reported at its end.
        const double seconds = openmpt_module_set_position_order_row(seeker, now.order, now.row);
        const auto frame = static_cast<uint64_t>(std::llround(std::max(0.0, seconds) * MUSIC_RATE));
        rows->push_back({static_cast<uint32_t>(std::clamp(frame, block_start, rendered - 1)), now});
    }
    module_close(seeker);
    module_close(scan);
    return true;
}

const RowStart* module_rows_cached(const char* path, std::vector<RowStart>* cache, uint32_t* count)
{
    *count = 0;
    if (cache->empty()) {
        std::string why;
        if (!module_read_rows(path, cache, &why)) {
            cache->clear();
            return nullptr;
        }
    }
    *count = static_cast<uint32_t>(cache->size());
    return cache->data();
}

RowStart row_playing(const RowStart* rows, uint32_t count, uint64_t frames)
{
    // The first row whose start is at or after `frames`: the one before it is playing.
    const RowStart* next =
        std::partition_point(rows, rows + count, [&](const RowStart& row) { return row.frame < frames; });
    if (next != rows) {
        return next[-1];
    }
    return count == 0 ? RowStart{0, {0, 0}} : rows[0];
}

MusicPosition row_at(const RowStart* rows, uint32_t count, uint64_t frames)
{
    return row_playing(rows, count, frames).position;
}

void module_seek_frame(openmpt_module* module, const RowStart* rows, uint32_t count, uint64_t frames)
{
    const RowStart start = row_playing(rows, count, frames);
    openmpt_module_set_position_order_row(module, start.position.order, start.position.row);
    uint64_t rendered = start.frame;
    module_render_until(module, frames, &rendered, nullptr, nullptr);
}
