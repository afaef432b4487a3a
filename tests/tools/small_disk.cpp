// The tmpfs of a full-disk test, in a private mount namespace: as root directly, else inside a user namespace.
#include "tests/tools/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Provides a tmpfs of a chosen size visible only to this process and its children, and helpers to
// fill it and list a folder. The SmallDisk constructor makes a folder, enters a private mount
// namespace and mounts there. It sets path last, so a non-empty path means every step worked;
// otherwise why_not holds the reason. The process stays in the new namespace after the destructor
// has run.
bool write_proc(const char* path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    // The stream buffers the text, so a refusal by the kernel shows only at the flush. A failed
    // open makes this false too.
    return static_cast<bool>(file.flush());
}

// Mounts made from here on are the process's own, and so are their children's.
bool enter_private_mounts(std::string* why_not)
{
    if (unshare(CLONE_NEWNS) != 0) {
        // Read before unshare: inside a new user namespace with no mapping yet, these calls no
        // longer return the real ids.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            *why_not = std::string("no mount namespace of our own: ") + std::strerror(errno);
            return false;
        }
        // Without privileges, gid_map can be written only after setgroups is denied. The text "0
        // 1000 1" maps a single id, 0 inside to 1000 outside.
        if (!write_proc("/proc/self/setgroups", "deny") ||
            !write_proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            *why_not = "can't map the user into a user namespace";
            return false;
        }
    }
    // Copied mounts may still be shared with the namespace they came from, and a new mount would
    // then appear there as well. MS_REC applies the change to everything below the root.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        *why_not = std::string("can't make the mounts private: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

SmallDisk::SmallDisk(size_t bytes)
{
    std::string folder = (std::filesystem::temp_directory_path() / "lv-small-disk-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        why_not = std::string("mkdtemp: ") + std::strerror(errno);
        return;
    }
    if (!enter_private_mounts(&why_not)) {
        rmdir(folder.c_str());
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why_not = std::string("can't mount a tmpfs: ") + std::strerror(errno);
        rmdir(folder.c_str());
        return;
    }
    path = folder;
}

SmallDisk::~SmallDisk()
{
    if (!path.empty()) {
        // The unmount comes first because rmdir fails on a mount point. MNT_DETACH lets it succeed
        // even while a file on the disk is still open.
        umount2(path.c_str(), MNT_DETACH);
        rmdir(path.c_str());
    }
}

void fill_disk(const std::string& folder)
{
    const std::string filler = folder + "/filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::vector<char> block(4096, 'f');
    // A short write still counts as progress, so the loop goes on until nothing more is accepted.
    while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) {
        close(fd);
    }
}

std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, and callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
