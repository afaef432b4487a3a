// Scratch directories, patterned pictures and whole asset-set archives for tests and benchmarks.
#include "tests/assets/asset_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "assets/archive.h"
#include "assets/tga.h"
#include "common/alloc.h"
#include "common/image.h"
#include "tools/common/tga_writer.h"

ScratchDir::ScratchDir()
{
    std::string base = (std::filesystem::temp_directory_path() / "lv-assets-XXXXXX").string();
    // mkdtemp fills in the X's inside `base` itself, so after the call `base` holds the name of
    // the directory really made.
    if (mkdtemp(base.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    path = base;
    // Read before the change of directory, since the destructor returns to it.
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

ScratchDir::~ScratchDir()
{
    // Step out first, so that the directory being removed is no longer the working one.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
}

std::vector<uint8_t> pattern(int width, int height, int seed)
{
    std::vector<uint8_t> gray(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            // The cast keeps the low 8 bits: x = 100, y = 10, seed = 4 gives 300 + 70 + 44 = 414,
            // stored as 158.
            gray[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(x * 3 + y * 7 + seed * 11);
        }
    }
    return gray;
}

PictureShape smallest_accepted(int position, const AssetEntry& asset)
{
    bool mapped = position % 3 == 0;
    if (asset.min_pixels == 0) {
        return {5, 3, mapped};
    }
    // Rounded up to whole rows of 640: 640 pixels give 1 row, 641 give 2.
    return {640, static_cast<int>((asset.min_pixels + 639) / 640), mapped};
}

std::vector<ArchiveFile> asset_set_files(PictureShape (*shape)(int position, const AssetEntry& asset))
{
    std::vector<ArchiveFile> files;
    files.push_back({archive_key(COLTAB_NAME), pattern(256, 256, 0)});
    for (int i = 0; i < ASSET_IMAGE_COUNT; i++) {
        // Counting from 1 also keeps seed 0 for the colour table alone.
        PictureShape s = shape(i + 1, asset_table[i]);
        std::vector<uint8_t> gray = pattern(s.width, s.height, i + 1);
        files.push_back({archive_key(asset_table[i].file), s.mapped ? encode_tga_mapped(s.width, s.height, gray)
                                                                    : encode_tga_gray(s.width, s.height, gray)});
    }
    return files;
}

std::vector<ArchiveFile> without(std::vector<ArchiveFile> files, const std::string& name)
{
    std::erase_if(files, [&](const ArchiveFile& f) { return f.name == name; });
    return files;
}

std::vector<ArchiveFile> replaced(std::vector<ArchiveFile> files, const std::string& name, std::vector<uint8_t> bytes)
{
    // Every entry of that name gets the bytes; with no match the list comes back unchanged.
    for (ArchiveFile& f : files) {
        if (f.name == name) {
            f.bytes = bytes;
        }
    }
    return files;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    if (!write_file(path, bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
}

size_t directory_entry_at(const std::vector<uint8_t>& archive, int entry)
{
    // The archive's last byte is the masked entry count, with the directory right in front of it.
    // So entries are found from the end: of 2, entry 0 starts two entry lengths before the count
    // byte, entry 1 one. The archive must not be empty.
    int count = archive.back() ^ ARCHIVE_NAME_MASK;
    return archive.size() - 1 - static_cast<size_t>(ARCHIVE_ENTRY_BYTES) * (count - entry);
}

void set_entry_size(std::vector<uint8_t>& archive, int entry, uint32_t size)
{
    size_t at = directory_entry_at(archive, entry) + ARCHIVE_NAME_BYTES;
    for (int b = 0; b < 4; b++) {
        // Masked as a whole, then stored lowest byte first. Only the directory's claim changes;
        // the data bytes stay as they are.
        archive[at + b] = static_cast<uint8_t>((size ^ ARCHIVE_SIZE_MASK) >> (8 * b));
    }
}

void reset_assets()
{
    for (const AssetEntry& asset : asset_table) {
        free_image(asset.slot);
    }
    std::free(coltab);
    // Nulled so that a second reset, as in a test's set-up after another's tear-down, frees
    // nothing twice.
    coltab = nullptr;
    load_failed = 0;
}
