// The TGA decoder: the three types from small fixtures, the fixed positions, sizes and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/tga.h"
#include "common/alloc.h"
#include "tests/assets/asset_fixture.h"
#include "tests/common/descriptors.h"

namespace {

constexpr int32_t AT = 7;  // every fixture lies behind 7 bytes of other data, as in an archive

struct Header {
    uint8_t type;
    uint16_t width;
    uint16_t height;
    uint8_t id_length = 0;
    uint8_t depth = 8;
    uint8_t descriptor = 0;
};

std::vector<uint8_t> tga(const Header& h, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> file(AT, 0x5A);
    for (int field : {int(h.id_length), 0, int(h.type), 0, 0, 0, 0, 0, 0, 0, 0, 0, h.width & 0xFF, h.width >> 8,
                      h.height & 0xFF, h.height >> 8, int(h.depth), int(h.descriptor)}) {
        file.push_back(static_cast<uint8_t>(field));
    }
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Map entry e as the file stores it: blue, green, red.
std::vector<uint8_t> colour_map()
{
    std::vector<uint8_t> map;
    for (int e = 0; e < 256; e++) {
        map.insert(map.end(), {static_cast<uint8_t>(e), static_cast<uint8_t>(255 - e), static_cast<uint8_t>(e ^ 0x55)});
    }
    return map;
}

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> pixels_of(const Image& image, size_t count)
{
    return std::vector<uint8_t>(image.pixels, image.pixels + count);
}

struct TgaTest : testing::Test {
    ScratchDir dir;
    Image image = {};
    void TearDown() override
    {
        heap_allocate = cache_line_allocate;
        free_image(&image);
    }
    int decode(const std::vector<uint8_t>& file, std::string* why = nullptr)
    {
        write_bytes("image.tga", file);
        return decode_tga("image.tga", AT, static_cast<uint32_t>(file.size() - AT), &image, why);
    }
};

TEST_F(TgaTest, ColourMappedStoresComplementedIndicesAndMapsByStoredValue)
{
    // File rows bottom first: the bottom row holds indices 0, 1, 2; the top row 255, 254, 128.
    ASSERT_EQ(decode(tga({1, 3, 2}, concat(colour_map(), {0, 1, 2, 255, 254, 128}))), 0);
    EXPECT_EQ(image.kind, IMAGE_MAPPED);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(pixels_of(image, 6), (std::vector<uint8_t>{0, 1, 127, 255, 254, 253}));
    // Slot v describes map entry 255 - v: planes in file order, 6-bit triples in red, green, blue order.
    for (int v : {0, 3, 127, 252, 255}) {
        int e = 255 - v;
        EXPECT_EQ(image.cmap_planes[v], e) << v;
        EXPECT_EQ(image.cmap_planes[256 + v], 255 - e) << v;
        EXPECT_EQ(image.cmap_planes[512 + v], e ^ 0x55) << v;
        EXPECT_EQ(image.cmap_rgb6[3 * v], (e ^ 0x55) >> 2) << v;
        EXPECT_EQ(image.cmap_rgb6[3 * v + 1], (255 - e) >> 2) << v;
        EXPECT_EQ(image.cmap_rgb6[3 * v + 2], e >> 2) << v;
    }
    EXPECT_EQ(image.cmap_rgb6[2], 63);           // a blue of 255 (entry 255)
    EXPECT_EQ(image.cmap_rgb6[3 * 252 + 2], 0);  // a blue of 3 (entry 3)
}

TEST_F(TgaTest, TrueColourReversesEachPixelAndFlipsRows)
{
    // Depth says 8, yet a true-colour file is read as 3 bytes per pixel.
    ASSERT_EQ(decode(tga({.type = 2, .width = 2, .height = 2, .depth = 8}, {10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9})),
              0);
    EXPECT_EQ(image.kind, IMAGE_RGB);
    EXPECT_EQ(pixels_of(image, 12), (std::vector<uint8_t>{6, 5, 4, 9, 8, 7, 30, 20, 10, 3, 2, 1}));
    EXPECT_EQ(image.cmap_planes, nullptr);
}

TEST_F(TgaTest, GrayscaleIsAlwaysReadBottomRowFirst)
{
    // The descriptor marks the rows as stored top first; the decoder ignores it, so the picture comes out flipped.
    ASSERT_EQ(decode(tga({.type = 3, .width = 3, .height = 3, .descriptor = 0x20}, {1, 2, 3, 4, 5, 6, 7, 8, 9})), 0);
    EXPECT_EQ(image.kind, IMAGE_GRAY);
    EXPECT_EQ(pixels_of(image, 9), (std::vector<uint8_t>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
}

TEST_F(TgaTest, IdBytesAreTakenAsTheStartOfTheData)
{
    ASSERT_EQ(decode(tga({.type = 3, .width = 2, .height = 1, .id_length = 2}, {40, 41, 42, 43})), 0);
    EXPECT_EQ(pixels_of(image, 2), (std::vector<uint8_t>{40, 41}));

    free_image(&image);
    std::vector<uint8_t> map = colour_map();
    map[0] = 0xC4;  // the first "ID" byte lands in map entry 0's blue, so in slot 255
    ASSERT_EQ(decode(tga({.type = 1, .width = 1, .height = 1, .id_length = 1}, concat(map, {200}))), 0);
    EXPECT_EQ(image.cmap_planes[255], 0xC4);
    EXPECT_EQ(image.pixels[0], 55);
}

TEST_F(TgaTest, ZeroWidthOrHeightGivesAnEmptyPictureWithABuffer)
{
    const Header cases[] = {{3, 0, 5}, {2, 4, 0}, {1, 0, 0}};
    for (const Header& h : cases) {
        free_image(&image);
        ASSERT_EQ(decode(tga(h, colour_map())), 0) << int(h.type);
        EXPECT_NE(image.pixels, nullptr);
        EXPECT_EQ(image.width, h.width);
        EXPECT_EQ(image.height, h.height);
    }
    EXPECT_EQ(image.cmap_planes[255], 0);  // the type 1 case still read its map
    EXPECT_EQ(image.cmap_planes[0], 255);
}

TEST_F(TgaTest, BytesPastTheEndOfTheFileReadAsZero)
{
    ASSERT_EQ(decode(tga({3, 2, 2}, {1, 2, 3})), 0);  // one byte short
    EXPECT_EQ(pixels_of(image, 4), (std::vector<uint8_t>{3, 0, 1, 2}));

    free_image(&image);
    ASSERT_EQ(decode(tga({1, 2, 2}, concat(colour_map(), {1, 2, 3}))), 0);
    EXPECT_EQ(pixels_of(image, 4), (std::vector<uint8_t>{252, 255, 254, 253}));  // a missing 0 becomes 255
}

TEST_F(TgaTest, OtherTypesAreFailuresThatLeaveTheRecordAlone)
{
    for (uint8_t type : {0, 9, 10, 11, 32, 255}) {
        image = {.kind = 9, .width = 11, .height = 12, .pixels = nullptr, .cmap_planes = nullptr, .cmap_rgb6 = nullptr};
        std::string why;
        EXPECT_EQ(decode(tga({type, 4, 4}, std::vector<uint8_t>(800)), &why), -1) << int(type);
        EXPECT_NE(why.find("type " + std::to_string(type)), std::string::npos) << why;
        EXPECT_EQ(image.kind, 9);
        EXPECT_EQ(image.width, 11);
        EXPECT_EQ(image.height, 12);
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST_F(TgaTest, AFileThatCannotBeOpenedLeavesTheRecordAlone)
{
    image.width = 3;
    EXPECT_EQ(decode_tga("no-such.tga", 0, 100, &image), -1);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.pixels, nullptr);
}

int allocations_left;
void* fail_after_some(size_t size)
{
    return allocations_left-- > 0 ? std::malloc(size) : nullptr;
}

TEST_F(TgaTest, AFailedAllocationKeepsTheBuffersStoredBeforeIt)
{
    const struct {
        uint8_t type;
        int succeed;  // allocations that succeed before one fails
        bool pixels, planes, rgb6;
    } cases[] = {
        {1, 0, false, false, false}, {1, 1, true, false, false},  {1, 2, true, true, false},
        {2, 0, false, false, false}, {3, 0, false, false, false},
    };
    for (const auto& c : cases) {
        free_image(&image);
        allocations_left = c.succeed;
        heap_allocate = fail_after_some;
        EXPECT_EQ(decode(tga({c.type, 2, 2}, std::vector<uint8_t>(800))), -1) << int(c.type) << " " << c.succeed;
        heap_allocate = cache_line_allocate;
        EXPECT_EQ(image.pixels != nullptr, c.pixels);
        EXPECT_EQ(image.cmap_planes != nullptr, c.planes);
        EXPECT_EQ(image.cmap_rgb6 != nullptr, c.rgb6);
        EXPECT_EQ(image.width, 0);  // sizes and kind are set only on success
        EXPECT_EQ(image.kind, IMAGE_MAPPED);
    }
}

size_t largest_request;
void* record_request(size_t size)
{
    largest_request = std::max(largest_request, size);
    return std::malloc(size);
}

// An 18-byte header can declare 65,535 x 65,535; what the decoder may allocate stays bounded by its entry.
TEST_F(TgaTest, SizesTheEntryCannotFillAreRefusedBeforeAnyAllocation)
{
    const struct {
        Header header;
        size_t body;
        const char* why;  // empty when accepted
    } cases[] = {
        {{3, 65535, 65535}, 0, "65535 x 65535 pixels, more than the 16384 x 16384 a picture may have"},
        {{2, 65535, 65535}, 0, "65535 x 65535 pixels, more than the 16384 x 16384"},
        {{1, 65535, 65535}, 768, "65535 x 65535 pixels, more than the 16384 x 16384"},
        {{3, 16385, 16384}, 0, "more than the 16384 x 16384"},
        {{3, 65535, 4097}, 0, "65535 x 4097 pixels, more than the 16384 x 16384"},  // in any shape
        // The most pixels a picture may have pass that bound, and meet the entry's.
        {{3, 16384, 16384}, 0, "16384 x 16384 pixels need 268435456 bytes, more than the entry's 18"},
        {{3, 65535, 4096}, 0, "65535 x 4096 pixels need 268431360 bytes, more than the entry's 18"},
        {{3, 10, 10}, 50, "10 x 10 pixels need 100 bytes, more than the entry's 68"},
        {{2, 5, 5}, 40, "5 x 5 pixels need 75 bytes, more than the entry's 58"},
        {{3, 10, 10}, 82, ""},   // the header counts towards the entry: 100 bytes, the last 18 read as 0
        {{2, 4, 4}, 30, ""},     // 48 bytes of 48
        {{1, 30, 30}, 882, ""},  // 900 bytes of 18 + 882, the map's 768 included
    };
    const long descriptors = open_descriptors();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.header.type) << ": " << c.header.width << " x " << c.header.height);
        EXPECT_EQ(open_descriptors(), descriptors) << "the archive is closed after each picture, refused or not";
        free_image(&image);
        image.width = 3;
        largest_request = 0;
        heap_allocate = record_request;
        std::string why;
        const int status = decode(tga(c.header, std::vector<uint8_t>(c.body, 1)), &why);
        heap_allocate = cache_line_allocate;
        if (*c.why == '\0') {
            EXPECT_EQ(status, 0) << why;
            continue;
        }
        EXPECT_EQ(status, -1);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(largest_request, 0u);
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.pixels, nullptr);
    }
}

}  // namespace
