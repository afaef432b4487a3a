// Opening and releasing the display, the frame timer, and the box that reports a set-up failure.
#include "common/state.h"
#include "shell/display.h"
#include "shell/report.h"
#include "shell/window.h"

int32_t surface_pitch;
PictureScaling picture_scaling = SCALING_SHARP;

namespace {

bool display_is_open;

}  // namespace

// Row by row against the platform's set-up steps.
const char* const DISPLAY_STEP_FAILURES[DISPLAY_STEP_COUNT] = {
    /* DISPLAY_STEP_DEVICE      */ "DirectDrawCreate FAILED",
    /* DISPLAY_STEP_FULL_SCREEN */ "SetCooperativeLevel FAILED",
    /* DISPLAY_STEP_MODE        */ "SetDisplayMode FAILED",
    /* DISPLAY_STEP_PALETTE     */ "CreatePalette FAILED",
    /* DISPLAY_STEP_SURFACES    */ "CreateSurface FAILED",
    /* DISPLAY_STEP_BACK_BUFFER */ "GetAttachedSurface FAILED",
    /* DISPLAY_STEP_PITCH       */ "GetSurfaceDesc FAILED",
    /* DISPLAY_STEP_SHOW        */ "SetPalette FAILED",
};

bool open_display()
{
    blank_palette();
    display_is_open = true;
    DisplayStep failed_step{};
    HostReason reason{};
    if (!display_open(picture_scaling, &failed_step, &reason)) {
        error_box(DISPLAY_STEP_FAILURES[failed_step], reason);
        return false;
    }
    surface_pitch = display_pitch();
    return true;
}

// The palette the screen shows until a frame is drawn: a frame that can't be drawn presents the one before it.
void blank_palette()
{
    for (PaletteEntry& entry : palette_entries) {
        entry = {0, 0, 0, 0};
    }
}

bool start_frame_timer()
{
    HostReason reason{};
    if (!frame_timer_start(FRAME_TIMER_MS, &reason)) {
        error_box("SetTimer for FPS FAILED", reason);
        return false;
    }
    return true;
}

void release_display()
{
    if (display_is_open) {
        display_close();
        display_is_open = false;
    }
}

// The full screen has ended before the box appears, and the timer has not started yet (or failed), so no
// frame can be drawn while it is open.
void error_box(const char* message, const HostReason& reason)
{
    release_display();
    message_box(WINDOW_TITLE, with_reason(message, reason).c_str());
    destroy_main_window();
}
