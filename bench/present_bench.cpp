// Frame presentation: the palette conversion against SDL's own 8-bit to ARGB blit, and the upload and present.
// The upload and present use the display SDL finds (a desktop, xvfb-run, or SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/random_bytes.h"
#include "common/geometry.h"
#include "common/state.h"
#include "platform/palette_convert.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

constexpr int32_t ARGB_PITCH = SURFACE_WIDTH * 4;

struct Frames {
    std::vector<uint8_t> indices = random_bytes(size_t{SURFACE_WIDTH} * SURFACE_HEIGHT, 1);
    std::vector<uint8_t> argb = std::vector<uint8_t>(size_t{ARGB_PITCH} * SURFACE_HEIGHT);
    uint32_t table[PALETTE_SIZE];
    SDL_Surface* source;
    SDL_Surface* target;

    Frames()
    {
        // A flash's palette: the gray ramp brightened, as a colour-table row above 128 makes it.
        SDL_Color colours[PALETTE_SIZE];
        for (int i = 0; i < PALETTE_SIZE; ++i) {
            const auto c = static_cast<Uint8>(std::min(255, i + 64));
            colours[i] = {c, c, c, 255};
            table[i] = 0xFF000000u | c * 0x010101u;
        }
        source = SDL_CreateRGBSurfaceWithFormatFrom(indices.data(), SURFACE_WIDTH, SURFACE_HEIGHT, 8, SURFACE_WIDTH,
                                                    SDL_PIXELFORMAT_INDEX8);
        SDL_SetPaletteColors(source->format->palette, colours, 0, PALETTE_SIZE);
        target = SDL_CreateRGBSurfaceWithFormat(0, SURFACE_WIDTH, SURFACE_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    }

    void convert()
    {
        convert_through_palette(indices.data(), SURFACE_WIDTH, argb.data(), ARGB_PITCH, SURFACE_WIDTH, SURFACE_HEIGHT,
                                table);
    }

    void widen()
    {
        widen_gray_ramp(indices.data(), SURFACE_WIDTH, argb.data(), ARGB_PITCH, SURFACE_WIDTH, SURFACE_HEIGHT);
    }

    void sdl_blit() { SDL_BlitSurface(source, nullptr, target, nullptr); }
};

Frames& frames()
{
    static Frames f;
    return f;
}

template <typename Work>
double time_ns_per_call(Work work, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; i++) {
        work();
    }
    benchmark::ClobberMemory();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / calls;
}

// Runs work as the benchmark, then reports its time against SDL's blit of the same frame. The two are timed
// in alternation and each keeps its fastest sample, the one least disturbed by other work on the machine.
template <typename Work>
void run_against_sdl_blit(benchmark::State& state, Work work, int samples)
{
    for (auto _ : state) {
        work();
        benchmark::ClobberMemory();
    }
    double blit_ns = 1e300;
    double work_ns = 1e300;
    for (int sample = 0; sample < samples; sample++) {
        blit_ns = std::min(blit_ns, time_ns_per_call([] { frames().sdl_blit(); }, 4));
        work_ns = std::min(work_ns, time_ns_per_call(work, 4));
    }
    state.counters["sdl_blit_ns"] = blit_ns;
    state.counters["x_sdl_blit"] = work_ns / blit_ns;
}

void BM_sdl_blit_8_to_argb(benchmark::State& state)
{
    for (auto _ : state) {
        frames().sdl_blit();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_sdl_blit_8_to_argb);

// A frame during a flash: through the table.
void BM_palette_conversion(benchmark::State& state)
{
    run_against_sdl_blit(
        state, [] { frames().convert(); }, 300);
}
BENCHMARK(BM_palette_conversion);

// A frame without a flash: the plain ramp.
void BM_gray_ramp_widening(benchmark::State& state)
{
    run_against_sdl_blit(
        state, [] { frames().widen(); }, 300);
}
BENCHMARK(BM_gray_ramp_widening);

// The display as the shell opens it, with the frame in its back buffer; false when SDL can open no window here.
bool open_full_screen()
{
    HostReason reason{};
    DisplayStep failed_step{};
    if (!window_open("present bench", WINDOW_FULL_SCREEN, &reason) ||
        !display_open(SCALING_SHARP, &failed_step, &reason)) {
        std::fprintf(stderr, "present_bench: no display: %s\n", reason.text);
        return false;
    }
    uint8_t* const pixels = display_back_buffer();
    const int32_t pitch = display_pitch();
    for (int y = 0; y < SURFACE_HEIGHT; ++y) {
        std::copy_n(frames().indices.data() + y * SURFACE_WIDTH, SURFACE_WIDTH, pixels + y * pitch);
    }
    return true;
}

// What a present costs: the swap, the conversion through the palette, the texture's upload and the present.
void BM_upload_and_present(benchmark::State& state)
{
    // Opened once: the benchmark runs this function several times, and there is one window per process.
    static const bool open = open_full_screen();
    if (!open) {
        state.SkipWithError("no display");
        return;
    }
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        palette_entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(sdl_window), &info);
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + " video, " + info.name + " renderer");
    run_against_sdl_blit(
        state, [] { display_present(palette_entries); }, 30);
}
BENCHMARK(BM_upload_and_present)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
