// The entry logic: window, display, timer, loading, music, the message loop, and the way out.
#include "shell/startup.h"

#include <cstdio>

#include "common/state.h"
#include "engine/clock.h"
#include "engine/timeline.h"
#include "scenes/scene_schedule.h"
#include "shell/display.h"
#include "shell/window.h"

uint32_t music_handle;

namespace {

constexpr int32_t AUDIO_FREQUENCY = 44100;

void start_music()
{
    if (!audio_init(AUDIO_FREQUENCY)) {
        fatal_exit("Can't initialize device");
    }
    music_handle = audio_load_module("lv.xm");
    audio_start();
    audio_play(music_handle);
}

// The position is read before each message is handed on, so a frame always draws with the position read
// just before it. At order 11 the close request is posted ahead of everything later: posted messages come
// before the timer, so no frame sees what the freed audio reports.
int32_t run_message_loop()
{
    Message message{};
    while (message_get(&message)) {
        const uint32_t position = audio_position(music_handle);
        music_order = static_cast<int32_t>(position & 0xFFFFu);
        music_row = static_cast<int32_t>(position >> 16);
        if (music_order == END_ORDER) {
            audio_free();
            message_post(main_window, {MSG_CLOSE, 0});
        }
        message_dispatch(message);
    }
    return static_cast<int32_t>(message.param);
}

}  // namespace

int demo_main()
{
    read_milliseconds = clock_milliseconds;
    timeline_schedule = scene_schedule;
    if (create_main_window() == nullptr) {
        return 0;
    }
    if (open_display() != 0) {
        return 0;
    }
    if (!start_frame_timer()) {
        error_box(main_window, 0, "SetTimer for FPS FAILED");
        return 0;
    }
    cursor_hide();
    // On failure the window, the display and the timer are left for the process's end.
    if (load_assets(surface_pitch) == 0) {
        return 0;
    }
    start_music();
    const int32_t status = run_message_loop();
    free_layers();
    return status;
}

// Nothing is shown: the display is still open and the timer running, so a box here could let frames draw
// behind it. The text goes to stderr instead.
void fatal_exit(const char* message)
{
    std::fprintf(stderr, "%s: %s\n", WINDOW_TITLE, message);
    audio_free();
    process_exit(0);
}
