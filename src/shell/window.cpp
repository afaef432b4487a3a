// The window: created once, shown at once; its procedure draws frames, ends the demo on a key, and in a window
// of its own or on the page pauses it and toggles full screen.
#include "shell/window.h"

#include "shell/controls.h"
#include "shell/display.h"
#include "shell/frame_png.h"
#include "shell/keys.h"
#include "shell/pause.h"
#include "shell/report.h"
#include "shell/seek.h"

bool main_window;
WindowMode main_window_mode = WINDOW_FULL_SCREEN;
bool main_window_pausable;

namespace {

// The loop's end at order 11 does the same, stopping the music first.
void end_demo()
{
    event_post_close();
    music_stop();
}

}  // namespace

bool create_main_window()
{
    HostReason reason{};
    main_window = window_open(WINDOW_TITLE, main_window_mode, &reason);
    if (!main_window) {
        report(with_reason("can't open the window", reason));
    }
    return main_window;
}

void destroy_main_window()
{
    release_display();
    window_close();
    main_window = false;
}

void window_proc(PlatformEvent event)
{
    switch (event.kind) {
    case EVENT_FRAME:
        draw_frame();
        flip_frame();
        break;
    case EVENT_KEY:
        if (key_ends_demo(event.key, main_window_mode)) {
            end_demo();
            break;
        }
        switch (key_action(event.key, main_window_mode, main_window_pausable)) {
        case KEY_TOGGLES_PAUSE:
            toggle_pause();
            break;
        case KEY_TOGGLES_FULL_SCREEN:
            window_toggle_full_screen();
            break;
        case KEY_SEEKS_BACK:
            seek_by(-SEEK_STEP_MS);
            break;
        case KEY_SEEKS_ON:
            seek_by(SEEK_STEP_MS);
            break;
        case KEY_SEEKS_TO_START:
            demo_seek(0);
            break;
        case KEY_TOGGLES_MUTE:
            toggle_mute();
            break;
        case KEY_SAVES_FRAME:
            save_frame_picture();
            break;
        case KEY_DOES_NOTHING:
            break;
        }
        break;
    case EVENT_DOUBLE_CLICK:
        if (main_window_mode == WINDOW_RESIZABLE) {
            window_toggle_full_screen();
        }
        break;
    case EVENT_STOP_REQUEST:
        end_demo();
        break;
    case EVENT_CLOSE:
        destroy_main_window();
        break;
    }
}
