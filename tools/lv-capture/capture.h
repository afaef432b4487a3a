// One capture: the real shell on the headless backend, every presented frame and every block of the music
// written where the options say.
#pragma once

#include "tools/lv-capture/options.h"

// The process's exit status: 0 when every output is complete, 1 when the capture failed (the reason on stderr).
// Runs the shell, whose state is the process's: once per process.
int run_capture(const CaptureOptions& options);
