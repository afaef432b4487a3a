// The per-image load step and the load of the whole picture set.
#include "assets/asset_set.h"

#include <cstdio>
#include <cstring>

#include "assets/archive.h"
#include "assets/tga.h"
#include "common/alloc.h"

std::string image_problem(const char* path, int32_t offset, uint32_t entry_bytes, Image* slot, uint32_t min_pixels)
{
    std::string why;
    if (decode_tga(path, offset, entry_bytes, slot, &why) != 0) {
        return why;
    }
    uint64_t pixels = static_cast<uint64_t>(slot->width) * slot->height;
    if (pixels >= min_pixels) {
        return "";
    }
    return std::to_string(slot->width) + " x " + std::to_string(slot->height) + " pixels, fewer than the " +
           std::to_string(min_pixels) + " its reader needs";
}

namespace {

// The test looks at the last three characters only, not at a dot before them.
bool names_tga(const std::string& key)
{
    return key.size() >= 3 && key.compare(key.size() - 3, 3, "TGA") == 0;
}

void load_image_at_least(const char* name, Image* slot, uint32_t min_pixels)
{
    std::string key = archive_key(name);
    int32_t offset = 0;
    uint32_t size = 0;
    // A name that failed its lookup is not decoded: its offset points at no image.
    if (!archive_locate(key.c_str(), &offset, &size) || !names_tga(key)) {
        return;
    }
    std::string problem = image_problem(ARCHIVE_PATH, offset, size, slot, min_pixels);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", ARCHIVE_PATH, key.c_str(), problem.c_str());
        load_failed = 1;
    }
}

}  // namespace

void load_image(const char* name, Image* slot)
{
    load_image_at_least(name, slot, 0);
}

void load_images()
{
    for (const AssetEntry& asset : asset_table) {
        load_image_at_least(asset.file, asset.slot, asset.min_pixels);
    }
}
