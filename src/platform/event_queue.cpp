// The event queue: a posted close before input, input before the frame timer, one frame event at most.
#include "platform/backend.h"

namespace {

// A fixed ring: nothing on the event path allocates. A full ring drops the newest input; a host with a queue
// of its own (SDL) stops taking from it instead.
constexpr int INPUT_SLOTS = 16;
PlatformEvent input[INPUT_SLOTS];
int input_head;
int input_count;

bool close_posted;
bool frame_due;

}  // namespace

void queue_input(PlatformEvent event)
{
    if (input_count < INPUT_SLOTS) {
        input[(input_head + input_count) % INPUT_SLOTS] = event;
        input_count += 1;
    }
}

bool queue_full()
{
    return input_count == INPUT_SLOTS;
}

void queue_frame_due()
{
    frame_due = true;
}

void queue_clear()
{
    input_head = 0;
    input_count = 0;
    close_posted = false;
    frame_due = false;
}

void event_post_close()
{
    close_posted = true;
}

bool event_poll(PlatformEvent* event)
{
    // The close is looked at before the host is pumped, so no frame that fell due meanwhile can overtake it:
    // the frame after a close would see the position of a stopped player.
    if (close_posted) {
        close_posted = false;
        *event = EVENT_CLOSE;
        return true;
    }
    native_pump(false);
    if (input_count > 0) {
        *event = input[input_head];
        input_head = (input_head + 1) % INPUT_SLOTS;
        input_count -= 1;
        return true;
    }
    if (frame_due) {
        frame_due = false;
        native_frame_taken();
        *event = EVENT_FRAME;
        return true;
    }
    return false;
}

PlatformEvent event_wait()
{
    PlatformEvent event{};
    while (!event_poll(&event)) {
        native_pump(true);
    }
    return event;
}
