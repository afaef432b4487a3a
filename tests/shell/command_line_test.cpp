// The demo's command line: help, version and refused arguments print and end before anything opens; --window
// asks the backend for a resizable window, no argument for the full screen; --no-sound for silent music;
// --gentle the gentle flashes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/version.h"
#include "engine/fade.h"
#include "platform/headless/headless.h"
#include "shell/command_line.h"
#include "tests/shell/demo_fixture.h"

namespace {

// Runs the demo's program entry inside the test process with a made-up argument list and compares
// its exit status, its printed text and the headless backend's log with what is expected. The
// tests go through run_demo_program, which captures both output streams and packs them into an
// Outcome. Refused and informational arguments must leave the log empty, so their test needs no
// data folder. Runs that do open something need an archive to load and a scripted Escape to end
// them; the log's first line then shows the window mode.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Takes the arguments without the program name, which goes in as argv[0]. The pointers in argv
// lead into the strings of args, so args must not change once they are collected. Both captures
// end before the caller checks anything, so failure messages are not swallowed.
Outcome run_demo_program(std::vector<std::string> args)
{
    args.insert(args.begin(), "lumen_vessel");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // C programs may expect argv[argc] to be null. The count passed on comes from args and leaves
    // this entry out: {"--window"} gives argc 2 and three pointers.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = demo_program(static_cast<int>(args.size()), argv.data());
    std::string out = ::testing::internal::GetCapturedStdout();
    return {status, out, ::testing::internal::GetCapturedStderr()};
}

TEST(DemoCommandLine, HelpVersionAndRefusalsPrintAndOpenNothing)
{
    const std::string help = DEMO_USAGE;
    const std::string try_help = "Try 'lumen_vessel --help'.\n";
    const std::string version = std::string("lumen_vessel ") + LV_VERSION + "\n";
    struct Case {
        std::vector<std::string> args;
        Outcome expected;
    };
    // Help or version gives status 0 and text on stdout alone; a refusal gives 2 and text on
    // stderr alone. The first argument that decides wins: "--bogus" before "--help" is refused,
    // while "--window" before it still prints the help. An escape byte in an argument must come
    // out as the four characters \x1B, so that it can't drive the terminal.
    const Case cases[] = {
        {{"--help"}, {0, help, ""}},
        {{"-h"}, {0, help, ""}},
        {{"--version"}, {0, version, ""}},
        {{"--window", "--help"}, {0, help, ""}},
        {{"--no-sound", "--version"}, {0, version, ""}},
        {{"--bogus"}, {2, "", "lumen_vessel: unknown option '--bogus'\n" + try_help}},
        {{"--window", "lv.dat"}, {2, "", "lumen_vessel: unexpected argument 'lv.dat'\n" + try_help}},
        {{"-"}, {2, "", "lumen_vessel: unexpected argument '-'\n" + try_help}},
        {{"--bogus", "--help"}, {2, "", "lumen_vessel: unknown option '--bogus'\n" + try_help}},
        {{"--nosound"}, {2, "", "lumen_vessel: unknown option '--nosound'\n" + try_help}},
        {{"--\x1b[2J"}, {2, "", "lumen_vessel: unknown option '--\\x1B[2J'\n" + try_help}},
        {{"--start"}, {2, "", "lumen_vessel: option '--start' needs a value\n" + try_help}},
        {{"--window", "--volume"}, {2, "", "lumen_vessel: option '--volume' needs a value\n" + try_help}},
        {{"--start", "-5"}, {2, "", "lumen_vessel: --start takes seconds, such as 60 or 12.5, not '-5'\n" + try_help}},
        {{"--start=1.2345"},
         {2, "", "lumen_vessel: --start takes seconds, such as 60 or 12.5, not '1.2345'\n" + try_help}},
        {{"--start", "1e3"},
         {2, "", "lumen_vessel: --start takes seconds, such as 60 or 12.5, not '1e3'\n" + try_help}},
        {{"--start", ""}, {2, "", "lumen_vessel: --start takes seconds, such as 60 or 12.5, not ''\n" + try_help}},
        {{"--volume", "101"},
         {2, "", "lumen_vessel: --volume takes a whole number from 0 to 100, not '101'\n" + try_help}},
        {{"--volume=+5"}, {2, "", "lumen_vessel: --volume takes a whole number from 0 to 100, not '+5'\n" + try_help}},
        {{"--volume", "50", "--help"}, {0, help, ""}},
    };
    for (const Case& c : cases) {
        // This test has no fixture to reset the backend, and the log check below must see this
        // case's calls only.
        headless_reset();
        const Outcome outcome = run_demo_program(c.args);
        // The checks don't stop the loop, so each failure has to carry the arguments it belongs
        // to.
        const std::string name = ::testing::PrintToString(c.args);
        EXPECT_EQ(outcome.status, c.expected.status) << name;
        EXPECT_EQ(outcome.out, c.expected.out) << name;
        EXPECT_EQ(outcome.err, c.expected.err) << name;
        EXPECT_EQ(headless_log, std::vector<std::string>{}) << name << ": the backend was called";
    }
    // getline drops the line break, so a line of exactly 80 characters passes and one of 81 fails.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << "wider than a terminal: " << line;
    }
}

