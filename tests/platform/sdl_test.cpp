// The SDL backend on SDL's dummy drivers: keys (the browser's too, through one table), stop requests and
// signals, the coalesced frame timer, the presented picture, and the refusal of a driver that shows nothing
// unless it was asked for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/geometry.h"
#include "platform/heard_position.h"
#include "platform/module_player.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/web/browser_keys.h"
#include "shell/keys.h"
#include "tests/emulation.h"
#include "tests/platform/events.h"
#include "tests/platform/small_module.h"

namespace {

struct SdlBackend : ::testing::Test {
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        HostReason reason{};
        ASSERT_TRUE(window_open("sdl test", WINDOW_FULL_SCREEN, &reason)) << reason.text;
    }

    void TearDown() override
    {
        display_close();
        window_close();
        SDL_Quit();
    }
};

void push_key(SDL_Keycode key, Uint16 mod)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// One key table for both backends and the shell's one rule: each row as SDL and as a browser report it.
struct KeyCase {
    SDL_Keycode key;
    Uint16 mod;
    const char* browser_name;  // KeyboardEvent.key
    bool browser_alt;          // KeyboardEvent.altKey
    bool ends_full_screen;
    bool ends_in_a_window;  // beside other windows Alt and F10 belong to the desktop
    KeyAction in_a_window;  // what it does there when it does not end the demo; full screen, nothing
};

constexpr KeyAction NOTHING = KEY_DOES_NOTHING;

const KeyCase KEY_CASES[] = {
    {SDLK_ESCAPE, KMOD_NONE, "Escape", false, true, true, NOTHING},
    {SDLK_a, KMOD_NONE, "a", false, false, false, NOTHING},
    {SDLK_LALT, KMOD_LALT, "Alt", true, true, false, NOTHING},  // Alt alone comes with its own modifier set
    {SDLK_RALT, KMOD_NONE, "Alt", false, true, false, NOTHING},
    {SDLK_F10, KMOD_NONE, "F10", false, true, false, NOTHING},
    {SDLK_TAB, KMOD_LALT, "Tab", true, true, false, NOTHING},
    {SDLK_F4, KMOD_LALT, "F4", true, true, false, NOTHING},
    {SDLK_ESCAPE, KMOD_RALT, "Escape", true, true, true, NOTHING},
    {SDLK_F4, KMOD_CTRL, "F4", false, false, false, NOTHING},
    {SDLK_RETURN, KMOD_SHIFT, "Enter", false, false, false, NOTHING},
    {SDLK_SPACE, KMOD_NONE, " ", false, false, false, KEY_TOGGLES_PAUSE},
    {SDLK_SPACE, KMOD_LALT, " ", true, true, false, KEY_TOGGLES_PAUSE},
    {SDLK_F11, KMOD_NONE, "F11", false, false, false, KEY_TOGGLES_FULL_SCREEN},
    // The window's player keys; the page's controls take them there.
    {SDLK_LEFT, KMOD_NONE, "ArrowLeft", false, false, false, KEY_SEEKS_BACK},
    {SDLK_RIGHT, KMOD_NONE, "ArrowRight", false, false, false, KEY_SEEKS_ON},
    {SDLK_HOME, KMOD_NONE, "Home", false, false, false, KEY_SEEKS_TO_START},
    {SDLK_m, KMOD_NONE, "m", false, false, false, KEY_TOGGLES_MUTE},
    {SDLK_F12, KMOD_NONE, "F12", false, false, false, KEY_SAVES_FRAME},
    {SDLK_LEFT, KMOD_LALT, "ArrowLeft", true, true, false, KEY_SEEKS_BACK},
};

std::string name_of(const KeyCase& c)
{
    return std::string(SDL_GetKeyName(c.key)) + " mod " + std::to_string(c.mod);
}

void expect_end_keys(WindowMode mode)
{
    for (const KeyCase& c : KEY_CASES) {
        push_key(c.key, c.mod);
        const std::vector<PlatformEvent> events = waiting_events();
        ASSERT_EQ(events.size(), 1u) << name_of(c);
        ASSERT_EQ(events[0].kind, EVENT_KEY) << name_of(c);
        const bool window = mode == WINDOW_RESIZABLE;
        EXPECT_EQ(key_ends_demo(events[0].key, mode), window ? c.ends_in_a_window : c.ends_full_screen) << name_of(c);
        // Full screen on the desktop keeps the demo's keys exactly: nothing pauses there.
        EXPECT_EQ(key_action(events[0].key, mode, window), window ? c.in_a_window : NOTHING) << name_of(c);
    }
}

