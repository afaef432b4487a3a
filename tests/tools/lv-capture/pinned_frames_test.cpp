// The demo's own frames pinned: a replay through every scene-schedule entry, each flash shape, both wipes and the
// finale, drawn by lv-capture from the generated data and held against the digests kept in pinned_frames.txt;
// and every frame of the whole demo at its own rate, a digest a row, against pinned_demo.txt.
//
// When the pictures, the colour table or a scene change on purpose, write the files again and commit them:
//     make pin-frames
// (which runs these tests with LV_PIN_FRAMES=write).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/clock.h"
#include "engine/frame.h"
#include "engine/timeline.h"
#include "tests/tools/lv-capture/capture_fixture.h"
#include "tests/tools/lv-capture/fresh_demo.h"

namespace {

constexpr uint32_t ROW_MS = 120;  // speed 6 at 125 BPM: six ticks of 20 ms
constexpr uint32_t TICK = 20;

struct Moment {
    uint32_t ms;
    uint32_t order;
    uint32_t row;
};

// A stay of `frames` consecutive ticks from (order, row) on, the row moving on every sixth tick as the music does.
struct Stay {
    uint32_t order;
    uint32_t row;
    uint32_t frames;
    const char* why;
};

// In the order the music plays them; each stay ends before the next begins.
const Stay STAYS[] = {
    {0, 0, 4, "entry 0: the first sweep; record 1 wipes the band at or above a level rising from 0"},
    {0, 5, 2, "the opening wipe half way"},
    {0, 56, 3, "record 2: the wipe above a level falling from 254"},
    {1, 0, 3, "entry 1: the second sweep; record 3 wipes above a rising level"},
    {1, 4, 2, "the wipe above half way"},
    {2, 0, 3, "entry 2: the first long dissolve; record 4, the one slow flash from row 192"},
    {2, 5, 2, "the slow flash half way"},
    {2, 48, 3, "entry 3: layer scene 1 alone with the sliding `to` frames"},
    {3, 0, 2, "entry 4"},
    {3, 44, 5, "a short flash: row 192 falling to 128 over 8 ticks"},
    {3, 46, 9, "a long flash: row 255 falling to 128 over 16 ticks"},
    {4, 0, 3, "entry 5"},
    {4, 16, 3, "entry 6"},
    {4, 48, 3, "entry 7"},
    {5, 0, 3, "entry 8"},
    // Layer scene 6 is drawn on every one of these frames, one tick apart: its clock runs through every value
    // modulo 100, the tiles' scroll, 0 and 99 included.
    {5, 16, 101, "entry 9"},
    {5, 48, 3, "entry 10"},
    {6, 0, 3, "entry 11"},
    {6, 16, 3, "entry 12: a dissolve with the `to` overlay flag"},
    {6, 48, 3, "entry 13"},
    {7, 0, 3, "entry 14"},
    {7, 16, 3, "entry 15"},
    {7, 48, 3, "entry 16"},
    {8, 0, 3, "entry 17"},
    {8, 16, 3, "entry 18"},
    {8, 48, 3, "entry 19"},
    {9, 0, 3, "entry 20"},
    {9, 16, 3, "entry 21"},
    {9, 48, 3, "entry 22"},
    {9, 57, 3, "the run of flashes before the finale"},
    {10, 0, 4, "entry 23: the finale"},
    {10, 20, 2, "the finale on its way"},
    {10, 45, 3, "record 133: the closing wipe from 255"},
    {10, 53, 2, "the closing wipe half way"},
    {10, 63, 2, "the closing wipe near its end"},
};

std::vector<Moment> moments()
{
    std::vector<Moment> list;
    for (const Stay& stay : STAYS) {
        const uint32_t start = (stay.order * 64 + stay.row) * ROW_MS;
        for (uint32_t i = 0; i < stay.frames; ++i) {
            list.push_back({start + i * TICK, stay.order, stay.row + i * TICK / ROW_MS});
        }
    }
    return list;
}

// FNV-1a over the palette's 768 bytes and the 640 x 480 indices: the picture as shown, whatever the PNG coding.
uint64_t digest(const Png& png)
{
    uint64_t hash = 0xcbf29ce484222325u;
    for (const std::vector<uint8_t>* bytes : {&png.palette, &png.pixels}) {
        for (const uint8_t byte : *bytes) {
            hash = (hash ^ byte) * 0x100000001b3u;
        }
    }
    return hash;
}

std::string line_of(const Moment& moment, uint64_t hash)
{
    char line[64];
    std::snprintf(line, sizeof line, "%u %u %u %016" PRIx64, moment.ms, moment.order, moment.row, hash);
    return line;
}

constexpr uint64_t FNV_START = 0xcbf29ce484222325u;

uint64_t fnv(uint64_t hash, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3u;
    }
    return hash;
}

bool writing_pins()
{
    const char* mode = std::getenv("LV_PIN_FRAMES");
    return mode != nullptr && std::string(mode) == "write";
}

