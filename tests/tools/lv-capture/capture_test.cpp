// lv-capture end to end: replayed moments of the schedule, the end at order 11, the WAV, the PNGs, the video.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/geometry.h"
#include "common/state.h"
#include "engine/clock.h"
#include "engine/frame.h"
#include "engine/timeline.h"
#include "platform/module_player.h"
#include "scenes/scene_schedule.h"
#include "shell/startup.h"
#include "tests/emulation.h"
#include "tests/tools/lv-capture/capture_fixture.h"
#include "tests/tools/lv-capture/fresh_demo.h"
#include "tests/tools/small_disk.h"
#include "tools/lv-gen/music/xm_writer.h"

namespace {

namespace fs = std::filesystem;

// Runs the lv-capture program on a data folder built for the test, then checks its exit status,
// its messages and the files it wrote. The replay tests draw the same log lines with the engine
// inside the test process and compare pixels and palettes frame by frame. The module tests render
// the same music through the player and compare the frame count and the samples, and the video
// tests let ffprobe read the result. The in-process engine works on global state, so the tests
// that use it skip themselves when it has already run, and the program must be run and checked
// separately from it.
constexpr int SAMPLE_RATE = 44100;

bool exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// A palette in the layout of Png::palette: 256 grey triples, 768 bytes, entry i being (i, i, i).
// It equals row 128 of the fixture's colour table, where i + 128 - 128 leaves i unchanged.
std::vector<uint8_t> ramp_palette()
{
    std::vector<uint8_t> ramp;
    for (int i = 0; i < 256; ++i) {
        ramp.insert(ramp.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    }
    return ramp;
}

// Row `level` of the fixture's table as grey triples, to compare with a PNG's palette. Row 192
// adds 64, so entry 10 is 74 and entry 191 and all above it are 255; row 255 adds 127, so entry 0
// is already 127. The rows differ, so a frame saved with a neighbouring row's palette fails.
std::vector<uint8_t> coltab_palette(int level)
{
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i) {
        const uint8_t c = fixture_coltab(level, i);
        palette.insert(palette.end(), {c, c, c});
    }
    return palette;
}

// Looks at palette indices, not colours: black here means index 0. The pixels are tested as one
// unbroken run from the band's first row, which matches the band's rows only as long as BAND_WIDTH
// equals SURFACE_WIDTH.
bool band_is_black(const Png& png)
{
    const auto band = png.pixels.begin() + BAND_TOP * SURFACE_WIDTH;
    return std::all_of(band, band + BAND_WIDTH * BAND_HEIGHT, [](uint8_t pixel) { return pixel == 0; });
}

// ---- Replay -------------------------------------------------------------------------------

struct LogLine {
    // Milliseconds counted from clock_base, which engine_frames adds back before each tick.
    uint32_t ms;
    int32_t order;
    int32_t row;
};

// Walks the fade schedule's first records: each line ends the record before it.
const LogLine MOMENTS[] = {
    {0, 0, 0},     // 0: record 1's wipe at level 0 covers the whole band
    {20, 0, 56},   // 1: record 2, the wipe from 254
    {40, 1, 0},    // 2: record 3 and the second sweep
    {60, 2, 0},    // 3: record 4, the palette from row 192, and the first dissolve's first frame
    {90, 3, 44},   // 4: record 5, an S flash
    {130, 3, 46},  // 5: record 6, an L flash from row 255
};

// The engine itself, in this process, drawing the replay into two surfaces that take turns as the capture's
// flip chain does, with the same data.
std::vector<std::vector<uint8_t>> engine_frames(const std::string& data, const std::vector<LogLine>& lines,
                                                std::vector<std::vector<uint8_t>>* palettes)
{
    fresh_demo();
    static uint32_t now;
    read_milliseconds = [] { return now; };
    timeline_schedule = scene_schedule;
    EXPECT_EQ(chdir(data.c_str()), 0);
    EXPECT_EQ(load_assets(SURFACE_WIDTH), 1);
    std::vector<uint8_t> surfaces[2] = {std::vector<uint8_t>(SURFACE_WIDTH * SURFACE_HEIGHT),
                                        std::vector<uint8_t>(SURFACE_WIDTH * SURFACE_HEIGHT)};
    std::vector<std::vector<uint8_t>> frames;
    for (size_t i = 0; i < lines.size(); ++i) {
        now = clock_base + lines[i].ms;
        music_order = lines[i].order;
        music_row = lines[i].row;
        frame_tick(surfaces[i % 2].data(), palette_entries);
        frames.push_back(surfaces[i % 2]);
        std::vector<uint8_t>& palette = palettes->emplace_back();
        for (const PaletteEntry& entry : palette_entries) {
            palette.insert(palette.end(), {entry.red, entry.green, entry.blue});
        }
    }
    return frames;
}

TEST(LvCaptureReplay, DrawsEachLoggedMomentAsTheEngineDoesWithItsPalette)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    std::string log = "\n";
    for (const LogLine& line : MOMENTS) {
        log += std::to_string(line.ms) + " " + std::to_string(line.order) + "\t" + std::to_string(line.row) + "\r\n";
    }
    write_text(out + "/log.txt", log + "   \n");

