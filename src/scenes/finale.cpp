// The finale: mix_scene_b underneath, then the noise frame, int1 with its scrolling lines, and the titles.
#include "scenes/finale.h"

#include "engine/blit.h"
#include "engine/timeline.h"
#include "engine/wave.h"
#include "scenes/mix_scenes.h"
#include "scenes/scene_flags.h"

int32_t finale_clock;

void finale_scene(int32_t phase, int32_t delta, int32_t flags)
{
    if (phase == PHASE_START) {
        finale_clock = 0;
    }
    const int32_t f = advance_scene_clock(finale_clock, delta);
    mix_scene_b(phase, delta, flags);
    // The second noise blit reads, at each pixel, the byte the first just copied there: the xor leaves a
    // 5-pixel noise border around a square of zeros.
    blit(160, 40, 320, 320, &img_wavnoize, 0, cycle_step(f, 10, 30), BLEND_COPY);
    blit(165, 45, 310, 310, &img_wavnoize, 5, 5 + cycle_step(f, 10, 30), BLEND_XOR);
    blit(192, 72, -1, -1, &img_int1, 0, 0, BLEND_COPY);
    blit(192, 72, 256, 256, &img_32lines, 0, cycle_step(f, 8, 4), BLEND_XOR);
    blit(232, 54, -1, -1, &img_lv1, 0, 0, BLEND_INVERT);
    blit(292, 335, -1, -1, &img_vostra, 0, 0, BLEND_INVERT);
    blit(161, 370, -1, -1, &img_titles, 0, 0, BLEND_COPY);
    blit(161, 376, -1, -1, &img_titles, 0, 0, BLEND_INVERT);
}
