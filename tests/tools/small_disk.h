// A full disk for tests: a small tmpfs mounted in a mount namespace of the test process's own, so nothing
// outside the process sees it. Needs root, or unprivileged user namespaces; otherwise the test is skipped.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SmallDisk {
    explicit SmallDisk(size_t bytes);
    ~SmallDisk();  // unmounts it and removes its mount point
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    std::string path;     // empty when it could not be mounted
    std::string why_not;  // then why
};

// Fills what is left of the disk holding folder with one file, "folder/filler".
void fill_disk(const std::string& folder);

// Every name in folder, sorted: what a write, failed or not, left there.
std::vector<std::string> names_in(const std::string& folder);