    const ToolRun run = run_lv_capture({"--data", data, "--positions", out + "/log.txt", "--png", out + "/frames"});
    ASSERT_EQ(run.status, 0) << run.errors;

    const size_t count = std::size(MOMENTS);
    EXPECT_FALSE(exists(frame_path(out + "/frames", count))) << "one frame per line, no more";
    std::vector<Png> pngs;
    for (uint32_t i = 0; i < count; ++i) {
        pngs.push_back(read_png(frame_path(out + "/frames", i)));
        const Png& png = pngs.back();
        ASSERT_EQ(png.width, 640u);
        ASSERT_EQ(png.height, 480u);
        EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(png.bit_depth, 8);
        ASSERT_EQ(png.palette.size(), 768u);
    }
    EXPECT_TRUE(band_is_black(pngs[0]));
    EXPECT_EQ(pngs[0].palette, ramp_palette());
    EXPECT_FALSE(band_is_black(pngs[3]));
    EXPECT_EQ(pngs[3].palette, coltab_palette(192));
    EXPECT_EQ(pngs[4].palette, coltab_palette(192));
    EXPECT_EQ(pngs[5].palette, coltab_palette(255));

    std::vector<std::vector<uint8_t>> palettes;
    const auto frames = engine_frames(data, {std::begin(MOMENTS), std::end(MOMENTS)}, &palettes);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(pngs[i].pixels, frames[i]) << "frame " << i;
        EXPECT_EQ(pngs[i].palette, palettes[i]) << "frame " << i;
    }
}

// Times that go down are a clock stepped back: the frame is drawn with a step of 0, never a negative one.
TEST(LvCaptureReplay, ALogWhoseTimesGoDownIsDrawnWithAStepOfZero)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    const std::vector<LogLine> lines = {{100000, 0, 0}, {100000, 1, 0}, {600, 1, 0}, {600, 1, 1}};
    write_text(out + "/log.txt", "100000 0 0\n100000 1 0\n600 1 0\n600 1 1\n");

    const ToolRun run = run_lv_capture({"--data", data, "--positions", out + "/log.txt", "--png", out});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "lv-capture: 4 frames of " + out + "/log.txt, the last at 0.60 s: " + out +
                              "/frame-000000.png to frame-000003.png\n")
        << "the summary alone";
    std::vector<std::vector<uint8_t>> palettes;
    const auto frames = engine_frames(data, lines, &palettes);
    for (uint32_t i = 0; i < lines.size(); ++i) {
        const Png png = read_png(frame_path(out, i));
        EXPECT_EQ(png.pixels, frames[i]) << "frame " << i;
        EXPECT_EQ(png.palette, palettes[i]) << "frame " << i;
    }
}

// More frames than the workers have slots, so the ring goes round several times: each file is the one a single
// job writes, byte for byte, whatever order the workers finish in.
TEST(LvCaptureReplay, FramesCompressedInParallelAreTheFilesOfOneJob)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    constexpr uint32_t FRAMES = 60;
    std::string log;
    for (uint32_t i = 0; i < FRAMES; ++i) {
        log += std::to_string(i * 20) + " " + std::to_string(i / 6) + " " + std::to_string(i % 6 * 10) + "\n";
    }
    write_text(out + "/log.txt", log);
    for (const char* jobs : {"1", "3"}) {
        const ToolRun run = run_lv_capture(
            {"--data", data, "--positions", out + "/log.txt", "--png", out + "/jobs" + jobs, "--jobs", jobs});
        ASSERT_EQ(run.status, 0) << run.errors;
    }
    EXPECT_EQ(names_in(out + "/jobs3").size(), FRAMES);
    for (uint32_t i = 0; i < FRAMES; ++i) {
        EXPECT_EQ(read_bytes(frame_path(out + "/jobs3", i)), read_bytes(frame_path(out + "/jobs1", i)))
            << "frame " << i;
    }
    EXPECT_NE(read_bytes(frame_path(out + "/jobs1", FRAMES - 1)), read_bytes(frame_path(out + "/jobs1", 0)));
}

struct MalformedLog {
    std::string line;
    std::string says;
};

// What a line echoes is escaped and cut: no terminal sequence, NUL or megabyte reaches the message.
const MalformedLog MALFORMED_LOGS[] = {
    {"20 1", "expected three fields 'ms order row', found 2"},
    {"20 1 2 3", "expected three fields 'ms order row', found 4"},
    {"x 1 2", "ms 'x' is not a decimal number from 0 to 4294967295"},
    {"-5 1 2", "ms '-5' is not a decimal number from 0 to 4294967295"},
    {"4294967296 1 2", "ms '4294967296' is not a decimal number from 0 to 4294967295"},
    {"20 65536 2", "order '65536' is not a decimal number from 0 to 65535"},
    {"20 1 65536", "row '65536' is not a decimal number from 0 to 65535"},
    {"20 1 2.5", "row '2.5' is not a decimal number from 0 to 65535"},
    {"20 1 +2", "row '+2' is not a decimal number from 0 to 65535"},
    {"20 \x1B[2J 2", "order '\\x1B[2J' is not a decimal number from 0 to 65535"},
    {std::string("20 1\0x 2", 8), "order '1\\x00x' is not a decimal number from 0 to 65535"},
    {std::string(40, '7') + " 1 2",
     "ms '" + std::string(32, '7') + "...' is not a decimal number from 0 to 4294967295"},
    {std::string(1 << 20, '1'),
     "a line longer than 1024 bytes, not a position log's: '" + std::string(32, '1') + "...'"},
};

