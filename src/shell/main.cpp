// The lumen_vessel program: the demo on the SDL backend.
#include "shell/command_line.h"

int main(int argc, char** argv)
{
    return demo_program(argc, argv);
}
