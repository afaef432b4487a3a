// What the three tools' command lines share: help and version words, and one form of usage error.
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
