// The entry logic: window, display, timer, loading, music, the message loop, and the way out.
#include "shell/startup.h"

#include "common/state.h"
#include "engine/clock.h"
#include "engine/timeline.h"
#include "scenes/scene_schedule.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/pause.h"
#include "shell/position_log.h"
#include "shell/report.h"
#include "shell/window.h"

namespace {

constexpr const char* MODULE_PATH = "lv.xm";

[[noreturn]] void leave_process()
{
    music_stop();
    position_log_discard();
    process_exit(0);
}

// A module that can't be played would leave the demo running for ever, the order never reaching 11:
// start-up ends here as after a loading failure.
bool start_music()
{
    HostReason reason{};
    switch (music_start(MODULE_PATH, music_output, &reason)) {
    case MUSIC_PLAYING:
        return true;
    case MUSIC_NO_DEVICE:
        // Started from a menu, there is no terminal to read the hint on: a box says it too, once the window and
        // its timer are gone, so that no frame draws behind it.
        destroy_main_window();
        message_box(WINDOW_TITLE, (with_reason("Can't initialize device", reason) + "\n" + NO_SOUND_HINT).c_str());
        leave_process();
    case MUSIC_NO_MODULE:
        break;
    }
    report(std::string("can't play \"") + MODULE_PATH + "\": " + reason.text);
    return false;
}

}  // namespace

MusicOutput music_output = MUSIC_TO_DEVICE;

void shell_reset()
{
    music_stop();
    destroy_main_window();
    position_log_discard();
    free_layers();
    unload_assets();
    pause_reset();
    controls_reset();
    position_log_path = nullptr;
    main_window_mode = WINDOW_FULL_SCREEN;
    main_window_pausable = false;
    surface_pitch = 0;
    picture_scaling = SCALING_SHARP;
    music_output = MUSIC_TO_DEVICE;
}

bool demo_start()
{
    read_milliseconds = demo_clock;
    timeline_schedule = scene_schedule;
    // First, so that a log that can't be written stops the demo before anything shows.
    if (!position_log_open()) {
        return false;
    }
    // On failure the window, the display and the timer are left for the process's end.
    if (!create_main_window() || !open_display() || !start_frame_timer() || load_assets(surface_pitch) == 0 ||
        !start_music()) {
        position_log_discard();
        return false;
    }
    controls_start();
    return true;
}

// The position is read before each event is handed on, so a frame always draws with the position read just
// before it. At order 11 the close request is posted: it comes before any later frame, so no frame sees
// what the stopped music reports.
void demo_handle(PlatformEvent event)
{
    const MusicPosition position = music_position();
    music_order = position.order;
    music_row = position.row;
    if (music_order == END_ORDER) {
        music_stop();
        event_post_close();
    }
    window_proc(event);
}

void demo_finish()
{
    free_layers();
    position_log_close();
}

int demo_main()
{
    if (!demo_start()) {
        return 0;
    }
    while (main_window) {
        demo_handle(event_wait());
    }
    demo_finish();
    return 0;
}

// Nothing is shown: the display is still open and the timer running, so a box here could let frames draw
// behind it. The text goes to stderr instead.
void fatal_exit(const char* message)
{
    report(message);
    leave_process();
}
