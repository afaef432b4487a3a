// Headless music: a scripted position, or the module rendered in lock-step with the virtual clock.
#include "platform/backend.h"
#include "platform/headless/headless_internal.h"
#include "platform/module_player.h"
#include "platform/music_rows.h"

namespace {

bool playing;
openmpt_module* module;
uint32_t play_clock;
uint64_t frames_rendered;
bool paused;
uint32_t paused_at;
uint32_t paused_ms;  // every finished pause, and every seek's jump
std::string module_path;
std::vector<RowStart> rows;  // read on the first call of music_rows

// The virtual clock as the music counts it: standing still while paused, the pauses left out.
uint32_t music_clock()
{
    return (paused ? paused_at : headless_clock) - paused_ms;
}

MusicPosition scripted_position()
{
    MusicPosition position{0, 0};
    for (const ScriptedPosition& step : headless_script.positions) {
        if (step.from_ms <= music_clock()) {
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
        module_path = path;
    }
    play_clock = headless_clock;
    frames_rendered = 0;
    paused = false;
    paused_ms = 0;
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
    const uint64_t due = uint64_t{music_clock() - play_clock} * MUSIC_RATE / 1000;
    module_render_until(module, due, &frames_rendered, headless_script.audio, headless_script.audio_context);
    return module_position(module);
}

void music_pause(bool pause)
{
    headless_note(pause ? "music_pause" : "music_resume");
    if (!playing || pause == paused) {
        return;
    }
    if (pause) {
        paused_at = headless_clock;
    } else {
        paused_ms += headless_clock - paused_at;
    }
    paused = pause;
}

void music_stop()
{
    headless_note("music_stop");
    module_close(module);
    module = nullptr;
    playing = false;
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

// In lock-step the module is rendered again from its start to the moment: the state it reaches is the very one of
// a run that played there.
void music_seek(uint32_t ms)
{
    headless_note("music_seek " + std::to_string(ms));
    if (!playing) {
        return;
    }
    paused_ms += music_clock() - play_clock - ms;
    if (module != nullptr) {
        module_rewind(module);
        frames_rendered = 0;
        module_render_until(module, uint64_t{ms} * MUSIC_RATE / 1000, &frames_rendered, nullptr, nullptr);
    }
}

void music_volume(int32_t percent)
{
    headless_note("music_volume " + std::to_string(percent));
}
