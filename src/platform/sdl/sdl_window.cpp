// The SDL window, its coalesced timer and the translation of SDL's events into messages.
#include <atomic>

#include "platform/core.h"
#include "platform/sdl/sdl_internal.h"

SDL_Window* sdl_window;

namespace {

Uint32 timer_event_type;
SDL_TimerID timer;
// Set by the timer thread before it pushes its event, cleared when the timer message is handed out:
// SDL does not coalesce by itself.
std::atomic<bool> timer_pending;

Uint32 raise_timer(Uint32 interval, void* /*unused*/)
{
    if (!timer_pending.exchange(true)) {
        SDL_Event event{};
        event.type = timer_event_type;
        SDL_PushEvent(&event);
    }
    return interval;
}

KeyCode key_code(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
        return KEY_ESCAPE;
    case SDLK_LALT:
    case SDLK_RALT:
        return KEY_ALT;
    case SDLK_F10:
        return KEY_F10;
    default:
        return KEY_OTHER;
    }
}

Message key_message(const SDL_KeyboardEvent& key)
{
    const KeyCode code = key_code(key.keysym.sym);
    const bool system = code == KEY_ALT || code == KEY_F10 || (key.keysym.mod & KMOD_ALT) != 0;
    return {system ? MSG_SYS_KEY_DOWN : MSG_KEY_DOWN, code};
}

void translate(const SDL_Event& event)
{
    if (event.type == timer_event_type) {
        queue_timer_due();
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        queue_input(key_message(event.key));
        break;
    case SDL_MOUSEMOTION:
        queue_input({MSG_SET_CURSOR, 0});
        break;
    // The last window's close and SIGINT/SIGTERM all arrive as SDL_QUIT.
    case SDL_QUIT:
        queue_input({MSG_STOP_REQUEST, 0});
        break;
    case SDL_RENDER_DEVICE_RESET:
        sdl_display_device_lost();
        break;
    default:
        break;
    }
}

}  // namespace

bool native_window_create(const char* title)
{
    // Losing the focus must not minimise the full-screen window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_DisplayMode desktop;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0 || SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        return false;
    }
    timer_event_type = SDL_RegisterEvents(1);
    // The desktop's size, so that the window covers the screen with or without a window manager.
    sdl_window = SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h,
                                  SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_HIDDEN);
    if (sdl_window == nullptr || timer_event_type == static_cast<Uint32>(-1)) {
        return false;
    }
    SDL_DisableScreenSaver();
    return true;
}

void native_window_show()
{
    SDL_ShowWindow(sdl_window);
    SDL_RaiseWindow(sdl_window);
}

void native_window_end()
{
    SDL_DestroyWindow(sdl_window);
    sdl_window = nullptr;
}

bool native_timer_start(uint32_t period_ms)
{
    timer_pending = false;
    timer = SDL_AddTimer(period_ms, raise_timer, nullptr);
    return timer != 0;
}

void native_timer_stop()
{
    SDL_RemoveTimer(timer);
    timer = 0;
}

void native_timer_taken()
{
    timer_pending = false;
}

void native_pump(bool wait)
{
    SDL_Event event;
    if (wait && SDL_WaitEvent(&event) != 0) {
        translate(event);
    }
    while (SDL_PollEvent(&event) != 0) {
        translate(event);
    }
}

int32_t window_default_proc(PlatformWindow* window, const Message& message)
{
    return core_default_proc(window, message);
}

void cursor_hide()
{
    SDL_ShowCursor(SDL_DISABLE);
}
