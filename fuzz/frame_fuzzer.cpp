// Fuzzes the frame path: any sequence of clock readings and music positions drives frame_tick through the demo's
// own schedules and scenes, over small stand-in pictures (the wave table and the masks at their minimum
// extents). The pixel loops run unchecked by AddressSanitizer, at full speed: every buffer they touch lies at
// the end of its own mapping, against a page that can't be touched, so a read or write past it ends the run.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/asset_set.h"
#include "common/geometry.h"
#include "common/image.h"
#include "common/state.h"
#include "engine/clock.h"
#include "engine/frame.h"
#include "engine/timeline.h"
#include "scenes/scene_schedule.h"
#include "tests/scenes/synthetic_assets.h"

namespace {

// The demo's own surface, pitch and band.
constexpr int32_t PITCH = SURFACE_WIDTH;
// A record: the clock reading (4 bytes), the order and the row (2 bytes each), all little-endian.
constexpr size_t RECORD_BYTES = 8;
// The pictures whose readers clip are stand-ins of at most this side: start-up takes them at any size, and the
// blits' clipping is what the fuzzer is after, not their area.
constexpr uint16_t STAND_IN_SIDE = 48;
// Frames per input: enough to pass several entries and flashes, few enough for many inputs a second.
constexpr size_t MOST_FRAMES = 4;

uint32_t now_ms;
uint32_t fuzzed_clock()
{
    return now_ms;
}

uint8_t* surface;

// A copy of size bytes that ends where a page that can't be read or written begins. Never freed.
uint8_t* guarded_copy(const uint8_t* bytes, size_t size)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t pages = (size + page - 1) / page;
    void* mapped = mmap(nullptr, (pages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        std::abort();
    }
    auto* start = static_cast<uint8_t*>(mapped);
    mprotect(start + pages * page, page, PROT_NONE);
    uint8_t* copy = start + pages * page - size;
    std::memcpy(copy, bytes, size);
    return copy;
}

// Every picture, the colour table, both layers and the surface moved to guarded copies.
void guard_buffers()
{
    for (const AssetEntry& asset : asset_table) {
        Image& image = *asset.slot;
        image.pixels = guarded_copy(image.pixels, static_cast<size_t>(image.width) * image.height);
    }
    coltab = guarded_copy(coltab, 65536);
    layer_a = guarded_copy(layer_a, static_cast<size_t>(PITCH) * BAND_HEIGHT);
    layer_b = guarded_copy(layer_b, static_cast<size_t>(PITCH) * BAND_HEIGHT);
    surface = guarded_copy(synthetic_band() - BAND_TOP * PITCH, static_cast<size_t>(PITCH) * SURFACE_HEIGHT);
}

uint32_t little_endian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// As before the first frame: the engine's and the scenes' state, and the band and both layers cleared.
void reset_frame_path()
{
    engine_reset();
    read_milliseconds = fuzzed_clock;
    timeline_schedule = scene_schedule;
    target_pitch = PITCH;
    scenes_reset();
    render_target = surface + BAND_TOP * PITCH;
    std::memset(surface, 0, static_cast<size_t>(PITCH) * SURFACE_HEIGHT);
    std::memset(layer_a, 0, static_cast<size_t>(PITCH) * BAND_HEIGHT);
    std::memset(layer_b, 0, static_cast<size_t>(PITCH) * BAND_HEIGHT);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    load_synthetic_assets(PITCH, STAND_IN_SIDE);
    guard_buffers();
    return 0;
}

// The first four bytes are clock_base, then one frame per record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) {
        return 0;
    }
    reset_frame_path();
    clock_base = little_endian(data, 4);
    const size_t frames = std::min((size - 4) / RECORD_BYTES, MOST_FRAMES);
    for (size_t f = 0; f < frames; f++) {
        const uint8_t* record = data + 4 + f * RECORD_BYTES;
        now_ms = little_endian(record, 4);
        music_order = static_cast<int32_t>(little_endian(record + 4, 2));
        music_row = static_cast<int32_t>(little_endian(record + 6, 2));
        frame_tick(surface, palette_entries);
    }
    return 0;
}
