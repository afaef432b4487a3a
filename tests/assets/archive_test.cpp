// The archive: directory reading, lookups and their reports, the blob loader and the colour table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "assets/archive.h"
#include "common/alloc.h"
#include "common/image.h"
#include "tests/assets/asset_fixture.h"
#include "tests/common/descriptors.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

struct ArchiveTest : testing::Test {
    ScratchDir dir;
    void SetUp() override { reset_assets(); }
    void TearDown() override
    {
        heap_allocate = cache_line_allocate;
        reset_assets();
    }

    static void read(const std::vector<uint8_t>& archive)
    {
        write_bytes(ARCHIVE_PATH, archive);
        read_archive_directory();
    }
};

struct Place {
    int32_t offset;
    uint32_t size;
};

// Both lookups of one key, with what they printed on standard output.
Place look_up(const char* key, std::string* printed = nullptr)
{
    CaptureStdout();
    Place place = {archive_offset_of(key), archive_size_of(key)};
    std::string out = GetCapturedStdout();
    if (printed != nullptr) {
        *printed = out;
    }
    return place;
}

// A missing key: each of the two lookups prints it, gives the empty slot's place, and sets load_failed.
void expect_missing(const char* key, int32_t offset)
{
    std::string printed;
    Place place = look_up(key, &printed);
    EXPECT_EQ(place.offset, offset) << key;
    EXPECT_EQ(place.size, 0u) << key;
    EXPECT_EQ(printed, std::string(key) + "\n" + key + "\n");
    EXPECT_EQ(load_failed, 1u);
}

TEST_F(ArchiveTest, ArchivesWithNoUsableDirectoryFindNothing)
{
    const std::vector<std::vector<uint8_t>> cases = {
        {},                                             // empty file
        {ARCHIVE_NAME_MASK},                            // count 0
        {static_cast<uint8_t>(3 ^ ARCHIVE_NAME_MASK)},  // announces 3 entries in a 1-byte file
        [] {                                            // one byte short of its directory
            std::vector<uint8_t> a = build_archive({{"A.TGA", {}}, {"B.TGA", {}}});
            a.erase(a.begin());
            return a;
        }(),
    };
    const long descriptors = open_descriptors();
    for (const std::vector<uint8_t>& archive : cases) {
        load_failed = 0;
        read(archive);
        EXPECT_EQ(open_descriptors(), descriptors) << "the refused archive is closed: " << archive.size();
        EXPECT_EQ(load_failed, 0u) << archive.size();  // a short archive is not detected until a lookup
        EXPECT_EQ(archive_count, 0);
        expect_missing("A.TGA", 0);
    }
}

TEST_F(ArchiveTest, OffsetsAreSumsOfTheSizesBefore)
{
    read(build_archive({{"A", std::vector<uint8_t>(5)}, {"B", {}}, {"C", std::vector<uint8_t>(7)}, {"D", {1}}}));
    ASSERT_EQ(archive_count, 4);
    const struct {
        const char* key;
        int32_t offset;
        uint32_t size;
    } expected[] = {{"A", 0, 5}, {"B", 5, 0}, {"C", 5, 7}, {"D", 12, 1}};
    for (const auto& e : expected) {
        std::string printed;
        Place place = look_up(e.key, &printed);
        EXPECT_EQ(place.offset, e.offset) << e.key;
        EXPECT_EQ(place.size, e.size) << e.key;
        EXPECT_EQ(printed, "");
    }
    EXPECT_EQ(load_failed, 0u);
    expect_missing("E", 13);  // the slot behind the last entry starts at the sum of all sizes
}

TEST_F(ArchiveTest, DuplicateNamesFindTheFirstAndStillCountTowardsOffsets)
{
    read(build_archive({{"X.TGA", {1, 2, 3}}, {"Y.TGA", {4, 5}}, {"X.TGA", {6, 7, 8, 9}}, {"Z.TGA", {0}}}));
    Place x = look_up("X.TGA");
    EXPECT_EQ(x.offset, 0);
    EXPECT_EQ(x.size, 3u);
    EXPECT_EQ(look_up("Z.TGA").offset, 9);
}

