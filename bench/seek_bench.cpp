// The desktop's seek, on the SDL backend playing silent (a device's seek differs only in the lock it takes to hand
// its audio thread the moved module): the rows read once, on the first seek; then each seek's replay of the frame
// steps and the music moved. Baseline: the module rendered from its start to the end, what a seek by rendering in
// lock-step would cost. The demo's module as lv-gen composes it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/image.h"
#include "engine/clock.h"
#include "platform/module_player.h"
#include "platform/platform.h"
#include "scenes/scene_schedule.h"
#include "shell/pause.h"
#include "shell/seek.h"
#include "tools/lv-gen/music/music.h"

namespace {

void enter_module_folder()
{
    static bool written = false;
    if (written) {
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lv-seek-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    const std::vector<uint8_t> bytes = compose_module(ModuleTempo::DEMO);
    std::FILE* file = std::fopen("lv.xm", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    written = true;
}

void start_silent()
{
    enter_module_folder();
    // The scenes' steps read the wave table for where they would draw: nothing else of the data.
    static std::vector<uint8_t> wave_bytes(WAVE_TABLE_SIZE);
    img_mapper.pixels = wave_bytes.data();
    read_milliseconds = demo_clock;
    timeline_schedule = scene_schedule;
    HostReason reason{};
    if (music_start("lv.xm", MUSIC_SILENT, &reason) != MUSIC_PLAYING) {
        std::fprintf(stderr, "seek_bench: %s\n", reason.text);
        std::exit(1);
    }
}

// The rows are read on the first seek of a run: a fresh start each time.
void BM_first_seek_to_the_end(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        music_stop();
        start_silent();
        state.ResumeTiming();
        benchmark::DoNotOptimize(demo_seek(UINT32_MAX));
    }
    music_stop();
}
BENCHMARK(BM_first_seek_to_the_end)->Unit(benchmark::kMillisecond);

// To a share of the demo in percent, the rows read already.
void BM_seek(benchmark::State& state)
{
    start_silent();
    const uint32_t ms = static_cast<uint32_t>(uint64_t{demo_length_ms()} * state.range(0) / 100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(demo_seek(ms));
    }
    music_stop();
}
BENCHMARK(BM_seek)->Arg(0)->Arg(25)->Arg(50)->Arg(75)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_render_module_to_the_end(benchmark::State& state)
{
    enter_module_folder();
    std::string why;
    openmpt_module* module = module_open("lv.xm", &why);
    start_silent();
    const uint64_t end = uint64_t{demo_length_ms()} * MUSIC_RATE / 1000;
    music_stop();
    for (auto _ : state) {
        module_rewind(module);
        uint64_t rendered = 0;
        module_render_until(module, end, &rendered, nullptr, nullptr);
    }
    module_close(module);
}
BENCHMARK(BM_render_module_to_the_end)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
