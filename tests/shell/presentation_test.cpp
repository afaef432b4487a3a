// Frame presentation through the whole shell: failed locks, null addresses, lost surfaces, pending and failed flips.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "shell/startup.h"
#include "tests/shell/demo_fixture.h"

namespace {

enum Upload { NEW_PALETTE, SAME_PALETTE_AGAIN, NO_UPLOAD };

// Each case scripts the second frame; the first and third are plain.
struct Case {
    const char* name;
    std::vector<ScriptedLock> locks;
    std::vector<int32_t> flips;
    std::vector<std::string> second_frame;
    Upload second_upload;
};

const ScriptedLock LOCKED{DISPLAY_OK, false};

const Case CASES[] = {
    {"Plain", {}, {}, {"lock", "unlock", "flip", "set_entries", "default MSG_TIMER"}, NEW_PALETTE},
    {"LockFails", {LOCKED, {DISPLAY_FAILED, false}}, {}, {"lock", "flip", "set_entries", "default MSG_TIMER"}, SAME_PALETTE_AGAIN},
    {"NullAddress", {LOCKED, {DISPLAY_OK, true}}, {}, {"lock", "unlock", "flip", "set_entries", "default MSG_TIMER"}, SAME_PALETTE_AGAIN},
    {"SurfaceLost", {}, {DISPLAY_OK, DISPLAY_SURFACE_LOST}, {"lock", "unlock", "flip", "restore", "default MSG_TIMER"}, NO_UPLOAD},
    {"FlipPending", {}, {DISPLAY_OK, DISPLAY_STILL_DRAWING, DISPLAY_STILL_DRAWING, DISPLAY_STILL_DRAWING},
     {"lock", "unlock", "flip", "flip", "flip", "flip", "set_entries", "default MSG_TIMER"}, NEW_PALETTE},
    {"OtherFlipError", {}, {DISPLAY_OK, -77}, {"lock", "unlock", "flip", "default MSG_TIMER"}, NO_UPLOAD},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

struct Presentation : DemoTest, ::testing::WithParamInterface<Case> {};

TEST_P(Presentation, SecondFrame)
{
    const Case& c = GetParam();
    enter_data_folder(true, false);
    // Order 2, row 63 is in the one slow flash: with a tick per frame, every drawn frame has a palette of its own.
    headless_script.positions = {{0, 2 | 63 << 16}};
    headless_script.timer_rate = 50;
    headless_script.inputs = {{3, {MSG_KEY_DOWN, KEY_ESCAPE}}};
    headless_script.locks = c.locks;
    headless_script.flips = c.flips;
    Presented presented;
    record_presented(&presented);

    EXPECT_EQ(demo_main(), 0);

    const auto messages = per_message_log();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[1], c.second_frame);
    EXPECT_EQ(messages[2], (std::vector<std::string>{"lock", "unlock", "flip", "set_entries", "default MSG_TIMER"}));
    const auto& palettes = presented.palettes;
    switch (c.second_upload) {
    case NEW_PALETTE:
        ASSERT_EQ(palettes.size(), 3u);
        EXPECT_NE(palettes[1], palettes[0]);
        break;
    case SAME_PALETTE_AGAIN:
        ASSERT_EQ(palettes.size(), 3u);
        EXPECT_EQ(palettes[1], palettes[0]);
        break;
    case NO_UPLOAD:
        ASSERT_EQ(palettes.size(), 2u);
        break;
    }
    EXPECT_NE(palettes.back(), palettes.front()) << "the third frame draws anew";
}

INSTANTIATE_TEST_SUITE_P(Shell, Presentation, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
