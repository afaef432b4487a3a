// Fuzzes the frame path: any sequence of clock readings and music positions drives frame_tick through the demo's
// own schedules and scenes, over stand-in pictures at their minimum extents. Every read and write of the blits,
// the wave table, the masks and the colour table is checked by the sanitizers.
#include <algorithm>
#include <cstring>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/clock.h"
#include "engine/frame.h"
#include "engine/timeline.h"
#include "scenes/scene_schedule.h"
#include "tests/engine/engine_state.h"
#include "tests/scenes/scene_state.h"
#include "tests/scenes/synthetic_assets.h"

namespace {

// The demo's own surface, pitch and band.
constexpr int32_t PITCH = SURFACE_WIDTH;
// A record: the clock reading (4 bytes), the order and the row (2 bytes each), all little-endian.
constexpr size_t RECORD_BYTES = 8;
// Frames per input: enough to pass several entries and flashes, few enough for many inputs a second.
constexpr size_t MOST_FRAMES = 8;

uint32_t now_ms;
uint32_t fuzzed_clock() { return now_ms; }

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
    reset_engine_state();
    target_pitch = PITCH;
    reset_scene_state();
    std::memset(synthetic_band() - BAND_TOP * PITCH, 0, static_cast<size_t>(PITCH) * SURFACE_HEIGHT);
    std::memset(layer_a, 0, static_cast<size_t>(PITCH) * BAND_HEIGHT);
    std::memset(layer_b, 0, static_cast<size_t>(PITCH) * BAND_HEIGHT);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    load_synthetic_assets(PITCH);
    read_milliseconds = fuzzed_clock;
    timeline_schedule = scene_schedule;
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
    uint8_t* const surface = synthetic_band() - BAND_TOP * PITCH;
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
