// Control of the in-memory backend: what a test or the offline capture scripts, and what it observes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/module_player.h"
#include "platform/platform.h"

// The press a script ends the demo with.
constexpr PlatformEvent ESCAPE_PRESSED{EVENT_KEY, {KEY_ESCAPE, false}};

// An input event that arrives once this many frame events have been taken.
struct ScriptedEvent {
    uint32_t after_frames;
    PlatformEvent event;
    // The frame timer fires in the same pump, as a host that gathers its events in batches can have it.
    bool with_frame_due = false;
};

// The position the music reports from this clock reading on (until the next entry's).
struct ScriptedPosition {
    uint32_t from_ms;
    MusicPosition position;
};

// The visible surface and its palette, each time a present brings a picture to the screen.
using PresentHook = void (*)(void* context, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette);
// Frame event `index` (from 0) is being handed out, its clock already paced; a replay moves the clock and the
// scripted position from here.
using FrameHook = void (*)(void* context, uint32_t index);

constexpr const char* HEADLESS_REASON = "the headless script says so";  // the host's reason of every scripted failure

// Read as the backend goes: fill it in before starting the shell.
struct HeadlessScript {
    // Window and events
    bool window_fails = false;
    bool frame_timer_fails = false;
    std::vector<ScriptedEvent> events;  // in arrival order
    // Frame event i sets the clock to its reading at frame event 0 plus floor(i * 1000 / frame_rate).
    uint32_t frame_rate = 100;
    uint32_t frame_limit = 100000;  // one more frame event aborts: the shell never ended
    FrameHook frame = nullptr;
    void* frame_context = nullptr;

    // Display
    int32_t pitch = 640;
    int failing_step = -1;                // a DisplayStep that fails; -1 for none
    std::vector<bool> back_buffer_fails;  // one per request in order; then every request succeeds
    std::vector<PresentResult> presents;  // one per present in order; then every present succeeds
    bool restore_fails = false;
    PresentHook present = nullptr;
    void* present_context = nullptr;

    // Music
    bool audio_fails = false;
    bool module_fails = false;
    // Positions from the module file really loaded and rendered in lock-step with the clock;
    // otherwise from `positions`, with the module never opened.
    bool module_positions = false;
    std::vector<ScriptedPosition> positions;
    SoundSink audio = nullptr;  // every block of sound rendered in lock-step with the clock
    void* audio_context = nullptr;

    bool keep_log = true;
};

extern HeadlessScript headless_script;

// The virtual clock. Nothing moves it but the frame events (and whoever sets it).
extern uint32_t headless_clock;

// Every platform call, one line each, in order: "back_buffer", "present", "music_position", ...
extern std::vector<std::string> headless_log;

// Each set-up step's name in the log, as "display_step NAME".
extern const char* const HEADLESS_STEP_NAMES[DISPLAY_STEP_COUNT];

// Appends to the log unless keep_log is off.
void headless_note(const std::string& line);

// The backend as at process start: no window, display or music, an empty queue, the clock at 0, the script
// and the log empty. The shell's own state is not the backend's: shell_reset puts it back.
void headless_reset();
