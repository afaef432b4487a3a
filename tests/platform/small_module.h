// XM modules built byte by byte for the platform's tests, so that each field can be set past the format's limits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline void put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

inline void append_pattern(std::vector<uint8_t>& bytes, uint32_t rows, uint32_t packed)
{
    const size_t at = bytes.size();
    bytes.resize(at + 9 + packed, 0x80);  // every packed cell empty
    put32(bytes, at, 9);
    bytes[at + 4] = 0;
    put16(bytes, at + 5, rows);
    put16(bytes, at + 7, packed);
}

// `orders` orders of one pattern of `rows` rows on two channels at `speed` ticks a row and `bpm`, and one
// instrument with one silent sample of `sample_bytes`. The defaults: one order of two rows, a 4-byte sample.
inline std::vector<uint8_t> small_module(uint32_t orders = 1, uint32_t rows = 2, uint32_t speed = 6, uint32_t bpm = 125,
                                         uint32_t sample_bytes = 4)
{
    std::vector<uint8_t> bytes(60 + 276, 0);
    const std::string magic = "Extended Module: ";
    std::copy(magic.begin(), magic.end(), bytes.begin());
    bytes[37] = 0x1A;
    put16(bytes, 58, 0x0104);
    put32(bytes, 60, 276);
    put16(bytes, 64, orders);
    put16(bytes, 68, 2);  // channels
    put16(bytes, 70, 1);  // patterns
    put16(bytes, 72, 1);  // instruments
    put16(bytes, 76, speed);
    put16(bytes, 78, bpm);
    append_pattern(bytes, rows, 2 * rows);
    const size_t instrument = bytes.size();
    bytes.resize(instrument + 263 + 40 + sample_bytes, 0);
    put32(bytes, instrument, 263);
    put16(bytes, instrument + 27, 1);
    put32(bytes, instrument + 29, 40);
    put32(bytes, instrument + 263, sample_bytes);  // the sample's length
    bytes[instrument + 263 + 12] = 64;             // its volume
    return bytes;
}
