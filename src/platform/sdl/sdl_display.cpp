// The SDL display: an 8-bit flip chain shown through one streaming ARGB texture, scaled and letterboxed.
#include "common/geometry.h"
#include "platform/flip_chain.h"
#include "platform/platform.h"
#include "platform/sdl/palette_convert.h"
#include "platform/sdl/sdl_internal.h"

struct DisplayDevice {
    SDL_Renderer* renderer;
};

struct DisplayPalette {
    uint32_t argb[PALETTE_SIZE];
    bool gray_ramp;  // entry i is (i, i, i): every frame without a flash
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
SDL_Texture* texture;
const DisplayPalette* attached_palette;
bool lost;

SDL_Texture* create_texture()
{
    return SDL_CreateTexture(device.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SURFACE_WIDTH,
                             SURFACE_HEIGHT);
}

// The visible surface through the attached palette, onto the screen. Nothing here allocates.
void present()
{
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    if (attached_palette->gray_ramp) {
        widen_gray_ramp(flip_chain_front(chain), chain.pitch, static_cast<uint8_t*>(pixels), pitch, SURFACE_WIDTH,
                        SURFACE_HEIGHT);
    } else {
        convert_through_palette(flip_chain_front(chain), chain.pitch, static_cast<uint8_t*>(pixels), pitch,
                                SURFACE_WIDTH, SURFACE_HEIGHT, attached_palette->argb);
    }
    SDL_UnlockTexture(texture);
    SDL_RenderClear(device.renderer);
    SDL_RenderCopy(device.renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(device.renderer);
}

int32_t result(bool ok)
{
    return ok ? DISPLAY_OK : DISPLAY_FAILED;
}

}  // namespace

void sdl_display_device_lost()
{
    lost = texture != nullptr;
}

int32_t display_create(DisplayDevice** created)
{
    device = {};
    *created = &device;
    return result(SDL_GetNumRenderDrivers() > 0);
}

int32_t display_set_exclusive(DisplayDevice* display, PlatformWindow* /*window*/)
{
    if (SDL_SetWindowFullscreen(sdl_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return DISPLAY_FAILED;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    display->renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_PRESENTVSYNC);
    return result(display->renderer != nullptr);
}

int32_t display_set_mode(DisplayDevice* display, int32_t width, int32_t height, int32_t bits_per_pixel)
{
    if (width != SURFACE_WIDTH || height != SURFACE_HEIGHT || bits_per_pixel != 8) {
        return DISPLAY_FAILED;
    }
    // Scales to the screen at the picture's aspect, centred, with black bars.
    return result(SDL_RenderSetLogicalSize(display->renderer, width, height) == 0);
}

int32_t display_create_palette(DisplayDevice* /*display*/, const PaletteEntry* initial, DisplayPalette** created)
{
    *created = &palette;
    return display_set_entries(&palette, initial);
}

int32_t display_set_entries(DisplayPalette* target, const PaletteEntry* entries)
{
    target->gray_ramp = true;
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        const PaletteEntry& e = entries[i];
        target->argb[i] = 0xFF000000u | (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | uint32_t{e.blue};
        target->gray_ramp = target->gray_ramp && e.red == i && e.green == i && e.blue == i;
    }
    if (attached_palette == target && !lost) {
        present();
    }
    return DISPLAY_OK;
}

int32_t display_create_flip_chain(DisplayDevice* /*display*/, DisplaySurface** primary)
{
    texture = create_texture();
    if (texture == nullptr || !flip_chain_create(&chain, SURFACE_WIDTH)) {
        display_release_flip_chain(&primary_surface);
        return DISPLAY_FAILED;
    }
    *primary = &primary_surface;
    return DISPLAY_OK;
}

int32_t display_get_back_buffer(DisplaySurface* /*primary*/, DisplaySurface** back_buffer)
{
    *back_buffer = &back_surface;
    return DISPLAY_OK;
}

int32_t display_get_pitch(DisplaySurface* /*surface*/, int32_t* pitch)
{
    *pitch = chain.pitch;
    return DISPLAY_OK;
}

int32_t display_attach_palette(DisplaySurface* /*primary*/, DisplayPalette* attached)
{
    attached_palette = attached;
    present();
    return DISPLAY_OK;
}

int32_t display_lock(DisplaySurface* surface, uint8_t** pixels)
{
    if (lost) {
        return DISPLAY_SURFACE_LOST;
    }
    *pixels = surface->primary ? flip_chain_front(chain) : flip_chain_back(chain);
    return DISPLAY_OK;
}

void display_unlock(DisplaySurface* /*surface*/)
{
    // The surfaces are plain memory that nothing else touches: there is nothing to hand back.
}

int32_t display_flip(DisplaySurface* /*primary*/)
{
    if (lost) {
        return DISPLAY_SURFACE_LOST;
    }
    flip_chain_swap(&chain);
    return DISPLAY_OK;
}

int32_t display_restore(DisplaySurface* /*primary*/)
{
    if (!lost) {
        return DISPLAY_OK;
    }
    SDL_DestroyTexture(texture);
    texture = create_texture();
    lost = texture == nullptr;
    return result(!lost);
}

void display_release_flip_chain(DisplaySurface* /*primary*/)
{
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    flip_chain_release(&chain);
    attached_palette = nullptr;
    lost = false;
}

void display_release(DisplayDevice* display)
{
    if (display->renderer != nullptr) {
        SDL_DestroyRenderer(display->renderer);
        display->renderer = nullptr;
    }
    SDL_SetWindowFullscreen(sdl_window, 0);
}
