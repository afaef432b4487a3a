// Seeking through the real shell on the headless backend: after a jump from any moment to any other, the frames are
// those of a run that played to that moment without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "engine/fade.h"
#include "engine/frame.h"
#include "engine/timeline.h"
#include "platform/headless/headless.h"
#include "platform/music_rows.h"
#include "scenes/scene_schedule.h"
#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/seek.h"
#include "shell/startup.h"
#include "tests/shell/demo_fixture.h"

namespace {

// Each presented frame as its pixels' and palette's digest.
struct Played {
    std::vector<uint64_t> frames;
    std::vector<MusicPosition> positions;  // the one each frame drew with
    uint32_t seek_at = UINT32_MAX;         // the frame event whose clock the seek happens at
    uint32_t seek_to = 0;
    uint32_t gentle_at = UINT32_MAX;  // the frame event from which the gentle flashes are on
    std::vector<Chapter> chapters;    // as the first frame event found them
    std::vector<int32_t> taken;       // the schedule entries taken once each frame was drawn
    MusicPosition heard_after_seek{-1, -1};
};

uint64_t digest(const uint8_t* bytes, size_t size, uint64_t hash)
{
    for (size_t i = 0; i < size; i++) {
        hash = (hash ^ bytes[i]) * 0x100000001B3u;
    }
    return hash;
}

void keep_frame(void* context, const uint8_t* surface, int32_t pitch, const PaletteEntry* palette)
{
    uint64_t hash = 0xCBF29CE484222325u;
    for (int32_t row = 0; row < SURFACE_HEIGHT; row++) {
        hash = digest(surface + row * pitch, SURFACE_WIDTH, hash);
    }
    hash = digest(reinterpret_cast<const uint8_t*>(palette), PALETTE_SIZE * sizeof(PaletteEntry), hash);
    static_cast<Played*>(context)->frames.push_back(hash);
    static_cast<Played*>(context)->positions.push_back({music_order, music_row});
    static_cast<Played*>(context)->taken.push_back(timeline_index);
}

void seek_at_frame(void* context, uint32_t index)
{
    auto* run = static_cast<Played*>(context);
    if (index == 0) {
        run->chapters = demo_chapters();
    }
    if (index == run->seek_at) {
        ASSERT_TRUE(demo_seek(run->seek_to));
        run->heard_after_seek = music_position();
    }
    if (index == run->gentle_at) {
        gentle_flashes = true;  // as the page's gentle choice mid-run sets it
    }
}

struct SeekCase {
    const char* name;
    double from_share;  // of the demo's length, where the seek happens
    double to_share;    // where it goes; 1 for the very end
};

const SeekCase SEEK_CASES[] = {
    {"ForwardFromTheStart", 0.0, 0.5},
    {"BackwardToTheStart", 0.6, 0.0},
    {"BackwardIntoTheFirstSweep", 0.8, 0.05},
    {"IntoADissolve", 0.1, 0.3},
    {"IntoTheFlashesOfOrderThree", 0.05, 0.33},
    {"IntoTheFinale", 0.2, 0.93},
    {"ToTheVeryEnd", 0.4, 1.0},
    {"ToWhereItIs", 0.45, 0.45},
};

void PrintTo(const SeekCase& c, std::ostream* out)
{
    *out << c.name;
}

struct SeekRun : DemoTest {
    std::vector<std::string> volume_lines;  // of the last run's backend log

