// Layer scenes 0 to 3: backgrounds pic[0] to pic[3] and their blit lists, one call per row in drawing order.
//
// cycle_step and wave already return their low 8 bits; "% 256" is written only where that wrap changes
// the value, so a reader sees which positions fold back.
#include "engine/blit.h"
#include "engine/wave.h"
#include "scenes/layer_scenes.h"
#include "scenes/scene_flags.h"

void layer_scene_0(int32_t /*phase*/, int32_t delta, int32_t flags)
{
    // No phase resets this clock here, so the scene goes on from where its last call left it.
    const int32_t c = advance_scene_clock(layer_clock[0], delta);
    blit(0, 0, 640, 400, &pic[0], 0, 0, BLEND_COPY);
    // The left 300 columns are painted again from a wavering source position, the x wave running
    // 40 ticks ahead of the y wave.
    blit(0, 0, 300, 400, &pic[0], wave(c + 40, 2, 5), wave(c, 2, 5), BLEND_COPY);
    // 800 rows from y 300 reach far below the 400-row background; blit has to clip them.
    blit(0, 300, 640, 800, &img_wavnoize, 0, cycle_step(c, 30, 3), BLEND_ADD);
    blit(0, 0, 640, 100, &myface[cycle_step(c, 2, 15)], 0, 0, BLEND_COPY);
    blit(70, 0, 50, 300, &img_wavnoize, cycle_step(c, 30, 3), 100, BLEND_XOR);
    // The 500 steps fold at 256: step 300 gives 44, so x is 194. The bar runs from 150 to 405,
    // jumps back, and gets only to 393 before the cycle restarts.
    blit(150 + (cycle_step(c + 100, 500, 2) % 256), 0, 4, 400, &img_wavnoize, cycle_step(c, 30, 3), 100, BLEND_COPY);
    blit(400, 220, -1, -1, &img_lv2, 0, 0, BLEND_COPY);
    // Xor with a slightly shifted copy of the same picture leaves zeros wherever the overlapping
    // pixels are equal.
    blit(401 + cycle_step(c, 3, 10), 224, -1, -1, &img_lv2, 0, 0, BLEND_XOR);
    blit(440, 250, -1, -1, &img_lv0, 0, 0, BLEND_COPY);
    // The fold keeps the index inside 256 entries. 1000 is no multiple of 256, so the last pass
    // stops at entry 231 and jumps to 0.
    blit(400 + wave_table[cycle_step(c, 1000, 5) % 256] / 2, 50, 100, 100, &tvjunk[cycle_step(c, 5, 10)], 200, 100,
         BLEND_ADD);
    blit(0, 350, 640, 50, &img_ascii, 0, 100 + (cycle_step(c, 400, 2) % 256), BLEND_XOR);
    blit(200, 250, 100, 100, &img_ascii, 200, cycle_step(c, 400, 2) % 256, BLEND_XOR);
    // Puts this piece of the background back at its own place, so it must come after the face and
    // tvjunk blits that cover it.
    blit(400, 0, 80, 80, &pic[0], 400, 0, BLEND_COPY);
    if (flags & FLAG_ALIEN_OVERLAY) {
        blit(wave(c + 1010, 5, 640) % 256, wave(c + 10, 10, 400) % 256, -1, -1, &img_alien, 0, 0, BLEND_COPY);
    }
}

void layer_scene_1(int32_t /*phase*/, int32_t delta, int32_t flags)
{
    const int32_t c = advance_scene_clock(layer_clock[1], delta);
    blit(0, 0, 640, 400, &pic[1], 0, 0, BLEND_COPY);
    blit(225, 50, -1, -1, &img_lv1, 0, 0, BLEND_COPY);
    blit(50, 200, 640, 200, &junkn[cycle_step(c, 3, 10)], 0, 50, BLEND_XOR);
    blit(0, 0, 50, 200, &tvjunk[cycle_step(c, 5, 10)], 200, 200, BLEND_XOR);
    // x runs from 300 to 555, so beyond 440 the 200-pixel block crosses the right edge at 640.
    blit(300 + (cycle_step(c, 600, 5) % 256), 100, 200, 100, &img_ascii, 200, 100, BLEND_ADD);
    blit(265, 140, -1, -1, &img_circle, 0, 0, BLEND_SHADE);
    // The `to` overlay goes under the alien one.
    if (flags & FLAG_TO_OVERLAY) {
        // Moves left as the step grows, from 450 to 351, then starts again.
        blit(450 - cycle_step(c, 100, 5), 50, -1, -1, &to[cycle_step(c, 4, 10)], 0, 0, BLEND_COPY);
    }
    if (flags & FLAG_ALIEN_OVERLAY) {
        blit(5 + (wave(c + 1010, 5, 640) % 256), 5 + (wave(c + 10, 10, 400) % 256), -1, -1, &img_alien, 0, 0,
             BLEND_SHADE);
    }
}

