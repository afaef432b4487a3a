// The player's controls: each one a seek or the music's volume.
#include "shell/controls.h"

#include "platform/platform.h"
#include "shell/seek.h"

uint32_t start_at_ms;
int32_t volume_percent = 100;

namespace {

bool muted;

}  // namespace

void controls_reset()
{
    start_at_ms = 0;
    volume_percent = 100;
    muted = false;
}

void controls_start()
{
    if (volume_percent != 100) {
        music_volume(volume_percent);
    }
    if (start_at_ms != 0) {
        demo_seek(start_at_ms);
    }
}

void seek_by(int32_t ms)
{
    // Summed in 64 bits so that neither end wraps: at 2000 ms a step of -5000 gives -3000, which
    // is held to 0.
    const int64_t target = int64_t{demo_time_ms()} + ms;
    demo_seek(target < 0 ? 0 : static_cast<uint32_t>(target > UINT32_MAX ? UINT32_MAX : target));
}

void toggle_mute()
{
    muted = !muted;
    // volume_percent keeps its value while muted, so the next toggle goes back to 30, say, and not
    // to 100.
    music_volume(muted ? 0 : volume_percent);
}
