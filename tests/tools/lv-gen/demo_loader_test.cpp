// The built "lv.dat" as the demo meets it: start-up's own asset steps, and lv-pack's check.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "built_data.h"
#include "common/alloc.h"
#include "common/image.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Start-up opens "lv.dat" by its bare name, so the steps run inside the data folder.
TEST(LvDatInTheDemo, LoadsThroughStartUpsAssetStepsWithNothingReported)
{
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(LV_DATA_DIR);
    // The flag is a global that outlives a single test, so it is cleared here for the check below
    // to speak of these steps alone.
    load_failed = 0;
    CaptureStdout();
    CaptureStderr();
    read_archive_directory();
    load_coltab();
    load_images();
    std::string err = GetCapturedStderr();
    std::string out = GetCapturedStdout();
    // The folder is restored before the first assertion: a failed ASSERT returns at once and would
    // leave later tests running in the data folder.
    std::filesystem::current_path(before);

    EXPECT_EQ(load_failed, 0u);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    ASSERT_NE(coltab, nullptr);
    // The colour table is the archive's first entry, 256 rows of 256 bytes, hence 65536.
    EXPECT_EQ(std::memcmp(coltab, built_entries().at(0).bytes.data(), 65536), 0);
    const std::vector<BuiltPicture>& pictures = built_pictures();
    // The loop pairs slot i with picture i, so the archive must hold its pictures in the order of
    // asset_table.
    ASSERT_EQ(pictures.size(), static_cast<size_t>(ASSET_IMAGE_COUNT));
    for (int i = 0; i < ASSET_IMAGE_COUNT; i++) {
        const Image& slot = *asset_table[i].slot;
        const BuiltPicture& p = pictures[static_cast<size_t>(i)];
        ASSERT_NE(slot.pixels, nullptr) << asset_table[i].file;
        EXPECT_EQ(slot.kind, p.type == 1 ? IMAGE_MAPPED : IMAGE_GRAY) << asset_table[i].file;
        // Sizes are asserted before the pixels because the memcmp below takes its length from
        // p.gray alone; a smaller slot would be read past its end.
        ASSERT_EQ(slot.width, p.width) << asset_table[i].file;
        ASSERT_EQ(slot.height, p.height) << asset_table[i].file;
        EXPECT_EQ(std::memcmp(slot.pixels, p.gray.data(), p.gray.size()), 0)
            << asset_table[i].file << " decodes to other levels in the demo than lv-gen drew";
    }
}

TEST(LvDatInTheDemo, PassesLvPackCheck)
{
    // The report on stdout is dropped, while stderr stays visible in the test's log.
    std::string command = std::string(LV_PACK_PATH) + " check " + LV_DATA_DIR + "/lv.dat >/dev/null";
    int raw = std::system(command.c_str());
    // WEXITSTATUS means something only for a process that exited normally.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
}

}  // namespace
