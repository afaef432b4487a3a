// Layer scenes 4 to 6: backgrounds pic[4] to pic[6] and their blit lists, one call per row in drawing order.
// None of them reads a flag bit, and none of their cycle_step or wave values can exceed 255.
#include "engine/blit.h"
#include "engine/wave.h"
#include "scenes/layer_scenes.h"
#include "scenes/scene_flags.h"

void layer_scene_4(int32_t /*phase*/, int32_t delta, int32_t /*flags*/)
{
    const int32_t c = advance_scene_clock(layer_clock[4], delta);
    // With a shift above 10 the columns between the strip and the shifted copy keep the target's old content.
    blit(0, 0, 10, 400, &pic[4], 0, 0, BLEND_COPY);
    blit(cycle_step(c, 20, 6), 0, 640, 400, &pic[4], 0, 0, BLEND_COPY);
    blit(0, -cycle_step(c, 100, 2), 640, 100, &img_wavnoize, 0, 0, BLEND_ADD);
    blit(0, 50, 640, 200, &junkn[cycle_step(c, 3, 10)], 0, 50, BLEND_XOR);
    blit(0, 100, 640, 50, &pic[4], 0, 100, BLEND_COPY);
    blit(0, 300 - wave(c, 5, 100), 640, 50, &pic[4], 0, 300 - wave(c, 5, 100), BLEND_COPY);
}

void layer_scene_5(int32_t /*phase*/, int32_t delta, int32_t /*flags*/)
{
    const int32_t c = advance_scene_clock(layer_clock[5], delta);
    blit(0, 0, 640, 400, &pic[5], 0, 0, BLEND_COPY);
    blit(0, cycle_step(c, 20, 5), 640, 400, &pic[5], 0, 0, BLEND_ADD);
    blit(250, 10, -1, -1, &to[cycle_step(c, 4, 10)], 0, 0, BLEND_COPY);
    blit(251, 11, -1, -1, &to[cycle_step(c, 4, 10)], cycle_step(c, 10, 5), cycle_step(c, 10, 5), BLEND_XOR);
    blit(290, 10, 250, -1, &to[cycle_step(c, 4, 10)], 40, 0, BLEND_ADD);
    blit(0, -cycle_step(c, 100, 2), 50, -1, &img_lines1, 0, 0, BLEND_XOR);
    blit(0, 400 - cycle_step(c, 100, 2), 50, -1, &img_lines1, 0, 0, BLEND_XOR);
    blit(75, 0, 150, 150 + cycle_step(c, 100, 1), &img_wavnoize, cycle_step(c, 100, 1), cycle_step(c, 100, 1),
         BLEND_SHADE);
}

void layer_scene_6(int32_t /*phase*/, int32_t delta, int32_t /*flags*/)
{
    const int32_t c = advance_scene_clock(layer_clock[6], delta);
    const int32_t s = cycle_step(c, 100, 1);  // c mod 100: the scroll of the tiles and the strips
    blit(0, 0, 640, 400, &pic[6], 0, 0, BLEND_COPY);
    blit(cycle_step(c, 30, 5), wave(c, 5, 50), 640, 100, &pic[6], 0, 0, BLEND_COPY);
    blit(cycle_step(c + 100, 20, 4), 150 + wave(c + 10000, 8, 50), 640, 100, &pic[6], 0, 150, BLEND_COPY);
    blit(cycle_step(c + 1000, 25, 7), 250 + wave(c + 6666, 12, 80), 640, 100, &pic[6], 0, 250, BLEND_COPY);

    blit(50, 175, 50, 50, &img_wavnoize, 0, 400 - s, BLEND_COPY);
    blit(150, 175, 50, 50, &img_wavnoize, 0, 400 - s, BLEND_COPY);
    blit(250, 175, 50, 50, &img_wavnoize, 0, 390 - s, BLEND_COPY);
    blit(350, 175, 50, 50, &img_wavnoize, 0, 380 - s, BLEND_COPY);
    blit(450, 175, 50, 50, &img_wavnoize, 0, 370 - s, BLEND_COPY);
    blit(550, 175, 50, 50, &img_wavnoize, 0, 360 - s, BLEND_COPY);

    blit(50, 75, 50, 50, &img_wavnoize, 0, 400 - s, BLEND_COPY);
    blit(150, 75, 50, 50, &img_wavnoize, 0, 400 - s, BLEND_COPY);
    blit(250, 75, 50, 50, &img_wavnoize, 0, 390 - s, BLEND_COPY);
    blit(350, 75, 50, 50, &img_wavnoize, 0, 380 - s, BLEND_COPY);
    blit(450, 75, 50, 50, &img_wavnoize, 0, 370 - s, BLEND_COPY);
    blit(550, 75, 50, 50, &img_wavnoize, 0, 360 - s, BLEND_COPY);

    blit(50, 275, 50, 50, &img_wavnoize, 0, 400 - s, BLEND_COPY);
    blit(150, 275, 50, 50, &img_wavnoize, 0, 400 - s, BLEND_COPY);
    blit(250, 275, 50, 50, &img_wavnoize, 0, 390 - s, BLEND_COPY);
    blit(350, 275, 50, 50, &img_wavnoize, 0, 380 - s, BLEND_COPY);
    blit(450, 275, 50, 50, &img_wavnoize, 0, 370 - s, BLEND_COPY);
    blit(550, 275, 50, 50, &img_wavnoize, 0, 360 - s, BLEND_COPY);

    blit(100, 125, 450, 50, &img_lines3, 0, 360 - s, BLEND_XOR);
    blit(100, 225, 450, 50, &img_lines2, 0, 360 - s, BLEND_XOR);
}
