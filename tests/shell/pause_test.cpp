// Pause through the shell on the headless backend: Space in a window stops the demo's clock and the music
// together and starts them together, so the frames drawn meanwhile repeat the moment of the pause and the rest
// follows in step; in the desktop's full screen Space does nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/position_log.h"
#include "shell/startup.h"
#include "shell/window.h"
#include "tests/shell/demo_fixture.h"

namespace {

std::vector<std::string> lines_of(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

const PlatformEvent SPACE_PRESSED{EVENT_KEY, {KEY_SPACE, false}};

struct SpaceIn : DemoTest, ::testing::WithParamInterface<WindowMode> {};

TEST_P(SpaceIn, AWindowPausesTheClockAndTheMusicTogetherAndFullScreenIgnoresIt)
{
    const bool window = GetParam() == WINDOW_RESIZABLE;
    enter_data_folder(true, false);
    main_window_mode = GetParam();
    main_window_pausable = window;
    const std::string log = folder + "/run.log";
    position_log_path = log.c_str();
    // Frame event i comes at 10 i ms. Space before the frame at 50 ms and again before the one at 250 ms.
    headless_script.positions = {{0, {0, 0}}, {100, {5, 0}}, {300, {11, 0}}};
    headless_script.events = {{5, SPACE_PRESSED}, {25, SPACE_PRESSED}};

    EXPECT_EQ(demo_main(), 0);

    const std::vector<std::string> lines = lines_of(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "300 11 0") << "the end comes at order 11, 300 ms of the demo's clock in";
    if (!window) {
        EXPECT_EQ(lines.size(), 31u);
        EXPECT_FALSE(log_has_in_order({"music_pause"}));
        return;
    }
    // Paused at 40 ms (the clock of the frame before), resumed 200 ms later.
    ASSERT_EQ(lines.size(), 51u);
    for (size_t i = 4; i < 25; ++i) {
        EXPECT_EQ(lines[i], "40 0 0") << "frame " << i;
    }
    EXPECT_EQ(lines[25], "50 0 0");
    EXPECT_EQ(lines[30], "100 5 0") << "the music went on where it stopped, in step with the clock";
    EXPECT_TRUE(log_has_in_order({"music_pause", "music_resume", "music_stop"}));
}

INSTANTIATE_TEST_SUITE_P(Shell, SpaceIn, ::testing::Values(WINDOW_RESIZABLE, WINDOW_FULL_SCREEN),
                         [](const auto& info) { return info.param == WINDOW_RESIZABLE ? "Window" : "FullScreen"; });

}  // namespace
