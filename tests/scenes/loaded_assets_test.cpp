// The whole scene schedule drawn from an asset set loaded through the real archive reader and TGA decoder.
#include <gtest/gtest.h>

#include <vector>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "common/alloc.h"
#include "common/geometry.h"
#include "common/state.h"
#include "engine/timeline.h"
#include "scenes/finale.h"
#include "scenes/scene_schedule.h"
#include "synthetic_assets.h"
#include "tests/assets/asset_fixture.h"

namespace {

// Every picture at the smallest extent the blit lists are designed for; every third one colour-mapped.
PictureShape minimum_shape(int position, const AssetEntry& asset)
{
    int width = 0;
    int height = 0;
    EXPECT_TRUE(minimum_extent(asset.slot, &width, &height)) << asset.file;
    return {width, height, position % 3 == 0};
}

}  // namespace

// Under the sanitizers this also proves that no blit list reads outside a picture of its minimum extent.
TEST(LoadedAssets, EveryScheduleStateDrawsFromTheLoadedPictures)
{
    ScratchDir dir;
    write_bytes(ARCHIVE_PATH, build_archive(asset_set_files(minimum_shape)));
    load_failed = 0;
    read_archive_directory();
    load_coltab();
    load_images();
    ASSERT_EQ(load_failed, 0u);

    std::vector<uint8_t> surface(size_t{SURFACE_WIDTH} * SURFACE_HEIGHT);
    std::vector<uint8_t> first_layer(size_t{BAND_WIDTH} * BAND_HEIGHT);
    std::vector<uint8_t> second_layer(size_t{BAND_WIDTH} * BAND_HEIGHT);
    target_pitch = BAND_WIDTH;
    render_target = surface.data() + BAND_TOP * target_pitch;
    layer_a = first_layer.data();
    layer_b = second_layer.data();
    timeline_schedule = scene_schedule;
    timeline_index = 0;
    current_scene = nullptr;
    last_scene_tick = tick = 0;

    for (int32_t order = 0; order <= 10; ++order) {
        for (int32_t row : {0, 16, 48, 63}) {
            for (int frame = 0; frame < 3; ++frame) {
                music_order = order;
                music_row = row;
                tick += 7;
                timeline_step();
            }
        }
    }
    EXPECT_EQ(timeline_index, SCENE_SCHEDULE_ENTRIES);
    EXPECT_EQ(current_scene, finale_scene);
    EXPECT_EQ(render_target, surface.data() + BAND_TOP * target_pitch);

    // The noise square's corner shows the loaded noise picture, its inside the zeros of the xor.
    const int32_t src_y = finale_clock % 300 / 30;
    EXPECT_EQ(render_target[40 * target_pitch + 160], img_wavnoize.pixels[src_y * img_wavnoize.width]);
    EXPECT_EQ(render_target[45 * target_pitch + 165], 0);

    reset_assets();
    render_target = layer_a = layer_b = nullptr;
}
