// The position log through the shell on the headless backend: one line per frame drawn, with the clock and the
// position that frame drew; an existing log replaced only by a whole one; a log that can't be written stops
// the demo before anything opens; its temporary file is named to the early exit until it becomes the log.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "shell/position_log.h"
#include "shell/startup.h"
#include "tests/shell/demo_fixture.h"
#include "tests/tools/small_disk.h"

namespace {

std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(DemoTest, PositionLogHasOneLinePerFrameDrawnWithItsClockAndPosition)
{
    enter_data_folder(true, false);
    const std::string log = folder + "/run.log";
    position_log_path = log.c_str();
    // Frame event i comes at 10 i ms; the second frame's back buffer can't be had, so it is not drawn.
    headless_script.positions = {{0, {0, 0}}, {25, {3, 7}}, {40, {11, 2}}};
    headless_script.back_buffer_fails = {false, true};

    EXPECT_EQ(demo_main(), 0);

    EXPECT_EQ(read_text(log), "0 0 0\n20 0 0\n30 3 7\n40 11 2\n");
}

TEST_F(DemoTest, PositionLogReplacesAnExistingLogOnlyWhenTheRunEnds)
{
    enter_data_folder(true, false);
    const std::string log = folder + "/run.log";
    std::ofstream(log) << "an earlier run\n";
    position_log_path = log.c_str();
    headless_script.positions = {{0, {0, 0}}, {20, {11, 0}}};
    struct Seen {
        std::string log;
        std::string during_run;
    } seen{log, ""};
    headless_script.present_context = &seen;
    headless_script.present = [](void* context, const uint8_t*, int32_t, const PaletteEntry*) {
        auto* s = static_cast<Seen*>(context);
        s->during_run = read_text(s->log);
    };

    EXPECT_EQ(demo_main(), 0);

    EXPECT_EQ(seen.during_run, "an earlier run\n");
    EXPECT_EQ(read_text(log), "0 0 0\n10 0 0\n20 11 0\n");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"lv.dat", "run.log"})) << "no temporary file is left";
    // A stop signal during start-up removes the temporary file; once it is the log, no signal may.
    ASSERT_FALSE(headless_log.empty());
    EXPECT_TRUE(headless_log.front().starts_with("process_exit_removes " + log + ".")) << headless_log.front();
    EXPECT_EQ(headless_log.back(), "process_exit_removes (none)");
}

TEST_F(DemoTest, PositionLogThatCantBeWrittenToTheEndIsReportedAndLeavesTheOldLogAlone)
{
    enter_data_folder(true, false);
    const std::string log = folder + "/run.log";
    std::ofstream(log) << "an earlier run\n";
    position_log_path = log.c_str();
    // Six seconds of frames make some 5 KB of lines, past a file size limit of 4 KB.
    headless_script.positions = {{0, {0, 0}}, {6000, {11, 0}}};
    headless_script.keep_log = false;
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ::testing::internal::CaptureStderr();

    const int status = demo_main();

    const std::string errors = ::testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "lumen_vessel / vostra: can't write the position log \"" + log + "\": File too large\n");
    EXPECT_EQ(read_text(log), "an earlier run\n");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"lv.dat", "run.log"}));
}

TEST_F(DemoTest, PositionLogOfAStartUpThatStoppedLeavesTheOldLogAlone)
{
    enter_data_folder(false, false);
    const std::string log = folder + "/run.log";
    std::ofstream(log) << "an earlier run\n";
    position_log_path = log.c_str();

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(demo_main(), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout(), "") << "the missing names";

    EXPECT_EQ(read_text(log), "an earlier run\n");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"run.log"});
}

TEST_F(DemoTest, PositionLogThatCantBeWrittenStopsTheDemoBeforeAnythingOpens)
{
    enter_data_folder(true, false);
    // A folder can't be renamed over, and a FIFO or a device would be replaced: found now, not after the whole run.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    const struct {
        std::string log;
        const char* why;
    } cases[] = {{folder + "/no such folder/run.log", "No such file or directory"},
                 {folder, "Is a directory"},
                 {folder + "/fifo", "not a regular file but a FIFO"},
                 {"/dev/null", "not a regular file but a device"}};
    for (const auto& c : cases) {
        headless_reset();
        position_log_path = c.log.c_str();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(demo_main(), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "lumen_vessel / vostra: can't write the position log \"" + c.log + "\": " + c.why + "\n");
        EXPECT_EQ(headless_log, std::vector<std::string>{});
    }
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"fifo", "lv.dat"}));
}

TEST_F(DemoTest, PositionLogOfANameAsLongAsTheFileSystemAllowsIsWritten)
{
    enter_data_folder(true, false);
    const std::string log = folder + "/" + std::string(251, 'r') + ".log";
    position_log_path = log.c_str();
    headless_script.positions = {{0, {11, 0}}};
    EXPECT_EQ(demo_main(), 0);
    EXPECT_EQ(read_text(log), "0 11 0\n");
}

}  // namespace
