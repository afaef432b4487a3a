// The frame cost of every scene schedule state and of the three merges, each as a multiple of memcpy of the band.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/fastest_in_turns.h"
#include "common/geometry.h"
#include "common/image.h"
#include "common/state.h"
#include "engine/timeline.h"
#include "scenes/finale.h"
#include "scenes/layer_scenes.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"
#include "scenes/scene_schedule.h"
#include "tests/scenes/synthetic_assets.h"

namespace {

constexpr size_t BAND_BYTES = size_t{BAND_WIDTH} * BAND_HEIGHT;

std::vector<uint8_t> copy_source(BAND_BYTES, 0x5A);

// Runs work as the benchmark, then reports its fastest call against memcpy of the band, as the engine benchmark
// does. The copy runs with its bytes already in the cache, which makes it the strictest baseline.
template <typename Work>
void run_against_memcpy(benchmark::State& state, Work work)
{
    for (auto _ : state) {
        work();
        benchmark::ClobberMemory();
    }
    const auto copy_band = [] { std::memcpy(render_target, copy_source.data(), BAND_BYTES); };
    const FastestTimes t = fastest_in_turns(work, copy_band, 1);
    state.counters["fastest_us"] = t.work_ns / 1000;
    state.counters["memcpy_us"] = t.copy_ns / 1000;
    state.counters["x_memcpy"] = t.work_ns / t.copy_ns;
}

const char* scene_name(SceneFn scene)
{
    if (scene == mix_scene_a) {
        return "mix_scene_a";
    }
    if (scene == mix_scene_b) {
        return "mix_scene_b";
    }
    if (scene == finale_scene) {
        return "finale_scene";
    }
    return scene == layer_scene_1 ? "layer_scene_1" : "?";
}

// One frame of a schedule entry's scene, one tick after the previous, as the timeline calls it.
void BM_schedule_entry(benchmark::State& state)
{
    const TimelineEntry& entry = scene_schedule[state.range(0)];
    char label[32];
    std::snprintf(label, sizeof label, "%s 0x%02X", scene_name(entry.scene), static_cast<unsigned>(entry.flags));
    state.SetLabel(label);
    entry.scene(PHASE_START, 0, entry.flags);
    run_against_memcpy(state, [&entry] { entry.scene(PHASE_FRAME, 1, entry.flags); });
}
BENCHMARK(BM_schedule_entry)
    ->ArgName("entry")
    ->DenseRange(0, SCENE_SCHEDULE_ENTRIES - 1)
    ->Unit(benchmark::kMicrosecond);

// One layer scene alone into the band: where a transition's frame time goes.
void BM_layer_scene(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    run_against_memcpy(state, [n] { draw_layer_scene(PHASE_FRAME, 1, n | FLAG_ALIEN_OVERLAY | FLAG_TO_OVERLAY); });
}
BENCHMARK(BM_layer_scene)->ArgName("scene")->DenseRange(0, LAYER_SCENE_COUNT - 1)->Unit(benchmark::kMicrosecond);

// The merge alone, with the mask row steps of the dissolve (640), the long dissolve (1280) and the sweep (0).
void BM_merge(benchmark::State& state)
{
    const auto row_step = static_cast<int32_t>(state.range(0));
    run_against_memcpy(state, [row_step] { merge_layers(img_mixer.pixels + 255, row_step, 128); });
}
BENCHMARK(BM_merge)->ArgName("mask_row_step")->Arg(640)->Arg(1280)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    load_synthetic_assets(BAND_WIDTH);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unload_synthetic_assets();
    return 0;
}
