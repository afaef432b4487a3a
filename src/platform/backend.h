// What the backends share: the event queue that their pumps feed, and the calls each backend provides to it.
#pragma once

#include <cstdio>

#include "platform/platform.h"

// ---- Provided by the queue, called by a backend ------------------------------------------------

// A key or a stop request, in arrival order.
void queue_input(PlatformEvent event);
// No room for more input: a host that keeps its own queue leaves the rest there until the next pump.
bool queue_full();
// The frame timer has fired. Coalesces: one frame at most is ever due.
void queue_frame_due();
// Everything not yet taken is dropped: the window has ended.
void queue_clear();

// ---- Provided by each backend ---------------------------------------------------------------

// Moves whatever the host has into the queue; with wait, first blocks until there is something.
void native_pump(bool wait);
// A frame event has just been handed out.
void native_frame_taken();

// ---- Shared by the backends ------------------------------------------------------------------

inline void keep_reason(HostReason* reason, const char* text)
{
    std::snprintf(reason->text, sizeof reason->text, "%s", text != nullptr ? text : "");
}

// A display set-up step that failed: names it and keeps the host's reason; false, for display_open to return.
inline bool display_step_failed(DisplayStep step, const char* why, DisplayStep* failed_step, HostReason* reason)
{
    *failed_step = step;
    keep_reason(reason, why);
    return false;
}
