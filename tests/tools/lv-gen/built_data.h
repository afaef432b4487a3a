// The data folder the build made, read back with a reader of the tests' own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BuiltEntry {
    std::string name;  // as the directory holds it
    std::vector<uint8_t> bytes;
};

struct BuiltPicture {
    std::string name;
    int type;
    int width;
    int height;
    std::vector<uint8_t> gray;  // top row first, the gray level the demo draws
};

std::vector<uint8_t> read_bytes(const std::string& path);
// Splits an archive by its masked directory; an empty result for a malformed one.
std::vector<BuiltEntry> split_archive(const std::vector<uint8_t>& archive);
// Decodes a TGA of type 1 or 3 as the demo does (type 1 pixels become 255 minus the index).
BuiltPicture decode_picture(const BuiltEntry& entry);

// build/data/lv.dat, split, and its pictures decoded; read once per test program.
const std::vector<BuiltEntry>& built_entries();
const std::vector<BuiltPicture>& built_pictures();
const BuiltPicture& built_picture(const std::string& name);
