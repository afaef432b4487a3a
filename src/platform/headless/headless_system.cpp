// The headless clock, message box, early-exit file, call log and reset.
#include <cstdio>

#include "platform/backend.h"
#include "platform/headless/headless_internal.h"

HeadlessScript headless_script;
uint32_t headless_clock;
std::vector<std::string> headless_log;

void headless_note(const std::string& line)
{
    if (headless_script.keep_log) {
        headless_log.push_back(line);
    }
}

bool headless_fails(bool scripted, HostReason* reason)
{
    keep_reason(reason, scripted ? HEADLESS_REASON : "");
    return scripted;
}

void headless_reset()
{
    headless_display_reset();
    headless_music_reset();
    headless_window_reset();
    headless_script = {};
    headless_clock = 0;
    headless_log.clear();
}

uint32_t clock_milliseconds()
{
    return headless_clock;
}

void message_box(const char* caption, const char* text)
{
    headless_note(std::string("message_box ") + caption + ": " + text);
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

// Nothing here ends the process on a signal: the file is only noted, for the tests to see when it is named.
void process_exit_removes(const char* path)
{
    headless_note(std::string("process_exit_removes ") + (path != nullptr ? path : "(none)"));
}
