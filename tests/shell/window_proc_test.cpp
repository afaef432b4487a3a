// The window procedure's event table, row by row, on a set-up display with the data loaded.
#include <gtest/gtest.h>

#include "engine/clock.h"
#include "platform/headless/headless.h"
#include "shell/display.h"
#include "shell/pause.h"
#include "shell/startup.h"
#include "shell/window.h"
#include "tests/platform/events.h"
#include "tests/shell/demo_fixture.h"

namespace {

struct Row {
    PlatformEvent event;
    std::vector<std::string> action;    // the platform calls it makes, in order
    std::vector<PlatformEvent> posted;  // what the queue then holds
    bool window_stays;
};

// CLOSE ends the window, so it comes last. Full screen keeps the demo's keys: Space, F11 and a double click do
// nothing there.
// clang-format off
const Row FULL_SCREEN_ROWS[] = {
    {EVENT_FRAME,                    {"back_buffer", "present"},        {},            true},
    {{EVENT_KEY, {KEY_OTHER, false}}, {},                               {},            true},
    {{EVENT_KEY, {KEY_SPACE, false}}, {},                               {},            true},
    {{EVENT_KEY, {KEY_F11, false}},   {},                               {},            true},
    {EVENT_DOUBLE_CLICK,             {},                                {},            true},
    {ESCAPE_PRESSED,                 {"music_stop"},                    {EVENT_CLOSE}, true},
    {EVENT_STOP_REQUEST,             {"music_stop"},                    {EVENT_CLOSE}, true},
    {EVENT_CLOSE,                    {"display_close", "window_close"}, {},            false},
};
// clang-format on

// In a window of its own Space pauses and resumes, F11 and a double click toggle full screen.
// clang-format off
const Row WINDOW_ROWS[] = {
    {{EVENT_KEY, {KEY_SPACE, false}}, {"music_pause"},                  {},            true},
    {EVENT_FRAME,                    {"back_buffer", "present"},        {},            true},
    {{EVENT_KEY, {KEY_SPACE, false}}, {"music_resume"},                 {},            true},
    {{EVENT_KEY, {KEY_F11, false}},   {"window_toggle_full_screen"},    {},            true},
    {EVENT_DOUBLE_CLICK,             {"window_toggle_full_screen"},     {},            true},
    {{EVENT_KEY, {KEY_F10, false}},   {},                               {},            true},
    {ESCAPE_PRESSED,                 {"music_stop"},                    {EVENT_CLOSE}, true},
    {EVENT_CLOSE,                    {"display_close", "window_close"}, {},            false},
};
// clang-format on

struct WindowProcedure : DemoTest, ::testing::WithParamInterface<WindowMode> {};

TEST_P(WindowProcedure, FollowsItsEventTable)
{
    enter_data_folder(true, false);
    main_window_mode = GetParam();
    main_window_pausable = GetParam() == WINDOW_RESIZABLE;
    read_milliseconds = demo_clock;  // as demo_start binds it
    ASSERT_TRUE(create_main_window());
    ASSERT_TRUE(open_display());
    ASSERT_EQ(load_assets(surface_pitch), 1);
    const auto& rows = GetParam() == WINDOW_RESIZABLE
                           ? std::vector<Row>(std::begin(WINDOW_ROWS), std::end(WINDOW_ROWS))
                           : std::vector<Row>(std::begin(FULL_SCREEN_ROWS), std::end(FULL_SCREEN_ROWS));
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.event));
        headless_log.clear();
        window_proc(row.event);
        EXPECT_EQ(headless_log, row.action);
        EXPECT_EQ(waiting_events(), row.posted);
        EXPECT_EQ(main_window, row.window_stays);
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, WindowProcedure, ::testing::Values(WINDOW_FULL_SCREEN, WINDOW_RESIZABLE),
                         [](const auto& info) { return info.param == WINDOW_RESIZABLE ? "Window" : "FullScreen"; });

}  // namespace
