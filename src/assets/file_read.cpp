// Positioned, zero-filling reads.
#include "assets/file_read.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

static_assert(sizeof(off_t) == 8, "archive positions need 64-bit file offsets");

size_t read_at(FILE* file, int64_t pos, uint8_t* buffer, size_t count)
{
    // One positioned read per call, past the stream's buffer: the decoder reads mapped pictures row by row.
    size_t got = 0;
    while (file != nullptr && pos >= 0 && got < count) {
        ssize_t n = pread(fileno(file), buffer + got, count - got, static_cast<off_t>(pos + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    std::memset(buffer + got, 0, count - got);
    return got;
}
