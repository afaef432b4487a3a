// The demo's command line, read before anything is opened.
#include "shell/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/printable.h"
#include "common/version.h"
#include "engine/fade.h"
#include "shell/display.h"
#include "shell/position_log.h"
#include "shell/startup.h"
#include "shell/window.h"

const char* const DEMO_USAGE =
    "Usage: lumen_vessel [--window] [--no-sound] [--gentle] [--integer-scale]\n"
    "Plays the demo: the module \"lv.xm\" with the pictures of \"lv.dat\", both read from the current folder\n"
    "(the installed lumen_vessel command plays its installed data from any folder), full screen until the\n"
    "music reaches its end. Escape, Alt or F10 ends it at once.\n"
    "\n"
    "  --window         play in a window that can be moved and resized, twice the picture's size where\n"
    "                   the screen has room; there Escape or closing the window ends it, Space pauses\n"
    "                   and resumes, F11 or a double click toggles full screen\n"
    "  --no-sound       play without a sound device: the pictures follow the music as if it were heard\n"
    "  --gentle         gentle flashes: every flash dimmed and within the photosensitivity guidelines'\n"
    "                   rate, for viewers sensitive to flashing light (the full flashes reach 4 a second)\n"
    "  --integer-scale  scale the picture by whole factors only, with a black border (by default it fills\n"
    "                   the screen, every pixel the same size, edges smoothed over one screen pixel)\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "With LV_POSITION_LOG=FILE in the environment it writes one \"ms order row\" line per frame drawn into\n"
    "FILE, for lv-capture --positions to replay.\n";

namespace {

constexpr const char* PROGRAM = "lumen_vessel";
constexpr int EXIT_USAGE = 2;

}  // namespace

bool read_command_line(int argc, char** argv, int* status)
{
    *status = 0;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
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
        } else {
            const char* what = arg.size() > 1 && arg[0] == '-' ? "unknown option" : "unexpected argument";
            std::fprintf(stderr, "%s: %s '%s'\nTry '%s --help'.\n", PROGRAM, what, printable(arg).c_str(), PROGRAM);
            *status = EXIT_USAGE;
            return false;
        }
    }
    position_log_path = std::getenv("LV_POSITION_LOG");
    return true;
}

int demo_program(int argc, char** argv)
{
    int status = 0;
    return read_command_line(argc, argv, &status) ? demo_main() : status;
}
