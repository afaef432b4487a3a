// The headless window: scripted input, and a timer that fires whenever nothing else waits, pacing the clock.
#include <cstdio>
#include <cstdlib>

#include "platform/core.h"
#include "platform/headless/headless.h"

namespace {

bool timer_running;
uint32_t timers_taken;
uint32_t pace_start;
size_t next_input;

const char* const KIND_NAMES[] = {
    "MSG_DESTROY", "MSG_ACTIVATE", "MSG_ACTIVATE_APP", "MSG_SET_CURSOR", "MSG_NC_ACTIVATE", "MSG_KEY_DOWN",
    "MSG_SYS_KEY_DOWN", "MSG_SYS_COMMAND", "MSG_TIMER", "MSG_CLOSE", "MSG_STOP_REQUEST", "MSG_QUIT",
};

[[noreturn]] void stuck(const char* why)
{
    std::fprintf(stderr, "headless: %s\n", why);
    std::abort();
}

bool release_inputs()
{
    const std::vector<ScriptedInput>& inputs = headless_script.inputs;
    bool released = false;
    while (next_input < inputs.size() && inputs[next_input].after_timers <= timers_taken) {
        queue_input(inputs[next_input].message);
        next_input += 1;
        released = true;
    }
    return released;
}

}  // namespace

bool native_window_create(const char* title)
{
    headless_note(std::string("window_create ") + title);
    return !headless_script.window_fails;
}

void native_window_show()
{
    headless_note("window_show");
}

void native_window_end()
{
    headless_note("window_end");
}

bool native_timer_start(uint32_t period_ms)
{
    headless_note("timer_start " + std::to_string(period_ms));
    timer_running = !headless_script.timer_fails;
    return timer_running;
}

void native_timer_stop()
{
    headless_note("timer_stop");
    timer_running = false;
}

void native_timer_taken()
{
    if (timers_taken == 0) {
        pace_start = headless_clock;
    }
    headless_clock = pace_start + static_cast<uint32_t>(uint64_t{timers_taken} * 1000 / headless_script.timer_rate);
    if (headless_script.timer != nullptr) {
        headless_script.timer(headless_script.timer_context, timers_taken);
    }
    timers_taken += 1;
}

void native_pump(bool wait)
{
    if (release_inputs() || !wait) {
        return;
    }
    if (!timer_running) {
        stuck("the shell waits for a message that can never come");
    }
    if (timers_taken >= headless_script.timer_limit) {
        stuck("timer limit reached and the shell has not ended");
    }
    queue_timer_due();
}

int32_t window_default_proc(PlatformWindow* window, const Message& message)
{
    headless_note(std::string("default ") + KIND_NAMES[message.kind]);
    return core_default_proc(window, message);
}

void cursor_hide()
{
    headless_note("cursor_hide");
}
