// The platform layer: the one seam between the shell and the machine (window, events, display, clock, music,
// message box, exit), in the demo's own terms. Everything here runs on the thread that calls it.
#pragma once

#include <cstdint>

#include "common/state.h"

// The host's own words for a failure (SDL_GetError(), an errno text), copied when it happens: later calls may
// overwrite the host's. Empty when the host gave none.
struct HostReason {
    char text[256];
};

// ---- Window and events ------------------------------------------------------------------------

enum WindowMode : uint8_t {
    WINDOW_FULL_SCREEN,  // borderless, the desktop's size, in front
    WINDOW_RESIZABLE,    // framed, twice the picture's size where the screen has room, moved and sized at will
};

// The one window, with no cursor over it and no screen saver while it is open; it appears when the display
// first shows black. False when it can't be opened.
bool window_open(const char* title, WindowMode mode, HostReason* reason);
// Stops the frame timer, drops every event not yet taken and ends the window; again is harmless.
void window_close();
// A resizable window goes full screen, or back to its frame; the picture follows at the next present.
void window_toggle_full_screen();

// A key press in the demo's terms, whatever the host calls it; what a key does is the shell's to decide.
enum DemoKey : uint8_t {
    KEY_ESCAPE,
    KEY_ALT,  // either Alt key itself
    KEY_F10,
    KEY_SPACE,
    KEY_F11,
    KEY_LEFT,  // the arrow keys
    KEY_RIGHT,
    KEY_HOME,
    KEY_M,
    KEY_F12,
    KEY_OTHER,  // any other key
};

struct KeyPress {
    DemoKey key = KEY_OTHER;
    bool alt_held = false;  // with an Alt key down (an Alt key itself may or may not count as held)

    bool operator==(const KeyPress&) const = default;
};

enum PlatformEventKind : uint8_t {
    EVENT_FRAME,         // the frame timer: at most one is ever pending, so a slow frame delays the next
    EVENT_KEY,           // a key pressed, as `key`
    EVENT_STOP_REQUEST,  // the outside world asks the demo to end: a window-manager close, SIGINT, SIGTERM, SIGHUP
    EVENT_CLOSE,         // the demo's own close request, from event_post_close
    EVENT_DOUBLE_CLICK,  // the main mouse button, twice quickly, over the window
};

struct PlatformEvent {
    PlatformEventKind kind = EVENT_FRAME;
    KeyPress key{};  // for EVENT_KEY

    // Not explicit: an event without a key is written as its kind alone.
    constexpr PlatformEvent(PlatformEventKind event_kind = EVENT_FRAME, KeyPress press = {})
        : kind(event_kind), key(press)
    {
    }
    bool operator==(const PlatformEvent&) const = default;
};
// A stop signal that comes before the first event is taken ends the process at once with status 0 instead:
// start-up may wait where no event is ever looked at (on a display that never answers).

// A periodic EVENT_FRAME; false when it can't be started.
bool frame_timer_start(uint32_t period_ms, HostReason* reason);

void event_post_close();
// The next event, in this order: a posted close, then input in arrival order, then the frame timer.
// Blocks until there is one.
PlatformEvent event_wait();
// The same without blocking, for a host that calls the demo once per turn of its own loop; false when none waits.
bool event_poll(PlatformEvent* event);

// ---- Display: 640 x 480 x 8 with a 256-entry palette, a visible surface and one back buffer ----------

// The set-up, in order. A failure names the step; a step a backend has no work for never fails there.
enum DisplayStep : uint8_t {
    DISPLAY_STEP_DEVICE,       // a device that can show the picture
    DISPLAY_STEP_FULL_SCREEN,  // the full-screen window over the whole screen
    DISPLAY_STEP_MODE,         // 640 x 480 x 8, scaled to the screen at its own aspect
    DISPLAY_STEP_PALETTE,      // the 256 entries, all black
    DISPLAY_STEP_SURFACES,     // the visible surface and the back buffer
    DISPLAY_STEP_BACK_BUFFER,  // the back buffer's memory
    DISPLAY_STEP_PITCH,        // its row pitch, fixed from here on
    DISPLAY_STEP_SHOW,         // the palette in use: the screen shows black
    DISPLAY_STEP_COUNT,
};

