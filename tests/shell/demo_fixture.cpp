// A data folder built in code for runs of the real shell on the headless backend, and readers of its log.
#include "tests/shell/demo_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "engine/frame.h"
#include "platform/headless/headless.h"
#include "scenes/scene_schedule.h"
#include "shell/startup.h"
#include "tools/common/archive_writer.h"
#include "tools/common/tga_writer.h"
#include "tools/lv-gen/music/music.h"

namespace {

// Builds a temporary data folder from generated pictures and a colour table, makes it the current
// directory, and reads back what the headless backend logged or presented. SetUp resets the shell,
// backend, engine and scenes before a test calls enter_data_folder; TearDown deletes the folder
// that call recorded.
std::vector<uint8_t> pattern(int width, int height, int step)
{
    std::vector<uint8_t> gray(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < gray.size(); ++i) {
        // The cast wraps at 256: with step 5, pixel 51 is 255 and pixel 52 is 4.
        gray[i] = static_cast<uint8_t>(i * step);
    }
    return gray;
}

// The pictures whose readers need a size at the asset table's minimum extent, 8 x 8 those the blitter clips
// unless all are asked for at their extent.
std::vector<uint8_t> picture_for(const AssetEntry& asset, bool full_extent)
{
    // A picture with a nonzero min_pixels keeps its table extent whatever full_extent says.
    const bool small = asset.min_pixels == 0 && !full_extent;
    const int width = small ? 8 : asset.min_width;
    const int height = small ? 8 : asset.min_height;
    return encode_tga_gray(width, height, pattern(width, height, 5));
}

// Row 128 is the identity; rows above brighten, rows below darken, so every level gives another palette.
std::vector<uint8_t> colour_table()
{
    std::vector<uint8_t> table(COLTAB_BYTES);
    for (int level = 0; level < 256; ++level) {
        for (int i = 0; i < 256; ++i) {
            // The clamp must come before the cast: level 255 with index 200 gives 327, stored as
            // 255, where the cast alone would wrap to 71.
            table[level * 256 + i] = static_cast<uint8_t>(std::clamp(i + level - 128, 0, 255));
        }
    }
    return table;
}

// A failed ASSERT returns from this helper only; the caller carries on with the test marked as
// failed.
void write_or_fail(const char* path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    ASSERT_TRUE(write_file(path, bytes, &error)) << error;
}

void keep_palette(void* context, const uint8_t* /*surface*/, int32_t /*pitch*/, const PaletteEntry* palette)
{
    static_cast<Presented*>(context)->palettes.emplace_back(palette, palette + PALETTE_SIZE);
}

}  // namespace

std::vector<ArchiveFile> demo_archive_files(bool full_extent)
{
    std::vector<ArchiveFile> files = {{"COLTAB.DAT", colour_table()}};
    for (const AssetEntry& asset : asset_table) {
        files.push_back({archive_key(asset.file), picture_for(asset, full_extent)});
    }
    return files;
}

void DemoTest::enter_data_folder(bool with_archive, bool with_module)
{
    std::string name = (std::filesystem::temp_directory_path() / "lv-shell-XXXXXX").string();
    // On failure folder stays empty, so TearDown deletes nothing. mkdtemp writes the final name
    // over the six X's in place.
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder = name;
    std::filesystem::current_path(folder);
    if (with_archive) {
        write_or_fail(ARCHIVE_PATH, build_archive(demo_archive_files(pictures_at_full_extent)));
    }
    if (with_module) {
        write_or_fail("lv.xm", compose_module(ModuleTempo::FAST_TEST));
    }
}

std::vector<std::vector<std::string>> per_message_log()
{
    std::vector<std::vector<std::string>> cut;
    for (const std::string& line : headless_log) {
        if (line == "music_position") {
            cut.emplace_back();
        } else if (!cut.empty()) {
            // Lines before the first position reading belong to start-up and are dropped. An event
            // that logs nothing more keeps an empty element, so the indexes still match the
            // events.
            cut.back().push_back(line);
        }
    }
    return cut;
}

bool log_has_in_order(const std::vector<std::string>& lines)
{
    auto at = headless_log.begin();
    for (const std::string& line : lines) {
        at = std::find(at, headless_log.end(), line);
        if (at == headless_log.end()) {
            return false;
        }
        // Stepping past the match makes a line listed twice need two entries in the log.
        ++at;
    }
    return true;
}

void record_presented(Presented* presented)
{
    headless_script.present = keep_palette;
    // Only the pointer is kept, so the caller's Presented must outlive the run.
    headless_script.present_context = presented;
}

void DemoTest::SetUp()
{
    shell_reset();
    headless_reset();
    engine_reset();
    scenes_reset();
}

void DemoTest::TearDown()
{
    if (!folder.empty()) {
        // The process has to leave the folder before it is deleted, or its current directory would
        // no longer exist.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(folder);
    }
}
