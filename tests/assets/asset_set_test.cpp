// The asset set: load order, slots, what start-up prints, and the refusals that keep the engine in bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "assets/tga.h"
#include "common/alloc.h"
#include "common/image.h"
#include "tests/assets/asset_fixture.h"
#include "tools/common/tga_writer.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Builds small archives, runs the three asset steps of start-up over them and checks the globals
// they fill, the failure flag and both output streams. Names of absent files go to stdout and
// reasons for refusing a present one to stderr, so the tests check the two apart. The slots,
// coltab and load_failed outlive a test, so the fixture resets them before and after, and tests
// that load in a loop reset between rounds. The colour table is entry 0 of asset_set_files, which
// makes picture i entry i + 1 until the last test moves the table to the end.
struct Output {
    std::string out;
    std::string err;
};

struct AssetSetTest : testing::Test {
    ScratchDir dir;
    void SetUp() override { reset_assets(); }
    void TearDown() override { reset_assets(); }

    // The three asset steps of start-up over the given archive, or over none.
    static Output load(const std::vector<ArchiveFile>* files)
    {
        // Null writes nothing, so an archive the test has already put at ARCHIVE_PATH is still the
        // one read. Tests that alter the archive's bytes by hand rely on this.
        if (files != nullptr) {
            write_bytes(ARCHIVE_PATH, build_archive(*files));
        }
        // Capturing starts after the archive is written, so the strings hold only what the three
        // steps print. Googletest allows one capturer per stream, so both must be ended below
        // before load can run again.
        CaptureStdout();
        CaptureStderr();
        read_archive_directory();
        load_coltab();
        load_images();
        std::string err = GetCapturedStderr();
        return {GetCapturedStdout(), err};
    }
};

// What a user without the archive reads on stdout, written out: a row of the asset table dropped, doubled or
// moved shows here.
std::string every_name_in_load_order()
{
    return "COLTAB.DAT\n"
           "JUNKN1.TGA\nJUNKN2.TGA\nJUNKN3.TGA\nWAVNOIZE.TGA\nMYFACE1.TGA\nMYFACE2.TGA\nLV0.TGA\nLV1.TGA\nLV2.TGA\n"
           "TVJUNK1.TGA\nTVJUNK2.TGA\nTVJUNK3.TGA\nTVJUNK4.TGA\nTVJUNK5.TGA\nMAPPER.TGA\n"
           "PIC1.TGA\nPIC2.TGA\nPIC3.TGA\nPIC4.TGA\nPIC5.TGA\nPIC6.TGA\nPIC7.TGA\n"
           "ASCII.TGA\nLINES1.TGA\nLINES2.TGA\nLINES3.TGA\nLINES4.TGA\nMIXER.TGA\nCIRCLE.TGA\nCIRCLES.TGA\n"
           "INT1.TGA\nINT1_.TGA\n32LINES.TGA\nTO1.TGA\nTO2.TGA\nTO3.TGA\nTO4.TGA\n"
           "TITLES.TGA\nVOSTRA.TGA\nALIEN.TGA\nFADE.TGA\n";
}

TEST_F(AssetSetTest, ACompleteArchiveFillsEverySlotQuietly)
{
    std::vector<ArchiveFile> files = asset_set_files(smallest_accepted);
    Output output = load(&files);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(load_failed, 0u);
    ASSERT_NE(coltab, nullptr);
    EXPECT_EQ(std::memcmp(coltab, files[0].bytes.data(), COLTAB_BYTES), 0);
    // Each slot holds its own picture, colour-mapped or gray, as the demo is meant to show it.
    for (int i = 0; i < ASSET_IMAGE_COUNT; i++) {
        const Image& image = *asset_table[i].slot;
        // The seed i + 1 is the picture's place in the archive, after the colour table. It also
        // goes into pattern below, so a picture loaded into another's slot can be told by its
        // pixels.
        PictureShape shape = smallest_accepted(i + 1, asset_table[i]);
        ASSERT_EQ(image.width, shape.width) << asset_table[i].file;
        ASSERT_EQ(image.height, shape.height) << asset_table[i].file;
        EXPECT_EQ(image.kind, shape.mapped ? IMAGE_MAPPED : IMAGE_GRAY) << asset_table[i].file;
        EXPECT_EQ(std::vector<uint8_t>(image.pixels, image.pixels + shape.width * shape.height),
                  pattern(shape.width, shape.height, i + 1))
            << asset_table[i].file;
    }
    // Fifteen pictures come before PIC1.TGA in load order and thirty-three before TO1.TGA, so
    // these rows must point at the first elements of pic and to.
    EXPECT_EQ(asset_table[15].slot, &pic[0]);
    EXPECT_EQ(asset_table[33].slot, &to[0]);
}

