// The position of the sound being heard, for every backend that plays to a device: what was rendered is
// published chunk by chunk (by SDL's audio thread; on the web by the page, from the worklet's messages), and the
// main thread looks up what left the renderer one device buffer ago, without a lock between them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The renderer's side only: a chunk of `frames` has been rendered, which left the module at `position`.
void heard_publish(uint32_t frames, MusicPosition position);
// The position of the frame being heard when `latency_frames` rendered frames are still on their way to the
// listener: that of the last chunk ended by then, or the starting position while the start is still being heard.
MusicPosition heard_position(uint32_t latency_frames);
// Forgets every chunk, with the audio thread stopped.
void heard_reset();
// Forgets every chunk, with the renderer kept out, for a renderer that goes on from `start`: heard from the
// moment its first chunk has gone the latency's way.
void heard_restart(MusicPosition start);
