// What an XM module may claim before libopenmpt sees it. libopenmpt allocates the patterns its header announces
// (rows x channels cells each, whatever the file holds), so a small file can claim gigabytes.
#pragma once

#include <cstddef>
#include <string>

// The format's own limits: FastTracker 2's, which every XM tracker keeps to.
constexpr unsigned XM_MAX_CHANNELS = 32;
constexpr unsigned XM_MAX_PATTERNS = 256;
constexpr unsigned XM_MAX_ROWS = 256;
constexpr unsigned XM_MAX_INSTRUMENTS = 128;
constexpr unsigned XM_MAX_SAMPLES = 16;  // of one instrument
// Cells that no byte of the file backs: a packed cell takes at least one byte, and an empty pattern none; eight
// empty patterns of the largest size are allowed beyond the file's bytes.
constexpr size_t XM_UNBACKED_CELLS = 8 * XM_MAX_ROWS * XM_MAX_CHANNELS;

// Empty when the bytes are an XM module within those limits, all of whose patterns, instruments and samples lie
// inside the file and whose patterns' cells number at most the file's bytes plus XM_UNBACKED_CELLS; else why not.
// So loading it costs memory in proportion to the file: libopenmpt keeps 6 bytes a cell and the samples' bytes.
std::string xm_problem(const unsigned char* bytes, size_t size);
