// The headless window: scripted input, and a frame timer that fires whenever nothing else waits, pacing the clock.
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/headless/headless_internal.h"

namespace {

// Feeds scripted input and frame events into the event queue whenever it is pumped, and moves the
// virtual clock as each frame event is taken. The count of frames taken drives both: it decides
// which scripted events are due and what the clock reads.
bool window_is_open;
bool timer_running;
uint32_t frames_taken;
uint32_t pace_start;
size_t next_event;

[[noreturn]] void stuck(const char* why)
{
    std::fprintf(stderr, "headless: %s\n", why);
    std::abort();
}

// Input that arrives with no window goes nowhere.
bool release_events()
{
    const std::vector<ScriptedEvent>& events = headless_script.events;
    bool released = false;
    // An event with after_frames 2 is released by the first pump after the second frame event is
    // taken. One not yet due holds back those listed behind it.
    while (window_is_open && next_event < events.size() && events[next_event].after_frames <= frames_taken) {
        queue_input(events[next_event].event);
        if (events[next_event].with_frame_due && timer_running) {
            queue_frame_due();
        }
        next_event += 1;
        released = true;
    }
    return released;
}

}  // namespace

void headless_window_reset()
{
    window_is_open = false;
    timer_running = false;
    frames_taken = 0;
    pace_start = 0;
    next_event = 0;
    queue_clear();
}

bool window_open(const char* title, WindowMode mode, HostReason* reason)
{
    headless_note(std::string("window_open ") + title + (mode == WINDOW_RESIZABLE ? " (resizable)" : ""));
    window_is_open = !headless_fails(headless_script.window_fails, reason);
    return window_is_open;
}

void window_close()
{
    if (!window_is_open) {
        return;
    }
    headless_note("window_close");
    timer_running = false;
    window_is_open = false;
    queue_clear();
}

void window_toggle_full_screen()
{
    headless_note("window_toggle_full_screen");
}

bool frame_timer_start(uint32_t period_ms, HostReason* reason)
{
    headless_note("frame_timer_start " + std::to_string(period_ms));
    timer_running = !headless_fails(headless_script.frame_timer_fails, reason);
    return timer_running;
}

void native_frame_taken()
{
    if (frames_taken == 0) {
        pace_start = headless_clock;
    }
    // Worked out from the start each time, so rounding never adds up: at rate 60, frames 1, 2 and
    // 3 fall at 16, 33 and 50 ms. The rate must not be 0.
    headless_clock = pace_start + static_cast<uint32_t>(uint64_t{frames_taken} * 1000 / headless_script.frame_rate);
    if (headless_script.frame != nullptr) {
        headless_script.frame(headless_script.frame_context, frames_taken);
    }
    frames_taken += 1;
}

void native_pump(bool wait)
{
    // Returning once input is released lets event_wait poll again and deliver it before any new
    // frame falls due.
    if (release_events() || !wait) {
        return;
    }
    if (!timer_running) {
        stuck("the shell waits for an event that can never come");
    }
    // With a limit of 3, frames 0 to 2 pass and the next wait aborts.
    if (frames_taken >= headless_script.frame_limit) {
        stuck("frame limit reached and the shell has not ended");
    }
    queue_frame_due();
}
