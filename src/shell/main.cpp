// The lumen_vessel program: the demo on the SDL backend.
#include <csignal>

#include "shell/command_line.h"

int main(int argc, char** argv)
{
    // A reader of stdout that went away (lumen_vessel | head) must not end the demo: the writes fail and are
    // dropped.
    std::signal(SIGPIPE, SIG_IGN);
    return demo_program(argc, argv);
}
