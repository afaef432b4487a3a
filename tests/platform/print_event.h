// GoogleTest's name for an event, which it would otherwise print as a character.
#pragma once

#include <ostream>

#include "platform/platform.h"

inline void PrintTo(PlatformEvent event, std::ostream* out)
{
    const char* const names[] = {"EVENT_FRAME", "EVENT_END_KEY", "EVENT_STOP_REQUEST", "EVENT_CLOSE"};
    *out << names[event];
}
