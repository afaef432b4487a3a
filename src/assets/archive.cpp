// Reads the masked directory of an archive, looks entries up by name and loads an entry's bytes.
#include "assets/archive.h"

#include <cstdio>
#include <cstring>

#include "assets/file_read.h"
#include "common/alloc.h"
#include "common/image.h"
#include "common/regular_file.h"

uint8_t archive_count;
char archive_names[ARCHIVE_SLOTS][ARCHIVE_NAME_BYTES];
uint32_t archive_sizes[ARCHIVE_SLOTS];
int64_t archive_data_size;

namespace {

ArchiveStatus read_directory(FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0) {
        return ARCHIVE_TOO_SHORT;
    }
    int64_t length = ftello(file);
    uint8_t count_byte = 0;
    if (length < 1 || read_at(file, length - 1, &count_byte, 1) != 1) {
        return ARCHIVE_TOO_SHORT;
    }
    int count = count_byte ^ ARCHIVE_NAME_MASK;
    int64_t directory_at = length - 1 - static_cast<int64_t>(ARCHIVE_ENTRY_BYTES) * count;
    if (directory_at < 0) {
        return ARCHIVE_TOO_SHORT;
    }
    uint8_t raw[ARCHIVE_MAX_ENTRIES * ARCHIVE_ENTRY_BYTES];
    read_at(file, directory_at, raw, static_cast<size_t>(ARCHIVE_ENTRY_BYTES) * count);
    for (int i = 0; i < count; i++) {
        const uint8_t* entry = raw + ARCHIVE_ENTRY_BYTES * i;
        for (int b = 0; b < ARCHIVE_NAME_BYTES; b++) {
            archive_names[i][b] = static_cast<char>(entry[b] ^ ARCHIVE_NAME_MASK);
        }
        const uint8_t* size = entry + ARCHIVE_NAME_BYTES;
        uint32_t masked = size[0] | size[1] << 8 | size[2] << 16 | static_cast<uint32_t>(size[3]) << 24;
        archive_sizes[i] = masked ^ ARCHIVE_SIZE_MASK;
    }
    archive_count = static_cast<uint8_t>(count);
    archive_data_size = directory_at;
    return ARCHIVE_READ;
}

}  // namespace

ArchiveStatus read_archive_directory_from(const char* path, std::string* why)
{
    // Start-up reads once into empty tables; clearing makes a second read (tools, tests) start alike.
    archive_count = 0;
    std::memset(archive_names, 0, sizeof archive_names);
    std::memset(archive_sizes, 0, sizeof archive_sizes);
    archive_data_size = 0;
    FILE* file = open_regular_file(path, why);
    if (file == nullptr) {
        load_failed = 1;
        return ARCHIVE_UNREADABLE;
    }
    ArchiveStatus status = read_directory(file);
    std::fclose(file);
    return status;
}

void read_archive_directory()
{
    std::string why;
    read_archive_directory_from(ARCHIVE_PATH, &why);
}

std::string archive_key(const char* name)
{
    std::string key = name;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
}

namespace {

// A stored name is compared up to and including its NUL; one without a NUL in its 13 bytes matches nothing.
bool name_is(const char* stored, const char* key)
{
    size_t length = std::strlen(key);
    return length < static_cast<size_t>(ARCHIVE_NAME_BYTES) && std::memcmp(stored, key, length + 1) == 0;
}

int64_t placed(int64_t offset)
{
    return offset <= archive_data_size && offset <= INT32_MAX ? offset : -1;
}

}  // namespace

ArchiveLookup archive_lookup(const char* key)
{
    int64_t offset = 0;  // 64 bits: 255 sizes of up to 4 GiB can't wrap it
    for (int i = 0; i < archive_count; i++) {
        if (name_is(archive_names[i], key)) {
            return {i, placed(offset), archive_sizes[i], offset};
        }
        offset += archive_sizes[i];
    }
    return {-1, placed(offset), 0, offset};
}

std::string archive_lookup_problem(const ArchiveLookup& found)
{
    if (found.index < 0) {
        return "not in the archive";
    }
    if (found.start > archive_data_size) {
        return "its offset lies outside the archive's data";
    }
    if (found.offset < 0) {
        return "it starts at byte " + std::to_string(found.start) +
               ", past the 2 GiB (2^31 bytes) that the demo's 32-bit offsets reach";
    }
    if (found.size > archive_data_size - found.offset + ARCHIVE_OVERRUN_BYTES) {
        return "its " + std::to_string(found.size) + " bytes run more than " + std::to_string(ARCHIVE_OVERRUN_BYTES) +
               " bytes past the archive's data";
    }
    return "";
}

bool archive_locate(const char* key, int32_t* offset, uint32_t* size)
{
    ArchiveLookup found = archive_lookup(key);
    std::string problem = archive_lookup_problem(found);
    if (problem.empty()) {
        *offset = static_cast<int32_t>(found.offset);
        *size = found.size;
        return true;
    }
    *offset = found.index < 0 && found.offset >= 0 ? static_cast<int32_t>(found.offset) : 0;
    *size = 0;
    if (found.index < 0) {
        std::printf("%s\n", key);
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "%s: %s: %s\n", ARCHIVE_PATH, key, problem.c_str());
    }
    load_failed = 1;
    return false;
}

int32_t archive_offset_of(const char* key)
{
    int32_t offset = 0;
    uint32_t size = 0;
    archive_locate(key, &offset, &size);
    return offset;
}

uint32_t archive_size_of(const char* key)
{
    int32_t offset = 0;
    uint32_t size = 0;
    archive_locate(key, &offset, &size);
    return size;
}

namespace {

// load_blob's steps, giving the size it allocated; *located says whether the lookup found a readable entry.
uint32_t load_entry(const char* name, uint8_t** slot, bool* located)
{
    std::string key = archive_key(name);
    std::string unreadable;  // already told by the directory read
    FILE* file = open_regular_file(ARCHIVE_PATH, &unreadable);
    if (file == nullptr) {
        load_failed = 1;  // go on: the buffer is still allocated and stays zero
    }
    // One lookup for both the offset and the size, so that a missing name is listed once.
    int32_t offset = 0;
    uint32_t size = 0;
    *located = archive_locate(key.c_str(), &offset, &size);
    alloc_zeroed(slot, size);
    if (*slot != nullptr) {
        read_at(file, offset, *slot, size);
    }
    if (file != nullptr) {
        std::fclose(file);
    }
    return size;
}

}  // namespace

void load_blob(const char* name, uint8_t** slot)
{
    bool located = false;
    load_entry(name, slot, &located);
}

std::string coltab_size_problem(uint32_t size)
{
    if (size >= COLTAB_BYTES) {
        return "";
    }
    return std::to_string(size) + " bytes, fewer than the " + std::to_string(COLTAB_BYTES) + " the colour table needs";
}

void load_coltab()
{
    bool located = false;
    uint32_t size = load_entry(COLTAB_NAME, &coltab, &located);
    std::string problem = coltab_size_problem(size);
    // A table whose lookup failed has been reported already (a missing one named on stdout): its size of 0 says
    // nothing more.
    if (coltab != nullptr && located && !problem.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", ARCHIVE_PATH, archive_key(COLTAB_NAME).c_str(), problem.c_str());
        load_failed = 1;
    }
}
