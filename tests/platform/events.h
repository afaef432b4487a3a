// What the event tests share: GoogleTest's name for an event, and every event that waits.
#pragma once

#include <iterator>
#include <ostream>
#include <vector>

#include "platform/platform.h"

// GoogleTest would otherwise print an event as its bytes.
inline void PrintTo(PlatformEvent event, std::ostream* out)
{
    const char* const names[] = {"EVENT_FRAME", "EVENT_KEY", "EVENT_STOP_REQUEST", "EVENT_CLOSE", "EVENT_DOUBLE_CLICK"};
    *out << names[event.kind];
    if (event.kind == EVENT_KEY) {
        const char* const keys[] = {"Escape", "Alt",  "F10", "Space", "F11",  "Left",
                                    "Right",  "Home", "M",   "F12",   "other"};
        static_assert(std::size(keys) == KEY_OTHER + 1, "a name for every key");
        *out << " " << keys[event.key.key] << (event.key.alt_held ? " with Alt" : "");
    }
}

// Everything that waits, taken without blocking; once close_after events are taken, a close is posted.
inline std::vector<PlatformEvent> waiting_events(int close_after = -1)
{
    std::vector<PlatformEvent> taken;
    PlatformEvent event{};
    while (event_poll(&event)) {
        taken.push_back(event);
        if (static_cast<int>(taken.size()) == close_after) {
            event_post_close();
        }
    }
    return taken;
}
