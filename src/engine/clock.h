// The millisecond clock the frame tick reads: a 32-bit count that wraps. The shell points it at the platform's clock.
#pragma once

#include <cstdint>

extern uint32_t (*read_milliseconds)();
