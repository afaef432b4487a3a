// The demo's module, composed in code: an original piece in FastTracker 2 XM format.
#pragma once

#include <cstdint>
#include <vector>

enum class ModuleTempo {
    DEMO,       // the real piece: order 11 at 80 to 100 seconds
    FAST_TEST,  // the same order structure at a much faster tempo, for end-to-end tests
};

// The complete "lv.xm" file. Deterministic: the same bytes on every run and machine.
std::vector<uint8_t> compose_module(ModuleTempo tempo);
