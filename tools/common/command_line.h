// What the three tools' command lines share: help and version words, one form of usage error, and file system
// errors that end a tool with a message.
#pragma once

#include <string>

constexpr int EXIT_USAGE = 2;

bool is_help_option(const std::string& arg);     // -h, --help
bool is_version_option(const std::string& arg);  // --version

// "PROGRAM VERSION" on stdout; returns 0, the exit status.
int print_version(const char* program);
// "PROGRAM: message" and "Try 'HELP_COMMAND --help'." on stderr; returns EXIT_USAGE. help_command is the
// program, or the program and its command (lv-pack's).
int usage_error(const std::string& help_command, const std::string& message);

// Runs the tool's work: a file system error that escapes it (a working folder removed, a temporary folder that is
// a plain file) is "PROGRAM: what: reason" on stderr and exit status 1, not an abort; an allocation that fails
// (a memory limit) is "PROGRAM: out of memory" and exit status 1, every pending temporary removed.
int run_reporting_file_errors(const char* program, int (*work)(int argc, char** argv), int argc, char** argv);
