// lv-capture's flash analysis of the whole demo, drawn from the generated data.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/lv-capture/capture_fixture.h"

namespace {

// One line of the report.
struct ReportSecond {
    int order = 0;
    unsigned frame_flashes = 0;
    unsigned area_flashes = 0;
    unsigned red_flashes = 0;
    double largest_swing = 0;
    std::string result;
};

std::vector<ReportSecond> read_report(const std::string& path)
{
    std::ifstream in(path);
    std::vector<ReportSecond> seconds;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("#")) {
            continue;
        }
        std::istringstream fields(line);
        ReportSecond second;
        std::string index, start, row, area_x, area_y;
        fields >> index >> start >> second.order >> row >> second.frame_flashes >> second.area_flashes >> area_x >>
            area_y >> second.red_flashes >> second.largest_swing >> second.result;
        EXPECT_FALSE(fields.fail()) << line;
        seconds.push_back(second);
    }
    return seconds;
}

unsigned worst(const ReportSecond& second)
{
    return std::max({second.frame_flashes, second.area_flashes, second.red_flashes});
}

TEST(FlashCheck, TheDemoBreaksTheRuleOnlyInTheClimax)
{
    const std::string out = make_folder();
    const ToolRun run =
        run_lv_capture({"--data", LV_DATA_DIR, "--flash-report", out + "/flashes.txt", "--flash-check"});
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.output.find("order 9 row"), std::string::npos) << run.output;
    const std::vector<ReportSecond> seconds = read_report(out + "/flashes.txt");
    ASSERT_GT(seconds.size(), 80u);
    const auto worst_second = std::max_element(seconds.begin(), seconds.end(),
                                               [](const auto& a, const auto& b) { return worst(a) < worst(b); });
    EXPECT_EQ(worst_second->frame_flashes, 4u);
    EXPECT_EQ(worst_second->order, 9);
    for (const ReportSecond& second : seconds) {
        EXPECT_EQ(second.result == "FAIL", worst(second) > 3);
        EXPECT_TRUE(second.result != "FAIL" || second.order == 9);
        EXPECT_EQ(second.red_flashes, 0u);
    }
}

// At the lowest rate the check takes, the climax still fails: the rule is measured there, not passed by a rate
// too low to see it (below it the check is refused, the command line's table).
TEST(FlashCheck, TheClimaxFailsAtTheLowestRateTheCheckTakes)
{
    const ToolRun run = run_lv_capture({"--data", LV_DATA_DIR, "--fps", "9", "--flash-check"});
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.output.find("order 9 row"), std::string::npos) << run.output;
}

// A capture without a flash names no worst second and no first change.
TEST(FlashCheck, ACaptureWithoutFlashesSaysSo)
{
    const ToolRun run = run_lv_capture({"--data", LV_DATA_DIR, "--frames", "25", "--flash-check"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.output.starts_with("flashes: none in any second; largest swing")) << run.output;
}

// The gentle mode keeps within the rule everywhere, and no flash moves the frame's mean luminance by more than
// half (that the flashes still rise on the beat is the engine's test).
TEST(FlashCheck, TheGentleModePasses)
{
    const std::string out = make_folder();
    const ToolRun run =
        run_lv_capture({"--data", LV_DATA_DIR, "--gentle", "--flash-report", out + "/flashes.txt", "--flash-check"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find(": passes"), std::string::npos) << run.output;
    const std::vector<ReportSecond> seconds = read_report(out + "/flashes.txt");
    ASSERT_GT(seconds.size(), 80u);
    for (size_t index = 0; index < seconds.size(); index++) {
        const ReportSecond& second = seconds[index];
        SCOPED_TRACE("second " + std::to_string(index));
        EXPECT_LE(worst(second), 3u);
        EXPECT_LE(second.largest_swing, 0.5);
    }
}

}  // namespace
