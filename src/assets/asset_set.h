// The demo's fixed asset set: the table of its 41 pictures in load order, and the steps that load them.
#pragma once

#include <cstdint>
#include <string>

#include "common/image.h"

struct AssetEntry {
    const char* file;  // as the set names it; looked up upper-cased
    Image* slot;
    uint32_t min_pixels;  // width x height its reader addresses, 0 where the blitter clips every read
    // The extent the scenes' blits are designed to show of it, 0 x 0 where they show the whole picture. Start-up
    // does not refuse a smaller one, since the blitter clips; lv-gen draws at least this, and the tests hold
    // their stand-ins to it (tools/lv-gen/README.md says why each is needed).
    uint16_t min_width;
    uint16_t min_height;
};

constexpr int ASSET_IMAGE_COUNT = 41;

// Load order; the colour table comes before all of them.
extern const AssetEntry asset_table[ASSET_IMAGE_COUNT];

// Looks the name up and, when its last three characters are "TGA", decodes it into slot.
void load_image(const char* name, Image* slot);
// load_image for every row of asset_table, in order, refusing a picture smaller than its minimum.
void load_images();

// Decodes the picture of entry_bytes bytes at offset of path into slot (decode_tga) and judges its size; empty when
// it may be drawn, else why not.
std::string image_problem(const char* path, int32_t offset, uint32_t entry_bytes, Image* slot, uint32_t min_pixels);
