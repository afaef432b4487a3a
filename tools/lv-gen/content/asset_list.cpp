// The recipes: the slot, TGA type and maker of each picture.
#include "tools/lv-gen/content/asset_list.h"

#include <iterator>
#include <stdexcept>

#include "assets/asset_set.h"
#include "tools/lv-gen/content/families.h"

namespace {

// Sprites and logos are stored colour-mapped, everything else as grayscale; the demo decodes both.
const AssetRecipe RECIPES[] = {
    {&junkn[0], TGA_GRAY, [] { return make_junk_frame(0); }},
    {&junkn[1], TGA_GRAY, [] { return make_junk_frame(1); }},
    {&junkn[2], TGA_GRAY, [] { return make_junk_frame(2); }},
    {&img_wavnoize, TGA_GRAY, make_wavnoize},
    {&myface[0], TGA_GRAY, [] { return make_face(0); }},
    {&myface[1], TGA_GRAY, [] { return make_face(1); }},
    {&img_lv0, TGA_MAPPED, make_lv0},
    {&img_lv1, TGA_MAPPED, make_lv1},
    {&img_lv2, TGA_MAPPED, make_lv2},
    {&tvjunk[0], TGA_GRAY, [] { return make_tv_frame(0); }},
    {&tvjunk[1], TGA_GRAY, [] { return make_tv_frame(1); }},
    {&tvjunk[2], TGA_GRAY, [] { return make_tv_frame(2); }},
    {&tvjunk[3], TGA_GRAY, [] { return make_tv_frame(3); }},
    {&tvjunk[4], TGA_GRAY, [] { return make_tv_frame(4); }},
    {&img_mapper, TGA_GRAY, make_mapper},
    {&pic[0], TGA_GRAY, [] { return make_background(1); }},
    {&pic[1], TGA_GRAY, [] { return make_background(2); }},
    {&pic[2], TGA_GRAY, [] { return make_background(3); }},
    {&pic[3], TGA_GRAY, [] { return make_background(4); }},
    {&pic[4], TGA_GRAY, [] { return make_background(5); }},
    {&pic[5], TGA_GRAY, [] { return make_background(6); }},
    {&pic[6], TGA_GRAY, [] { return make_background(7); }},
    {&img_ascii, TGA_GRAY, make_ascii},
    {&img_lines1, TGA_GRAY, make_lines1},
    {&img_lines2, TGA_GRAY, make_lines2},
    {&img_lines3, TGA_GRAY, make_lines3},
    {&img_lines4, TGA_GRAY, make_lines4},
    {&img_mixer, TGA_GRAY, make_mixer},
    {&img_circle, TGA_GRAY, make_circle},
    {&img_circles, TGA_GRAY, make_circles},
    {&img_int1, TGA_GRAY, make_int1},
    {&img_int1_, TGA_GRAY, make_int1_},
    {&img_32lines, TGA_GRAY, make_32lines},
    {&to[0], TGA_MAPPED, [] { return make_to_frame(0); }},
    {&to[1], TGA_MAPPED, [] { return make_to_frame(1); }},
    {&to[2], TGA_MAPPED, [] { return make_to_frame(2); }},
    {&to[3], TGA_MAPPED, [] { return make_to_frame(3); }},
    {&img_titles, TGA_MAPPED, make_titles},
    {&img_vostra, TGA_MAPPED, make_vostra},
    {&img_alien, TGA_MAPPED, make_alien},
    {&img_fade, TGA_GRAY, make_fade},
};

}  // namespace

// The array takes its length from its initialisers, so adding or dropping a recipe without
// changing ASSET_IMAGE_COUNT to match stops the build. Only the number is compared: with one slot
// listed twice and another left out the count still agrees, and the slot left out shows up only
// when recipe_for throws for it.
static_assert(std::size(RECIPES) == ASSET_IMAGE_COUNT, "one recipe for each picture of the asset table");

// Searches the table from the top, which is enough for 41 entries. The order of the recipes
// doesn't affect which one a slot gets, unless a slot is listed twice: then the first wins.
const AssetRecipe& recipe_for(const Image* slot)
{
    for (const AssetRecipe& recipe : RECIPES) {
        // Compares addresses, not pictures: &junkn[1] finds the second recipe, while a copy of
        // that Image would find none.
        if (recipe.slot == slot) {
            // Refers into the static table, so it stays valid after the return; this needs the
            // loop variable to be a reference too, not a copy.
            return recipe;
        }
    }
    // A null slot ends here as well, since each recipe holds the address of a real picture.
    throw std::logic_error("lv-gen has no recipe for a picture of the asset table");
}
