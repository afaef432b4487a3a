// The asset set in load order: each picture file, the slot it fills, the pixels its reader needs and the extent
// the scenes are designed to show of it.
#include "assets/asset_set.h"

#include "common/geometry.h"
#include "common/image.h"

// wave() indexes the table up to 65,535.
constexpr uint32_t WAVE_TABLE_PIXELS = WAVE_TABLE_SIZE;
// The wipes read the mask as 400 rows of 640.
constexpr uint32_t FADE_MASK_PIXELS = BAND_WIDTH * BAND_HEIGHT;
// The long dissolve reads up to index 255 + 399 x 1280 + 639 = 511,614.
constexpr uint32_t MIX_MASK_PIXELS = 255 + (BAND_HEIGHT - 1) * 2 * BAND_WIDTH + BAND_WIDTH;
// The last index plus one, as a pixel count: 255 + 399 x 1280 + 640 = 511,615. Changing BAND_WIDTH
// or BAND_HEIGHT stops the build here, so the mixer row's minimum can't move unnoticed.
static_assert(MIX_MASK_PIXELS == 511615);

// clang-format off
constexpr AssetEntry asset_table[ASSET_IMAGE_COUNT] = {
    // position  file            slot            at least (pixels)  at least (width, height)
    /*  1 */ {"junkn1.tga",   &junkn[0],      0,                   640, 250},
    /*  2 */ {"junkn2.tga",   &junkn[1],      0,                   640, 250},
    /*  3 */ {"junkn3.tga",   &junkn[2],      0,                   640, 250},
    /*  4 */ {"wavnoize.tga", &img_wavnoize,  0,                   640, 500},
    /*  5 */ {"myface1.tga",  &myface[0],     0,                   640, 400},
    /*  6 */ {"myface2.tga",  &myface[1],     0,                   640, 400},
    /*  7 */ {"lv0.tga",      &img_lv0,       0,                     0,   0},
    /*  8 */ {"lv1.tga",      &img_lv1,       0,                     0,   0},
    /*  9 */ {"lv2.tga",      &img_lv2,       0,                     0,   0},
    /* 10 */ {"tvjunk1.tga",  &tvjunk[0],     0,                   640, 400},
    /* 11 */ {"tvjunk2.tga",  &tvjunk[1],     0,                   640, 400},
    /* 12 */ {"tvjunk3.tga",  &tvjunk[2],     0,                   640, 400},
    /* 13 */ {"tvjunk4.tga",  &tvjunk[3],     0,                   640, 400},
    /* 14 */ {"tvjunk5.tga",  &tvjunk[4],     0,                   640, 400},
    /* 15 */ {"mapper.tga",   &img_mapper,    WAVE_TABLE_PIXELS,   256, 256},
    /* 16 */ {"pic1.tga",     &pic[0],        0,                   640, 400},
    /* 17 */ {"pic2.tga",     &pic[1],        0,                   640, 400},
    /* 18 */ {"pic3.tga",     &pic[2],        0,                   640, 400},
    /* 19 */ {"pic4.tga",     &pic[3],        0,                   640, 400},
    /* 20 */ {"pic5.tga",     &pic[4],        0,                   640, 400},
    /* 21 */ {"pic6.tga",     &pic[5],        0,                   640, 400},
    /* 22 */ {"pic7.tga",     &pic[6],        0,                   640, 400},
    /* 23 */ {"ascii.tga",    &img_ascii,     0,                   640, 560},
    /* 24 */ {"lines1.tga",   &img_lines1,    0,                    50, 400},
    /* 25 */ {"lines2.tga",   &img_lines2,    0,                   740, 410},
    /* 26 */ {"lines3.tga",   &img_lines3,    0,                   450, 410},
    /* 27 */ {"lines4.tga",   &img_lines4,    0,                   400, 130},
    /* 28 */ {"mixer.tga",    &img_mixer,     MIX_MASK_PIXELS,     640, 800},
    /* 29 */ {"circle.tga",   &img_circle,    0,                     0,   0},
    /* 30 */ {"circles.tga",  &img_circles,   0,                  1240, 450},
    /* 31 */ {"int1.tga",     &img_int1,      0,                   256, 256},
    /* 32 */ {"int1_.tga",    &img_int1_,     0,                   100, 256},
    /* 33 */ {"32lines.tga",  &img_32lines,   0,                   256, 264},
    /* 34 */ {"to1.tga",      &to[0],         0,                   290, 150},
    /* 35 */ {"to2.tga",      &to[1],         0,                   290, 150},
    /* 36 */ {"to3.tga",      &to[2],         0,                   290, 150},
    /* 37 */ {"to4.tga",      &to[3],         0,                   290, 150},
    /* 38 */ {"titles.tga",   &img_titles,    0,                     0,   0},
    /* 39 */ {"vostra.tga",   &img_vostra,    0,                     0,   0},
    /* 40 */ {"alien.tga",    &img_alien,     0,                     0,   0},
    /* 41 */ {"fade.tga",     &img_fade,      FADE_MASK_PIXELS,    640, 400},
};
// clang-format on

namespace {

// A picture drawn to its designed extent must also be one that start-up accepts.
constexpr bool extents_cover_readers()
{
    for (const AssetEntry& asset : asset_table) {
        if (uint32_t{asset.min_width} * asset.min_height < asset.min_pixels) {
            return false;
        }
    }
    return true;
}

}  // namespace
static_assert(extents_cover_readers());
