// The blend modes, the wipes and the palette remap over the full band, each against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/fastest_in_turns.h"
#include "bench/random_bytes.h"
#include "common/geometry.h"
#include "common/image.h"
#include "common/state.h"
#include "engine/blit.h"
#include "engine/fade.h"

namespace {

constexpr size_t BAND_BYTES = size_t{BAND_WIDTH} * BAND_HEIGHT;
constexpr int32_t WIDE_PITCH = 704;  // rows apart, as in a surface wider than the band

// The band, a full-area source picture, the colour table and the fade mask, all with random content; the band,
// the picture and the mask start on cache lines, as the demo's layers do.
CacheLineBytes band = random_bytes<CacheLineBytes>(size_t{WIDE_PITCH} * BAND_HEIGHT, 1);
CacheLineBytes source_bytes = random_bytes<CacheLineBytes>(BAND_BYTES, 2);
std::vector<uint8_t> table = random_bytes(65536, 3);
CacheLineBytes mask = random_bytes<CacheLineBytes>(BAND_BYTES, 4);
std::vector<uint8_t> palette_copy(sizeof gray_palette);
Image source{IMAGE_GRAY, BAND_WIDTH, BAND_HEIGHT, source_bytes.data(), nullptr, nullptr};

void bind_globals(int32_t pitch)
{
    render_target = band.data();
    target_pitch = pitch;
    coltab = table.data();
    img_fade = Image{IMAGE_GRAY, BAND_WIDTH, BAND_HEIGHT, mask.data(), nullptr, nullptr};
}

// Runs work as the benchmark, then reports its time as a multiple of memcpy of the same bytes.
template <typename Work>
void run_against_memcpy(benchmark::State& state, Work work, uint8_t* to, const uint8_t* from, size_t bytes,
                        int calls_per_batch)
{
    for (auto _ : state) {
        work();
        benchmark::ClobberMemory();
    }
    const auto copy = [=] { std::memcpy(to, from, bytes); };
    const FastestTimes t = fastest_in_turns(work, copy, calls_per_batch);
    state.counters["memcpy_ns"] = t.copy_ns;
    state.counters["x_memcpy"] = t.work_ns / t.copy_ns;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_blit_full_area(benchmark::State& state)
{
    const auto mode = static_cast<uint8_t>(state.range(0));
    bind_globals(static_cast<int32_t>(state.range(1)));
    const auto work = [mode] { blit(0, 0, BAND_WIDTH, BAND_HEIGHT, &source, 0, 0, mode); };
    run_against_memcpy(state, work, band.data(), source_bytes.data(), BAND_BYTES, 1);
}
BENCHMARK(BM_blit_full_area)
    ->ArgNames({"mode", "pitch"})
    ->ArgsProduct({benchmark::CreateDenseRange(BLEND_COPY, BLEND_INVERT, 1), {BAND_WIDTH, WIDE_PITCH}});

void BM_wipe_full_band(benchmark::State& state)
{
    const auto mode = static_cast<uint8_t>(state.range(0));
    bind_globals(BAND_WIDTH);
    const auto work = [mode] {
        fade_mode = mode;
        fade_level = 128;
        fade_apply();
    };
    run_against_memcpy(state, work, band.data(), mask.data(), BAND_BYTES, 1);
}
BENCHMARK(BM_wipe_full_band)->ArgName("mode")->DenseRange(FADE_WIPE_ABOVE, FADE_WIPE_AT_OR_ABOVE);

void BM_palette_remap(benchmark::State& state)
{
    bind_globals(BAND_WIDTH);
    const auto work = [] {
        fade_mode = FADE_PALETTE;
        fade_level = 200;
        fade_apply();
    };
    run_against_memcpy(state, work, gray_palette, palette_copy.data(), sizeof gray_palette, 1000);
}
BENCHMARK(BM_palette_remap);

}  // namespace

BENCHMARK_MAIN();