// How the picture is scaled to the screen or window, at its own aspect.
enum PictureScaling : uint8_t {
    SCALING_SHARP,    // to fill it: every picture pixel the same size, edges blended over one screen pixel
    SCALING_INTEGER,  // by the largest whole factor that fits, with a black border
};

// False with the failing step and the host's reason; what was opened before it stays until display_close.
bool display_open(PictureScaling scaling, DisplayStep* failed_step, HostReason* reason);
// Bytes from one row of the back buffer to the next, at least 640; the same from set-up to close.
int32_t display_pitch();
// The back buffer's top-left pixel, to draw one frame into before the next present; null when it can't be had
// (the surfaces are lost, or the host refused), and then nothing is drawn.
uint8_t* display_back_buffer();
// The visible surface's top-left pixel: the picture last presented (black before the first), rows display_pitch
// apart; null while no display is open.
const uint8_t* display_front_buffer();

enum PresentResult : uint8_t {
    PRESENT_OK,  // the back buffer is on the screen through the palette; the old visible surface is the back buffer
    PRESENT_PENDING,  // the previous present has not happened yet: present again
    PRESENT_LOST,     // the surfaces were taken away: restore them; this frame is not shown
};

// Swaps the back buffer onto the screen with these 256 entries: the moment a frame is shown.
PresentResult display_present(const PaletteEntry* palette);
bool display_restore();
// Ends the full screen and brings the desktop back; with nothing open, or again, it does nothing.
void display_close();

// ---- Clock ------------------------------------------------------------------------------------

// Milliseconds, 32 bits, wrapping.
uint32_t clock_milliseconds();

// ---- Music ------------------------------------------------------------------------------------

constexpr int32_t MUSIC_RATE = 44100;  // frames per second of the sound the module is rendered to

struct MusicPosition {
    int32_t order;  // 0 to 65535
    int32_t row;    // 0 to 65535
};

enum MusicStart : uint8_t {
    MUSIC_PLAYING,
    MUSIC_NO_DEVICE,  // the default output can't be opened
    MUSIC_NO_MODULE,  // the file is missing, unreadable, or not a module
};

enum MusicOutput : uint8_t {
    MUSIC_TO_DEVICE,  // the default output
    MUSIC_SILENT,     // none: the module is still rendered, paced by the clock, and its sound thrown away
};

// Opens the output, loads the module to loop for ever and plays it from order 0, row 0.
MusicStart music_start(const char* path, MusicOutput output, HostReason* reason);
// The position of the sound being heard; order 0, row 0 before the start and after music_stop.
MusicPosition music_position();
// The music stops where it is, its position with it, and goes on from there; nothing is lost or skipped.
void music_pause(bool paused);
// All sound ends at once; again is harmless.
void music_stop();
// The loudness of what is heard from now on, 0 (silence) to 100 (as rendered, the start's); the position is not
// touched.
void music_volume(int32_t percent);

// ---- Seeking in the music -------------------------------------------------------------------------

// A row of the music and where it starts: the frame (at MUSIC_RATE) from the start of play after which the
// music reports it.
struct RowStart {
    uint32_t frame;
    MusicPosition position;
};

// Every row in the order the module plays them once through from order 0, row 0, as a run without a seek hears
// them: once `frames` have been rendered, the position is that of the last row starting before `frames` (the
// first row's at 0). Made on the first call; null while there is no module to read it from.
const RowStart* music_rows(uint32_t* count);
// The music goes on from `ms` after its start, where a run without a seek would be, and is heard at once from
// there: the position reported is that of `ms` from this call on, paused or not.
void music_seek(uint32_t ms);

// ---- Message box and process exit ------------------------------------------------------------

// A box with one OK button over the window, when the host can show one; the text also goes to stderr.
void message_box(const char* caption, const char* text);

// Ends the process at once with no further clean-up.
[[noreturn]] void process_exit(int32_t status);
// A file the demo must not leave behind: a stop signal that ends the process before the first event is taken
// removes it first. Null for none; the text must stay as it is while it is named.
void process_exit_removes(const char* path);
