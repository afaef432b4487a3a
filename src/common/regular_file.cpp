// open_regular_file: an open that cannot block, then fstat, then the blocking mode back for the reads.
#include "common/regular_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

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
    // O_CLOEXEC keeps the descriptor out of any program this process later executes.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    // Asking the descriptor rather than the path ties the answer to the file actually opened, even
    // if the name is replaced meanwhile.
    if (fstat(fd, &status) != 0) {
        *why = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        *why = std::string("not a regular file but ") + kind_of(status.st_mode);
    } else {
        const int flags = fcntl(fd, F_GETFL);
        // Once fdopen succeeds the stream owns fd, and fclose closes it. If either fcntl or fdopen
        // fails, errno is turned into text before the close below can change it.
        FILE* file = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(fd, "rb");
        if (file != nullptr) {
            return file;
        }
        *why = std::strerror(errno);
    }
    close(fd);
    return nullptr;
}

bool output_may_replace(const char* path, std::string* why)
{
    struct stat status {};
    if (stat(path, &status) != 0) {
        // A missing parent directory gives ENOENT too, so true does not promise that the file can
        // be created.
        if (errno == ENOENT) {
            return true;
        }
        *why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        *why = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *why = std::string("not a regular file but ") + kind_of(status.st_mode);
        return false;
    }
    return true;
}

std::string name_fitting(const std::string& name, size_t added)
{
    // The test keeps the unsigned subtraction from wrapping when `added` exceeds NAME_MAX.
    const size_t room = added < NAME_MAX ? NAME_MAX - added : 0;
    size_t length = name.size() < room ? name.size() : room;
    // name[length] is the first byte dropped. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut lies inside a character, so it moves back to that character's lead byte. A name that
    // fits is left whole.
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xc0) == 0x80) {
        length--;
    }
    return name.substr(0, length);
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    const bool first_exists = stat(a.c_str(), &first) == 0;
    const bool second_exists = stat(b.c_str(), &second) == 0;
    // Inode numbers are unique only within one device, so both fields must match. If just one name
    // exists, they differ.
    if (first_exists || second_exists) {
        return first_exists && second_exists && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    std::error_code failure_a;
    std::error_code failure_b;
    // Normalising works on the text alone, so "out/../a" equals "a" even when "out" does not
    // exist.
    const std::filesystem::path absolute_a = std::filesystem::absolute(a, failure_a).lexically_normal();
    const std::filesystem::path absolute_b = std::filesystem::absolute(b, failure_b).lexically_normal();
    return failure_a || failure_b ? a == b : absolute_a == absolute_b;
}