TEST_F(AssetSetTest, WithoutAnArchiveEveryNameIsPrintedInLoadOrder)
{
    Output output = load(nullptr);
    EXPECT_EQ(output.out, every_name_in_load_order());
    EXPECT_EQ(load_failed, 1u);
}

TEST_F(AssetSetTest, NamesStoredInLowerCaseAreAllMissing)
{
    std::vector<ArchiveFile> files = asset_set_files(smallest_accepted);
    std::vector<uint8_t> archive = build_archive(files);
    for (size_t i = 0; i < files.size(); i++) {
        size_t at = directory_entry_at(archive, static_cast<int>(i));
        for (size_t c = 0; c < files[i].name.size(); c++) {
            if (files[i].name[c] >= 'A' && files[i].name[c] <= 'Z') {
                // Flipping bit 0x20 turns 'A' (0x41) into 'a' (0x61); on a dot or a digit it would
                // give another character altogether.
                archive[at + c] ^= 0x20;
            }
        }
    }
    write_bytes(ARCHIVE_PATH, archive);
    Output output = load(nullptr);
    EXPECT_EQ(output.out, every_name_in_load_order());
}

TEST_F(AssetSetTest, OneMissingPictureIsPrintedOnceAndTheRestStillLoad)
{
    std::vector<ArchiveFile> files = without(asset_set_files(smallest_accepted), "PIC3.TGA");
    Output output = load(&files);
    EXPECT_EQ(output.out, "PIC3.TGA\n");
    EXPECT_EQ(load_failed, 1u);
    // pic counts from 0, so PIC3.TGA is pic[2]. img_fade is the last row of the table, which
    // proves that the loop ran on to its end.
    EXPECT_EQ(pic[2].pixels, nullptr);
    EXPECT_NE(pic[3].pixels, nullptr);
    EXPECT_NE(img_fade.pixels, nullptr);
}

TEST_F(AssetSetTest, PicturesTheEngineWouldReadPastAreRefused)
{
    // The pixel count decides, not the shape: MAPPER.TGA is refused at 256 x 255 (65280 pixels)
    // but accepted at 65536, whether as 256 x 256 or as 32768 x 2. FADE.TGA likewise passes on its
    // side, as 400 x 640. MIXER.TGA passes with 511615 pixels and fails with 511360.
    const struct {
        const char* name;
        int width;
        int height;
        bool accepted;
    } cases[] = {
        {"MAPPER.TGA", 256, 256, true},  {"MAPPER.TGA", 256, 255, false}, {"MAPPER.TGA", 32768, 2, true},
        {"FADE.TGA", 640, 399, false},   {"FADE.TGA", 400, 640, true},    {"MIXER.TGA", 1105, 463, true},
        {"MIXER.TGA", 1105, 462, false}, {"MIXER.TGA", 640, 799, false},  {"PIC1.TGA", 1, 1, true},
    };
    for (const auto& c : cases) {
        reset_assets();
        std::vector<uint8_t> gray(static_cast<size_t>(c.width) * c.height, 9);
        std::vector<ArchiveFile> files =
            replaced(asset_set_files(smallest_accepted), c.name, encode_tga_gray(c.width, c.height, gray));
        Output output = load(&files);
        EXPECT_EQ(load_failed, c.accepted ? 0u : 1u) << c.name << " " << c.width << " x " << c.height;
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err.find(c.name) != std::string::npos, !c.accepted) << output.err;
    }
}

TEST_F(AssetSetTest, AnUndecodablePictureFailsTheLoad)
{
    std::vector<uint8_t> run_length(18, 0);
    // A bare header with no pixels behind it: byte 2 is the image type, 10 for run-length true
    // colour, and bytes 12 and 14 are the low bytes of width and height.
    run_length[2] = 10;
    run_length[12] = 4;
    run_length[14] = 4;
    std::vector<ArchiveFile> files = replaced(asset_set_files(smallest_accepted), "LINES1.TGA", run_length);
    Output output = load(&files);
    EXPECT_EQ(load_failed, 1u);
    EXPECT_EQ(output.out, "");
    EXPECT_NE(output.err.find("LINES1.TGA: image type 10"), std::string::npos) << output.err;
    EXPECT_EQ(img_lines1.pixels, nullptr);
    EXPECT_EQ(img_lines1.width, 0);
}