TEST_F(SdlBackend, FullScreenEndKeysEndTheDemoAndOtherKeysDoNothing)
{
    expect_end_keys(WINDOW_FULL_SCREEN);
    push_key(SDLK_ESCAPE, KMOD_NONE);
    EXPECT_EQ(waiting_events(), (std::vector<PlatformEvent>{{EVENT_KEY, {KEY_ESCAPE, false}}}));
}

TEST_F(SdlBackend, InAResizableWindowOnlyEscapeEndsTheDemoSpacePausesAndF11GoesFullScreen)
{
    window_close();
    HostReason reason{};
    ASSERT_TRUE(window_open("sdl test", WINDOW_RESIZABLE, &reason)) << reason.text;
    EXPECT_NE(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_RESIZABLE, 0u);
    expect_end_keys(WINDOW_RESIZABLE);
}

// The page hands the browser's key names to the same rule through the browser backend's reading of them. It
// plays by the full screen's end keys, and Space pauses there; F11 is the browser's own.
TEST(BrowserKeys, TheKeyTableEndsTheDemoAsOnTheDesktopAndSpacePausesThePage)
{
    for (const WindowMode mode : {WINDOW_FULL_SCREEN, WINDOW_RESIZABLE}) {
        for (const KeyCase& c : KEY_CASES) {
            const KeyPress press = browser_key(c.browser_name, c.browser_alt);
            const bool window = mode == WINDOW_RESIZABLE;
            const std::string name = std::string(c.browser_name) + (c.browser_alt ? " with Alt" : "");
            EXPECT_EQ(key_ends_demo(press, mode), window ? c.ends_in_a_window : c.ends_full_screen) << name;
            const bool pauses = c.in_a_window == KEY_TOGGLES_PAUSE;
            EXPECT_EQ(key_action(press, WINDOW_FULL_SCREEN, true), pauses ? KEY_TOGGLES_PAUSE : NOTHING) << name;
        }
    }
}

// Keys held down while nothing takes events (start-up) stay in SDL's queue rather than overflowing the demo's.
TEST_F(SdlBackend, KeysBeyondTheQueuesRoomWaitInSdlsOwnAndAHeldKeyCountsOnce)
{
    for (int i = 0; i < 40; ++i) {
        push_key(SDLK_a, KMOD_NONE);
    }
    push_key(SDLK_ESCAPE, KMOD_NONE);
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_ESCAPE;
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    const std::vector<PlatformEvent> events = waiting_events();
    ASSERT_EQ(events.size(), 41u);
    EXPECT_EQ(events.back(), (PlatformEvent{EVENT_KEY, {KEY_ESCAPE, false}}));
}

TEST_F(SdlBackend, QuitEventAndStopSignalsAreStopRequestsOnceTheLoopRuns)
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    EXPECT_EQ(waiting_events(), std::vector<PlatformEvent>{EVENT_STOP_REQUEST});
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        if (action.sa_handler == SIG_IGN) {
            continue;  // ignored when this program started, and so left alone
        }
        std::raise(signal);
        EXPECT_EQ(waiting_events(), std::vector<PlatformEvent>{EVENT_STOP_REQUEST}) << "signal " << signal;
    }
}

TEST(SdlStopSignals, EndTheProcessWithStatusZeroBeforeTheLoopRuns)
{
    SKIP_UNDER_EMULATION("a death test in a fresh process can't start this program again");
    // A fresh process for each: in a forked one the loop of an earlier test may already have run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                stop_signals_install();
                std::raise(signal);
                std::abort();
            },
            ::testing::ExitedWithCode(0), "")
            << "signal " << signal;
    }
}

// nohup, or a background job of a script: a signal ignored when the demo started neither ends start-up nor
// becomes a stop request, with or without a file to remove at an early exit.
TEST(SdlStopSignals, ASignalIgnoredWhenTheDemoStartedStaysIgnored)
{
    SKIP_UNDER_EMULATION("a death test in a fresh process can't start this program again");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                std::signal(signal, SIG_IGN);
                stop_signals_install();
                process_exit_removes("never-made");
                std::raise(signal);
                stop_signals_loop_started();
                std::raise(signal);
                std::exit(stop_signal_taken() ? 1 : 3);
            },
            ::testing::ExitedWithCode(3), "")
            << "signal " << signal;
    }
}

