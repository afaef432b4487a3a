// The blend modes, the wipes and the palette remap over the full band, each against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "common/geometry.h"
#include "common/image.h"
#include "common/state.h"
#include "engine/blit.h"
#include "engine/fade.h"

namespace {

constexpr size_t BAND_BYTES = size_t{BAND_WIDTH} * BAND_HEIGHT;
constexpr int32_t WIDE_PITCH = 704;  // rows apart, as in a surface wider than the band

std::vector<uint8_t> random_bytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

// The band, a full-area source picture, the colour table and the fade mask, all with random content.
std::vector<uint8_t> band = random_bytes(size_t{WIDE_PITCH} * BAND_HEIGHT, 1);
std::vector<uint8_t> source_bytes = random_bytes(BAND_BYTES, 2);
std::vector<uint8_t> table = random_bytes(65536, 3);
std::vector<uint8_t> mask = random_bytes(BAND_BYTES, 4);
std::vector<uint8_t> palette_copy(sizeof gray_palette);
Image source{IMAGE_GRAY, BAND_WIDTH, BAND_HEIGHT, source_bytes.data(), nullptr, nullptr};

void bind_globals(int32_t pitch)
{
    render_target = band.data();
    target_pitch = pitch;
    coltab = table.data();
    img_fade = Image{IMAGE_GRAY, BAND_WIDTH, BAND_HEIGHT, mask.data(), nullptr, nullptr};
}

template <typename Work>
double fastest_ns_per_call(Work work, int calls_per_batch)
{
    double best = 1e300;
    for (int batch = 0; batch < 40; batch++) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls_per_batch; i++) {
            work();
        }
        benchmark::ClobberMemory();
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / calls_per_batch);
    }
    return best;
}

// Runs work as the benchmark, then reports its time as a multiple of memcpy of the same bytes. Runs of the two
// are timed in turn, so that both meet the machine alike, and each keeps its fastest batch: the one least
// disturbed by other work, and never the first after a switch, which finds the other's data in the caches.
template <typename Work>
void run_against_memcpy(benchmark::State& state, Work work, uint8_t* to, const uint8_t* from, size_t bytes,
                        int calls_per_batch)
{
    for (auto _ : state) {
        work();
        benchmark::ClobberMemory();
    }
    const auto copy = [=] { std::memcpy(to, from, bytes); };
    double copy_ns = 1e300;
    double work_ns = 1e300;
    for (int turn = 0; turn < 10; turn++) {
        copy_ns = std::min(copy_ns, fastest_ns_per_call(copy, calls_per_batch));
        work_ns = std::min(work_ns, fastest_ns_per_call(work, calls_per_batch));
    }
    state.counters["memcpy_ns"] = copy_ns;
    state.counters["x_memcpy"] = work_ns / copy_ns;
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
