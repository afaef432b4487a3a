// The lumen_vessel program: the demo on the SDL backend. No arguments, no settings.
#include "shell/startup.h"

int main()
{
    return demo_main();
}
