// The browser's clock and message box.
#include <emscripten.h>

#include <cstdio>

#include "platform/platform.h"

namespace {

// clang-format off
EM_JS(void, page_message, (const char* caption, const char* text), {
    Module.page.message(UTF8ToString(caption), UTF8ToString(text));
});
// clang-format on

}  // namespace

uint32_t clock_milliseconds()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

void message_box(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    page_message(caption, text);
}

// A page's program gets no signals, so nothing can end it early.
void process_exit_removes(const char* /*path*/) {}
