// Fixtures for the asset tests, the lv-pack tests and the loading benchmark: a scratch working
// directory, patterned pictures, and archives of the demo's whole asset set built in code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/asset_set.h"
#include "tools/common/archive_writer.h"

// A fresh directory that is the working directory while the object lives, removed afterwards.
struct ScratchDir {
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path;
    std::string previous;
};

// width x height gray levels, top row first, in which no two neighbouring rows or columns are alike.
std::vector<uint8_t> pattern(int width, int height, int seed);

struct PictureShape {
    int width;
    int height;
    bool mapped;  // TGA type 1 rather than type 3
};

// Small pictures that start-up accepts: the masks and the wave table 640 wide and just tall enough, 5 x 3 others;
// every third picture is colour-mapped. position counts from 1, as in the load order.
PictureShape smallest_accepted(int position, const AssetEntry& asset);

// "COLTAB.DAT" (65,536 bytes) and every picture of the set, picture n as shape(n, asset) gives it,
// its pixels pattern(width, height, n) as the demo will show them.
std::vector<ArchiveFile> asset_set_files(PictureShape (*shape)(int position, const AssetEntry& asset));

// The same files, with the entry of the given name (upper case) removed or its bytes replaced.
std::vector<ArchiveFile> without(std::vector<ArchiveFile> files, const std::string& name);
std::vector<ArchiveFile> replaced(std::vector<ArchiveFile> files, const std::string& name, std::vector<uint8_t> bytes);

// Writes bytes to path; a failure ends the test program.
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Where entry i of a built archive keeps its masked name and size.
size_t directory_entry_at(const std::vector<uint8_t>& archive, int entry);
// Stores size as entry i's size, masked.
void set_entry_size(std::vector<uint8_t>& archive, int entry, uint32_t size);

// Frees every image slot and the colour table and clears load_failed, as before start-up.
void reset_assets();
