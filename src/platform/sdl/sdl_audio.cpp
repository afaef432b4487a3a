// Music through an SDL audio device: libopenmpt renders on SDL's audio thread, which publishes the position heard.
#include <atomic>

#include "platform/module_player.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

constexpr uint32_t THE_MODULE = 1;
constexpr Uint16 DEVICE_FRAMES = 512;  // about 12 ms at 44100 Hz
constexpr int CHUNK_FRAMES = 128;      // the position is published after every chunk
constexpr uint32_t HISTORY = 256;      // chunks remembered: far more than one device buffer

SDL_AudioDeviceID device;
int32_t device_frequency;
uint32_t latency_frames;
openmpt_module* module;
std::atomic<bool> playing;

// Written only by the audio thread: chunk k ends at frame history[k % HISTORY] >> 32 (wrapping)
// and left the module at position history[k % HISTORY] & 0xFFFFFFFF.
std::atomic<uint64_t> history[HISTORY];
std::atomic<uint32_t> chunks_published;
uint32_t frames_rendered;

void render(void* /*unused*/, Uint8* stream, int length)
{
    auto* out = reinterpret_cast<int16_t*>(stream);
    int frames = length / static_cast<int>(2 * sizeof(int16_t));
    if (!playing.load(std::memory_order_acquire)) {
        SDL_memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    while (frames > 0) {
        const int n = frames < CHUNK_FRAMES ? frames : CHUNK_FRAMES;
        module_render(module, device_frequency, static_cast<size_t>(n), out);
        frames_rendered += static_cast<uint32_t>(n);
        const uint32_t k = chunks_published.load(std::memory_order_relaxed);
        history[k % HISTORY].store((uint64_t{frames_rendered} << 32) | module_position(module), std::memory_order_relaxed);
        chunks_published.store(k + 1, std::memory_order_release);
        out += 2 * n;
        frames -= n;
    }
}

// What the listener hears now left the renderer one device buffer ago.
uint32_t heard_position()
{
    const uint32_t chunks = chunks_published.load(std::memory_order_acquire);
    if (chunks == 0) {
        return 0;
    }
    const uint32_t newest_end = static_cast<uint32_t>(history[(chunks - 1) % HISTORY].load(std::memory_order_relaxed) >> 32);
    const uint32_t heard = newest_end - latency_frames;
    const uint32_t oldest = chunks > HISTORY ? chunks - HISTORY : 0;
    for (uint32_t k = chunks; k-- > oldest;) {
        const uint64_t entry = history[k % HISTORY].load(std::memory_order_relaxed);
        // Wrapping comparison: the chunk ended at or before the frame being heard.
        if (static_cast<int32_t>(static_cast<uint32_t>(entry >> 32) - heard) <= 0) {
            return static_cast<uint32_t>(entry);
        }
    }
    return 0;  // still hearing the start: order 0, row 0
}

}  // namespace

bool audio_init(int32_t frequency)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = DEVICE_FRAMES;
    wanted.callback = render;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_frequency = frequency;
    latency_frames = obtained.samples;
    return true;
}

uint32_t audio_load_module(const char* path)
{
    if (device == 0 || module != nullptr) {
        return 0;
    }
    module = module_open(path);
    return module != nullptr ? THE_MODULE : 0;
}

void audio_start()
{
    if (device != 0) {
        SDL_PauseAudioDevice(device, 0);
    }
}

void audio_play(uint32_t handle)
{
    // The audio thread renders only once playing is set, so until then the module is the main thread's.
    if (handle != THE_MODULE || module == nullptr || playing.load()) {
        return;
    }
    module_rewind(module);
    playing.store(true, std::memory_order_release);
}

uint32_t audio_position(uint32_t handle)
{
    if (handle != THE_MODULE || !playing.load(std::memory_order_acquire)) {
        return 0;
    }
    return heard_position();
}

void audio_free()
{
    if (device == 0) {
        return;
    }
    // Closing waits for the audio thread, so the module is the main thread's again afterwards.
    SDL_CloseAudioDevice(device);
    device = 0;
    playing = false;
    chunks_published = 0;
    module_close(module);
    module = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
