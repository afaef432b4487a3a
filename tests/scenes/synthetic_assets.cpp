// Patterned stand-ins for every picture the scenes draw, at the asset table's minimum extents, with a band and
// two layers.
#include "synthetic_assets.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "assets/asset_set.h"
#include "common/geometry.h"
#include "common/state.h"

namespace {

struct StandIn {
    Image* slot;
    uint16_t width;
    uint16_t height;
};

// The pictures the scenes show whole have no minimum extent in the asset table; their stand-ins are sized like
// the real ones.
const StandIn STAND_INS[] = {
    {&img_lv0, 160, 80},    {&img_lv1, 190, 100},  {&img_lv2, 200, 90},  {&img_circle, 110, 110},
    {&img_titles, 318, 24}, {&img_vostra, 56, 16}, {&img_alien, 96, 96},
};

StandIn stand_in(const AssetEntry& asset)
{
    for (const StandIn& s : STAND_INS) {
        if (s.slot == asset.slot) {
            return s;
        }
    }
    return {asset.slot, asset.min_width, asset.min_height};
}

std::vector<std::vector<uint8_t>> storage;
uint8_t* band;

uint8_t* allocate(size_t size)
{
    storage.emplace_back(size);
    return storage.back().data();
}

uint32_t mix_bits(uint32_t seed, int32_t x, int32_t y)
{
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

void make_image(Image& image, uint16_t width, uint16_t height, uint32_t seed)
{
    image = Image{};
    image.kind = IMAGE_GRAY;
    image.width = width;
    image.height = height;
    image.pixels = allocate(static_cast<size_t>(width) * height);
    paint_pattern(image, seed);
}

}  // namespace

void paint_pattern(Image& image, uint32_t seed)
{
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            image.pixels[y * image.width + x] = pattern_pixel(seed, x, y);
        }
    }
}

void blank_pictures()
{
    for (const AssetEntry& asset : asset_table) {
        if (asset.slot != &img_mapper && asset.slot != &img_mixer) {
            fill_image(*asset.slot, 0);
        }
    }
}

bool minimum_extent(const Image* slot, int* width, int* height)
{
    for (const AssetEntry& asset : asset_table) {
        if (asset.slot == slot) {
            *width = stand_in(asset).width;
            *height = stand_in(asset).height;
            return true;
        }
    }
    return false;
}

uint8_t pattern_pixel(uint32_t seed, int32_t x, int32_t y)
{
    return static_cast<uint8_t>(1 + mix_bits(seed, x, y) % 255);
}

uint8_t pixel_at(const Image& image, int32_t x, int32_t y)
{
    return image.pixels[y * image.width + x];
}

void fill_image(Image& image, uint8_t value)
{
    std::memset(image.pixels, value, static_cast<size_t>(image.width) * image.height);
}

void load_synthetic_assets(int32_t pitch, uint16_t largest_side)
{
    uint32_t seed = 1;
    for (const AssetEntry& asset : asset_table) {
        StandIn size = stand_in(asset);
        if (largest_side != 0 && asset.min_pixels == 0) {
            size.width = std::min(size.width, largest_side);
            size.height = std::min(size.height, largest_side);
        }
        make_image(*asset.slot, size.width, size.height, seed++);
    }
    // A smooth curve, so wave-driven positions move smoothly.
    for (int32_t k = 0; k < 65536; ++k) {
        const int32_t phase = k & 255;
        img_mapper.pixels[k] = static_cast<uint8_t>(phase < 128 ? 2 * phase : 511 - 2 * phase);
    }
    // The mask must reach both ends of the byte range.
    for (int32_t k = 0; k < img_mixer.width * img_mixer.height; ++k) {
        img_mixer.pixels[k] = static_cast<uint8_t>(mix_bits(seed, k, 0));
    }
    // Row 128 is the identity, rows below darken, rows above brighten.
    coltab = allocate(65536);
    for (int32_t row = 0; row < 256; ++row) {
        for (int32_t d = 0; d < 256; ++d) {
            coltab[row * 256 + d] = static_cast<uint8_t>(std::min(255, d * row / 128));
        }
    }
    target_pitch = pitch;
    const size_t area = static_cast<size_t>(pitch) * BAND_HEIGHT;
    layer_a = allocate(area);
    layer_b = allocate(area);
    // The band lies inside a whole surface, as on the display, so it sits where the frame tick puts it.
    band = allocate(static_cast<size_t>(pitch) * SURFACE_HEIGHT) + pitch * BAND_TOP;
    render_target = band;
}

uint8_t* synthetic_band()
{
    return band;
}

void unload_synthetic_assets()
{
    for (const AssetEntry& asset : asset_table) {
        *asset.slot = Image{};
    }
    coltab = nullptr;
    layer_a = nullptr;
    layer_b = nullptr;
    render_target = nullptr;
    target_pitch = 0;
    band = nullptr;
    storage.clear();
}
