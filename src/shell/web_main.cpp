// The lumen_vessel page's program: the demo in turns, since a page's script can't block. main starts it (with
// --no-sound when the page plays it silent); the page calls web_turn on every timer tick and key press, and each
// turn hands the demo every event that is there.
#include "shell/command_line.h"
#include "shell/startup.h"
#include "shell/window.h"

namespace {

bool running;

}  // namespace

int main(int argc, char** argv)
{
    int status = 0;
    running = read_command_line(argc, argv, &status) && demo_start();
    return status;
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
