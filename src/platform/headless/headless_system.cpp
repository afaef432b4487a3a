// The headless clock, message box and call log.
#include <cstdio>

#include "platform/headless/headless.h"

HeadlessScript headless_script;
uint32_t headless_clock;
std::vector<std::string> headless_log;

void headless_note(const std::string& line)
{
    if (headless_script.keep_log) {
        headless_log.push_back(line);
    }
}

uint32_t clock_milliseconds()
{
    return headless_clock;
}

void message_box(PlatformWindow* /*owner*/, const char* caption, const char* text)
{
    headless_note(std::string("message_box ") + caption + ": " + text);
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
