// The tools' option reader, help, version and usage errors in the form of the GNU tools.
#include "tools/common/command_line.h"

#include <cstdio>
#include <filesystem>
#include <new>

#include "common/printable.h"
#include "common/version.h"
#include "tools/common/replace_file.h"

namespace {

// What getopt_long stopped at: a short option by its letter (it may stand in a cluster such as -xh); a long
// one as given, where optopt is its id when it took a value it has no use for.
std::string option_error(int id, char** argv)
{
    const std::string given = argv[optind - 1];
    if (id == ':') {
        return "option '" + (given.starts_with("--") ? given : std::string("-") + static_cast<char>(optopt)) +
               "' needs a value";
    }
    if (!given.starts_with("--")) {
        return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
    }
    if (optopt != 0) {
        return "option '" + given.substr(0, given.find('=')) + "' takes no value";
    }
    return "unknown option '" + given + "'";
}

}  // namespace

ParseResult read_command_line(int argc, char** argv, const char* short_options, const option* long_options,
                              const TakeOption& take, std::vector<std::string>* operands, std::string* error)
{
    opterr = 0;  // the messages are ours
    optind = 1;
    // The leading ':' tells a missing value (':') from an unknown option ('?').
    const std::string shorts = std::string(":h") + short_options;
    int id = 0;
    while ((id = getopt_long(argc, argv, shorts.c_str(), long_options, nullptr)) != -1) {
        if (id == OPTION_HELP) {
            return ParseResult::HELP;
        }
        if (id == OPTION_VERSION) {
            return ParseResult::VERSION;
        }
        if (id == ':' || id == '?') {
            *error = option_error(id, argv);
            return ParseResult::FAILED;
        }
        if (!take(id, optarg, error)) {
            return ParseResult::FAILED;
        }
    }
    operands->assign(argv + optind, argv + argc);
    return ParseResult::RUN;
}

ParseResult read_command_line(const std::string& command, const std::vector<std::string>& args,
                              const char* short_options, const option* long_options, const TakeOption& take,
                              std::vector<std::string>* operands, std::string* error)
{
    // getopt_long reorders what it is handed, so it gets copies.
    std::vector<std::string> words = {command};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return read_command_line(static_cast<int>(words.size()), argv.data(), short_options, long_options, take, operands,
                             error);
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
