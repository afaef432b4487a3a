// The start-up loading sequence and the two layers it allocates.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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

// The entries the demo looks up that the directory does not name: each is listed on stdout by its lookup.
int missing_entries()
{
    int missing = archive_lookup(archive_key(COLTAB_NAME).c_str()).index < 0 ? 1 : 0;
    for (const AssetEntry& asset : asset_table) {
        missing += archive_lookup(archive_key(asset.file).c_str()).index < 0 ? 1 : 0;
    }
    return missing;
}

// Why the archive could not be used, said once after the names of the missing entries, so that on a terminal the
// reason is the line left in view; for a missing archive also what to do.
void report_damaged_archive(ArchiveStatus status, const std::string& why)
{
    char folder[PATH_MAX];
    const char* where = getcwd(folder, sizeof folder) != nullptr ? folder : "the current folder";
    const std::string archive = std::string("\"") + ARCHIVE_PATH + "\" in " + printable(where);
    if (status == ARCHIVE_UNREADABLE) {
        const bool missing = why == std::strerror(ENOENT);
        report("can't open " + archive + ": " + why +
               (missing ? "; run the demo in its data folder (make run does)" : ""));
        return;
    }
    if (status == ARCHIVE_TOO_SHORT) {
        std::error_code ignored;
        const uintmax_t bytes = std::filesystem::file_size(ARCHIVE_PATH, ignored);
        report("can't use " + archive + ": its " + std::to_string(bytes) +
               " bytes can't hold the directory its last byte announces; it is cut short, or not the demo's archive");
        return;
    }
    const int missing = missing_entries();
    if (missing > 0) {
        report("can't use " + archive + ": " + std::to_string(missing) + " of the " +
               std::to_string(ASSET_IMAGE_COUNT + 1) + " entries the demo needs " + (missing == 1 ? "is" : "are") +
               " not in it (named above)");
    } else {
        report("can't use " + archive + ": an entry the demo needs is damaged (said above)");
    }
}

}  // namespace

int32_t load_assets(int32_t pitch)
{
    load_failed = 0;
    target_pitch = pitch;
    alloc_layers();
    std::string why;
    const ArchiveStatus status = read_archive_directory_from(ARCHIVE_PATH, &why);
    load_coltab();
    load_images();
    if (load_failed != 0) {
        std::fflush(stdout);
        report_damaged_archive(status, why);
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
