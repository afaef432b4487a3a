// Opening the display: the nine set-up calls in order, each with the message shown when it fails.
#include "common/geometry.h"
#include "common/state.h"
#include "shell/display.h"
#include "shell/window.h"

DisplayDevice* ddraw;
DisplaySurface* primary_surface;
DisplaySurface* back_buffer;
DisplayPalette* display_palette;
int32_t surface_pitch;

namespace {

struct SetupStep {
    int32_t (*call)();
    const char* failure;  // null: the result is not looked at
};

// Held row by row against the set-up order; the failure texts are the demo's own, as it has always shown them.
const SetupStep SETUP_STEPS[] = {
    /* 1 */ {[] { return display_create(&ddraw); },                                          "DirectDrawCreate FAILED"},
    /* 2 */ {[] { return display_set_exclusive(ddraw, main_window); },                       "SetCooperativeLevel FAILED"},
    /* 3 */ {[] { return display_set_mode(ddraw, SURFACE_WIDTH, SURFACE_HEIGHT, 8); },      "SetDisplayMode FAILED"},
    /* 4 */ {[] { return display_create_palette(ddraw, palette_entries, &display_palette); }, "CreatePalette FAILED"},
    /* 5 */ {[] { blank_palette(); return DISPLAY_OK; },                                     nullptr},
    /* 6 */ {[] { return display_create_flip_chain(ddraw, &primary_surface); },              "CreateSurface FAILED"},
    /* 7 */ {[] { return display_get_back_buffer(primary_surface, &back_buffer); },          "GetAttachedSurface FAILED"},
    /* 8 */ {[] { return display_get_pitch(back_buffer, &surface_pitch); },                  "GetSurfaceDesc FAILED"},
    /* 9 */ {[] { return display_attach_palette(primary_surface, display_palette); },        "SetPalette FAILED"},
};

}  // namespace

int32_t open_display()
{
    for (const SetupStep& step : SETUP_STEPS) {
        const int32_t code = step.call();
        if (code != DISPLAY_OK && step.failure != nullptr) {
            return error_box(main_window, code, step.failure);
        }
    }
    return 0;
}

// The screen shows black from the moment the palette is attached until the first frame.
void blank_palette()
{
    for (PaletteEntry& entry : palette_entries) {
        entry = {0, 0, 0, 0};
    }
    display_set_entries(display_palette, palette_entries);
}

bool start_frame_timer()
{
    return window_set_timer(main_window, FRAME_TIMER_ID, FRAME_TIMER_MS);
}

void release_display()
{
    if (ddraw == nullptr) {
        return;
    }
    if (primary_surface != nullptr) {
        display_release_flip_chain(primary_surface);
        primary_surface = nullptr;
        back_buffer = nullptr;
    }
    display_release(ddraw);
    ddraw = nullptr;
    display_palette = nullptr;
}

// The full screen has ended before the box appears, and the timer has not started yet (or failed), so no
// frame can be drawn while it is open.
int32_t error_box(PlatformWindow* window, int32_t code, const char* message)
{
    release_display();
    message_box(window, WINDOW_TITLE, message);
    window_destroy(window);
    return code;
}
