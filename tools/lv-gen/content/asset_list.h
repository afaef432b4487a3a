// The 41 pictures of "lv.dat" in the demo's load order, each with its maker and its TGA type.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/lv-gen/content/canvas.h"

enum TgaType : uint8_t {
    TGA_MAPPED = 1,  // colour-mapped
    TGA_GRAY = 3,
};

struct AssetRecipe {
    const char* file;  // lower case, as the demo names it; the archive stores it upper-cased
    TgaType type;
    GrayPicture (*make)();
};

std::span<const AssetRecipe> asset_recipes();

struct Asset {
    std::string file;
    TgaType type;
    GrayPicture picture;
};

// Draws every picture, in load order.
std::vector<Asset> make_assets();
// The complete "lv.dat": the colour table, then every picture as a TGA file.
std::vector<uint8_t> make_lv_dat(const std::vector<Asset>& assets);