struct ModeCase {
    const char* name;
    std::vector<std::string> args;
    const char* window_open;
    std::vector<std::string> later;  // lines of the backend's log that follow, in this order
};

// GoogleTest finds this by overload and shows the case's name instead of the struct's bytes.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

struct DemoMode : DemoTest, ::testing::WithParamInterface<ModeCase> {};

TEST_P(DemoMode, OpensTheWindowTheDisplayAndTheMusicAskedFor)
{
    enter_data_folder(true, false);
    // Event 0 comes before the first frame, so the run ends as soon as everything has been opened.
    headless_script.events = {{0, ESCAPE_PRESSED}};
    const Outcome outcome = run_demo_program(GetParam().args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // front() on an empty log would be undefined, so the test has to stop here.
    ASSERT_FALSE(headless_log.empty());
    EXPECT_EQ(headless_log.front(), GetParam().window_open);
    EXPECT_TRUE(log_has_in_order(GetParam().later));
}

// The window line is compared whole, so a full-screen case fails if "(resizable)" follows the
// title. The lines in the last member may have others between them.
const ModeCase MODE_CASES[] = {
    {"NoArgumentIsFullScreenSharpWithSound",
     {},
     "window_open lumen_vessel / vostra",
     {"display_open", "music_start lv.xm"}},
    {"WindowIsResizable", {"--window"}, "window_open lumen_vessel / vostra (resizable)", {"music_start lv.xm"}},
    {"WindowTwiceIsStillOne",
     {"--window", "--window"},
     "window_open lumen_vessel / vostra (resizable)",
     {"music_start lv.xm"}},
    {"NoSoundIsSilentInEitherOrder",
     {"--no-sound", "--window"},
     "window_open lumen_vessel / vostra (resizable)",
     {"music_start lv.xm (silent)"}},
    {"IntegerScale",
     {"--integer-scale"},
     "window_open lumen_vessel / vostra",
     {"display_open (integer scale)", "music_start lv.xm"}},
};

// GoogleTest builds the test's name from this, so case names must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Shell, DemoMode, ::testing::ValuesIn(MODE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// --gentle sets the engine's gentle flashes and leaves the other options as they are.
TEST_F(DemoTest, GentlePlaysTheGentleFlashes)
{
    enter_data_folder(true, false);
    headless_script.events = {{0, ESCAPE_PRESSED}};
    const Outcome outcome = run_demo_program({"--gentle", "--window"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The flag is a global that keeps its value after the program returns, which is why it can be
    // read here.
    EXPECT_TRUE(gentle_flashes);
    ASSERT_FALSE(headless_log.empty());
    EXPECT_EQ(headless_log.front(), "window_open lumen_vessel / vostra (resizable)");
}

}  // namespace
