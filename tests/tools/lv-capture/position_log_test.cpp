// A position log recorded from a run of the real shell, replayed by lv-capture --positions, draws that run's
// frames byte for byte.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "platform/headless/headless.h"
#include "shell/position_log.h"
#include "shell/startup.h"
#include "tests/tools/lv-capture/capture_fixture.h"
#include "tests/tools/lv-capture/fresh_demo.h"

namespace {

struct Frame {
    std::vector<uint8_t> pixels;   // 640 x 480 indices
    std::vector<uint8_t> palette;  // red, green, blue triples
};

void keep_frame(void* context, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette)
{
    Frame frame;
    for (int32_t y = 0; y < SURFACE_HEIGHT; ++y) {
        frame.pixels.insert(frame.pixels.end(), surface + y * pitch, surface + y * pitch + SURFACE_WIDTH);
    }
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        frame.palette.insert(frame.palette.end(), {palette[i].red, palette[i].green, palette[i].blue});
    }
    static_cast<std::vector<Frame>*>(context)->push_back(std::move(frame));
}

size_t count_lines(const std::string& path)
{
    std::ifstream in(path);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) {
        lines += 1;
    }
    return lines;
}

TEST(LvCapturePositionLog, ARecordedRunReplaysFrameForFrame)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    const std::string log = out + "/run.log";

    // The demo as it runs: the module's own positions, at a frame rate of the timer's that is not the capture's.
    fresh_demo();
    std::filesystem::current_path(data);
    headless_script.keep_log = false;
    headless_script.module_positions = true;
    headless_script.frame_rate = 73;
    std::vector<Frame> recorded;
    headless_script.present = keep_frame;
    headless_script.present_context = &recorded;
    position_log_path = log.c_str();
    ASSERT_EQ(demo_main(), 0);
    ASSERT_GT(recorded.size(), 100u);
    ASSERT_EQ(count_lines(log), recorded.size()) << "one line per frame drawn";

    const ToolRun run = run_lv_capture({"--data", data, "--positions", log, "--png", out + "/frames"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(frame_path(out + "/frames", static_cast<uint32_t>(recorded.size()))));
    for (size_t i = 0; i < recorded.size(); ++i) {
        const Png png = read_png(frame_path(out + "/frames", static_cast<uint32_t>(i)));
        ASSERT_EQ(png.pixels, recorded[i].pixels) << "frame " << i;
        ASSERT_EQ(png.palette, recorded[i].palette) << "frame " << i;
    }
}

}  // namespace
