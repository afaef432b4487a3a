// lv-pack check: the demo's full asset set, judged by the same rules as its start-up.
#include <cstdio>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "assets/tga.h"
#include "tools/lv-pack/lv_pack.h"

static const char* const USAGE =
    "Usage: lv-pack check ARCHIVE\n"
    "Checks that ARCHIVE holds every asset the demo loads, each where the demo can read it, each picture\n"
    "decodable, and the colour table, wave table, fade mask and dissolve mask as large as the demo reads them.\n"
    "Prints one line per problem and exits with status 1 if there is any.\n";

static bool report(const std::string& key, const std::string& problem)
{
    if (problem.empty()) {
        return true;
    }
    std::printf("%s: %s\n", key.c_str(), problem.c_str());
    return false;
}

static bool check_coltab()
{
    std::string key = archive_key(COLTAB_NAME);
    ArchiveLookup found = archive_lookup(key.c_str());
    std::string problem = archive_lookup_problem(found);
    return report(key, problem.empty() ? coltab_size_problem(found.size) : problem);
}

static bool check_picture(const std::string& path, const AssetEntry& asset)
{
    std::string key = archive_key(asset.file);
    ArchiveLookup found = archive_lookup(key.c_str());
    std::string problem = archive_lookup_problem(found);
    if (problem.empty()) {
        Image image = {};
        problem = image_problem(path.c_str(), static_cast<int32_t>(found.offset), found.size, &image,
                                asset.min_pixels);
        free_image(&image);
    }
    return report(key, problem);
}

int pack_check(const Args& args)
{
    if (print_help_if_asked(args, USAGE)) {
        return 0;
    }
    if (std::string problem = unknown_option(args); !problem.empty()) {
        return command_usage_error("check", problem);
    }
    if (args.size() != 1) {
        return command_usage_error("check", "check needs exactly one archive");
    }
    const std::string& path = args[0];
    if (!read_directory_or_complain(path)) {
        return EXIT_PROBLEM;
    }
    bool ok = check_coltab();
    for (const AssetEntry& asset : asset_table) {
        ok = check_picture(path, asset) && ok;
    }
    if (!ok) {
        return EXIT_PROBLEM;
    }
    std::printf("%s: all %d assets present, decodable and large enough\n", path.c_str(), ASSET_IMAGE_COUNT + 1);
    return 0;
}
