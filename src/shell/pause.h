// Pause: the demo's clock and the music stop together and go on together, so the pictures stay in step with the
// music however long the pause. Frames go on being drawn meanwhile, the same picture each time.
#pragma once

#include <cstdint>

// Not paused, and never was: as at process start.
void pause_reset();
void toggle_pause();
// The platform's clock less the time spent paused: what the frame tick reads.
uint32_t demo_clock();
// The demo's clock reads `reading` now and counts on from there (or stands there while paused): a seek's jump.
void demo_clock_set(uint32_t reading);
