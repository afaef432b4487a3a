// lv-pack's commands and the helpers they share.
#pragma once

#include <string>
#include <vector>

#include "tools/common/command_line.h"

using Args = std::vector<std::string>;

// Each command gets the arguments after its name and returns the exit status:
// 0 success, 1 a failure or a problem found, 2 a usage error.
int pack_create(const Args& args);
int pack_list(const Args& args);
int pack_extract(const Args& args);
int pack_check(const Args& args);

constexpr int EXIT_PROBLEM = 1;

// What read_command gives when the command's work is to go on.
constexpr int GO_ON = -1;
// A command's own table of long options when it has none but --help.
extern const option HELP_ONLY[];
// Reads a command's arguments by the tools' reader: its options through take, the rest into *operands, none of
// which may be an empty name. GO_ON, or the exit status once the help or a usage error is printed.
int read_command(const char* command, const Args& args, const char* usage, const char* short_options,
                 const option* options, const TakeOption& take, Args* operands);
// The same for a command that takes no option but --help.
int read_operands(const char* command, const Args& args, const char* usage, Args* operands);
// Reports a usage error of "lv-pack COMMAND" on stderr and gives EXIT_USAGE.
int command_usage_error(const char* command, const std::string& message);
// Prints "lv-pack: message" on stderr.
void complain(const std::string& message);

// Reads the archive's directory into the shared tables; reports why it can't on stderr, once.
bool read_directory_or_complain(const std::string& path);
// The entries lie back to back from the file's start: a directory whose sizes add up to more than the bytes in
// front of it does not describe the file (garbage, or a damaged archive). Reports that once on stderr.
bool entries_fit_or_complain(const std::string& path);
// A name that can only ever be one file inside a directory: what extract writes, and so all that create stores.
bool plain_file_name(const std::string& name);
// Entry i's stored name, up to its NUL or its 13th byte.
std::string stored_name(int index);
// A stored name as text: up to its NUL, other bytes than printable ASCII as \xNN.
std::string printable_name(const char* stored);
// Each entry's offset as the running sum of the sizes before it, in 64 bits.
std::vector<int64_t> entry_offsets();
