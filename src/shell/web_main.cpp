// The lumen_vessel page's program: the demo in turns, since a page's script can't block. main starts it (with
// --no-sound when the page plays it silent); the page hands in its keys (web_key) and calls web_turn on every
// timer tick and key press, and each turn hands the demo every event that is there.
#include <emscripten.h>

#include "platform/web/web_input.h"
#include "shell/command_line.h"
#include "shell/keys.h"
#include "shell/startup.h"
#include "shell/window.h"

namespace {

bool running;

}  // namespace

int main(int argc, char** argv)
{
    int status = 0;
    main_window_pausable = true;
    running = read_command_line(argc, argv, &status) && demo_start();
    return status;
}

// A key the page saw, handed to the demo; 1 when the demo acts on it (it ends or pauses the demo), which the
// browser then must not.
extern "C" EMSCRIPTEN_KEEPALIVE int web_key(const char* name, int alt_held)
{
    const KeyPress press = web_key_pressed(name, alt_held != 0);
    const bool acts = key_ends_demo(press, main_window_mode) ||
                      key_action(press, main_window_mode, main_window_pausable) != KEY_DOES_NOTHING;
    return acts ? 1 : 0;
}

// 1 while the demo runs, 0 once it has ended (or never started).
extern "C" int web_turn()
{
    PlatformEvent event{};
    while (running && main_window && event_poll(&event)) {
        demo_handle(event);
    }
    if (running && !main_window) {
        demo_finish();
        running = false;
    }
    return running ? 1 : 0;
}
