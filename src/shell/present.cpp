// Frame presentation on each frame event: draw into the back buffer, then present it with the frame's palette.
#include "common/state.h"
#include "engine/frame.h"
#include "shell/display.h"
#include "shell/position_log.h"

void draw_frame()
{
    uint8_t* const pixels = display_back_buffer();
    if (pixels != nullptr) {
        frame_tick(pixels, palette_entries);
        position_log_frame();
    }
}

// A frame that could not be drawn is still presented: the last frame's palette goes up again.
void flip_frame()
{
    for (;;) {
        switch (display_present(palette_entries)) {
        case PRESENT_OK:
            return;
        case PRESENT_LOST:
            display_restore();  // the frame is dropped, restored or not
            return;
        case PRESENT_PENDING:
            break;  // the previous present has not happened yet: again at once, with no pause and no limit
        }
    }
}
