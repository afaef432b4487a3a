// lv-pack check: the demo's full asset set, judged by the same rules as its start-up.
#include <cstdio>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "assets/tga.h"
#include "tools/lv-pack/lv_pack.h"

namespace {

// Checks an archive against the demo's asset table and prints a line for each asset with a
// problem. The directory must be read and its sizes must fit the file before any lookup is made.
// The colour table is then checked by size, and each picture by decoding it from its own entry.
// Each check yields a text, where empty means no problem, and report turns that text into output
// and a bool for the exit status.
const char* const USAGE =
    "Usage: lv-pack check ARCHIVE\n"
    "Checks that ARCHIVE holds every asset the demo loads, each where the demo can\n"
    "read it, each picture decodable from its own entry's bytes (not from what\n"
    "follows the entry) as a gray (type 3) or colour-mapped (type 1) TGA of 8 bits\n"
    "a pixel, and the colour table, wave table, fade mask and dissolve mask as large\n"
    "as the demo reads them. Prints one line per problem, or one line for a file\n"
    "that is not an archive, and exits with status 1 if there is any.\n";

// Problems go to stdout because they are the command's result; failures to read the archive go to
// stderr through complain.
bool report(const std::string& key, const std::string& problem)
{
    if (problem.empty()) {
        return true;
    }
    std::printf("%s: %s\n", key.c_str(), problem.c_str());
    return false;
}

bool check_coltab()
{
    std::string key = archive_key(COLTAB_NAME);
    ArchiveLookup found = archive_lookup(key.c_str());
    std::string problem = archive_lookup_problem(found);
    // The lookup's problem comes first: the size is judged only when the entry was found without
    // one.
    return report(key, problem.empty() ? coltab_size_problem(found.size) : problem);
}

// Start-up reads a picture at fixed places from its entry's start, on past the entry's end into whatever follows
// it: a picture is sound only when its own entry holds all of it.
std::string short_entry_problem(const Image& image, uint32_t entry_bytes)
{
    // Widening the width first makes the whole product 64-bit, so large dimensions can't wrap to a
    // small size that would seem to fit. A gray 320 x 200 picture needs 64000 bytes plus the
    // header; a colour-mapped one needs the map's bytes as well.
    uint64_t pixel_bytes = uint64_t{image.width} * image.height * (image.kind == IMAGE_RGB ? 3 : 1);
    uint64_t needed = TGA_HEADER_BYTES + (image.kind == IMAGE_MAPPED ? TGA_MAP_BYTES : 0) + pixel_bytes;
    if (entry_bytes >= needed) {
        return "";
    }
    return "its " + std::to_string(entry_bytes) + " bytes hold only part of its " + std::to_string(image.width) +
           " x " + std::to_string(image.height) + " picture, which takes " + std::to_string(needed) +
           ": the demo would read the rest from what follows the entry";
}

bool check_picture(const std::string& path, const AssetEntry& asset)
{
    std::string key = archive_key(asset.file);
    ArchiveLookup found = archive_lookup(key.c_str());
    std::string problem = archive_lookup_problem(found);
    if (problem.empty()) {
        // Zeroed so that free_image below gets defined fields even if image_problem stops early.
        Image image = {};
        problem = image_problem(path.c_str(), static_cast<int32_t>(found.offset), found.size, &image, asset.min_pixels);
        // Each later test runs only while problem is still empty, so an asset gets one line, for
        // the first thing wrong with it. The size test comes last because it relies on the decoded
        // width, height and kind.
        if (problem.empty() && image.kind == IMAGE_RGB) {
            // Start-up takes its bytes as 8-bit pixels three times as wide: noise on the screen.
            problem =
                "true-colour (type 2), which the demo draws as noise: it needs a gray (type 3) or "
                "colour-mapped (type 1) picture of 8 bits a pixel";
        }
        if (problem.empty()) {
            problem = short_entry_problem(image, found.size);
        }
        // Outside the tests above, so the image is released whether or not a problem was found.
        free_image(&image);
    }
    return report(key, problem);
}

}  // namespace

int pack_check(const Args& arguments)
{
    Args args;
    if (const int status = read_operands("check", arguments, USAGE, &args); status != GO_ON) {
        return status;
    }
    if (args.size() != 1) {
        return command_usage_error("check", "check needs exactly one archive");
    }
    const std::string& path = args[0];
    // The order matters: the second test works on the shared tables that the first one fills, and
    // || skips it when reading failed.
    if (!read_directory_or_complain(path) || !entries_fit_or_complain(path)) {
        return EXIT_PROBLEM;
    }
    bool ok = check_coltab();
    for (const AssetEntry& asset : asset_table) {
        // The call stands left of && so that it runs even after an earlier failure; the other way
        // round, checking would stop at the first problem.
        ok = check_picture(path, asset) && ok;
    }
    if (!ok) {
        return EXIT_PROBLEM;
    }
    // The 1 added is the colour table, which is checked apart from asset_table.
    std::printf("%s: all %d assets present, decodable and large enough\n", path.c_str(), ASSET_IMAGE_COUNT + 1);
    return 0;
}