    // The demo through its command line, in a window or full screen, with these input events.
    void play(Played* run, std::vector<ScriptedEvent> events = {}, bool window = false,
              std::vector<std::string> args = {})
    {
        SetUp();
        pictures_at_full_extent = true;
        enter_data_folder(true, true);
        headless_script.module_positions = true;
        headless_script.present = keep_frame;
        headless_script.present_context = run;
        headless_script.frame = seek_at_frame;
        headless_script.frame_context = run;
        headless_script.events = std::move(events);
        args.insert(args.begin(), "lumen_vessel");
        if (window) {
            args.push_back("--window");
        }
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        EXPECT_EQ(demo_program(static_cast<int>(argv.size()), argv.data()), 0);
        volume_lines.clear();
        for (const std::string& line : headless_log) {
            if (line.starts_with("music_volume")) {
                volume_lines.push_back(line);
            }
        }
    }
};

struct SeekRule : SeekRun, ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekRule, FramesAfterTheSeekAreThoseOfARunWithoutOne)
{
    const SeekCase& c = GetParam();
    Played plain;
    play(&plain);
    const auto frames = static_cast<uint32_t>(plain.frames.size());
    ASSERT_GT(frames, 100u);
    // Frame i is drawn at i * 10 ms; the last one drawn is the end's last.
    const auto from = static_cast<uint32_t>(c.from_share * (frames - 1));
    const auto to = static_cast<uint32_t>(c.to_share * (frames - 1));
    Played seeking;
    seeking.seek_at = from;
    seeking.seek_to = to * FRAME_TIMER_MS;
    play(&seeking);
    ASSERT_EQ(seeking.frames.size(), from + (frames - to)) << "the run goes on to the end from the moment sought";
    for (uint32_t i = 0; i < from; i++) {
        ASSERT_EQ(seeking.frames[i], plain.frames[i]) << "frame " << i << ", before the seek";
    }
    // In lock-step the music is where a run without a seek has it, to the frame: the same row.
    EXPECT_EQ(seeking.heard_after_seek.order, plain.positions[to].order);
    EXPECT_EQ(seeking.heard_after_seek.row, plain.positions[to].row);
    for (uint32_t i = 0; from + i < seeking.frames.size(); i++) {
        ASSERT_EQ(seeking.frames[from + i], plain.frames[to + i]) << "frame " << i << " after the seek to frame " << to;
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, SeekRule, ::testing::ValuesIn(SEEK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's keys of a window of its own, each pressed once; full screen keeps the demo's keys: they do nothing.
struct KeyCase {
    const char* name;
    DemoKey key;
    uint32_t at_frame;    // pressed once this many frame events have been taken
    int64_t first_after;  // the frame of a plain run that the next frame shows; -1: the next one, no seek
};

const KeyCase KEY_CASES[] = {
    {"RightGoesFiveSecondsOn", KEY_RIGHT, 100, 600},
    {"LeftGoesFiveSecondsBack", KEY_LEFT, 600, 100},
    {"LeftNearTheStartGoesToIt", KEY_LEFT, 200, 1},
    {"HomeGoesToTheStart", KEY_HOME, 300, 1},
    {"MMutesOnly", KEY_M, 300, -1},
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

struct WindowKey : SeekRun, ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKey, SeeksAsARunWithoutASeekShowsItOrLeavesTheFramesAlone)
{
    const KeyCase& c = GetParam();
    Played plain;
    play(&plain, {});
    for (const bool window : {true, false}) {
        Played pressed;
        play(&pressed, {{c.at_frame, {EVENT_KEY, {c.key, false}}}}, window);
        const uint32_t at = c.at_frame;
        const int64_t first = window && c.first_after >= 0 ? c.first_after : at;
        ASSERT_EQ(pressed.frames.size(), at + (plain.frames.size() - first)) << (window ? "window" : "full screen");
        for (uint32_t i = 0; at + i < pressed.frames.size(); i++) {
            ASSERT_EQ(pressed.frames[at + i], plain.frames[first + i])
                << (window ? "window" : "full screen") << ", frame " << i << " after the key";
        }
        if (c.key == KEY_M) {
            EXPECT_EQ(volume_lines, window ? std::vector<std::string>{"music_volume 0"} : std::vector<std::string>{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, WindowKey, ::testing::ValuesIn(KEY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// --start: the run begins where a run that played there is, the frame timer's first frame at that moment.
TEST_F(SeekRun, StartOptionBeginsAsARunThatPlayedThere)
{
    Played plain;
    play(&plain, {});
    Played started;
    play(&started, {}, false, {"--start", "2.5", "--volume", "40"});
    ASSERT_EQ(started.frames.size(), plain.frames.size() - 250);
    for (uint32_t i = 0; i < started.frames.size(); i++) {
        ASSERT_EQ(started.frames[i], plain.frames[250 + i]) << "frame " << i;
    }
    EXPECT_EQ(volume_lines, std::vector<std::string>{"music_volume 40"});
}

// The chapters are the moments the schedule's entries are taken: each one's first frame is the first on the frame
// timer at or after its time, and a seek there shows that frame.
TEST_F(SeekRun, ChaptersAreTheMomentsTheScheduleTakesItsEntries)
{
    Played plain;
    play(&plain, {});
    ASSERT_EQ(plain.chapters.size(), 24u);
    EXPECT_EQ(plain.chapters[0].ms, 0u);
    EXPECT_EQ(plain.chapters[0].name, "sweep 1 and 2");
    EXPECT_EQ(plain.chapters[3].name, "picture 2");
    EXPECT_EQ(plain.chapters.back().name, "finale");
    for (size_t k = 0; k < plain.chapters.size(); k++) {
        const Chapter& chapter = plain.chapters[k];
        const auto first = static_cast<size_t>(
            std::find_if(plain.taken.begin(), plain.taken.end(), [&](int32_t taken) { return taken > int32_t(k); }) -
            plain.taken.begin());
        EXPECT_EQ(first, (chapter.ms + FRAME_TIMER_MS - 1) / FRAME_TIMER_MS) << chapter.name << " at " << chapter.ms;
        EXPECT_EQ(plain.positions[first].order, chapter.order) << chapter.name;
        EXPECT_EQ(plain.positions[first].row, chapter.row) << chapter.name;
    }
}

// The gentle flashes chosen mid-run: from then on the frames of a run with --gentle, since every frame takes its
// fade level afresh from its record.
TEST_F(SeekRun, GentleChosenMidRunGivesTheFramesOfAGentleRun)
{
    Played gentle;
    play(&gentle, {}, false, {"--gentle"});
    Played plain;
    play(&plain, {});
    Played chosen;
    chosen.gentle_at = 300;
    play(&chosen, {});
    ASSERT_EQ(chosen.frames.size(), gentle.frames.size());
    EXPECT_FALSE(std::equal(plain.frames.begin() + 300, plain.frames.end(), gentle.frames.begin() + 300))
        << "flashes after the choice for the gentle mode to dim";
    for (uint32_t i = 0; i < chosen.frames.size(); i++) {
        ASSERT_EQ(chosen.frames[i], (i < 300 ? plain : gentle).frames[i]) << "frame " << i;
    }
}

}  // namespace
