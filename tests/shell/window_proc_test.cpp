// The window procedure's event table, row by row, on a set-up display with the data loaded.
#include <gtest/gtest.h>

#include "engine/clock.h"
#include "platform/headless/headless.h"
#include "shell/display.h"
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

// CLOSE ends the window, so it comes last.
const Row ROWS[] = {
    {EVENT_FRAME,                    {"back_buffer", "present"},        {},            true},
    {{EVENT_KEY, {KEY_OTHER, false}}, {},                               {},            true},
    {ESCAPE_PRESSED,                 {"music_stop"},                    {EVENT_CLOSE}, true},
    {EVENT_STOP_REQUEST,             {"music_stop"},                    {EVENT_CLOSE}, true},
    {EVENT_CLOSE,                    {"display_close", "window_close"}, {},            false},
};

TEST_F(DemoTest, WindowProcedureFollowsItsEventTable)
{
    enter_data_folder(true, false);
    read_milliseconds = clock_milliseconds;  // as demo_start binds it
    ASSERT_TRUE(create_main_window());
    ASSERT_TRUE(open_display());
    ASSERT_EQ(load_assets(surface_pitch), 1);
    for (const Row& row : ROWS) {
        SCOPED_TRACE(::testing::PrintToString(row.event));
        headless_log.clear();
        window_proc(row.event);
        EXPECT_EQ(headless_log, row.action);
        EXPECT_EQ(waiting_events(), row.posted);
        EXPECT_EQ(main_window, row.window_stays);
    }
}

}  // namespace
