// Writes the fuzzers' seed inputs: small valid archives of the demo's asset set and small TGAs of each type.
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "tools/common/archive_writer.h"
#include "tools/common/tga_writer.h"

namespace fs = std::filesystem;

static std::vector<uint8_t> gray(int width, int height)
{
    std::vector<uint8_t> g(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < g.size(); i++) {
        g[i] = static_cast<uint8_t>(i * 37);
    }
    return g;
}

// Type 2 as the gray writer lays it out, three bytes a pixel.
static std::vector<uint8_t> true_colour(int width, int height)
{
    std::vector<uint8_t> t = encode_tga_gray(width * 3, height, gray(width * 3, height));
    t[2] = 2;
    t[12] = static_cast<uint8_t>(width);
    t[13] = 0;
    t[16] = 24;
    return t;
}

// Every asset name with a 5 x 3 picture (every third colour-mapped) and a short colour table.
static std::vector<uint8_t> small_asset_set()
{
    std::vector<ArchiveFile> files = {{archive_key(COLTAB_NAME), gray(16, 16)}};
    for (int i = 0; i < ASSET_IMAGE_COUNT; i++) {
        std::vector<uint8_t> g = gray(5, 3);
        files.push_back({archive_key(asset_table[i].file), i % 3 == 2 ? encode_tga_mapped(5, 3, g) : encode_tga_gray(5, 3, g)});
    }
    return build_archive(files);
}

static void write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    if (!write_file(path.string(), bytes, &error)) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
        std::exit(1);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    fs::path dir = argv[1];
    fs::create_directories(dir / "archive");
    fs::create_directories(dir / "tga");
    std::vector<uint8_t> set = small_asset_set();
    write(dir / "archive" / "asset-set", set);
    write(dir / "archive" / "cut-short", std::vector<uint8_t>(set.begin() + 100, set.end()));
    write(dir / "archive" / "two-entries", build_archive({{"COLTAB.DAT", {1, 2, 3}}, {"PIC1.TGA", encode_tga_gray(2, 2, gray(2, 2))}}));
    write(dir / "tga" / "mapped", encode_tga_mapped(4, 3, gray(4, 3)));
    write(dir / "tga" / "gray", encode_tga_gray(4, 3, gray(4, 3)));
    write(dir / "tga" / "true-colour", true_colour(4, 3));
    write(dir / "tga" / "empty", encode_tga_gray(0, 0, {}));
    return 0;
}
