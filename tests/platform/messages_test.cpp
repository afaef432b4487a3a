// The message queue and window core, driven through the headless backend: ordering, timer, default handling.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

// Filled by recording_proc in order of arrival. The tests that check its size count from an empty
// vector.
std::vector<Message> received;

int32_t recording_proc(PlatformWindow* window, const Message& message)
{
    // Recording has to come before the default handling, which can call this procedure again
    // before it returns. Pushed afterwards, MSG_DESTROY would land ahead of the MSG_CLOSE that
    // caused it.
    received.push_back(message);
    return window_default_proc(window, message);
}

// Folds the false that message_get returns for a quit into MSG_QUIT, so a loop that waits for one
// kind also stops on a quit.
MessageKind next_kind()
{
    Message message{};
    return message_get(&message) ? message.kind : MSG_QUIT;
}

TEST(Messages, PostedBeforeQuitBeforeInputBeforeTimer)
{
    PlatformWindow* window = window_create("w", recording_proc);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window_set_timer(window, 7, 10));
    headless_script.inputs = {{0, {MSG_KEY_DOWN, KEY_OTHER}}};
    // The quit is posted first on purpose: it must still wait until both posted messages have been
    // taken.
    message_post_quit(3);
    message_post(window, {MSG_CLOSE, 0});
    message_post(window, {MSG_ACTIVATE, 1});

    Message message{};
    ASSERT_TRUE(message_get(&message));
    EXPECT_EQ(message.kind, MSG_CLOSE);
    ASSERT_TRUE(message_get(&message));
    EXPECT_EQ(message.kind, MSG_ACTIVATE);
    // A false return still fills in the message, with the exit code in param. The queue goes on
    // working afterwards, so the key and the timer can be taken next.
    ASSERT_FALSE(message_get(&message));
    EXPECT_EQ(message.kind, MSG_QUIT);
    EXPECT_EQ(message.param, 3u);
    ASSERT_TRUE(message_get(&message));
    EXPECT_EQ(message.kind, MSG_KEY_DOWN);
    ASSERT_TRUE(message_get(&message));
    // The timer is still alive because the MSG_CLOSE above was taken but never dispatched. Its
    // param is the id given to window_set_timer.
    EXPECT_EQ(message.kind, MSG_TIMER);
    EXPECT_EQ(message.param, 7u);
}

TEST(Messages, ScriptedInputWaitsForItsTimerCountAndTimersPaceTheClock)
{
    PlatformWindow* window = window_create("w", recording_proc);
    ASSERT_TRUE(window_set_timer(window, 1, 10));
    headless_clock = 5000;
    // The clock follows this rate, not the period of 10 passed to window_set_timer.
    headless_script.timer_rate = 60;
    // The key is held back until three timer messages have been taken, and it then ends the loop
    // below.
    headless_script.inputs = {{3, {MSG_KEY_DOWN, KEY_ESCAPE}}};

    std::vector<uint32_t> clocks;
    while (next_kind() == MSG_TIMER) {
        clocks.push_back(headless_clock);
    }
    // floor(i * 1000 / 60) after the first timer message's reading.
    EXPECT_EQ(clocks, (std::vector<uint32_t>{5000, 5016, 5033}));
}

TEST(Messages, CloseDestroysTheWindowWhichHearsDestroyFirstAndThenGetsNothing)
{
    PlatformWindow* window = window_create("w", recording_proc);
    ASSERT_TRUE(window_set_timer(window, 1, 10));
    message_post(window, {MSG_CLOSE, 0});
    Message message{};
    ASSERT_TRUE(message_get(&message));
    // One dispatch yields both records: the default handling of MSG_CLOSE destroys the window,
    // which sends MSG_DESTROY to the procedure before the call returns.
    message_dispatch(message);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].kind, MSG_CLOSE);
    EXPECT_EQ(received[1].kind, MSG_DESTROY);
    EXPECT_EQ(headless_log.back(), "window_end");

    // The timer ended with the window: the scripted key is next, and it reaches no procedure.
    headless_script.inputs = {{0, {MSG_KEY_DOWN, KEY_ESCAPE}}};
    ASSERT_TRUE(message_get(&message));
    EXPECT_EQ(message.kind, MSG_KEY_DOWN);
    message_dispatch(message);
    EXPECT_EQ(received.size(), 2u);
}

TEST(Messages, DefaultHandlingOfASystemCloseCommandSendsClose)
{
    ASSERT_NE(window_create("w", recording_proc), nullptr);
    // Nothing is taken from the queue here, so MSG_CLOSE and MSG_DESTROY must both be delivered
    // inside this call. Entry 0 of received is the system command itself.
    message_dispatch({MSG_SYS_COMMAND, SYSTEM_COMMAND_CLOSE});
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].kind, MSG_CLOSE);
    EXPECT_EQ(received[2].kind, MSG_DESTROY);
}

TEST(Messages, AShellThatNeverEndsAbortsInsteadOfHanging)
{
    PlatformWindow* window = window_create("w", recording_proc);
    ASSERT_TRUE(window_set_timer(window, 1, 10));
    headless_script.timer_limit = 5;
    // The loop runs in a child process, so the abort leaves this one running. No input is
    // scripted, so only the limit can end it.
    EXPECT_DEATH(
        {
            while (next_kind() == MSG_TIMER) {
            }
        },
        "timer limit");
}

}  // namespace