TEST(LvCaptureReplay, RefusesAMalformedLineNamingItAndTakesEveryFieldAtItsMost)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    for (const MalformedLog& bad : MALFORMED_LOGS) {
        write_text(out + "/log.txt", "0 0 0\n\n" + bad.line + "\n40 0 2\n");
        const ToolRun run = run_lv_capture({"--data", data, "--positions", out + "/log.txt", "--png", out});
        EXPECT_EQ(run.status, 1) << bad.says;
        EXPECT_EQ(run.errors, "lv-capture: " + out + "/log.txt:3: " + bad.says + "\n");
        EXPECT_FALSE(exists(frame_path(out, 0))) << "nothing is drawn";
    }
    // An endless input ends at its first line's bound.
    std::string zeros;
    for (int i = 0; i < 32; i++) {
        zeros += "\\x00";
    }
    const ToolRun endless = run_lv_capture({"--data", data, "--positions", "/dev/zero"});
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.errors,
              "lv-capture: /dev/zero:1: a line longer than 1024 bytes, not a position log's: '" + zeros + "...'\n");
    write_text(out + "/log.txt", "0 0 0\n4294967295 65535 65535\n");
    const ToolRun most = run_lv_capture({"--data", data, "--positions", out + "/log.txt", "--png", out});
    EXPECT_EQ(most.status, 0) << most.errors;
    EXPECT_TRUE(exists(frame_path(out, 1)));
}

// ---- The module ---------------------------------------------------------------------------

struct WavData {
    uint32_t rate;
    uint32_t channels;
    uint32_t bits;
    std::vector<int16_t> samples;
};

WavData read_wav(const std::string& path)
{
    const std::vector<uint8_t> bytes = read_bytes(path);
    EXPECT_GE(bytes.size(), 44u);
    if (bytes.size() < 44) {
        return {};
    }
    auto get32 = [&](size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
    };
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(get32(4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(get32(40), bytes.size() - 44);
    WavData wav{get32(24), bytes[22] | 0u, bytes[34] | 0u, std::vector<int16_t>((bytes.size() - 44) / 2)};
    for (size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8);
    }
    return wav;
}

// The module rendered here in the same lock-step: frame i reads the position once the audio has reached
// clock_base + floor(i * 1000 / fps). Returns the frames up to the first that reads order 11.
uint32_t frames_to_order_eleven(const std::string& module_path, uint32_t fps, std::vector<int16_t>* heard)
{
    std::string why;
    openmpt_module* module = module_open(module_path.c_str(), &why);
    EXPECT_NE(module, nullptr) << why;
    for (uint32_t i = 0;; ++i) {
        // The order of the divisions matters: the time is floored to whole milliseconds before it
        // is turned into samples. At 30 fps frame 1 is due at 33 ms, which is 1455 sample frames;
        // dividing 44100 by 30 directly would give 1470. Frame 0 is due at 0 and reads the
        // position before anything is rendered.
        const uint64_t due = uint64_t{i} * 1000 / fps * SAMPLE_RATE / 1000;
        const size_t have = heard->size() / 2;
        if (due > have) {
            heard->resize(2 * due);
            // Renders only the missing part, placed right after what is already there, so the
            // module is played once from start to end without gaps.
            module_render(module, SAMPLE_RATE, due - have, heard->data() + 2 * have);
        }
        if (module_position(module).order == END_ORDER) {
            module_close(module);
            // A count, not an index: when frame i is the first to read the end order, it is still
            // drawn and is the last one.
            return i + 1;
        }
    }
}

TEST(LvCaptureModule, LastFrameIsTheFirstToSeeOrderElevenAndTheWavSpansTheFrames)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    constexpr uint32_t FPS = 30;  // 1000 / 30 is not whole: the clock is floored frame by frame

    const ToolRun run = run_lv_capture(
        {"--data", data, "--fps", std::to_string(FPS), "--png", out + "/frames", "--wav", out + "/music.wav"});
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<int16_t> heard;
    const uint32_t frames = frames_to_order_eleven(data + "/lv.xm", FPS, &heard);
    EXPECT_TRUE(exists(frame_path(out + "/frames", frames - 1)));
    EXPECT_FALSE(exists(frame_path(out + "/frames", frames)));

    const WavData wav = read_wav(out + "/music.wav");
    EXPECT_EQ(wav.rate, 44100u);
    EXPECT_EQ(wav.channels, 2u);
    EXPECT_EQ(wav.bits, 16u);
    ASSERT_EQ(wav.samples.size(), 2 * (uint64_t{frames} * SAMPLE_RATE / FPS));
    // The music as the last frame's reading left it, then silence: the demo stops it there. libopenmpt rounds
    // the last bit differently with other block boundaries, so the samples rendered here may differ by 1.
    ASSERT_LT(heard.size(), wav.samples.size());
    size_t far_off = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        far_off += std::abs(heard[i] - wav.samples[i]) > 1 ? 1 : 0;
    }
    EXPECT_EQ(far_off, 0u);
    EXPECT_TRUE(std::all_of(wav.samples.begin() + static_cast<ptrdiff_t>(heard.size()), wav.samples.end(),
                            [](int16_t sample) { return sample == 0; }));
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int16_t sample) { return sample != 0; }));
}

