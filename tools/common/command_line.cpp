// Help, version and usage errors in the form of the GNU tools.
#include "tools/common/command_line.h"

#include <cstdio>
#include <filesystem>
#include <new>

#include "common/version.h"
#include "common/printable.h"
#include "tools/common/replace_file.h"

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
    std::string program = help_command.substr(0, help_command.find(' '));
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), printable(message).c_str(),
                 help_command.c_str());
    return EXIT_USAGE;
}

int run_reporting_file_errors(const char* program, int (*work)(int argc, char** argv), int argc, char** argv)
{
    try {
        return work(argc, argv);
    } catch (const std::filesystem::filesystem_error& failure) {
        const std::string path = failure.path1().string();
        std::fprintf(stderr, "%s: %s%s\n", program, path.empty() ? "" : printable(path + ": ").c_str(),
                     failure.code().message().c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        remove_pending_replacements();
        std::fprintf(stderr, "%s: out of memory\n", program);
        return 1;
    }
}
