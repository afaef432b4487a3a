// The SDL backend on SDL's dummy drivers: keys, stop requests, the coalesced timer, the presented picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "common/geometry.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

int32_t ignore(PlatformWindow* window, const Message& message)
{
    return window_default_proc(window, message);
}

struct SdlBackend : ::testing::Test {
    PlatformWindow* window = nullptr;

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        window = window_create("sdl test", ignore);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
};

Message take()
{
    Message message{};
    message_get(&message);
    return message;
}

void push_key(SDL_Keycode key, Uint16 mod)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

TEST_F(SdlBackend, KeysArriveAsKeyOrSystemKeyMessages)
{
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        MessageKind kind;
        uint32_t code;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, KMOD_NONE, MSG_KEY_DOWN, KEY_ESCAPE},
        {SDLK_a, KMOD_NONE, MSG_KEY_DOWN, KEY_OTHER},
        {SDLK_LALT, KMOD_LALT, MSG_SYS_KEY_DOWN, KEY_ALT},  // Alt alone comes with its own modifier set
        {SDLK_RALT, KMOD_NONE, MSG_SYS_KEY_DOWN, KEY_ALT},
        {SDLK_F10, KMOD_NONE, MSG_SYS_KEY_DOWN, KEY_F10},
        {SDLK_F4, KMOD_LALT, MSG_SYS_KEY_DOWN, KEY_OTHER},
        {SDLK_ESCAPE, KMOD_RALT, MSG_SYS_KEY_DOWN, KEY_ESCAPE},
        {SDLK_F4, KMOD_CTRL, MSG_KEY_DOWN, KEY_OTHER},
    };
    for (const Case& c : cases) {
        push_key(c.key, c.mod);
        const Message message = take();
        EXPECT_EQ(message.kind, c.kind) << SDL_GetKeyName(c.key) << " mod " << c.mod;
        EXPECT_EQ(message.param, c.code) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
}

TEST_F(SdlBackend, QuitEventAndPointerMotionBecomeMessages)
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&event);
    EXPECT_EQ(take().kind, MSG_STOP_REQUEST);
    EXPECT_EQ(take().kind, MSG_SET_CURSOR);
}

TEST_F(SdlBackend, TimerNeverQueuesMoreThanOneMessage)
{
    ASSERT_TRUE(window_set_timer(window, 1, 1));
    for (int round = 0; round < 2; ++round) {
        SDL_Delay(50);
        SDL_PumpEvents();
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT), 1);
        const Message message = take();
        EXPECT_EQ(message.kind, MSG_TIMER);
        EXPECT_EQ(message.param, 1u);
    }
}

TEST_F(SdlBackend, UploadingThePaletteShowsTheFlippedSurfaceScaledToTheScreen)
{
    DisplayDevice* device = nullptr;
    DisplayPalette* palette = nullptr;
    DisplaySurface* primary = nullptr;
    DisplaySurface* back = nullptr;
    int32_t pitch = 0;
    PaletteEntry entries[PALETTE_SIZE] = {};
    ASSERT_EQ(display_create(&device), DISPLAY_OK);
    ASSERT_EQ(display_set_exclusive(device, window), DISPLAY_OK) << SDL_GetError();
    ASSERT_EQ(display_set_mode(device, 640, 480, 8), DISPLAY_OK);
    ASSERT_EQ(display_create_palette(device, entries, &palette), DISPLAY_OK);
    ASSERT_EQ(display_create_flip_chain(device, &primary), DISPLAY_OK);
    ASSERT_EQ(display_get_back_buffer(primary, &back), DISPLAY_OK);
    ASSERT_EQ(display_get_pitch(back, &pitch), DISPLAY_OK);
    ASSERT_EQ(display_attach_palette(primary, palette), DISPLAY_OK);
    ASSERT_GE(pitch, SURFACE_WIDTH);

    // Left half index 1, right half index 2; nothing reaches the screen before the upload.
    uint8_t* pixels = nullptr;
    ASSERT_EQ(display_lock(back, &pixels), DISPLAY_OK);
    for (int y = 0; y < SURFACE_HEIGHT; ++y) {
        for (int x = 0; x < SURFACE_WIDTH; ++x) {
            pixels[y * pitch + x] = x < SURFACE_WIDTH / 2 ? 1 : 2;
        }
    }
    display_unlock(back);
    ASSERT_EQ(display_flip(primary), DISPLAY_OK);
    entries[1] = {0x10, 0x20, 0x30, 0};
    entries[2] = {0xF0, 0xE0, 0xD0, 0};
    ASSERT_EQ(display_set_entries(palette, entries), DISPLAY_OK);

    SDL_Renderer* renderer = SDL_GetRenderer(sdl_window);
    ASSERT_NE(renderer, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_RenderSetLogicalSize(renderer, 0, 0);  // read back in screen pixels
    auto pixel_at = [&](int x, int y) {
        Uint32 argb = 0;
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return argb & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel_at(width / 4, height / 2), 0x102030u);
    EXPECT_EQ(pixel_at(3 * width / 4, height / 2), 0xF0E0D0u);

    display_release_flip_chain(primary);
    display_release(device);
}

}  // namespace
