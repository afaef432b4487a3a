// The shell from start to exit on the headless backend: set-up failures, loading, keys, order 11, the real module.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "platform/headless/headless.h"
#include "shell/startup.h"
#include "tests/shell/demo_fixture.h"

namespace {

constexpr uint32_t position(uint32_t order, uint32_t row)
{
    return order | row << 16;
}

bool logged(const std::string& line)
{
    return std::find(headless_log.begin(), headless_log.end(), line) != headless_log.end();
}

const std::vector<std::string> CLOSE_SEQUENCE = {
    "default MSG_CLOSE", "display_release_flip_chain", "display_release", "timer_stop", "window_end",
};

// ---- Set-up failures --------------------------------------------------------------------------

struct SetupFailure {
    int step;
    const char* message;
};

const SetupFailure SETUP_FAILURES[] = {
    {1, "DirectDrawCreate FAILED"},   {2, "SetCooperativeLevel FAILED"}, {3, "SetDisplayMode FAILED"},
    {4, "CreatePalette FAILED"},      {6, "CreateSurface FAILED"},       {7, "GetAttachedSurface FAILED"},
    {8, "GetSurfaceDesc FAILED"},     {9, "SetPalette FAILED"},
};

void PrintTo(const SetupFailure& failure, std::ostream* out)
{
    *out << "step " << failure.step;
}

struct SetupStepFails : DemoTest, ::testing::WithParamInterface<SetupFailure> {};

TEST_P(SetupStepFails, ShowsItsMessageAfterTheDisplayIsReleasedAndExitsZero)
{
    const SetupFailure& failure = GetParam();
    headless_script.failing_step = failure.step;
    headless_script.failing_code = 0x1234;

    EXPECT_EQ(demo_main(), 0);

    const std::string box = std::string("message_box lumen_vessel / vostra: ") + failure.message;
    std::vector<std::string> expected = {"display_release", box, "window_end"};
    if (failure.step >= 7) {
        expected.insert(expected.begin(), "display_release_flip_chain");
    }
    if (failure.step == 1) {
        expected.erase(expected.begin());  // nothing was opened, so nothing is released
    }
    EXPECT_TRUE(log_has_in_order(expected));
    EXPECT_EQ(std::count(headless_log.begin(), headless_log.end(), "display_release"), failure.step == 1 ? 0 : 1)
        << "the destroy handling's second release does nothing";
    EXPECT_EQ(logged("display_release_flip_chain"), failure.step >= 7);
    EXPECT_FALSE(logged("timer_start 10"));
}

INSTANTIATE_TEST_SUITE_P(Shell, SetupStepFails, ::testing::ValuesIn(SETUP_FAILURES),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

TEST_F(DemoTest, BlankPaletteResultIsNotLookedAt)
{
    enter_data_folder(true, false);
    headless_script.failing_step = 5;
    headless_script.inputs = {{2, {MSG_KEY_DOWN, KEY_ESCAPE}}};
    EXPECT_EQ(demo_main(), 0);
    EXPECT_FALSE(logged("message_box lumen_vessel / vostra: SetPalette FAILED"));
    EXPECT_EQ(std::count(headless_log.begin(), headless_log.end(), "lock"), 2);
}

TEST_F(DemoTest, FrameTimerFailureShowsItsMessageAndStopsBeforeLoading)
{
    enter_data_folder(true, false);
    headless_script.timer_fails = true;
    EXPECT_EQ(demo_main(), 0);
    EXPECT_TRUE(log_has_in_order({"timer_start 10", "display_release_flip_chain", "display_release",
                                  "message_box lumen_vessel / vostra: SetTimer for FPS FAILED", "window_end"}));
    EXPECT_FALSE(logged("audio_init 44100"));
}

TEST_F(DemoTest, NoWindowMeansNothingElseHappens)
{
    headless_script.window_fails = true;
    EXPECT_EQ(demo_main(), 0);
    EXPECT_EQ(headless_log, (std::vector<std::string>{"window_create lumen_vessel / vostra"}));
}

// ---- Loading and the audio start --------------------------------------------------------------

TEST_F(DemoTest, MissingArchivePrintsEveryNameInLoadOrderAndExitsZero)
{
    enter_data_folder(false, false);
    // The colour table's two lookups each report it.
    std::string expected = archive_key(COLTAB_NAME) + "\n" + archive_key(COLTAB_NAME) + "\n";
    for (const AssetEntry& asset : asset_table) {
        expected += archive_key(asset.file) + "\n";
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(demo_main(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
    EXPECT_FALSE(logged("audio_init 44100"));
    EXPECT_TRUE(std::none_of(headless_log.begin(), headless_log.end(),
                             [](const std::string& line) { return line.starts_with("message_box"); }));
}

// An archive that is not a regular file is a loading failure with its reason; a FIFO must not block the open.
struct ArchiveIsNotAFile : DemoTest, ::testing::WithParamInterface<const char*> {};

TEST_P(ArchiveIsNotAFile, IsALoadingFailureWithItsReasonAndExitsZeroPromptly)
{
    enter_data_folder(false, false);
    const std::string kind = GetParam();
    ASSERT_EQ(kind == "FIFO" ? mkfifo(ARCHIVE_PATH, 0600) : mkdir(ARCHIVE_PATH, 0700), 0);
    alarm(20);  // an open blocked on the FIFO ends the test program instead of hanging it
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(demo_main(), 0);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    alarm(0);
    EXPECT_NE(errors.find(std::string(ARCHIVE_PATH) + ": not a regular file but a " + kind), std::string::npos)
        << errors;
    EXPECT_FALSE(logged("audio_init 44100"));
}

INSTANTIATE_TEST_SUITE_P(Shell, ArchiveIsNotAFile, ::testing::Values("directory", "FIFO"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(DemoTest, AudioDeviceFailureEndsTheProcessWithStatusZero)
{
    enter_data_folder(true, false);
    headless_script.audio_init_fails = true;
    EXPECT_EXIT(demo_main(), ::testing::ExitedWithCode(0), "Can't initialize device");
}

// ---- Ending the demo --------------------------------------------------------------------------

TEST_F(DemoTest, EscapePressedDuringLoadingEndsTheDemoRightAfterTheMusicStarts)
{
    enter_data_folder(true, false);
    headless_script.inputs = {{0, {MSG_KEY_DOWN, KEY_ESCAPE}}};
    EXPECT_EQ(demo_main(), 0);
    std::vector<std::string> expected = {"cursor_hide", "audio_init 44100", "audio_load lv.xm", "audio_start",
                                         "audio_play", "position", "audio_free", "default MSG_KEY_DOWN"};
    expected.insert(expected.end(), CLOSE_SEQUENCE.begin(), CLOSE_SEQUENCE.end());
    EXPECT_TRUE(log_has_in_order(expected));
    EXPECT_FALSE(logged("lock")) << "no frame is drawn";
}

struct OrderElevenAtRow : DemoTest, ::testing::WithParamInterface<uint32_t> {};

TEST_P(OrderElevenAtRow, EndsAtTheFirstMessageWhoseFrameIsStillDrawn)
{
    enter_data_folder(true, false);
    // Timer message i comes at 10 i ms: the fourth one is the first to read order 11.
    headless_script.positions = {{0, position(10, 20)}, {30, position(11, GetParam())}};
    Presented presented;
    record_presented(&presented);

    EXPECT_EQ(demo_main(), 0);

    const auto messages = per_message_log();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[3], (std::vector<std::string>{"audio_free", "lock", "unlock", "flip", "set_entries",
                                                     "default MSG_TIMER"}));
    EXPECT_EQ(messages[4], CLOSE_SEQUENCE);
    EXPECT_EQ(presented.palettes.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Shell, OrderElevenAtRow, ::testing::Values(0u, 1u, 37u, 63u));

TEST_F(DemoTest, ModulePlaysInLockStepToOrderElevenAndEndsByItself)
{
    enter_data_folder(true, true);
    headless_script.module_positions = true;
    headless_script.keep_log = false;
    uint64_t frames_heard = 0;
    headless_script.audio_context = &frames_heard;
    headless_script.audio = [](void* heard, const int16_t*, uint32_t frames) { *static_cast<uint64_t*>(heard) += frames; };
    Presented presented;
    record_presented(&presented);

    EXPECT_EQ(demo_main(), 0);

    // The fast module reaches order 11 after 11 x 64 rows of one tick at 255 BPM: 6.9 s.
    const double seconds = static_cast<double>(presented.palettes.size()) / 100;
    EXPECT_NEAR(seconds, 11 * 64 * 2.5 / 255, 0.1);
    EXPECT_NEAR(static_cast<double>(frames_heard) / 44100, seconds, 0.02);
}

}  // namespace
