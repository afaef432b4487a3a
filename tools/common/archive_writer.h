// Writes archives in the demo's "lv.dat" layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/replace_file.h"  // write_file, for what build_archive makes

struct ArchiveFile {
    std::string name;  // as stored: upper case, at most 12 plain ASCII characters
    std::vector<uint8_t> bytes;
};

// Empty when the name can be stored, else why not.
std::string archive_name_problem(const std::string& name);

struct ArchiveEntry {
    std::string name;  // as stored
    uint32_t size;
};

// What follows the data: the masked directory and the masked count byte. At most 255 entries, names stored.
std::vector<uint8_t> archive_directory(const std::vector<ArchiveEntry>& entries);

// The whole archive: data back to back, the masked directory, the masked count byte.
// Throws std::invalid_argument for a bad name or more than 255 files.
std::vector<uint8_t> build_archive(const std::vector<ArchiveFile>& files);
