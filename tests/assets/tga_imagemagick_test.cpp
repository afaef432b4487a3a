// Cross-check with ImageMagick: uncompressed TGAs it writes decode here to the pixels it reads back itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "assets/tga.h"
#include "tests/assets/asset_fixture.h"

namespace {

std::vector<uint8_t> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void run(const std::string& command)
{
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A picture with distinct rows, columns and channels, as a PGM or PPM for ImageMagick to read.
std::vector<uint8_t> netpbm(int width, int height, int channels)
{
    std::string head = std::string(channels == 1 ? "P5" : "P6") + "\n" + std::to_string(width) + " " +
                       std::to_string(height) + "\n255\n";
    std::vector<uint8_t> file(head.begin(), head.end());
    std::vector<uint8_t> levels = pattern(width * channels, height, 5);
    file.insert(file.end(), levels.begin(), levels.end());
    return file;
}

TEST(TgaImageMagick, UncompressedTypesTwoAndThreeMatchImageMagicksOwnReading)
{
    const std::string convert = LV_IMAGEMAGICK;
    if (convert.empty()) {
        GTEST_SKIP() << "ImageMagick was not found when the build was configured";
    }
    ScratchDir dir;
    const struct {
        uint8_t type;
        int channels;
        const char* im_type;
        const char* raw_format;
    } cases[] = {{3, 1, "Grayscale", "gray"}, {2, 3, "TrueColor", "rgb"}};
    const int width = 13;
    const int height = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.im_type);
        write_bytes("source.pnm", netpbm(width, height, c.channels));
        run(convert + " source.pnm -type " + c.im_type + " -compress none picture.tga");
        std::vector<uint8_t> tga = read_all("picture.tga");
        ASSERT_GT(tga.size(), 18u);
        ASSERT_EQ(tga[2], c.type);     // what we mean to cross-check, uncompressed
        ASSERT_EQ(tga[17] & 0x20, 0);  // rows stored bottom first, the only order the decoder reads
        // ImageMagick keeps the rows in file order and records the origin as an orientation;
        // -auto-orient applies it, giving the picture top row first, as any viewer shows it.
        run(convert + " picture.tga -auto-orient -depth 8 " + c.raw_format + ":reference.raw");
        std::vector<uint8_t> reference = read_all("reference.raw");
        ASSERT_EQ(reference.size(), static_cast<size_t>(width) * height * c.channels);

        Image image = {};
        ASSERT_EQ(decode_tga("picture.tga", 0, static_cast<uint32_t>(tga.size()), &image), 0);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(std::vector<uint8_t>(image.pixels, image.pixels + reference.size()), reference);
        free_image(&image);
    }
}

}  // namespace
