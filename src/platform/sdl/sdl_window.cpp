// The SDL window, its coalesced frame timer, and SDL's events and the stop signals made into the demo's events.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "common/geometry.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"

SDL_Window* sdl_window;
WindowMode sdl_window_mode;

namespace {

Uint32 frame_event_type;
SDL_TimerID frame_timer;
// Set by the timer thread before it pushes its event, cleared when the frame event is handed out:
// SDL does not coalesce by itself.
std::atomic<bool> frame_pending;

Uint32 raise_frame(Uint32 interval, void* /*unused*/)
{
    if (!frame_pending.exchange(true)) {
        SDL_Event event{};
        event.type = frame_event_type;
        SDL_PushEvent(&event);
    }
    return interval;
}

// The key in the demo's terms. Alt alone arrives with the Alt modifier already set.
KeyPress demo_key(const SDL_Keysym& key)
{
    KeyPress press{KEY_OTHER, (key.mod & KMOD_ALT) != 0};
    switch (key.sym) {
    case SDLK_ESCAPE:
        press.key = KEY_ESCAPE;
        break;
    case SDLK_LALT:
    case SDLK_RALT:
        press.key = KEY_ALT;
        break;
    case SDLK_F10:
        press.key = KEY_F10;
        break;
    case SDLK_SPACE:
        press.key = KEY_SPACE;
        break;
    case SDLK_F11:
        press.key = KEY_F11;
        break;
    case SDLK_LEFT:
        press.key = KEY_LEFT;
        break;
    case SDLK_RIGHT:
        press.key = KEY_RIGHT;
        break;
    case SDLK_HOME:
        press.key = KEY_HOME;
        break;
    case SDLK_m:
        press.key = KEY_M;
        break;
    case SDLK_F12:
        press.key = KEY_F12;
        break;
    default:
        break;
    }
    return press;
}

void translate(const SDL_Event& event)
{
    if (event.type == frame_event_type) {
        queue_frame_due();
        return;
    }
    switch (event.type) {
    // A held key repeats: only the press counts.
    case SDL_KEYDOWN:
        if (event.key.repeat == 0) {
            queue_input({EVENT_KEY, demo_key(event.key.keysym)});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.clicks == 2) {
            queue_input(EVENT_DOUBLE_CLICK);
        }
        break;
    // The last window's close arrives as SDL_QUIT.
    case SDL_QUIT:
        queue_input(EVENT_STOP_REQUEST);
        break;
    case SDL_RENDER_DEVICE_RESET:
        sdl_display_lost();
        break;
    // Resized past the cap by a program that ignores the window's maximum size.
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            (event.window.data1 > MAX_OUTPUT_SIDE || event.window.data2 > MAX_OUTPUT_SIDE)) {
            SDL_SetWindowSize(sdl_window, std::min(event.window.data1, MAX_OUTPUT_SIDE),
                              std::min(event.window.data2, MAX_OUTPUT_SIDE));
        }
        break;
    default:
        break;
    }
}

// Whether SDL_VIDEODRIVER names this driver (it may hold a comma-separated list).
bool asked_for(const char* driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked == nullptr) {
        return false;
    }
    const std::string list = std::string(",") + asked + ",";
    return SDL_strcasestr(list.c_str(), (std::string(",") + driver + ",").c_str()) != nullptr;
}

struct DisplayHost {
    const char* variable;
    const char* driver;
    const char* server;
};

constexpr DisplayHost DISPLAY_HOSTS[] = {{"DISPLAY", "x11", "X server"}, {"WAYLAND_DISPLAY", "wayland", "compositor"}};

