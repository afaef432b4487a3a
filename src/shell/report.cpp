// The shell's failure reports.
#include "shell/report.h"

#include <cstdio>

#include "shell/window.h"

std::string with_reason(const char* message, const HostReason& reason)
{
    // The std::string comes first because + can't join two character pointers; an empty reason
    // adds no line break.
    return reason.text[0] == '\0' ? message : std::string(message) + "\n" + reason.text;
}

void report(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", WINDOW_TITLE, message.c_str());
}
