// The SDL display: an 8-bit flip chain shown through one streaming ARGB texture, scaled and letterboxed.
#include "common/geometry.h"
#include "platform/backend.h"
#include "platform/flip_chain.h"
#include "platform/palette_convert.h"
#include "platform/sdl/sdl_internal.h"

namespace {

SDL_Renderer* renderer;
SDL_Texture* texture;
FlipChain chain;
bool full_screen;
bool lost;
uint32_t argb[PALETTE_SIZE];

SDL_Texture* create_texture()
{
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SURFACE_WIDTH,
                             SURFACE_HEIGHT);
}

// The visible surface through the palette, onto the screen. Nothing here allocates.
bool show(const PaletteEntry* palette)
{
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    convert_frame(palette, PixelOrder::ARGB, flip_chain_front(chain), chain.pitch, static_cast<uint8_t*>(pixels), pitch,
                  argb);
    SDL_UnlockTexture(texture);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
}

}  // namespace

void sdl_display_lost()
{
    lost = texture != nullptr;
}

// The palette step and the back buffer's and the pitch's are plain memory here, which can't fail on their own.
bool display_open(DisplayStep* failed_step, HostReason* reason)
{
    if (SDL_GetNumRenderDrivers() < 1) {
        return display_step_failed(DISPLAY_STEP_DEVICE, "SDL has no renderer", failed_step, reason);
    }
    if (sdl_window_mode == WINDOW_FULL_SCREEN) {
        if (SDL_SetWindowFullscreen(sdl_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return display_step_failed(DISPLAY_STEP_FULL_SCREEN, SDL_GetError(), failed_step, reason);
        }
        full_screen = true;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Scales to the screen, or to the window as it is resized, at the picture's aspect, centred, with black bars.
    if (renderer == nullptr || SDL_RenderSetLogicalSize(renderer, SURFACE_WIDTH, SURFACE_HEIGHT) != 0) {
        return display_step_failed(DISPLAY_STEP_MODE, SDL_GetError(), failed_step, reason);
    }
    texture = create_texture();
    if (texture == nullptr) {
        return display_step_failed(DISPLAY_STEP_SURFACES, SDL_GetError(), failed_step, reason);
    }
    if (!flip_chain_create(&chain, SURFACE_WIDTH)) {
        return display_step_failed(DISPLAY_STEP_SURFACES, "out of memory for the surfaces", failed_step, reason);
    }
    // Only now: an OpenGL renderer makes the window anew, which would show as one window replaced by another.
    SDL_ShowWindow(sdl_window);
    SDL_RaiseWindow(sdl_window);
    const PaletteEntry black[PALETTE_SIZE] = {};
    if (!show(black)) {
        return display_step_failed(DISPLAY_STEP_SHOW, SDL_GetError(), failed_step, reason);
    }
    return true;
}

int32_t display_pitch()
{
    return chain.pitch;
}

uint8_t* display_back_buffer()
{
    return lost ? nullptr : flip_chain_back(chain);
}

PresentResult display_present(const PaletteEntry* palette)
{
    if (lost) {
        return PRESENT_LOST;
    }
    flip_chain_swap(&chain);
    if (!show(palette)) {
        lost = true;  // the texture can't be written: made again by the restore
        return PRESENT_LOST;
    }
    return PRESENT_OK;
}

bool display_restore()
{
    if (!lost) {
        return true;
    }
    SDL_DestroyTexture(texture);
    texture = create_texture();
    lost = texture == nullptr;
    return !lost;
}

void display_close()
{
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (full_screen) {
        SDL_SetWindowFullscreen(sdl_window, 0);
        full_screen = false;
    }
    flip_chain_release(&chain);
    lost = false;
}
