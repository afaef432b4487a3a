// Headless audio: a scripted position, or the module rendered in lock-step with the virtual clock.
#include <algorithm>

#include "platform/headless/headless.h"
#include "platform/module_player.h"

namespace {

constexpr uint32_t THE_MODULE = 1;
constexpr uint32_t BLOCK_FRAMES = 1024;

int32_t frequency;
bool initialised;
bool loaded;
bool playing;
// Null while loaded means that positions come from the script; audio_play and audio_position both
// branch on it.
openmpt_module* module;
uint32_t play_clock;
uint64_t frames_rendered;
int16_t block[2 * BLOCK_FRAMES];

// Renders everything due by the clock, so the module's position is that of the audio at this moment.
void render_to_clock()
{
    // Counted from the start of play, not added up per call, so rounding never accumulates: at
    // 44100 Hz, 15 ms give 661 frames and 30 ms give 1323, not 1322. In 32 bits the product would
    // overflow after about 97 seconds.
    const uint64_t due = uint64_t{headless_clock - play_clock} * static_cast<uint64_t>(frequency) / 1000;
    while (frames_rendered < due) {
        // The last block is cut short to land exactly on the due frame: 2500 frames go out as
        // 1024, 1024 and 452.
        const auto frames = static_cast<uint32_t>(std::min<uint64_t>(due - frames_rendered, BLOCK_FRAMES));
        module_render(module, frequency, frames, block);
        if (headless_script.audio != nullptr) {
            headless_script.audio(headless_script.audio_context, block, frames);
        }
        frames_rendered += frames;
    }
}

uint32_t scripted_position()
{
    uint32_t position = 0;
    for (const ScriptedPosition& step : headless_script.positions) {
        if (step.from_ms <= headless_clock) {
            position = step.position;
        }
    }
    return position;
}

}  // namespace

bool audio_init(int32_t rate)
{
    headless_note("audio_init " + std::to_string(rate));
    frequency = rate;
    initialised = !headless_script.audio_init_fails;
    return initialised;
}

uint32_t audio_load_module(const char* path)
{
    headless_note(std::string("audio_load ") + path);
    // One module at a time: until audio_free, a second load is refused with 0, the same answer as
    // a failed one.
    if (!initialised || loaded) {
        return 0;
    }
    if (headless_script.module_positions) {
        module = module_open(path);
        loaded = module != nullptr;
    } else {
        loaded = true;
    }
    return loaded ? THE_MODULE : 0;
}

void audio_start()
{
    headless_note("audio_start");
}

void audio_play(uint32_t handle)
{
    headless_note("audio_play");
    // A second play is ignored, so it cannot move play_clock and restart the count mid-song.
    if (handle != THE_MODULE || !loaded || playing) {
        return;
    }
    if (module != nullptr) {
        module_rewind(module);
    }
    play_clock = headless_clock;
    frames_rendered = 0;
    playing = true;
}

uint32_t audio_position(uint32_t handle)
{
    headless_note("position");
    if (handle != THE_MODULE || !playing) {
        return 0;
    }
    if (module == nullptr) {
        return scripted_position();
    }
    // Rendering is what moves the module on, so it must catch up with the clock before it is
    // asked.
    render_to_clock();
    return module_position(module);
}

void audio_free()
{
    headless_note("audio_free");
    module_close(module);
    module = nullptr;
    initialised = false;
    loaded = false;
    playing = false;
}
