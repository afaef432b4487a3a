// Tests that can't run under user-mode emulation, as a cross build's ctest runs them (LV_UNDER_EMULATION set):
// there the host starts every program a test starts, and it can run no program of the target's by itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

inline bool under_emulation()
{
    return std::getenv("LV_UNDER_EMULATION") != nullptr;
}

// Skips the test with its reason, under emulation alone.
#define SKIP_UNDER_EMULATION(reason)                              \
    if (under_emulation()) {                                      \
        GTEST_SKIP() << "under user-mode emulation " << (reason); \
    }
