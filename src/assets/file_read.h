// Positioned reads from the archive that leave zeros wherever the file delivers nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Reads count bytes at byte position pos into buffer. Bytes that no read delivers (past the end of the file,
// after a failed seek, or with no file at all) are set to 0. Returns how many bytes came from the file.
size_t read_at(FILE* file, int64_t pos, uint8_t* buffer, size_t count);
