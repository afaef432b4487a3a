// The browser display: the 8-bit flip chain converted through the palette into one RGBA buffer, which the page
// draws on its canvas, in a worker of its own where the browser allows it. The canvas is scaled by the page
// (letterboxed, nearest neighbour). Nothing here allocates after set-up.
#include <emscripten.h>

#include <cstdlib>

#include "common/geometry.h"
#include "platform/backend.h"
#include "platform/flip_chain.h"
#include "platform/palette_convert.h"

namespace {

// clang-format off
EM_JS(int32_t, page_display_open, (), { return Module.page.displayOpen() ? 1 : 0; });
// 640 x 480 RGBA pixels onto the canvas; presented is 0 for the black of set-up, which is no frame of the demo.
EM_JS(void, page_show, (const uint8_t* rgba, int32_t presented), { Module.page.show(HEAPU8, rgba, presented); });
EM_JS(void, page_display_close, (), { Module.page.displayClose(); });
// clang-format on

constexpr int32_t RGBA_PITCH = SURFACE_WIDTH * 4;

FlipChain chain;
uint8_t* rgba;
uint32_t table[PALETTE_SIZE];
bool display_is_open;

void show(const PaletteEntry* palette, bool presented)
{
    // The canvas takes bytes red first.
    convert_frame(palette, PixelOrder::RGBA, flip_chain_front(chain), chain.pitch, rgba, RGBA_PITCH, table);
    page_show(rgba, presented ? 1 : 0);
}

}  // namespace

// Full screen is the page's to ask for, in the click that starts the demo; the browser may refuse it, and then
// the picture fills the page instead. The page scales the canvas itself, nearest neighbour as said above, so the
// desktop's choice of scaling has nothing to choose here.
bool display_open(PictureScaling /*scaling*/, DisplayStep* failed_step, HostReason* reason)
{
    if (page_display_open() == 0) {
        return display_step_failed(DISPLAY_STEP_DEVICE, "the canvas gives no 2D context", failed_step, reason);
    }
    display_is_open = true;
    rgba = static_cast<uint8_t*>(std::calloc(size_t{RGBA_PITCH} * SURFACE_HEIGHT, 1));
    if (rgba == nullptr || !flip_chain_create(&chain, SURFACE_WIDTH)) {
        return display_step_failed(DISPLAY_STEP_SURFACES, "out of memory for the surfaces", failed_step, reason);
    }
    const PaletteEntry black[PALETTE_SIZE] = {};
    show(black, false);
    return true;
}

int32_t display_pitch()
{
    return chain.pitch;
}

const uint8_t* display_front_buffer()
{
    return chain.surfaces[0] == nullptr ? nullptr : flip_chain_front(chain);
}

uint8_t* display_back_buffer()
{
    return flip_chain_back(chain);
}

// A canvas is never taken away, and putting pixels on it never waits.
PresentResult display_present(const PaletteEntry* palette)
{
    flip_chain_swap(&chain);
    show(palette, true);
    return PRESENT_OK;
}

bool display_restore()
{
    return true;
}

void display_close()
{
    if (!display_is_open) {
        return;
    }
    flip_chain_release(&chain);
    std::free(rgba);
    rgba = nullptr;
    page_display_close();
    display_is_open = false;
}