TEST_F(ArchiveTest, KeysMatchWholeNamesExactly)
{
    std::vector<uint8_t> archive = build_archive({{"ABCDEFGH.TGA", {1}}, {"PIC1.TGA", {2}}});
    archive[directory_entry_at(archive, 1)] ^= 'P' ^ 'p';  // stored as "pIC1.TGA"
    read(archive);
    EXPECT_EQ(look_up("ABCDEFGH.TGA").size, 1u);  // 12 characters fill the field, the NUL in byte 13
    for (const char* key : {"ABCDEFGH.TG", "ABCDEFGH.TGAX", "PIC1.TGA", "", "ABCDEFGH.TGA "}) {
        expect_missing(key, 2);
    }
    // Loaders upper-case their names, so a stored lower-case letter is never found.
    uint8_t* blob = nullptr;
    CaptureStdout();
    load_blob("pIC1.TGA", &blob);
    EXPECT_EQ(GetCapturedStdout(), "PIC1.TGA\n");
    std::free(blob);

    // A stored name filling all 13 bytes has no NUL: neither its first 12 characters nor all 13 find it, though
    // the next entry's empty name puts a NUL right behind its field.
    archive = build_archive({{"ABCDEFGHIJKL", {3}}, {"N", {4}}});
    archive[directory_entry_at(archive, 0) + ARCHIVE_NAME_MAX] = 'M' ^ ARCHIVE_NAME_MASK;
    archive[directory_entry_at(archive, 1)] = ARCHIVE_NAME_MASK;  // the next name empty: a NUL first
    read(archive);
    for (const char* key : {"ABCDEFGHIJKLM", "ABCDEFGHIJKL"}) {
        expect_missing(key, 2);
    }
}

// Entries of no bytes leave no data in front of the directory: the archive is read, not too short.
TEST_F(ArchiveTest, AnArchiveOfEmptyEntriesIsReadAndFindsThem)
{
    read(build_archive({{"A.TGA", {}}, {"B.TGA", {}}}));
    EXPECT_EQ(archive_count, 2);
    for (const char* key : {"A.TGA", "B.TGA"}) {
        std::string printed;
        const Place place = look_up(key, &printed);
        EXPECT_EQ(place.offset, 0) << key;
        EXPECT_EQ(place.size, 0u) << key;
        EXPECT_EQ(printed, "") << key;
    }
    EXPECT_EQ(load_failed, 0u);
}

