// The window procedure's message table, row by row, on a set-up display with the data loaded.
#include <gtest/gtest.h>

#include "engine/clock.h"
#include "platform/headless/headless.h"
#include "shell/display.h"
#include "shell/startup.h"
#include "shell/window.h"
#include "tests/shell/demo_fixture.h"

namespace {

struct Row {
    Message message;
    const char* condition;
    std::vector<std::string> action;    // the platform calls it makes, in order
    std::vector<MessageKind> posted;    // what the queue then holds
    int32_t result;
};

const std::string END = "audio_free";  // ending the demo: the close request is posted and the audio freed

// DESTROY releases the display and CLOSE destroys the window, so they come last.
const Row ROWS[] = {
    {{MSG_ACTIVATE, 1},                          "always",          {},                                              {},          0},
    {{MSG_ACTIVATE_APP, 0},                      "always",          {},                                              {},          0},
    {{MSG_SET_CURSOR, 0},                        "always",          {"cursor_hide"},                                 {},          1},
    {{MSG_NC_ACTIVATE, 0},                       "deactivating",    {},                                              {},          0},
    {{MSG_NC_ACTIVATE, 1},                       "activating",      {"default MSG_NC_ACTIVATE"},                     {},          1},
    {{MSG_KEY_DOWN, KEY_ESCAPE},                 "Escape",          {END, "default MSG_KEY_DOWN"},                   {MSG_CLOSE}, 0},
    {{MSG_KEY_DOWN, KEY_OTHER},                  "any other key",   {"default MSG_KEY_DOWN"},                        {},          0},
    {{MSG_SYS_KEY_DOWN, KEY_ALT},                "Alt",             {END, "default MSG_SYS_KEY_DOWN"},               {MSG_CLOSE}, 0},
    {{MSG_SYS_KEY_DOWN, KEY_F10},                "F10",             {END, "default MSG_SYS_KEY_DOWN"},               {MSG_CLOSE}, 0},
    {{MSG_SYS_KEY_DOWN, KEY_OTHER},              "a key with Alt",  {END, "default MSG_SYS_KEY_DOWN"},               {MSG_CLOSE}, 0},
    {{MSG_SYS_COMMAND, SYSTEM_COMMAND_SCREENSAVE}, "screen saver",  {},                                              {},          0},
    {{MSG_SYS_COMMAND, SYSTEM_COMMAND_CLOSE},    "close command",   {},                                              {},          0},
    {{MSG_SYS_COMMAND, SYSTEM_COMMAND_OTHER},    "other command",   {"default MSG_SYS_COMMAND"},                     {},          0},
    {{MSG_TIMER, FRAME_TIMER_ID},                "frame timer",     {"lock", "unlock", "flip", "set_entries",
                                                                     "default MSG_TIMER"},                           {},          0},
    {{MSG_TIMER, 2},                             "other timer",     {"default MSG_TIMER"},                           {},          0},
    {{MSG_STOP_REQUEST, 0},                      "always",          {END, "default MSG_STOP_REQUEST"},               {MSG_CLOSE}, 0},
    {{MSG_DESTROY, 0},                           "always",          {"display_release_flip_chain", "display_release"}, {MSG_QUIT}, 0},
    {{MSG_CLOSE, 0},                             "not in the table", {"default MSG_CLOSE", "window_end"},            {MSG_QUIT},  0},
};

// Everything the queue holds before a marker input put behind it.
std::vector<MessageKind> drain_queue()
{
    const Message marker{MSG_ACTIVATE, 0xFEED};
    headless_script.inputs.push_back({0, marker});
    std::vector<MessageKind> taken;
    Message message{};
    for (;;) {
        const bool more = message_get(&message);
        if (more && message.kind == marker.kind && message.param == marker.param) {
            return taken;
        }
        taken.push_back(message.kind);
    }
}

TEST_F(DemoTest, WindowProcedureFollowsItsMessageTable)
{
    enter_data_folder(true, false);
    read_milliseconds = clock_milliseconds;  // as demo_main binds it
    ASSERT_NE(create_main_window(), nullptr);
    ASSERT_EQ(open_display(), 0);
    ASSERT_EQ(load_assets(surface_pitch), 1);
    for (const Row& row : ROWS) {
        SCOPED_TRACE(std::string("message ") + std::to_string(row.message.kind) + ", " + row.condition);
        headless_log.clear();
        EXPECT_EQ(window_proc(main_window, row.message), row.result);
        EXPECT_EQ(headless_log, row.action);
        EXPECT_EQ(drain_queue(), row.posted);
    }
}

}  // namespace