TEST_F(SdlBackend, FrameTimerNeverQueuesMoreThanOneEventAndACloseStillComesFirst)
{
    HostReason reason{};
    ASSERT_TRUE(frame_timer_start(1, &reason)) << reason.text;
    const auto queued_ticks = [] {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT);
    };
    for (int round = 0; round < 2; ++round) {
        // Wait for the first tick however busy the machine is, then give the timer fifty more periods.
        for (int waited = 0; queued_ticks() == 0 && waited < 5000; ++waited) {
            SDL_Delay(1);
        }
        SDL_Delay(50);
        EXPECT_EQ(queued_ticks(), 1);
        EXPECT_EQ(event_wait(), EVENT_FRAME);
    }
    // A key and a tick in one pump, as SDL delivers them: the close the key leads to comes before the frame.
    SDL_Delay(50);
    push_key(SDLK_ESCAPE, KMOD_NONE);
    EXPECT_EQ(event_wait(), (PlatformEvent{EVENT_KEY, {KEY_ESCAPE, false}}));
    event_post_close();
    EXPECT_EQ(event_wait(), EVENT_CLOSE);
    EXPECT_EQ(event_wait(), EVENT_FRAME);
}

// The picture in columns of one pixel, black and white taking turns, presented and read back along the output's
// middle row.
std::vector<Uint32> middle_row_of_stripes()
{
    uint8_t* const pixels = display_back_buffer();
    EXPECT_NE(pixels, nullptr);
    if (pixels == nullptr) {
        return {};
    }
    const int32_t pitch = display_pitch();
    for (int y = 0; y < SURFACE_HEIGHT; ++y) {
        for (int x = 0; x < SURFACE_WIDTH; ++x) {
            pixels[y * pitch + x] = static_cast<uint8_t>(1 + x % 2);
        }
    }
    PaletteEntry entries[PALETTE_SIZE] = {};
    entries[2] = {0xFF, 0xFF, 0xFF, 0};
    EXPECT_EQ(display_present(entries), PRESENT_OK);
    SDL_Renderer* renderer = SDL_GetRenderer(sdl_window);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    std::vector<Uint32> row(static_cast<size_t>(width));
    const SDL_Rect middle{0, height / 2, width, 1};
    SDL_RenderReadPixels(renderer, &middle, SDL_PIXELFORMAT_ARGB8888, row.data(), 4 * width);
    for (Uint32& argb : row) {
        argb &= 0xFFFFFFu;
    }
    return row;
}

// The share of a row's pixels that are pure black or white, not a blend.
double pure_share(const std::vector<Uint32>& row)
{
    const auto pure = std::count_if(row.begin(), row.end(), [](Uint32 rgb) { return rgb == 0 || rgb == 0xFFFFFFu; });
    return row.empty() ? 0 : static_cast<double>(pure) / static_cast<double>(row.size());
}

// The sharp scaling copies each picture pixel to a whole block and blends only where two blocks meet: of stripes
// one pixel wide, some screen pixels come out pure and some blended, none blurred further. A window resized, then
// full screen and back, shows each size exactly as a display opened at it does.
TEST_F(SdlBackend, TheSharpScalingAfterAResizeAndFullScreenIsThatOfAFreshStart)
{
    DisplayStep failed_step{};
    HostReason reason{};
    ASSERT_TRUE(display_open(SCALING_SHARP, &failed_step, &reason)) << reason.text;
    const std::vector<Uint32> full_screen = middle_row_of_stripes();
    const double share = pure_share(full_screen);
    EXPECT_GT(share, 0.3) << "the smooth step blurs further than where two blocks meet";
    EXPECT_LT(share, 0.9) << "no smooth step: pixels of uneven widths";
    display_close();
    window_close();
    ASSERT_TRUE(window_open("sdl test", WINDOW_RESIZABLE, &reason)) << reason.text;
    SDL_SetWindowSize(sdl_window, 1400, 1000);
    SDL_PumpEvents();
    ASSERT_TRUE(display_open(SCALING_SHARP, &failed_step, &reason)) << reason.text;
    const std::vector<Uint32> large = middle_row_of_stripes();
    ASSERT_EQ(large.size(), 1400u);
    display_close();

    ASSERT_TRUE(display_open(SCALING_SHARP, &failed_step, &reason)) << reason.text;
    SDL_SetWindowSize(sdl_window, 640, 480);
    SDL_PumpEvents();
    EXPECT_EQ(pure_share(middle_row_of_stripes()), 1.0) << "the picture's own size: every pixel copied";
    SDL_SetWindowSize(sdl_window, 1400, 1000);
    SDL_PumpEvents();
    EXPECT_EQ(middle_row_of_stripes(), large) << "resized";
    window_toggle_full_screen();
    SDL_PumpEvents();
    EXPECT_EQ(middle_row_of_stripes(), full_screen) << "full screen";
    window_toggle_full_screen();
    SDL_PumpEvents();
    EXPECT_EQ(middle_row_of_stripes(), large) << "back from full screen";
}