TEST_F(ArchiveTest, EntriesPlacedOutsideTheDataAreFailedLookups)
{
    const char* const outside = "B: its offset lies outside";
    const struct {
        uint32_t size;          // stored for A, which pushes B's offset out
        const char* a_problem;  // empty when A itself can still be read
        int64_t data_size;      // as read when 0; else as if the file were that large
        const char* b_problem;
    } cases[] = {
        {100, "", 0, outside},        // B would start past the directory; A reads as the directory and zeros
        {4 + 65536, "", 0, outside},  // the 4 bytes of data and the overrun allowed past them
        {4 + 65537, "A: its 65541 bytes run more than 65536 bytes past the archive's data", 0, outside},
        {0x80000000u, "A: its 2147483648 bytes run more than 65536", 0, outside},
        // Inside a file of 2.25 GiB, B lies past what a signed 32-bit offset reaches: said as such.
        {0x80000000u, "", 0x90000000,
         "B: it starts at byte 2147483648, past the 2 GiB (2^31 bytes) that the demo's 32-bit offsets reach"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<uint8_t> archive = build_archive({{"A", {1, 2, 3}}, {"B", {4}}});
        set_entry_size(archive, 0, c.size);
        load_failed = 0;
        read(archive);
        if (c.data_size != 0) {
            archive_data_size = c.data_size;
        }
        CaptureStderr();
        std::string printed;
        Place b = look_up("B", &printed);
        std::string reasons = GetCapturedStderr();
        EXPECT_EQ(b.offset, 0);
        EXPECT_EQ(b.size, 0u);
        EXPECT_EQ(printed, "");  // present, so not a missing name
        EXPECT_NE(reasons.find(c.b_problem), std::string::npos) << reasons;
        EXPECT_EQ(load_failed, 1u);
        load_failed = 0;
        CaptureStderr();
        Place a = look_up("A");
        reasons = GetCapturedStderr();
        EXPECT_EQ(a.offset, 0);
        if (*c.a_problem == '\0') {
            EXPECT_EQ(a.size, c.size);
            EXPECT_EQ(load_failed, 0u);
        } else {
            EXPECT_EQ(a.size, 0u);  // refused: no load may allocate what the file can't fill
            EXPECT_NE(reasons.find(c.a_problem), std::string::npos) << reasons;
            EXPECT_EQ(load_failed, 1u);
        }
    }
}

TEST_F(ArchiveTest, ColourTableLoadsItsExactBytes)
{
    std::vector<uint8_t> table = pattern(256, 256, 4);
    read(build_archive({{"FIRST", {9, 9}}, {"COLTAB.DAT", table}}));
    CaptureStdout();
    CaptureStderr();
    load_coltab();
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(load_failed, 0u);
    ASSERT_NE(coltab, nullptr);
    EXPECT_EQ(std::memcmp(coltab, table.data(), table.size()), 0);
}

TEST_F(ArchiveTest, ColourTableSmallerThanTheEngineReadsIsRefused)
{
    read(build_archive({{"COLTAB.DAT", std::vector<uint8_t>(COLTAB_BYTES - 1)}}));
    CaptureStdout();
    CaptureStderr();
    load_coltab();
    EXPECT_EQ(GetCapturedStderr(), "lv.dat: COLTAB.DAT: 65535 bytes, fewer than the 65536 the colour table needs\n");
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(load_failed, 1u);
}

TEST_F(ArchiveTest, MissingColourTableIsPrintedOnceAndGetsAnEmptyBuffer)
{
    read(build_archive({{"OTHER.DAT", {1}}}));
    CaptureStdout();
    load_coltab();
    EXPECT_EQ(GetCapturedStdout(), "COLTAB.DAT\n");
    EXPECT_NE(coltab, nullptr);
    EXPECT_EQ(load_failed, 1u);
}

TEST_F(ArchiveTest, WithoutAnArchiveEveryStepFailsAndGoesOn)
{
    read_archive_directory();
    EXPECT_EQ(load_failed, 1u);
    CaptureStdout();
    load_coltab();
    EXPECT_EQ(GetCapturedStdout(), "COLTAB.DAT\n");
    EXPECT_NE(coltab, nullptr);
}

TEST_F(ArchiveTest, BlobBytesTheFileDoesNotDeliverStayZero)
{
    // The entry claims more bytes than the file holds behind its offset.
    std::vector<uint8_t> archive = build_archive({{"BLOB", {7, 7, 7}}});
    set_entry_size(archive, 0, 100);
    std::vector<uint8_t> filled(100, 0xEE);
    read(archive);
    uint8_t* blob = filled.data();
    load_blob("blob", &blob);
    ASSERT_NE(blob, filled.data());
    EXPECT_EQ(blob[0], 7);
    for (size_t i = archive.size(); i < 100; i++) {
        ASSERT_EQ(blob[i], 0) << i;
    }
    std::free(blob);
}

TEST_F(ArchiveTest, FailedAllocationLeavesTheColourTableNull)
{
    read(build_archive({{"COLTAB.DAT", std::vector<uint8_t>(COLTAB_BYTES)}}));
    heap_allocate = [](size_t) -> void* { return nullptr; };
    load_coltab();
    EXPECT_EQ(coltab, nullptr);
    EXPECT_EQ(load_failed, 1u);
}

}  // namespace
