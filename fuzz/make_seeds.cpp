// Writes the fuzzers' seed inputs: small valid archives of the demo's asset set, small TGAs of each type, position
// logs, frame sequences (the demo's course and a clock that steps back) and tiny modules that end, loop and jump.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "tools/common/archive_writer.h"
#include "tools/common/tga_writer.h"
#include "tools/lv-gen/music/xm_writer.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> gray(int width, int height)
{
    std::vector<uint8_t> g(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < g.size(); i++) {
        g[i] = static_cast<uint8_t>(i * 37);
    }
    return g;
}

// Type 2 as the gray writer lays it out, three bytes a pixel.
std::vector<uint8_t> true_colour(int width, int height)
{
    std::vector<uint8_t> t = encode_tga_gray(width * 3, height, gray(width * 3, height));
    t[2] = 2;
    t[12] = static_cast<uint8_t>(width);
    t[13] = 0;
    t[16] = 24;
    return t;
}

// Every asset name with a 5 x 3 picture (every third colour-mapped) and a short colour table.
std::vector<uint8_t> small_asset_set()
{
    std::vector<ArchiveFile> files = {{archive_key(COLTAB_NAME), gray(16, 16)}};
    for (int i = 0; i < ASSET_IMAGE_COUNT; i++) {
        std::vector<uint8_t> g = gray(5, 3);
        files.push_back(
            {archive_key(asset_table[i].file), i % 3 == 2 ? encode_tga_mapped(5, 3, g) : encode_tga_gray(5, 3, g)});
    }
    return build_archive(files);
}

// The frame fuzzer's input: clock_base, then per frame the clock reading, the order and the row, little-endian.
struct Moment {
    uint32_t ms;
    uint16_t order;
    uint16_t row;
};

std::vector<uint8_t> frames(uint32_t clock_base, const std::vector<Moment>& moments)
{
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint32_t value, int count) {
        for (int i = 0; i < count; i++) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    };
    put(clock_base, 4);
    for (const Moment& m : moments) {
        put(m.ms, 4);
        put(m.order, 2);
        put(m.row, 2);
    }
    return bytes;
}

// Two channels, one short looping square wave, patterns of four rows; jump_back: the last order jumps to order 1.
std::vector<uint8_t> tiny_module(int orders, bool jump_back)
{
    XmModule module;
    module.name = "seed";
    XmInstrument square;
    square.name = "square";
    for (int i = 0; i < 64; i++) {
        square.sample.frames.push_back(static_cast<int16_t>(i < 32 ? 8000 : -8000));
    }
    square.sample.loop_length = 64;
    module.instruments.push_back(square);
    XmPattern plain;
    plain.rows = 4;
    plain.cells.resize(8);
    plain.cells[0] = {49, 1, 0x50, 0, 0};
    XmPattern jump = plain;
    jump.cells[6] = {0, 0, 0, 0x0B, 1};  // Bxx: on to order 1
    module.patterns = {plain, jump};
    for (int o = 0; o < orders; o++) {
        module.orders.push_back(jump_back && o == orders - 1 ? 1 : 0);
    }
    return write_xm(module);
}

void write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    if (!write_file(path.string(), bytes, &error)) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    fs::path dir = argv[1];
    for (const char* target : {"archive", "tga", "positions", "frame", "module"}) {
        fs::create_directories(dir / target);
    }
    std::vector<uint8_t> set = small_asset_set();
    write(dir / "archive" / "asset-set", set);
    write(dir / "archive" / "cut-short", std::vector<uint8_t>(set.begin() + 100, set.end()));
    write(dir / "archive" / "two-entries",
          build_archive({{"COLTAB.DAT", {1, 2, 3}}, {"PIC1.TGA", encode_tga_gray(2, 2, gray(2, 2))}}));
    write(dir / "tga" / "mapped", encode_tga_mapped(4, 3, gray(4, 3)));
    write(dir / "tga" / "gray", encode_tga_gray(4, 3, gray(4, 3)));
    write(dir / "tga" / "true-colour", true_colour(4, 3));
    write(dir / "tga" / "empty", encode_tga_gray(0, 0, {}));
    auto text = [](const char* t) { return std::vector<uint8_t>(t, t + std::strlen(t)); };
    write(dir / "positions" / "course", text("0 0 0\n20 0 56\n40 1 0\n60 2 0\r\n90 3 44\n\n130 3\t46\n"));
    write(dir / "positions" / "times-go-down", text("100000 0 0\n100000 1 0\n600 1 0\n600 1 1\n"));
    write(dir / "positions" / "malformed", text("20 1 2.5\n"));
    // At speed 6 and 125 BPM a row is 120 ms.
    std::vector<Moment> course;
    for (uint16_t order = 0; order <= 11; order++) {
        for (uint16_t row : {0, 16, 44, 48, 63}) {
            course.push_back({static_cast<uint32_t>((order * 64 + row) * 120), order, row});
        }
    }
    course.resize(8);
    write(dir / "frame" / "course", frames(1000, course));
    write(dir / "frame" / "times-go-down", frames(0, {{100000, 0, 0}, {100000, 1, 0}, {600, 1, 0}, {600, 1, 1}}));
    write(dir / "frame" / "finale", frames(0, {{0, 0, 0}, {120, 9, 48}, {140, 10, 0}, {2000, 10, 45}, {400, 10, 63}}));
    write(dir / "frame" / "clock-wraps", frames(0xFFFFFF00u, {{0xFFFFFFF0u, 2, 0}, {0x40, 4, 0}, {0x10, 4, 16}}));
    write(dir / "module" / "twelve-orders", tiny_module(12, false));
    write(dir / "module" / "jumps-back", tiny_module(20, true));
    write(dir / "module" / "one-order", tiny_module(1, false));
    return 0;
}
