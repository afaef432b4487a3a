// Preloaded into a program (LD_PRELOAD) to time its start-up from the outside: when its window, renderer and
// audio device are made, and when it presents its first pictures; and its resident size at the end.
#include <dlfcn.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point loaded = Clock::now();
double window_ms;
double renderer_ms;
double audio_ms;
int presents;

double since_load()
{
    return std::chrono::duration<double, std::milli>(Clock::now() - loaded).count();
}

template <typename Fn>
Fn next(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// The time a call took, added to *total.
template <typename Call>
auto timed(double* total, Call call)
{
    const double start = since_load();
    auto result = call();
    *total += since_load() - start;
    return result;
}

long status_kib(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, std::strlen(field)) == 0) {
            std::sscanf(line + std::strlen(field), " %ld", &kib);
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return kib;
}

__attribute__((destructor)) void report_size()
{
    std::fprintf(stderr, "present_clock: resident at exit %ld KiB, peak %ld KiB\n", status_kib("VmRSS:"),
                 status_kib("VmHWM:"));
}

}  // namespace

extern "C" {

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    static auto real = next<decltype(&SDL_CreateWindow)>("SDL_CreateWindow");
    return timed(&window_ms, [&] { return real(title, x, y, w, h, flags); });
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    static auto real = next<decltype(&SDL_CreateRenderer)>("SDL_CreateRenderer");
    return timed(&renderer_ms, [&] { return real(window, index, flags); });
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes)
{
    static auto real = next<decltype(&SDL_OpenAudioDevice)>("SDL_OpenAudioDevice");
    return timed(&audio_ms, [&] { return real(device, capture, desired, obtained, allowed_changes); });
}

// The first present is the black screen of the set-up; a picture comes with the second.
void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static auto real = next<decltype(&SDL_RenderPresent)>("SDL_RenderPresent");
    real(renderer);
    presents += 1;
    if (presents == 2) {
        std::fprintf(stderr,
                     "present_clock: first picture at %.1f ms; window %.1f ms, renderer %.1f ms, audio device "
                     "%.1f ms; resident %ld KiB\n",
                     since_load(), window_ms, renderer_ms, audio_ms, status_kib("VmRSS:"));
    }
}
}
