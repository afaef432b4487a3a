// Temporaries beside their targets, renamed into place when complete and removed on failure or on a signal.
#include "tools/common/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/common/stop_signals.h"

#include "common/regular_file.h"

namespace {

// The temporaries a signal handler must remove. Only the main thread arms and disarms slots; a handler may run
// on any thread, so each path is complete before its slot is armed.
struct PendingSlot {
    std::atomic<bool> armed{false};
    char path[PATH_MAX];
};

constexpr int PENDING_SLOTS = 16;
PendingSlot pending[PENDING_SLOTS];

// False when every slot is taken: a temporary the handler could not remove is never made.
bool arm(const std::string& path)
{
    for (PendingSlot& slot : pending) {
        if (!slot.armed.load() && path.size() < sizeof slot.path) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.armed.store(true);
            return true;
        }
    }
    return false;
}

void disarm(const std::string& path)
{
    for (PendingSlot& slot : pending) {
        if (slot.armed.load() && path == slot.path) {
            slot.armed.store(false);
            return;
        }
    }
}

void remove_pending_and_end(int signal_number)
{
    for (PendingSlot& slot : pending) {
        if (slot.armed.load()) {
            unlink(slot.path);
        }
    }
    // SA_RESETHAND has restored the default action; the signal, blocked while this runs, takes it on return.
    raise(signal_number);
}

}  // namespace

void remove_pending_replacements()
{
    for (PendingSlot& slot : pending) {
        if (slot.armed.load()) {
            unlink(slot.path);
            slot.armed.store(false);
        }
    }
}

namespace {

std::string temporary_name(const std::filesystem::path& target)
{
    static unsigned made = 0;
    std::filesystem::path folder = target.parent_path();
    char unique[32];
    std::snprintf(unique, sizeof unique, ".%ld-%u", static_cast<long>(getpid()), made++);
    // A long target's stem is cut so that the temporary's name still fits beside it.
    const std::string extension = target.extension().string();
    std::string name = name_fitting(target.stem().string(), 1 + std::strlen(unique) + extension.size());
    name.insert(name.begin(), '.');
    name.append(unique).append(extension);
    return (folder.empty() ? std::filesystem::path(name) : folder / name).string();
}

std::string failed(const FileReplacement& file, int error_number)
{
    return file.target + ": " + std::strerror(error_number);
}

// Flushes and closes the temporary: 0, or the errno of the first failure. A new file needs no fsync: a crash
// before its data reaches the disk destroys nothing that was there.
int finish_temporary(FileReplacement* file)
{
    int error_number = 0;
    if (file->stream != nullptr) {
        if (std::fflush(file->stream) != 0 || (file->replaces && fsync(fileno(file->stream)) != 0)) {
            error_number = errno;
        }
        if (std::fclose(file->stream) != 0 && error_number == 0) {
            error_number = errno;
        }
        file->stream = nullptr;
    }
    return error_number;
}

bool rename_over_target(FileReplacement* file, int error_number, std::string* error)
{
    if (error_number == 0 && std::rename(file->temporary.c_str(), file->target.c_str()) != 0) {
        error_number = errno;
    }
    if (error_number != 0) {
        *error = failed(*file, error_number);
        replacement_abandon(file);
        return false;
    }
    disarm(file->temporary);
    file->temporary.clear();
    return true;
}

}  // namespace

bool replacement_begin(FileReplacement* file, const std::string& target, std::string* error)
{
    file->target = target;
    // Only a regular file is replaced: a folder can't be renamed over, and a FIFO, socket or device would be
    // lost. Refused before anything is written, so the rename can only fail where the system itself does.
    std::string why;
    if (!output_may_replace(target.c_str(), &why)) {
        *error = target + ": " + why;
        return false;
    }
    struct stat existing = {};
    file->replaces = stat(target.c_str(), &existing) == 0;
    int fd = -1;
    std::string name;
    // O_EXCL and O_NOFOLLOW: nothing already there, a planted link included, is ever opened.
    for (unsigned attempt = 0; fd < 0 && attempt < 100; attempt++) {
        name = temporary_name(target);
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        *error = failed(*file, errno);
        return false;
    }
    if (!arm(name)) {
        close(fd);
        unlink(name.c_str());
        *error = file->target + ": more than " + std::to_string(PENDING_SLOTS) + " files being written at once";
        return false;
    }
    file->temporary = name;
    if (file->replaces && S_ISREG(existing.st_mode)) {
        fchmod(fd, existing.st_mode & 07777);
    }
    file->stream = fdopen(fd, "wb");
    if (file->stream == nullptr) {
        *error = failed(*file, errno);
        close(fd);
        replacement_abandon(file);
        return false;
    }
    return true;
}

bool replacement_commit(FileReplacement* file, std::string* error)
{
    return rename_over_target(file, finish_temporary(file), error);
}

void replacement_abandon(FileReplacement* file)
{
    if (file->stream != nullptr) {
        std::fclose(file->stream);
        file->stream = nullptr;
    }
    if (!file->temporary.empty()) {
        unlink(file->temporary.c_str());
        disarm(file->temporary);
        file->temporary.clear();
    }
}

std::string replacement_write_error(const FileReplacement& file)
{
    return failed(file, errno);
}

void remove_replacements_on_signals()
{
    catch_stop_signals(remove_pending_and_end, SA_RESETHAND);
}

bool write_files(const std::vector<FileContents>& files, std::string* error)
{
    std::vector<FileReplacement> replacements(files.size());
    bool ok = true;
    for (size_t i = 0; i < files.size() && ok; i++) {
        const std::vector<uint8_t>& bytes = files[i].bytes;
        ok = replacement_begin(&replacements[i], files[i].path, error);
        if (ok && !bytes.empty() &&
            std::fwrite(bytes.data(), 1, bytes.size(), replacements[i].stream) != bytes.size()) {
            *error = replacement_write_error(replacements[i]);
            ok = false;
        }
        int error_number = ok ? finish_temporary(&replacements[i]) : 0;
        if (error_number != 0) {
            *error = failed(replacements[i], error_number);
            ok = false;
        }
    }
    for (size_t i = 0; i < files.size() && ok; i++) {
        ok = rename_over_target(&replacements[i], 0, error);
    }
    for (FileReplacement& file : replacements) {
        replacement_abandon(&file);
    }
    return ok;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    return write_files({{path, bytes}}, error);
}
