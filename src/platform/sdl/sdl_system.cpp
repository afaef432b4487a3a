// The SDL clock and message box.
#include <cstdio>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

uint32_t clock_milliseconds()
{
    return SDL_GetTicks();
}

void message_box(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    // Without a display the box cannot be shown; stderr already has the text.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, sdl_window);
}
