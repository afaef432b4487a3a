// Headless music: a scripted position, or the module rendered in lock-step with the virtual clock.
#include <algorithm>

#include "platform/backend.h"
#include "platform/headless/headless_internal.h"
#include "platform/module_player.h"

namespace {

constexpr uint32_t BLOCK_FRAMES = 1024;

bool playing;
// Set only when music_start opens a real file; null while playing selects the scripted positions.
openmpt_module* module;
uint32_t play_clock;
uint64_t frames_rendered;
int16_t block[2 * BLOCK_FRAMES];

// Renders everything due by the clock, so the module's position is that of the sound at this moment.
void render_to_clock()
{
    // The elapsed time is a 32-bit unsigned difference, so it stays right across a wrap of the
    // clock. The total is taken from the start each time, so rounding does not build up.
    const uint64_t due = uint64_t{headless_clock - play_clock} * MUSIC_RATE / 1000;
    while (frames_rendered < due) {
        const auto frames = static_cast<uint32_t>(std::min<uint64_t>(due - frames_rendered, BLOCK_FRAMES));
        module_render(module, MUSIC_RATE, frames, block);
        if (headless_script.audio != nullptr) {
            headless_script.audio(headless_script.audio_context, block, frames);
        }
        frames_rendered += frames;
    }
}

MusicPosition scripted_position()
{
    MusicPosition position{0, 0};
    // The last matching entry in list order wins, so entries belong in rising from_ms: with
    // entries at 0 and 500 and the clock at 600, both match and the second is kept. Before the
    // first entry the position is {0, 0}.
    for (const ScriptedPosition& step : headless_script.positions) {
        if (step.from_ms <= headless_clock) {
            position = step.position;
        }
    }
    return position;
}

}  // namespace

// headless_reset clears the log after this call, so the line that music_stop notes does not
// survive it.
void headless_music_reset()
{
    music_stop();
}

MusicStart music_start(const char* path, HostReason* reason)
{
    headless_note(std::string("music_start ") + path);
    // Device before module: with both scripted to fail, the caller sees MUSIC_NO_DEVICE.
    if (headless_fails(headless_script.audio_fails, reason)) {
        return MUSIC_NO_DEVICE;
    }
    if (headless_fails(headless_script.module_fails, reason)) {
        return MUSIC_NO_MODULE;
    }
    if (headless_script.module_positions) {
        std::string why;
        module = module_open(path, &why);
        if (module == nullptr) {
            keep_reason(reason, why.c_str());
            return MUSIC_NO_MODULE;
        }
        module_rewind(module);
    }
    play_clock = headless_clock;
    frames_rendered = 0;
    playing = true;
    return MUSIC_PLAYING;
}

MusicPosition music_position()
{
    headless_note("music_position");
    if (!playing) {
        return {0, 0};
    }
    if (module == nullptr) {
        return scripted_position();
    }
    render_to_clock();
    return module_position(module);
}

void music_stop()
{
    headless_note("music_stop");
    module_close(module);
    module = nullptr;
    playing = false;
}
