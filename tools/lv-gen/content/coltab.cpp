// Colour table: brightening rows for flashes, darkening rows for shading.
#include "tools/lv-gen/content/coltab.h"

std::vector<uint8_t> make_coltab()
{
    std::vector<uint8_t> t(COLTAB_ROWS * 256);
    for (int row = 0; row < COLTAB_ROWS; row++) {
        for (int b = 0; b < 256; b++) {
            int v;
            if (row >= COLTAB_NEUTRAL_ROW) {
                v = b + ((255 - b) * (row - COLTAB_NEUTRAL_ROW) + 63) / 127;
            } else {
                v = (b * row + 63) / 127;
            }
            t[row * 256 + b] = static_cast<uint8_t>(v);
        }
    }
    return t;
}