TEST(LvCaptureModule, StopsEarlyOnRequestAndRepeatsItselfByteForByte)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    constexpr uint32_t FRAMES = 40;
    for (const char* run_name : {"/a", "/b"}) {
        const std::string dir = out + run_name;
        const ToolRun run = run_lv_capture(
            {"--data", data, "--frames", std::to_string(FRAMES), "--png", dir, "--wav", dir + "/music.wav"});
        ASSERT_EQ(run.status, 0) << run.errors;
    }
    EXPECT_TRUE(exists(frame_path(out + "/a", FRAMES - 1)));
    EXPECT_FALSE(exists(frame_path(out + "/a", FRAMES)));
    const ToolRun again = run_lv_capture(
        {"--data", data, "--frames", std::to_string(FRAMES), "--png", out + "/c", "--wav", out + "/c/music.wav"});
    EXPECT_EQ(again.errors, "lv-capture: 40 frames, 0.80 s at 50 fps: " + out + "/c/frame-000000.png to " +
                                "frame-000039.png and " + out + "/c/music.wav\n")
        << "the summary, though stderr is no terminal";
    EXPECT_EQ(read_wav(out + "/a/music.wav").samples.size(), 2u * FRAMES * 882);
    EXPECT_EQ(read_bytes(out + "/a/music.wav"), read_bytes(out + "/b/music.wav"));
    for (uint32_t i = 0; i < FRAMES; ++i) {
        EXPECT_EQ(read_bytes(frame_path(out + "/a", i)), read_bytes(frame_path(out + "/b", i))) << "frame " << i;
    }
    EXPECT_NE(read_png(frame_path(out + "/a", FRAMES - 1)).pixels, read_png(frame_path(out + "/a", 0)).pixels);
}

// A section is those frames of a whole capture, under the same names, and the WAV's samples of their time; the
// frames before it are rendered and not written.
TEST(LvCaptureModule, ASectionIsThoseFramesAndSamplesOfAWholeCapture)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    const ToolRun whole = run_lv_capture({"--data", data, "--png", out + "/whole", "--wav", out + "/whole.wav"});
    ASSERT_EQ(whole.status, 0) << whole.errors;
    const std::vector<int16_t> all = read_wav(out + "/whole.wav").samples;
    const auto frames = static_cast<uint32_t>(all.size() / 2 / 882);
    struct Section {
        std::vector<std::string> args;
        uint32_t first;
        uint32_t end;  // exclusive
    };
    const Section sections[] = {
        {{"--start", "1", "--end", "2"}, 50, 100},
        {{"--start", "0.99", "--end", "1.001"}, 50, 51},  // frames are 20 ms apart: the first at or after each
        {{"--end", "0.5"}, 0, 25},
        {{"--start", "3", "--frames", "7"}, 150, 157},
        {{"--start", "4"}, 200, frames},  // to the demo's end, its silent tail included
        {{"--start", "4", "--end", "999"}, 200, frames},
    };
    for (const Section& s : sections) {
        const std::string name = ::testing::PrintToString(s.args);
        const std::string dir = make_folder();
        std::vector<std::string> args = {"--data", data, "--png", dir, "--wav", dir + "/music.wav"};
        args.insert(args.end(), s.args.begin(), s.args.end());
        const ToolRun run = run_lv_capture(args);
        ASSERT_EQ(run.status, 0) << name << ": " << run.errors;
        EXPECT_FALSE(exists(frame_path(dir, s.first - 1))) << name;
        EXPECT_FALSE(exists(frame_path(dir, s.end))) << name;
        for (uint32_t i = s.first; i < s.end; i++) {
            ASSERT_EQ(read_bytes(frame_path(dir, i)), read_bytes(frame_path(out + "/whole", i)))
                << name << ", frame " << i;
        }
        const std::vector<int16_t> part = read_wav(dir + "/music.wav").samples;
        const auto from = static_cast<ptrdiff_t>(2 * uint64_t{s.first} * 882);
        const auto to = static_cast<ptrdiff_t>(2 * uint64_t{s.end} * 882);
        ASSERT_EQ(part.size(), static_cast<size_t>(to - from)) << name;
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + from)) << name;
    }
}

