// Reads the build's "lv.dat" back: directory through the masks, entries by summed sizes, TGA decoding.
#include "built_data.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "assets/archive_format.h"

// Reads a built archive back from its last byte forward: that byte gives the entry count, the
// count places the directory just before it, and the sizes in the directory cut up the data at the
// front. The resulting entries feed the TGA decoder, which turns the pictures into plain gray
// levels. The accessors at the end keep the split and decoded results in function-local statics,
// so the first call does the work and later ones share it. An unreadable file or a bad picture
// throws, while a malformed archive gives an empty list.
std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

uint32_t u32(const uint8_t* p)
{
    // The cast keeps a top byte of 128 or more from being shifted into the sign bit of an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

std::vector<BuiltEntry> split_archive(const std::vector<uint8_t>& archive)
{
    if (archive.empty()) {
        return {};
    }
    size_t count = archive.back() ^ ARCHIVE_NAME_MASK;
    size_t directory_size = count * ARCHIVE_ENTRY_BYTES;
    // Checked before the subtractions below, which would wrap round in size_t on a short archive.
    if (archive.size() < directory_size + 1) {
        return {};
    }
    const uint8_t* dir = archive.data() + archive.size() - 1 - directory_size;
    std::vector<BuiltEntry> entries;
    size_t offset = 0;
    for (size_t i = 0; i < count; i++) {
        const uint8_t* e = dir + i * ARCHIVE_ENTRY_BYTES;
        std::string name;
        // A name ends at the first byte that unmasks to zero, or fills its whole field with no
        // terminator.
        for (int k = 0; k < ARCHIVE_NAME_BYTES && (e[k] ^ ARCHIVE_NAME_MASK) != 0; k++) {
            name += static_cast<char>(e[k] ^ ARCHIVE_NAME_MASK);
        }
        // The directory stores no offsets: each entry starts where the sizes before it add up to.
        size_t size = u32(e + ARCHIVE_NAME_BYTES) ^ ARCHIVE_SIZE_MASK;
        if (offset + size > archive.size() - 1 - directory_size) {
            return {};
        }
        entries.push_back({name,
                           {archive.begin() + static_cast<ptrdiff_t>(offset),
                            archive.begin() + static_cast<ptrdiff_t>(offset + size)}});
        offset += size;
    }
    return entries;
}

BuiltPicture decode_picture(const BuiltEntry& entry)
{
    const std::vector<uint8_t>& b = entry.bytes;
    if (b.size() < 18) {
        throw std::runtime_error(entry.name + ": shorter than a TGA header");
    }
    BuiltPicture p{entry.name, b[2], b[12] | b[13] << 8, b[14] | b[15] << 8, {}};
    // A colour map of 256 entries of 3 bytes sits between header and pixels, so type 1 pixels
    // start at byte 786.
    size_t start = p.type == 1 ? 18 + 768 : 18;
    size_t count = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    if ((p.type != 1 && p.type != 3) || b.size() != start + count) {
        throw std::runtime_error(entry.name + ": not an 8-bit TGA of type 1 or 3 with nothing behind it");
    }
    p.gray.resize(count);
    for (int row = 0; row < p.height; row++) {
        for (int x = 0; x < p.width; x++) {
            // Rows are stored bottom first: at height 3, output row 0 comes from stored row 2.
            uint8_t v = b[start + static_cast<size_t>(p.height - 1 - row) * p.width + x];
            p.gray[static_cast<size_t>(row) * p.width + x] = p.type == 1 ? static_cast<uint8_t>(255 - v) : v;
        }
    }
    return p;
}

const std::vector<BuiltEntry>& built_entries()
{
    static const std::vector<BuiltEntry> entries = split_archive(read_bytes(std::string(LV_DATA_DIR) + "/lv.dat"));
    return entries;
}

const std::vector<BuiltPicture>& built_pictures()
{
    static const std::vector<BuiltPicture> pictures = [] {
        std::vector<BuiltPicture> all;
        for (const BuiltEntry& e : built_entries()) {
            // Skips entries such as the colour table; the pictures keep their archive order, which
            // lets tests compare them by index.
            if (e.name.size() > 4 && e.name.substr(e.name.size() - 4) == ".TGA") {
                all.push_back(decode_picture(e));
            }
        }
        return all;
    }();
    return pictures;
}

const BuiltPicture& built_picture(const std::string& name)
{
    for (const BuiltPicture& p : built_pictures()) {
        if (p.name == name) {
            return p;
        }
    }
    // Throwing lets the function return a reference, which stays valid as long as the static list
    // does.
    throw std::runtime_error("no picture " + name + " in the built lv.dat");
}
