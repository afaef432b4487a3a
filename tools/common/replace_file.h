// Writes that never destroy what was there: a temporary beside the target, renamed over it once complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One file on its way to its target. Plain data: a program that writes the temporary itself (ffmpeg) takes
// `temporary` as its name after `stream` has been closed and set to null.
struct FileReplacement {
    std::string target;
    std::string temporary;        // empty once committed or abandoned
    std::FILE* stream = nullptr;  // the temporary, open for writing; null once closed
    bool replaces = false;        // a file was there: the temporary reaches the disk before the rename
};

// Creates the temporary, ".STEM.PID-N.EXT" in the target's folder (the same file system, so the rename is atomic;
// the extension kept last for programs that choose a format by it), never through a link, with the target's
// permissions if it exists. Until it is committed or abandoned it is removed when the process is ended by SIGINT,
// SIGTERM or SIGHUP, once remove_replacements_on_signals has been called. *error names the target. At most 16
// replacements are pending at once: one more is refused, as a temporary no signal would remove.
bool replacement_begin(FileReplacement* file, const std::string& target, std::string* error);
// Flushes the temporary (to the disk too when it replaces a file, so that not even a crash can lose both),
// closes it and renames it over the target. On failure the temporary is
// removed and the target is as it was; *error names the target and gives the system's reason.
bool replacement_commit(FileReplacement* file, std::string* error);
// Closes and removes the temporary; the target stays as it was. Nothing happens when nothing is pending.
void replacement_abandon(FileReplacement* file);
// The message of a failed write to the stream (errno), naming the target.
std::string replacement_write_error(const FileReplacement& file);

// For programs that let those signals end them: the temporaries still pending are removed first, and then the
// signal ends the process as it would have. A signal ignored when the program started stays ignored.
void remove_replacements_on_signals();

// Closes nothing and removes every temporary still pending: for a program ending at once (out of memory), whose
// replacements will never be committed.
void remove_pending_replacements();

struct FileContents {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Replaces the files together: each is written in full beside its target before any is renamed, so a failure
// leaves every target as it was. On failure returns false with "path: reason" in *error.
bool write_files(const std::vector<FileContents>& files, std::string* error);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