// Twenty orders of one short, silent pattern, quick to play, and order 5 jumps back to order 0 (effect B00 on its
// last row), so order 11 never comes.
std::vector<uint8_t> looping_module()
{
    XmModule module;
    module.name = "loops";
    module.speed = 1;
    module.bpm = 255;
    module.orders = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    XmPattern plain;
    plain.rows = 16;
    // Sixteen rows of two channels, stored row by row, so cell 30 below is row 15, channel 0.
    plain.cells.resize(32);
    XmPattern jump = plain;
    jump.cells[30] = {0, 0, 0, 0x0B, 0x00};
    module.patterns = {plain, jump};
    XmInstrument silence;
    silence.name = "silence";
    silence.sample.frames = {0, 0};
    module.instruments = {silence};
    return write_xm(module);
}

// Thirteen orders of one silent pattern on four channels, each with a pattern loop (E60 on row 0, E6F on row
// k + 1 of channel k) nested in the one before: libopenmpt gives its length as infinite.
std::vector<uint8_t> endless_loops_module()
{
    XmModule module;
    module.name = "nested loops";
    module.channels = 4;
    module.speed = 1;
    module.bpm = 255;
    module.orders.assign(13, 0);
    XmPattern nested;
    nested.rows = 6;
    nested.cells.resize(6 * 4);
    for (int channel = 0; channel < 4; ++channel) {
        nested.cells[channel] = {0, 0, 0, 0x0E, 0x60};
        nested.cells[(channel + 1) * 4 + channel] = {0, 0, 0, 0x0E, 0x6F};
    }
    module.patterns = {nested};
    XmInstrument silence;
    silence.name = "silence";
    silence.sample.frames = {0, 0};
    module.instruments = {silence};
    return write_xm(module);
}

// A module whose end the capture can't reach or can't measure is refused before the first frame, unless --frames
// bounds the capture.
TEST(LvCaptureModule, AModuleThatNeverEndsOrWhoseLengthIsUnknownIsRefusedUnlessFramesAreGiven)
{
    const struct {
        const char* what;
        std::vector<uint8_t> module;
        std::string says;  // the start of stderr, after "lv-capture: DATA/lv.xm "
    } modules[] = {
        {"a jump back before order 11", looping_module(),
         "never reached order 11 in the 0.9 s it plays before repeating itself"},
        {"pattern loops nested over its channels", endless_loops_module(),
         "has a length libopenmpt can't measure (its loops never end), so the demo's end can't be found: give "
         "--frames\n"},
    };
    for (const auto& m : modules) {
        SCOPED_TRACE(m.what);
        const std::string data = make_data_folder();
        const std::string out = make_folder();
        write_bytes(data + "/lv.xm", m.module);
        const ToolRun run = run_lv_capture({"--data", data, "--png", out + "/a/b/frames", "--wav", out + "/music.wav"});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.errors.starts_with("lv-capture: " + data + "/lv.xm " + m.says)) << run.errors;
        EXPECT_EQ(names_in(out), std::vector<std::string>{}) << "what it wrote is removed, every folder it made";

        const ToolRun bounded = run_lv_capture({"--data", data, "--frames", "200"});
        EXPECT_EQ(bounded.status, 0) << bounded.errors;
        EXPECT_EQ(bounded.errors, "lv-capture: 200 frames, 4.00 s at 50 fps, rendered without output\n");
    }
}

// ---- Video --------------------------------------------------------------------------------

// "stream_type,width,height,frames" for each stream, as ffprobe counts them.
std::string probe(const std::string& path)
{
    const ToolRun run =
        run_program({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                     "stream=codec_type,width,height,nb_read_frames", "-of", "csv=p=0", "file:" + path});
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
}

TEST(LvCaptureVideo, EncodesTheFramesScaledWithSoundUnderAnyFileName)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    // The quotes, semicolon, $(...) and pipe would all mean something to a shell, so the file
    // appears under this name only if the path reaches ffmpeg as one untouched argument.
    const std::string video = out + "/-y name with 'quotes'; $(rm -rf x) |.mp4";
    const ToolRun run = run_lv_capture({"--data", data, "--frames", "12", "--scale", "2", "--video", video});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string streams = probe(video);
    EXPECT_NE(streams.find("video,1280,960,12"), std::string::npos) << streams;
    EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
}

