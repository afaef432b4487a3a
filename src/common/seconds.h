// A moment given in seconds on a command line, such as "80" or "12.5", read to the millisecond.
#pragma once

#include <cstdint>

// Digits, then optionally '.' and one to three digits; nothing else (no sign, no spaces). False when it is not
// that, or past 4,294,967.295 s.
bool parse_seconds(const char* text, uint32_t* ms);
