// The frame on screen as a PNG, encoded as lv-capture encodes its frames.
#include "shell/frame_png.h"

#include "common/geometry.h"
#include "common/state.h"
#include "platform/platform.h"
#include "tools/common/png_writer.h"

bool frame_png(std::vector<uint8_t>* png)
{
    const uint8_t* surface = display_front_buffer();
    if (surface == nullptr) {
        return false;
    }
    // The frame's palette stays in palette_entries until the next frame is drawn.
    uint8_t colours[3 * PALETTE_SIZE];
    for (int i = 0; i < PALETTE_SIZE; i++) {
        colours[3 * i] = palette_entries[i].red;
        colours[3 * i + 1] = palette_entries[i].green;
        colours[3 * i + 2] = palette_entries[i].blue;
    }
    return encode_png_paletted(SURFACE_WIDTH, SURFACE_HEIGHT, surface, display_pitch(), colours, PngCompression::FAST,
                               png);
}
