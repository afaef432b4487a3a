// Frame presentation on each frame-timer message: draw into the back buffer, flip, upload the palette.
#include "common/state.h"
#include "engine/frame.h"
#include "shell/display.h"

void draw_frame()
{
    uint8_t* pixels = nullptr;
    if (display_lock(back_buffer, &pixels) != DISPLAY_OK) {
        return;
    }
    if (pixels != nullptr) {
        frame_tick(pixels, palette_entries);
    }
    display_unlock(back_buffer);
}

// A frame whose lock failed still flips: an accepted flip uploads the last frame's palette again.
void flip_frame()
{
    for (;;) {
        const int32_t result = display_flip(primary_surface);
        if (result == DISPLAY_OK) {
            display_set_entries(display_palette, palette_entries);
            return;
        }
        if (result == DISPLAY_SURFACE_LOST) {
            display_restore(primary_surface);  // the frame is dropped, restored or not
            return;
        }
        if (result != DISPLAY_STILL_DRAWING) {
            return;
        }
        // The previous flip is still pending: flip again at once, with no pause and no limit.
    }
}
