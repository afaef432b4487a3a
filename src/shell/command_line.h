// The demo's command line: none plays full screen, --window plays in a window of its own; --help, --version.
#pragma once

extern const char* const DEMO_USAGE;

// What main does: help or version printed and 0, a refused argument named with the usage and 2, else the demo
// itself (its own exit status). Help and version open no window and read no data.
int demo_program(int argc, char** argv);
