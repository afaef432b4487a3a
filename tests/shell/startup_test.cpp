// The shell from start to exit on the headless backend: set-up failures, loading, music, keys, order 11.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "platform/headless/headless.h"
#include "shell/display.h"
#include "shell/startup.h"
#include "tests/shell/demo_fixture.h"
#include "tools/common/replace_file.h"
#include "tools/lv-gen/music/music.h"
#include "tools/lv-gen/music/xm_writer.h"

namespace {

// Matches a whole log line, so a call that is logged with an argument needs its full text;
// "back_buffer" and "music_position" are logged bare.
bool logged(const std::string& line)
{
    return std::find(headless_log.begin(), headless_log.end(), line) != headless_log.end();
}

// Matches by prefix, for calls logged with an argument: "frame_timer_start" finds
// "frame_timer_start 10". The tests that check that a call was not made use this, so that a
// different argument can't hide the call.
bool logged_starting(const std::string& start)
{
    return std::any_of(headless_log.begin(), headless_log.end(),
                       [&](const std::string& line) { return line.starts_with(start); });
}

// The leading newline puts the backend's reason on a line of its own, below the message it is
// appended to.
const std::string REASON = std::string("\n") + HEADLESS_REASON;
// The display goes before the window. A run ended by a key and one ended by order 11 both finish
// with this pair.
const std::vector<std::string> CLOSE_SEQUENCE = {"display_close", "window_close"};

// ---- Set-up failures --------------------------------------------------------------------------

// The first line the user reads for each step, written out: two steps' lines swapped must show here.
struct StepFailure {
    // Also the index into HEADLESS_STEP_NAMES, which gives the test its name and the expected log
    // line.
    DisplayStep step;
    const char* says;
};

const StepFailure STEP_FAILURES[] = {
    {DISPLAY_STEP_DEVICE, "DirectDrawCreate FAILED"}, {DISPLAY_STEP_FULL_SCREEN, "SetCooperativeLevel FAILED"},
    {DISPLAY_STEP_MODE, "SetDisplayMode FAILED"},     {DISPLAY_STEP_PALETTE, "CreatePalette FAILED"},
    {DISPLAY_STEP_SURFACES, "CreateSurface FAILED"},  {DISPLAY_STEP_BACK_BUFFER, "GetAttachedSurface FAILED"},
    {DISPLAY_STEP_PITCH, "GetSurfaceDesc FAILED"},    {DISPLAY_STEP_SHOW, "SetPalette FAILED"},
};
// A new display step without a row here stops the build. Only the number of rows is compared, so a
// step listed twice in place of another would still compile.
static_assert(std::size(STEP_FAILURES) == DISPLAY_STEP_COUNT);

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// StepFailure. Without it a failure would show the struct as raw bytes.
void PrintTo(const StepFailure& c, std::ostream* out)
{
    *out << HEADLESS_STEP_NAMES[c.step];
}

// DemoTest takes no parameter itself; mixing in WithParamInterface lets the TEST_F and TEST_P
// cases share the one fixture.
struct SetupStepFails : DemoTest, ::testing::WithParamInterface<StepFailure> {};

TEST_P(SetupStepFails, ShowsItsMessageAndTheReasonAfterTheDisplayIsReleasedAndExitsZero)
{
    const DisplayStep step = GetParam().step;
    // The script must be set before demo_main, which runs the whole demo and returns only when it
    // has ended.
    headless_script.failing_step = step;
    const std::string message = GetParam().says + REASON;

    ::testing::internal::CaptureStderr();
    // The status is 0 even though set-up failed, so the message is the only sign of the failure.
    EXPECT_EQ(demo_main(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lumen_vessel / vostra: " + message + "\n");

    // The box comes between the two closes: the display is already released when the message
    // shows, and the window goes last. The same sequence is expected when the very first step
    // fails.
    EXPECT_TRUE(log_has_in_order({"display_open", std::string("display_step ") + HEADLESS_STEP_NAMES[step],
                                  "display_close", "message_box lumen_vessel / vostra: " + message, "window_close"}));
    // A failed set-up ends before the frame timer is asked for, so no frame event can follow.
    EXPECT_FALSE(logged_starting("frame_timer_start"));
}

// The step's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores, and no name twice.
INSTANTIATE_TEST_SUITE_P(Shell, SetupStepFails, ::testing::ValuesIn(STEP_FAILURES),
                         [](const auto& info) { return std::string(HEADLESS_STEP_NAMES[info.param.step]); });

TEST_F(DemoTest, FrameTimerFailureShowsItsMessageAndStopsBeforeLoading)
{
    // The archive is present, so a run that went on past the failed timer could load its data and
    // reach music_start, which the last check would catch.
    enter_data_folder(true, false);
    headless_script.frame_timer_fails = true;
    EXPECT_EQ(demo_main(), 0);
    // The timer is asked for 10 ms, the frame interval. By now the display is open, so it is
    // closed before the box appears, as for a failed display step.
    EXPECT_TRUE(
        log_has_in_order({"frame_timer_start 10", "display_close",
                          "message_box lumen_vessel / vostra: SetTimer for FPS FAILED" + REASON, "window_close"}));
    EXPECT_FALSE(logged_starting("music_start"));
}

TEST_F(DemoTest, NoWindowSaysWhyAndNothingElseHappens)
{
    headless_script.window_fails = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(demo_main(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lumen_vessel / vostra: can't open the window" + REASON + "\n");
    // The whole log is compared, not a part of it: with no window there is no box and nothing to
    // close, and the message goes to stderr alone.
    EXPECT_EQ(headless_log, (std::vector<std::string>{"window_open lumen_vessel / vostra"}));
}

// ---- Loading and the music's start ------------------------------------------------------------

TEST_F(DemoTest, MissingArchivePrintsEveryNameInLoadOrderSaysWhyAndExitsZero)
{
    // Neither lv.dat nor lv.xm is there; the archive is looked for first, so the error is about
    // the archive and the module is never reached.
    enter_data_folder(false, false);
    // Each name once, in load order.
    std::string expected = archive_key(COLTAB_NAME) + "\n";
    // The colour table's name comes first, then the table's files in their own order, each in the
    // form archive_key gives it.
    for (const AssetEntry& asset : asset_table) {
        expected += archive_key(asset.file) + "\n";
    }
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(demo_main(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "lumen_vessel / vostra: can't open \"lv.dat\" in " + std::filesystem::current_path().string() +
                  ": No such file or directory; run the demo in its data folder (make run does)\n");
    EXPECT_FALSE(logged_starting("music_start"));
    // Unlike a set-up failure, a loading failure is told on the two streams only, without a box.
    EXPECT_FALSE(logged_starting("message_box"));
}

// A damaged archive: every name the lookups miss on stdout, then one line on stderr that says why, last, so that
// on a terminal it is the line left in view; start-up ends before the music.
struct DamagedArchive {
    const char* name;
    // A function, not the bytes themselves, so that an archive is built when its test runs and not
    // while the program's static data is set up. A lambda used here can't capture anything.
    std::vector<uint8_t> (*bytes)();
    // Null stands for every name the demo looks up; an empty string means that no name is printed.
    const char* names;   // on stdout
    const char* reason;  // the last line of stderr, after "can't use "lv.dat" in FOLDER: "
};

// The archive is built anew without the file, so its directory and count agree with its contents
// and only the lookup of that name fails.
std::vector<uint8_t> archive_without(const char* name)
{
    std::vector<ArchiveFile> files = demo_archive_files();
    std::erase_if(files, [&](const ArchiveFile& f) { return f.name == name; });
    return build_archive(files);
}

// The entry keeps its name and place and the directory is rebuilt around the new size, so the
// lookup succeeds and the fault shows only when the contents are read.
std::vector<uint8_t> archive_replacing(const char* name, std::vector<uint8_t> bytes)
{
    std::vector<ArchiveFile> files = demo_archive_files();
    for (ArchiveFile& f : files) {
        if (f.name == name) {
            f.bytes = bytes;
        }
    }
    return build_archive(files);
}

const DamagedArchive DAMAGED_ARCHIVES[] = {
    {"Empty", [] { return std::vector<uint8_t>{}; }, nullptr,
     "its 0 bytes can't hold the directory its last byte announces; it is cut short, or not the demo's archive"},
    {"CutBeforeItsDirectory",
     [] {
         // A last byte of 0 doesn't mean an empty directory: the count is stored XORed with
         // ARCHIVE_NAME_MASK, so this announces as many entries as the mask's value, and the
         // single byte before it can't hold them.
         return std::vector<uint8_t>{0x00, 0x00};
     },
     nullptr,
     "its 2 bytes can't hold the directory its last byte announces; it is cut short, or not the demo's archive"},
    {"OnePictureMissing", [] { return archive_without("PIC3.TGA"); }, "PIC3.TGA\n",
     "1 of the 42 entries the demo needs is not in it (named above)"},
    {"TwoEntriesMissing",
     [] {
         // Two missing entries check the plural wording, and that the names come in load order
         // with the colour table first.
         std::vector<ArchiveFile> files = demo_archive_files();
         std::erase_if(files, [](const ArchiveFile& f) { return f.name == "COLTAB.DAT" || f.name == "FADE.TGA"; });
         return build_archive(files);
     },
     "COLTAB.DAT\nFADE.TGA\n", "2 of the 42 entries the demo needs are not in it (named above)"},
    {"AWaveTableThatIsNoPicture",
     [] {
         // The entry is found under its name, so nothing is printed on stdout; three bytes are too
         // few for a picture, which is reported on stderr.
         return archive_replacing("MAPPER.TGA", {1, 2, 3});
     },
     "", "an entry the demo needs is damaged (said above)"},
    {"AColourTableTooSmall", [] { return archive_replacing("COLTAB.DAT", std::vector<uint8_t>(100)); }, "",
     "an entry the demo needs is damaged (said above)"},
};

void PrintTo(const DamagedArchive& c, std::ostream* out)
{
    *out << c.name;
}

struct ArchiveIsDamaged : DemoTest, ::testing::WithParamInterface<DamagedArchive> {};

TEST_P(ArchiveIsDamaged, NamesWhatIsMissingThenSaysWhyLast)
{
    const DamagedArchive& c = GetParam();
    // The module is there and the archive is not; the test writes its own damaged one in its
    // place.
    enter_data_folder(false, true);
    const std::vector<uint8_t> bytes = c.bytes();
    // Through an iterator: the empty archive's data() may be null, no buffer to hand to write.
    std::ofstream archive(ARCHIVE_PATH, std::ios::binary);
    std::copy(bytes.begin(), bytes.end(), std::ostreambuf_iterator<char>(archive));
    // Closing writes out what the stream still buffers; without it demo_main could read a file
    // that is shorter than the case intends.
    archive.close();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(demo_main(), 0);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string names = ::testing::internal::GetCapturedStdout();
    if (c.names != nullptr) {
        EXPECT_EQ(names, c.names);
    } else {
        // One line for each picture and one for the colour table.
        EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), ASSET_IMAGE_COUNT + 1) << "every name, once";
    }
    const std::string last = "lumen_vessel / vostra: can't use \"lv.dat\" in " +
                             std::filesystem::current_path().string() + ": " + c.reason + "\n";
    // This has to end the test: with fewer characters than expected the subtraction below would
    // wrap round and substr would throw.
    ASSERT_GE(errors.size(), last.size()) << errors;
    // Only the end is compared, because a damaged entry is reported on lines of its own before
    // this one.
    EXPECT_EQ(errors.substr(errors.size() - last.size()), last) << errors;
    EXPECT_FALSE(logged_starting("music_start"));
}

INSTANTIATE_TEST_SUITE_P(Shell, ArchiveIsDamaged, ::testing::ValuesIn(DAMAGED_ARCHIVES),
                         [](const auto& info) { return std::string(info.param.name); });

// A data file that is not a regular file is a start-up failure with its reason; a FIFO must not block the open.
struct NotAFile {
    const char* name;
    const char* file;
    bool fifo;  // else a directory
    // The start of the message; the kind of file at its end is worked out from fifo in the test.
    const char* says;
};

const NotAFile NOT_A_FILE_CASES[] = {
    {"ArchiveDirectory", ARCHIVE_PATH, false, "can't open \"lv.dat\" in "},
    {"ArchiveFifo", ARCHIVE_PATH, true, "can't open \"lv.dat\" in "},
    {"ModuleDirectory", "lv.xm", false, "can't play \"lv.xm\": "},
    {"ModuleFifo", "lv.xm", true, "can't play \"lv.xm\": "},
};

void PrintTo(const NotAFile& c, std::ostream* out)
{
    *out << c.name;
}

struct DataFileIsNotAFile : DemoTest, ::testing::WithParamInterface<NotAFile> {};

TEST_P(DataFileIsNotAFile, SaysWhyAndStartUpEndsPromptlyBeforeAnyFrame)
{
    const NotAFile& c = GetParam();
    // Made into a string so that the text is compared and not two pointers.
    const bool archive = std::string(c.file) == ARCHIVE_PATH;
    // The file under test must not exist yet, or mkfifo and mkdir would fail. For a module case
    // the archive is real, so that start-up gets as far as the music.
    enter_data_folder(!archive, false);
    // Has the backend load lv.xm for real, so that the module cases meet the directory or the
    // FIFO.
    headless_script.module_positions = true;
    ASSERT_EQ(c.fifo ? mkfifo(c.file, 0600) : mkdir(c.file, 0700), 0);
    alarm(20);  // an open blocked on the FIFO ends the test program instead of hanging it
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(demo_main(), 0);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    // Cancels the alarm, which would otherwise end the program during a later test.
    alarm(0);
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    const std::string kind = c.fifo ? "a FIFO" : "a directory";
    EXPECT_NE(errors.find(": not a regular file but " + kind + "\n"), std::string::npos) << errors;
    // The module is opened as part of starting the music, so its failure comes after music_start
    // is logged, and an archive failure before.
    EXPECT_EQ(logged_starting("music_start"), !archive);
    EXPECT_FALSE(logged("back_buffer"));
}

INSTANTIATE_TEST_SUITE_P(Shell, DataFileIsNotAFile, ::testing::ValuesIn(NOT_A_FILE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoTest, AudioDeviceFailureEndsTheProcessWithStatusZero)
{
    enter_data_folder(true, false);
    headless_script.audio_fails = true;
    // This failure ends the process from inside demo_main, so it runs in a child process. The
    // child's headless_log is lost to this one, which leaves the status and stderr to check. The
    // text is a regular expression that may match any part of stderr.
    EXPECT_EXIT(demo_main(), ::testing::ExitedWithCode(0),
                "Can't initialize device" + REASON + "\nlumen_vessel --no-sound plays the demo without sound\n");
}

struct ModuleCase {
    const char* name;
    bool scripted_failure;  // else a real load of a folder with no "lv.xm"
    const char* reason;
};

const ModuleCase MODULE_CASES[] = {
    {"Missing", false, "No such file or directory"},
    {"Refused", true, HEADLESS_REASON},
};

struct ModuleFails : DemoTest, ::testing::WithParamInterface<ModuleCase> {};

TEST_P(ModuleFails, SaysWhyAndStartUpEndsBeforeAnyFrame)
{
    enter_data_folder(true, false);
    // Just one cause of failure is active: either the real load finds no lv.xm, or the backend
    // refuses by script.
    headless_script.module_positions = !GetParam().scripted_failure;
    headless_script.module_fails = GetParam().scripted_failure;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(demo_main(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("lumen_vessel / vostra: can't play \"lv.xm\": ") + GetParam().reason + "\n");
    EXPECT_FALSE(logged("back_buffer"));
    EXPECT_FALSE(logged("music_position"));
}

INSTANTIATE_TEST_SUITE_P(Shell, ModuleFails, ::testing::ValuesIn(MODULE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Ending the demo --------------------------------------------------------------------------

TEST_F(DemoTest, EscapePressedDuringLoadingEndsTheDemoRightAfterTheMusicStarts)
{
    enter_data_folder(true, false);
    // The key is already waiting when the message loop begins, yet the music is started and its
    // position read once before the stop.
    headless_script.events = {{0, ESCAPE_PRESSED}};
    EXPECT_EQ(demo_main(), 0);
    std::vector<std::string> expected = {"frame_timer_start 10", "music_start lv.xm", "music_position", "music_stop"};
    expected.insert(expected.end(), CLOSE_SEQUENCE.begin(), CLOSE_SEQUENCE.end());
    EXPECT_TRUE(log_has_in_order(expected));
    EXPECT_FALSE(logged("back_buffer")) << "no frame is drawn";
}

TEST_F(DemoTest, AFrameDueWhenTheEndKeyArrivesIsNeverDrawn)
{
    enter_data_folder(true, false);
    headless_script.events = {{2, ESCAPE_PRESSED, true}};
    Presented presented;
    record_presented(&presented);
    EXPECT_EQ(demo_main(), 0);
    const auto events = per_message_log();
    // Four messages are handled: two frames, the key and the close.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2], std::vector<std::string>{"music_stop"});
    EXPECT_EQ(events[3], CLOSE_SEQUENCE) << "the close comes before the frame that was already due";
    EXPECT_EQ(presented.palettes.size(), 2u);
}

// The parameter is the row within order 11.
struct OrderElevenAtRow : DemoTest, ::testing::WithParamInterface<int32_t> {};

TEST_P(OrderElevenAtRow, EndsAtTheFirstEventWhoseFrameIsStillDrawn)
{
    enter_data_folder(true, false);
    // Frame event i comes at 10 i ms: the fourth one is the first to read order 11.
    headless_script.positions = {{0, {10, 20}}, {30, {11, GetParam()}}};
    Presented presented;
    record_presented(&presented);

    EXPECT_EQ(demo_main(), 0);

    const auto events = per_message_log();
    ASSERT_EQ(events.size(), 5u);
    // The music stops first, but the frame that saw order 11 is still drawn; the close is a
    // message of its own.
    EXPECT_EQ(events[3], (std::vector<std::string>{"music_stop", "back_buffer", "present"}));
    EXPECT_EQ(events[4], CLOSE_SEQUENCE);
    EXPECT_EQ(presented.palettes.size(), 4u);
}

// From the first row to the last of a 64-row pattern: the end hangs on the order alone, so joining
// order 11 late must end the demo too.
INSTANTIATE_TEST_SUITE_P(Shell, OrderElevenAtRow, ::testing::Values(0, 1, 37, 63));

// Three silent patterns, 64 rows of one tick at 255 BPM, played in an order that is not 0, 1, 2, ...: the
// pattern number is never 11, the order is.
std::vector<uint8_t> module_of_three_patterns()
{
    XmModule module;
    module.name = "orders";
    module.speed = 1;
    module.bpm = 255;
    // Position 11, counted from 0, holds pattern 0. Code that took the pattern number for the
    // order would wait for an 11 that never comes.
    module.orders = {2, 1, 0, 0, 2, 1, 1, 0, 2, 2, 1, 0, 1, 2};
    // One cell for each row and channel; cells left at their defaults play nothing.
    module.patterns.assign(3, XmPattern{64, std::vector<XmCell>(64 * module.channels)});
    return write_xm(module);
}

std::vector<uint8_t> fast_test_module()
{
    return compose_module(ModuleTempo::FAST_TEST);
}

// Silent, where no device would open, the module still sets the pace.
struct PlayedModule {
    const char* name;
    std::vector<uint8_t> (*make)();
    MusicOutput output;
};

const PlayedModule PLAYED_MODULES[] = {
    {"FastTestModule", fast_test_module, MUSIC_TO_DEVICE},
    {"OrdersNotInPatternOrder", module_of_three_patterns, MUSIC_TO_DEVICE},
    {"SilentWithoutADevice", fast_test_module, MUSIC_SILENT},
};

void PrintTo(const PlayedModule& c, std::ostream* out)
{
    *out << c.name;
}

struct ModulePlays : DemoTest, ::testing::WithParamInterface<PlayedModule> {};

TEST_P(ModulePlays, InLockStepToOrderElevenAndEndsByItself)
{
    enter_data_folder(true, false);
    std::string error;
    ASSERT_TRUE(write_file("lv.xm", GetParam().make(), &error)) << error;
    music_output = GetParam().output;
    // In the silent case a device that was opened after all would fail and end the process, so the
    // run itself shows that none is.
    headless_script.audio_fails = GetParam().output == MUSIC_SILENT;
    headless_script.module_positions = true;
    // The run draws about 690 frames and this test reads none of the log.
    headless_script.keep_log = false;
    uint64_t frames_heard = 0;
    headless_script.audio_context = &frames_heard;
    // The lambda must not capture, as it is stored as a plain function; the counter reaches it
    // through audio_context and has to outlive demo_main.
    headless_script.audio = [](void* heard, const int16_t*, uint32_t frames) {
        *static_cast<uint64_t*>(heard) += frames;
    };
    Presented presented;
    record_presented(&presented);

    EXPECT_EQ(demo_main(), 0);

    // Order 11 comes after 11 x 64 rows of one tick at 255 BPM: 6.9 s.
    const double seconds = static_cast<double>(presented.palettes.size()) / 100;
    // A tick lasts 2.5 / BPM seconds: 704 rows x 2.5 / 255 = 6.90 s, or about 690 frames, give or
    // take 10.
    EXPECT_NEAR(seconds, 11 * 64 * 2.5 / 255, 0.1);
    // Sound and picture may drift apart by two frames at most, also in the silent case, where the
    // samples are still produced.
    EXPECT_NEAR(static_cast<double>(frames_heard) / MUSIC_RATE, seconds, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Shell, ModulePlays, ::testing::ValuesIn(PLAYED_MODULES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
