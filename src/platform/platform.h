// The platform layer: the one seam between the shell and the system (window, messages, display, clock, audio, exit).
#pragma once

#include <cstdint>

#include "common/state.h"

// ---- Window and messages ----------------------------------------------------------------------

enum MessageKind : uint8_t {
    MSG_DESTROY,       // sent by window_destroy before it returns
    MSG_ACTIVATE,      // param: 1 active, 0 inactive
    MSG_ACTIVATE_APP,  // param: 1 active, 0 inactive
    MSG_SET_CURSOR,    // the pointer moved over the window: the procedure picks the cursor
    MSG_NC_ACTIVATE,   // param: 1 becoming active, 0 being deactivated; a result of 0 refuses the deactivation
    MSG_KEY_DOWN,      // param: a KeyCode
    MSG_SYS_KEY_DOWN,  // param: a KeyCode; Alt itself, F10, or any key pressed while Alt is held
    MSG_SYS_COMMAND,   // param: a SystemCommand
    MSG_TIMER,         // param: the timer's id
    MSG_CLOSE,         // a close request; default handling destroys the window
    MSG_STOP_REQUEST,  // the outside world asks the demo to end: a window-manager close, SIGINT or SIGTERM
    MSG_QUIT,          // param: the exit code; never dispatched, it ends the loop
};

enum KeyCode : uint32_t {
    KEY_OTHER,
    KEY_ESCAPE,
    KEY_ALT,
    KEY_F10,
};

enum SystemCommand : uint32_t {
    SYSTEM_COMMAND_OTHER,
    SYSTEM_COMMAND_SCREENSAVE,
    SYSTEM_COMMAND_CLOSE,  // default handling turns it into a close request, sent at once
};

struct Message {
    MessageKind kind;
    uint32_t param;
};

struct PlatformWindow;

using WindowProc = int32_t (*)(PlatformWindow* window, const Message& message);

// The one window: borderless, top-most, the desktop's size, hidden until shown. Null when it cannot be made.
// The SDL backend keeps it up on focus loss and the screen saver off by itself, so it sends no activation
// messages and no system commands; the headless backend sends whatever its script holds.
PlatformWindow* window_create(const char* title, WindowProc proc);
void window_show(PlatformWindow* window);     // shows, raises and focuses it
void window_destroy(PlatformWindow* window);  // sends MSG_DESTROY to the procedure, then stops its timer and ends it
int32_t window_default_proc(PlatformWindow* window, const Message& message);

// A periodic timer of the window whose messages coalesce: at most one is ever waiting.
bool window_set_timer(PlatformWindow* window, uint32_t id, uint32_t period_ms);

void cursor_hide();

// Posted messages are taken before input, input before the timer; the quit message after the posted ones.
void message_post(PlatformWindow* window, const Message& message);
void message_post_quit(int32_t exit_code);
// Blocks until a message is there. False when it is MSG_QUIT.
bool message_get(Message* message);
// Hands the message to the window's procedure; a message taken after the window's end goes nowhere.
void message_dispatch(const Message& message);

// ---- Display: 640 x 480 x 8 with a 256-entry palette, a visible surface and one back buffer ----

struct DisplayDevice;
struct DisplaySurface;
struct DisplayPalette;

// Results. Every call that can fail answers DISPLAY_OK or a nonzero code.
constexpr int32_t DISPLAY_OK = 0;
constexpr int32_t DISPLAY_FAILED = -1;
constexpr int32_t DISPLAY_STILL_DRAWING = -2;  // the previous flip has not happened yet: flip again
constexpr int32_t DISPLAY_SURFACE_LOST = -3;   // the surfaces were taken away: restore them

// The set-up calls, in the order the shell makes them.
int32_t display_create(DisplayDevice** device);
int32_t display_set_exclusive(DisplayDevice* device, PlatformWindow* window);  // full screen over the window
int32_t display_set_mode(DisplayDevice* device, int32_t width, int32_t height, int32_t bits_per_pixel);
int32_t display_create_palette(DisplayDevice* device, const PaletteEntry* initial, DisplayPalette** palette);
int32_t display_create_flip_chain(DisplayDevice* device, DisplaySurface** primary);
int32_t display_get_back_buffer(DisplaySurface* primary, DisplaySurface** back_buffer);
int32_t display_get_pitch(DisplaySurface* surface, int32_t* pitch);
int32_t display_attach_palette(DisplaySurface* primary, DisplayPalette* palette);

// Replaces all 256 entries. Once the palette is attached, this is when the visible surface reaches the screen.
int32_t display_set_entries(DisplayPalette* palette, const PaletteEntry* entries);

// Gives the top-left pixel of the back buffer, waiting while it is busy; rows are the set-up pitch apart.
int32_t display_lock(DisplaySurface* surface, uint8_t** pixels);
void display_unlock(DisplaySurface* surface);
// Swaps the visible surface and the back buffer: DISPLAY_OK, DISPLAY_STILL_DRAWING, DISPLAY_SURFACE_LOST or another code.
int32_t display_flip(DisplaySurface* primary);
int32_t display_restore(DisplaySurface* primary);
void display_release_flip_chain(DisplaySurface* primary);  // the back buffer goes with it
void display_release(DisplayDevice* device);               // ends full screen; the palette goes with it

// ---- Clock ------------------------------------------------------------------------------------

// Milliseconds, 32 bits, wrapping.
uint32_t clock_milliseconds();

// ---- Audio ------------------------------------------------------------------------------------

bool audio_init(int32_t frequency);  // the default output device; false when it cannot be opened
// Loads a module that loops for ever; 0 when it cannot be loaded.
uint32_t audio_load_module(const char* path);
void audio_start();
void audio_play(uint32_t module);  // from order 0, row 0, once
// The position of the audio being heard: order in the low 16 bits, row in the high 16 bits.
// 0 before playing, after audio_free, or for a module that did not load.
uint32_t audio_position(uint32_t module);
void audio_free();  // stops all sound at once; again is harmless

// ---- Message box and process exit ------------------------------------------------------------

// A box with one OK button, owned by the window; the text also goes to stderr.
void message_box(PlatformWindow* owner, const char* caption, const char* text);

// Ends the process at once with no further clean-up.
[[noreturn]] void process_exit(int32_t status);
