// Paletted PNG output over zlib, laid out byte for byte as libpng 1.6 lays it out, so that the native and the
// WebAssembly builds (which has zlib but no libpng) write the same files.
#include "tools/common/png_writer.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "tools/common/replace_file.h"

namespace {

constexpr size_t IDAT_BYTES = 8192;  // libpng's compression buffer: every IDAT but the last is this long
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Stores the value big-endian, the byte order of every integer in a PNG: 768 becomes 00 00 03 00.
void put32(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// The length field counts the data alone, while the CRC covers the type and the data but not the
// length. IEND passes a null pointer with size 0, so the middle insert adds nothing.
void append_chunk(std::vector<uint8_t>* png, const char type[4], const uint8_t* data, size_t size)
{
    uint8_t head[8];
    put32(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0) {
        crc = crc32(crc, data, static_cast<uInt>(size));  // a null buffer would restart the CRC
    }
    uint8_t tail[4];
    put32(tail, static_cast<uint32_t>(crc));
    png->insert(png->end(), head, head + 8);
    png->insert(png->end(), data, data + size);
    png->insert(png->end(), tail, tail + 4);
}

// libpng narrows the window of a small image and rewrites the stream header to match.
int window_bits_for(size_t image_bytes)
{
    int bits = 15;
    if (image_bytes <= 16384) {
        unsigned half_window = 1u << (bits - 1);
        while (image_bytes + 262 <= half_window) {
            half_window >>= 1;
            bits -= 1;
        }
    }
    return bits == 8 ? 9 : bits;  // zlib refuses 8
}

// Lowers the window size declared in the first two bytes of the zlib stream to the smallest that
// holds the image; no match can reach back further than the image is long. For 1000 bytes deflated
// with 11 bits at the default level, the first byte goes from 38 to 28, a window of 1024.
void narrow_stream_header(uint8_t* data, size_t image_bytes)
{
    unsigned cmf = data[0];
    // Only a deflate stream (low nibble 8) with a window of at most 32 KB is rewritten.
    if (image_bytes > 16384 || (cmf & 0x0F) != 8 || (cmf & 0xF0) > 0x70) {
        return;
    }
    unsigned cinfo = cmf >> 4;
    unsigned half_window = 1u << (cinfo + 7);
    if (image_bytes > half_window) {
        return;
    }
    do {
        half_window >>= 1;
        cinfo -= 1;
    } while (cinfo > 0 && image_bytes <= half_window);
    cmf = (cmf & 0x0F) | (cinfo << 4);
    data[0] = static_cast<uint8_t>(cmf);
    // The top three bits are kept; the low five are the check that makes both bytes, read as one
    // big-endian number, a multiple of 31. In the example 0x2880 leaves 14, so 17 is added and the
    // pair is 28 91.
    unsigned flags = data[1] & 0xE0u;
    flags += 0x1F - ((cmf << 8) + flags) % 0x1F;
    data[1] = static_cast<uint8_t>(flags);
}

// Each row with its filter byte (none), deflated into IDAT chunks of IDAT_BYTES.
bool append_image_data(std::vector<uint8_t>* png, int width, int height, const uint8_t* pixels, int pitch, int level)
{
    const size_t row_bytes = static_cast<size_t>(width) + 1;
    const size_t image_bytes = row_bytes * static_cast<size_t>(height);
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, window_bits_for(image_bytes), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    // Starts as zeros, and pixels are copied in from index 1, so byte 0 stays filter type 0 for
    // every row.
    std::vector<uint8_t> row(row_bytes);
    uint8_t out[IDAT_BYTES];
    bool first = true;
    bool ok = true;
    // The header must be patched before append_chunk computes the CRC over it. Afterwards the
    // buffer is handed back to deflate empty.
    const auto emit = [&](size_t size) {
        if (first) {
            narrow_stream_header(out, image_bytes);
            first = false;
        }
        append_chunk(png, "IDAT", out, size);
        z.next_out = out;
        z.avail_out = IDAT_BYTES;
    };
    z.next_out = out;
    z.avail_out = IDAT_BYTES;
    // One pass more than there are rows: the last has no input and only finishes the stream.
    for (int y = 0; y <= height && ok; y++) {
        const bool last = y == height;
        if (!last) {
            std::memcpy(row.data() + 1, pixels + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(width));
        }
        z.next_in = row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row_bytes);
        for (;;) {
            const int result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                // What remains is the short last chunk; an untouched buffer adds no empty IDAT.
                if (z.avail_out < IDAT_BYTES) {
                    emit(IDAT_BYTES - z.avail_out);
                }
                break;
            }
            // Z_BUF_ERROR only means that no progress was possible, as when a row's end and a full
            // buffer coincided and the next call finds nothing to do.
            if (result != Z_OK && result != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            // A full buffer is tested before the input, because deflate may still hold output for
            // a row it has wholly consumed.
            if (z.avail_out == 0) {
                emit(IDAT_BYTES);
            } else if (z.avail_in == 0 && !last) {
                break;
            }
        }
    }
    deflateEnd(&z);
    return ok;
}

}  // namespace

// The chunk order is fixed by the format: IHDR first, PLTE before the image data, IEND last. On
// failure *png is left holding the chunks made so far.
bool encode_png_paletted(int width, int height, const uint8_t* pixels, int pitch, const uint8_t palette[768],
                         PngCompression compression, std::vector<uint8_t>* png)
{
    uint8_t header[13];
    put32(header, static_cast<uint32_t>(width));
    put32(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;   // bits per index
    header[9] = 3;   // paletted
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering, of which a paletted image uses none
    header[12] = 0;  // not interlaced
    const int level = compression == PngCompression::FAST ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    png->assign(SIGNATURE, SIGNATURE + sizeof SIGNATURE);
    append_chunk(png, "IHDR", header, sizeof header);
    append_chunk(png, "PLTE", palette, 768);
    if (!append_image_data(png, width, height, pixels, pitch, level)) {
        return false;
    }
    append_chunk(png, "IEND", nullptr, 0);
    return true;
}

// Encodes in memory first, so a failed encoding never touches the target.
bool write_png_paletted(const std::string& path, int width, int height, const uint8_t* pixels, int pitch,
                        const uint8_t palette[768], std::string* error, PngCompression compression)
{
    std::vector<uint8_t> png;
    if (!encode_png_paletted(width, height, pixels, pitch, palette, compression, &png)) {
        *error = path + ": PNG encoding failed";
        return false;
    }
    return write_file(path, png, error);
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
