// The asset list: file, TGA type and maker of each picture, in load order.
#include "tools/lv-gen/content/asset_list.h"

#include "tools/lv-gen/content/families.h"

// Sprites and logos are stored colour-mapped, everything else as grayscale; the demo decodes both.
static const AssetRecipe RECIPES[] = {
    {"junkn1.tga", TGA_GRAY, [] { return make_junk_frame(0); }},
    {"junkn2.tga", TGA_GRAY, [] { return make_junk_frame(1); }},
    {"junkn3.tga", TGA_GRAY, [] { return make_junk_frame(2); }},
    {"wavnoize.tga", TGA_GRAY, make_wavnoize},
    {"myface1.tga", TGA_GRAY, [] { return make_face(0); }},
    {"myface2.tga", TGA_GRAY, [] { return make_face(1); }},
    {"lv0.tga", TGA_MAPPED, make_lv0},
    {"lv1.tga", TGA_MAPPED, make_lv1},
    {"lv2.tga", TGA_MAPPED, make_lv2},
    {"tvjunk1.tga", TGA_GRAY, [] { return make_tv_frame(0); }},
    {"tvjunk2.tga", TGA_GRAY, [] { return make_tv_frame(1); }},
    {"tvjunk3.tga", TGA_GRAY, [] { return make_tv_frame(2); }},
    {"tvjunk4.tga", TGA_GRAY, [] { return make_tv_frame(3); }},
    {"tvjunk5.tga", TGA_GRAY, [] { return make_tv_frame(4); }},
    {"mapper.tga", TGA_GRAY, make_mapper},
    {"pic1.tga", TGA_GRAY, [] { return make_background(1); }},
    {"pic2.tga", TGA_GRAY, [] { return make_background(2); }},
    {"pic3.tga", TGA_GRAY, [] { return make_background(3); }},
    {"pic4.tga", TGA_GRAY, [] { return make_background(4); }},
    {"pic5.tga", TGA_GRAY, [] { return make_background(5); }},
    {"pic6.tga", TGA_GRAY, [] { return make_background(6); }},
    {"pic7.tga", TGA_GRAY, [] { return make_background(7); }},
    {"ascii.tga", TGA_GRAY, make_ascii},
    {"lines1.tga", TGA_GRAY, make_lines1},
    {"lines2.tga", TGA_GRAY, make_lines2},
    {"lines3.tga", TGA_GRAY, make_lines3},
    {"lines4.tga", TGA_GRAY, make_lines4},
    {"mixer.tga", TGA_GRAY, make_mixer},
    {"circle.tga", TGA_GRAY, make_circle},
    {"circles.tga", TGA_GRAY, make_circles},
    {"int1.tga", TGA_GRAY, make_int1},
    {"int1_.tga", TGA_GRAY, make_int1_},
    {"32lines.tga", TGA_GRAY, make_32lines},
    {"to1.tga", TGA_MAPPED, [] { return make_to_frame(0); }},
    {"to2.tga", TGA_MAPPED, [] { return make_to_frame(1); }},
    {"to3.tga", TGA_MAPPED, [] { return make_to_frame(2); }},
    {"to4.tga", TGA_MAPPED, [] { return make_to_frame(3); }},
    {"titles.tga", TGA_MAPPED, make_titles},
    {"vostra.tga", TGA_MAPPED, make_vostra},
    {"alien.tga", TGA_MAPPED, make_alien},
    {"fade.tga", TGA_GRAY, make_fade},
};

std::span<const AssetRecipe> asset_recipes()
{
    return RECIPES;
}