TEST_F(AssetSetTest, OnlyNamesEndingInTgaAreDecoded)
{
    std::vector<uint8_t> picture = encode_tga_gray(2, 2, {1, 2, 3, 4});
    write_bytes(ARCHIVE_PATH, build_archive({{"NOTES.TXT", picture}, {"RAWTGA", picture}}));
    read_archive_directory();
    Image notes = {};
    Image raw = {};
    CaptureStdout();
    load_image("notes.txt", &notes);
    load_image("rawtga", &raw);  // the last three characters count, not a dot before them
    // An empty stdout means both lower-case requests were found in the directory. NOTES.TXT is
    // then left undecoded without counting as a failure.
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(notes.pixels, nullptr);
    ASSERT_NE(raw.pixels, nullptr);
    EXPECT_EQ(raw.pixels[0], 1);
    EXPECT_EQ(load_failed, 0u);
    free_image(&raw);
}

// The 18-byte header of a type-t picture declaring 65,535 x 65,535.
std::vector<uint8_t> huge_header(uint8_t type)
{
    std::vector<uint8_t> header(TGA_HEADER_BYTES, 0);
    header[2] = type;
    // Width and height are little-endian 16-bit numbers. At one byte a pixel they declare
    // 4294836225 bytes, from an entry of 18.
    header[12] = header[13] = header[14] = header[15] = 0xFF;
    return header;
}

constexpr size_t ALLOCATION_LIMIT = 4u << 20;
size_t largest_request;
void* limited_allocate(size_t size)
{
    // The size is recorded before the limit is applied, so a request that gets null still counts
    // in the check on the peak.
    largest_request = std::max(largest_request, size);
    return size <= ALLOCATION_LIMIT ? std::malloc(size) : nullptr;
}

// Each archive is small; what it declares is not. Start-up refuses it with a reason before asking for the memory.
TEST_F(AssetSetTest, SizesTheArchiveCannotFillAreRefusedWithABoundedPeak)
{
    std::vector<ArchiveFile> set = asset_set_files(smallest_accepted);
    // The colour table last, so that its size moves no other entry's offset.
    std::rotate(set.begin(), set.begin() + 1, set.end());
    std::vector<ArchiveFile> all_huge = set;
    for (size_t i = 0; i + 1 < all_huge.size(); i++) {
        all_huge[i].bytes = huge_header(static_cast<uint8_t>(1 + i % 3));
    }
    // VOSTRA.TGA is third from the end of the load order, so its reason in the all-headers case
    // shows that earlier refusals did not stop the load.
    const struct {
        const char* what;
        std::vector<ArchiveFile> files;
        uint32_t coltab_size;  // the size stored for the colour table, 0 for its own
        const char* reason;
    } cases[] = {
        {"a type 3 header", replaced(set, "PIC1.TGA", huge_header(3)), 0,
         "PIC1.TGA: 65535 x 65535 pixels, more than the 16384 x 16384"},
        {"a type 2 header", replaced(set, "MIXER.TGA", huge_header(2)), 0, "MIXER.TGA: 65535 x 65535 pixels"},
        {"a type 1 header", replaced(set, "FADE.TGA", huge_header(1)), 0, "FADE.TGA: 65535 x 65535 pixels"},
        {"every picture a header", all_huge, 0, "VOSTRA.TGA: 65535 x 65535 pixels"},
        {"a colour table of 4 GiB", set, 0xFFFFFFFFu, "COLTAB.DAT: its 4294967295 bytes run more than 65536"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_assets();
        std::vector<uint8_t> archive = build_archive(c.files);
        if (c.coltab_size != 0) {
            // The pictures fill entries 0 to ASSET_IMAGE_COUNT - 1, so this is the colour table.
            // Only its stored size changes, not the archive's length.
            set_entry_size(archive, ASSET_IMAGE_COUNT, c.coltab_size);
        }
        write_bytes(ARCHIVE_PATH, archive);
        largest_request = 0;
        heap_allocate = limited_allocate;
        Output output = load(nullptr);
        // The fixture's TearDown does not put the allocator back, so it has to happen here.
        heap_allocate = cache_line_allocate;
        EXPECT_EQ(load_failed, 1u);
        EXPECT_NE(output.err.find(c.reason), std::string::npos) << output.err;
        EXPECT_EQ(output.err.find("fewer than"), std::string::npos) << "one reason for each refusal: " << output.err;
        // This bounds the biggest single request, not the sum of them.
        EXPECT_LE(largest_request, archive.size() + ARCHIVE_OVERRUN_BYTES);
    }
}

}  // namespace
