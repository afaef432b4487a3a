// Paletted PNG output through libpng.
#include "tools/common/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "tools/common/replace_file.h"

// libpng reports an error by a long jump: nothing with a destructor lives in this function.
static bool encode_png(std::FILE* file, int width, int height, const uint8_t* pixels, int pitch,
                       const uint8_t palette[768], PngCompression compression)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    if (compression == PngCompression::FAST) {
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
        png_write_row(png, pixels + static_cast<ptrdiff_t>(y) * pitch);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::ferror(file) == 0;
}

bool write_png_paletted(const std::string& path, int width, int height, const uint8_t* pixels, int pitch,
                        const uint8_t palette[768], std::string* error, PngCompression compression)
{
    FileReplacement file;
    if (!replacement_begin(&file, path, error)) {
        return false;
    }
    errno = 0;
    if (!encode_png(file.stream, width, height, pixels, pitch, palette, compression)) {
        *error = errno != 0 ? replacement_write_error(file) : path + ": PNG encoding failed";
        replacement_abandon(&file);
        return false;
    }
    return replacement_commit(&file, error);
}

bool write_png_gray_ramp(const std::string& path, int width, int height, const uint8_t* pixels, int pitch,
                         std::string* error)
{
    uint8_t ramp[768];
    for (int i = 0; i < 256; i++) {
        ramp[3 * i] = ramp[3 * i + 1] = ramp[3 * i + 2] = static_cast<uint8_t>(i);
    }
    return write_png_paletted(path, width, height, pixels, pitch, ramp, error);
}
