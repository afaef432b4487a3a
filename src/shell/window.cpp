// The window: created once, shown at once; its procedure draws frames and ends the demo on a key.
#include "shell/window.h"

#include "shell/display.h"

PlatformWindow* main_window;

namespace {

// The loop's end at order 11 does the same, freeing the audio first.
void end_demo(PlatformWindow* window)
{
    message_post(window, {MSG_CLOSE, 0});
    audio_free();
}

}  // namespace

PlatformWindow* create_main_window()
{
    main_window = window_create(WINDOW_TITLE, window_proc);
    if (main_window != nullptr) {
        window_show(main_window);
    }
    return main_window;
}

// A message that returns here is not passed on; every other one goes to the default handling.
int32_t window_proc(PlatformWindow* window, const Message& message)
{
    switch (message.kind) {
    case MSG_DESTROY:
        release_display();
        message_post_quit(0);
        return 0;
    case MSG_ACTIVATE:
    case MSG_ACTIVATE_APP:
        return 0;
    case MSG_SET_CURSOR:
        cursor_hide();
        return 1;
    case MSG_NC_ACTIVATE:
        if (message.param == 0) {
            return 0;  // the deactivation is refused
        }
        break;
    case MSG_KEY_DOWN:
        if (message.param == KEY_ESCAPE) {
            end_demo(window);
        }
        break;
    case MSG_SYS_KEY_DOWN:
    case MSG_STOP_REQUEST:
        end_demo(window);
        break;
    case MSG_SYS_COMMAND:
        if (message.param == SYSTEM_COMMAND_SCREENSAVE || message.param == SYSTEM_COMMAND_CLOSE) {
            return 0;  // refused: the window closes only through the demo's own close request
        }
        break;
    case MSG_TIMER:
        if (message.param == FRAME_TIMER_ID) {
            draw_frame();
            flip_frame();
        }
        break;
    default:
        break;
    }
    return window_default_proc(window, message);
}
