// The frame of every scene schedule state, timed as the scenes benchmark times it (fastest call, in turns with a
// memcpy of the band), in a plain program that builds both natively and to WebAssembly: bench/web_figures.sh
// runs the two side by side. One line per entry: "entry N us_per_frame memcpy_us".
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/fastest_in_turns.h"
#include "common/geometry.h"
#include "common/state.h"
#include "engine/timeline.h"
#include "scenes/scene_schedule.h"
#include "tests/scenes/synthetic_assets.h"

int main()
{
    load_synthetic_assets(BAND_WIDTH);
    const size_t band_bytes = size_t{BAND_WIDTH} * BAND_HEIGHT;
    std::vector<uint8_t> copy_source(band_bytes, 0x5A);
    const auto copy_band = [&] { std::memcpy(render_target, copy_source.data(), band_bytes); };
    for (int i = 0; i < SCENE_SCHEDULE_ENTRIES; i++) {
        const TimelineEntry& entry = scene_schedule[i];
        entry.scene(PHASE_START, 0, entry.flags);
        const FastestTimes t = fastest_in_turns([&entry] { entry.scene(PHASE_FRAME, 1, entry.flags); }, copy_band, 1);
        std::printf("entry %d %.1f %.1f\n", i, t.work_ns / 1000, t.copy_ns / 1000);
    }
    unload_synthetic_assets();
    return 0;
}
