// Layout constants of "lv.dat", shared by the demo's reader and the tools that write archives.
#pragma once

#include <cstdint>

constexpr const char* ARCHIVE_PATH = "lv.dat";

constexpr int ARCHIVE_NAME_BYTES = 13;  // NUL-terminated, at most 12 characters
constexpr int ARCHIVE_NAME_MAX = ARCHIVE_NAME_BYTES - 1;
constexpr int ARCHIVE_ENTRY_BYTES = 17;   // name, then the 4-byte little-endian size
constexpr int ARCHIVE_MAX_ENTRIES = 255;  // the count is one byte

// The count byte and all 13 name bytes are XORed with the 8-bit mask; each size, as one value, with the 32-bit mask.
constexpr uint8_t ARCHIVE_NAME_MASK = 0xA5;
constexpr uint32_t ARCHIVE_SIZE_MASK = 0x5EC7A17Du;
