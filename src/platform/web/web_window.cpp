// The browser window: the page's canvas, the browser's interval timer as the frame timer (kept by page.js, as
// Module.page), and the keys and stop requests the page hands in. The page runs the demo in turns (web_turn),
// so nothing here waits.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/web/browser_keys.h"
#include "platform/web/web_input.h"

namespace {

// clang-format off
EM_JS(int32_t, page_window_open, (), { return Module.page.windowOpen() ? 1 : 0; });
EM_JS(void, page_timer_start, (uint32_t period_ms), { Module.page.timerStart(period_ms); });
EM_JS(void, page_timer_stop, (), { Module.page.timerStop(); });
// Whether the timer has fired since the last call: it coalesces to one.
EM_JS(int32_t, page_take_frame_due, (), { return Module.page.takeFrameDue() ? 1 : 0; });
// clang-format on

bool window_is_open;

}  // namespace

// The page's canvas is the one window there is, whichever mode is asked for.
bool window_open(const char* /*title*/, WindowMode /*mode*/, HostReason* reason)
{
    window_is_open = page_window_open() != 0;
    keep_reason(reason, window_is_open ? "" : "the page has no canvas");
    return window_is_open;
}

void window_close()
{
    if (!window_is_open) {
        return;
    }
    page_timer_stop();
    queue_clear();
    window_is_open = false;
}

// The page's window is the browser's, and full screen is the browser's own (its F11), which the page follows.
void window_toggle_full_screen() {}

bool frame_timer_start(uint32_t period_ms, HostReason* reason)
{
    keep_reason(reason, "");
    page_timer_start(period_ms);
    return true;
}

KeyPress web_key_pressed(const char* name, bool alt_held)
{
    const KeyPress press = browser_key(name, alt_held);
    if (window_is_open) {
        queue_input({EVENT_KEY, press});
    }
    return press;
}

// Leaving the page.
extern "C" EMSCRIPTEN_KEEPALIVE void web_stop_request()
{
    if (window_is_open) {
        queue_input(EVENT_STOP_REQUEST);
    }
}

void native_pump(bool wait)
{
    if (page_take_frame_due() != 0) {
        queue_frame_due();
    }
    if (wait) {
        // A page's script can't block: the demo runs in turns, each taking only what is there.
        std::fputs("web: a blocking wait for an event: the page must run the demo in turns\n", stderr);
        std::abort();
    }
}

void native_frame_taken() {}
