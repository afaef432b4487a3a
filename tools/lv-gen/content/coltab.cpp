// Colour table: brightening rows for flashes, darkening rows for shading.
#include "tools/lv-gen/content/coltab.h"

#include <cmath>

namespace {

// A flash row of strength k lifts each gray a share g of its way to white, and a light gray's share is
// larger than a dark one's: a weak flash brightens the mid and high grays while the shadows stay dark, so
// the picture looks lit rather than washed out. The (1 - w) k^3 term takes every gray to white at full
// strength, and only then.
int flash(int row, int b)
{
    double k = (row - COLTAB_NEUTRAL_ROW) / 127.0;
    double w = 0.05 + 0.95 * b / 255.0;
    double g = k * (w + (1 - w) * k * k * k);
    return static_cast<int>(std::floor(b + (255 - b) * g + 0.5));
}

}  // namespace

std::vector<uint8_t> make_coltab()
{
    std::vector<uint8_t> t(COLTAB_ROWS * 256);
    for (int row = 0; row < COLTAB_ROWS; row++) {
        for (int b = 0; b < 256; b++) {
            int v = row >= COLTAB_NEUTRAL_ROW ? flash(row, b) : (b * row + 63) / 127;
            t[row * 256 + b] = static_cast<uint8_t>(v);
        }
    }
    return t;
}
