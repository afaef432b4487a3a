// Start-up, the message loop and shutdown: the demo from its first call to its exit status.
#pragma once

#include <cstdint>

// The order whose arrival ends the demo.
constexpr int32_t END_ORDER = 11;

extern uint32_t music_handle;

// The whole demo; the process's exit status, 0 on every path.
int demo_main();
// 1 when every loading step succeeded, 0 when any failed; every step runs either way.
int32_t load_assets(int32_t pitch);
void alloc_layers();
void free_layers();
[[noreturn]] void fatal_exit(const char* message);
