// The archive "lv.dat": its in-memory directory, the lookups by name, and the blob loader with the colour table.
#pragma once

#include <cstdint>
#include <string>

#include "assets/archive_format.h"

constexpr int ARCHIVE_SLOTS = ARCHIVE_MAX_ENTRIES + 1;  // the slot behind the last entry always exists, empty

constexpr const char* COLTAB_NAME = "coltab.dat";
constexpr uint32_t COLTAB_BYTES = 65536;  // 256 rows of 256; the fades and the shade mode read all of it

// An entry may claim this many bytes past the archive's data: they read as the directory and then as zeros, as
// any short file does. A larger claim is refused, so that no entry makes start-up allocate far more than the
// file holds.
constexpr int64_t ARCHIVE_OVERRUN_BYTES = 65536;

// Filled by the directory read; slots from archive_count upwards stay empty.
extern uint8_t archive_count;
extern char archive_names[ARCHIVE_SLOTS][ARCHIVE_NAME_BYTES];
extern uint32_t archive_sizes[ARCHIVE_SLOTS];
// Bytes in front of the directory: where entry data can lie. An entry whose offset lies past it can't be read.
extern int64_t archive_data_size;

enum ArchiveStatus {
    ARCHIVE_READ,
    ARCHIVE_UNREADABLE,  // can't be opened or is not a regular file: load_failed is set
    ARCHIVE_TOO_SHORT,   // the file can't hold the directory its count byte announces: no entries
};

// The directory read of "lv.dat", silent; start-up and the tools take the second form, which says in *why why
// an archive is unreadable, and tell it themselves.
void read_archive_directory();
ArchiveStatus read_archive_directory_from(const char* path, std::string* why);

// The key a name is looked up by: ASCII a to z upper-cased, every other byte as it is.
std::string archive_key(const char* name);

struct ArchiveLookup {
    int index;       // -1 when no entry has the key
    int64_t offset;  // -1 when it lies outside the data or past a signed 32-bit value
    uint32_t size;   // 0 for a missing key
    int64_t start;   // the sum of the sizes before it, wherever that lies
};

// The silent search behind every lookup: the first entry whose name is the key, byte for byte.
// For a missing key the offset is that of the empty slot behind the last entry, the sum of all sizes.
ArchiveLookup archive_lookup(const char* key);
// Empty when the entry can be read, else why not: missing, placed outside the data or past the 2 GiB a signed
// 32-bit offset reaches, or claiming more than ARCHIVE_OVERRUN_BYTES past its end.
std::string archive_lookup_problem(const ArchiveLookup& found);

// One reported lookup: a missing key goes to standard output with a newline and gives the offset of the empty slot
// behind the last entry, size 0; an entry that can't be read is explained on stderr and gives offset 0, size 0.
// Both set load_failed. Returns whether the entry can be read.
bool archive_locate(const char* key, int32_t* offset, uint32_t* size);
int32_t archive_offset_of(const char* key);
uint32_t archive_size_of(const char* key);

// Allocates exactly the entry's size into *slot (alloc_zeroed) and fills it from "lv.dat".
void load_blob(const char* name, uint8_t** slot);
// load_blob of "coltab.dat" into coltab; refuses (load_failed, reason on stderr) a table smaller than COLTAB_BYTES.
void load_coltab();
// Empty when a colour table of size bytes is large enough, else why not.
std::string coltab_size_problem(uint32_t size);
