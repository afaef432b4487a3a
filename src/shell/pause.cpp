// Pause and the demo's clock.
#include "shell/pause.h"

#include "platform/platform.h"

namespace {

bool paused;
uint32_t paused_at;     // the platform's clock when the pause began
uint32_t paused_total;  // every finished pause and every seek's jump, in milliseconds (wrapping with the clock)

}  // namespace

void pause_reset()
{
    paused = false;
    paused_at = 0;
    paused_total = 0;
}

void toggle_pause()
{
    const uint32_t now = clock_milliseconds();
    if (paused) {
        paused_total += now - paused_at;
    } else {
        paused_at = now;
    }
    paused = !paused;
    music_pause(paused);
}

uint32_t demo_clock()
{
    return (paused ? paused_at : clock_milliseconds()) - paused_total;
}

void demo_clock_set(uint32_t reading)
{
    paused_total += demo_clock() - reading;
}
