// Headless music: a scripted position, or the module rendered in lock-step with the virtual clock.
#include "platform/backend.h"
#include "platform/headless/headless_internal.h"
#include "platform/module_player.h"

namespace {

bool playing;
openmpt_module* module;
uint32_t play_clock;
uint64_t frames_rendered;

MusicPosition scripted_position()
{
    MusicPosition position{0, 0};
    for (const ScriptedPosition& step : headless_script.positions) {
        if (step.from_ms <= headless_clock) {
            position = step.position;
        }
    }
    return position;
}

}  // namespace

void headless_music_reset()
{
    music_stop();
}

// Without a device or with none, the sound is rendered in lock-step with the clock all the same.
MusicStart music_start(const char* path, MusicOutput output, HostReason* reason)
{
    headless_note(std::string("music_start ") + path + (output == MUSIC_SILENT ? " (silent)" : ""));
    if (output == MUSIC_TO_DEVICE && headless_fails(headless_script.audio_fails, reason)) {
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
    // Everything due by the clock, so the module's position is that of the sound at this moment.
    const uint64_t due = uint64_t{headless_clock - play_clock} * MUSIC_RATE / 1000;
    module_render_until(module, due, &frames_rendered, headless_script.audio, headless_script.audio_context);
    return module_position(module);
}

void music_stop()
{
    headless_note("music_stop");
    module_close(module);
    module = nullptr;
    playing = false;
}