// Each video frame, decoded, is its own PNG frame scaled up: not the frame before or after it, nor a mix, at
// every scale, and each of the `scale` rows a picture's row becomes shows it (none left from an earlier frame).
// The fixture's pictures and palettes are gray, so the luma alone tells, within the encoder's loss.
TEST(LvCaptureVideo, EachFrameShowsItsOwnPictureScaled)
{
    const std::string data = make_data_folder();
    constexpr uint32_t FRAMES = 30;
    for (const size_t scale : {1, 2, 3, 4}) {
        const std::string out = make_folder();
        const ToolRun run =
            run_lv_capture({"--data", data, "--frames", std::to_string(FRAMES), "--scale", std::to_string(scale),
                            "--png", out + "/frames", "--video", out + "/v.mp4"});
        ASSERT_EQ(run.status, 0) << run.errors;
        const ToolRun decoded = run_program({"ffmpeg", "-v", "error", "-i", "file:" + out + "/v.mp4", "-f", "rawvideo",
                                             "-pix_fmt", "gray", "file:" + out + "/v.gray"});
        ASSERT_EQ(decoded.status, 0) << decoded.errors;
        const std::vector<uint8_t> gray = read_bytes(out + "/v.gray");
        const size_t width = SURFACE_WIDTH * scale;
        const size_t frame_bytes = width * SURFACE_HEIGHT * scale;
        ASSERT_EQ(gray.size(), FRAMES * frame_bytes);
        // The mean difference of decoded frame `at` from a PNG frame, over the rows `row` of every `rows`.
        const auto distance = [&](const Png& png, uint32_t at, size_t row = 0, size_t rows = 1) {
            uint64_t sum = 0;
            for (size_t y = row; y < SURFACE_HEIGHT * scale; y += rows) {
                for (size_t x = 0; x < width; ++x) {
                    const int shown = png.palette[3 * png.pixels[y / scale * SURFACE_WIDTH + x / scale]];
                    sum += static_cast<uint64_t>(std::abs(shown - gray[at * frame_bytes + y * width + x]));
                }
            }
            return static_cast<double>(sum) * static_cast<double>(rows) / static_cast<double>(frame_bytes);
        };
        std::vector<Png> pngs;
        for (uint32_t i = 0; i < FRAMES; ++i) {
            pngs.push_back(read_png(frame_path(out + "/frames", i)));
        }
        uint32_t told_apart = 0;  // neighbours far enough apart that one shown in the other's place would show
        for (uint32_t i = 0; i < FRAMES; ++i) {
            const double own = distance(pngs[i], i);
            EXPECT_LT(own, 5.0) << "frame " << i << " at scale " << scale;
            for (size_t row = 0; row < scale; ++row) {
                EXPECT_LT(distance(pngs[i], i, row, scale), 6.0) << "frame " << i << " row " << row << " of " << scale;
            }
            for (const uint32_t other : {i - 1, i + 1}) {
                if (other < FRAMES && pngs[other].pixels != pngs[i].pixels) {
                    const double apart = distance(pngs[other], i);
                    EXPECT_LT(own, apart) << "frame " << i << " looks like frame " << other << " at scale " << scale;
                    told_apart += apart > 2 * own + 1 ? 1 : 0;
                }
            }
        }
        EXPECT_GT(told_apart, FRAMES / 4) << "at scale " << scale;
    }
}

TEST(LvCaptureVideo, ReplayMakesAVideoWithoutSound)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    write_text(out + "/log.txt", "0 0 0\n20 0 1\n40 0 2\n");
    const ToolRun run = run_lv_capture({"--data", data, "--positions", out + "/log.txt", "--video", out + "/v.mkv"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // Equality rather than a search: a second stream would add a line, so this also shows that
    // there is no sound.
    EXPECT_EQ(probe(out + "/v.mkv"), "video,640,480,3\n");
}

// The top-level boxes of an MP4 file, by type, in file order.
std::vector<std::string> mp4_boxes(const std::string& path)
{
    const std::vector<uint8_t> bytes = read_bytes(path);
    std::vector<std::string> boxes;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const uint64_t size =
            uint64_t{bytes[at]} << 24 | uint64_t{bytes[at + 1]} << 16 | uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
        boxes.emplace_back(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        if (size < 8) {
            break;  // a box to the end of the file, or a 64-bit size: none of ours
        }
        at += size;
    }
    return boxes;
}

std::string probe_entries(const std::string& path, const std::string& entries)
{
    const ToolRun run =
        run_program({"ffprobe", "-v", "error", "-show_entries", entries, "-of", "default=nw=1", "file:" + path});
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
}

// Frame `index` of a video as ffmpeg decodes it for a player, by the colour tags: 640 x 480 RGB.
std::vector<uint8_t> decoded_frame(const std::string& video, uint32_t index, const std::string& out)
{
    const ToolRun run = run_program({"ffmpeg", "-v", "error", "-y", "-i", "file:" + video, "-vf",
                                     "select=eq(n\\," + std::to_string(index) + ")", "-frames:v", "1", "-f", "rawvideo",
                                     "-pix_fmt", "rgb24", "file:" + out});
    EXPECT_EQ(run.status, 0) << run.errors;
    return read_bytes(out);
}

// A release video: the index before the media so that a browser plays it while it loads, the tags given (quotes
// and all), BT.709 at limited range tagged, and the pictures converted by what the tags say: a player showing
// the tagged colours shows the frames' own within the codec's loss.
TEST(LvCaptureVideo, AnMp4HasItsIndexFirstItsTagsAndItsColoursAsTagged)
{
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    // Moments of the generated data, whose pictures span the whole range of grays.
    write_text(out + "/log.txt", "6000 1 32\n12000 2 32\n18000 3 32\n24000 4 32\n30000 5 32\n36000 6 32\n");
    const std::vector<std::string> tags = {"--tag", "title=lumen_vessel", "--tag", "comment=Flashes: 'quoted' \"too\""};
    struct Capture {
        const char* name;
        std::vector<std::string> args;
    };
    const Capture captures[] = {
        {"with sound", {"--data", data, "--frames", "12", "--video", out + "/sound.mp4"}},
        {"replayed",
         {"--data", LV_DATA_DIR, "--positions", out + "/log.txt", "--png", out + "/frames", "--video",
          out + "/replay.mp4"}},
    };
    for (const Capture& capture : captures) {
        std::vector<std::string> args = capture.args;
        args.insert(args.end(), tags.begin(), tags.end());
        const ToolRun run = run_lv_capture(args);
        ASSERT_EQ(run.status, 0) << capture.name << ": " << run.errors;
        const std::string video = args[args.size() - tags.size() - 1];
        const std::vector<std::string> boxes = mp4_boxes(video);
        const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
        EXPECT_LT(moov, std::find(boxes.begin(), boxes.end(), "mdat")) << capture.name << ": the index comes last";
        const std::string probed = probe_entries(video,
                                                 "format_tags=title,comment:stream=color_space,color_range,"
                                                 "color_primaries,color_transfer");
        for (const char* line :
             {"TAG:title=lumen_vessel\n", "TAG:comment=Flashes: 'quoted' \"too\"\n", "color_range=tv\n",
              "color_space=bt709\n", "color_transfer=bt709\n", "color_primaries=bt709\n"}) {
            EXPECT_NE(probed.find(line), std::string::npos) << capture.name << ": no " << line << probed;
        }
    }
    const uint32_t frame = 5;
    const Png png = read_png(frame_path(out + "/frames", frame));
    const std::vector<uint8_t> decoded = decoded_frame(out + "/replay.mp4", frame, out + "/decoded.rgb");
    ASSERT_EQ(decoded.size(), png.pixels.size() * 3);
    ASSERT_EQ(png.palette.size(), 768u);
    uint64_t difference = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        difference += static_cast<uint64_t>(std::abs(decoded[i] - png.palette[png.pixels[i / 3] * 3 + i % 3]));
    }
    // Within the codec's loss about a level off; converted at full range but tagged limited, some five.
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(decoded.size()), 3.0);
}

