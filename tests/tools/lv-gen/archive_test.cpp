// The built "lv.dat": its directory, the colour table entry, and pictures identical to what lv-gen draws.
#include <gtest/gtest.h>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "built_data.h"
#include "tools/lv-gen/content/asset_list.h"
#include "tools/lv-gen/content/coltab.h"

namespace {

// The colour table first, then the demo's asset table in its load order, named as start-up looks them up.
TEST(LvDat, HoldsTheColourTableAndTheFortyOnePicturesInLoadOrder)
{
    const std::vector<BuiltEntry>& entries = built_entries();
    ASSERT_EQ(entries.size(), 1u + ASSET_IMAGE_COUNT);
    EXPECT_EQ(entries[0].name, "COLTAB.DAT");
    for (int i = 0; i < ASSET_IMAGE_COUNT; i++) {
        EXPECT_EQ(entries[1 + static_cast<size_t>(i)].name, archive_key(asset_table[i].file)) << "entry " << 1 + i;
    }
    EXPECT_EQ(entries[0].bytes, make_coltab());
    int mapped = 0;
    int gray = 0;
    for (const BuiltPicture& p : built_pictures()) {
        mapped += p.type == 1;
        gray += p.type == 3;
    }
    EXPECT_GE(mapped, 1) << "no picture is stored colour-mapped";
    EXPECT_GE(gray, 1) << "no picture is stored as grayscale";
    EXPECT_EQ(mapped + gray, ASSET_IMAGE_COUNT);
}

// Also proves the build's data folder is current with the generator it was built with.
TEST(LvDat, PicturesDecodeToExactlyWhatTheGeneratorDraws)
{
    std::vector<Asset> assets = make_assets();
    const std::vector<BuiltPicture>& pictures = built_pictures();
    ASSERT_EQ(pictures.size(), assets.size());
    for (size_t i = 0; i < assets.size(); i++) {
        const GrayPicture& drawn = assets[i].picture;
        EXPECT_EQ(pictures[i].type, assets[i].type) << assets[i].file;
        EXPECT_EQ(pictures[i].width, drawn.width) << assets[i].file;
        EXPECT_EQ(pictures[i].height, drawn.height) << assets[i].file;
        EXPECT_TRUE(pictures[i].gray == drawn.pixels) << assets[i].file;
    }
}

// Viewers other than the demo read the map: entry e must be the gray that the demo decodes index e to.
TEST(LvDat, ColourMappedPicturesCarryTheMatchingGrayMap)
{
    for (const BuiltEntry& e : built_entries()) {
        if (e.bytes.size() < 786 || e.bytes[2] != 1) {
            continue;
        }
        EXPECT_EQ(e.bytes[1], 1) << e.name << " has no colour map";
        for (int index = 0; index < 256; index++) {
            for (int c = 0; c < 3; c++) {
                ASSERT_EQ(e.bytes[18 + 3 * index + c], 255 - index) << e.name << " map entry " << index;
            }
        }
    }
}

TEST(LvDat, TheTestDataFolderDiffersOnlyInItsModule)
{
    std::string data = LV_DATA_DIR;
    std::string fast = LV_DATA_FAST_DIR;
    EXPECT_TRUE(read_bytes(data + "/lv.dat") == read_bytes(fast + "/lv.dat"));
    std::vector<uint8_t> module = read_bytes(data + "/lv.xm");
    std::vector<uint8_t> fast_module = read_bytes(fast + "/lv.xm");
    EXPECT_FALSE(module == fast_module);
    ASSERT_GE(module.size(), 17u);
    EXPECT_EQ(std::string(module.begin(), module.begin() + 17), "Extended Module: ");
}

}  // namespace
