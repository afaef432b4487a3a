// What the three tools' command lines share: one option reader, help and version, one form of usage error, and
// file system errors that end a tool with a message.
#pragma once

#include <getopt.h>

#include <functional>
#include <string>
#include <vector>

constexpr int EXIT_USAGE = 2;

// The ids of -h / --help and --version in every tool's table of long options; a tool's own ids lie between.
constexpr int OPTION_HELP = 'h';
constexpr int OPTION_VERSION = 256;

enum class ParseResult { RUN, HELP, VERSION, FAILED };

// Takes one option by its id, with its value (nullptr for an option without one); false with *error set when
// the value is refused.
using TakeOption = std::function<bool(int id, const char* value, std::string* error)>;

// Reads a command line by getopt_long: "--name VALUE" and "--name=VALUE" alike, options and operands in any
// order, "--" ending the options. long_options is getopt's table, ended by a zero entry, each option's id as its
// val, with --help and --version among them; short_options names the short ones beside -h, as getopt does.
// What is not an option lands in *operands. On FAILED, *error says what is wrong, in words every tool shares.
ParseResult read_command_line(int argc, char** argv, const char* short_options, const option* long_options,
                              const TakeOption& take, std::vector<std::string>* operands, std::string* error);
// The same over the arguments after a command's name (lv-pack's), the command standing in for argv[0].
ParseResult read_command_line(const std::string& command, const std::vector<std::string>& args,
                              const char* short_options, const option* long_options, const TakeOption& take,
                              std::vector<std::string>* operands, std::string* error);

// "PROGRAM VERSION" on stdout; returns 0, the exit status.
int print_version(const char* program);
// "PROGRAM: message" and "Try 'HELP_COMMAND --help'." on stderr; returns EXIT_USAGE. help_command is the
// program, or the program and its command (lv-pack's).
int usage_error(const std::string& help_command, const std::string& message);

// Runs the tool's work: a file system error that escapes it (a working folder removed, a temporary folder that is
// a plain file) is "PROGRAM: what: reason" on stderr and exit status 1, not an abort; an allocation that fails
// (a memory limit) is "PROGRAM: out of memory" and exit status 1, every pending temporary removed.
int run_reporting_file_errors(const char* program, int (*work)(int argc, char** argv), int argc, char** argv);
