// Patterned stand-ins for every picture the scenes draw, at the minimum extents, with a band and two layers.
#include "synthetic_assets.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/geometry.h"
#include "common/state.h"

namespace {

struct SlotExtent {
    Image* slot;
    int count;
    uint16_t width;
    uint16_t height;
};

// The minimum extents the blit lists read; pictures without one get a plausible size.
const SlotExtent SLOT_EXTENTS[] = {
    {pic, 7, 640, 400},         {&img_wavnoize, 1, 640, 500}, {myface, 2, 640, 400},     {tvjunk, 5, 640, 400},
    {junkn, 3, 640, 250},       {&img_ascii, 1, 640, 560},    {&img_circles, 1, 1240, 450},
    {&img_lines1, 1, 50, 400},  {&img_lines2, 1, 740, 410},   {&img_lines3, 1, 450, 410}, {&img_lines4, 1, 400, 130},
    {to, 4, 290, 150},          {&img_int1, 1, 256, 256},     {&img_32lines, 1, 256, 264}, {&img_mapper, 1, 256, 256},
    {&img_fade, 1, 640, 400},   {&img_mixer, 1, 640, 800},    {&img_lv0, 1, 160, 80},     {&img_lv1, 1, 190, 100},
    {&img_lv2, 1, 200, 90},     {&img_circle, 1, 110, 110},   {&img_int1_, 1, 100, 50},   {&img_titles, 1, 318, 24},
    {&img_vostra, 1, 56, 16},   {&img_alien, 1, 96, 96},
};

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
    for (const SlotExtent& extent : SLOT_EXTENTS) {
        for (int k = 0; k < extent.count; ++k) {
            if (&extent.slot[k] != &img_mapper && &extent.slot[k] != &img_mixer) {
                fill_image(extent.slot[k], 0);
            }
        }
    }
}

bool minimum_extent(const Image* slot, int* width, int* height)
{
    for (const SlotExtent& extent : SLOT_EXTENTS) {
        if (slot >= extent.slot && slot < extent.slot + extent.count) {
            *width = extent.width;
            *height = extent.height;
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

void load_synthetic_assets(int32_t pitch)
{
    uint32_t seed = 1;
    for (const SlotExtent& extent : SLOT_EXTENTS) {
        for (int k = 0; k < extent.count; ++k) {
            make_image(extent.slot[k], extent.width, extent.height, seed++);
        }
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
    for (const SlotExtent& extent : SLOT_EXTENTS) {
        std::fill(extent.slot, extent.slot + extent.count, Image{});
    }
    coltab = nullptr;
    layer_a = nullptr;
    layer_b = nullptr;
    render_target = nullptr;
    target_pitch = 0;
    band = nullptr;
    storage.clear();
}