bool names_a_display(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// SDL falls back to a driver that draws nowhere when it finds no display: the demo would play unseen.
std::string no_display_reason()
{
    std::string why = "there is no display";
    bool named = false;
    for (const DisplayHost& host : DISPLAY_HOSTS) {
        if (!names_a_display(host.variable)) {
            continue;
        }
        SDL_VideoQuit();
        SDL_VideoInit(host.driver);  // fails again, this time in SDL's words
        why += std::string(named ? "; " : ": ") + host.variable + " names \"" + std::getenv(host.variable) +
               "\", but no " + host.server + " answers there (SDL: " + SDL_GetError() + ")";
        named = true;
    }
    return named ? why : why + ": neither DISPLAY nor WAYLAND_DISPLAY is set";
}

// With one kind of display named, SDL is asked for that one only: trying the other, its library prints its own
// complaint on stderr before the demo's message (libwayland's "XDG_RUNTIME_DIR is invalid").
bool ask_for_the_named_display()
{
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
        return false;
    }
    const bool x11 = names_a_display("DISPLAY");
    if (x11 == names_a_display("WAYLAND_DISPLAY")) {
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    return true;
}

bool refuse(HostReason* reason, const std::string& why)
{
    keep_reason(reason, why.c_str());
    if (sdl_window != nullptr) {
        SDL_DestroyWindow(sdl_window);
        sdl_window = nullptr;
    }
    SDL_Quit();
    return false;
}

// Twice the picture's size, or once where the usable desktop is smaller than that.
void resizable_size(int* width, int* height)
{
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = usable.w >= 2 * SURFACE_WIDTH && usable.h >= 2 * SURFACE_HEIGHT ? 2 : 1;
    *width = scale * SURFACE_WIDTH;
    *height = scale * SURFACE_HEIGHT;
}

SDL_Window* create_window(const char* title, WindowMode mode, const SDL_DisplayMode& desktop)
{
    if (mode == WINDOW_RESIZABLE) {
        int width = 0;
        int height = 0;
        resizable_size(&width, &height);
        return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    }
    // The desktop's size, so that the window covers the screen with or without a window manager.
    return SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h,
                            SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_HIDDEN);
}

}  // namespace

bool window_open(const char* title, WindowMode mode, HostReason* reason)
{
    stop_signals_install();
    // Losing the focus must not minimise the full-screen window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Nothing named and no driver asked for: SDL would only find a driver that draws nowhere.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && !names_a_display("DISPLAY") &&
        !names_a_display("WAYLAND_DISPLAY")) {
        return refuse(reason, no_display_reason());
    }
    const bool asked = ask_for_the_named_display();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return refuse(reason, asked ? no_display_reason() : SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (SDL_strcasecmp(driver, "x11") == 0) {
        display_loss_ends_cleanly();
    }
    for (const char* nowhere : {"offscreen", "dummy"}) {
        if (SDL_strcasecmp(driver, nowhere) == 0 && !asked_for(nowhere)) {
            return refuse(reason, no_display_reason());
        }
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        return refuse(reason, SDL_GetError());
    }
    frame_event_type = SDL_RegisterEvents(1);
    if (frame_event_type == static_cast<Uint32>(-1)) {
        return refuse(reason, "SDL has no event type left for the frame timer");
    }
    sdl_window_mode = mode;
    sdl_window = create_window(title, mode, desktop);
    if (sdl_window == nullptr) {
        return refuse(reason, SDL_GetError());
    }
    // Shown by display_open once it can show black: SDL makes the window anew for its renderer.
    SDL_DisableScreenSaver();
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void window_close()
{
    if (sdl_window == nullptr) {
        return;
    }
    if (frame_timer != 0) {
        SDL_RemoveTimer(frame_timer);
        frame_timer = 0;
    }
    SDL_DestroyWindow(sdl_window);
    sdl_window = nullptr;
    queue_clear();
}

// As the full-screen mode has it: borderless at the desktop's size (which is full screen with or without a window
// manager) and full screen to SDL; then the window's own frame, place and size come back.
void window_toggle_full_screen()
{
    static SDL_Rect windowed;
    if (sdl_window == nullptr) {
        return;
    }
    if ((SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(sdl_window, 0);
        SDL_SetWindowBordered(sdl_window, SDL_TRUE);
        SDL_SetWindowSize(sdl_window, windowed.w, windowed.h);
        SDL_SetWindowPosition(sdl_window, windowed.x, windowed.y);
        return;
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(sdl_window), &desktop) != 0) {
        return;
    }
    SDL_GetWindowPosition(sdl_window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(sdl_window, &windowed.w, &windowed.h);
    SDL_SetWindowBordered(sdl_window, SDL_FALSE);
    SDL_SetWindowPosition(sdl_window, 0, 0);
    SDL_SetWindowSize(sdl_window, desktop.w, desktop.h);
    SDL_SetWindowFullscreen(sdl_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool frame_timer_start(uint32_t period_ms, HostReason* reason)
{
    frame_pending = false;
    frame_timer = SDL_AddTimer(period_ms, raise_frame, nullptr);
    keep_reason(reason, frame_timer != 0 ? "" : SDL_GetError());
    return frame_timer != 0;
}

void native_frame_taken()
{
    frame_pending = false;
}

void native_pump(bool wait)
{
    stop_signals_loop_started();
    SDL_Event event;
    if (wait && SDL_WaitEvent(&event) != 0) {
        translate(event);
    }
    // Keys pressed while start-up takes no events wait in SDL's queue, and none of them is lost.
    while (!queue_full() && SDL_PollEvent(&event) != 0) {
        translate(event);
    }
    if (stop_signal_taken()) {
        queue_input(EVENT_STOP_REQUEST);
    }
}
