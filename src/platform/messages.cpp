// The message queue and the one window's life: ordering, coalesced timer, dispatch and default handling.
#include "platform/core.h"

struct PlatformWindow {
    WindowProc proc;
    bool alive;
};

namespace {

// Fixed rings: nothing on the message path allocates. A full ring drops the newest message.
template <int N>
struct Ring {
    Message items[N];
    int head = 0;
    int count = 0;

    void push(const Message& message)
    {
        if (count == N) {
            return;
        }
        items[(head + count) % N] = message;
        count += 1;
    }

    bool pop(Message* message)
    {
        if (count == 0) {
            return false;
        }
        *message = items[head];
        head = (head + 1) % N;
        count -= 1;
        return true;
    }
};

Ring<16> posted;
Ring<64> input;
bool quit_posted;
int32_t quit_code;
bool timer_running;
bool timer_due;
uint32_t timer_id;

PlatformWindow the_window;

}  // namespace

PlatformWindow* window_create(const char* title, WindowProc proc)
{
    if (the_window.alive || !native_window_create(title)) {
        return nullptr;
    }
    the_window = {proc, true};
    return &the_window;
}

void window_show(PlatformWindow* /*window*/)
{
    native_window_show();
}

void window_destroy(PlatformWindow* window)
{
    if (!window->alive) {
        return;
    }
    window->proc(window, {MSG_DESTROY, 0});
    // A window's timer ends with it, together with any timer message not yet taken.
    if (timer_running) {
        native_timer_stop();
        timer_running = false;
        timer_due = false;
    }
    native_window_end();
    window->alive = false;
}

int32_t core_default_proc(PlatformWindow* window, const Message& message)
{
    switch (message.kind) {
    case MSG_CLOSE:
        window_destroy(window);
        return 0;
    case MSG_SYS_COMMAND:
        if (message.param == SYSTEM_COMMAND_CLOSE) {
            return window->proc(window, {MSG_CLOSE, 0});
        }
        return 0;
    case MSG_NC_ACTIVATE:
        return 1;  // lets the activation change
    default:
        return 0;
    }
}

bool window_set_timer(PlatformWindow* /*window*/, uint32_t id, uint32_t period_ms)
{
    if (timer_running) {
        native_timer_stop();
    }
    timer_running = native_timer_start(period_ms);
    timer_due = false;
    timer_id = id;
    return timer_running;
}

void queue_input(const Message& message)
{
    input.push(message);
}

void queue_timer_due()
{
    if (timer_running) {
        timer_due = true;
    }
}

void message_post(PlatformWindow* /*window*/, const Message& message)
{
    posted.push(message);
}

void message_post_quit(int32_t exit_code)
{
    quit_posted = true;
    quit_code = exit_code;
}

bool message_get(Message* message)
{
    for (;;) {
        if (posted.pop(message)) {
            return true;
        }
        if (quit_posted) {
            quit_posted = false;
            *message = {MSG_QUIT, static_cast<uint32_t>(quit_code)};
            return false;
        }
        native_pump(false);
        if (input.pop(message)) {
            return true;
        }
        // Synthesized only when nothing else waits, so a slow frame delays the next instead of queuing a backlog.
        if (timer_due) {
            timer_due = false;
            native_timer_taken();
            *message = {MSG_TIMER, timer_id};
            return true;
        }
        native_pump(true);
    }
}

void message_dispatch(const Message& message)
{
    if (the_window.alive) {
        the_window.proc(&the_window, message);
    }
}
