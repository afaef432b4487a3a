// Contact sheet: each picture reduced by a whole factor to fit its cell, framed, and labelled.
#include "tools/lv-gen/content/contact_sheet.h"

#include <algorithm>
#include <string>

#include "tools/lv-gen/content/font.h"

constexpr int COLUMNS = 6;
constexpr int THUMB_WIDTH = 320;
constexpr int THUMB_HEIGHT = 200;
constexpr int LABEL_HEIGHT = 22;
constexpr int GAP = 14;
constexpr int CELL_WIDTH = THUMB_WIDTH + GAP;
constexpr int CELL_HEIGHT = THUMB_HEIGHT + LABEL_HEIGHT + GAP;
constexpr double SHEET_GRAY = 0.22;

static Canvas thumbnail(const GrayPicture& p, int* factor)
{
    *factor = std::max({1, (p.width + THUMB_WIDTH - 1) / THUMB_WIDTH, (p.height + THUMB_HEIGHT - 1) / THUMB_HEIGHT});
    Canvas full = make_canvas(p.width, p.height);
    for (size_t i = 0; i < p.pixels.size(); i++) {
        full.v[i] = p.pixels[i] / 255.0;
    }
    return *factor == 1 ? full : downscale(full, *factor);
}

static std::string label(const Asset& a, int factor)
{
    std::string s = a.file + "  " + std::to_string(a.picture.width) + "x" + std::to_string(a.picture.height) +
                    "  type " + std::to_string(static_cast<int>(a.type));
    return factor == 1 ? s : s + "  1:" + std::to_string(factor);
}

GrayPicture make_contact_sheet(const std::vector<Asset>& assets)
{
    int rows = (static_cast<int>(assets.size()) + COLUMNS - 1) / COLUMNS;
    Canvas sheet = make_canvas(GAP + COLUMNS * CELL_WIDTH, GAP + rows * CELL_HEIGHT, SHEET_GRAY);
    Canvas text = make_canvas(sheet.width, sheet.height);
    TextStyle style{FontFace::SANS, 13};
    for (size_t i = 0; i < assets.size(); i++) {
        int x = GAP + static_cast<int>(i % COLUMNS) * CELL_WIDTH;
        int y = GAP + static_cast<int>(i / COLUMNS) * CELL_HEIGHT;
        int factor = 1;
        Canvas thumb = thumbnail(assets[i].picture, &factor);
        int tx = x + (THUMB_WIDTH - thumb.width) / 2;
        int ty = y + (THUMB_HEIGHT - thumb.height) / 2;
        fill_rect(sheet, tx - 1, ty - 1, thumb.width + 2, thumb.height + 2, 0.6);
        paste(sheet, thumb, tx, ty);
        stamp_text(text, x, y + THUMB_HEIGHT + 16, style, label(assets[i], factor));
    }
    for (size_t i = 0; i < sheet.v.size(); i++) {
        sheet.v[i] += (1 - sheet.v[i]) * text.v[i];
    }
    return quantize(sheet);
}
