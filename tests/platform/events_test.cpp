// The event queue, driven through the headless backend: the order events come in, the frame timer, the clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/platform/events.h"

namespace {

void open_window_with_timer()
{
    headless_reset();
    HostReason reason{};
    ASSERT_TRUE(window_open("w", WINDOW_FULL_SCREEN, &reason));
    ASSERT_TRUE(frame_timer_start(10, &reason));
}

struct Headless : ::testing::Test {
    void SetUp() override { open_window_with_timer(); }
    void TearDown() override { window_close(); }
};

struct Ordering {
    const char* rule;
    std::vector<ScriptedEvent> events;  // all arriving in the first pump
    bool close_first;                   // posted before anything is taken
    int close_after;                    // posted once this many events are taken; -1 for never
    std::vector<PlatformEvent> taken;
};

const Ordering ORDERINGS[] = {
    {"a posted close comes before input and before a frame already due",
     {{0, ESCAPE_PRESSED, true}},
     true,
     -1,
     {EVENT_CLOSE, ESCAPE_PRESSED, EVENT_FRAME}},
    {"input comes in arrival order, before a frame that fell due in the same pump, and two ticks make one frame",
     {{0, EVENT_STOP_REQUEST, true}, {0, ESCAPE_PRESSED, true}},
     false,
     -1,
     {EVENT_STOP_REQUEST, ESCAPE_PRESSED, EVENT_FRAME}},
    // A key and a timer tick in one pump: the close the key leads to must win, or one more frame is drawn.
    {"a close posted while a frame is already due still comes before it",
     {{0, ESCAPE_PRESSED, true}},
     false,
     1,
     {ESCAPE_PRESSED, EVENT_CLOSE, EVENT_FRAME}},
    {"a close posted after the last input comes before the frame",
     {{0, ESCAPE_PRESSED, true}, {0, EVENT_STOP_REQUEST}},
     false,
     2,
     {ESCAPE_PRESSED, EVENT_STOP_REQUEST, EVENT_CLOSE, EVENT_FRAME}},
};

TEST_F(Headless, EventsComeInTheOrderTheDemoReliesOn)
{
    for (const Ordering& row : ORDERINGS) {
        SCOPED_TRACE(row.rule);
        open_window_with_timer();
        headless_script.events = row.events;
        if (row.close_first) {
            event_post_close();
        }
        EXPECT_EQ(waiting_events(row.close_after), row.taken);
    }
}

// Input number i of a burst: two kinds in no short period, so that one slot off shows.
PlatformEvent burst_input(int i)
{
    return i % 3 == 0 || i % 7 == 0 ? EVENT_STOP_REQUEST : ESCAPE_PRESSED;
}

// The ring holds sixteen: the sixteenth is kept, the seventeenth and later dropped, and the frame still comes.
TEST_F(Headless, AFullQueueKeepsSixteenInputsInOrderDropsTheNewestAndStillGivesTheFrame)
{
    for (const int count : {16, 17, 40}) {
        SCOPED_TRACE(count);
        open_window_with_timer();
        std::vector<PlatformEvent> expected;
        for (int i = 0; i < count; i++) {
            headless_script.events.push_back({0, burst_input(i), true});
            if (i < 16) {
                expected.push_back(burst_input(i));
            }
        }
        expected.push_back(EVENT_FRAME);
        EXPECT_EQ(waiting_events(), expected);
    }
    // Ten taken first, so the next sixteen wrap round the ring's end.
    open_window_with_timer();
    std::vector<PlatformEvent> expected;
    for (int i = 0; i < 26; i++) {
        headless_script.events.push_back({i < 10 ? 0u : 1u, burst_input(i), true});
        expected.push_back(burst_input(i));
        if (i == 9 || i == 25) {
            expected.push_back(EVENT_FRAME);
        }
    }
    EXPECT_EQ(waiting_events(), expected);
}

TEST_F(Headless, ClosingTheWindowDropsWhatWasNotTaken)
{
    headless_script.events = {{0, ESCAPE_PRESSED, true}};
    event_post_close();
    PlatformEvent event{};
    ASSERT_TRUE(event_poll(&event));
    EXPECT_EQ(event, EVENT_CLOSE);
    window_close();
    EXPECT_EQ(waiting_events(), std::vector<PlatformEvent>{}) << "the key and the frame went with the window";
}

TEST_F(Headless, ScriptedInputWaitsForItsFrameCountAndFramesPaceTheClock)
{
    headless_clock = 5000;
    headless_script.frame_rate = 60;
    headless_script.events = {{3, ESCAPE_PRESSED}};
    std::vector<uint32_t> clocks;
    while (event_wait() == EVENT_FRAME) {
        clocks.push_back(headless_clock);
    }
    // floor(i * 1000 / 60) after the first frame event's reading.
    EXPECT_EQ(clocks, (std::vector<uint32_t>{5000, 5016, 5033}));
}

TEST_F(Headless, AShellThatNeverEndsAbortsInsteadOfHanging)
{
    headless_script.frame_limit = 5;
    EXPECT_DEATH(
        {
            while (event_wait() == EVENT_FRAME) {
            }
        },
        "frame limit");
}

TEST(HeadlessWithoutTimer, WaitingWithNothingThatCanComeAborts)
{
    headless_reset();
    HostReason reason{};
    ASSERT_TRUE(window_open("w", WINDOW_FULL_SCREEN, &reason));
    EXPECT_DEATH(event_wait(), "can never come");
    window_close();
}

}  // namespace
