// Control of the in-memory backend: what a test or the offline capture scripts, and what it observes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// An input message that arrives once this many timer messages have been taken.
struct ScriptedInput {
    uint32_t after_timers;
    Message message;
};

// The position the audio reports from this clock reading on (until the next entry's).
struct ScriptedPosition {
    uint32_t from_ms;
    uint32_t position;  // order in the low 16 bits, row in the high 16 bits
};

// One lock's answer: a failure code, or DISPLAY_OK with the surface's pixels or with a null address.
struct ScriptedLock {
    int32_t result;
    bool null_pixels;
};

// The visible surface and its palette, each time a palette upload brings a picture to the screen.
using PresentHook = void (*)(void* context, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette);
// Every block of audio rendered in lock-step with the clock.
using AudioHook = void (*)(void* context, const int16_t* stereo, uint32_t frames);
// Timer message `index` (from 0) is being handed out, its clock already paced; a replay moves the clock and the
// scripted position from here.
using TimerHook = void (*)(void* context, uint32_t index);

// Read as the backend goes: fill it in before starting the shell.
struct HeadlessScript {
    // Window and messages
    bool window_fails = false;
    bool timer_fails = false;
    std::vector<ScriptedInput> inputs;  // in arrival order
    // Timer message i sets the clock to its reading at timer message 0 plus floor(i * 1000 / timer_rate).
    uint32_t timer_rate = 100;
    uint32_t timer_limit = 100000;  // one more timer message aborts: the shell never ended
    TimerHook timer = nullptr;
    void* timer_context = nullptr;

    // Display
    int32_t pitch = 640;
    int failing_step = 0;  // set-up call 1 to 9, in the shell's order; 0 for none
    int32_t failing_code = DISPLAY_FAILED;
    std::vector<ScriptedLock> locks;  // one per lock in order; then every lock succeeds
    std::vector<int32_t> flips;       // one per flip in order; then every flip is accepted
    int32_t restore_result = DISPLAY_OK;
    PresentHook present = nullptr;
    void* present_context = nullptr;

    // Audio
    bool audio_init_fails = false;
    // Positions from the module file really loaded and rendered in lock-step with the clock;
    // otherwise from `positions`, with the module never opened.
    bool module_positions = false;
    std::vector<ScriptedPosition> positions;
    AudioHook audio = nullptr;
    void* audio_context = nullptr;

    bool keep_log = true;
};

extern HeadlessScript headless_script;

// The virtual clock. Nothing moves it but the timer messages (and whoever sets it).
extern uint32_t headless_clock;

// Every platform call, one line each, in order: "lock", "flip", "position", "default MSG_TIMER", ...
extern std::vector<std::string> headless_log;

// Appends to the log unless keep_log is off.
void headless_note(const std::string& line);
