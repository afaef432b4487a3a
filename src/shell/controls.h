// The player's controls of a window of its own: steps back and on, the start, mute, the frame kept; and the
// options that start the demo elsewhere than at its start and at another volume.
#pragma once

#include <cstdint>

constexpr int32_t SEEK_STEP_MS = 5000;

extern uint32_t start_at_ms;    // --start: where the demo begins
extern int32_t volume_percent;  // --volume: 0 to 100

// As at process start: from the start, at full volume, not muted.
void controls_reset();
// After the music has started, before the first frame: the volume and the start the command line asked for.
void controls_start();
// From the moment shown, `ms` on (back when negative), held to the start and the end.
void seek_by(int32_t ms);
void toggle_mute();
