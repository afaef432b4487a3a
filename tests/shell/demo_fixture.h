// A data folder built in code for runs of the real shell on the headless backend, and readers of its log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/state.h"
#include "tools/common/archive_writer.h"

// What enter_data_folder packs into "lv.dat": the colour table and all 41 pictures, in load order; all at their
// designed extent with full_extent.
std::vector<ArchiveFile> demo_archive_files(bool full_extent = false);

// The log cut at each position reading: element k holds what handling the k-th event did.
std::vector<std::vector<std::string>> per_message_log();

// Whether the log holds these lines in this order (other lines may come between them).
bool log_has_in_order(const std::vector<std::string>& lines);

inline bool operator==(const PaletteEntry& a, const PaletteEntry& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.flags == b.flags;
}

// The palettes of every picture that reached the screen, in order.
struct Presented {
    std::vector<std::vector<PaletteEntry>> palettes;
};
void record_presented(Presented* presented);

// Each test starts from the shell, the backend, the engine and the scenes as at process start (their resets),
// so the program runs every case, by hand as under ctest.
struct DemoTest : ::testing::Test {
    std::string folder;
    // Every picture at its designed extent, as lv-gen draws them: each layer scene's background then covers the
    // band, so no pixel of a frame is left from an earlier one.
    bool pictures_at_full_extent = false;

    void SetUp() override;
    void TearDown() override;

    // Writes "lv.dat" (the colour table and all 41 pictures, the tables at their minimum sizes) and, when
    // asked, the fast test module as "lv.xm", into a fresh folder that becomes the current directory.
    void enter_data_folder(bool with_archive, bool with_module);
};
