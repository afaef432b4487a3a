// The PNG writer against libpng's own writer with the settings the tools used before: the same bytes, so frames
// captured by either build, and by earlier versions, compare equal as files.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/common/png_writer.h"

namespace {

// Draws synthetic paletted images, writes each one through write_png_paletted and again through
// libpng directly, and expects the two files to match byte for byte. The pixels come from a
// generator with a fixed seed, so every run compares the same images. The fixture gives each test
// a temporary folder of its own and removes it afterwards. A second test takes the failure path
// and checks the error text for a file whose folder does not exist.
std::vector<uint8_t> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_with_libpng(const std::string& path, int width, int height, const uint8_t* pixels, int pitch,
                       const uint8_t* palette, bool fast)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers passed above, libpng reports an error by jumping back here, so this
    // has to stand before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        FAIL() << "libpng failed";
    }
    png_init_io(png, f);
    // Without fast, libpng's default level stays in force and is the reference for
    // PngCompression::SMALL.
    if (fast) {
        png_set_compression_level(png, Z_BEST_SPEED);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; i++) {
        colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    }
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) {
        // Only the first width bytes of a row are read. At width 640 and pitch 704, row 2 starts
        // at byte 1408 and the 64 bytes of padding before it are skipped.
        png_write_row(png, pixels + static_cast<ptrdiff_t>(y) * pitch);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

class PngWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "png-writer-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable string, which then holds the
        // real name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

// Sizes on both sides of libpng's small-image window narrowing (16 KiB of rows and less), images that compress
// to one IDAT and to many, a pitch wider than the row, both compression levels.
TEST_F(PngWriter, WritesTheBytesLibpngWrites)
{
    struct Case {
        int width, height, pitch;
        int kind;  // 0 flat, 1 smooth gradient, 2 noise that barely compresses
    };
    const Case cases[] = {
        {1, 1, 1, 0},      {16, 16, 16, 1},    {100, 100, 128, 2}, {127, 129, 127, 1},
        {200, 81, 200, 2}, {640, 480, 640, 1}, {640, 480, 704, 2}, {1240, 450, 1240, 1},
    };
    uint8_t palette[768];
    for (int i = 0; i < 768; i++) {
        // The cast wraps modulo 256: i = 100 gives 700 + 33 = 733, stored as 221.
        palette[i] = static_cast<uint8_t>(i * 7 + i / 3);
    }
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(static_cast<size_t>(c.pitch) * c.height);
        for (int y = 0; y < c.height; y++) {
            // Runs to the pitch, not the width, so the padding holds pattern values too and a
            // writer that took it for pixels would produce different bytes.
            for (int x = 0; x < c.pitch; x++) {
                seed = seed * 1103515245u + 12345u;
                const uint8_t noise = static_cast<uint8_t>(seed >> 16);
                pixels[static_cast<size_t>(y) * c.pitch + x] = c.kind == 0   ? 7
                                                               : c.kind == 1 ? static_cast<uint8_t>((x + y) / 3)
                                                                             : noise;
            }
        }
        for (const bool fast : {false, true}) {
            const std::string ours = folder + "/ours.png";
            const std::string theirs = folder + "/libpng.png";
            std::string error;
            ASSERT_TRUE(write_png_paletted(ours, c.width, c.height, pixels.data(), c.pitch, palette, &error,
                                           fast ? PngCompression::FAST : PngCompression::SMALL))
                << error;
            write_with_libpng(theirs, c.width, c.height, pixels.data(), c.pitch, palette, fast);
            EXPECT_EQ(read_all(ours), read_all(theirs))
                << c.width << "x" << c.height << " kind " << c.kind << (fast ? " fast" : " small");
        }
    }
}

TEST_F(PngWriter, ReportsAFileItCannotCreate)
{
    const uint8_t pixel = 0;
    uint8_t palette[768] = {};
    std::string error;
    EXPECT_FALSE(write_png_paletted(folder + "/missing/frame.png", 1, 1, &pixel, 1, palette, &error));
    // Checks the path and the separator only, leaving the reason after them open.
    EXPECT_NE(error.find("missing/frame.png: "), std::string::npos) << error;
}

}  // namespace
