// lv-capture's flash analysis, one 640 x 480 frame at a time: gray frames (the demo's, where the red measure is
// skipped) and frames with a saturated red (both measures).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/random_bytes.h"
#include "common/geometry.h"
#include "tools/lv-capture/flash_analysis.h"

namespace {

std::vector<uint8_t> pixels = random_bytes(size_t{SURFACE_WIDTH} * SURFACE_HEIGHT, 7);

// Frames that alternate between a plain gray ramp and one lifted towards white, so that swings turn.
void analyse(benchmark::State& state, bool red)
{
    static FlashAnalysis analysis;
    flash_analysis_start(&analysis, 50, SURFACE_WIDTH, SURFACE_HEIGHT);
    PaletteEntry palettes[2][PALETTE_SIZE];
    for (int i = 0; i < PALETTE_SIZE; i++) {
        const auto dark = static_cast<uint8_t>(i / 2);
        palettes[0][i] = {dark, dark, dark, 0};
        palettes[1][i] = {static_cast<uint8_t>(128 + i / 2), static_cast<uint8_t>(128 + i / 2),
                          static_cast<uint8_t>(128 + i / 2), 0};
    }
    if (red) {
        palettes[1][0] = {255, 0, 0, 0};
    }
    uint32_t frame = 0;
    for (auto _ : state) {
        flash_analysis_frame(&analysis, pixels.data(), SURFACE_WIDTH, palettes[(frame++ / 6) % 2]);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_flash_analysis_gray(benchmark::State& state)
{
    analyse(state, false);
}

void BM_flash_analysis_with_red(benchmark::State& state)
{
    analyse(state, true);
}

}  // namespace

BENCHMARK(BM_flash_analysis_gray)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_flash_analysis_with_red)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
