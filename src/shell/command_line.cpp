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
    "Plays the demo: the module \"lv.xm\" with the pictures of \"lv.dat\", both read\n"
    "from the current folder (the installed lumen_vessel command plays its\n"
    "installed data from any folder), full screen until the music reaches its end.\n"
    "Escape, Alt or F10 ends it at once.\n"
    "\n"
    "  --window         play in a window that can be moved and resized, twice the\n"
    "                   picture's size where the screen has room; there Escape or\n"
    "                   closing the window ends it, Space pauses and resumes, F11\n"
    "                   or a double click toggles full screen\n"
    "  --no-sound       play without a sound device: the pictures follow the music\n"
    "                   as if it were heard\n"
    "  --gentle         gentle flashes, for viewers sensitive to flashing light:\n"
    "                   every flash dimmed, at most 3 a second as the\n"
    "                   photosensitivity guidelines ask (the full flashes reach 4)\n"
    "  --integer-scale  scale the picture by whole factors only, with a black\n"
    "                   border (by default it fills the screen, every pixel the\n"
    "                   same size, edges smoothed over one screen pixel)\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "\n"
    "With LV_POSITION_LOG=FILE in the environment it writes one \"ms order row\" line\n"
    "per frame drawn into FILE, for lv-capture --positions to replay.\n";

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
