// The colour table "coltab.dat": 256 rows of 256 bytes that remap gray levels.
#pragma once

#include <cstdint>
#include <vector>

constexpr int COLTAB_ROWS = 256;
constexpr int COLTAB_NEUTRAL_ROW = 128;

// Row 128 is the identity; rows above lift the grays towards white for the flashes, the light grays more
// than the dark ones (row 255 is all white);
// rows below scale towards black (row 0 is all black, row 127 the identity) for the shade blend.
std::vector<uint8_t> make_coltab();
