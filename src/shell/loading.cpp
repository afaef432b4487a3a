// The start-up loading sequence and the two layers it allocates.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "assets/tga.h"
#include "common/alloc.h"
#include "common/geometry.h"
#include "common/printable.h"
#include "common/state.h"
#include "platform/platform.h"
#include "shell/report.h"
#include "shell/startup.h"

namespace {

// Every entry is then reported missing on stdout; this says why, and, for a missing archive, what to do.
void report_unreadable_archive(const std::string& why)
{
    char folder[PATH_MAX];
    const char* where = getcwd(folder, sizeof folder) != nullptr ? folder : "the current folder";
    const bool missing = why == std::strerror(ENOENT);
    report(std::string("can't open \"") + ARCHIVE_PATH + "\" in " + printable(where) + ": " + why +
           (missing ? "; run the demo in its data folder (make run does)" : ""));
}

}  // namespace

int32_t load_assets(int32_t pitch)
{
    load_failed = 0;
    target_pitch = pitch;
    alloc_layers();
    std::string why;
    const bool unreadable = read_archive_directory_from(ARCHIVE_PATH, &why) == ARCHIVE_UNREADABLE;
    load_coltab();
    load_images();
    // After the names of every entry, so that on a terminal the reason is the line left in view.
    if (unreadable) {
        std::fflush(stdout);
        report_unreadable_archive(why);
    }
    clock_base = clock_milliseconds();
    return load_failed == 0 ? 1 : 0;
}

void alloc_layers()
{
    const auto bytes = static_cast<uint32_t>(BAND_HEIGHT * target_pitch);
    alloc_zeroed(&layer_a, bytes);
    alloc_zeroed(&layer_b, bytes);
}

void unload_assets()
{
    for (const AssetEntry& asset : asset_table) {
        free_image(asset.slot);
    }
    std::free(coltab);
    coltab = nullptr;
}

void free_layers()
{
    std::free(layer_a);
    std::free(layer_b);
    layer_a = nullptr;
    layer_b = nullptr;
}
