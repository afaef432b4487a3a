// Music through an SDL audio device: libopenmpt renders on SDL's audio thread, which publishes the position heard.
// Without one, the main thread renders what the clock says is due whenever the position is asked for.
#include <dlfcn.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/heard_position.h"
#include "platform/module_player.h"
#include "platform/music_rows.h"
#include "platform/sdl/sdl_internal.h"

namespace {

constexpr Uint16 DEVICE_FRAMES = 512;  // about 12 ms at 44100 Hz
constexpr int CHUNK_FRAMES = 128;      // the position is published after every chunk

SDL_AudioDeviceID device;
uint32_t latency_frames;
openmpt_module* module;
std::atomic<bool> playing;
std::atomic<int32_t> volume{100};  // percent, read by the audio thread at each chunk
std::string module_path;
std::vector<RowStart> rows;  // read on the first call of music_rows

// Silent play: the clock's reading at the start (moved on by every pause), and the frames rendered since.
bool silent;
uint64_t silent_start_ms;
uint64_t silent_frames;
bool paused;
uint64_t paused_at_ms;

// What the clock says is due in silent play, a pause not counted.
uint64_t silent_due()
{
    const uint64_t now = paused ? paused_at_ms : SDL_GetTicks64();
    return (now - silent_start_ms) * MUSIC_RATE / 1000;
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
        heard_publish(static_cast<uint32_t>(n), module_position(module));
        const int32_t percent = volume.load(std::memory_order_relaxed);
        if (percent != 100) {
            for (int i = 0; i < 2 * n; i++) {
                out[i] = static_cast<int16_t>(out[i] * percent / 100);
            }
        }
        out += 2 * n;
        frames -= n;
    }
}

// libasound's reports of each step of a failed device search, which SDL's one-line reason sums up.
extern "C" void ignore_libasound_error(const char*, int, const char*, int, const char*, ...) {}

// Without a sound device libasound writes a dozen lines on stderr before the demo's own message. SDL loads it when
// its audio starts; loaded here first, it is handed a handler that keeps them quiet, and SDL's load finds the same
// library. Left loaded: SDL keeps it for the process's life too.
void quiet_libasound()
{
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return;  // no ALSA on this system: nothing to quiet
    }
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    const auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) {
        set_handler(ignore_libasound_error);
    }
}

bool open_device(HostReason* reason)
{
    quiet_libasound();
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
    module_path = path;
    silent = output == MUSIC_SILENT;
    paused = false;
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
        module_render_until(module, silent_due(), &silent_frames, nullptr, nullptr);
        return module_position(module);
    }
    // What the listener hears now left the renderer one device buffer ago.
    return heard_position(latency_frames);
}

// The device stops asking for sound, so the position heard stays where it is; silent, the clock stops counting.
void music_pause(bool pause)
{
    if (module == nullptr || pause == paused) {
        return;
    }
    paused = pause;
    if (silent) {
        const uint64_t now = SDL_GetTicks64();
        if (pause) {
            paused_at_ms = now;
        } else {
            silent_start_ms += now - paused_at_ms;
        }
    } else {
        SDL_PauseAudioDevice(device, pause ? 1 : 0);
    }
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
    heard_reset();
    module_close(module);
    module = nullptr;
    rows.clear();
}

const RowStart* music_rows(uint32_t* count)
{
    if (module == nullptr) {
        *count = 0;
        return nullptr;
    }
    return module_rows_cached(module_path.c_str(), &rows, count);
}

// A second copy of the module is made ready on this thread and takes the first one's place between two of the
// audio thread's callbacks, with the device locked, so the audio thread never sees a module half moved.
void music_seek(uint32_t ms)
{
    uint32_t count = 0;
    const RowStart* row_list = music_rows(&count);
    if (row_list == nullptr) {
        return;
    }
    std::string why;
    openmpt_module* moved = module_open(module_path.c_str(), &why);
    if (moved == nullptr) {
        return;
    }
    const uint64_t frames = uint64_t{ms} * MUSIC_RATE / 1000;
    module_seek_frame(moved, row_list, count, frames);
    openmpt_module* old = module;
    if (silent) {
        module = moved;
        silent_frames = frames;
        silent_start_ms = (paused ? paused_at_ms : SDL_GetTicks64()) - ms;
    } else {
        SDL_LockAudioDevice(device);
        module = moved;
        // What is still on its way to the listener is from before the seek: until the new sound is heard, the
        // position heard is the one sought.
        heard_restart(row_at(row_list, count, frames));
        SDL_UnlockAudioDevice(device);
    }
    module_close(old);
}

// Silent, nothing is heard whatever the volume.
void music_volume(int32_t percent)
{
    volume.store(percent, std::memory_order_relaxed);
}
