// The frame tick's millisecond clock, bound by the shell to the platform's clock before the first frame.
#include "engine/clock.h"

uint32_t (*read_milliseconds)();
