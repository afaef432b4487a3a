// The 41 pictures of "lv.dat": the demo's asset table gives their names, slots and load order, and the recipes
// here say how each slot is drawn and stored.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/image.h"
#include "tools/lv-gen/content/canvas.h"

enum TgaType : uint8_t {
    TGA_MAPPED = 1,  // colour-mapped
    TGA_GRAY = 3,
};

struct AssetRecipe {
    const Image* slot;  // the demo's slot it fills
    TgaType type;
    GrayPicture (*make)();
};

// The recipe for the slot; throws std::logic_error for a slot without one.
const AssetRecipe& recipe_for(const Image* slot);

struct Asset {
    std::string file;  // lower case, as the demo's table names it; the archive stores it upper-cased
    TgaType type;
    GrayPicture picture;
};

// Draws every picture, in the demo's load order.
std::vector<Asset> make_assets();
// The complete "lv.dat": the colour table, then every picture as a TGA file.
std::vector<uint8_t> make_lv_dat(const std::vector<Asset>& assets);