// Every tag given is in the finished file as given, read back by ffprobe; one the container would drop without a
// word (MP4 keeps only the keys it knows) is refused before the first frame, and nothing is left.
TEST(LvCaptureVideo, EveryTagIsReadBackOrTheCaptureIsRefused)
{
    const std::string data = make_data_folder();
    const struct {
        const char* video;
        std::vector<std::string> tags;  // KEY=VALUE
        std::string refused;            // the message after "lv-capture: OUT/VIDEO: "; empty when it is kept
    } cases[] = {
        {"v.mp4",
         {"year=2024", "license=MIT"},
         "--tag year=...: the .mp4 container does not keep the tag year: give a key it keeps (such as title, artist, "
         "date or comment) or another container"},
        {"v.mp4",
         {"title=lumen_vessel", "license=MIT"},
         "--tag license=...: the .mp4 container does not keep the tag license: give a key it keeps (such as title, "
         "artist, date or comment) or another container"},
        {"v.mp4",
         {"title=lumen_vessel", "artist=vostra", "date=2026-12-18", "comment=two\nlines 'and' \"quotes\""},
         ""},
        {"v.mkv", {"year=2024", "license=MIT", "title=lumen_vessel", "comment=two\nlines"}, ""},
    };
    for (const auto& c : cases) {
        const std::string out = make_folder();
        const std::string video = out + "/" + c.video;
        std::vector<std::string> args = {"--data", data, "--frames", "3", "--video", video};
        for (const std::string& tag : c.tags) {
            args.insert(args.end(), {"--tag", tag});
        }
        SCOPED_TRACE(std::string(c.video) + " " + c.tags[0]);
        const ToolRun run = run_lv_capture(args);
        if (!c.refused.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.errors, "lv-capture: " + video + ": " + c.refused + "\n");
            EXPECT_EQ(names_in(out), std::vector<std::string>{});
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.errors;
        for (const std::string& tag : c.tags) {
            const std::string key = tag.substr(0, tag.find('='));
            const ToolRun read = run_program({"ffprobe", "-v", "error", "-show_entries", "format_tags=" + key, "-of",
                                              "default=nw=1:nk=1", "file:" + video});
            EXPECT_EQ(read.output, tag.substr(key.size() + 1) + "\n") << key;
        }
    }
}

// The ffmpeg on the PATH, found as posix_spawnp finds it.
std::string real_ffmpeg()
{
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find(':', start), path.size());
        const std::string candidate = path.substr(start, end - start) + "/ffmpeg";
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return "";
}

