// Positioned, zero-filling reads.
#include "assets/file_read.h"

#include <sys/types.h>

#include <cstring>

static_assert(sizeof(off_t) == 8, "archive positions need 64-bit file offsets");

size_t read_at(FILE* file, int64_t pos, uint8_t* buffer, size_t count)
{
    size_t got = 0;
    if (file != nullptr && pos >= 0 && fseeko(file, static_cast<off_t>(pos), SEEK_SET) == 0) {
        got = std::fread(buffer, 1, count, file);
    }
    std::memset(buffer + got, 0, count - got);
    return got;
}
