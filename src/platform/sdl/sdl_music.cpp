// Music through an SDL audio device: libopenmpt renders on SDL's audio thread, which publishes the position heard.
// Without one, the main thread renders what the clock says is due whenever the position is asked for.
#include <atomic>
#include <string>

#include "platform/backend.h"
#include "platform/module_player.h"
#include "platform/sdl/sdl_internal.h"

namespace {

constexpr Uint16 DEVICE_FRAMES = 512;  // about 12 ms at 44100 Hz
constexpr int CHUNK_FRAMES = 128;      // the position is published after every chunk
constexpr uint32_t HISTORY = 256;      // chunks remembered: far more than one device buffer

SDL_AudioDeviceID device;
uint32_t latency_frames;
openmpt_module* module;
std::atomic<bool> playing;

// Written only by the audio thread: chunk k ends at frame history[k % HISTORY] >> 32 (wrapping) and left the
// module at order (history[k % HISTORY] & 0xFFFF) and row (history[k % HISTORY] >> 16 & 0xFFFF).
std::atomic<uint64_t> history[HISTORY];
std::atomic<uint32_t> chunks_published;
uint32_t frames_rendered;

// Silent play: the clock's reading at the start, and the frames rendered since.
bool silent;
uint64_t silent_start_ms;
uint64_t silent_frames;

uint64_t packed(uint32_t end_frame, MusicPosition position)
{
    const uint32_t place = static_cast<uint32_t>(position.row) << 16 | static_cast<uint32_t>(position.order);
    return uint64_t{end_frame} << 32 | place;
}

MusicPosition unpacked(uint64_t entry)
{
    return {static_cast<int32_t>(entry & 0xFFFF), static_cast<int32_t>(entry >> 16 & 0xFFFF)};
}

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
        module_render(module, MUSIC_RATE, static_cast<size_t>(n), out);
        frames_rendered += static_cast<uint32_t>(n);
        const uint32_t k = chunks_published.load(std::memory_order_relaxed);
        history[k % HISTORY].store(packed(frames_rendered, module_position(module)), std::memory_order_relaxed);
        chunks_published.store(k + 1, std::memory_order_release);
        out += 2 * n;
        frames -= n;
    }
}

// What the listener hears now left the renderer one device buffer ago.
MusicPosition heard_position()
{
    const uint32_t chunks = chunks_published.load(std::memory_order_acquire);
    if (chunks == 0) {
        return {0, 0};
    }
    const uint64_t newest = history[(chunks - 1) % HISTORY].load(std::memory_order_relaxed);
    const auto newest_end = static_cast<uint32_t>(newest >> 32);
    const uint32_t heard = newest_end - latency_frames;
    const uint32_t oldest = chunks > HISTORY ? chunks - HISTORY : 0;
    for (uint32_t k = chunks; k-- > oldest;) {
        const uint64_t entry = history[k % HISTORY].load(std::memory_order_relaxed);
        // Wrapping comparison: the chunk ended at or before the frame being heard.
        if (static_cast<int32_t>(static_cast<uint32_t>(entry >> 32) - heard) <= 0) {
            return unpacked(entry);
        }
    }
    return {0, 0};  // still hearing the start
}

bool open_device(HostReason* reason)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        keep_reason(reason, SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = MUSIC_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = DEVICE_FRAMES;
    wanted.callback = render;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        keep_reason(reason, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    latency_frames = obtained.samples;
    return true;
}

}  // namespace

MusicStart music_start(const char* path, MusicOutput output, HostReason* reason)
{
    if (module != nullptr || (output == MUSIC_TO_DEVICE && !open_device(reason))) {
        return MUSIC_NO_DEVICE;
    }
    std::string why;
    module = module_open(path, &why);
    if (module == nullptr) {
        keep_reason(reason, why.c_str());
        music_stop();
        return MUSIC_NO_MODULE;
    }
    module_rewind(module);
    silent = output == MUSIC_SILENT;
    if (silent) {
        silent_start_ms = SDL_GetTicks64();
        silent_frames = 0;
    } else {
        SDL_PauseAudioDevice(device, 0);
    }
    // The audio thread renders only once playing is set, so until then the module is the main thread's.
    playing.store(true, std::memory_order_release);
    return MUSIC_PLAYING;
}

MusicPosition music_position()
{
    if (!playing.load(std::memory_order_acquire)) {
        return {0, 0};
    }
    if (silent) {
        const uint64_t due = (SDL_GetTicks64() - silent_start_ms) * MUSIC_RATE / 1000;
        module_render_until(module, due, &silent_frames, nullptr, nullptr);
        return module_position(module);
    }
    return heard_position();
}

void music_stop()
{
    // Closing waits for the audio thread, so the module is the main thread's again afterwards.
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    playing = false;
    chunks_published = 0;
    module_close(module);
    module = nullptr;
}
