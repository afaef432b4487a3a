// The demo's command line: none plays full screen with sound; --window plays in a window of its own, --no-sound
// without a sound device, --gentle with the gentle flashes; --help, --version.
#pragma once

extern const char* const DEMO_USAGE;

// The options into the shell's settings, before anything is opened. False when the demo is not to play: help or
// version printed (*status 0), or a refused argument named with a pointer to the help (*status 2).
bool read_command_line(int argc, char** argv, int* status);
// What main does: the command line read, then the demo itself (its own exit status).
int demo_program(int argc, char** argv);