std::vector<std::string> pinned_lines(const char* path = LV_PINNED_FRAMES)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

void write_pinned(const std::vector<std::string>& lines, const char* path = LV_PINNED_FRAMES,
                  const char* fields = "ms order row digest")
{
    std::ofstream file(path);
    file << "# " << fields
         << ": the frames of tests/tools/lv-capture/pinned_frames_test.cpp, drawn from the\n"
            "# generated data. Written by `make pin-frames` when the content changes on purpose.\n";
    for (const std::string& line : lines) {
        file << line << "\n";
    }
    ASSERT_TRUE(file.good()) << path;
}

// Up to ten of the lines that differ, and how many do.
void expect_pinned(const std::vector<std::string>& drawn, const std::vector<std::string>& pinned, const char* path,
                   const char* what)
{
    ASSERT_EQ(pinned.size(), drawn.size()) << path << " pins another list";
    std::ostringstream changed;
    int count = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] != pinned[i]) {
            if (++count <= 10) {
                changed << "\n  " << what << " " << i << ": pinned " << pinned[i] << ", drawn " << drawn[i];
            }
        }
    }
    EXPECT_EQ(count, 0) << count << " of " << drawn.size() << " " << what << "s differ from " << path << ":"
                        << changed.str()
                        << "\nIf the content changed on purpose, run `make pin-frames` and commit the file.";
}

TEST(PinnedFrames, EverySceneFlashAndWipeDrawsThePinnedPicture)
{
    const std::vector<Moment> list = moments();
    const std::string out = make_folder();
    std::string log;
    for (const Moment& moment : list) {
        log += std::to_string(moment.ms) + " " + std::to_string(moment.order) + " " + std::to_string(moment.row) + "\n";
    }
    write_text(out + "/positions.txt", log);
    const ToolRun run =
        run_lv_capture({"--data", LV_DATA_DIR, "--positions", out + "/positions.txt", "--png", out + "/frames"});
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::string> drawn;
    for (uint32_t i = 0; i < list.size(); ++i) {
        drawn.push_back(line_of(list[i], digest(read_png(frame_path(out + "/frames", i)))));
    }
    if (writing_pins()) {
        write_pinned(drawn);
        GTEST_SKIP() << "wrote " << drawn.size() << " digests to " << LV_PINNED_FRAMES;
    }
    expect_pinned(drawn, pinned_lines(), LV_PINNED_FRAMES, "frame");
}

// The whole demo as a position log of it replays: a frame every 10 ms, as the demo's timer draws them, each at the
// row the music has reached, until the end at order 11. The engine draws here what lv-capture draws (the replay
// tests hold the two together), into two surfaces that take turns, and each row's 12 frames, palettes and pixels,
// make one digest: a schedule entry or a fade record moved by a single row moves one.
TEST(PinnedFrames, TheWholeDemoFrameByFrameDrawsThePinnedRows)
{
    constexpr uint32_t FRAME_MS = 10;
    fresh_demo();
    static uint32_t now;
    read_milliseconds = [] { return now; };
    timeline_schedule = scene_schedule;
    ASSERT_EQ(chdir(LV_DATA_DIR), 0);
    ASSERT_EQ(load_assets(SURFACE_WIDTH), 1);
    std::vector<uint8_t> surfaces[2] = {std::vector<uint8_t>(SURFACE_WIDTH * SURFACE_HEIGHT),
                                        std::vector<uint8_t>(SURFACE_WIDTH * SURFACE_HEIGHT)};
    std::vector<std::string> drawn;
    uint64_t hash = FNV_START;
    for (uint32_t frame = 0;; ++frame) {
        const uint32_t ms = frame * FRAME_MS;
        const uint32_t row = ms / ROW_MS;
        if (row / 64 == END_ORDER) {
            break;
        }
        now = clock_base + ms;
        music_order = static_cast<int32_t>(row / 64);
        music_row = static_cast<int32_t>(row % 64);
        std::vector<uint8_t>& surface = surfaces[frame % 2];
        frame_tick(surface.data(), palette_entries);
        for (const PaletteEntry& entry : palette_entries) {
            const uint8_t rgb[] = {entry.red, entry.green, entry.blue};
            hash = fnv(hash, rgb, 3);
        }
        hash = fnv(hash, surface.data(), surface.size());
        if ((ms + FRAME_MS) / ROW_MS != row) {
            char line[48];
            std::snprintf(line, sizeof line, "%u %u %016" PRIx64, row / 64, row % 64, hash);
            drawn.push_back(line);
            hash = FNV_START;
        }
    }
    ASSERT_EQ(drawn.size(), 11u * 64);
    if (writing_pins()) {
        write_pinned(drawn, LV_PINNED_DEMO, "order row digest");
        GTEST_SKIP() << "wrote " << drawn.size() << " digests to " << LV_PINNED_DEMO;
    }
    expect_pinned(drawn, pinned_lines(LV_PINNED_DEMO), LV_PINNED_DEMO, "row");
}

}  // namespace
