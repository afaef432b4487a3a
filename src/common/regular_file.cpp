// open_regular_file: an open that cannot block, then fstat, then the blocking mode back for the reads.
#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Turns a path into a stream in one pass, testing the opened descriptor rather than the path, so
// the file checked is the one read; kind_of only words the refusal.
const char* kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "of an unknown kind";
}

}  // namespace

FILE* open_regular_file(const char* path, std::string* why)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        *why = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        *why = std::string("not a regular file but ") + kind_of(status.st_mode);
    } else {
        const int flags = fcntl(fd, F_GETFL);
        // If F_GETFL fails, F_SETFL and fdopen are skipped, so errno still names the first call
        // that failed.
        FILE* file = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(fd, "rb");
        if (file != nullptr) {
            // The stream owns fd from here: fclose closes it.
            return file;
        }
        *why = std::strerror(errno);
    }
    // Only failures get here, with no stream owning fd; *why was filled first, since close may
    // change errno.
    close(fd);
    return nullptr;
}
