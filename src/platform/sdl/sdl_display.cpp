// The SDL display: an 8-bit flip chain shown through one streaming ARGB texture, scaled and letterboxed: by a
// whole factor, nearest neighbour, into a target texture, and from there smoothly to the final size.
#include "common/geometry.h"
#include "platform/backend.h"
#include "platform/flip_chain.h"
#include "platform/palette_convert.h"
#include "platform/picture_scale.h"
#include "platform/sdl/sdl_internal.h"

namespace {

SDL_Renderer* renderer;
SDL_Texture* texture;
FlipChain chain;
bool full_screen;
bool lost;
uint32_t argb[PALETTE_SIZE];

PictureScaling scaling;
SDL_Texture* nearest_step;  // the picture times nearest_factor, the smooth step's source; null until needed
int32_t nearest_factor;

SDL_Texture* create_texture()
{
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SURFACE_WIDTH,
                             SURFACE_HEIGHT);
}

void drop_nearest_step()
{
    if (nearest_step != nullptr) {
        SDL_DestroyTexture(nearest_step);
        nearest_step = nullptr;
    }
}

// The nearest step's target for this factor, made again only when the factor changes (the output was resized);
// null where the renderer has no render targets, and then the picture goes to the screen in one nearest step.
SDL_Texture* nearest_target(int32_t factor)
{
    if (nearest_step == nullptr || nearest_factor != factor) {
        drop_nearest_step();
        nearest_step = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         factor * SURFACE_WIDTH, factor * SURFACE_HEIGHT);
        nearest_factor = factor;
        if (nearest_step != nullptr) {
            SDL_SetTextureScaleMode(nearest_step, SDL_ScaleModeLinear);
        }
    }
    return nearest_step;
}

// The visible surface through the palette, onto the screen at the output's present size. Nothing here allocates
// but the nearest step's target, when the factor changes.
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
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    if (width > MAX_OUTPUT_SIDE || height > MAX_OUTPUT_SIDE) {
        return true;  // not drawn at that size: the window is being sized back
    }
    const PictureScale scale = picture_scale(width, height, scaling);
    const SDL_Rect rect{scale.rect.x, scale.rect.y, scale.rect.width, scale.rect.height};
    SDL_Texture* step = picture_scale_is_whole(scale) ? nullptr : nearest_target(scale.factor);
    if (step != nullptr) {
        SDL_SetRenderTarget(renderer, step);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
    }
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, step != nullptr ? step : texture, nullptr, &rect);
    SDL_RenderPresent(renderer);
    return true;
}

}  // namespace

void sdl_display_lost()
{
    lost = texture != nullptr;
}

// The palette step and the back buffer's and the pitch's are plain memory here, which can't fail on their own.
bool display_open(PictureScaling picture_scaling, DisplayStep* failed_step, HostReason* reason)
{
    scaling = picture_scaling;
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
    if (renderer == nullptr) {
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

const uint8_t* display_front_buffer()
{
    return chain.surfaces[0] == nullptr ? nullptr : flip_chain_front(chain);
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
    drop_nearest_step();
    texture = create_texture();
    lost = texture == nullptr;
    return !lost;
}

void display_close()
{
    drop_nearest_step();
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
