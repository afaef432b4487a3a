// Help, version and usage errors in the form of the GNU tools.
#include "tools/common/command_line.h"

#include <cstdio>

#include "common/version.h"

// Recognises the help and version words and prints version or usage messages, returning an exit
// status instead of ending the process.
bool is_help_option(const std::string& arg)
{
    return arg == "-h" || arg == "--help";
}

bool is_version_option(const std::string& arg)
{
    return arg == "--version";
}

int print_version(const char* program)
{
    std::printf("%s %s\n", program, LV_VERSION);
    return 0;
}

int usage_error(const std::string& help_command, const std::string& message)
{
    // Without a space, find gives npos and substr keeps the whole string.
    std::string program = help_command.substr(0, help_command.find(' '));
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), message.c_str(), help_command.c_str());
    return EXIT_USAGE;
}
