// Text that came from outside (file names, fields of a file, arguments) made safe to print on a terminal.
#pragma once

#include <string>

// The text with every control byte (an ESC that would start a terminal sequence, a NUL that would cut the
// message, a newline that would forge a line) as \xNN; all other bytes, UTF-8 included, as they are.
std::string printable(const std::string& text);

// A field quoted for a message: 'printable(field)', cut after its first `limit` bytes with "..." when longer.
std::string quoted_field(const std::string& field, size_t limit = 32);