// The row a module reaches `ms` milliseconds into its play, counted from its start: order x 64 + row.
int row_at(const std::string& path, uint64_t ms)
{
    std::string why;
    openmpt_module* module = module_open(path.c_str(), &why);
    EXPECT_NE(module, nullptr) << why;
    uint64_t rendered = 0;
    module_render_until(module, ms * MUSIC_RATE / 1000, &rendered, nullptr, nullptr);
    const MusicPosition position = module_position(module);
    module_close(module);
    return position.order * 64 + position.row;
}

// With a sound device, each chunk of 128 frames the audio thread renders is published with the position it left
// the module at, and what is heard lies one device buffer behind. Paused, the device stops between two of its
// buffers: the heard positions at every latency back from there are the module's own after whole buffers of
// chunks, as rendering the module here chunk by chunk tells.
TEST_F(SdlBackend, TheHeardPositionIsTheModulesAtTheEndOfEachRenderedChunk)
{
    std::string folder = (std::filesystem::temp_directory_path() / "lv-sdl-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/lv.xm";
    const std::vector<uint8_t> module = small_module(8, 64, 1, 125);  // rows of 20 ms, some seven chunks
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(module.data(), 1, module.size(), file);
    std::fclose(file);

    constexpr int CHUNK = 128;
    constexpr int HELD = 256;  // the chunks the position's history holds
    std::string why;
    openmpt_module* reference = module_open(path.c_str(), &why);
    ASSERT_NE(reference, nullptr) << why;
    // The row reached after k chunks, as order x 64 + row, for less than the 3528 chunks after which the
    // module plays the same again.
    std::vector<int> after_chunks = {0};
    std::vector<int16_t> sound(2 * CHUNK);
    for (int k = 1; k < 3000; k++) {
        module_render(reference, MUSIC_RATE, CHUNK, sound.data());
        const MusicPosition position = module_position(reference);
        after_chunks.push_back(position.order * 64 + position.row);
    }
    module_close(reference);

    HostReason reason{};
    ASSERT_EQ(music_start(path.c_str(), MUSIC_TO_DEVICE, &reason), MUSIC_PLAYING) << reason.text;
    SDL_Delay(1000);  // more chunks than the history holds
    music_pause(true);
    std::vector<int> heard;  // at a latency of 0, 1, 2 ... chunks
    for (int j = 0; j < HELD - 8; j++) {
        const MusicPosition position = heard_position(static_cast<uint32_t>(j * CHUNK));
        heard.push_back(position.order * 64 + position.row);
    }
    music_stop();
    std::filesystem::remove_all(folder);
    // The chunks rendered so far: those whose positions, newest first, are the ones heard.
    std::vector<int> rendered;
    for (int k = static_cast<int>(heard.size()); k < static_cast<int>(after_chunks.size()); k++) {
        bool same = true;
        for (size_t j = 0; j < heard.size() && same; j++) {
            same = after_chunks[static_cast<size_t>(k) - j] == heard[j];
        }
        if (same) {
            rendered.push_back(k);
        }
    }
    ASSERT_EQ(rendered.size(), 1u) << "the heard positions match the module's after one count of chunks alone";
    EXPECT_EQ(rendered[0] % 4, 0) << rendered[0] << " chunks: not whole device buffers of 512 frames";
}

// --no-sound: the music's clock starts once the module is read, however long that takes, and stands still
// through every pause, the second as the first, so the position is the one the module's own clock gives for the
// time played.
TEST_F(SdlBackend, SilentMusicKeepsTheModulesClockThroughASlowLoadAndTwoPauses)
{
    std::string folder = (std::filesystem::temp_directory_path() / "lv-sdl-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    // Rows of 40 ms; the module played holds a sample of 96 MB that takes a while to read, and the one that
    // tells the rows only a short one.
    const std::string path = folder + "/lv.xm";
    const std::string clock_path = folder + "/clock.xm";
    for (const auto& [name, sample_bytes] : {std::pair{path, 96u << 20}, {clock_path, 4u}}) {
        const std::vector<uint8_t> module = small_module(8, 64, 2, 125, sample_bytes);
        std::FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(module.data(), 1, module.size(), file);
        std::fclose(file);
    }

    HostReason reason{};
    ASSERT_EQ(music_start(path.c_str(), MUSIC_SILENT, &reason), MUSIC_PLAYING) << reason.text;
    const uint64_t started = SDL_GetTicks64();
    uint64_t paused_ms = 0;
    const auto expect_at_the_modules_row = [&](const char* when) {
        const MusicPosition position = music_position();
        const int expected = row_at(clock_path, SDL_GetTicks64() - started - paused_ms);
        EXPECT_NEAR(position.order * 64 + position.row, expected, 1) << when;
    };
    expect_at_the_modules_row("once started");
    for (const char* pause : {"the first pause", "the second pause"}) {
        SDL_Delay(200);
        expect_at_the_modules_row(pause);
        const MusicPosition held = music_position();
        const uint64_t paused_at = SDL_GetTicks64();
        music_pause(true);
        SDL_Delay(150);
        music_pause(true);  // asked again while paused: the pause still counts from its start
        SDL_Delay(150);
        const MusicPosition still = music_position();
        EXPECT_EQ(still.order * 64 + still.row, held.order * 64 + held.row) << pause;
        music_pause(false);
        paused_ms += SDL_GetTicks64() - paused_at;
        expect_at_the_modules_row(pause);
    }
    SDL_Delay(200);
    expect_at_the_modules_row("at the end");
    music_stop();
    std::filesystem::remove_all(folder);
}

TEST_F(SdlBackend, PresentShowsTheBackBufferThroughThePaletteScaledToTheScreen)
{
    DisplayStep failed_step{};
    HostReason reason{};
    ASSERT_TRUE(display_open(SCALING_SHARP, &failed_step, &reason)) << reason.text;
    const int32_t pitch = display_pitch();
    ASSERT_GE(pitch, SURFACE_WIDTH);

    // Left half index 1, right half index 2.
    uint8_t* const pixels = display_back_buffer();
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < SURFACE_HEIGHT; ++y) {
        for (int x = 0; x < SURFACE_WIDTH; ++x) {
            pixels[y * pitch + x] = x < SURFACE_WIDTH / 2 ? 1 : 2;
        }
    }
    PaletteEntry entries[PALETTE_SIZE] = {};
    entries[1] = {0x10, 0x20, 0x30, 0};
    entries[2] = {0xF0, 0xE0, 0xD0, 0};
    ASSERT_EQ(display_present(entries), PRESENT_OK);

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
}

TEST_F(SdlBackend, LostSurfacesGiveNoBackBufferUntilRestored)
{
    DisplayStep failed_step{};
    HostReason reason{};
    ASSERT_TRUE(display_open(SCALING_SHARP, &failed_step, &reason)) << reason.text;
    const PaletteEntry black[PALETTE_SIZE] = {};
    sdl_display_lost();
    EXPECT_EQ(display_back_buffer(), nullptr);
    EXPECT_EQ(display_present(black), PRESENT_LOST);
    EXPECT_TRUE(display_restore());
    EXPECT_NE(display_back_buffer(), nullptr);
    EXPECT_EQ(display_present(black), PRESENT_OK);
}

// No display at all: SDL settles on a driver that draws nowhere, which the demo refuses unless asked for by name.
TEST(SdlNoDisplay, ADriverThatShowsNothingIsRefusedUnlessAskedFor)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    HostReason reason{};
    ASSERT_TRUE(window_open("asked", WINDOW_FULL_SCREEN, &reason)) << reason.text;
    window_close();
    SDL_Quit();

    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    // A socket path in a fresh folder of the test's own: any display number may be another program's server.
    std::string folder = (std::filesystem::temp_directory_path() / "lv-sdl-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string display = folder + "/no-server";
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_FALSE(window_open("not asked", WINDOW_FULL_SCREEN, &reason));
    EXPECT_EQ(std::string(reason.text), "there is no display: DISPLAY names \"" + display +
                                            "\", but no X server answers there (SDL: x11 not available)");
    rmdir(folder.c_str());
}

}  // namespace
