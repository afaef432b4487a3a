// The decoded picture record and the image slots that start-up fills and the scenes draw from.
#pragma once

#include <cstdint>

enum ImageKind : uint8_t {
    IMAGE_MAPPED = 0,  // colour-mapped: each byte is 255 minus the colour-map index
    IMAGE_GRAY = 1,
    IMAGE_RGB = 2,
};

struct Image {
    uint8_t kind;
    uint16_t width;
    uint16_t height;
    uint8_t* pixels;       // top row first, rows of `width` pixels, no gap
    uint8_t* cmap_planes;  // colour-mapped only: three planes of 256 bytes, file order
    uint8_t* cmap_rgb6;    // colour-mapped only: 256 red, green, blue triples of 6 bits
};

// Single slots are named after the file stem; groups that scenes index are arrays
// whose element k holds the file numbered k + 1 (pic[0] is "pic1.tga").
extern Image junkn[3];
extern Image img_wavnoize;
extern Image myface[2];
extern Image img_lv0;
extern Image img_lv1;
extern Image img_lv2;
extern Image tvjunk[5];
extern Image img_mapper;  // the wave table
extern Image pic[7];
extern Image img_ascii;
extern Image img_lines1;
extern Image img_lines2;
extern Image img_lines3;
extern Image img_lines4;
extern Image img_mixer;
extern Image img_circle;
extern Image img_circles;
extern Image img_int1;
extern Image img_int1_;
extern Image img_32lines;
extern Image to[4];
extern Image img_titles;
extern Image img_vostra;
extern Image img_alien;
extern Image img_fade;

// The wave table's bytes: wave() reads img_mapper's pixels as one flat table of this many, and start-up refuses
// a smaller picture.
constexpr int32_t WAVE_TABLE_SIZE = 65536;

// The 65,536-byte colour table, 256 rows of 256 bytes; null until loaded.
extern uint8_t* coltab;
