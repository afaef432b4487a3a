// Start-up, the message loop and shutdown: the demo from its first call to its exit status.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The order whose arrival ends the demo.
constexpr int32_t END_ORDER = 11;

// To the sound device unless the command line asked for silence.
extern MusicOutput music_output;
// What the message of a missing sound device adds.
constexpr const char* NO_SOUND_HINT = "lumen_vessel --no-sound plays the demo without sound";

// The shell as at process start: what a run left open closed (the window, the display, an unfinished position
// log) and every global of the shell back to its first value.
void shell_reset();

// The whole demo; the process's exit status, 0 on every path.
int demo_main();

// demo_main in parts, for a host that runs its own loop and hands the demo one event per call.
// Window, display, frame timer, loading and music; false when start-up stopped (the status is still 0).
bool demo_start();
// One turn of the message loop: the music position read, order 11 looked at, the event handed on.
void demo_handle(PlatformEvent event);
// After the window's end has ended the loop.
void demo_finish();

// 1 when every loading step succeeded, 0 when any failed; every step runs either way.
int32_t load_assets(int32_t pitch);
// Every picture and the colour table freed: the demo keeps them to its end, a reset does not.
void unload_assets();
void alloc_layers();
void free_layers();
[[noreturn]] void fatal_exit(const char* message);
