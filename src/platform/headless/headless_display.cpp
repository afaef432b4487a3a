// The headless display: a flip chain in memory with the scripted pitch, failures and answers.
#include <algorithm>

#include "common/geometry.h"
#include "platform/flip_chain.h"
#include "platform/headless/headless.h"

struct DisplayDevice {};

struct DisplayPalette {
    PaletteEntry entries[PALETTE_SIZE];
};

struct DisplaySurface {
    bool primary;
};

namespace {

DisplayDevice device;
DisplayPalette palette;
DisplaySurface primary_surface{true};
DisplaySurface back_surface{false};
FlipChain chain;
const DisplayPalette* attached_palette;
size_t next_lock;
size_t next_flip;

// Set-up call `step` (1 to 9), logged, answering the scripted failure if it is the one.
int32_t setup_step(int step, const std::string& line)
{
    headless_note(line);
    return headless_script.failing_step == step ? headless_script.failing_code : DISPLAY_OK;
}

template <typename T>
int32_t hand_out(int32_t result, T** slot, T* object)
{
    *slot = result == DISPLAY_OK ? object : nullptr;
    return result;
}

}  // namespace

int32_t display_create(DisplayDevice** created)
{
    return hand_out(setup_step(1, "display_create"), created, &device);
}

int32_t display_set_exclusive(DisplayDevice* /*display*/, PlatformWindow* /*window*/)
{
    return setup_step(2, "display_set_exclusive");
}

int32_t display_set_mode(DisplayDevice* /*display*/, int32_t width, int32_t height, int32_t bits_per_pixel)
{
    const int32_t result = setup_step(3, "display_set_mode " + std::to_string(width) + "x" + std::to_string(height) +
                                             "x" + std::to_string(bits_per_pixel));
    if (width != SURFACE_WIDTH || height != SURFACE_HEIGHT || bits_per_pixel != 8) {
        return DISPLAY_FAILED;
    }
    return result;
}

int32_t display_create_palette(DisplayDevice* /*display*/, const PaletteEntry* initial, DisplayPalette** created)
{
    std::copy(initial, initial + PALETTE_SIZE, palette.entries);
    return hand_out(setup_step(4, "display_create_palette"), created, &palette);
}

int32_t display_set_entries(DisplayPalette* target, const PaletteEntry* entries)
{
    const int32_t result = setup_step(5, "set_entries");
    std::copy(entries, entries + PALETTE_SIZE, target->entries);
    if (attached_palette == target && headless_script.present != nullptr) {
        headless_script.present(headless_script.present_context, flip_chain_front(chain), chain.pitch, target->entries);
    }
    return result;
}

int32_t display_create_flip_chain(DisplayDevice* /*display*/, DisplaySurface** primary)
{
    int32_t result = setup_step(6, "display_create_flip_chain");
    if (result == DISPLAY_OK && !flip_chain_create(&chain, headless_script.pitch)) {
        result = DISPLAY_FAILED;
    }
    return hand_out(result, primary, &primary_surface);
}

int32_t display_get_back_buffer(DisplaySurface* /*primary*/, DisplaySurface** back_buffer)
{
    return hand_out(setup_step(7, "display_get_back_buffer"), back_buffer, &back_surface);
}

int32_t display_get_pitch(DisplaySurface* /*surface*/, int32_t* pitch)
{
    const int32_t result = setup_step(8, "display_get_pitch");
    if (result == DISPLAY_OK) {
        *pitch = chain.pitch;
    }
    return result;
}

int32_t display_attach_palette(DisplaySurface* /*primary*/, DisplayPalette* attached)
{
    const int32_t result = setup_step(9, "display_attach_palette");
    if (result == DISPLAY_OK) {
        attached_palette = attached;
    }
    return result;
}

int32_t display_lock(DisplaySurface* surface, uint8_t** pixels)
{
    headless_note("lock");
    const ScriptedLock answer = next_lock < headless_script.locks.size() ? headless_script.locks[next_lock]
                                                                         : ScriptedLock{DISPLAY_OK, false};
    next_lock += 1;
    if (answer.result != DISPLAY_OK) {
        return answer.result;
    }
    uint8_t* const surface_pixels = surface->primary ? flip_chain_front(chain) : flip_chain_back(chain);
    *pixels = answer.null_pixels ? nullptr : surface_pixels;
    return DISPLAY_OK;
}

void display_unlock(DisplaySurface* /*surface*/)
{
    headless_note("unlock");
}

int32_t display_flip(DisplaySurface* /*primary*/)
{
    headless_note("flip");
    const int32_t result = next_flip < headless_script.flips.size() ? headless_script.flips[next_flip] : DISPLAY_OK;
    next_flip += 1;
    if (result == DISPLAY_OK) {
        flip_chain_swap(&chain);
    }
    return result;
}

int32_t display_restore(DisplaySurface* /*primary*/)
{
    headless_note("restore");
    return headless_script.restore_result;
}

void display_release_flip_chain(DisplaySurface* /*primary*/)
{
    headless_note("display_release_flip_chain");
    flip_chain_release(&chain);
    attached_palette = nullptr;
}

void display_release(DisplayDevice* /*display*/)
{
    headless_note("display_release");
}
