// The position log: with LV_POSITION_LOG=FILE the demo writes one "ms order row" line per frame it draws (the
// clock as the frame read it, counted from clock_base, and the music position it drew), which
// lv-capture --positions replays frame for frame.
#pragma once

// FILE, or null or empty for no log.
extern const char* position_log_path;

// Starts the log in a temporary file beside FILE, which a stop signal ending start-up early removes; false,
// with the reason on stderr, when it can't.
bool position_log_open();
// One line for the frame frame_tick has just drawn.
void position_log_frame();
// The finished log replaces FILE. A failed write is reported and leaves FILE as it was.
void position_log_close();
// Start-up stopped before any frame: FILE stays as it was.
void position_log_discard();
