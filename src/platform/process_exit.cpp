// Ending the process at once.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

void process_exit(int32_t status)
{
    // Standard output may be a pipe: what was written to it must still arrive.
    std::fflush(nullptr);
    std::_Exit(status);
}
