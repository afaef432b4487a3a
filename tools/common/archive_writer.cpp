// Archive writer for lv-pack and lv-gen.
#include "tools/common/archive_writer.h"

#include <cstring>
#include <stdexcept>

#include "assets/archive_format.h"

// Lays out an archive in memory. build_archive vets each file, appends its bytes to the data and
// notes its name and size, then adds what archive_directory makes of those notes. No offsets are
// stored, so directory and data must keep the same order. archive_directory relies on names that
// archive_name_problem accepts, which returns the first objection it finds.
std::string archive_name_problem(const std::string& name)
{
    if (name.empty()) {
        return "empty name";
    }
    if (name.size() > static_cast<size_t>(ARCHIVE_NAME_MAX)) {
        return "longer than 12 characters";
    }
    for (unsigned char c : name) {
        if (c < 0x21 || c > 0x7E) {
            return "not plain printable ASCII";
        }
        if (c >= 'a' && c <= 'z') {
            return "has lower-case letters (the demo upper-cases every key)";
        }
    }
    return "";
}

namespace {

// Low byte first on any host: 0x01020304 becomes 04 03 02 01.
void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

}  // namespace

std::vector<uint8_t> archive_directory(const std::vector<ArchiveEntry>& entries)
{
    std::vector<uint8_t> out;
    for (const ArchiveEntry& entry : entries) {
        // Zeroed so that short names are padded; the padding is masked as well.
        uint8_t name[ARCHIVE_NAME_BYTES] = {};
        std::memcpy(name, entry.name.data(), entry.name.size());
        for (uint8_t b : name) {
            out.push_back(b ^ ARCHIVE_NAME_MASK);
        }
        put_u32(out, entry.size ^ ARCHIVE_SIZE_MASK);
    }
    // One byte holds the count, so 256 entries would wrap to 0.
    out.push_back(static_cast<uint8_t>(entries.size()) ^ ARCHIVE_NAME_MASK);
    return out;
}

std::vector<uint8_t> build_archive(const std::vector<ArchiveFile>& files)
{
    if (files.size() > static_cast<size_t>(ARCHIVE_MAX_ENTRIES)) {
        throw std::invalid_argument("an archive holds at most 255 entries");
    }
    std::vector<uint8_t> out;
    std::vector<ArchiveEntry> entries;
    for (const ArchiveFile& f : files) {
        // Repeated names pass: the extraction tests build such archives.
        std::string problem = archive_name_problem(f.name);
        if (!problem.empty()) {
            throw std::invalid_argument("entry name '" + f.name + "': " + problem);
        }
        if (f.bytes.size() > UINT32_MAX) {
            throw std::invalid_argument("entry '" + f.name + "' is larger than 4 GiB");
        }
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());
        entries.push_back({f.name, static_cast<uint32_t>(f.bytes.size())});
    }
    const std::vector<uint8_t> directory = archive_directory(entries);
    out.insert(out.end(), directory.begin(), directory.end());
    return out;
}
