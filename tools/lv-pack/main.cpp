// lv-pack: creates, lists, extracts and checks archives in the demo's "lv.dat" layout.
#include <cstdio>
#include <cstring>

#include "tools/common/replace_file.h"
#include "tools/lv-pack/lv_pack.h"

namespace {

// Turns the command line into one call of a pack_ function and passes its exit status back. A
// first argument that starts with a dash and has more after it is a program option and ends the
// run there. Anything else is looked up by exact name in a small table, and the chosen command
// gets only the arguments after its name.
const char* const USAGE =
    "Usage: lv-pack COMMAND [ARGS...]\n"
    "  or:  lv-pack --help | --version\n"
    "Archives in the layout of the demo's \"lv.dat\".\n"
    "\n"
    "Commands:\n"
    "  create OUT FILE...   pack files; entry names are their upper-cased base names\n"
    "  list ARCHIVE         name, offset and size of every entry\n"
    "  extract ARCHIVE [NAME...] -C DIR [--png]\n"
    "                       write entries (all, or the named ones) into DIR\n"
    "  check ARCHIVE        is the demo's full asset set present, decodable and\n"
    "                       large enough\n"
    "\n"
    "'lv-pack COMMAND --help' describes a command. Exit status: 0 success, 1 failure\n"
    "or problems found, 2 usage error.\n";

const option PROGRAM_OPTIONS[] = {
    {"help", no_argument, nullptr, OPTION_HELP},
    {"version", no_argument, nullptr, OPTION_VERSION},
    {nullptr, 0, nullptr, 0},
};

// An option where the command goes: the help, the version, or a usage error in the words of every tool.
int read_program_options(const char* option)
{
    const auto no_option = [](int, const char*, std::string*) { return false; };
    Args operands;
    std::string error;
    // Only this one argument is handed to the reader, so in "lv-pack --help list" the word "list"
    // is not looked at.
    switch (read_command_line("lv-pack", {option}, "", PROGRAM_OPTIONS, no_option, &operands, &error)) {
    case ParseResult::HELP:
        std::fputs(USAGE, stdout);
        return 0;
    case ParseResult::VERSION:
        return print_version("lv-pack");
    case ParseResult::FAILED:
        break;
    case ParseResult::RUN:  // "--", which ends options where a command was due
        error = std::string("unknown option '") + option + "'";
        break;
    }
    return usage_error("lv-pack", error);
}

int run(int argc, char** argv)
{
    if (argc < 2) {
        return usage_error("lv-pack", "no command given");
    }
    const char* command = argv[1];
    // The argc test above keeps argv + 2 within the array; with a command alone, args is empty.
    Args args(argv + 2, argv + argc);
    // A lone "-" is not taken as an option: it falls through to the lookup and is reported as an
    // unknown command.
    if (command[0] == '-' && command[1] != '\0') {
        return read_program_options(command);
    }
    struct {
        const char* name;
        int (*run)(const Args&);
    } const commands[] = {
        {"create", pack_create},
        {"list", pack_list},
        {"extract", pack_extract},
        {"check", pack_check},
    };
    // Comes before the lookup so that it has run when a command starts its work; the option path
    // has already returned by then.
    remove_replacements_on_signals();
    for (const auto& c : commands) {
        if (std::strcmp(command, c.name) == 0) {
            return c.run(args);
        }
    }
    return usage_error("lv-pack", std::string("unknown command '") + command + "'");
}

}  // namespace

int main(int argc, char** argv)
{
    // Passing run as a function puts every command inside the wrapper, so one place deals with
    // file errors for all of them.
    return run_reporting_file_errors("lv-pack", run, argc, argv);
}
