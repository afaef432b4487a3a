// The archive writer: layout, masks and the names it refuses.
#include <gtest/gtest.h>

#include <stdexcept>

#include "assets/archive_format.h"
#include "tools/common/archive_writer.h"

namespace {

TEST(ArchiveWriter, LaysOutDataThenMaskedDirectoryThenCount)
{
    std::vector<uint8_t> a = build_archive({{"A.TGA", {1, 2, 3}}, {"COLTAB.DAT", {9}}});
    // Four bytes of data, two directory entries and the count byte.
    ASSERT_EQ(a.size(), 4u + 2 * ARCHIVE_ENTRY_BYTES + 1);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[3], 9);
    EXPECT_EQ(a.back() ^ ARCHIVE_NAME_MASK, 2);
    // Skips the data and the first entry.
    const uint8_t* second = a.data() + 4 + ARCHIVE_ENTRY_BYTES;
    std::string name;
    // The name ends at the first byte that unmasks to zero, or at the full width of the field.
    for (int i = 0; i < ARCHIVE_NAME_BYTES && (second[i] ^ ARCHIVE_NAME_MASK) != 0; i++) {
        name += static_cast<char>(second[i] ^ ARCHIVE_NAME_MASK);
    }
    EXPECT_EQ(name, "COLTAB.DAT");
    uint32_t size = 0;
    for (int i = 0; i < 4; i++) {
        // The size is little-endian and masked as one 32-bit value, so the mask comes off after
        // the bytes are joined.
        size |= static_cast<uint32_t>(second[13 + i]) << (8 * i);
    }
    EXPECT_EQ(size ^ ARCHIVE_SIZE_MASK, 1u);
}

TEST(ArchiveWriter, RefusesNamesTheDemoCouldNotFind)
{
    EXPECT_EQ(archive_name_problem("ABCDEFGH.TGA"), "");  // 12 characters fill the field
    // Empty, 13 characters, lower case, a space, and bytes outside ASCII.
    for (const char* bad : {"", "ABCDEFGHI.TGA", "pic1.tga", "A B", "\xC3\xA9.TGA"}) {
        EXPECT_NE(archive_name_problem(bad), "") << bad;
        EXPECT_THROW(build_archive({{bad, {}}}), std::invalid_argument) << bad;
    }
    // The count is a single byte, which ends at 255.
    EXPECT_THROW(build_archive(std::vector<ArchiveFile>(256, {"X", {}})), std::invalid_argument);
}

}  // namespace
