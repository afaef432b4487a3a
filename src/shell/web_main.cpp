// The lumen_vessel page's program: the demo in turns, since a page's script can't block. main starts it; the page
// calls web_turn on every timer tick and key press, and each turn hands the demo every event that is there.
#include <string_view>

#include "engine/fade.h"
#include "shell/startup.h"
#include "shell/window.h"

namespace {

bool running;

}  // namespace

// The page passes "--gentle" for its gentle choice.
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        gentle_flashes = gentle_flashes || std::string_view(argv[i]) == "--gentle";
    }
    running = demo_start();
    return 0;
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
