// Frame presentation through the whole shell: a back buffer that can't be had, lost surfaces, pending presents.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "shell/startup.h"
#include "tests/shell/demo_fixture.h"

namespace {

enum Upload { NEW_PALETTE, SAME_PALETTE_AGAIN, NO_UPLOAD };

// Each case scripts the second frame; the first and third are plain.
struct Case {
    const char* name;
    std::vector<bool> back_buffer_fails;
    std::vector<PresentResult> presents;
    std::vector<std::string> second_frame;
    Upload second_upload;
    bool restore_fails = false;
};

const Case CASES[] = {
    {"Plain", {}, {}, {"back_buffer", "present"}, NEW_PALETTE},
    // Nothing is drawn, yet the frame is presented: the last frame's palette goes up again.
    {"NoBackBuffer", {false, true}, {}, {"back_buffer", "present"}, SAME_PALETTE_AGAIN},
    // Restored, and the frame dropped; the same when the restore fails, with no second present.
    {"SurfacesLost", {}, {PRESENT_OK, PRESENT_LOST}, {"back_buffer", "present", "restore"}, NO_UPLOAD},
    {"SurfacesLostNotRestored", {}, {PRESENT_OK, PRESENT_LOST}, {"back_buffer", "present", "restore"}, NO_UPLOAD, true},
    // Presented again at once until it is taken.
    {"PresentPending",
     {},
     {PRESENT_OK, PRESENT_PENDING, PRESENT_PENDING, PRESENT_PENDING},
     {"back_buffer", "present", "present", "present", "present"},
     NEW_PALETTE},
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
    headless_script.positions = {{0, {2, 63}}};
    headless_script.frame_rate = 50;
    headless_script.events = {{3, ESCAPE_PRESSED}};
    headless_script.back_buffer_fails = c.back_buffer_fails;
    headless_script.presents = c.presents;
    headless_script.restore_fails = c.restore_fails;
    Presented presented;
    record_presented(&presented);

    EXPECT_EQ(demo_main(), 0);

    const auto events = per_message_log();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1], c.second_frame);
    EXPECT_EQ(events[2], (std::vector<std::string>{"back_buffer", "present"}));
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