// An ffmpeg that fails while the capture feeds it, in place of the real one for the run that reads the frames:
// the capture ends in status 1 at once, says what ffmpeg did, and puts no video in place. timeout(1) turns a
// capture blocked on a dead ffmpeg into a failure here.
TEST(LvCaptureVideo, AnFfmpegThatDiesWhileFedFailsTheCapturePromptly)
{
    const std::string ffmpeg = real_ffmpeg();
    ASSERT_FALSE(ffmpeg.empty());
    const std::string data = make_data_folder();
    const struct {
        const char* what;
        const char* does;  // a shell's commands, with the frames on stdin
        const char* says;
    } cases[] = {
        {"killed by a signal once every frame is in", "cat >/dev/null; kill -KILL $$", "ffmpeg was ended by signal 9"},
        {"stopping early", "head -c 100000 >/dev/null; echo 'gave up' >&2; exit 1",
         "ffmpeg failed with exit status 1: gave up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = make_folder();
        fs::create_directory(out + "/bin");
        write_text(out + "/bin/ffmpeg", "#!/bin/sh\ncase \" $* \" in *\" pipe:0 \"*) " + std::string(c.does) +
                                            ";; esac\nexec '" + ffmpeg + "' \"$@\"\n");
        fs::permissions(out + "/bin/ffmpeg", fs::perms::owner_all);
        std::string log;
        for (int i = 0; i < 40; i++) {
            log += std::to_string(i * 20) + " " + std::to_string(i / 6) + " " + std::to_string(i % 6 * 10) + "\n";
        }
        write_text(out + "/log.txt", log);
        const ToolRun run =
            run_program({"env", "PATH=" + out + "/bin:" + std::getenv("PATH"), "timeout", "20", LV_CAPTURE_PATH,
                         "--data", data, "--positions", out + "/log.txt", "--video", out + "/v.mp4"});
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(names_in(out), (std::vector<std::string>{"bin", "log.txt"})) << "no video, no temporary";
    }
}

TEST(LvCaptureVideo, SaysSoWhenFfmpegIsMissing)
{
    SKIP_UNDER_EMULATION("a program that is missing is started all the same, and exits 127");
    const std::string data = make_data_folder();
    const std::string out = make_folder();
    const ToolRun run = run_lv_capture({"--data", data, "--video", out + "/v.mp4"}, out.c_str());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("needs ffmpeg"), std::string::npos) << run.errors;
    EXPECT_FALSE(exists(out + "/v.mp4"));
}

// ---- Data ---------------------------------------------------------------------------------

TEST(LvCaptureData, MissingDataIsAFailure)
{
    const std::string empty = make_folder();
    const ToolRun no_module = run_lv_capture({"--data", empty});
    EXPECT_EQ(no_module.status, 1);
    EXPECT_NE(no_module.errors.find(empty + "/lv.xm: No such file or directory"), std::string::npos)
        << no_module.errors;

    write_text(empty + "/log.txt", "0 0 0\n");
    const ToolRun no_archive = run_lv_capture({"--data", empty, "--positions", empty + "/log.txt", "--png", empty});
    EXPECT_EQ(no_archive.status, 1);
    EXPECT_EQ(no_archive.errors, "lv-capture: " + empty +
                                     "/lv.dat: No such file or directory; --data names the folder holding lv.dat and "
                                     "lv.xm\n");
    EXPECT_EQ(no_archive.output, "") << "refused before the shell names every entry as missing";
    EXPECT_FALSE(exists(frame_path(empty, 0)));

    // An archive the shell refuses: it names what it lacks, and the capture points to the tool that tells more.
    write_text(empty + "/lv.dat", "not an archive");
    const ToolRun refused = run_lv_capture({"--data", empty, "--positions", empty + "/log.txt", "--png", empty});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("lv-capture: " + empty + "/lv.dat: the demo cannot load it (lv-pack check " + empty +
                                  "/lv.dat tells why)\n"),
              std::string::npos)
        << refused.errors;
    EXPECT_NE(refused.output.find("COLTAB.DAT"), std::string::npos) << "the shell names what is missing";
    EXPECT_FALSE(exists(frame_path(empty, 0)));
}

// Neither data file may be anything but a regular file; a FIFO must not block the open. timeout(1) turns a capture
// that hangs into a failure here.
TEST(LvCaptureData, ADataFileThatIsNotARegularFileIsAPromptFailure)
{
    const struct {
        const char* file;
        const char* kind;
        const char* says;
    } cases[] = {
        {"lv.dat", "directory", "/lv.dat: "},
        {"lv.dat", "FIFO", "/lv.dat: "},
        {"lv.xm", "directory", "/lv.xm: "},
        {"lv.xm", "FIFO", "/lv.xm: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as a " + c.kind);
        const std::string data = make_data_folder();
        const std::string path = data + "/" + c.file;
        ASSERT_TRUE(std::filesystem::remove(path));
        // Either call returns 0 on success. The folder needs the execute bit so that it can be
        // entered, hence 0700 and not 0600.
        ASSERT_EQ(std::string(c.kind) == "FIFO" ? mkfifo(path.c_str(), 0600) : mkdir(path.c_str(), 0700), 0);
        // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
        // timeout exits with 124 when the time is up, so the status of 1 expected below can't come
        // from a capture that hung.
        const ToolRun run = run_program({"timeout", "20", LV_CAPTURE_PATH, "--data", data, "--frames", "3"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(std::string("not a regular file but a ") + c.kind), std::string::npos) << run.errors;
    }
}

}  // namespace
