// The demo's command line, read before anything is opened.
#include "shell/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/printable.h"
#include "common/seconds.h"
#include "common/version.h"
#include "engine/fade.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/position_log.h"
#include "shell/startup.h"
#include "shell/window.h"

// Printed whole by --help. The options are matched separately in read_command_line, so a change
// there has to be made here by hand too.
const char* const DEMO_USAGE =
    "Usage: lumen_vessel [--window] [--no-sound] [--gentle] [--integer-scale]\n"
    "                    [--start SECONDS] [--volume PERCENT]\n"
    "Plays the demo: the module \"lv.xm\" with the pictures of \"lv.dat\", both read\n"
    "from the current folder (the installed lumen_vessel command plays its\n"
    "installed data from any folder), full screen until the music reaches its end.\n"
    "Escape, Alt or F10 ends it at once.\n"
    "\n"
    "  --window         play in a window that can be moved and resized, twice the\n"
    "                   picture's size where the screen has room; there Escape or\n"
    "                   closing the window ends it, Space pauses and resumes, F11\n"
    "                   or a double click toggles full screen, Left and Right go\n"
    "                   5 seconds back and on, Home to the start, M mutes and\n"
    "                   unmutes, F12 keeps the frame on screen as a PNG in the\n"
    "                   pictures folder (xdg-user-dir PICTURES), named by its time\n"
    "  --no-sound       play without a sound device: the pictures follow the music\n"
    "                   as if it were heard\n"
    "  --gentle         gentle flashes, for viewers sensitive to flashing light:\n"
    "                   every flash dimmed, at most 3 a second as the\n"
    "                   photosensitivity guidelines ask (the full flashes reach 4)\n"
    "  --integer-scale  scale the picture by whole factors only, with a black\n"
    "                   border (by default it fills the screen, every pixel the\n"
    "                   same size, edges smoothed over one screen pixel)\n"
    "  --start SECONDS  begin at that moment of the demo, such as 60 or 12.5, frame\n"
    "                   for frame as if it had played there\n"
    "  --volume PERCENT the music's loudness, 0 to 100 (100, as rendered, unless\n"
    "                   given)\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "\n"
    "With LV_POSITION_LOG=FILE in the environment it writes one \"ms order row\" line\n"
    "per frame drawn into FILE, for lv-capture --positions to replay.\n";

namespace {

constexpr const char* PROGRAM = "lumen_vessel";
// Tells a refused command line from --help and --version, which end with 0.
constexpr int EXIT_USAGE = 2;

// The result is always false, so that read_command_line can report, set the status and leave in
// one return statement.
bool refused(const std::string& message, int* status)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", PROGRAM, message.c_str(), PROGRAM);
    *status = EXIT_USAGE;
    return false;
}

// "--name VALUE" or "--name=VALUE": true with *value when arg is that option, moving *i past a separate value.
bool option_value(const std::string& name, int argc, char** argv, int* i, std::string* value, bool* missing)
{
    const std::string arg = argv[*i];
    // The next argument is taken as the value whatever it looks like: "--start --window" hands on
    // "--window", which is then judged as a number of seconds.
    if (arg == name) {
        *missing = *i + 1 >= argc;
        // Moves the caller's loop index as well, or the value would be read again as an argument
        // of its own.
        if (!*missing) {
            *value = argv[++*i];
        }
        // True even when the value is missing, so that the caller complains of the value and not
        // of an unknown option.
        return true;
    }
    // The "=" belongs to the match, so "--volumes=5" is not taken for --volume. "--volume="
    // matches with an empty value, which parse_percent refuses.
    if (arg.starts_with(name + "=")) {
        *value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

// A whole number from 0 to 100, digits only.
bool parse_percent(const std::string& text, int32_t* percent)
{
    // At most three digits reach std::stoi, so it can neither throw nor overflow. Signs, blanks
    // and fractions are refused; leading zeros pass, "007" being 7.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *percent = std::stoi(text);
    // The number is stored before it is judged: "250" returns false but leaves 250 in *percent, so
    // a caller must not go on with it.
    return *percent <= 100;
}

}  // namespace

// True means the demo should run; false means the program should end with *status. Settings go
// straight into globals as their options are read, so the last of a repeated option wins, and
// those before a refused argument stay set.
bool read_command_line(int argc, char** argv, int* status)
{
    *status = 0;
    bool missing = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // Acts when its turn comes: "--help --bogus" shows the help, while "--bogus --help" is
        // refused at the first argument.
        if (arg == "-h" || arg == "--help") {
            std::fputs(DEMO_USAGE, stdout);
            return false;
        }
        if (arg == "--version") {
            std::printf("%s %s\n", PROGRAM, LV_VERSION);
            return false;
        }
        if (arg == "--window") {
            main_window_mode = WINDOW_RESIZABLE;
            main_window_pausable = true;
        } else if (arg == "--no-sound") {
            music_output = MUSIC_SILENT;
        } else if (arg == "--gentle") {
            gentle_flashes = true;
        } else if (arg == "--integer-scale") {
            picture_scaling = SCALING_INTEGER;
        } else if (std::string value; option_value("--start", argc, argv, &i, &value, &missing) ||
                                      option_value("--volume", argc, argv, &i, &value, &missing)) {
            // Only the two options with a value get here, in either spelling, so the prefix is
            // enough to tell them apart.
            const bool start = arg.starts_with("--start");
            const std::string name = start ? "--start" : "--volume";
            // Asked before parsing, since value is still empty when none was given.
            if (missing) {
                return refused("option '" + name + "' needs a value", status);
            }
            const char* takes = start ? " takes seconds, such as 60 or 12.5" : " takes a whole number from 0 to 100";
            // Each parser writes directly into the setting itself; a refusal ends the read, so the
            // demo does not start with what was left there.
            if (start ? !parse_seconds(value.c_str(), &start_at_ms) : !parse_percent(value, &volume_percent)) {
                return refused(name + takes + ", not '" + printable(value) + "'", status);
            }
        } else {
            // A lone "-" or an empty argument counts as unexpected, not as an option.
            const char* what = arg.size() > 1 && arg[0] == '-' ? "unknown option" : "unexpected argument";
            std::fprintf(stderr, "%s: %s '%s'\nTry '%s --help'.\n", PROGRAM, what, printable(arg).c_str(), PROGRAM);
            *status = EXIT_USAGE;
            return false;
        }
    }
    // Reached only when every argument was accepted. std::getenv gives null when the variable is
    // not set.
    position_log_path = std::getenv("LV_POSITION_LOG");
    return true;
}

// demo_main takes no arguments: it starts only after the settings are in place. Otherwise the exit
// status is 0 after help or version and 2 after a refusal.
int demo_program(int argc, char** argv)
{
    int status = 0;
    return read_command_line(argc, argv, &status) ? demo_main() : status;
}
