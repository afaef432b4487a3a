// The signals that stop a tool: SIGINT, SIGTERM and SIGHUP.
#pragma once

// Gives each of them to `handler` with `flags` (sigaction's), except one that was ignored when the program
// started: under nohup or as a background job of a script the user asked for it to be ignored, and it stays so.
void catch_stop_signals(void (*handler)(int), int flags);