void layer_scene_2(int32_t /*phase*/, int32_t delta, int32_t flags)
{
    const int32_t c = advance_scene_clock(layer_clock[2], delta);
    blit(0, 0, 640, 400, &pic[2], 0, 0, BLEND_COPY);
    blit(0, 0, 640, 50, &img_lines2, cycle_step(c, 100, 1), 0, BLEND_XOR);
    blit(0, 50, 400, 30, &img_lines4, 0, cycle_step(2 * c, 100, 2), BLEND_SHADE);
    // The source x falls from 100 to 1 while the top strip's rises from 0 to 99, so the two strips
    // scroll in opposite directions.
    blit(0, 350, 640, 50, &img_lines2, 100 - cycle_step(c, 100, 2), 0, BLEND_XOR);
    // The strips' x positions are plain signed remainders that run far off the left edge, not 8-bit values.
    blit(645 - (2 * c % 990), 50, 35, 300, &myface[cycle_step(c, 2, 15)], 0, 0, BLEND_XOR);
    blit(540, 50, 100, 300, &img_ascii, 200, cycle_step(c, 400, 2) % 256, BLEND_XOR);
    // x goes from 640 down to -349 over 990 ticks, so the strip has left the screen completely
    // before it returns.
    blit(640 - (c % 990), 25, 50, 350, &myface[cycle_step(c, 2, 15)], 0, 0, BLEND_COPY);
    // Set 100 pixels right of the strip above and read 100 columns further into the same picture,
    // so both move as one face with columns 50 to 99 left out.
    blit(740 - (c % 990), 25, 250, 350, &myface[cycle_step(c, 2, 15)], 100, 0, BLEND_COPY);
    if (flags & FLAG_ALIEN_OVERLAY) {
        blit(300 + (wave(c + 1010, 5, 640) % 256), wave(c + 10, 10, 400) % 256, -1, -1, &img_alien, 0, 0, BLEND_SHADE);
    }
}

void layer_scene_3(int32_t /*phase*/, int32_t delta, int32_t /*flags*/)
{
    const int32_t c = advance_scene_clock(layer_clock[3], delta);
    blit(0, 0, 640, 400, &pic[3], 0, 0, BLEND_COPY);
    // The background is added to itself, moved right by 0 to 9 pixels and changing every 10 ticks:
    // c = 57 gives 5.
    blit((c / 10) % 10, 0, 640, 400, &pic[3], 0, 0, BLEND_ADD);
    blit(0, 0, 640, 50, &img_circles, 200, 400, BLEND_ADD);
    blit(0, 0, 640, 50, &img_circles, 400 + cycle_step(c, 200, 5), 220, BLEND_XOR);
    // y climbs from 300 to 45, jumps back to 300 at step 256, and reaches 257 when the 300 steps
    // end.
    blit(0, 300 - (cycle_step(c, 300, 10) % 256), 200, -1, &tvjunk[cycle_step(c, 5, 10)], 200, 0, BLEND_XOR);
    blit(0, 50, -1, -1, &img_lv2, 0, 0, BLEND_COPY);
    blit(2, 51, -1, -1, &img_lv2, 0, 0, BLEND_XOR);
    blit(540, 50, -1, -1, &img_int1, 0, 0, BLEND_XOR);
    blit(540, -cycle_step(c, 50, 4), -1, -1, &img_int1_, 0, 0, BLEND_XOR);
    blit(540, 306, -1, -1, &img_int1, 0, 0, BLEND_XOR);
    // Both img_int1_ blits use the same step and stay 256 rows apart, matching the fixed img_int1
    // pair at 50 and 306.
    blit(540, 256 - cycle_step(c, 50, 4), -1, -1, &img_int1_, 0, 0, BLEND_XOR);
}
