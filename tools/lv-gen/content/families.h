// The picture makers, one family per file; the asset list binds them to file names.
#pragma once

#include "tools/lv-gen/content/canvas.h"

// noise_frames.cpp
GrayPicture make_junk_frame(int frame);  // junkn1..3
GrayPicture make_wavnoize();
GrayPicture make_tv_frame(int frame);  // tvjunk1..5

// faces.cpp
GrayPicture make_face(int frame);  // myface1, myface2

// logos.cpp
GrayPicture make_lv0();
GrayPicture make_lv1();
GrayPicture make_lv2();
GrayPicture make_icon(int size);  // the program's icon, not part of lv.dat
// Where a logo's letters, its open plate (clear of ink, shadow and frame) and its glint lie, one byte a pixel,
// 1 where they do; number 0 to 2 for lv0 to lv2.
struct LogoParts {
    int width;
    int height;
    std::vector<uint8_t> letters;
    std::vector<uint8_t> plate;
    std::vector<uint8_t> glint;
};
LogoParts logo_parts(int number);

// text_pictures.cpp
GrayPicture make_ascii();
GrayPicture make_titles();
GrayPicture make_vostra();

// backgrounds.cpp
GrayPicture make_background(int number);  // pic1..7, number 1..7

// line_sheets.cpp
GrayPicture make_lines1();
GrayPicture make_lines2();
GrayPicture make_lines3();
GrayPicture make_lines4();
GrayPicture make_circle();
GrayPicture make_circles();
GrayPicture make_32lines();

// sprites.cpp
GrayPicture make_int1();
GrayPicture make_int1_();
GrayPicture make_to_frame(int frame);  // to1..4
GrayPicture make_alien();

// masks.cpp
GrayPicture make_mapper();
GrayPicture make_fade();
GrayPicture make_mixer();
