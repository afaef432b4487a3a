// Contact sheet: each picture scaled to fit its cell, framed, and labelled with name, size and TGA type.
#include "tools/lv-gen/content/contact_sheet.h"

#include <algorithm>
#include <string>

#include "tools/lv-gen/content/pixel_font.h"

// Lays the pictures out in a grid of fixed cells, filled row by row in list order. For each one,
// thumbnail picks a scale and returns a canvas of at most 320 by 200, which is centred in its cell
// over a slightly larger rectangle that serves as the frame. The same scale goes on to label,
// which prints it below. Everything is drawn in doubles and quantized once at the end.
constexpr int COLUMNS = 6;
constexpr int THUMB_WIDTH = 320;
constexpr int THUMB_HEIGHT = 200;
constexpr int LABEL_HEIGHT = 22;
constexpr int GAP = 24;
constexpr int CELL_WIDTH = THUMB_WIDTH + GAP;
constexpr int CELL_HEIGHT = THUMB_HEIGHT + LABEL_HEIGHT + GAP;
constexpr double SHEET_GRAY = 0.22;

namespace {

// Large pictures are reduced by a whole factor, small ones doubled, so that each fills its cell.
// scale > 0 reduces by scale, scale < 0 enlarges by -scale.
Canvas thumbnail(const GrayPicture& p, int* scale)
{
    Canvas full = make_canvas(p.width, p.height);
    for (size_t i = 0; i < p.pixels.size(); i++) {
        full.v[i] = p.pixels[i] / 255.0;
    }
    if (2 * p.width <= THUMB_WIDTH && 2 * p.height <= THUMB_HEIGHT) {
        *scale = -2;
        Canvas big = make_canvas(2 * p.width, 2 * p.height);
        for (int y = 0; y < big.height; y++) {
            for (int x = 0; x < big.width; x++) {
                // Halving the coordinates repeats each source pixel as a 2 by 2 block, which keeps
                // its edges hard.
                at(big, x, y) = at(full, x / 2, y / 2);
            }
        }
        return big;
    }
    *scale = std::max({1, (p.width + THUMB_WIDTH - 1) / THUMB_WIDTH, (p.height + THUMB_HEIGHT - 1) / THUMB_HEIGHT});
    // The factor is the larger of both ratios rounded up, so neither side exceeds the cell:
    // 640x400 gives 2, 641x400 gives 3 and a width of 213.
    return *scale == 1 ? full : downscale(full, *scale);
}

std::string label(const Asset& a, int scale)
{
    std::string s = a.file + " " + std::to_string(a.picture.width) + "x" + std::to_string(a.picture.height) + " type " +
                    std::to_string(static_cast<int>(a.type));
    // Negative means enlarged, so -2 prints as 2:1; a reduction by 2 prints as 1:2, and an
    // unscaled picture gets no ratio.
    if (scale < 0) {
        return s + " " + std::to_string(-scale) + ":1";
    }
    return scale == 1 ? s : s + " 1:" + std::to_string(scale);
}

}  // namespace

GrayPicture make_contact_sheet(const std::vector<Asset>& assets)
{
    // Rounds up so that a partly filled last row gets its space: 41 pictures need 7 rows.
    int rows = (static_cast<int>(assets.size()) + COLUMNS - 1) / COLUMNS;
    Canvas sheet = make_canvas(GAP + COLUMNS * CELL_WIDTH, GAP + rows * CELL_HEIGHT, SHEET_GRAY);
    PixelStyle style{.scale_x = 2, .scale_y = 2};
    for (size_t i = 0; i < assets.size(); i++) {
        int x = GAP + static_cast<int>(i % COLUMNS) * CELL_WIDTH;
        int y = GAP + static_cast<int>(i / COLUMNS) * CELL_HEIGHT;
        int scale = 1;
        Canvas thumb = thumbnail(assets[i].picture, &scale);
        int tx = x + (THUMB_WIDTH - thumb.width) / 2;
        int ty = y + (THUMB_HEIGHT - thumb.height) / 2;
        // Must come before the paste, which covers all but a one-pixel border.
        fill_rect(sheet, tx - 1, ty - 1, thumb.width + 2, thumb.height + 2, 0.6);
        paste(sheet, thumb, tx, ty);
        stamp_pixel_text(sheet, x, y + THUMB_HEIGHT + 3, style, label(assets[i], scale), 1.0);
    }
    return quantize(sheet);
}
