// Storage of the image slots and the colour table pointer; all zero until start-up loads them.
#include "common/image.h"

Image junkn[3];
Image img_wavnoize;
Image myface[2];
Image img_lv0;
Image img_lv1;
Image img_lv2;
Image tvjunk[5];
Image img_mapper;
Image pic[7];
Image img_ascii;
Image img_lines1;
Image img_lines2;
Image img_lines3;
Image img_lines4;
Image img_mixer;
Image img_circle;
Image img_circles;
Image img_int1;
Image img_int1_;
Image img_32lines;
Image to[4];
Image img_titles;
Image img_vostra;
Image img_alien;
Image img_fade;

uint8_t* coltab;
