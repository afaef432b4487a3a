// The position log, written into a temporary file and renamed over FILE at the end, so an existing log is only
// ever replaced by a whole one. Per frame it only formats into a buffer of its own: nothing allocates there.
#include "shell/position_log.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/printable.h"
#include "common/regular_file.h"
#include "common/state.h"
#include "engine/frame.h"
#include "platform/platform.h"
#include "shell/report.h"

const char* position_log_path;

namespace {

std::FILE* log_file;
std::string temporary_path;
char buffer[1 << 16];

void report_failure(const char* why)
{
    report("can't write the position log \"" + printable(position_log_path) + "\": " + why);
}

// A stop signal during start-up ends the process at once, so the temporary file is named to that early exit,
// with every signal held from its creation until then: one that came between the two would leave it behind.
int create_temporary_file()
{
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const int fd = mkstemp(temporary_path.data());
    const int error = errno;
    if (fd >= 0) {
        process_exit_removes(temporary_path.c_str());
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
}

void remove_temporary_file()
{
    process_exit_removes(nullptr);
    unlink(temporary_path.c_str());
}

}  // namespace

bool position_log_open()
{
    if (position_log_path == nullptr || *position_log_path == '\0') {
        return true;
    }
    // Only a regular file is replaced, and that is known now rather than after the whole run: a folder can't be
    // renamed over, and a FIFO or a device (/dev/null) would be replaced by the log.
    std::string why;
    if (!output_may_replace(position_log_path, &why)) {
        report_failure(why.c_str());
        return false;
    }
    // Beside a name as long as the file system allows, the name is cut so that the temporary's still fits.
    const std::string path = position_log_path;
    const size_t slash = path.rfind('/') + 1;  // 0 when there is none
    temporary_path = path.substr(0, slash) + name_fitting(path.substr(slash), 7) + ".XXXXXX";
    const int fd = create_temporary_file();
    if (fd < 0) {
        report_failure(std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private; the log gets the mode any new file of the user's would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    log_file = fdopen(fd, "w");
    if (log_file == nullptr) {
        report_failure(std::strerror(errno));
        close(fd);
        remove_temporary_file();
        return false;
    }
    std::setvbuf(log_file, buffer, _IOFBF, sizeof buffer);
    return true;
}

void position_log_frame()
{
    if (log_file != nullptr) {
        std::fprintf(log_file, "%" PRIu32 " %" PRId32 " %" PRId32 "\n", last_clock_reading, music_order, music_row);
    }
}

void position_log_close()
{
    if (log_file == nullptr) {
        return;
    }
    errno = 0;
    bool written = std::fflush(log_file) == 0 && std::ferror(log_file) == 0;
    const int write_error = errno;
    written = std::fclose(log_file) == 0 && written;
    log_file = nullptr;
    if (written) {
        process_exit_removes(nullptr);
        if (std::rename(temporary_path.c_str(), position_log_path) == 0) {
            return;
        }
        report_failure(std::strerror(errno));
    } else {
        report_failure(write_error != 0 ? std::strerror(write_error) : "a write failed");
    }
    remove_temporary_file();
}

void position_log_discard()
{
    if (log_file != nullptr) {
        std::fclose(log_file);
        log_file = nullptr;
        remove_temporary_file();
    }
}
